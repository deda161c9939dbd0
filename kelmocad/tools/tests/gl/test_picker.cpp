// The picker over a list of actors in a CAD view: the hit actor's index in the order of adding,
// its world position, actors outside the list and empty places.
#include "TestSupport.h"
#include "x3DViewWidget.h"
#include "xPicker.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkCubeSource.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkNew.h>
#include <vtkOpenGLPolyDataMapper.h>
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

}  // namespace
