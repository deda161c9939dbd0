// The sectional-view panel on a plane set: a showing adds one enabled plane facing the camera at
// the near side of the scene (the renderer is handed to a set without one), the depth moves it through the scene box (cutting from the front, or
// from the back when flipped) and tells the set, hiding empties the set, and the close button
// asks the owner to switch the view off.
#include "TSectionalViewWidget.h"
#include "TestSupport.h"
#include "xClippingPlanes.h"
#include "xPlane.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QSlider>

#include <functional>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkCubeSource.h>
#include <vtkNew.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderer.h>

namespace {

TEST(SectionalViewWidget, OnePlaneThroughTheSceneAlongTheView) {
  vltest::App();
  // A cube from (0, 0, 0) to (10, 20, 30), the camera looking down -z from above it.
  vtkNew<vtkCubeSource> cube;
  cube->SetBounds(0, 10, 0, 20, 0, 30);
  vtkNew<vtkPolyDataMapper> mapper;
  mapper->SetInputConnection(cube->GetOutputPort());
  vtkNew<vtkActor> actor;
  actor->SetMapper(mapper);
  vtkNew<vtkRenderer> renderer;
  renderer->AddActor(actor);
  renderer->GetActiveCamera()->SetPosition(5, 10, 100);
  renderer->GetActiveCamera()->SetFocalPoint(5, 10, 15);

  xClippingPlanes planes;
  int setChanges = 0, planeChanges = 0;
  planes.AddCallback(&setChanges, std::function<void(xClippingPlanes*)>([&](xClippingPlanes*) { ++setChanges; }));
  planes.AddCallback(&planeChanges, std::function<void(xClippingPlanes*, xClippingPlane*)>(
                                        [&](xClippingPlanes*, xClippingPlane*) { ++planeChanges; }));

  QWidget view;
  view.resize(400, 300);
  auto* panel = new TSectionalViewWidget(&view);
  panel->FinishSetup();
  panel->SetPlanes(&planes, renderer);
  EXPECT_EQ(planes.GetPlaneCount(), 0u) << "nothing before the panel shows";
  view.show();
  panel->show();
  ASSERT_EQ(planes.GetPlaneCount(), 1u);
  EXPECT_EQ(setChanges, 1);
  xClippingPlane* plane = panel->Plane();
  ASSERT_EQ(plane, planes.GetPlanes()[0]);
  EXPECT_TRUE(plane->IsEnabled());

  // What the plane keeps of a point (VTK keeps the side its normal points to).
  const auto kept = [&](double x, double y, double z) { return plane->GetPlane()->EvaluateFunction(x, y, z) >= -1e-9; };
  const struct {
    double depth;
    bool flipped;
    double keptZ, cutZ;  // a point kept and one cut away (none when negative), on the cube's axis
  } cases[] = {{0.0, false, 0, -1}, {0.5, false, 14, 16}, {1.0, false, 0, 1},
               {0.0, true, 30, -1}, {0.25, true, 23, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.depth << (c.flipped ? " flipped" : ""));
    panel->SetFlipped(c.flipped);
    panel->SetDepth(c.depth);
    EXPECT_TRUE(kept(5, 10, c.keptZ));
    if (c.cutZ >= 0) {
      EXPECT_FALSE(kept(5, 10, c.cutZ));
    }
    EXPECT_EQ(panel->DepthSlider()->value(), int(c.depth * TSectionalViewWidget::kDepthSteps));
  }
  EXPECT_GT(planeChanges, 0);
  // The slider moves the plane: half way the cube's middle lies on it.
  panel->SetFlipped(false);
  panel->DepthSlider()->setValue(50);
  EXPECT_NEAR(panel->Depth(), 0.5, 1e-12);
  EXPECT_NEAR(plane->GetPlane()->EvaluateFunction(5, 10, 15), 0.0, 1e-9);
  panel->SetDepth(7.0);
  EXPECT_EQ(panel->Depth(), 1.0) << "clamped to the far side";

  int closes = 0;
  QObject::connect(panel, &TSectionalViewWidget::closeRequested, [&] { ++closes; });
  panel->CloseButton()->click();
  EXPECT_EQ(closes, 1);

  // Hidden: detached and the set emptied; shown again: one fresh plane at the near side.
  panel->hide();
  EXPECT_EQ(planes.GetPlaneCount(), 0u);
  EXPECT_EQ(panel->AttachedPlanes(), nullptr);
  panel->show();
  ASSERT_EQ(planes.GetPlaneCount(), 1u);
  EXPECT_EQ(panel->Depth(), 0.0);
  delete panel;
  EXPECT_EQ(planes.GetPlaneCount(), 0u) << "the panel takes its plane with it";
}

}  // namespace
