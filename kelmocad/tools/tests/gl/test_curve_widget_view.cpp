// The curve sub-tool in a CAD 3D view: presses on the target mesh pick it and add control points
// there, presses beside it add nothing, and the handles and the curve tube are in the view; of
// two open curves in a composite tool the one that loses the pointer (to the other or to nothing)
// puts out the handle and segment its hover lit.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "../../../scene/tests/MeshLabelFixtures.h"

#include "TestSupport.h"
#include "x3DViewWidget.h"
#include "xCurveWidget.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <array>

#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>

#include <memory>
#include <vector>

namespace {

// The CAD 3D view looking down -z onto a 10 x 10 grid at z = 0.
struct GridView {
  struct Application {
    Application() { vltest::App(); }
  } application;  // before the first widget
  CADRuntimeFixture runtime;
  x3DViewWidget view{0};
  std::shared_ptr<xMeshLabel> label;
  GridView() {
    xViewWidget::SetDefaultDepthPeeling(false);
    view.SetStandalone(true);
    view.resize(300, 300);
    view.show();
    vltest::Settle();
    label = std::make_shared<xMeshLabel>("plane", 0, 1, GridMesh(10), false);
    label->OnViewEvent(&view, 0);
    view.AddProp(label->GetActor(), 0);
  }
  void LookDown() {
    view.SetOrientationPreset(4);
    view.GetRenderer()->ResetCamera();
    view.GetRenderWindow()->Render();
    vltest::Settle();
  }
  // The view pixel of a point of the grid's plane.
  std::array<int, 2> Pixel(double x, double y) {
    const double world[3] = {x, y, 0};
    double display[3];
    view.WorldToDisplay(world, display);
    return {int(display[0]), int(display[1])};
  }
};

// A composite of several curves: the default election hands the motion to the one under the
// pointer.
struct Curves : xWidget {
  std::vector<std::shared_ptr<xWidget>> GetSubTools() const override { return tools; }
  std::vector<std::shared_ptr<xWidget>> tools;
};

}  // namespace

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

TEST(CurveWidgetView, TheCurveThatLosesThePointerPutsOutWhatItsHoverLit) {
  GridView g;
  Curves composite;
  std::vector<std::shared_ptr<xCurveWidget>> curves;
  const double ends[2][2][2] = {{{2, 2}, {4, 2}}, {{7, 7}, {9, 7}}};
  for (const auto& pair : ends) {
    auto curve = std::make_shared<xCurveWidget>(g.label->GetActor(), g.label.get(), nullptr, nullptr, "Curve",
                                                false, false, false);
    curve->SetScale(5);  // handles of 0.5, segments caught within 0.25
    vtkNew<vtkPoints> points;
    for (const auto& end : pair) points->InsertNextPoint(end[0], end[1], 0);
    curve->SetControlPoints(points);
    curve->OnViewEvent(&g.view, 0);
    curves.push_back(curve);
    composite.tools.push_back(curve);
  }
  g.LookDown();
  const auto hover = [&](double x, double y) {
    const auto at = g.Pixel(x, y);
    composite.OnMouseMove(at[0], at[1], at[0], at[1], 0, &g.view, nullptr);
  };
  const auto lit = [&](size_t i) { return curves[i]->GetSelectedPoint() >= 0 || curves[i]->IsCurveHighlighted(); };
  const struct {
    double x, y;
    int handles[2];  // the hovered handle of each curve, -1 none
    bool segments[2];
    const char* what;
  } steps[] = {
      {2, 2, {0, -1}, {false, false}, "the first curve's first handle"},
      {8, 7, {-1, -1}, {false, true}, "between the second curve's handles: its segment"},
      {3, 2, {-1, -1}, {true, false}, "the first curve's segment"},
      {9, 7, {-1, 1}, {false, false}, "the second curve's last handle"},
      {4, 2, {1, -1}, {false, false}, "back to the first curve's last handle"},
      {30, 30, {-1, -1}, {false, false}, "beside the grid: nothing hit"},
  };
  for (const auto& step : steps)
    for (size_t i = 0; i < 2; ++i) {
      if (i == 0) hover(step.x, step.y);
      EXPECT_EQ(curves[i]->GetSelectedPoint(), step.handles[i]) << step.what << ", curve " << i;
      EXPECT_EQ(curves[i]->IsCurveHighlighted(), step.segments[i]) << step.what << ", curve " << i;
    }
  EXPECT_FALSE(lit(0) || lit(1)) << "nothing stays lit once the pointer left both";
}
