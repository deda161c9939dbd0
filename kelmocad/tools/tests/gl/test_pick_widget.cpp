// The pick widget in a CAD view: the prop and the world position under a pixel, its pick list,
// and a prop leaving the views leaving the list too; the event pick on a large scan against
// vtkCellPicker; the list following the objects; the middle-button quick actions with undo; the
// right click's menu rules.
#include "CADViewScene.h"

#include "TestSupport.h"
#include "x3DViewWidget.h"
#include "xUndoManager.h"
#include "xUndoStack.h"
#include "xVolumeLabel.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <vtkActor.h>
#include <vtkCubeSource.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkNew.h>
#include <vtkOpenGLPolyDataMapper.h>
#include <vtkCellPicker.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>

namespace {

vtkSmartPointer<vtkActor> Box(double x0, double x1) {
  vtkNew<vtkCubeSource> cube;
  cube->SetBounds(x0, x1, -1, 1, -1, 1);
  vtkNew<vtkOpenGLPolyDataMapper> mapper;
  mapper->SetInputConnection(cube->GetOutputPort());
  auto actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  return actor;
}

TEST(PickWidget, PropAndPositionUnderAPixel) {
  vltest::App();
  xViewWidget::SetDefaultDepthPeeling(false);
  CADRuntimeFixture runtime;
  QWidget host;
  host.resize(400, 300);
  {
    xViewLayout layout(0, &host);
    *GetViewLayoutSlot() = &layout;
    layout.SetLayoutType(0, false, nullptr);
    layout.SetViewport(0, 0, 400, 300);
    host.show();
    vltest::Settle();
    xViewWidget* view = layout.GetView(0);
    ASSERT_NE(view, nullptr);
    vtkSmartPointer<vtkActor> left = Box(-6, -4), right = Box(4, 6);
    view->AddProp(left, 0);
    view->AddProp(right, 0);
    view->SetOrientationPreset(4);
    view->GetRenderer()->ResetCamera();
    view->GetRenderWindow()->Render();

    runtime.mode->SetPickWidget(std::make_unique<xPickWidget>());
    auto* pick = static_cast<xPickWidget*>(runtime.mode->GetPickWidget());
    const auto pixel = [&](double x, int out[2]) {
      const double world[3] = {x, 0, 0};
      double display[3];
      view->WorldToDisplay(world, display);
      out[0] = int(display[0]);
      out[1] = int(display[1]);
    };
    int at[2];
    pixel(5, at);
    pick->PickAt(at[0], at[1], view);
    EXPECT_EQ(pick->GetPickedProp(), nullptr) << "an empty list hits nothing";
    pick->AddToPickList(right);
    pick->PickAt(at[0], at[1], view);
    EXPECT_EQ(pick->GetPickedProp(), right.Get());
    double position[3];
    GetEventPickPosition(pick, position);
    EXPECT_NEAR(position[0], 5, 0.2);
    EXPECT_NEAR(position[2], 1, 1e-3);

    pick->RemovePickableProp(right);
    pick->AddToPickList(left);
    pick->PickAt(at[0], at[1], view);
    EXPECT_EQ(pick->GetPickedProp(), nullptr) << "the right box is not in the list";
    pixel(0, at);
    double empty[3];
    pick->PickPoint(at[0], at[1], empty, view);
    EXPECT_NEAR(empty[0], 0, 0.2) << "nothing there: the point on the focal plane";

    // A prop that leaves the views leaves the pick list too, even when no view held it.
    EXPECT_TRUE(layout.RemovePropFromAllViews(left));
    EXPECT_FALSE(pick->IsInPickList(left));
    pick->AddToPickList(left);
    EXPECT_FALSE(layout.RemovePropFromAllViews(left));
    EXPECT_FALSE(pick->IsInPickList(left));
    runtime.mode->SetPickWidget(nullptr);
    *GetViewLayoutSlot() = nullptr;
  }
}

// A scan of about 300k triangles beside a box: the event pick names the actor VTK's cell picker
// finds at the same pixels, at the same surface point.
TEST(PickWidget, EventPickOnALargeScanAgreesWithTheCellPicker) {
  CADViewScene scene;
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(10);
  sphere->SetThetaResolution(550);
  sphere->SetPhiResolution(277);
  sphere->Update();
  ASSERT_GE(sphere->GetOutput()->GetNumberOfCells(), 300000);
  xMeshLabel* scan = scene.Add(sphere->GetOutput());
  const double boxBounds[6] = {12, 16, -2, 2, -2, 2};
  xMeshLabel* box = scene.Add(CADViewScene::BoxMesh(boxBounds));
  scene.Frame(20);
  ASSERT_TRUE(scene.pick->IsInPickList(scan->GetActor()));
  ASSERT_TRUE(scene.pick->IsInPickList(box->GetActor()));

  vtkNew<vtkCellPicker> reference;
  reference->SetTolerance(0.0005);
  int hits = 0;
  for (const double x : {-9.0, -4.5, 0.0, 3.3, 8.0, 11.0, 14.0, 18.0}) {
    for (const double y : {-7.0, 0.0, 1.5, 5.0}) {
      const auto at = scene.Pixel(x, y, 0);
      scene.pick->UpdateEventPick(at[0], at[1], scene.view);
      const int found = reference->Pick(at[0], at[1], 0, scene.view->GetRenderer());
      SCOPED_TRACE(testing::Message() << "at " << x << ", " << y);
      EXPECT_EQ(scene.pick->GetEventPickActor(), found ? reference->GetActor() : nullptr);
      if (!found) continue;
      ++hits;
      double ours[3], theirs[3];
      scene.pick->GetEventPickPosition(ours);
      reference->GetPickPosition(theirs);
      for (int a = 0; a < 3; ++a) EXPECT_NEAR(ours[a], theirs[a], 1e-3);
    }
  }
  EXPECT_GE(hits, 16);
  int index = -1;
  const auto onBox = scene.Pixel(14, 0, 2);
  scene.pick->UpdateEventPick(onBox[0], onBox[1], scene.view);
  EXPECT_EQ(scene.pick->GetEventPickMeshLabel(&index), box);
  EXPECT_EQ(index, 1);
}

// The list holds the opaque labels; an opacity below 0.8 takes an actor out, 0.8 or more brings
// it back, and an objects event rebuilds exactly the eligible ones.
TEST(PickWidget, PickListFollowsOpacityAndObjectEvents) {
  CADViewScene scene;
  const double a[6] = {-6, -2, -2, 2, -2, 2}, b[6] = {2, 6, -2, 2, -2, 2};
  xMeshLabel* left = scene.Add(CADViewScene::BoxMesh(a));
  xMeshLabel* right = scene.Add(CADViewScene::BoxMesh(b));
  scene.Frame(10);
  const auto onRight = scene.Pixel(4, 0, 2);
  xWidget::SetObjectOpacity(right, 0.5);
  EXPECT_FALSE(scene.pick->IsInPickList(right->GetActor()));
  scene.Render();
  scene.pick->UpdateEventPick(onRight[0], onRight[1], scene.view);
  EXPECT_EQ(scene.pick->GetEventPickActor(), nullptr) << "a see-through object is not the event pick";
  xWidget::SetObjectOpacity(right, 0.8);
  EXPECT_TRUE(scene.pick->IsInPickList(right->GetActor()));
  scene.pick->UpdateEventPick(onRight[0], onRight[1], scene.view);
  EXPECT_EQ(scene.pick->GetEventPickActor(), right->GetActor());

  right->SetOpacity(0.3);  // no event: the list keeps it until the next rebuild
  const double c[6] = {-1, 1, 4, 6, -1, 1};
  scene.Add(CADViewScene::BoxMesh(c));
  EXPECT_EQ(scene.pick->GetPickListSize(), 2);
  EXPECT_TRUE(scene.pick->IsInPickList(left->GetActor()));
  EXPECT_FALSE(scene.pick->IsInPickList(right->GetActor()));
}

// Ctrl, Shift and Ctrl+Shift with the middle button, each with its undo, as a table of steps
// over two objects A and B.
TEST(PickWidget, MiddleButtonQuickActionsWithUndo) {
  CADViewScene scene;
  const double a[6] = {-6, -2, -2, 2, -2, 2}, b[6] = {2, 6, -2, 2, -2, 2};
  xMeshLabel* A = scene.Add(CADViewScene::BoxMesh(a));
  xMeshLabel* B = scene.Add(CADViewScene::BoxMesh(b));
  scene.Frame(10);
  const auto onA = scene.Pixel(-4, 0, 2), onB = scene.Pixel(4, 0, 2), empty = scene.Pixel(0, 8, 0);
  constexpr int kShift = 1, kCtrl = 3, kCtrlShift = 4, kAlt = 5;
  struct Step {
    const char* what;
    std::array<int, 2> at;
    int modifiers;
    bool handled;
    double opacityA, opacityB;
    bool visibleA, visibleB;
  };
  const Step steps[] = {
      {"Shift on A: 1 -> 0.5", onA, kShift, true, 0.5, 1, true, true},
      {"Shift on A below the pick line still toggles: 0.5 -> 1", onA, kShift, true, 1, 1, true, true},
      {"Alt does nothing", onA, kAlt, false, 1, 1, true, true},
      {"Ctrl on empty space", empty, kCtrl, false, 1, 1, true, true},
      {"Ctrl+Shift with nothing hidden", onA, kCtrlShift, false, 1, 1, true, true},
      {"Ctrl hides A", onA, kCtrl, true, 1, 1, false, true},
      {"Ctrl hides B", onB, kCtrl, true, 1, 1, false, false},
      {"Ctrl+Shift brings back B only", onB, kCtrlShift, true, 1, 1, false, true},
      {"a second Ctrl+Shift does nothing", onB, kCtrlShift, false, 1, 1, false, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    scene.Render();
    EXPECT_EQ(scene.pick->OnMiddleButtonDown(step.at[0], step.at[1], step.modifiers, scene.view), step.handled);
    EXPECT_DOUBLE_EQ(A->GetOpacity(), step.opacityA);
    EXPECT_DOUBLE_EQ(B->GetOpacity(), step.opacityB);
    EXPECT_EQ(A->IsVisible(), step.visibleA);
    EXPECT_EQ(B->IsVisible(), step.visibleB);
  }
  // The restore took B's "Visible" group out of the history; what is left undoes in order.
  xUndoManager& undo = *scene.runtime.undo;
  std::vector<std::string> names;
  for (int i = 0; i < undo.GetGroupCount(); ++i) names.push_back(undo.GetGroup(i)->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"Opacity", "Opacity", "Visible"}));
  ASSERT_TRUE(undo.Undo());
  EXPECT_TRUE(A->IsVisible());
  ASSERT_TRUE(undo.Undo());
  EXPECT_DOUBLE_EQ(A->GetOpacity(), 0.5);

  // 0.9999 is not opaque: Shift takes it to 1, not to 0.5.
  A->SetOpacity(0.9999);
  scene.Render();
  EXPECT_TRUE(scene.pick->OnMiddleButtonDown(onA[0], onA[1], kShift, scene.view));
  EXPECT_DOUBLE_EQ(A->GetOpacity(), 1.0);
}

// A hide record that the history dropped (undone, then cut off by a later edit) is never reached
// again: the restore renders, forgets it and reports handled.
TEST(PickWidget, RestoreAfterTheHideRecordLeftTheHistory) {
  CADViewScene scene;
  const double a[6] = {-2, 2, -2, 2, -2, 2};
  xMeshLabel* A = scene.Add(CADViewScene::BoxMesh(a));
  scene.Frame(10);
  const auto onA = scene.Pixel(0, 0, 2);
  ASSERT_TRUE(scene.pick->OnMiddleButtonDown(onA[0], onA[1], 3, scene.view));
  ASSERT_FALSE(A->IsVisible());
  ASSERT_TRUE(scene.runtime.undo->Undo());
  scene.Render();
  ASSERT_TRUE(scene.pick->OnMiddleButtonDown(onA[0], onA[1], 1, scene.view)) << "a new edit cuts the redo";
  EXPECT_TRUE(scene.pick->HasHiddenObject());
  EXPECT_TRUE(scene.pick->OnMiddleButtonDown(onA[0], onA[1], 4, scene.view));
  EXPECT_FALSE(scene.pick->HasHiddenObject());
  EXPECT_TRUE(A->IsVisible());
  EXPECT_EQ(scene.runtime.undo->GetGroupCount(), 1);
}

// The right click: a modifier or a mode without entries opens nothing and leaves no target.
TEST(PickWidget, RightClickRules) {
  CADViewScene scene;
  const double a[6] = {-2, 2, -2, 2, -2, 2};
  scene.Add(CADViewScene::BoxMesh(a));
  scene.Frame(10);
  const auto onA = scene.Pixel(0, 0, 2);
  scene.runtime.document->SetMode(3);
  scene.pick->OnRightButtonDown(onA[0], onA[1], 3, scene.view);
  EXPECT_FALSE(scene.pick->OnRightButtonUp(onA[0], onA[1], 3, scene.view));
  EXPECT_EQ(scene.runtime.state->GetTarget(), -1) << "Ctrl held: no menu";
  scene.runtime.document->SetMode(4);
  scene.pick->OnRightButtonDown(onA[0], onA[1], 0, scene.view);
  EXPECT_FALSE(scene.pick->OnRightButtonUp(onA[0], onA[1], 0, scene.view));
  EXPECT_EQ(scene.runtime.state->GetTarget(), -1) << "bone segmentation has no entries";
}

}  // namespace
