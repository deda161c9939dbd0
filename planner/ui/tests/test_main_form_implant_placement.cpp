// The implant placement commands in the planner window: the names the next implants get, the
// one-shot choice in the implant library (a cancelled choice places nothing and asks again), the
// implant the choice makes, and the question before the handles move implants a guide was built
// from.

#include "GlobalSettings.h"
#include "MessageSink.h"
#include "PlannerHost.h"
#include "RampPlannerTest.h"
#include "TImplant.h"
#include "ImplantLibraryRun.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TProjectDialogs.h"
#include "TObjectType.h"
#include "TVLButton.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QSet>
#include <QTest>

namespace {

TEST(ImplantPlacementNames, FromTheNextNumberUpTo31) {
  const struct {
    int next;
    QStringList names;
  } cases[] = {{30, {"30", "31"}}, {31, {"31"}}, {32, {}}, {40, {}}};
  for (const auto& c : cases) EXPECT_EQ(TfrmMainForm::ImplantNamesFrom(c.next), c.names) << c.next;
  EXPECT_EQ(TfrmMainForm::ImplantNamesFrom(1).size(), 31);
  EXPECT_EQ(TfrmMainForm::ImplantNamesFrom(1).first(), "1");
}

class ImplantPlacement : public vltest::RampPlannerMessagesTest {
 protected:
  void SetUp() override {
    RampPlannerMessagesTest::SetUp();
    if (HasFatalFailure()) return;
    // The settings are open while a planner runs.
    ForgetLibraryChoice();
    SetImplantLibraryRunner([this](const TImplantParameters& preset) {
      presets.push_back(preset.implantName);
      return choice;
    });
    frmmainform->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frmmainform));
    QApplication::processEvents();
    ui = frmmainform->ui;
    items = frmmainform->GetItem3DCollection();
  }
  void TearDown() override {
    ForgetLibraryChoice();
    RampPlannerMessagesTest::TearDown();
    SetImplantLibraryRunner({});
  }
  static void ForgetLibraryChoice() {
    WriteSettingInt("Implant", "OpenSTLLibrary", 0);
    for (const char* key : {"LastImplantSelected", "LastAbutmentSelected", "LastScanAbutmentSelected"})
      WriteSettingString("Implant", key, "");
  }
  TImplant* ClickToPlace() {
    const double centre[3] = {20, 20, 12};
    return items->AddImplantAtPoint(centre, nullptr);
  }
  static TImplantParameters Entry(const QString& size) {
    for (const TImplantParameters& e : ParametricImplantCatalogue())
      if (e.implantName == size) return e;
    return {};
  }

  QStringList presets;
  TImplantParameters choice;
  Ui_TfrmMainFormClass* ui = nullptr;
  TItem3DCollection* items = nullptr;
};

// Every parametric size is offered once, and its name reads back its own diameter and length
// (11.5 mm was offered as a second "12mm").
TEST(ImplantLibraryCatalogue, EverySizeNameIsDistinctAndReadsBackItsSize) {
  QSet<QString> names;
  for (const TImplantParameters& entry : ParametricImplantCatalogue()) {
    EXPECT_FALSE(names.contains(entry.implantName)) << entry.implantName.toStdString();
    names.insert(entry.implantName);
    double diameter = 0, length = 0;
    ASSERT_EQ(TImplant::ParseSizeName(entry.implantName, diameter, length), 1);
    double d = 0, l = 0;
    ASSERT_TRUE(ParametricImplantSize(entry, &d, &l)) << entry.implantName.toStdString();
    EXPECT_DOUBLE_EQ(diameter, d) << entry.implantName.toStdString();
    EXPECT_DOUBLE_EQ(length, l) << entry.implantName.toStdString();
  }
  EXPECT_TRUE(names.contains("3.3 x 11.5mm"));
}

TEST_F(ImplantPlacement, ACancelledLibraryPlacesNothingAndAsksAgain) {
  ui->addImplantBtn->click();
  EXPECT_EQ(ReadSettingInt("Implant", "OpenSTLLibrary", 0), 1);
  EXPECT_EQ(items->GetPendingNames(), TfrmMainForm::ImplantNamesFrom(1));
  const int before = items->GetCount();
  choice = TImplantParameters();  // cancelled
  EXPECT_EQ(ClickToPlace(), nullptr);
  EXPECT_EQ(items->GetCount(), before) << "nothing created, nothing left behind";
  EXPECT_EQ(ReadSettingInt("Implant", "OpenSTLLibrary", 0), 1) << "the next click asks again";
  EXPECT_EQ(ReadSettingString("Implant", "LastImplantSelected", ""), "");
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(presets.size(), 1);
}

TEST_F(ImplantPlacement, TheChoiceMakesTheImplantOnceAndIsOfferedNextTime) {
  frmmainform->nextImplantNumber = 30;
  ui->addImplantBtn->click();
  EXPECT_EQ(items->GetPendingNames(), QStringList({"30", "31"}));
  choice = Entry("4.1 x 10mm");
  ASSERT_FALSE(choice.implantName.isEmpty());
  TImplant* implant = ClickToPlace();
  ASSERT_NE(implant, nullptr);
  EXPECT_EQ(implant->GetName(), "30");
  EXPECT_EQ(implant->GetToothPosition(), "30");
  EXPECT_EQ(implant->GetManufacturerName(), "Parametric");
  EXPECT_EQ(implant->GetModelName(), "Standard");
  EXPECT_EQ(implant->GetOriginalName(), "4.1 x 10mm");
  EXPECT_EQ(implant->GetSameManufacturerImplants().size(), ParametricImplantCatalogue().size());
  EXPECT_TRUE(implant->GetAbutmentSTLFile().isEmpty());
  EXPECT_EQ(ReadSettingString("Implant", "LastImplantSelected", ""), "4.1 x 10mm");
  EXPECT_EQ(ReadSettingInt("Implant", "OpenSTLLibrary", 1), 0) << "one choice per press of the button";
  EXPECT_EQ(frmmainform->nextImplantNumber, 31);

  // A placement the add button did not arm asks nobody.
  ASSERT_NE(ClickToPlace(), nullptr);
  EXPECT_EQ(presets.size(), 1);
  // The next press opens the library on the last choice.
  QApplication::processEvents();
  ui->addImplantBtn->click();
  if (!ui->addImplantBtn->isChecked()) ui->addImplantBtn->click();
  EXPECT_EQ(items->GetPendingNames(), QStringList({"31"}));
  ASSERT_NE(ClickToPlace(), nullptr);
  ASSERT_EQ(presets.size(), 2);
  EXPECT_EQ(presets.last(), "4.1 x 10mm");
  // The three implants stand at one spot, so only the collision warning may have been shown.
  for (const QString& message : messages) EXPECT_TRUE(message.contains("Implant Collision Detected!")) << message.toStdString();
}

// While the implant tool is armed the status line says what the next click in a slice view does;
// the text before comes back when the tool is put down.
TEST_F(ImplantPlacement, TheStatusLineGuidesThePlacement) {
  const QString before = frmmainform->StatusText();
  ui->addImplantBtn->click();
  if (!ui->addImplantBtn->isChecked()) ui->addImplantBtn->click();
  EXPECT_TRUE(frmmainform->StatusText().startsWith("Implant 1: click the centre of the implant"))
      << frmmainform->StatusText().toStdString();
  ui->addImplantBtn->click();
  ASSERT_FALSE(ui->addImplantBtn->isChecked());
  EXPECT_EQ(frmmainform->StatusText(), before);
}

// Numbering goes on from the implants a reopened project holds; a name an implant holds is never
// offered again (the reopened plan offered "1" and "2" beside its own 1 and 2).
TEST_F(ImplantPlacement, AReopenedProjectGoesOnNumberingItsImplants) {
  QTemporaryDir folder;
  const TProjectDialogs previous = SetProjectDialogs({[](QWidget*, const QString&, bool* ok) {
                                                        *ok = true;
                                                        return QString("numbers");
                                                      },
                                                      {}});
  frmmainform->projectsFolder = folder.path() + "/";
  choice = Entry("4.1 x 10mm");
  for (const char* expected : {"1", "2"}) {
    ui->addImplantBtn->click();
    if (!ui->addImplantBtn->isChecked()) ui->addImplantBtn->click();
    TImplant* implant = ClickToPlace();
    ASSERT_NE(implant, nullptr);
    EXPECT_EQ(implant->GetName(), expected);
  }
  // A tooth number from the tooth chart does not count as a placement number.
  TImplant* named = ClickToPlace();
  ASSERT_NE(named, nullptr);
  named->SetName("27");
  named->SetNamed(true);
  ASSERT_EQ(frmmainform->SaveProjectFile(), 1);
  const QString project = folder.filePath("numbers.pr");

  delete frmmainform;
  ASSERT_EQ(host->Create(), 1);
  frmmainform->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frmmainform));
  ui = frmmainform->ui;
  items = frmmainform->GetItem3DCollection();
  ASSERT_EQ(frmmainform->LoadProjectFile(project), 1);
  EXPECT_EQ(frmmainform->nextImplantNumber, 3);
  ui->addImplantBtn->click();
  if (!ui->addImplantBtn->isChecked()) ui->addImplantBtn->click();
  const QStringList offered = items->GetPendingNames();
  ASSERT_FALSE(offered.isEmpty());
  EXPECT_EQ(offered.first(), "3");
  EXPECT_FALSE(offered.contains("27"));
  TImplant* added = ClickToPlace();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->GetName(), "3");
  SetProjectDialogs(previous);
}

TEST_F(ImplantPlacement, HandlesOnAnOutdatedGuideAskFirst) {
  const struct {
    int layout;
    const char* guideName;
    int answer;
    bool handlesOn, guideKept;
  } cases[] = {
      {_LAYOUT_IMPLANT_SLIDES, "Surgical Guide", int(QMessageBox::Cancel), false, true},
      {_LAYOUT_IMPLANT_SLIDES, "Surgical Guide", int(QMessageBox::Ok), true, false},
      {_WIZARD_DESIGN_TRAY, "Tray", int(QMessageBox::Ok), true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.guideName);
    vltest::SetShownLayoutType(c.layout);
    TObject3D* guide = items->AddObject(_MESH_OBJECT, _MESH_OBJECT);
    ASSERT_NE(guide, nullptr);
    // A shell the guide workflow made: a mesh object of the guide's name.
    guide->SetType(_MESH_OBJECT);
    guide->SetName(c.guideName);
    frmmainform->guideFromImplants = true;
    messages.clear();
    answer = c.answer;
    frmmainform->ModifyImplants(true, false, 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first(), "Warning: Moving implants will delete existing guide.");
    EXPECT_EQ(ui->modifyImplantBtn->isChecked(), c.handlesOn);
    const int index = items->IndexOf(guide);
    EXPECT_EQ(index >= 0 && !guide->IsDeleted(), c.guideKept);
    EXPECT_EQ(frmmainform->guideFromImplants, c.guideKept);
    // Asked once: after OK the question does not come back.
    frmmainform->ModifyImplants(false, false, 0);
    messages.clear();
    if (!c.guideKept) {
      frmmainform->ModifyImplants(true, false, 0);
      EXPECT_TRUE(messages.isEmpty());
      frmmainform->ModifyImplants(false, false, 0);
    } else {
      frmmainform->guideFromImplants = false;
      items->DeleteItemIndex(items->IndexOf(guide), 1);
    }
  }
  // A guide of the other name is not this layout's concern.
  vltest::SetShownLayoutType(_LAYOUT_IMPLANT_SLIDES);
  TObject3D* tray = items->AddObject(_MESH_OBJECT, _MESH_OBJECT);
  tray->SetType(_MESH_OBJECT);
  tray->SetName("Tray");
  frmmainform->guideFromImplants = true;
  messages.clear();
  frmmainform->ModifyImplants(true, false, 0);
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_TRUE(ui->modifyImplantBtn->isChecked());
}

}  // namespace

namespace {

TEST_F(ImplantPlacement, TheImplantLayoutWithoutACurveSaysSoAndStays) {
  TLayoutManager* manager = frmmainform->tLayoutManager;
  const int before = manager->GetLayoutType();
  const int count = items->GetCount();
  frmmainform->setImplantLayout();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages.first(), "Warning: Implant Layout requires Panoramic curve.");
  EXPECT_EQ(manager->GetLayoutType(), before);
  EXPECT_EQ(items->GetCount(), count);
  messages.clear();
}

}  // namespace

namespace {

TEST_F(ImplantPlacement, ModelObjectIsLoadedShownHiddenAndRemoved) {
  QTemporaryDir folder;
  const QString stl = folder.filePath("model.stl");
  QFile file(stl);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("solid m\n"
             "facet normal 0 0 -1\nouter loop\nvertex 2 2 2\nvertex 6 2 2\nvertex 2 6 2\nendloop\nendfacet\n"
             "facet normal 0 -1 0\nouter loop\nvertex 2 2 2\nvertex 2 2 6\nvertex 6 2 2\nendloop\nendfacet\n"
             "facet normal -1 0 0\nouter loop\nvertex 2 2 2\nvertex 2 6 2\nvertex 2 2 6\nendloop\nendfacet\n"
             "facet normal 1 1 1\nouter loop\nvertex 6 2 2\nvertex 2 2 6\nvertex 2 6 2\nendloop\nendfacet\n"
             "endsolid m\n");
  file.close();
  QString chosen;
  QStringList captions;
  TfrmMainForm::SetModelFileChooser([&](const QString& caption, const QString&, const QString& filter) {
    captions << caption + " | " + filter;
    return chosen;
  });
  const auto model = [this]() -> TObject3D* {
    for (int i = 0; i < items->GetCount(); ++i)
      if (items->GetItem(i)->GetType() == _MODEL && !items->GetItem(i)->IsDeleted()) return items->GetItem(i);
    return nullptr;
  };
  const int count = items->GetCount();
  // Nothing to remove or hide: done, nothing else.
  EXPECT_EQ(frmmainform->SetImplantSTLModelVisibility(-1, _MODEL, "Select Model", 100), 1);
  EXPECT_EQ(frmmainform->SetImplantSTLModelVisibility(0, _MODEL, "Select Model", 100), 1);
  EXPECT_EQ(items->GetCount(), count);
  EXPECT_TRUE(captions.isEmpty());
  // A cancelled choice loads nothing and says so.
  EXPECT_EQ(frmmainform->SetImplantSTLModelVisibility(1, _MODEL, "Select Model", 100), 0);
  EXPECT_EQ(model(), nullptr);
  ASSERT_EQ(captions.size(), 1);
  EXPECT_EQ(captions.first(), "Select Model | 3D Files (*.stl *.obj *.off)");
  // A chosen file becomes the model, and its folder the next start.
  chosen = stl;
  EXPECT_EQ(frmmainform->SetImplantSTLModelVisibility(1, _MODEL, "Select Model", 100), 1);
  TObject3D* loaded = model();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetSubType(), _MESH_OBJECT);
  // Through the common import: named and coloured as a model.
  EXPECT_EQ(loaded->GetName(), "Cast Model");
  const QColor modelColour = ReadSettingColor("Implant", "Model_Color", QColor(255, 170, 127));
  EXPECT_EQ(loaded->GetColor().rgb(), modelColour.rgb());
  EXPECT_EQ(ReadSettingString("Implant", "ObjectsPath", ""), stl);
  EXPECT_EQ(frmmainform->SetImplantSTLModelVisibility(0, _MODEL, "Select Model", 100), 1);
  EXPECT_EQ(loaded->IsVisible(), 0);
  EXPECT_EQ(frmmainform->SetImplantSTLModelVisibility(1, _MODEL, "Select Model", 100), 1);
  EXPECT_EQ(loaded->IsVisible(), 1);
  EXPECT_EQ(captions.size(), 2) << "an existing model is shown, not asked for";
  EXPECT_EQ(frmmainform->SetImplantSTLModelVisibility(-1, _MODEL, "Select Model", 100), 1);
  EXPECT_EQ(model(), nullptr);
  TfrmMainForm::SetModelFileChooser({});
  EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
