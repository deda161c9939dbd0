// The reconstruction set-up page: Add opens the Add New Reconstruction dialog or, without a model,
// says so and turns the planner to the project set-up; Select and Delete go through the chooser;
// a selection change is one "Reconstruction Selection" step, and none when nothing changes; the
// page shows the active reconstruction's kind, objects, library and teeth.

#include "AddReconstructionFixture.h"
#include "../../tests/LayoutRecorder.h"
#include "TAddNewReconstructionWidget.h"
#include "TReconstructionSetupWizard.h"
#include "TSelectActiveReconstructionWidget.h"
#include "TSelectTeethWidget.h"
#include "TVLButton.h"
#include "xCrownBridgeReconstruction.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

// The next modal dialog, once it runs, is handed to `act` (which closes it).
void AnswerNextDialog(std::function<void(QDialog*)> act) {
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    act(dialog);
  });
}

void ClickOk(QDialog* dialog) { dialog->findChild<QPushButton*>(QStringLiteral("btnOk"))->click(); }

struct SetupFixture : AddReconstructionFixture {
  SetupFixture() {
    xKelmoCAD::Instance().SetPlannerScene(&planner);
    page = new TReconstructionSetupWizard(&window);
    // The module's start joins the page to the document state's reconstruction events.
    page->OnCADModulStart();
    window.show();
    page->show();
  }
  ~SetupFixture() {
    delete page;
    xKelmoCAD::Instance().SetPlannerScene(nullptr);
  }
  // A crown and bridge named `name` on the teeth, added through the page's Add.
  void Add(const QString& name, std::initializer_list<int> teeth) {
    std::vector<int> codes(teeth);
    AnswerNextDialog([name, codes](QDialog* dialog) {
      auto* add = qobject_cast<TAddNewReconstructionWidget*>(dialog);
      ASSERT_NE(add, nullptr);
      add->GetNameEdit()->setText(name);
      for (int code : codes) add->GetTeethWidget()->GetToothBox(code)->setChecked(true);
      ClickOk(add);
    });
    page->GetAddButton()->click();
  }
  QString GridText(int row, int column) const {
    QLayoutItem* item = page->GetInfoGrid()->itemAtPosition(row, column);
    auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    return label ? label->text() : QStringLiteral("<none>");
  }
  LayoutRecorder planner;
  TReconstructionSetupWizard* page = nullptr;
};

}  // namespace

TEST(ReconstructionSetupWizard, AddWithoutAModelSaysSoAndTurnsToTheProjectSetUp) {
  SetupFixture f;
  EXPECT_TRUE(f.page->GetInfoFrame()->isHidden()) << "no reconstruction: only the buttons";
  EXPECT_TRUE(f.page->GetTeethWidget()->isHidden());
  f.page->GetAddButton()->click();
  ASSERT_EQ(f.messages.Messages().size(), 1u);
  EXPECT_EQ(f.messages.Messages()[0].title, "Error");
  EXPECT_EQ(f.messages.Messages()[0].text, "Model has to be imported first.");
  ASSERT_EQ(f.planner.asked.size(), 1u);
  EXPECT_EQ(f.planner.asked[0].type, 35);
  EXPECT_TRUE(f.runtime.document->GetReconstructions().empty());

  f.messages.Clear();
  for (TVLButton* button : {f.page->GetDeleteButton(), f.page->GetSelectButton()}) button->click();
  ASSERT_EQ(f.messages.Messages().size(), 2u);
  for (const auto& message : f.messages.Messages()) {
    EXPECT_EQ(message.title, "Warning");
    EXPECT_EQ(message.text, "Please create a reconstruction first.");
  }
}

TEST(ReconstructionSetupWizard, AddsSelectsAndDeletesThroughItsDialogs) {
  SetupFixture f;
  f.AddReconstructionFixture::Add(1, "lower scan");  // an antagonist alone is enough to start
  f.Add("First", {14, 15, 16});
  ASSERT_EQ(f.runtime.document->GetReconstructions().size(), 1u);
  xReconstruction* first = f.runtime.document->GetReconstructions()[0].get();
  EXPECT_EQ(f.runtime.document->GetReconstructionSelection(), xDocument::ReconstructionSelection{first});
  EXPECT_FALSE(f.page->GetInfoFrame()->isHidden()) << "the selection change refreshed the page";
  EXPECT_EQ(f.page->GetKindLabel()->text(), "C & B - Teeth Library");
  EXPECT_EQ(f.GridText(0, 0), "Reconstruction:");
  EXPECT_EQ(f.GridText(0, 1), "First");
  // The one scan is the model and, as the first antagonist, the antagonist: two clones.
  EXPECT_EQ(f.GridText(1, 0), "Model:");
  EXPECT_EQ(f.GridText(1, 1), "lower scan");
  EXPECT_EQ(f.GridText(2, 0), "Model Antagonist:");
  EXPECT_EQ(f.GridText(3, 0), "Teeth Library:");
  EXPECT_EQ(f.GridText(3, 1), "Test Teeth");
  EXPECT_EQ(f.page->GetTeethWidget()->GetSelectedTeeth(nullptr).size(), 3u);
  EXPECT_FALSE(f.page->GetTeethWidget()->isEnabled());

  f.Add("Second", {36});
  ASSERT_EQ(f.runtime.document->GetReconstructions().size(), 2u);
  xReconstruction* second = f.runtime.document->GetReconstructions()[1].get();
  EXPECT_EQ(f.GridText(0, 1), "Second");
  const int groups = f.runtime.undo->GetGroupCount();

  // Select: the chooser starts on the active one; choosing the first is one undo step.
  QRect placed;
  QString preselected, title, library;
  AnswerNextDialog([&](QDialog* dialog) {
    auto* chooser = qobject_cast<TSelectActiveReconstructionWidget*>(dialog);
    ASSERT_NE(chooser, nullptr);
    placed = chooser->geometry();
    title = chooser->GetTitleLabel()->text();
    preselected = chooser->GetReconstructionBox()->currentText();
    chooser->GetReconstructionBox()->setCurrentIndex(0);
    library = chooser->GetTeethLibraryLabel()->text();
    EXPECT_EQ(chooser->GetTeethWidget()->GetSelectedTeeth(nullptr).size(), 3u) << "the teeth follow the combo";
    ClickOk(chooser);
  });
  f.page->GetSelectButton()->click();
  EXPECT_EQ(placed, QRect(117, 100, 766, 600)) << "in the middle of the main window's size";
  EXPECT_EQ(title, "Select Active Reconstruction");
  EXPECT_EQ(preselected, "Second");
  EXPECT_EQ(library, "Test Teeth");
  EXPECT_EQ(f.runtime.document->GetReconstructionSelection(), xDocument::ReconstructionSelection{first});
  EXPECT_EQ(f.runtime.undo->GetGroupCount(), groups + 1);
  EXPECT_EQ(f.runtime.undo->GetUndoText(), "Reconstruction Selection");
  EXPECT_EQ(f.GridText(0, 1), "First");

  // Selecting the active one again, or cancelling, records nothing.
  AnswerNextDialog(ClickOk);
  f.page->GetSelectButton()->click();
  AnswerNextDialog([](QDialog* dialog) { dialog->reject(); });
  f.page->GetSelectButton()->click();
  EXPECT_EQ(f.runtime.undo->GetGroupCount(), groups + 1);
  EXPECT_EQ(f.runtime.document->GetReconstructionSelection(), xDocument::ReconstructionSelection{first});

  // Delete: cancelling deletes nothing; OK deletes the chosen one.
  AnswerNextDialog([](QDialog* dialog) { dialog->findChild<QPushButton*>("btnCancel")->click(); });
  f.page->GetDeleteButton()->click();
  EXPECT_EQ(f.runtime.document->GetReconstructions().size(), 2u);
  AnswerNextDialog([&title](QDialog* dialog) {
    auto* chooser = qobject_cast<TSelectActiveReconstructionWidget*>(dialog);
    title = chooser->GetTitleLabel()->text();
    ClickOk(chooser);
  });
  f.page->GetDeleteButton()->click();
  EXPECT_EQ(title, "Delete Reconstruction");
  ASSERT_EQ(f.runtime.document->GetReconstructions().size(), 1u);
  EXPECT_EQ(f.runtime.document->GetReconstructions()[0].get(), second);
  EXPECT_TRUE(f.runtime.document->GetReconstructionSelection().empty());
  EXPECT_TRUE(f.page->GetInfoFrame()->isHidden()) << "no active reconstruction left";
  EXPECT_TRUE(f.messages.Messages().empty());
}

// A denture renames its jaws as it is made: the page names each object by its own (new) name
// beside its kind, "Model Mandible" where the file was "arch", as the tree shows the kind.
TEST(ReconstructionSetupWizard, ADentureShowsItsRenamedJaws) {
  SetupFixture f;
  f.AddReconstructionFixture::Add(0, "arch");
  f.AddReconstructionFixture::Add(1, "upper arch");
  AnswerNextDialog([](QDialog* dialog) {
    auto* add = qobject_cast<TAddNewReconstructionWidget*>(dialog);
    ASSERT_NE(add, nullptr);
    add->GetDesignBox()->setCurrentIndex(add->GetDesignBox()->findData(3));
    add->GetTeethWidget()->GetToothBox(36)->setChecked(true);
    ClickOk(add);
  });
  f.page->GetAddButton()->click();
  ASSERT_EQ(f.runtime.document->GetReconstructions().size(), 1u);
  EXPECT_EQ(f.GridText(1, 0), "Model:");
  EXPECT_EQ(f.GridText(1, 1), "Model Mandible");
  EXPECT_EQ(f.GridText(2, 0), "Model:");
  EXPECT_EQ(f.GridText(2, 1), "Model Maxilla");
}

TEST(ReconstructionSetupWizard, AnUnknownLibraryIsNamedSoAndHidingEmptiesTheGrid) {
  SetupFixture f;
  f.AddReconstructionFixture::Add(0, "upper scan");
  auto record = std::make_unique<xCrownBridgeReconstruction>("Elsewhere", "{gone}", 0);
  xReconstruction* added = f.runtime.document->AddReconstruction(std::move(record));
  f.runtime.document->SetReconstructionSelection({added}, nullptr, false);
  EXPECT_EQ(f.GridText(1, 0), "Teeth Library:");
  EXPECT_EQ(f.GridText(1, 1), "Unknown teeth library");
  f.page->hide();
  EXPECT_EQ(f.page->GetInfoGrid()->count(), 0);
  f.page->show();
  EXPECT_EQ(f.GridText(0, 1), "Elsewhere");

  // In the narrow side panel a long name wraps and keeps all its lines.
  auto longer = std::make_unique<xCrownBridgeReconstruction>("Crown and bridge of the upper right quadrant", "", 0);
  xReconstruction* named = f.runtime.document->AddReconstruction(std::move(longer));
  f.page->setFixedWidth(250);
  f.runtime.document->SetReconstructionSelection({named}, nullptr, false);
  QApplication::processEvents();
  auto* value = qobject_cast<QLabel*>(f.page->GetInfoGrid()->itemAtPosition(0, 1)->widget());
  ASSERT_NE(value, nullptr);
  EXPECT_GT(value->heightForWidth(value->width()), value->fontMetrics().height()) << "more than one line";
  EXPECT_GE(value->height(), value->heightForWidth(value->width()));

  // A word wider than the column is elided, never broken inside itself; the tool tip holds it.
  auto oneWord = std::make_unique<xCrownBridgeReconstruction>("Reconstructionofthelowerjawleftside", "", 0);
  xReconstruction* word = f.runtime.document->AddReconstruction(std::move(oneWord));
  f.runtime.document->SetReconstructionSelection({word}, nullptr, false);
  QApplication::processEvents();
  value = qobject_cast<QLabel*>(f.page->GetInfoGrid()->itemAtPosition(0, 1)->widget());
  ASSERT_NE(value, nullptr);
  EXPECT_FALSE(value->text().contains(QChar(0x200B))) << "no break opportunities inside the word";
  EXPECT_TRUE(value->text().endsWith(QChar(0x2026))) << value->text().toStdString();
  EXPECT_LE(value->fontMetrics().horizontalAdvance(value->text()), value->width());
  EXPECT_EQ(value->toolTip(), "Reconstructionofthelowerjawleftside");
  EXPECT_LE(value->geometry().right(), f.page->GetInfoFrame()->width());
}

// The heading names the active reconstruction's kind whole, on as many lines as the side panel
// needs: the longest kind names are wider than the panel.
TEST(ReconstructionSetupWizard, TheKindHeadingWrapsInsteadOfBeingCut) {
  SetupFixture f;
  f.AddReconstructionFixture::Add(0, "upper scan");
  auto record = std::make_unique<xCrownBridgeReconstruction>("Bridge", "", 3);
  xReconstruction* added = f.runtime.document->AddReconstruction(std::move(record));
  f.runtime.document->SetReconstructionSelection({added}, nullptr, false);
  QLabel* heading = f.page->GetKindLabel();
  ASSERT_EQ(heading->text(), "C & B - Manual Implant Waxup");
  for (const int width : {300, 240, 200}) {
    SCOPED_TRACE(width);
    f.page->setFixedWidth(width);
    QApplication::processEvents();
    for (const QString& word : heading->text().split(QLatin1Char(' ')))
      EXPECT_LE(heading->fontMetrics().horizontalAdvance(word), heading->width()) << word.toStdString();
    EXPECT_GE(heading->height(), heading->heightForWidth(heading->width())) << "every line shows";
    EXPECT_LE(heading->mapTo(f.page, QPoint(heading->width(), 0)).x(), width);
  }
  EXPECT_GT(heading->height(), heading->fontMetrics().height()) << "at 200 the name takes two lines";
}

TEST(ReconstructionSetupWizard, ValuesBreakOnlyBetweenWordsAtThePanelsWidth) {
  SetupFixture f;
  f.AddReconstructionFixture::Add(0, "Model Mandible");
  f.Add("Reconstruction", {31, 41});
  // The side panel of the running program is narrower than the page's maximum.
  for (const int width : {300, 240, 200}) {
    SCOPED_TRACE(width);
    f.page->setFixedWidth(width);
    QApplication::processEvents();
    QGridLayout* grid = f.page->GetInfoGrid();
    ASSERT_GE(grid->rowCount(), 3);
    for (int row = 0; row < grid->rowCount(); ++row) {
      QLayoutItem* item = grid->itemAtPosition(row, 1);
      auto* value = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
      if (!value) continue;
      SCOPED_TRACE(value->text().toStdString());
      const QString whole = value->toolTip().isEmpty() ? value->text() : value->toolTip();
      EXPECT_FALSE(value->text().contains(QChar(0x200B)));
      // Every word is shown whole or elided to the column; a shown word is one of the value's.
      for (const QString& shown : value->text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        EXPECT_LE(value->fontMetrics().horizontalAdvance(shown), value->width());
        if (!shown.endsWith(QChar(0x2026))) {
          EXPECT_TRUE(whole.split(QLatin1Char(' ')).contains(shown));
        }
      }
      EXPECT_GE(value->height(), value->heightForWidth(value->width()));
      // The caption stays whole, and the grid's spacing stands between it and its value.
      auto* caption = qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget());
      ASSERT_NE(caption, nullptr);
      EXPECT_GE(caption->width(), caption->fontMetrics().horizontalAdvance(caption->text()));
      EXPECT_GE(value->x() - caption->geometry().right() - 1, grid->horizontalSpacing());
      EXPECT_LE(value->geometry().right(), f.page->GetInfoFrame()->width());
    }
  }
  f.page->setFixedWidth(300);
  QApplication::processEvents();
  EXPECT_EQ(f.GridText(0, 1), "Reconstruction") << "whole where it fits";
}

