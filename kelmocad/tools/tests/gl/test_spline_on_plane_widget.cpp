// The spline-on-a-plane tool in a CAD 3D view: adding on the plane (and the hooks around it),
// dragging in the four constraints, removing, inserting into the hovered segment, the right
// click, and the "Points Modified" undo.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "CADViewHost.h"

#include "TestSupport.h"
#include "x3DPointsRepresentation.h"
#include "xParametricSpline.h"
#include "xSplineOnPlaneWidget.h"
#include "xViewLayout.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <vtkCamera.h>
#include <vtkUnsignedCharArray.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>

#include <array>
#include <cmath>
#include <memory>

namespace {

struct SplineScene {
  SplineScene() {
    vtkObject::GlobalWarningDisplayOff();  // the spline complains while it has under two points
    auto points = vtkSmartPointer<vtkPoints>::New();
    points->SetDataTypeToFloat();
    controls->SetPoints(points);
    spline->SetPoints(points);
    spline->ClosedOff();
    widget = std::make_unique<xSplineOnPlaneWidget>(controls, spline, 1.0, false);
    const double normal[3] = {0, 0, 1}, origin[3] = {0, 0, 0};
    widget->SetPlaneNormal(normal);
    widget->SetPlaneOrigin(origin);
    widget->OnViewEvent(view, 0);
    viewHost.LookDown();  // onto the plane
    Render();
  }
  ~SplineScene() {
    widget.reset();
    vtkObject::GlobalWarningDisplayOn();
  }
  void Render() { viewHost.Render(); }
  std::array<int, 2> Pixel(double x, double y, double z = 0) const { return viewHost.Pixel(x, y, z); }
  void Hover(double x, double y) {
    const auto p = Pixel(x, y);
    widget->OnMouseMove(p[0], p[1], p[0], p[1], 0, view, nullptr);
  }
  void Press(double x, double y, int modifiers = 0) {
    const auto p = Pixel(x, y);
    widget->OnLeftButtonDown(p[0], p[1], modifiers, view);
  }
  void DragTo(double x, double y, int modifiers = 0) {
    const auto p = Pixel(x, y);
    widget->OnMouseMove(p[0], p[1], p[0], p[1], modifiers, view, nullptr);
  }
  void Release() { widget->OnLeftButtonUp(0, 0, 0, view); }
  void Click(double x, double y, int modifiers = 0) {
    Press(x, y, modifiers);
    Release();
    Render();
  }
  vtkIdType Count() const { return controls->GetPoints()->GetNumberOfPoints(); }
  std::array<double, 3> Point(vtkIdType i) const {
    double p[3];
    controls->GetPoints()->GetPoint(i, p);
    return {p[0], p[1], p[2]};
  }
  // Three points along y = 0 with the may-add hook allowing.
  void AddThree() {
    widget->mayAdd = [] { return true; };
    for (double x : {-6.0, 0.0, 6.0}) {
      Hover(x, 6);  // away from the points and the spline
      Click(x, 0);
    }
  }

  // The application exists before the first widget member.
  struct AppFirst {
    AppFirst() { vltest::App(); }
  } app;
  CADRuntimeFixture runtime;
  CADViewHost viewHost;
  xViewWidget* view = viewHost.view;
  vtkNew<vtkPolyData> controls;
  vtkNew<xParametricSpline> spline;
  std::unique_ptr<xSplineOnPlaneWidget> widget;
};

void ExpectNear(const std::array<double, 3>& a, double x, double y, double z, double tolerance = 0.1) {
  EXPECT_NEAR(a[0], x, tolerance);
  EXPECT_NEAR(a[1], y, tolerance);
  EXPECT_NEAR(a[2], z, tolerance);
}

TEST(SplineOnPlaneWidget, AddsOnThePlaneOnlyWhenAllowedAndAsksBeforeTheFirstPoint) {
  SplineScene s;
  EXPECT_EQ(s.widget->GetTitle(), "Spline On A Plane");
  s.Click(-3, 2);
  EXPECT_EQ(s.Count(), 0) << "no may-add hook: nothing is added";
  vtkIdType countSeenByHook = -1;
  s.widget->beforeFirstPoint = [&] { countSeenByHook = s.Count(); };
  s.widget->mayAdd = [] { return true; };
  s.Click(-3, 2);
  ASSERT_EQ(s.Count(), 1);
  EXPECT_EQ(countSeenByHook, 0);
  ExpectNear(s.Point(0), -3, 2, 0);
  EXPECT_TRUE(s.widget->GetPointsRepresentation()->IsHighlighted(0));

  // The place hook is asked once and adds the point itself.
  int asked = 0;
  s.widget->place = [&](const double position[3]) -> vtkIdType {
    ++asked;
    return s.widget->GetPointsRepresentation()->GetPoints()->InsertNextPoint(position);
  };
  s.Hover(4, 6);
  s.Click(4, -2);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(s.Count(), 2);
  EXPECT_EQ(s.widget->GetPointsRepresentation()->GetColors()->GetNumberOfTuples(), 2);
}

TEST(SplineOnPlaneWidget, DragsInTheFourModes) {
  SplineScene s;
  s.AddThree();
  ASSERT_EQ(s.Count(), 3);
  // Mode 0: the point follows the pointer on the screen plane.
  s.Hover(0, 0);
  ASSERT_EQ(s.widget->GetSelectedPoint(), 1);
  s.Press(0, 0);
  s.DragTo(1, 2);
  s.Release();
  ExpectNear(s.Point(1), 1, 2, 0);
  ExpectNear(s.Point(0), -6, 0, 0);
  // Shift: every point moves by the same offset; mode 3 does so without Shift.
  s.Render();
  s.Hover(1, 2);
  s.Press(1, 2, 1);
  s.DragTo(1, 3, 1);
  s.Release();
  ExpectNear(s.Point(0), -6, 1, 0);
  ExpectNear(s.Point(2), 6, 1, 0);
  s.widget->SetMode(xSplineOnPlaneWidget::kMoveAll);
  s.Render();
  s.Hover(-6, 1);
  s.Press(-6, 1);
  s.DragTo(-5, 1);
  s.Release();
  ExpectNear(s.Point(2), 7, 1, 0);

  // From an oblique camera: mode 1 moves along the normal only, mode 2 stays in the plane.
  vtkCamera* camera = s.view->GetCamera();
  camera->SetPosition(0, -40, 30);
  camera->SetViewUp(0, 0, 1);
  s.Render();
  s.widget->SetMode(xSplineOnPlaneWidget::kAlongNormal);
  const auto before = s.Point(0);
  s.Hover(before[0], before[1]);
  ASSERT_EQ(s.widget->GetSelectedPoint(), 0);
  auto from = s.Pixel(before[0], before[1], before[2]);
  s.widget->OnLeftButtonDown(from[0], from[1], 0, s.view);
  s.widget->OnMouseMove(from[0], from[1] + 40, from[0], from[1], 0, s.view, nullptr);
  s.Release();
  const auto lifted = s.Point(0);
  EXPECT_NEAR(lifted[0], before[0], 1e-3);
  EXPECT_NEAR(lifted[1], before[1], 1e-3);
  EXPECT_GT(lifted[2], 1.0);
  s.Render();
  s.widget->SetMode(xSplineOnPlaneWidget::kInPlane);
  s.Hover(lifted[0], lifted[1]);
  from = s.Pixel(lifted[0], lifted[1], lifted[2]);
  s.widget->OnMouseMove(from[0], from[1], from[0], from[1], 0, s.view, nullptr);
  ASSERT_EQ(s.widget->GetSelectedPoint(), 0);
  s.widget->OnLeftButtonDown(from[0], from[1], 0, s.view);
  s.widget->OnMouseMove(from[0] + 30, from[1] - 20, from[0], from[1], 0, s.view, nullptr);
  s.Release();
  EXPECT_NEAR(s.Point(0)[2], lifted[2], 1e-3);
  EXPECT_GT(std::fabs(s.Point(0)[0] - lifted[0]), 0.5);
}

TEST(SplineOnPlaneWidget, RemovesInsertsAndUndoes) {
  SplineScene s;
  s.AddThree();
  ASSERT_EQ(s.Count(), 3);
  // Ctrl + press on a point removes it, unless the may-remove hook says no.
  s.widget->mayRemove = [] { return false; };
  s.Hover(6, 0);
  s.Click(6, 0, 3);
  EXPECT_EQ(s.Count(), 3);
  s.widget->mayRemove = nullptr;
  s.Hover(6, 0);
  s.Click(6, 0, 3);
  ASSERT_EQ(s.Count(), 2);
  // A press on the tube of segment 0 inserts a point after point 0 and selects it.
  s.Hover(-3, 0);
  ASSERT_EQ(s.widget->GetHoveredSegment(), 0);
  s.Click(-3, 0);
  ASSERT_EQ(s.Count(), 3);
  EXPECT_EQ(s.widget->GetSelectedPoint(), 1);
  ExpectNear(s.Point(1), -3, 0, 0, 0.3);
  // Each edit is one undo step.
  ASSERT_TRUE(s.runtime.undo->CanUndo());
  EXPECT_EQ(s.runtime.undo->GetUndoText(), "Points Modified");
  s.runtime.undo->Undo();
  EXPECT_EQ(s.Count(), 2);
  s.runtime.undo->Undo();
  EXPECT_EQ(s.Count(), 3);
  s.runtime.undo->Redo();
  EXPECT_EQ(s.Count(), 2);
}

TEST(SplineOnPlaneWidget, RightReleaseReportsThePointUnlessAModifierIsHeld) {
  SplineScene s;
  s.AddThree();
  vtkIdType reported = -2;
  s.widget->onRightClick = [&](vtkIdType index) { reported = index; };
  const auto p = s.Pixel(0, 0);
  EXPECT_FALSE(s.widget->OnRightButtonUp(p[0], p[1], 1, s.view));
  EXPECT_EQ(reported, -2);
  EXPECT_TRUE(s.widget->OnRightButtonUp(p[0], p[1], 0, s.view));
  EXPECT_EQ(reported, 1);
}

}  // namespace
