// The curve sub-tool in a CAD 3D view: presses on the target mesh pick it and add control points
// there, presses beside it add nothing, and the handles and the curve tube are in the view.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "../../../scene/tests/MeshLabelFixtures.h"

#include "TestSupport.h"
#include "x3DViewWidget.h"
#include "xCurveWidget.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>

TEST(CurveWidgetView, PressesOnTheMeshAddPointsWherePicked) {
  vltest::App();
  CADRuntimeFixture runtime;
  xViewWidget::SetDefaultDepthPeeling(false);
  x3DViewWidget view(0);
  view.SetStandalone(true);
  view.resize(300, 300);
  view.show();
  vltest::Settle();
  auto label = std::make_shared<xMeshLabel>("plane", 0, 1, GridMesh(10), false);
  label->OnViewEvent(&view, 0);
  view.AddProp(label->GetActor(), 0);
  xCurveWidget curve(label->GetActor(), label.get(), nullptr, nullptr, "Curve", false, false, false);
  curve.OnViewEvent(&view, 0);
  view.SetOrientationPreset(4);  // looking down -z onto the plane
  view.GetRenderer()->ResetCamera();
  view.GetRenderWindow()->Render();
  vltest::Settle();
  EXPECT_TRUE(view.FindRendererOfProp(curve.GetProps()[0])) << "the handles are in the view";

  auto press = [&](double x, double y) {
    const double world[3] = {x, y, 0};
    double display[3];
    view.WorldToDisplay(world, display);
    curve.OnMouseMove(int(display[0]), int(display[1]), int(display[0]), int(display[1]), 0, &view, nullptr);
    curve.OnLeftButtonDown(int(display[0]), int(display[1]), 0, &view);
    curve.OnLeftButtonUp(int(display[0]), int(display[1]), 0, &view);
    view.GetRenderWindow()->Render();
  };
  press(3, 3);
  press(7, 3);
  ASSERT_EQ(curve.GetControlPoints()->GetNumberOfPoints(), 2);
  const double* p = curve.GetControlPoints()->GetPoint(1);
  EXPECT_NEAR(p[0], 7, 0.2);
  EXPECT_NEAR(p[1], 3, 0.2);
  EXPECT_NEAR(p[2], 0, 0.05);
  press(30, 30);
  EXPECT_EQ(curve.GetControlPoints()->GetNumberOfPoints(), 2) << "beside the mesh: nothing";
}
