// The CAD module in the running planner: entering a CAD layout starts it once, shows its 3D view
// in the planner window with the two panels of the reconstruction layouts; leaving it asks to save
// the CAD project when there is work in it, stops the module and gives the planner back its 3D
// window, its items and its normal cursor.
#include "Planner3DViewTest.h"
#include "TCADSectionalViewWidget.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TImplant.h"
#include "TObjectsTreeListWidget.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"
#include "x3DViewWidget.h"
#include "xAnimator.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <vtkCamera.h>
#include <vtkCubeSource.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <cmath>
#include <vector>

namespace {

struct ModuleCounter : IxKelmoCADModulEvent {
  void OnCADModulStart() override { ++starts; }
  void OnCADModulEnd() override { ++ends; }
  int starts = 0;
  int ends = 0;
};

// The user's work in the running module: a cube added as the user adds an object, with undo.
void AddCubeAsWork() {
  xDocument* document = xKelmoCAD::Instance().GetDocument();
  ASSERT_NE(document, nullptr);
  vtkNew<vtkCubeSource> cube;
  cube->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(cube->GetOutput());
  document->AddObject(std::make_shared<xMeshLabel>("Cube", 0, document->NextObjectId(), mesh, false), true);
}

class MainFormCADLayout : public vltest::Planner3DViewTest {
 protected:
  void SetUp() override {
    OpenPlanner(host, 1200, 900);
    xKelmoCAD::Instance().xKelmoCADModulEventSource::AddListener(&module);
  }
  void TearDown() override {
    xKelmoCAD::Instance().xKelmoCADModulEventSource::RemoveListener(&module);
    delete frmmainform;
  }

  vltest::PlannerHost host = vltest::RampPlannerHost();
  ModuleCounter module;
};

TEST_F(MainFormCADLayout, EnterAndLeaveTheProjectSetup) {
  if (HasFatalFailure()) return;
  vltest::MessageRecorder messages(QMessageBox::No);
  xKelmoCAD& cad = xKelmoCAD::Instance();
  TLayoutManager* layouts = frmmainform->tLayoutManager;
  ASSERT_NE(layouts, nullptr);
  const int plannerLayout = layouts->GetLayoutType();
  TImplant* implant = items->CreateImplant(0, false);
  ASSERT_NE(implant, nullptr);
  implant->SetGenericMesh(4.0, 10.0);
  const int count = items->GetCount();
  ASSERT_GE(items->IndexOf(implant), 0);

  layouts->SetLayoutType(_CAD_PROJECT_SETUP);
  vltest::Settle();
  ASSERT_TRUE(cad.IsCreated());
  EXPECT_EQ(module.starts, 1);
  EXPECT_EQ(cad.GetMode(), 3);
  x3DViewWidget* cadView = GetDocument3DView();
  ASSERT_NE(cadView, nullptr);
  EXPECT_EQ(cadView->window(), frmmainform);
  EXPECT_TRUE(cadView->isVisible());
  EXPECT_GT(cadView->width(), 400);
  EXPECT_GT(cadView->height(), 300);
  EXPECT_FALSE(view->isVisible());  // the planner's 3D window gives way
  ASSERT_NE(cad.GetObjectsTreePanel(), nullptr);
  ASSERT_NE(cad.GetSectionalViewPanel(), nullptr);
  EXPECT_EQ(cad.GetObjectsTreePanel()->parentWidget(), cadView);
  EXPECT_EQ(cad.GetObjectsTreePanel()->size(), QSize(250, 400));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // The next CAD layout of the same mode keeps the running module.
  layouts->SetLayoutType(_CAD_RECONSTRUCTION_SETUP);
  vltest::Settle();
  EXPECT_TRUE(cad.IsCreated());
  EXPECT_EQ(module.starts, 1);
  EXPECT_EQ(module.ends, 0);

  AddCubeAsWork();
  messages.Clear();
  layouts->SetLayoutType(plannerLayout);
  vltest::Settle();
  EXPECT_FALSE(cad.IsCreated());
  EXPECT_EQ(module.ends, 1);
  EXPECT_EQ(GetDocument3DView(), nullptr);
  bool asked = false;
  for (const vl::MessageRequest& request : messages.Messages())
    asked = asked || request.title == "Save CAD Project?";
  EXPECT_TRUE(asked);
  EXPECT_EQ(items->GetCount(), count);
  EXPECT_GE(items->IndexOf(implant), 0);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(view->isVisible());
}

// A layout of another CAD mode restarts the module from the stored project, so leaving the
// reconstructions with work in them for the bone segmentation or the guide's undercut asks to
// save first, as leaving for the planner does; a layout of the same mode keeps the module and
// asks nothing.
TEST_F(MainFormCADLayout, LeavingForAnotherModesLayoutAsksToSaveFirst) {
  if (HasFatalFailure()) return;
  vltest::MessageRecorder messages(QMessageBox::No);
  xKelmoCAD& cad = xKelmoCAD::Instance();
  TLayoutManager* layouts = frmmainform->tLayoutManager;
  ASSERT_NE(layouts, nullptr);
  const auto asked = [&messages] {
    for (const vl::MessageRequest& request : messages.Messages())
      if (request.title == "Save CAD Project?") return true;
    return false;
  };
  for (const int other : {int(_CAD_BONE_SEGMENTATION), int(_WIZARD_CREATE_UNDERCUT)}) {
    SCOPED_TRACE(other);
    layouts->SetLayoutType(_CAD_PROJECT_SETUP);
    vltest::Settle();
    ASSERT_TRUE(cad.IsCreated());
    ASSERT_EQ(cad.GetMode(), 3);
    messages.Clear();
    layouts->SetLayoutType(_CAD_RECONSTRUCTION_SETUP);
    vltest::Settle();
    EXPECT_FALSE(asked()) << "the same mode keeps the module";
    AddCubeAsWork();
    layouts->SetLayoutType(other);
    vltest::Settle();
    EXPECT_TRUE(asked());
    EXPECT_NE(cad.GetMode(), 3);
  }
}

// Straight after the CAD project was saved, leaving the reconstructions asks nothing; an undo
// after the save is a change again and asks.
TEST_F(MainFormCADLayout, LeavingRightAfterASaveAsksNothing) {
  if (HasFatalFailure()) return;
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  vltest::MessageRecorder messages(QMessageBox::No);
  xKelmoCAD& cad = xKelmoCAD::Instance();
  TLayoutManager* layouts = frmmainform->tLayoutManager;
  ASSERT_NE(layouts, nullptr);
  const int plannerLayout = layouts->GetLayoutType();
  const auto asked = [&messages] {
    for (const vl::MessageRequest& request : messages.Messages())
      if (request.title == "Save CAD Project?") return true;
    return false;
  };
  for (const bool undoAfterSave : {false, true}) {
    SCOPED_TRACE(undoAfterSave ? "undo after the save" : "nothing after the save");
    layouts->SetLayoutType(_CAD_PROJECT_SETUP);
    vltest::Settle();
    ASSERT_TRUE(cad.IsCreated());
    AddCubeAsWork();
    ASSERT_TRUE(cad.SaveProject(folder.path(), QStringLiteral("work")));
    if (undoAfterSave) {
      ASSERT_TRUE(cad.CanUndo());
      cad.Undo();
    }
    messages.Clear();
    layouts->SetLayoutType(plannerLayout);
    vltest::Settle();
    EXPECT_FALSE(cad.IsCreated());
    EXPECT_EQ(asked(), undoAfterSave);
  }
  cad.ClearProjectPath();
}

// The set-up pages name themselves in the side panel's title; a later arrangement of the window
// (the one a save makes) leaves that name instead of the frame's generic heading.
TEST_F(MainFormCADLayout, ASetupPageKeepsItsTitleWhenTheWindowIsArrangedAgain) {
  if (HasFatalFailure()) return;
  vltest::MessageRecorder messages(QMessageBox::No);
  TLayoutManager* layouts = frmmainform->tLayoutManager;
  ASSERT_NE(layouts, nullptr);
  QLabel* title = frmmainform->ui->vlInfoTitle;
  ASSERT_NE(title, nullptr);
  const struct {
    int layout;
    const char* title;
  } pages[] = {{_CAD_PROJECT_SETUP, "Project Setup"}, {_CAD_RECONSTRUCTION_SETUP, "Reconstruction Setup"}};
  for (const auto& page : pages) {
    SCOPED_TRACE(page.title);
    layouts->SetLayoutType(page.layout);
    vltest::Settle();
    ASSERT_TRUE(xKelmoCAD::Instance().IsCreated());
    EXPECT_EQ(title->text(), page.title);
    layouts->ArrangeWindows();
    vltest::Settle();
    EXPECT_EQ(title->text(), page.title);
  }
}

// A viewing layout that shows the side panel heads it with the generic title: the title a CAD page
// gave itself (its step, or the set-up page's name) does not stay over the panel once the page is
// left, directly or through a layout without the panel.
TEST_F(MainFormCADLayout, AViewingLayoutDropsTheTitleOfTheCADPageLeft) {
  if (HasFatalFailure()) return;
  vltest::MessageRecorder messages(QMessageBox::No);
  TLayoutManager* layouts = frmmainform->tLayoutManager;
  ASSERT_NE(layouts, nullptr);
  Ui_TfrmMainFormClass* ui = frmmainform->ui;
  ASSERT_NE(ui, nullptr);
  const struct {
    int page;
    std::vector<int> road;  // the layouts chosen after the page, the last one shows the panel
  } cases[] = {{_CAD_PROJECT_SETUP, {_LAYOUT_3D}},
               {_CAD_RECONSTRUCTION_SETUP, {_LAYOUT_3D}},
               {_CAD_PROJECT_SETUP, {_LAYOUT_MPR, _LAYOUT_3D}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    SCOPED_TRACE(c.road.size());
    layouts->SetLayoutType(c.page);
    vltest::Settle();
    ASSERT_NE(ui->vlInfoTitle->text(), "WIZARD");
    for (int layout : c.road) {
      layouts->SetLayoutType(layout);
      vltest::Settle();
    }
    ASSERT_TRUE(ui->pnlVLWizardToolbar->isVisible());
    EXPECT_EQ(ui->vlInfoTitle->text().toStdString(), "WIZARD");
  }
}

// Closing the planner window while the module runs stops it first: the CAD views go before the
// window that holds them.
TEST_F(MainFormCADLayout, ClosingThePlannerStopsTheModule) {
  if (HasFatalFailure()) return;
  vltest::MessageRecorder messages(QMessageBox::No);
  frmmainform->tLayoutManager->SetLayoutType(_CAD_PROJECT_SETUP);
  vltest::Settle();
  ASSERT_TRUE(xKelmoCAD::Instance().IsCreated());
  delete frmmainform;
  frmmainform = nullptr;
  EXPECT_FALSE(xKelmoCAD::Instance().IsCreated());
  EXPECT_EQ(module.ends, 1);
  EXPECT_EQ(GetDocument3DView(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// In a CAD layout the 3D panel's head buttons turn the CAD view, not the hidden planner view:
// each looks from its side of the head.
TEST_F(MainFormCADLayout, TheHeadButtonsTurnTheCADView) {
  if (HasFatalFailure()) return;
  vltest::MessageRecorder messages(QMessageBox::No);
  frmmainform->tLayoutManager->SetLayoutType(_CAD_PROJECT_SETUP);
  vltest::Settle();
  x3DViewWidget* cadView = GetDocument3DView();
  ASSERT_NE(cadView, nullptr);
  Ui_TfrmMainFormClass* ui = frmmainform->ui;
  ASSERT_NE(ui, nullptr);
  struct Case {
    QAbstractButton* button;
    double direction[3];  // of projection
  };
  const Case cases[] = {{ui->headFrontBtn, {0, 1, 0}},  {ui->headBackBtn, {0, -1, 0}},
                        {ui->headLeftBtn, {-1, 0, 0}},  {ui->headRightBtn, {1, 0, 0}},
                        {ui->headTopBtn, {0, 0, -1}},   {ui->headBottomBtn, {0, 0, 1}}};
  for (const Case& c : cases) {
    ASSERT_NE(c.button, nullptr);
    SCOPED_TRACE(c.button->objectName().toStdString());
    c.button->click();
    QTest::qWait(50);
    for (int i = 0; i < 100 && GetAnimator() && GetAnimator()->IsRunning(); ++i) QTest::qWait(50);
    vltest::Settle();
    double dop[3];
    cadView->GetCamera()->GetDirectionOfProjection(dop);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(dop[k], c.direction[k], 1e-3);
  }
}

}  // namespace
