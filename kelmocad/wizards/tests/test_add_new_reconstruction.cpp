// The Add New Reconstruction dialog: each design and workflow makes its class and kind; the rows
// and missing-input dialogs follow the choice; OK is disabled with the reason when nothing could
// be made; one undo after OK gives the document back and nothing older; implants name their
// teeth by FDI code only, the others are given theirs in rows of their own; implant sites and denture jaws are set up on OK; the installed teeth
// libraries are listed by name and the chosen one's GUID is the reconstruction's; objects of one
// name are told apart in the lists.

#include "AddReconstructionFixture.h"
#include "TAddNewReconstructionWidget.h"
#include "TSelectTeethWidget.h"
#include "xCrownBridgeReconstruction.h"
#include "xDentureReconstruction.h"
#include "xDocument.h"
#include "xEggShellReconstruction.h"
#include "xReconstructionRecord.h"
#include "xTeethLibraries.h"
#include "xToothInfo.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <map>
#include <tuple>
#include <vector>

namespace {

using Fixture = AddReconstructionFixture;

struct MissingCall {
  QString title, text;
  int mask, kind;
};

// The dialog with its missing-input dialog replaced: each call is recorded and answered by
// `answer` (default: nothing imported).
struct Dialog {
  explicit Dialog(Fixture& f, std::function<bool(const MissingCall&)> answer = {}) : dialog(&f.window) {
    dialog.SetMissingInputRunner([this, answer](const QString& title, const QString& text, int mask, int kind) {
      calls.push_back({title, text, mask, kind});
      return answer ? answer(calls.back()) : false;
    });
  }
  void Choose(int design, int workflow) {
    dialog.GetDesignBox()->setCurrentIndex(dialog.GetDesignBox()->findData(design));
    if (workflow >= 0) dialog.GetWorkflowBox()->setCurrentIndex(dialog.GetWorkflowBox()->findData(workflow));
  }
  void Teeth(std::initializer_list<int> codes) {
    for (int code : codes) dialog.GetTeethWidget()->GetToothBox(code)->setChecked(true);
  }
  bool RowShown(const char* control) const {
    return !dialog.findChild<QWidget*>(QString::fromLatin1(control))->isHidden();
  }
  TAddNewReconstructionWidget dialog;
  std::vector<MissingCall> calls;
};

struct ObjectState {
  int id, kind;
  QString name;
  bool visible, maxilla;
  std::array<float, 4> color;
  bool operator==(const ObjectState& o) const {
    return std::tie(id, kind, name, visible, maxilla, color) == std::tie(o.id, o.kind, o.name, o.visible, o.maxilla, o.color);
  }
};

std::vector<ObjectState> Snapshot(xDocument& document) {
  std::vector<ObjectState> states;
  for (const auto& o : document.GetObjects())
    states.push_back({o->GetId(), o->GetKind(), o->GetName(), o->IsVisible(), o->IsMaxilla(), o->GetColor()});
  return states;
}

// How many pixels of the picture are light (grey level above 160): a button's white label and rim.
int BrightPixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += qGray(image.pixel(x, y)) > 160;
  return count;
}

}  // namespace

TEST(AddNewReconstruction, EachDesignAndWorkflowMakesItsClassAndKind) {
  struct Case {
    int design, workflow, kind;
    const char* element;
  };
  const Case cases[] = {
      {0, 0, 0, "CrownBridgeReconstruction"},      {0, 6, 11, "CrownBridgeMockupReconstruction"},
      {0, 7, 15, "DigitalWaxupReconstruction"},     {0, 1, 6, "CrownBridgeWaxupReconstruction"},
      {0, 2, 2, "CustomAbutmentReconstruction"},    {0, 3, 3, "WaxupBridgeReconstruction"},
      {0, 4, 4, "ScanAbutmentReconstruction"},      {0, 5, 7, "ScanAbutmentWaxupReconstruction"},
      {1, 8, 12, "EggShellReconstruction"},         {1, 9, 18, "EggShellWaxupReconstruction"},
      {1, 10, 1, "ILProvisionalReconstruction"},    {2, 11, 16, "BarCustomAbutmentReconstruction"},
      {2, 12, 17, "BarScanAbutmentReconstruction"}, {3, -1, 14, "DentureReconstruction"},
      {4, 13, 20, "InlayOnlayReconstruction"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    Fixture f;
    ASSERT_TRUE(f.library.made);
    f.Add(0, "upper scan");
    f.Add(1, "lower scan", 30);
    f.Add(49, "waxup");
    f.Add(53, "marker");
    f.Add(51, "36");
    Dialog d(f);
    d.Choose(c.design, c.workflow);
    EXPECT_TRUE(d.calls.empty()) << "every input is there";
    d.Teeth({36});
    d.dialog.GetNameEdit()->setText(QStringLiteral("Case"));
    xReconstruction* made = d.dialog.Create();
    ASSERT_NE(made, nullptr);
    auto* record = dynamic_cast<xReconstructionRecord*>(made);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetElementName(), c.element);
    EXPECT_EQ(record->GetKind(), c.kind);
    EXPECT_EQ(record->GetName(), "Case");
    EXPECT_EQ(record->GetTeethLibraryGuid(), "{teeth}");
    ASSERT_EQ(record->GetTeeth().size(), 1u);
    EXPECT_EQ(record->GetTeeth()[0]->GetType(), c.workflow == 6 || c.workflow == 7 ? 1 : 0);
    EXPECT_EQ(f.runtime.document->GetReconstructionSelection(), xDocument::ReconstructionSelection{made})
        << "the new reconstruction is the active one";
    ASSERT_EQ(f.runtime.undo->GetGroupCount(), 1);
    EXPECT_EQ(f.runtime.undo->GetUndoText(), "Add Reconstruction");
  }
  // A workflow of another design makes nothing.
  EXPECT_EQ(TAddNewReconstructionWidget::MakeReconstruction(0, 8), nullptr);
  EXPECT_EQ(TAddNewReconstructionWidget::MakeReconstruction(1, 0), nullptr);
  EXPECT_EQ(TAddNewReconstructionWidget::MakeReconstruction(7, 0), nullptr);
}

TEST(AddNewReconstruction, OneUndoGivesTheDocumentBackAndNothingOlder) {
  struct Case {
    const char* name;
    int design, workflow;
    std::vector<int> antagonistRows;
    int objectsAdded;
  };
  const Case cases[] = {
      {"crown and bridge on one antagonist: model and antagonist cloned", 0, 0, {0}, 2},
      {"two antagonists merged into one new object, the model cloned", 0, 0, {0, 1}, 2},
      {"no antagonist", 0, 0, {}, 1},
      {"waxup workflow: the waxup's kind", 0, 1, {0}, 2},
      {"implant library waxup: marker and waxup kinds", 0, 5, {0}, 2},
      {"denture: both jaws renamed in place", 3, -1, {0}, 0},
      {"provisional: the waxup's kind", 1, 10, {0}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    xMeshLabel* model = f.Add(0, "upper scan");
    f.Add(1, "lower scan", 30);
    f.Add(48, "lower scan 2", 60);
    xMeshLabel* waxup = f.Add(49, "waxup");
    xMeshLabel* marker = f.Add(53, "marker");
    f.Add(51, "14");
    // Something older in the history that the dialog must take away.
    f.runtime.undo->AddUndoGroup(f.runtime.document.get(), nullptr, "older", 0);
    const std::vector<ObjectState> before = Snapshot(*f.runtime.document);
    Dialog d(f);
    d.Choose(c.design, c.workflow);
    d.dialog.GetAntagonistList()->clearSelection();
    for (int row : c.antagonistRows) d.dialog.GetAntagonistList()->item(row)->setSelected(true);
    d.Teeth({14, 15});
    ASSERT_NE(d.dialog.Create(), nullptr);
    EXPECT_EQ(f.runtime.document->GetObjects().size(), before.size() + size_t(c.objectsAdded));
    if (c.design == 3) {
      EXPECT_EQ(model->GetName(), "Model Mandible");
      EXPECT_FALSE(model->IsMaxilla());
      const xVisualObject* maxilla = f.runtime.document->FindObject(before[1].id);
      EXPECT_EQ(maxilla->GetName(), "Model Maxilla");
      EXPECT_EQ(maxilla->GetKind(), 0);
      EXPECT_TRUE(maxilla->IsMaxilla());
    } else {
      EXPECT_FALSE(model->IsVisible()) << "the model's clone stands in for it";
    }
    if (c.workflow == 1 || c.workflow == 5 || c.workflow == 10) {
      EXPECT_EQ(waxup->GetKind(), 12);
    }
    if (c.workflow == 5) {
      EXPECT_EQ(marker->GetKind(), 66);
    }
    ASSERT_EQ(f.runtime.undo->GetGroupCount(), 1) << "the history starts with the addition";
    ASSERT_TRUE(f.runtime.undo->Undo());
    EXPECT_TRUE(f.runtime.document->GetReconstructions().empty());
    EXPECT_TRUE(f.runtime.document->GetReconstructionSelection().empty());
    EXPECT_EQ(Snapshot(*f.runtime.document), before);
    EXPECT_FALSE(f.runtime.undo->CanUndo()) << "nothing older";
  }
}

TEST(AddNewReconstruction, OkIsDisabledWithTheReasonWithoutLibraryOrModel) {
  {
    Fixture f;
    Dialog d(f);
    EXPECT_FALSE(d.dialog.GetOkButton()->isEnabled());
    EXPECT_EQ(d.dialog.GetMissingLabel()->text(), "No model has been imported.");
    EXPECT_FALSE(d.dialog.GetMissingLabel()->isHidden());
    EXPECT_EQ(d.dialog.Create(), nullptr);
    ASSERT_EQ(f.messages.Messages().size(), 1u);
    EXPECT_EQ(f.messages.Messages()[0].text, "No model has been imported.");
  }
  {
    Fixture f;
    f.Add(0, "upper scan");
    *GetTeethDatabaseSlot() = nullptr;
    Dialog d(f);
    EXPECT_FALSE(d.dialog.GetOkButton()->isEnabled());
    EXPECT_EQ(d.dialog.GetMissingLabel()->text(), "No teeth library is installed. No model has been imported.")
        << "without a registry the lists stay empty";
  }
  {
    Fixture f;
    f.Add(1, "lower scan");
    Dialog d(f);
    EXPECT_TRUE(d.dialog.GetOkButton()->isEnabled()) << "an antagonist alone can be the model";
    EXPECT_TRUE(d.dialog.GetMissingLabel()->isHidden());
    f.runtime.undo->AddUndoGroup(f.runtime.document.get(), nullptr, "older", 0);
    EXPECT_EQ(d.dialog.Create(), nullptr) << "no tooth";
    ASSERT_EQ(f.messages.Messages().size(), 1u);
    EXPECT_EQ(f.messages.Messages()[0].title, "Error");
    EXPECT_EQ(f.messages.Messages()[0].kind, vl::MessageKind::Critical) << "an error, not an information";
    EXPECT_EQ(f.messages.Messages()[0].text, "At least one tooth has to be selected.");
    EXPECT_EQ(f.runtime.undo->GetGroupCount(), 1) << "the history is untouched";
    EXPECT_EQ(f.runtime.document->GetObjects().size(), 1u);
  }
}

// A failed check at OK tells why over the dialog, which stays open with everything entered; the
// next OK with the check met closes it and creates.
TEST(AddNewReconstruction, AFailedCheckAtOkKeepsTheDialogOpenWithItsEntries) {
  Fixture f;
  f.Add(0, "upper scan");
  Dialog d(f);
  bool openAfterFailure = false;
  QString nameAfterFailure;
  QTimer::singleShot(0, &d.dialog, [&] {
    d.dialog.GetNameEdit()->setText(QStringLiteral("Case 7"));
    d.Choose(4, 13);
    d.dialog.GetOkButton()->click();
    openAfterFailure = d.dialog.isVisible();
    nameAfterFailure = d.dialog.GetNameEdit()->text();
    d.Teeth({36});
    d.dialog.GetOkButton()->click();
    if (d.dialog.isVisible()) d.dialog.reject();  // never leave the test hanging in the loop
  });
  d.dialog.ExecAndCreate();
  EXPECT_TRUE(openAfterFailure);
  EXPECT_EQ(nameAfterFailure, "Case 7");
  ASSERT_EQ(f.messages.Messages().size(), 1u);
  EXPECT_EQ(f.messages.Messages()[0].text, "At least one tooth has to be selected.");
  EXPECT_EQ(f.messages.Messages()[0].title, "Error");
  EXPECT_EQ(f.messages.Messages()[0].parent, &d.dialog) << "the message shows over the dialog";
  ASSERT_EQ(f.runtime.document->GetReconstructions().size(), 1u) << "the second OK created";
  EXPECT_EQ(f.runtime.document->GetReconstructions()[0]->GetName(), "Case 7");
  EXPECT_EQ(f.runtime.document->GetReconstructions()[0]->GetKind(), 20);

  // Without a model (OK is disabled, but Enter or a caller may still accept) the dialog stays too.
  Fixture empty;
  Dialog none(empty);
  none.dialog.show();
  none.dialog.accept();
  EXPECT_TRUE(none.dialog.isVisible());
  EXPECT_NE(none.dialog.result(), int(QDialog::Accepted));
  ASSERT_EQ(empty.messages.Messages().size(), 1u);
  EXPECT_EQ(empty.messages.Messages()[0].text, "No model has been imported.");
}

// The reason line under the form keeps its room when it hides, so the chart does not move; the
// disabled OK looks unlike the enabled one.
TEST(AddNewReconstruction, TheReasonLineKeepsTheChartStillAndADisabledOkLooksDisabled) {
  Fixture f;
  Dialog d(f);
  d.dialog.resize(700, 600);
  d.dialog.show();
  QCoreApplication::processEvents();
  ASSERT_TRUE(d.dialog.GetMissingLabel()->isVisible());
  TSelectTeethWidget* chart = d.dialog.GetTeethWidget();
  const QRect withLine(chart->mapTo(&d.dialog, QPoint()), chart->size());
  const QImage disabled = d.dialog.GetOkButton()->grab().toImage();

  f.Add(0, "upper scan");
  d.dialog.FillModels();
  QCoreApplication::processEvents();
  ASSERT_TRUE(d.dialog.GetMissingLabel()->isHidden());
  ASSERT_TRUE(d.dialog.GetOkButton()->isEnabled());
  EXPECT_EQ(QRect(chart->mapTo(&d.dialog, QPoint()), chart->size()), withLine);
  const QImage enabled = d.dialog.GetOkButton()->grab().toImage();
  // The white label and rim of the enabled button are greyed: far fewer bright pixels remain.
  EXPECT_LT(2 * BrightPixels(disabled), BrightPixels(enabled)) << BrightPixels(disabled) << " " << BrightPixels(enabled);
}

// The two separator lines above OK / Cancel are drawn: each has height, and a grab of the dialog
// shows an orange rim across most of its width.
TEST(AddNewReconstruction, TheSeparatorLinesAboveOkCancelShow) {
  Fixture f;
  f.Add(0, "upper scan");
  Dialog d(f);
  d.dialog.resize(700, 600);
  d.dialog.show();
  QCoreApplication::processEvents();
  const QImage face = d.dialog.grab().toImage();
  for (const char* name : {"label_3", "label_4"}) {
    SCOPED_TRACE(name);
    auto* line = d.dialog.findChild<QLabel*>(QLatin1String(name));
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->isVisible());
    ASSERT_GE(line->height(), 1);
    const QRect placed(line->mapTo(&d.dialog, QPoint()), line->size());
    int orange = 0;
    for (int y = placed.top(); y <= placed.bottom(); ++y)
      for (int x = placed.left(); x <= placed.right(); ++x) {
        const QColor pixel = face.pixelColor(x, y);
        orange += pixel.red() > 200 && pixel.green() > 100 && pixel.green() < 180 && pixel.blue() < 100;
      }
    EXPECT_GT(orange, placed.width() * 3 / 4) << placed.width() << " x " << placed.height();
  }
}

TEST(AddNewReconstruction, TheInstalledLibrariesAreListedByNameAndTheChosenOneNamed) {
  Fixture f;
  f.Add(0, "upper scan");
  // A second library, whose GUID sorts before the fixture's, a broken one and an empty folder.
  const QString libraries = f.library.folder.path() + "/teeth_libraries/";
  ASSERT_EQ(QProcess::execute(QStringLiteral("python3"), {QStringLiteral(VL_SOURCE_SCRIPTS "/make_teeth_library.py"),
                                                           libraries + "b", "--name", "Zeta", "--guid", "{alpha}"}),
            0);
  QDir().mkpath(libraries + "c");
  QFile broken(libraries + "c/meta_data.xml");
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("<library><name>Broken</name><guid>{broken}</guid><teeth><tooth>");
  broken.close();
  QDir().mkpath(libraries + "d");
  f.library.registry = std::make_unique<xTeethLibraries>(f.library.folder.path() + "/");
  *GetTeethDatabaseSlot() = f.library.registry.get();

  Dialog d(f);
  QComboBox* box = d.dialog.GetLibraryBox();
  ASSERT_EQ(box->count(), 2) << "the broken library and the empty folder are not listed";
  EXPECT_EQ(box->itemText(0), "Zeta");
  EXPECT_EQ(box->itemText(1), "Test Teeth");
  box->setCurrentIndex(0);
  d.Teeth({36});
  xReconstruction* made = d.dialog.Create();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetTeethLibraryGuid(), "{alpha}");
  auto* record = dynamic_cast<xReconstructionRecord*>(made);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(FindReconstructionLibrary(*record), f.library.registry->GetLibrary("{alpha}"));
  EXPECT_EQ(FindLibraryTooth(*record, record->GetTeeth()[0].get()), f.library.registry->GetLibrary("{alpha}")->GetTooth(6, 3, false));

  // An empty registry (no libraries folder at all): nothing listed, and the dialog says why.
  QTemporaryDir nothing;
  xTeethLibraries empty(nothing.path() + "/");
  *GetTeethDatabaseSlot() = &empty;
  Dialog without(f);
  EXPECT_EQ(without.dialog.GetLibraryBox()->count(), 0);
  EXPECT_FALSE(without.dialog.GetOkButton()->isEnabled());
  EXPECT_EQ(without.dialog.GetMissingLabel()->text(), "No teeth library is installed.");
  *GetTeethDatabaseSlot() = f.library.registry.get();
}

TEST(AddNewReconstruction, ListsAndRowsFollowTheDocumentAndTheChoice) {
  Fixture f;
  f.Add(47, "model 47");
  f.Add(1, "antagonist");
  f.Add(15, "gum");
  Dialog d(f);
  QComboBox* models = d.dialog.GetModelBox();
  ASSERT_EQ(models->count(), 2);
  EXPECT_EQ(models->itemText(0), "model 47");
  EXPECT_EQ(models->itemText(1), "antagonist") << "antagonists after the models";
  QListWidget* antagonists = d.dialog.GetAntagonistList();
  ASSERT_EQ(antagonists->count(), 3);
  EXPECT_EQ(antagonists->item(0)->text(), "antagonist");
  EXPECT_EQ(antagonists->item(2)->text(), "None");
  EXPECT_EQ(antagonists->currentRow(), 0) << "an antagonist exists";
  EXPECT_EQ(d.dialog.GetGingivaBox()->count(), 2);
  EXPECT_EQ(d.dialog.GetWorkflowBox()->count(), 8);
  EXPECT_FALSE(d.RowShown("cmbWaxup"));
  EXPECT_TRUE(d.RowShown("cmbGingiva"));

  d.Choose(0, 7);
  EXPECT_FALSE(d.RowShown("cmbGingiva")) << "digital waxup";
  d.Choose(3, -1);
  EXPECT_EQ(d.dialog.GetWorkflowBox()->count(), 0);
  EXPECT_FALSE(d.RowShown("cmbSubtype"));
  EXPECT_FALSE(d.RowShown("cmbGingiva"));
  EXPECT_EQ(d.dialog.findChild<QLabel*>("lblModel")->text(), "Model Mandible");
  EXPECT_EQ(d.dialog.findChild<QLabel*>("lblModelAntagonist")->text(), "Model Maxilla");
  d.Choose(2, 12);
  EXPECT_EQ(d.dialog.findChild<QLabel*>("lblModel")->text(), "Model");
  EXPECT_EQ(d.dialog.GetWorkflowBox()->currentData().toInt(), 11) << "no marker: back to the first";
}

// Each time the dialog opens it proposes a name no reconstruction of the document bears yet:
// "Reconstruction" first, then "Reconstruction 2", then the next free number; a name the user
// typed stays as typed.
TEST(AddNewReconstruction, TheProposedNameIsNotOneAlreadyUsed) {
  Fixture f;
  f.Add(0, "scan");
  const char* proposed[] = {"Reconstruction", "Reconstruction 2", "Reconstruction 3"};
  for (const char* name : proposed) {
    SCOPED_TRACE(name);
    Dialog d(f);
    EXPECT_EQ(d.dialog.GetNameEdit()->text(), name);
    d.Teeth({36});
    ASSERT_NE(d.dialog.Create(), nullptr);
  }
  {
    Dialog d(f);
    d.dialog.GetNameEdit()->setText(QStringLiteral("Reconstruction"));
    d.Teeth({46});
    xReconstruction* typed = d.dialog.Create();
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->GetName(), "Reconstruction") << "the user's own choice is not changed";
  }
  Dialog d(f);
  EXPECT_EQ(d.dialog.GetNameEdit()->text(), "Reconstruction 4");
}

// A second reconstruction on the same scan: the first made a working copy of the imported jaw
// under the same name and has a result of its own.  The model list and the antagonist list show
// every object once under a text of its own (the copy named after the reconstruction that holds
// it, the import by its name), the result under the reconstruction's name, and each row still
// chooses its own object: the copy picked as antagonist is what the new reconstruction gets.
// Objects alike in name and holder are numbered; an object whose name is its own stays as it is.
TEST(AddNewReconstruction, ObjectsOfOneNameAreListedOnceEachUnderTextsOfTheirOwn) {
  Fixture f;
  xMeshLabel* imported = f.Add(47, "LowerJaw");
  {
    Dialog first(f);
    first.Teeth({36});
    ASSERT_NE(first.dialog.Create(), nullptr);
  }
  ASSERT_EQ(f.runtime.document->GetReconstructions().size(), 1u);
  xReconstruction* done = f.runtime.document->GetReconstructions()[0].get();
  ASSERT_EQ(done->GetName(), "Reconstruction");
  std::vector<xMeshLabel*> copies = f.runtime.document->GetMeshLabelsOfKind(0);
  ASSERT_EQ(copies.size(), 1u) << "the first reconstruction works on a copy of the import";
  xMeshLabel* copy = copies[0];
  ASSERT_EQ(copy->GetName(), "LowerJaw");
  // Its result, so that it is offered as an antagonist too.
  auto* crowns = dynamic_cast<xCrownBridgeReconstruction*>(done);
  ASSERT_NE(crowns, nullptr);
  crowns->BridgeMergedIds.push_back(f.Add(8, "bridge")->GetId());
  ASSERT_TRUE(done->HasResult());
  f.Add(1, "scan", 10);
  f.Add(1, "scan", 20);
  f.Add(48, "upper");

  Dialog d(f);
  QComboBox* models = d.dialog.GetModelBox();
  std::vector<std::pair<QString, xMeshLabel*>> modelRows;
  for (int i = 0; i < models->count(); ++i)
    modelRows.push_back({models->itemText(i), reinterpret_cast<xMeshLabel*>(models->itemData(i).value<qulonglong>())});
  const std::vector<QString> modelTexts = {"LowerJaw (Reconstruction)", "LowerJaw", "scan", "scan (2)", "upper"};
  ASSERT_EQ(modelRows.size(), modelTexts.size());
  for (size_t i = 0; i < modelTexts.size(); ++i)
    EXPECT_EQ(modelRows[i].first.toStdString(), modelTexts[i].toStdString()) << i;
  EXPECT_EQ(modelRows[0].second, copy);
  EXPECT_EQ(modelRows[1].second, imported);

  QListWidget* antagonists = d.dialog.GetAntagonistList();
  const std::vector<QString> rows = {"scan",     "scan (2)",       "upper", "LowerJaw (Reconstruction)",
                                     "LowerJaw", "Reconstruction", "None"};
  ASSERT_EQ(antagonists->count(), int(rows.size()));
  for (int i = 0; i < antagonists->count(); ++i)
    EXPECT_EQ(antagonists->item(i)->text().toStdString(), rows[size_t(i)].toStdString()) << i;
  // Nothing chosen twice, and the copy's row is the copy.
  antagonists->clearSelection();
  antagonists->item(3)->setSelected(true);
  models->setCurrentIndex(1);
  d.Teeth({46});
  xReconstruction* made = d.dialog.Create();
  ASSERT_NE(made, nullptr);
  auto* record = dynamic_cast<xReconstructionRecord*>(made);
  ASSERT_NE(record, nullptr);
  xMeshLabel* antagonist = nullptr;
  for (int id : made->GetObjectIds())
    if (auto* object = dynamic_cast<xMeshLabel*>(f.runtime.document->FindObject(id)); object && object->GetKind() == 1)
      antagonist = object;
  ASSERT_NE(antagonist, nullptr);
  EXPECT_EQ(antagonist->GetName(), "LowerJaw");
  EXPECT_EQ(antagonist->GetNumberOfPoints(), copy->GetNumberOfPoints());
  EXPECT_FALSE(copy->IsVisible()) << "the chosen copy is the one cloned (and hidden)";
}

// The antagonist list is a multiple choice, but as high as its few rows: every row shows without a
// scroll bar and it stands no taller than the rows need (not a tall empty box under two rows).
TEST(AddNewReconstruction, TheAntagonistListIsAsHighAsItsRows) {
  Fixture f;
  f.Add(0, "arch");
  Dialog d(f);
  d.Choose(3, -1);
  d.dialog.show();
  QCoreApplication::processEvents();
  QListWidget* antagonists = d.dialog.GetAntagonistList();
  ASSERT_EQ(antagonists->count(), 2);
  const int rows = 2 * antagonists->sizeHintForRow(0) + 2 * antagonists->frameWidth();
  EXPECT_LE(antagonists->height(), rows);
  EXPECT_EQ(antagonists->verticalScrollBar()->maximum(), 0) << "both rows show";
  EXPECT_LT(antagonists->height(), 3 * d.dialog.GetModelBox()->height());
}

// Choosing another design or workflow hides and shows rows, but the dialog keeps its size and
// the tooth chart stays where it was: a tooth the user aims at is the tooth that gets ticked.
TEST(AddNewReconstruction, ChangingTheDesignKeepsTheDialogAndTheChartStill) {
  Fixture f;
  f.Add(0, "arch");
  Dialog d(f);
  d.dialog.resize(700, 600);
  d.dialog.show();
  QCoreApplication::processEvents();
  TSelectTeethWidget* chart = d.dialog.GetTeethWidget();
  const QSize size = d.dialog.size();
  const QRect placed(chart->mapTo(&d.dialog, QPoint()), chart->size());
  const QPoint tooth46 = chart->GetToothBox(46)->mapTo(&d.dialog, QPoint());
  struct Choice {
    int design, workflow;
  };
  for (const Choice& choice : {Choice{4, 13}, Choice{0, 2}, Choice{3, -1}, Choice{0, 0}}) {
    SCOPED_TRACE(choice.design);
    d.Choose(choice.design, choice.workflow);
    QCoreApplication::processEvents();
    EXPECT_EQ(d.dialog.size(), size);
    EXPECT_EQ(QRect(chart->mapTo(&d.dialog, QPoint()), chart->size()), placed);
    EXPECT_EQ(chart->GetToothBox(46)->mapTo(&d.dialog, QPoint()), tooth46);
  }
}

TEST(AddNewReconstruction, MissingInputsAskForTheirImportAndACancelResetsTheCombo) {
  Fixture f;
  f.Add(0, "upper scan");
  Dialog d(f);
  struct Case {
    int design, workflow;
    const char* text;
    int mask, kind;
  };
  const Case cases[] = {{1, -1, "Implants have to be imported first.", 8, -1},
                        {0, 4, "Marker has to be imported first.", 3, 53},
                        {0, 1, "Waxup has to be imported first.", 7, 49}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    d.calls.clear();
    d.Choose(c.design, c.workflow);
    ASSERT_EQ(d.calls.size(), 1u);
    EXPECT_EQ(d.calls[0].title, "Error");
    EXPECT_EQ(d.calls[0].text, c.text);
    EXPECT_EQ(d.calls[0].mask, c.mask);
    EXPECT_EQ(d.calls[0].kind, c.kind);
    EXPECT_EQ(d.dialog.GetDesignBox()->currentData().toInt(), 0) << "a missing implant: back to Crown & Bridge";
    EXPECT_EQ(d.dialog.GetWorkflowBox()->currentIndex(), 0) << "back to the design's first workflow";
  }

  // An import that brings the waxup keeps the workflow and shows its row.
  Dialog importing(f, [&f](const MissingCall& call) {
    f.Add(call.kind, "imported");
    return true;
  });
  importing.Choose(0, 1);
  ASSERT_EQ(importing.calls.size(), 1u);
  EXPECT_EQ(importing.dialog.GetWorkflowBox()->currentData().toInt(), 1);
  ASSERT_EQ(importing.dialog.GetWaxupBox()->count(), 1);
  EXPECT_EQ(importing.dialog.GetWaxupBox()->itemText(0), "imported");
  EXPECT_TRUE(importing.RowShown("cmbWaxup"));
  EXPECT_FALSE(importing.RowShown("cmbTeethLibrary"));

  // An answer of true that brought nothing does not ask again and again.
  Dialog lying(f, [](const MissingCall&) { return true; });
  lying.Choose(0, 4);
  EXPECT_EQ(lying.calls.size(), 1u);
  EXPECT_EQ(lying.dialog.GetWorkflowBox()->currentIndex(), 0);
}

TEST(AddNewReconstruction, ImplantsCheckTheirTeethByFdiCodeOnly) {
  Fixture f;
  f.Add(0, "upper scan");
  f.Add(49, "waxup");
  for (const char* name : {"36", "46", "Implant", "9", "19"}) f.Add(51, name);
  Dialog d(f);
  d.Choose(1, 10);
  std::vector<int> codes;
  for (const auto& tooth : d.dialog.GetTeethWidget()->GetSelectedTeeth(nullptr))
    codes.push_back(tooth->GetQuadrant() * 10 + tooth->GetNumber());
  EXPECT_EQ(codes, (std::vector<int>{36, 46})) << "no tooth 11 made up for the others";
  EXPECT_FALSE(d.dialog.GetImplantNote()->isHidden());
  EXPECT_TRUE(d.dialog.GetImplantNote()->text().contains("Implant, 9, 19"));
  EXPECT_TRUE(d.dialog.GetTeethWidget()->isEnabled()) << "the user picks the teeth of the unnamed implants";

  Fixture named;
  named.Add(0, "upper scan");
  named.Add(49, "waxup");
  named.Add(51, "36");
  Dialog all(named);
  all.Choose(1, 10);
  EXPECT_FALSE(all.dialog.GetTeethWidget()->isEnabled()) << "every implant named its tooth: the chart is locked";
  EXPECT_TRUE(all.dialog.GetImplantNote()->isHidden());
}

namespace {

// What a row offers, in order.
QStringList Offered(const QComboBox* box) {
  QStringList texts;
  for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
  return texts;
}

void Pick(QComboBox* box, int tooth) { box->setCurrentIndex(box->findData(tooth)); }

}  // namespace

// Implants without a tooth number get a row each under the chart, offering the checked teeth
// that no numbered implant takes; OK links each to the tooth chosen, with the parts imported with
// it (two implants of one name told apart), and its site starts its marker on its own scan body.
TEST(AddNewReconstruction, UnnumberedImplantsAreGivenTheTeethChosenInTheirRows) {
  Fixture f;
  f.Add(0, "upper scan");
  xMeshLabel* numbered = f.Add(51, "36");
  xMeshLabel* first = f.Add(51, "Implant");
  xMeshLabel* firstScan = f.Add(79, "Implant", 12);
  xMeshLabel* second = f.Add(51, "Implant");
  xMeshLabel* secondScan = f.Add(78, "Implant", 24);
  Dialog d(f);
  d.Choose(1, 8);
  const auto& rows = d.dialog.GetImplantToothBoxes();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].first, first->GetId());
  EXPECT_EQ(rows[1].first, second->GetId());
  EXPECT_FALSE(d.dialog.findChild<QWidget*>("frmImplantTeeth")->isHidden());
  EXPECT_EQ(d.dialog.findChild<QLabel*>("lblImplantTooth0")->text(), "Tooth of implant Implant");
  EXPECT_EQ(d.dialog.findChild<QLabel*>("lblImplantTooth1")->text(), "Tooth of implant Implant (2)");
  EXPECT_EQ(Offered(rows[0].second), QStringList{"None"}) << "36 is the numbered implant's";

  d.Teeth({35, 37});
  EXPECT_EQ(Offered(rows[0].second), (QStringList{"None", "35", "37"}));
  Pick(rows[0].second, 37);
  Pick(rows[1].second, 35);
  // A tooth taken out of the chart is no longer offered; the row that had it goes back to None.
  d.dialog.GetTeethWidget()->GetToothBox(37)->setChecked(false);
  EXPECT_EQ(Offered(rows[0].second), (QStringList{"None", "35"}));
  EXPECT_EQ(rows[0].second->currentData().toInt(), 0);
  EXPECT_EQ(rows[1].second->currentData().toInt(), 35);
  d.dialog.GetTeethWidget()->GetToothBox(37)->setChecked(true);
  Pick(rows[0].second, 37);
  EXPECT_EQ(d.dialog.ChosenImplantTeeth(), (std::map<int, int>{{first->GetId(), 37}, {second->GetId(), 35}}));

  auto* shell = dynamic_cast<xEggShellReconstruction*>(d.dialog.Create());
  ASSERT_NE(shell, nullptr);
  std::map<QString, const xToothInfo*> teeth;
  for (const auto& tooth : shell->GetTeeth()) teeth[tooth->GetFDIName()] = tooth.get();
  ASSERT_EQ(teeth.size(), 3u);
  const int t35 = teeth.at("35")->GetId(), t36 = teeth.at("36")->GetId(), t37 = teeth.at("37")->GetId();
  EXPECT_EQ(shell->IPImplantId, (std::map<int, int>{{t35, second->GetId()}, {t36, numbered->GetId()}, {t37, first->GetId()}}));
  EXPECT_EQ(shell->IPScanAbutmentId, (std::map<int, int>{{t37, firstScan->GetId()}}));
  EXPECT_EQ(shell->IPSecondaryScanAbutmentId, (std::map<int, int>{{t35, secondScan->GetId()}}));
  for (const auto& entry : teeth) EXPECT_EQ(entry.second->GetType(), 0) << entry.first.toStdString();
  EXPECT_EQ(shell->FindToothById(t37)->GetMarkerRegistration()->GetLabelId(), firstScan->GetId());
  EXPECT_EQ(shell->FindToothById(t35)->GetMarkerRegistration()->GetLabelId(), secondScan->GetId());
  QString message;
  EXPECT_FALSE(shell->CanGoNext(message, 0));
  // 36's implant came without a scan abutment: nothing to register it on.
  EXPECT_EQ(message.toStdString(),
            "Markers have to be registered first.\nTooth 37: its marker is not registered yet.\n"
            "Tooth 36: its implant has no scan abutment to register.\nTooth 35: its marker is not registered yet.")
      << "the sites wait for their markers";

  // Another design has no rows; back on the provisional design they come again, at None.
  d.Choose(0, 0);
  EXPECT_TRUE(d.dialog.GetImplantToothBoxes().empty());
  EXPECT_TRUE(d.dialog.findChild<QWidget*>("frmImplantTeeth")->isHidden());
  d.Choose(1, 8);
  ASSERT_EQ(d.dialog.GetImplantToothBoxes().size(), 2u);
  EXPECT_TRUE(d.dialog.ChosenImplantTeeth().empty());
}

// One tooth chosen for two implants is refused at OK with both named; rows left at None make an
// egg shell of pontics, which its first step refuses to leave with the cause; numbered implants
// alone get no rows.
TEST(AddNewReconstruction, ImplantRowsRefuseOneToothTwiceAndNoneLeavesTheCauseToTheFirstStep) {
  Fixture f;
  f.Add(0, "upper scan");
  f.Add(51, "Implant");
  f.Add(51, "Fixture");
  Dialog d(f);
  d.Choose(1, 8);
  d.Teeth({35});
  const auto& rows = d.dialog.GetImplantToothBoxes();
  ASSERT_EQ(rows.size(), 2u);
  Pick(rows[0].second, 35);
  Pick(rows[1].second, 35);
  EXPECT_EQ(d.dialog.Create(), nullptr);
  ASSERT_EQ(f.messages.Messages().size(), 1u);
  EXPECT_EQ(f.messages.Messages()[0].text, "The implants Implant and Fixture were both given tooth 35; a tooth takes one implant.");
  EXPECT_TRUE(f.runtime.document->GetReconstructions().empty());

  Pick(rows[0].second, 0);
  Pick(rows[1].second, 0);
  auto* shell = dynamic_cast<xEggShellReconstruction*>(d.dialog.Create());
  ASSERT_NE(shell, nullptr);
  EXPECT_TRUE(shell->IPImplantId.empty());
  QString message;
  EXPECT_FALSE(shell->CanGoNext(message, 0));
  EXPECT_TRUE(message.startsWith("No tooth of this egg shell stands on an implant")) << message.toStdString();

  Fixture named;
  named.Add(0, "upper scan");
  named.Add(51, "36");
  Dialog all(named);
  all.Choose(1, 8);
  EXPECT_TRUE(all.dialog.GetImplantToothBoxes().empty());
  EXPECT_TRUE(all.dialog.findChild<QWidget*>("frmImplantTeeth")->isHidden());
}

TEST(AddNewReconstruction, ExecAndCreateDimsThePlacesTheDialogAndCancelChangesNothing) {
  Fixture f;
  f.Add(0, "upper scan");
  for (const int answer : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
    Dialog d(f);
    QRect placed;
    bool dimmed = false;
    d.dialog.SetExecutor([&](TAddNewReconstructionWidget& dialog) {
      placed = dialog.geometry();
      for (QWidget* child : f.window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        dimmed = dimmed || (child->isVisibleTo(&f.window) && child->styleSheet() == "background-color: rgba(0, 0, 0, 50%)" &&
                            child->geometry() == f.window.rect());
      dialog.GetTeethWidget()->GetToothBox(11)->setChecked(true);
      return answer;
    });
    d.dialog.ExecAndCreate();
    EXPECT_EQ(placed, QRect(150, 100, 700, 600));
    EXPECT_TRUE(dimmed);
    EXPECT_EQ(f.runtime.document->GetReconstructions().size(), answer == QDialog::Accepted ? 1u : 0u);
  }
  for (QWidget* child : f.window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    EXPECT_NE(child->styleSheet(), "background-color: rgba(0, 0, 0, 50%)") << "the layer is gone";
}

// OK on an implant-borne egg shell links each tooth to the implant parts named with its FDI code
// (a tooth without an implant becomes a pontic) and starts each implant site's marker
// registration at the top of its scan abutment; a denture gets a blockout for each jaw that has
// teeth and a model.
TEST(AddNewReconstruction, ImplantSitesAndDentureJawsAreSetUpOnOk) {
  Fixture f;
  f.Add(0, "upper scan");
  f.Add(1, "lower scan", 30);
  xMeshLabel* implant = f.Add(51, "36");
  xMeshLabel* scan = f.Add(79, "36", 12);
  Dialog d(f);
  d.Choose(1, 8);
  d.Teeth({35});  // the implants' teeth are checked by the dialog, 35 by the user
  auto* shell = dynamic_cast<xEggShellReconstruction*>(d.dialog.Create());
  ASSERT_NE(shell, nullptr);
  ASSERT_EQ(shell->GetTeeth().size(), 2u);
  const xToothInfo* site = shell->GetTeeth()[0]->GetFDIName() == "36" ? shell->GetTeeth()[0].get() : shell->GetTeeth()[1].get();
  const xToothInfo* other = site == shell->GetTeeth()[0].get() ? shell->GetTeeth()[1].get() : shell->GetTeeth()[0].get();
  EXPECT_EQ(shell->IPImplantId.at(site->GetId()), implant->GetId());
  EXPECT_EQ(shell->IPScanAbutmentId.at(site->GetId()), scan->GetId());
  EXPECT_EQ(site->GetType(), 0);
  EXPECT_EQ(other->GetType(), 1) << "no implant for 35";
  ASSERT_TRUE(site->HasMarkerRegistration());
  xMarkerRegistration* registration = shell->FindToothById(site->GetId())->GetMarkerRegistration();
  EXPECT_EQ(registration->GetLabelId(), scan->GetId());
  ASSERT_EQ(registration->GetRegistrationPoints().size(), 1u);
  // The box of the fixture is 4 x 3 x 2 about its centre, moved 12 along x.
  const Vec3f top = registration->GetRegistrationPoints()[0];
  EXPECT_NEAR(top[0], 12.f, 1e-4f);
  EXPECT_NEAR(top[1], 0.f, 1e-4f);
  EXPECT_NEAR(top[2], 1.f, 1e-4f);
  EXPECT_FALSE(other->HasMarkerRegistration());

  Fixture g;
  g.Add(0, "lower model");
  g.Add(1, "upper model", 30);
  Dialog denture(g);
  denture.Choose(3, -1);
  denture.Teeth({36, 16});
  auto* made = dynamic_cast<xDentureReconstruction*>(denture.dialog.Create());
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(made->GetBlockouts().size(), 2u);
  EXPECT_EQ(made->GetBlockout(0)->GetModel()->GetName(), "Model Mandible");
  EXPECT_EQ(made->GetBlockout(1)->GetModel()->GetName(), "Model Maxilla");
}
