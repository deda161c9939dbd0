// The mode toolbar's chooser panels (import, export, start) and its about box over the main
// window: titles, choices and their keys, the mode buttons they lock, placement, covers, closing,
// one panel at a time; the about box's build date, dimming and leaving nothing behind; and, in
// the planner, the entries whose targets are still to come.

#include "../../layout/tests/LayoutSwitchHost.h"

#include "AboutDialog.h"
#include "ChooserDialog.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TVLButton.h"
#include "TVLImportExportWidget.h"
#include "TVLViewerToolbar.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"
#include "VLImportExporForm.h"
#include "xBoneSegmentationReconstruction.h"
#include "xDocument.h"
#include "xKelmoCAD.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <vector>

namespace {

class ViewerToolbarChoosers : public ::testing::Test {
 protected:
  ViewerToolbarChoosers() {
    window_.setAutoFillBackground(true);
    QPalette palette = window_.palette();
    palette.setColor(QPalette::Window, Qt::white);
    window_.setPalette(palette);
    window_.setGeometry(40, 30, 1000, 700);
    bar_ = new TVLViewerToolbar(&window_, 0);
    bar_->SetArea(QRect(0, 0, 1000, 88));
    window_.show();
    vltest::Settle();
  }
  int DirectChildren() const { return window_.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(); }

  struct AppFirst {
    AppFirst() { vltest::App(); }
  } appFirst_;
  QWidget window_;
  TVLViewerToolbar* bar_ = nullptr;
};

// Each chooser: its title, four choices with their texts and keys (the start chooser's
// "Import DICOM file" alone carries one), what it locks, where it stands, whether its close
// button shows; a pressed choice sends its key, and closing gives back the buttons and the window.
TEST_F(ViewerToolbarChoosers, EachChooserOffersItsChoicesAndClosesCleanly) {
  struct Case {
    const char* name;
    std::function<void()> open;
    const char* title;
    const char* texts[4];
    const char* keys[4];
    bool groupsLocked, extrasLocked, closeShown;
    QRect place;  // asked for, in the window
  };
  const Case cases[] = {
      {"import",
       [this] { bar_->importClicked(); },
       "What do you want to import",
       {"DICOM files", "Zipped DICOM/Project files", "DICOM files from folder", "Only Axial DICOM files from folder"},
       {"import_file", "import_zip", "import_directory", "import_directory_axial"},
       true,
       false,
       true,
       QRect(180, 202, 640, 296)},
      {"export",
       [this] { bar_->exportClicked(); },
       "What do you want to export",
       {"Write to CD", "Write to folder", "Open DICOM series in Explorer", "ZIP/Upload DICOM series"},
       {"write_to_cd", "write_to_folder", "open_series_in_explorer", "zip_series"},
       false,
       false,
       false,
       QRect(180, 202, 640, 296)},
      {"start",
       [this] { bar_->closePreliminary(); },
       "What do you like to do?",
       {"Open patient list", "Import DICOM file", "Open treatment plan/project", "Info"},
       {"", "import_directory", "", ""},
       true,
       true,
       false,
       QRect(180, 250, 642, 296)},
  };
  const int before = DirectChildren();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.open();
    TVLImportExportWidget* chooser = bar_->Chooser();
    ASSERT_NE(chooser, nullptr);
    VLImportExporForm* form = chooser->Form();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->titleLabel->text(), c.title);
    // Placed from its rectangle; the form keeps the panel within its own size limits.
    EXPECT_EQ(chooser->geometry().topLeft(), window_.mapToGlobal(c.place.topLeft()));
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(form->closeBtn->isVisible(), c.closeShown);
    EXPECT_EQ(bar_->btnGroups->isEnabled(), !c.groupsLocked);
    EXPECT_EQ(bar_->btnMore->isEnabled(), !c.groupsLocked);
    EXPECT_EQ(bar_->btnExpert->isEnabled(), !c.extrasLocked);
    EXPECT_GT(DirectChildren(), before) << "covers over the window";

    QSignalSpy keys(bar_, &TVLViewerToolbar::importMenuClickedSignal);
    for (int i = 0; i < 4; ++i) {
      TVLButton* button = form->ButtonAt(i);
      EXPECT_EQ(button->text(), c.texts[i]) << i;
      EXPECT_EQ(button->property("name").toString(), c.keys[i]) << i;
      EXPECT_FALSE(button->icon().isNull()) << i;
    }
    // Pressing a keyed choice sends its key (the start chooser's other choices close it or open
    // the about box, which the about test covers).
    for (int i = 0; i < 4; ++i)
      if (*c.keys[i]) form->ButtonAt(i)->click();
    QStringList sent;
    for (const QList<QVariant>& call : keys) sent << call.at(0).toString();
    QStringList keyed;
    for (const char* key : c.keys)
      if (*key) keyed << key;
    EXPECT_EQ(sent, keyed);

    // Escape closes every chooser, also those without a close button.
    auto* escape = chooser->findChild<QShortcut*>();
    ASSERT_NE(escape, nullptr);
    EXPECT_EQ(escape->key(), QKeySequence(Qt::Key_Escape));
    emit escape->activated();
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_TRUE(bar_->btnGroups->isEnabled());
    EXPECT_TRUE(bar_->btnMore->isEnabled());
    EXPECT_TRUE(bar_->btnExpert->isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // What stays is the closed panel itself until the next one replaces it.
    EXPECT_EQ(DirectChildren(), before + 1);
  }
  // The start chooser's "Open patient list" closes it.
  bar_->closePreliminary();
  ASSERT_NE(bar_->ChooserForm(), nullptr);
  bar_->ChooserForm()->upperLeftBtn->click();
  EXPECT_FALSE(bar_->Chooser()->isVisible());
  EXPECT_TRUE(bar_->btnExpert->isEnabled());
}

// Opening a chooser while one is open replaces it with its covers; only one panel exists, also
// when the new one is asked for by a choice of the old one.
TEST_F(ViewerToolbarChoosers, OneChooserAtATime) {
  const int before = DirectChildren();
  bar_->exportClicked();
  QPointer<TVLImportExportWidget> first = bar_->Chooser();
  QObject::connect(bar_, &TVLViewerToolbar::importMenuClickedSignal, bar_, &TVLViewerToolbar::importClicked);
  first->Form()->upperLeftBtn->click();
  QObject::disconnect(bar_, &TVLViewerToolbar::importMenuClickedSignal, bar_, &TVLViewerToolbar::importClicked);
  ASSERT_NE(bar_->Chooser(), first.data());
  ASSERT_EQ(bar_->Chooser()->objectName(), "importChooser");
  bar_->closePreliminary();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(window_.findChildren<TVLImportExportWidget*>().size(), 1);
  // The open start chooser: its panel and its two covers.
  EXPECT_EQ(DirectChildren(), before + 3);
  EXPECT_FALSE(bar_->btnExpert->isEnabled());
  bar_->Chooser()->close();
  EXPECT_TRUE(bar_->btnExpert->isEnabled());
}

TEST(PlannerAboutBox, BuildDateFromTheFirstEightCharacters) {
  struct Case {
    const char* build;
    const char* date;
  } cases[] = {
      {"20190822.12", "22.08.2019"}, {"20190822", "22.08.2019"}, {"20191231\n", "31.12.2019"},
      {"unknown", ""},               {"", ""},                   {"2019082", ""},
      {"20191322.12", ""},           {"v5.0.20190822", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.build);
    EXPECT_EQ(vl::about::PlannerBuildDateText(c.build), QString(c.date));
    EXPECT_EQ(vl::about::PlannerVersionLine(c.build), QString("Version 5.0 (%1)").arg(c.date));
  }
}

// "Info" runs the about box over the main window: 800 x 400 in its middle, over a half-dark layer
// and a black band, with the version line; closing it leaves the window as it was.
TEST_F(ViewerToolbarChoosers, InfoShowsTheAboutBoxAndLeavesNothingBehind) {
  const int before = DirectChildren();
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    seen = true;
    EXPECT_EQ(dialog->geometry(), QRect(window_.mapToGlobal(QPoint(100, 150)), QSize(800, 400)));
    EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);
    const QString version = dialog->findChild<QLabel*>("versionUpper")->text();
    EXPECT_TRUE(version.startsWith("Version 5.0 (")) << version.toStdString();
    EXPECT_EQ(dialog->findChild<QLabel*>("versionLower")->text(), version);
    // Above the layer the window as it is; inside it half as bright; the band black.
    const QImage shot = window_.grab().toImage();
    EXPECT_EQ(shot.pixelColor(500, 95), QColor(Qt::white));
    EXPECT_NEAR(shot.pixelColor(500, 110).red(), 127, 3);
    EXPECT_EQ(shot.pixelColor(500, 130), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(500, 574), QColor(Qt::black));
    EXPECT_NEAR(shot.pixelColor(500, 580).red(), 127, 3);
    QTest::mouseClick(dialog->findChild<QPushButton*>("closeBtn"), Qt::LeftButton);
  });
  bar_->infoAction->trigger();
  EXPECT_TRUE(seen);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(DirectChildren(), before);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// In the planner: the window hands over its windowed rectangle; the Matching button and "Import
// scans" ask for the scans to register, "Generate STL from DICOM" offers the current or another
// series, and the Ruler says that it is not available yet instead of doing nothing.
using ViewerToolbarPlannerEntries = vltest::LayoutSwitchTest;

TEST_F(ViewerToolbarPlannerEntries, WindowedRectangleAndEntriesStillToCome) {
  TVLViewerToolbar* bar = frmmainform->viewerToolbar;
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->NormalGeometry().isValid());
  int asked = 0;
  auto& chooser = TfrmMainForm::ScanFileChooser();
  const auto saved = chooser;
  chooser = [&asked] {
    ++asked;
    return QStringList();
  };
  struct Entry {
    const char* name;
    std::function<void()> press;
    bool asksForScans;
  };
  const std::vector<Entry> entries = {
      {"Matching", [bar] { bar->btnMatching->click(); }, true},
      {"Import scans", [bar] { bar->scanActions[TVLViewerToolbar::ScanImport]->trigger(); }, true},
  };
  // An implant layout, where the Ruler is offered too.
  frmmainform->tLayoutManager->SetLayoutType(9);
  for (const Entry& entry : entries) {
    SCOPED_TRACE(entry.name);
    vltest::MessageRecorder boxes;
    asked = 0;
    entry.press();
    EXPECT_EQ(asked, entry.asksForScans ? 1 : 0);
    ASSERT_EQ(boxes.Messages().size(), entry.asksForScans ? 0u : 1u);
    if (!entry.asksForScans) {
      EXPECT_TRUE(boxes.Messages()[0].text.contains("not available yet"));
    }
  }
  // The Ruler button opens the ruler panel and closes it again, without a message.
  {
    vltest::MessageRecorder boxes;
    bar->btnMeasuring->click();
    EXPECT_NE(frmmainform->GetMeasurementToolbox(), nullptr);
    bar->btnMeasuring->click();
    EXPECT_EQ(frmmainform->GetMeasurementToolbox(), nullptr);
    EXPECT_TRUE(boxes.Messages().empty());
  }
  chooser = saved;
  EXPECT_EQ(frmmainform->tLayoutManager->GetLayoutType(), 9) << "no scan chosen: the layout stays";

  // "Generate STL from DICOM": the chooser of the two series; closing it starts nothing.
  QStringList offered;
  vl::kit::SetChooserDialogHook([&offered](QDialog* dialog) {
    QTimer::singleShot(0, dialog, [&offered, dialog] {
      for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) offered << button->text();
      dialog->reject();
    });
  });
  bar->scanActions[TVLViewerToolbar::ScanGenerateSTL]->trigger();
  vl::kit::SetChooserDialogHook(nullptr);
  EXPECT_TRUE(offered.contains("Use current DICOM"));
  EXPECT_TRUE(offered.contains("Import DICOM"));
  EXPECT_EQ(frmmainform->tLayoutManager->GetLayoutType(), 9);
}

// The CAD submenu's set-up entries open their layouts.
TEST_F(ViewerToolbarPlannerEntries, CadSetUpEntriesOpenTheirLayouts) {
  TVLViewerToolbar* bar = frmmainform->viewerToolbar;
  ASSERT_NE(bar, nullptr);
  frmmainform->tLayoutManager->SetLayoutType(14);
  bar->cadActions[0]->trigger();
  EXPECT_EQ(frmmainform->tLayoutManager->GetLayoutType(), _CAD_PROJECT_SETUP);
  bar->cadActions[1]->trigger();
  EXPECT_EQ(frmmainform->tLayoutManager->GetLayoutType(), _CAD_RECONSTRUCTION_SETUP);
}

// "Bone Segmentation" starts the CAD module on its own page (mode 4) with the bone workflow
// selected and its tool running; a second time it takes the same workflow again.
TEST_F(ViewerToolbarPlannerEntries, BoneSegmentationEntryStartsTheBoneTool) {
  TVLViewerToolbar* bar = frmmainform->viewerToolbar;
  ASSERT_NE(bar, nullptr);
  frmmainform->tLayoutManager->SetLayoutType(14);
  ASSERT_EQ(bar->cadActions[3]->text(), "Bone Segmentation");
  bar->cadActions[3]->trigger();
  EXPECT_EQ(frmmainform->tLayoutManager->GetLayoutType(), _CAD_BONE_SEGMENTATION);
  xKelmoCAD& cad = xKelmoCAD::Instance();
  EXPECT_EQ(cad.GetMode(), 4);
  EXPECT_EQ(cad.GetCurrentToolId(), 60);
  ASSERT_NE(cad.GetDocument(), nullptr);
  const auto& selected = cad.GetDocument()->GetReconstructionSelection();
  ASSERT_EQ(selected.size(), 1u);
  auto* workflow = dynamic_cast<xBoneSegmentationReconstruction*>(selected.front());
  ASSERT_NE(workflow, nullptr);
  EXPECT_EQ(workflow->GetWizardStep(), 0);
  cad.SetTool(0);
  bar->cadActions[3]->trigger();
  EXPECT_EQ(cad.GetCurrentToolId(), 60);
  EXPECT_EQ(cad.GetDocument()->GetReconstructions().size(), 1u);
  cad.SetTool(0);
}

// Where a layout reserves the mode toolbar's strip, the bar stands in it above the views' host,
// so a click on a mode button reaches the button (it used to land on the host's backdrop).
TEST_F(ViewerToolbarPlannerEntries, TheBarTakesTheClicksInItsStrip) {
  TVLViewerToolbar* bar = frmmainform->viewerToolbar;
  ASSERT_NE(bar, nullptr);
  for (int type : {_WIZARD_DENTAL_VOLUME, _WIZARD_DENTAL_PANORAMIC}) {
    SCOPED_TRACE(type);
    frmmainform->tLayoutManager->SetLayoutType(type);
    QCoreApplication::processEvents();
    for (QToolButton* button : {bar->btnGroups, bar->btnMore, bar->btnClose}) {
      const QPoint centre = frmmainform->mapFromGlobal(button->mapToGlobal(button->rect().center()));
      EXPECT_EQ(frmmainform->childAt(centre), button) << button->objectName().toStdString();
    }
  }
}

}  // namespace
