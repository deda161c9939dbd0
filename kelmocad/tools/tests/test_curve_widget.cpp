// The curve sub-tool on a flat mesh, without a view (the gesture core on world points): the
// sampled curve against vtkKochanekSpline, adding, inserting, Ctrl-deleting, closing by a drag,
// the resampling of a closed loop, clicks and strokes on a closed loop, the "Selection Curve"
// undo and the camera cancel; and the multi-curve tool copying each change to its caller.
#include "../../core/tests/CADRuntimeFixture.h"
#include "../../scene/tests/MeshLabelFixtures.h"

#include "xCurveWidget.h"
#include "xCurvesModifyWidget.h"
#include "xMeshLabel.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <vtkKochanekSpline.h>
#include <vtkNew.h>
#include <vtkParametricSpline.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <array>
#include <cmath>
#include <memory>

namespace {

using Point = std::array<double, 3>;

// A flat 40 x 40 mesh at z = 0 about the origin, 1 unit cells.
vtkSmartPointer<vtkPolyData> FlatMesh() {
  auto mesh = GridMesh(40);
  vtkNew<vtkTransform> shift;
  shift->Translate(-20, -20, 0);
  vtkNew<vtkPoints> moved;
  shift->TransformPoints(mesh->GetPoints(), moved);
  mesh->GetPoints()->DeepCopy(moved);
  return mesh;
}

vtkSmartPointer<vtkPolyData> Circle(int n, double radius) {
  auto curve = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  for (int i = 0; i < n; ++i) {
    const double t = 2 * M_PI * i / n;
    points->InsertNextPoint(radius * std::cos(t), radius * std::sin(t), 0);
  }
  curve->SetPoints(points);
  return curve;
}

Point At(vtkPoints* points, vtkIdType i) {
  Point p;
  points->GetPoint(i, p.data());
  return p;
}

class CurveWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vtkObject::GlobalWarningDisplayOff();
    label = std::make_shared<xMeshLabel>("plane", 0, 1, FlatMesh(), false);
  }
  void TearDown() override {
    curve.reset();
    vtkObject::GlobalWarningDisplayOn();
  }
  void Make(vtkPolyData* initial = nullptr, bool resample = true) {
    curve = std::make_unique<xCurveWidget>(label->GetActor(), label.get(), initial, nullptr, "Curve", false, resample,
                                           false);
    curve->SetCurveChanged([this](vtkPolyData*) { ++changes; });
  }
  // A pointer move to the point, then a press and release there.
  void Click(const Point& p, int modifiers = 0) {
    curve->HoverAt(p.data());
    curve->PressAt(p.data(), modifiers);
    curve->Release();
  }
  void Drag(const Point& from, const Point& to) {
    curve->HoverAt(from.data());
    curve->PressAt(from.data(), 0);
    curve->DragAt(to.data(), 0);
    curve->Release();
  }
  vtkIdType Count() const { return curve->GetControlPoints()->GetNumberOfPoints(); }
  vtkPoints* Points() const { return curve->GetControlPoints()->GetPoints(); }
  void AddSquare() {
    for (const Point& p : {Point{-4, -4, 0}, Point{4, -4, 0}, Point{4, 4, 0}, Point{-4, 4, 0}}) Click(p);
  }

  CADRuntimeFixture runtime;
  std::shared_ptr<xMeshLabel> label;
  std::unique_ptr<xCurveWidget> curve;
  int changes = 0;
};

// The sampled curve is vtkParametricSpline over vtkKochanekSpline, 11 samples per segment.
TEST_F(CurveWidgetTest, TheCurveIsTheKochanekSplineSampledElevenTimesPerSegment) {
  Make(nullptr, false);
  Click({-4, -4, 0});
  EXPECT_EQ(curve->GetCurvePolyline()->GetNumberOfPoints(), 0) << "one control point draws nothing";
  Click({4, -4, 0});
  EXPECT_EQ(curve->GetCurvePolyline()->GetNumberOfPoints(), 12);
  Click({4, 4, 0});
  Click({-4, 4, 0});
  Click({-6, 0, 0});
  for (const bool closed : {false, true}) {
    if (closed) curve = std::make_unique<xCurveWidget>(label->GetActor(), label.get(), curve->GetControlPoints(),
                                                       nullptr, "", false, false, false);
    vtkNew<vtkParametricSpline> reference;
    vtkNew<vtkKochanekSpline> x, y, z;
    reference->SetXSpline(x);
    reference->SetYSpline(y);
    reference->SetZSpline(z);
    reference->ParameterizeByLengthOff();
    reference->SetClosed(closed);
    reference->SetPoints(Points());
    const int n = int(Count()), segments = closed ? n : n - 1;
    vtkPoints* sampled = curve->GetCurvePolyline()->GetPoints();
    ASSERT_EQ(sampled->GetNumberOfPoints(), segments * 11 + 1) << closed;
    for (vtkIdType k = 0; k < sampled->GetNumberOfPoints(); ++k) {
      double u[3] = {k == 0 ? 0.0 : (double((k - 1) / 11) + double((k - 1) % 11 + 1) / 11) / segments, 0, 0}, p[3], du[9];
      reference->Evaluate(u, p, du);
      const Point q = At(sampled, k);
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(q[size_t(c)], p[c], 1e-5) << closed << " sample " << k;
    }
  }
}

TEST_F(CurveWidgetTest, PointsAreAddedInsertedOnTheHoveredCurveAndRemovedWithCtrl) {
  Make();
  AddSquare();
  ASSERT_EQ(Count(), 4);
  EXPECT_EQ(changes, 4);
  // On the curve between the first two points, away from the handles: the segment lights up.
  vtkPoints* sampled = curve->GetCurvePolyline()->GetPoints();
  const Point onCurve = At(sampled, 5);
  curve->HoverAt(onCurve.data());
  EXPECT_EQ(curve->GetSelectedPoint(), -1);
  EXPECT_EQ(curve->GetInsertSegment(), 0);
  EXPECT_TRUE(curve->IsCurveHighlighted());
  curve->PressAt(onCurve.data(), 0);
  curve->Release();
  ASSERT_EQ(Count(), 5);
  EXPECT_EQ(curve->GetSelectedPoint(), 1);
  EXPECT_NEAR(At(Points(), 1)[0], onCurve[0], 1e-5);
  // Ctrl on the hovered point removes it at the release, without a change callback.
  const int before = changes;
  Click({4, 4, 0}, 3);
  EXPECT_EQ(Count(), 4);
  EXPECT_EQ(changes, before);
  EXPECT_EQ(curve->GetSelectedPoint(), -1);
  EXPECT_EQ(runtime.undo->GetUndoText(), "Selection Curve");
}

TEST_F(CurveWidgetTest, DraggingTheLastPointOntoTheFirstClosesOnlyFromFourPoints) {
  Make(nullptr, false);
  for (const Point& p : {Point{-4, -4, 0}, Point{4, -4, 0}, Point{4, 4, 0}}) Click(p);
  Drag({4, 4, 0}, {-4, -3.95, 0});
  EXPECT_FALSE(curve->IsClosed()) << "three points do not close";
  EXPECT_NEAR(At(Points(), 2)[1], -3.95, 1e-5);
  Drag({-4, -3.95, 0}, {4, 4, 0});
  Click({-4, 4, 0});
  ASSERT_EQ(Count(), 4);
  Drag({-4, 4, 0}, {-4, -3.95, 0});
  EXPECT_TRUE(curve->IsClosed());
  EXPECT_EQ(Count(), 3) << "the dragged end joins the first point";
  EXPECT_EQ(curve->GetCurvePolyline()->GetNumberOfPoints(), 3 * 11 + 1);
  // Ctrl does nothing on a closed curve.
  Click({-4, -4, 0}, 3);
  EXPECT_EQ(Count(), 3);
  // Undo gives the open four points back, redo the closed three.
  ASSERT_TRUE(runtime.undo->Undo());
  EXPECT_FALSE(curve->IsClosed());
  EXPECT_EQ(Count(), 4);
  ASSERT_TRUE(runtime.undo->Redo());
  EXPECT_TRUE(curve->IsClosed());
  EXPECT_EQ(Count(), 3);
}

TEST_F(CurveWidgetTest, AClosedLoopIsResampledAboutTwoTenthsApartOnTheSurface) {
  Make();
  curve->SetScale(4.0);
  AddSquare();
  Drag({-4, 4, 0}, {-4, -3.8, 0});
  ASSERT_TRUE(curve->IsClosed());
  const vtkIdType n = Count();
  // The loop of three points is a Kochanek triangle-ish loop; the spacing is 0.2 x Scale.
  double length = 0;
  for (vtkIdType i = 0; i < n; ++i) {
    const Point a = At(Points(), i), b = At(Points(), (i + 1) % n);
    length += std::hypot(a[0] - b[0], a[1] - b[1]);
    EXPECT_NEAR(a[2], 0.0, 1e-6) << "on the surface";
  }
  EXPECT_GT(n, 20);
  EXPECT_NEAR(length / double(n), 0.8, 0.1);
}

TEST_F(CurveWidgetTest, ClicksPullAndStrokesRerouteAClosedLoop) {
  const auto circle = Circle(60, 8);
  Make(circle, false);
  ASSERT_TRUE(curve->IsClosed());
  ASSERT_EQ(Count(), 60) << "kept without resampling";
  // A click beside point 0 pulls it there; its neighbours follow less and less.
  Click({9, 0, 0});
  EXPECT_NEAR(At(Points(), 0)[0], 9.0, 1e-5);
  const double r1 = std::hypot(At(Points(), 1)[0], At(Points(), 1)[1]);
  const double r5 = std::hypot(At(Points(), 5)[0], At(Points(), 5)[1]);
  EXPECT_GT(r1, r5);
  EXPECT_GT(r5, 8.0);
  EXPECT_EQ(runtime.undo->GetUndoText(), "Selection Curve");
  ASSERT_TRUE(runtime.undo->Undo());
  EXPECT_NEAR(At(Points(), 0)[0], 8.0, 1e-5);

  // A stroke across the top, from near point 10 to near point 20, inside the circle: the arc in
  // between takes the stroke's course and the count stays.
  const Point from = At(Points(), 10), to = At(Points(), 20);
  curve->HoverAt(from.data());
  curve->PressAt(from.data(), 0);
  for (int i = 1; i <= 40; ++i) {
    const double t = i / 40.0;
    const Point p{from[0] + t * (to[0] - from[0]), from[1] + t * (to[1] - from[1]) - 2 * std::sin(M_PI * t), 0};
    curve->DragAt(p.data(), 0);
  }
  curve->Release();
  EXPECT_EQ(Count(), 60);
  const Point mid = At(Points(), 15);
  EXPECT_LT(std::hypot(mid[0], mid[1]), 7.5) << "the arc follows the stroke inwards";
  const Point far = At(Points(), 45);
  EXPECT_NEAR(std::hypot(far[0], far[1]), 8.0, 0.05) << "the rest of the loop stays";
}

TEST_F(CurveWidgetTest, ACameraInteractionDuringADragPutsThePressStateBack) {
  Make();
  AddSquare();
  curve->HoverAt(Point{4, 4, 0}.data());
  curve->PressAt(Point{4, 4, 0}.data(), 0);
  curve->DragAt(Point{6, 6, 0}.data(), 0);
  EXPECT_NEAR(At(Points(), 2)[0], 6.0, 1e-5);
  const int groups = runtime.undo->GetGroupCount();
  EXPECT_TRUE(curve->OnCameraInteraction(nullptr));
  EXPECT_NEAR(At(Points(), 2)[0], 4.0, 1e-5);
  curve->Release();
  EXPECT_EQ(runtime.undo->GetGroupCount(), groups) << "nothing recorded";
  EXPECT_FALSE(curve->OnCameraInteraction(nullptr));
}

TEST_F(CurveWidgetTest, TheCurvesModifyToolCopiesEachChangeToItsCallerUntilItGoes) {
  auto second = std::make_shared<xMeshLabel>("second", 0, 2, FlatMesh(), false);
  const auto first = Circle(40, 5), other = Circle(40, 3);
  std::shared_ptr<xCurveWidget> kept;
  {
    xCurvesModifyWidget tool({label.get(), second.get()}, {first.Get(), other.Get()});
    EXPECT_EQ(tool.GetTitle(), "Curves Modify");
    EXPECT_TRUE(tool.GetParameterObjects().empty());
    ASSERT_EQ(tool.GetCurveWidgets().size(), 2u);
    // Equal distances: the later curve wins the record.
    xWidgetHit record;
    const double p[3] = {0, 0, 0};
    for (const auto& widget : tool.GetCurveWidgets()) widget->OfferPoint(p, &record);
    EXPECT_EQ(record.owner, tool.GetCurveWidgets()[1].get());
    kept = tool.GetCurveWidgets()[0];
    kept->HoverAt(Point{6, 0, 0}.data());
    kept->PressAt(Point{6, 0, 0}.data(), 0);
    kept->Release();
    EXPECT_NEAR(first->GetPoint(0)[0], 6.0, 1e-5) << "copied to the caller at once";
    EXPECT_EQ(first->GetNumberOfPoints(), 40);
    ASSERT_TRUE(runtime.undo->Undo());
    EXPECT_NEAR(first->GetPoint(0)[0], 5.0, 1e-5) << "undo reaches the caller too";
  }
  kept->HoverAt(Point{7, 0, 0}.data());
  kept->PressAt(Point{7, 0, 0}.data(), 0);
  kept->Release();
  EXPECT_NEAR(first->GetPoint(0)[0], 5.0, 1e-5) << "no longer after the tool went";
}

}  // namespace
