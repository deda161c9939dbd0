// The picker over a list of actors in a CAD view: the hit actor's index in the order of adding,
// its world position, actors outside the list and empty places; VTK's own prop and world-point
// pickers as judges; the opacity rule for props of scene objects.
#include "../../../core/tests/CADRuntimeFixture.h"

#include "TestSupport.h"
#include "x3DViewWidget.h"
#include "xPicker.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkCubeSource.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkNew.h>
#include <vtkOpenGLPolyDataMapper.h>
#include <vtkPropPicker.h>
#include <vtkWorldPointPicker.h>
#include <vtkRenderer.h>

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

TEST(Picker, IndexOfTheHitActorAndItsPosition) {
  vltest::App();
  xViewWidget::SetDefaultDepthPeeling(false);
  x3DViewWidget view(0);
  view.SetStandalone(true);
  view.resize(300, 200);
  view.show();
  vltest::Settle();
  vtkSmartPointer<vtkActor> left = Box(-6, -4), middle = Box(-1, 1), right = Box(4, 6);
  for (vtkActor* actor : {left.Get(), middle.Get(), right.Get()}) view.AddProp(actor, 0);
  view.SetOrientationPreset(4);  // looking down -z
  view.GetRenderer()->ResetCamera();
  view.GetRenderWindow()->Render();
  vltest::Settle();

  xPicker picker;
  EXPECT_EQ(picker.Pick(150, 100, &view), -1) << "an empty list hits nothing";
  picker.AddActor(right, nullptr);
  picker.AddActor(middle, nullptr);
  const auto at = [&](double x) {
    const double world[3] = {x, 0, 0};
    double display[3];
    view.WorldToDisplay(world, display);
    return picker.Pick(int(display[0]), int(display[1]), &view);
  };
  EXPECT_EQ(at(0), 1);
  double position[3];
  picker.GetPickPosition(position);
  EXPECT_NEAR(position[0], 0, 0.2);
  EXPECT_NEAR(position[2], 1, 1e-3) << "on the top face";
  EXPECT_EQ(at(5), 0);
  EXPECT_EQ(at(-5), -1) << "not in the list";
  EXPECT_EQ(at(2.5), -1) << "between the boxes";
  EXPECT_EQ(picker.Pick(10, 10, nullptr), -1);
}


struct WithApp {
  WithApp() { vltest::App(); }
};

struct PickerScene : ::testing::Test, WithApp {
  PickerScene() {
    xViewWidget::SetDefaultDepthPeeling(false);
    view.SetStandalone(true);
    view.resize(300, 200);
    view.show();
    vltest::Settle();
  }
  void Render() {
    view.SetOrientationPreset(4);
    view.GetRenderer()->ResetCamera();
    view.GetRenderWindow()->Render();
    vltest::Settle();
  }
  int At(xPicker& picker, double x) {
    const double world[3] = {x, 0, 0};
    double display[3];
    view.WorldToDisplay(world, display);
    return picker.Pick(int(display[0]), int(display[1]), &view);
  }
  CADRuntimeFixture runtime;
  x3DViewWidget view{0};
};

// On a grid of pixels the picker names the prop VTK's prop picker names among the same props, and
// the world point VTK's world-point picker gives.
TEST_F(PickerScene, AgreesWithVtksPickers) {
  vtkSmartPointer<vtkActor> boxes[] = {Box(-6, -4), Box(-1, 1), Box(4, 6)};
  xPicker picker;
  vtkNew<vtkPropPicker> props;
  vtkNew<vtkWorldPointPicker> world;
  props->PickFromListOn();
  for (vtkActor* actor : {boxes[2].Get(), boxes[0].Get()}) {
    picker.AddActor(actor);
    props->AddPickList(actor);
  }
  for (auto& box : boxes) view.AddProp(box, 0);
  Render();
  int hits = 0;
  for (int y = 20; y < 200; y += 30)
    for (int x = 5; x < 300; x += 10) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      const int index = picker.Pick(x, y, &view);
      const vtkProp* expected = props->Pick(x, y, 0, view.GetRenderer()) ? props->GetViewProp() : nullptr;
      EXPECT_EQ(index < 0 ? nullptr : static_cast<vtkProp*>(index == 0 ? boxes[2] : boxes[0]), expected);
      EXPECT_EQ(picker.GetPickedActor(), expected);
      // Off the props the world point is VTK's; on them (where the overlay layer has cleared the
      // depth) it lies on the hit prop's top face.
      world->Pick(x, y, 0, view.GetRenderer());
      if (!expected)
        for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(picker.GetPickPositionPtr()[i], world->GetPickPosition()[i]);
      else
        EXPECT_NEAR(picker.GetPickPositionPtr()[2], 1.0, 1e-3);
      hits += index >= 0;
    }
  EXPECT_GT(hits, 3);
}

// A scene object below 0.8 opacity is not picked; at 0.8 it is, at the end of the list; back
// below it leaves the list and the props after it move up.  Clear empties everything.
TEST_F(PickerScene, OpacityRuleAndClear) {
  vtkNew<vtkCubeSource> a, b;
  a->SetBounds(-1, 1, -1, 1, -1, 1);
  b->SetBounds(4, 6, -1, 1, -1, 1);
  a->Update();
  b->Update();
  xMeshLabel glass("glass", 0, 1, a->GetOutput(), false);
  xMeshLabel solid("solid", 0, 2, b->GetOutput(), false);
  view.AddProp(glass.GetActor(), 0);
  view.AddProp(solid.GetActor(), 0);
  Render();
  const auto setOpacity = [&](xMeshLabel& object, double opacity) {
    object.SetOpacity(opacity);
    runtime.state->FireObjectPropertyChanged(nullptr, &object, 3);
  };
  glass.SetOpacity(0.79);
  xPicker picker;
  picker.AddActor(glass.GetActor(), &glass);
  picker.AddActor(solid.GetActor(), &solid);
  EXPECT_EQ(picker.GetPickableCount(), 1);
  EXPECT_EQ(At(picker, 0), -1);
  EXPECT_EQ(picker.GetPickedObject(), nullptr);
  EXPECT_EQ(At(picker, 5), 0);
  EXPECT_EQ(picker.GetPickedObject(), &solid);
  setOpacity(glass, 0.8);
  EXPECT_EQ(At(picker, 0), 1) << "at the new end of the list";
  EXPECT_EQ(picker.GetPickedObject(), &glass);
  runtime.state->FireObjectPropertyChanged(nullptr, &glass, 2);
  EXPECT_EQ(picker.GetPickableCount(), 2) << "only opacity changes count";
  setOpacity(solid, 0.5);
  EXPECT_EQ(picker.GetPickableCount(), 1);
  EXPECT_EQ(At(picker, 0), 0) << "moved up";
  EXPECT_EQ(At(picker, 5), -1);
  setOpacity(solid, 1.0);
  EXPECT_EQ(At(picker, 5), 1);
  // A pick in another kind of view hits nothing but still gives the world point.
  picker.Clear();
  EXPECT_EQ(At(picker, 0), -1);
  picker.AddActor(solid.GetActor(), &solid);
  EXPECT_EQ(At(picker, 5), 0);
}

}  // namespace
