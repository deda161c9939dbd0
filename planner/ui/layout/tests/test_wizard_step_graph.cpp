// The step graph on the real main window: Next, Back and Exit from every step of the dental
// wizard (volume, pano layer, curve of either jaw, nerves, implant layout, its sleeve stage,
// finish page) land where they should with the right messages; the side wizards return to where
// they were started, also through the teeth step; the CAD steps refuse without their objects;
// the tutorial button opens the step's video or offers the import; the surface step's Apply
// wants a surface and its page goes with it; the surface-export run ends with Exit; the traced
// path becomes a custom panoramic curve; the slider rows start as they should; a missing jaw
// template keeps the curve.
#include "LayoutSwitchHost.h"

#include "GlobalSettings.h"
#include "SurfaceMarkerFile.h"
#include "TCPRCurve.h"
#include "TImplant.h"
#include "TImplantToolBox.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TRawData.h"
#include "TVLSettingsSlider.h"
#include "TVLViewerToolbar.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include <array>
#include <string>
#include <vector>

#include <vtkNew.h>
#include <vtkSphereSource.h>

namespace {

using WizardStepGraph = vltest::LayoutSwitchTest;

enum class Curve { None, OnePoint, Mandible, Maxilla };
enum class Press { Next, Back, Exit };

void DeleteAllCurves(TItem3DCollection* items) {
  for (int guard = 0; guard < 20 && items->GetCurrentCPR(); ++guard) items->DeleteCurrentCPR(false);
  for (int i = 0; i < items->GetCount(); ++i) {
    TObject3D* item = items->GetItem(i);
    if (item && !item->IsDeleted() && item->GetType() == _CPR_CURVE) items->DeleteItemByPointer(item);
  }
}

// A curve across the ramp volume's middle slice, named for its jaw; one point for OnePoint.
void MakeCurve(TItem3DCollection* items, Curve kind) {
  if (kind == Curve::None) return;
  const bool upper = kind == Curve::Maxilla;
  TCPRCurve* curve = items->CreateCPRCurve(upper ? "Maxilla_CPR" : "Mandible_CPR");
  ASSERT_NE(curve, nullptr);
  const std::array<int, 3> x{6, 20, 34}, y{30, 8, 30}, z{12, 12, 12};
  curve->SetPointsFromVoxels(x.data(), y.data(), z.data(), kind == Curve::OnePoint ? 1 : 3);
  curve->SetJaw(upper ? -1 : 1);
  items->SetCurrentCPR(curve);
}

void PressButton(TLayoutManager* manager, Press press) {
  switch (press) {
    case Press::Next:
      frmmainform->WizardNext();
      break;
    case Press::Back:
      frmmainform->WizardBack();
      break;
    case Press::Exit:
      frmmainform->WizardExit();
      break;
  }
  (void)manager;
  QApplication::processEvents();
}

TEST_F(WizardStepGraph, NextBackAndExitFromEveryStepOfTheDentalWizard) {
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  const int implant = manager->implantLayoutType;
  vltest::DialogAnswer noDialogs([](QDialog&) { return int(QDialog::Rejected); });
  struct Case {
    const char* name;
    int start;
    bool sleeve;
    Curve curve;
    int jaw;
    Press press;
    int target;
    bool sleeveAfter;
    const char* message;  // the one box expected, or none
  } const cases[] = {
      {"14 Next", _WIZARD_DENTAL_VOLUME, false, Curve::None, -1, Press::Next, _WIZARD_DENTAL_PANORAMIC, false, nullptr},
      {"14 Back stays", _WIZARD_DENTAL_VOLUME, false, Curve::None, -1, Press::Back, _WIZARD_DENTAL_VOLUME, false, nullptr},
      {"14 Exit", _WIZARD_DENTAL_VOLUME, false, Curve::None, -1, Press::Exit, _WIZARD_DENTAL_VOLUME, false, nullptr},
      {"15 Next", _WIZARD_DENTAL_PANORAMIC, false, Curve::None, -1, Press::Next, _WIZARD_DENTAL_EDIT_CPR, false, nullptr},
      {"15 Back", _WIZARD_DENTAL_PANORAMIC, false, Curve::None, -1, Press::Back, _WIZARD_DENTAL_VOLUME, false, nullptr},
      {"15 Exit", _WIZARD_DENTAL_PANORAMIC, false, Curve::None, -1, Press::Exit, _WIZARD_DENTAL_VOLUME, false, nullptr},
      {"16 mandible Next", _WIZARD_DENTAL_EDIT_CPR, false, Curve::Mandible, 1, Press::Next, _WIZARD_DENTAL_NERVE, false, nullptr},
      {"16 maxilla Next", _WIZARD_DENTAL_EDIT_CPR, false, Curve::Maxilla, 0, Press::Next, implant, false, nullptr},
      {"16 one point Next", _WIZARD_DENTAL_EDIT_CPR, false, Curve::OnePoint, 1, Press::Next, _WIZARD_DENTAL_EDIT_CPR, false,
       "Please draw Pano first."},
      {"16 no curve Next", _WIZARD_DENTAL_EDIT_CPR, false, Curve::None, 1, Press::Next, _WIZARD_DENTAL_EDIT_CPR, false, nullptr},
      {"16 Back", _WIZARD_DENTAL_EDIT_CPR, false, Curve::Mandible, 1, Press::Back, _WIZARD_DENTAL_PANORAMIC, false, nullptr},
      // Exit drops the curve: without one the default is the wizard's start.
      {"16 Exit", _WIZARD_DENTAL_EDIT_CPR, false, Curve::Mandible, 1, Press::Exit, _WIZARD_DENTAL_VOLUME, false, nullptr},
      {"17 Next", _WIZARD_DENTAL_NERVE, false, Curve::Mandible, 1, Press::Next, implant, false, nullptr},
      {"17 Back", _WIZARD_DENTAL_NERVE, false, Curve::Mandible, 1, Press::Back, _WIZARD_DENTAL_EDIT_CPR, false, nullptr},
      {"17 Exit", _WIZARD_DENTAL_NERVE, false, Curve::Mandible, 1, Press::Exit, implant, false, nullptr},
      {"implant Next", implant, false, Curve::Mandible, 1, Press::Next, implant, true, nullptr},
      {"implant Back mandible", implant, false, Curve::Mandible, 1, Press::Back, _WIZARD_DENTAL_NERVE, false, nullptr},
      {"implant Back maxilla", implant, false, Curve::Maxilla, 0, Press::Back, _WIZARD_DENTAL_EDIT_CPR, false, nullptr},
      {"implant Back no curve", implant, false, Curve::None, -1, Press::Back, _WIZARD_DENTAL_PANORAMIC, false, nullptr},
      {"implant Exit", implant, false, Curve::Mandible, 1, Press::Exit, implant, false, nullptr},
      {"sleeves Next", implant, true, Curve::Mandible, 1, Press::Next, _WIZARD_FINISH, false, nullptr},
      {"sleeves Back", implant, true, Curve::Mandible, 1, Press::Back, implant, false, nullptr},
      {"26 Next", _WIZARD_FINISH, false, Curve::Mandible, 1, Press::Next, implant, false, nullptr},
      {"26 Back", _WIZARD_FINISH, false, Curve::Mandible, 1, Press::Back, implant, false, nullptr},
      {"26 Exit", _WIZARD_FINISH, false, Curve::Mandible, 1, Press::Exit, implant, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    manager->sideTripActive = false;
    manager->sleeveStage = false;
    DeleteAllCurves(items);
    MakeCurve(items, c.curve == Curve::None ? Curve::None : Curve::Mandible);
    manager->SetLayoutType(c.start);
    ASSERT_EQ(manager->currentLayoutType, c.start);
    // The curve step makes an empty curve of its own; the case's curve replaces it.
    DeleteAllCurves(items);
    MakeCurve(items, c.curve);
    manager->wizardJaw = c.jaw;
    if (c.sleeve) {
      manager->WizardNext();
      ASSERT_TRUE(manager->sleeveStage);
      ASSERT_EQ(manager->currentLayoutType, c.start);
    }
    vltest::MessageRecorder boxes;
    PressButton(manager, c.press);
    EXPECT_EQ(manager->currentLayoutType, c.target);
    EXPECT_EQ(manager->sleeveStage, c.sleeveAfter);
    if (c.message) {
      ASSERT_EQ(boxes.Messages().size(), 1u);
      EXPECT_EQ(boxes.Messages()[0].text, c.message);
      EXPECT_EQ(boxes.Messages()[0].title, "Pano warning");
    } else {
      EXPECT_TRUE(boxes.Messages().empty());
    }
  }
}

TEST_F(WizardStepGraph, SideWizardsReturnWhereTheyWereStarted) {
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  vltest::DialogAnswer noDialogs([](QDialog&) { return int(QDialog::Rejected); });
  vltest::MessageRecorder boxes;
  manager->treatRegion = 1;  // the region question of the teeth step is answered
  const int implant = manager->implantLayoutType;
  struct Case {
    const char* name;
    std::vector<int> starts;  // side wizards started one after the other
    Press press;
    int target;
    bool markAfter;
  } const cases[] = {
      // Next in 18 returns and keeps the mark; Exit clears it.
      {"teeth Next", {_WIZARD_TEETH}, Press::Next, implant, true},
      {"teeth Exit", {_WIZARD_TEETH}, Press::Exit, implant, false},
      {"teeth Back", {_WIZARD_TEETH}, Press::Back, _WIZARD_DENTAL_NERVE, true},
      // Started again while shown, the teeth step's Exit returns to where the first one started.
      {"teeth twice Exit", {_WIZARD_TEETH, _WIZARD_TEETH}, Press::Exit, implant, false},
      // The pano layer started from the teeth step returns there.
      {"teeth then pano Exit", {_WIZARD_TEETH, _WIZARD_DENTAL_PANORAMIC}, Press::Exit, _WIZARD_TEETH, false},
      {"naming Next", {_WIZARD_TOOTH_NUMBERS}, Press::Next, implant, false},
      {"naming Back", {_WIZARD_TOOTH_NUMBERS}, Press::Back, implant, false},
      // Next of the surface step returns only with a surface made there (below).
      {"surface Exit", {_WIZARD_GENERATE_SURFACE}, Press::Exit, implant, false},
      {"cut scan Next", {_WIZARD_CUT_SCAN}, Press::Next, implant, true},
      {"cut scan Exit", {_WIZARD_CUT_SCAN}, Press::Exit, implant, false},
      {"library Exit", {_WIZARD_TEETH_LIBRARY}, Press::Exit, implant, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    manager->sideTripActive = false;
    manager->sleeveStage = false;
    DeleteAllCurves(items);
    MakeCurve(items, Curve::Mandible);
    manager->wizardJaw = 1;
    manager->SetLayoutType(implant);
    ASSERT_EQ(manager->currentLayoutType, implant);
    for (int start : c.starts) manager->StartSideWizard(start);
    ASSERT_EQ(manager->currentLayoutType, c.starts.back());
    ASSERT_TRUE(manager->sideTripActive);
    PressButton(manager, c.press);
    EXPECT_EQ(manager->currentLayoutType, c.target);
    EXPECT_EQ(manager->sideTripActive, c.markAfter);
  }
  // A side wizard started on its own layout ends in the default layout type.
  manager->sideTripActive = false;
  manager->SetLayoutType(_WIZARD_GENERATE_SURFACE);
  manager->StartSideWizard(_WIZARD_GENERATE_SURFACE);
  EXPECT_EQ(manager->returnLayoutType, _WIZARD_GENERATE_SURFACE);
  frmmainform->WizardExit();
  EXPECT_EQ(manager->currentLayoutType, implant);
  // The menu entries start the side wizards.
  frmmainform->startTeethNameWizard();
  EXPECT_EQ(manager->currentLayoutType, _WIZARD_TOOTH_NUMBERS);
  EXPECT_EQ(manager->returnLayoutType, implant);
  frmmainform->ShowWizard(true);
  EXPECT_EQ(manager->currentLayoutType, _WIZARD_DENTAL_VOLUME);
  EXPECT_FALSE(manager->sideTripActive);
  EXPECT_TRUE(boxes.Messages().empty());
}

// The surface step's Apply keeps the surfaces the step generated: with none there is nothing to
// keep, so it says what to do first and the step stays; with one it returns.  The step's
// "Generate STL" page goes with the step, however it is left.
TEST_F(WizardStepGraph, SurfaceApplyWantsASurfaceAndThePageGoesWithTheStep) {
  vltest::MessageRecorder boxes;
  const int implant = manager->implantLayoutType;
  QWidget* page = frmmainform->ui->generateSrfcPnl;
  ASSERT_NE(page, nullptr);
  ASSERT_NE(frmmainform->ui->specialModePnl, nullptr);
  const TRawData* volume = frmmainform->RawData();
  ASSERT_NE(volume, nullptr);
  for (const Press leave : {Press::Exit, Press::Next}) {
    SCOPED_TRACE(leave == Press::Next ? "Apply" : "Cancel");
    manager->sideTripActive = false;
    manager->SetLayoutType(implant);
    manager->StartSideWizard(_WIZARD_GENERATE_SURFACE);
    ASSERT_EQ(manager->currentLayoutType, _WIZARD_GENERATE_SURFACE);
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(frmmainform->ui->specialModePnl->isVisible());
    if (leave == Press::Next) {
      // Nothing generated, or what was generated deleted again: nothing to keep.
      const double threshold = 0.5 * (volume->GetScalarLow() + volume->GetScalarHigh());
      for (const bool deletedAgain : {false, true}) {
        SCOPED_TRACE(deletedAgain ? "deleted again" : "none generated");
        if (deletedAgain) {
          TImplant* made = frmmainform->GenerateSurface(threshold, 1, QStringLiteral("Bone"));
          ASSERT_NE(made, nullptr);
          ASSERT_TRUE(frmmainform->GetItem3DCollection()->DeleteItemByPointer(made));
        }
        PressButton(manager, Press::Next);
        EXPECT_EQ(manager->currentLayoutType, _WIZARD_GENERATE_SURFACE);
        EXPECT_TRUE(manager->sideTripActive);
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_EQ(boxes.Messages()[0].kind, vl::MessageKind::Information);
        EXPECT_EQ(boxes.Messages()[0].title, "Information");
        EXPECT_EQ(boxes.Messages()[0].text, "No surface was generated. Please generate surface!");
        boxes.Clear();
      }
      ASSERT_NE(frmmainform->GenerateSurface(threshold, 1, QStringLiteral("Bone")), nullptr);
    }
    PressButton(manager, leave);
    EXPECT_EQ(manager->currentLayoutType, implant);
    EXPECT_FALSE(manager->sideTripActive);
    EXPECT_FALSE(page->isVisible()) << "the page stays over the next layout";
    EXPECT_FALSE(frmmainform->ui->specialModePnl->isVisible()) << "so do the step's slice views";
  }
  EXPECT_TRUE(boxes.Messages().empty());
}

// Leaving the teeth step shows the scans it may have loaded in the implant tool box's switches
// (checked only when such a scan exists) and hides the tooth markers again, with Next or Exit.
TEST_F(WizardStepGraph, TheTeethStepHandsItsScansToTheToolBoxSwitches) {
  vltest::DialogAnswer noDialogs([](QDialog&) { return int(QDialog::Rejected); });
  vltest::MessageRecorder boxes;
  manager->treatRegion = 1;
  TImplantToolBox* box = frmmainform->OpenImplantToolBox();
  ASSERT_NE(box, nullptr);
  for (const Press press : {Press::Next, Press::Exit}) {
    SCOPED_TRACE(press == Press::Next ? "Next" : "Exit");
    for (QCheckBox* sw : {box->ModelSwitch(), box->ProsthesisSwitch()}) sw->setChecked(false);
    manager->sideTripActive = false;
    manager->SetLayoutType(_LAYOUT_3D);
    manager->StartSideWizard(_WIZARD_TEETH);
    ASSERT_EQ(manager->currentLayoutType, _WIZARD_TEETH);
    // The step loads a model scan; no prosthesis.
    if (!frmmainform->GetItem3DCollection()->FindItemOfType(_MODEL)) {
      vtkNew<vtkSphereSource> sphere;
      sphere->SetRadius(5);
      sphere->Update();
      ASSERT_NE(frmmainform->AddPolyDataObject(sphere->GetOutput(), "model", QColor(200, 200, 200), nullptr,
                                               QString(), true),
                nullptr);
      TObject3D* model = frmmainform->GetItem3DCollection()->FindItemByName("model");
      ASSERT_NE(model, nullptr);
      model->SetType(_MODEL);
    }
    PressButton(manager, press);
    EXPECT_NE(manager->currentLayoutType, _WIZARD_TEETH);
    EXPECT_TRUE(box->ModelSwitch()->isChecked());
    EXPECT_FALSE(box->ProsthesisSwitch()->isChecked());
  }
  EXPECT_TRUE(boxes.Messages().empty());
}

TEST_F(WizardStepGraph, CadStepsRefuseWithoutTheirObjectsAndReconstructionsNeedOne) {
  vltest::DialogAnswer noDialogs([](QDialog&) { return int(QDialog::Rejected); });
  struct Case {
    int step;
    const char* title;
    const char* text;
  } const cases[] = {
      {_WIZARD_CREATE_UNDERCUT, "Warning!", "Please create an undercut object."},
      {_WIZARD_CREATE_GUIDE, "Warning!", "Please create a surgical guide object."},
      {_WIZARD_DESIGN_TRAY, "Warning!", "Please create a tray object."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    manager->SetLayoutType(c.step);
    ASSERT_EQ(manager->currentLayoutType, c.step);
    vltest::MessageRecorder boxes;
    manager->WizardNext();
    EXPECT_EQ(manager->currentLayoutType, c.step);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].title, c.title);
    EXPECT_EQ(boxes.Messages()[0].text, c.text);
  }
  // The project set-up asks about the alignment: No stays, Yes goes on to the reconstruction
  // set-up, whose Next finds no reconstruction to start.
  manager->SetLayoutType(_CAD_PROJECT_SETUP);
  {
    vltest::MessageRecorder boxes(QMessageBox::No);
    manager->WizardNext();
    EXPECT_EQ(manager->currentLayoutType, _CAD_PROJECT_SETUP);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].title, "Objects alignment");
    boxes.SetAnswer(QMessageBox::Yes);
    manager->WizardNext();
    EXPECT_EQ(manager->currentLayoutType, _CAD_RECONSTRUCTION_SETUP);
  }
  {
    vltest::MessageRecorder boxes;
    manager->WizardNext();
    EXPECT_EQ(manager->currentLayoutType, _CAD_RECONSTRUCTION_SETUP);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].title, "Reconstruction wizard error");
    EXPECT_EQ(boxes.Messages()[0].text, "Please select a reconstruction first.");
    EXPECT_EQ(boxes.Messages()[0].parent, frmmainform);
  }
  // Back from any CAD set-up page goes to the project set-up.
  manager->WizardBack();
  EXPECT_EQ(manager->currentLayoutType, _CAD_PROJECT_SETUP);
}

TEST_F(WizardStepGraph, TutorialOpensTheStepsVideoOrOffersTheImport) {
  const QString folder = frmmainform->PlannerDataFolder() + "tutorials/";
  QDir().mkpath(folder);
  const QString video = folder + "Wizard4.mp4";
  QFile::remove(video);
  QFile::remove(folder + "Wizard2.mp4");
  std::vector<QUrl> opened;
  const auto previous = TLayoutManager::SetTutorialOpener([&opened](const QUrl& url) {
    opened.push_back(url);
    return true;
  });
  std::vector<std::string> boxes;
  vltest::DialogAnswer close([&boxes](QDialog& dialog) {
    auto* box = qobject_cast<QMessageBox*>(&dialog);
    if (box) boxes.push_back((box->windowTitle() + "|" + box->text()).toStdString());
    return int(QDialog::Rejected);
  });
  const std::string missing =
      "Missing tutorial file|The tutorial has not been installed yet.\n\nPlease contact the technical support to "
      "download the files.\n\nIf you have already downloaded them, click the button to import them.";

  // Installed: the video of the curve step opens, no box.
  {
    QFile file(video);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("video");
  }
  manager->SetLayoutType(_WIZARD_DENTAL_EDIT_CPR);
  // The "i" beside the step's title.
  frmmainform->ui->toolButton_3->click();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], QUrl::fromLocalFile(video));
  EXPECT_TRUE(boxes.empty());

  // Not installed, and a step without a video: the box, nothing opened.
  for (int step : {_WIZARD_DENTAL_VOLUME, _WIZARD_FINISH}) {
    SCOPED_TRACE(step);
    boxes.clear();
    manager->SetLayoutType(step);
    frmmainform->WizardTutorial();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], missing);
    EXPECT_EQ(opened.size(), 1u);
  }
  EXPECT_EQ(TLayoutManager::TutorialFileName(_WIZARD_STL_REGISTRATION), "Wizard6.mp4");
  EXPECT_EQ(TLayoutManager::TutorialFileName(_WIZARD_TRIM_VOLUME), "Wizard1.mp4");
  TLayoutManager::SetTutorialOpener(previous);
  QFile::remove(video);
}

TEST_F(WizardStepGraph, ExitOfTheSurfaceExportRunRemovesTheMarkerFileAndCloses) {
  const QString markers = SurfaceMarkerFilePath();
  QDir().mkpath(QFileInfo(markers).absolutePath());
  {
    QFile file(markers);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("120\n1 2 3");
  }
  manager->SetLayoutType(_WIZARD_GENERATE_SURFACE);
  frmmainform->surfaceOutputPath = QDir::temp().filePath("varnolith-wizard-never-written.stl");
  QFile::remove(frmmainform->surfaceOutputPath);
  vltest::MessageRecorder boxes(QMessageBox::No);
  // Next without the surface says so and stays.
  manager->WizardNext();
  EXPECT_EQ(manager->currentLayoutType, _WIZARD_GENERATE_SURFACE);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].text, "Please generate surface!");
  EXPECT_TRUE(frmmainform->isVisible());
  EXPECT_TRUE(QFile::exists(markers));
  boxes.Clear();
  frmmainform->WizardExit();
  QApplication::processEvents();
  EXPECT_FALSE(QFile::exists(markers));
  EXPECT_FALSE(frmmainform->isVisible());
}

TEST_F(WizardStepGraph, TracedPathBecomesACustomPanoramicCurve) {
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  struct Case {
    int count;
    int points;
  } const cases[] = {{0, 0}, {3, 3}};
  const std::array<int, 3> x{6, 20, 34}, y{30, 8, 30}, z{12, 12, 12};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    DeleteAllCurves(items);
    manager->SetLayoutType(_LAYOUT_MPR);
    manager->StartVClayoutFromPoints(x.data(), y.data(), z.data(), c.count);
    EXPECT_EQ(manager->currentLayoutType, _LAYOUT_CUSTOM_CPR);
    TObject3D* curve = items->FindItemByName("PathTracker");
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->GetSubType(), _FREE_CPR_CURVE);
    EXPECT_EQ(curve->GetPointCount(), c.points);
    EXPECT_FALSE(curve->IsDrawing());
  }
  // Outside the wizard: the dental curve of its own layout, drawn by clicks.
  DeleteAllCurves(items);
  frmmainform->startDentalCPR();
  EXPECT_EQ(manager->currentLayoutType, _LAYOUT_DENTAL_CPR);
  ASSERT_NE(items->GetCurrentCPR(), nullptr);
  EXPECT_EQ(items->GetCurrentCPR()->GetName(), "Custom Dental");
  EXPECT_EQ(items->GetMode(), TItem3DCollection::kModeCPRCurve);
  // Finished without a point, the curve goes; with no curve left the 3D layout shows.
  frmmainform->FinishCPRCurve();
  EXPECT_EQ(items->GetCurrentCPR(), nullptr);
  EXPECT_EQ(manager->currentLayoutType, _LAYOUT_3D);
}

// A missing jaw template is reported and the curve the user drew stays.
TEST_F(WizardStepGraph, MissingJawTemplateKeepsTheCurve) {
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  const QString templ = frmmainform->PlannerDataFolder() + "3D_Templates/Maxilla.xml";
  const QString aside = templ + ".aside";
  const bool had = QFile::exists(templ);
  if (had) {
    ASSERT_TRUE(QFile::rename(templ, aside));
  }
  DeleteAllCurves(items);
  MakeCurve(items, Curve::Mandible);
  TCPRCurve* drawn = items->GetCurrentCPR();
  ASSERT_NE(drawn, nullptr);
  vltest::MessageRecorder boxes;
  frmmainform->LoadJawShapeTemplate("maxilla");
  if (had) QFile::rename(aside, templ);
  EXPECT_EQ(items->GetCurrentCPR(), drawn);
  EXPECT_EQ(drawn->GetPointCount(), 3);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].text, "No templates found. Please contact support for help.");
}

// "Slide distance" starts at the user's last distance (3 the first time), "Nerves diameter" at
// 2 mm whatever was stored; the mode toolbar's entries reach the wizard.
TEST_F(WizardStepGraph, SliderRowsStartValuesAndModeToolbarEntries) {
  const QString slideGroup = TVLSettingsSlider::SettingsGroupOf("Slide distance");
  const QString diameterGroup = TVLSettingsSlider::SettingsGroupOf("Nerves diameter");
  struct Case {
    const char* stored;
    int slide;
  } const cases[] = {{"7", 7}, {"no number", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    WriteSettingString(slideGroup, "value", c.stored);
    WriteSettingString(diameterGroup, "value", "45000");
    delete frmmainform;
    QApplication::processEvents();
    host = vltest::RampPlannerHost();
    ASSERT_EQ(host.Create(), 1);
    ASSERT_TRUE(vltest::ShowPlanner(1400, 900));
    manager = vltest::EnsureLayoutManager();
    EXPECT_EQ(frmmainform->GetNextNerveStepDst(), c.slide);
    EXPECT_DOUBLE_EQ(frmmainform->GetNerveDiameter(), 2.0);
    EXPECT_EQ(frmmainform->nerveDiameterSlider->pageStep(), 100);
  }
  TVLViewerToolbar* bar = frmmainform->viewerToolbar;
  ASSERT_NE(bar, nullptr);
  DeleteAllCurves(frmmainform->GetItem3DCollection());
  MakeCurve(frmmainform->GetItem3DCollection(), Curve::Mandible);
  manager->SetLayoutType(manager->implantLayoutType);
  bar->teethNameAction->trigger();
  EXPECT_EQ(manager->currentLayoutType, _WIZARD_TOOTH_NUMBERS);
  EXPECT_TRUE(manager->sideTripActive);
  EXPECT_TRUE(bar->boneAnalysisAction->isCheckable());
  vltest::MessageRecorder boxes(QMessageBox::No);
  bar->btnClose->click();
  QApplication::processEvents();
  EXPECT_FALSE(frmmainform->isVisible());
}


// The marker step asks for the certification: Cancel leaves everything, Ok goes to the pins step
// with one disabled 4 mm implant per marker, numbered, set back along the marker's axis; Exit
// removes markers and implants.
TEST_F(WizardStepGraph, CertifiedMarkersGetTheirImplants) {
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  DeleteAllCurves(items);
  MakeCurve(items, Curve::Mandible);
  manager->SetLayoutType(_WIZARD_SORBELIX_MARKERS);
  ASSERT_EQ(manager->currentLayoutType, _WIZARD_SORBELIX_MARKERS);
  auto* marker = dynamic_cast<TImplant*>(items->AddObject(_IMPLANT, _IMPLANT));
  ASSERT_NE(marker, nullptr);
  const double origin[3] = {20, 20, 12}, axis[3] = {0, 0, 1}, up[3] = {0, 1, 0};
  marker->SetImplantOrientation(origin, axis, up, 8.0);
  manager->sorbelixMarkers->push_back(marker);
  const int before = items->GetCount();

  vltest::MessageRecorder boxes(QMessageBox::Cancel);
  manager->WizardNext();
  EXPECT_EQ(manager->currentLayoutType, _WIZARD_SORBELIX_MARKERS);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].title, "Confirmation");
  EXPECT_EQ(boxes.Messages()[0].text,
            "By clicking on OK, I certify, that all the marker positions have been checked and approved under my "
            "clinical responsibility.");
  EXPECT_EQ(items->GetCount(), before);
  EXPECT_TRUE(manager->sorbelixImplants.isEmpty());

  boxes.SetAnswer(QMessageBox::Ok);
  manager->WizardNext();
  EXPECT_EQ(manager->currentLayoutType, _WIZARD_SORBELIX_PINS);
  ASSERT_EQ(manager->sorbelixImplants.size(), 1);
  EXPECT_EQ(manager->sorbelixPins.size(), 1);
  EXPECT_EQ(manager->sorbelixSleeves.size(), 1);
  auto* implant = dynamic_cast<TImplant*>(manager->sorbelixImplants[0]);
  ASSERT_NE(implant, nullptr);
  EXPECT_EQ(implant->GetName(), "1");
  EXPECT_EQ(implant->IsEnabled(), 0);
  EXPECT_NEAR(implant->GetImplantDiameter(), 4.0, 0.05);
  double placed[3], markerOrigin[3], markerAxis[3];
  implant->GetOrigin(placed);
  marker->GetOrigin(markerOrigin);
  marker->GetAxisDirection(markerAxis);
  // Behind the marker along its axis.
  const double along = (placed[0] - markerOrigin[0]) * markerAxis[0] + (placed[1] - markerOrigin[1]) * markerAxis[1] +
                       (placed[2] - markerOrigin[2]) * markerAxis[2];
  EXPECT_LT(along, 0.0);

  frmmainform->WizardExit();
  EXPECT_TRUE(manager->sorbelixMarkers->empty());
  // Deleted objects stay in the collection, marked, for undo.
  TObject3D* left = items->FindItemByName("1");
  EXPECT_TRUE(left == nullptr || left->IsDeleted());
  EXPECT_TRUE(marker->IsDeleted());
}

}  // namespace
