// The curves through control points: the spline interpolation against VTK's own parametric
// spline with the same 1D splines, the parametric spline's kinds, and the polyline's parameters.

#include <gtest/gtest.h>
#include <vtkCardinalSpline.h>
#include <vtkCommand.h>
#include <vtkKochanekSpline.h>
#include <vtkNew.h>
#include <vtkParametricSpline.h>
#include <vtkPoints.h>
#include <vtkSCurveSpline.h>

#include <string>

#include "vtkCubicSpline.h"
#include "xParametricSpline.h"
#include "xPolyLineInterpolation.h"
#include "xSplineInterpolation.h"

namespace {

// Keeps the last error text an object reported.
struct LastError : vtkCommand {
  static LastError* New() { return new LastError; }
  void Execute(vtkObject*, unsigned long, void* data) override {
    ++count;
    text = static_cast<const char*>(data);
  }
  int count = 0;
  std::string text;
};

vtkNew<vtkPoints> Controls() {
  vtkNew<vtkPoints> p;
  p->SetDataTypeToFloat();
  p->InsertNextPoint(0, 0, 0);
  p->InsertNextPoint(2, 1, 0);
  p->InsertNextPoint(3, 4, 1);
  p->InsertNextPoint(1, 6, 2);
  p->InsertNextPoint(-2, 5, 1);
  return p;
}

TEST(SplineInterpolation, MatchesVtkParametricSplineOpenAndClosed) {
  auto controls = Controls();
  for (const bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    vtkNew<xSplineInterpolation> ours;
    ours->SetPoints(controls);
    ours->SetClosed(closed);
    vtkNew<vtkParametricSpline> theirs;
    for (auto set : {&vtkParametricSpline::SetXSpline, &vtkParametricSpline::SetYSpline,
                     &vtkParametricSpline::SetZSpline}) {
      vtkNew<vtkCardinalSpline> s;
      s->SetLeftConstraint(1);
      s->SetRightConstraint(1);
      (theirs.Get()->*set)(s);
    }
    theirs->SetPoints(controls);
    theirs->SetClosed(closed);
    theirs->ParameterizeByLengthOn();
    for (int i = 0; i <= 20; ++i) {
      const float u = i / 20.f;
      float a[3];
      ours->Evaluate(u, a);
      double uvw[3] = {u, 0, 0}, b[3], du[9];
      theirs->Evaluate(uvw, b, du);
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(a[c], b[c], 1e-4) << "u " << u;
    }
  }
}

TEST(SplineInterpolation, EndsOnTheControlPointsAndFollowsMovedPoints) {
  auto controls = Controls();
  vtkNew<xSplineInterpolation> spline;
  spline->SetSplineType(0);
  spline->SetPoints(controls);
  float p[3];
  spline->Evaluate(1.f, p);
  EXPECT_NEAR(p[0], -2, 1e-5);
  controls->SetPoint(4, 9, 9, 9);
  controls->Modified();
  spline->Evaluate(1.f, p);
  EXPECT_NEAR(p[0], 9, 1e-5);
}

TEST(ParametricSpline, KindsInstallTheirSplines) {
  vtkNew<xParametricSpline> curve;
  vtkNew<xSplineInterpolation> interpolation;
  curve->SetSplineType(0);
  EXPECT_TRUE(vtkSCurveSpline::SafeDownCast(curve->GetXSpline()));
  curve->SetSplineType(3);
  EXPECT_TRUE(vtkCubicSpline::SafeDownCast(curve->GetYSpline()));
  interpolation->SetSplineType(3);
  EXPECT_TRUE(vtkKochanekSpline::SafeDownCast(interpolation->GetYSpline()));
  curve->SetSplineType(7);
  interpolation->SetSplineType(7);
  EXPECT_TRUE(vtkKochanekSpline::SafeDownCast(curve->GetZSpline()));
  EXPECT_TRUE(vtkKochanekSpline::SafeDownCast(interpolation->GetZSpline()));
}

TEST(ParametricSpline, CardinalAndSCurveKindsMatchVtkSampleForSample) {
  auto controls = Controls();
  struct Kind { int kind; vtkSmartPointer<vtkSpline> (*make)(); };
  const Kind kinds[] = {
      {0, [] { return vtkSmartPointer<vtkSpline>(vtkSmartPointer<vtkSCurveSpline>::New()); }},
      {1, [] { return vtkSmartPointer<vtkSpline>(vtkSmartPointer<vtkCardinalSpline>::New()); }}};
  for (const Kind& k : kinds) {
    for (const int closed : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "kind " << k.kind << " closed " << closed);
      vtkNew<xParametricSpline> ours;
      ours->SetSplineType(k.kind);
      ours->SetPoints(controls);
      ours->SetClosed(closed);
      vtkNew<vtkParametricSpline> theirs;
      theirs->SetXSpline(k.make());
      theirs->SetYSpline(k.make());
      theirs->SetZSpline(k.make());
      theirs->SetPoints(controls);
      theirs->SetClosed(closed);
      for (int i = 0; i <= 40; ++i) {
        double u[3] = {i / 40.0, 0, 0}, a[3], b[3], du[9];
        ours->Evaluate(u, a, du);
        theirs->Evaluate(u, b, du);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(a[c], b[c]) << "u " << u[0];
      }
    }
  }
}

TEST(SplineInterpolation, DegenerateCurvesAndParameters) {
  vtkNew<LastError> error;
  // One point, or three that coincide: the curve is that point, without an error.
  for (const int n : {1, 3}) {
    vtkNew<vtkPoints> same;
    for (int i = 0; i < n; ++i) same->InsertNextPoint(1, 2, 3);
    vtkNew<xSplineInterpolation> spline;
    spline->AddObserver(vtkCommand::ErrorEvent, error);
    spline->SetPoints(same);
    for (const double u : {0.0, 0.4, 1.0}) {
      double uvw[3] = {u, 0, 0}, p[3];
      spline->Evaluate(uvw, p, nullptr);
      EXPECT_EQ(p[0], 1);
      EXPECT_EQ(p[2], 3);
      float f[3];
      spline->Evaluate(float(u), f);
      EXPECT_EQ(f[1], 2.f);
    }
  }
  EXPECT_EQ(error->count, 0);
  vtkNew<xSplineInterpolation> empty;
  empty->AddObserver(vtkCommand::ErrorEvent, error);
  empty->SetPoints(vtkNew<vtkPoints>());
  double uvw[3] = {0.5, 0, 0}, p[3] = {7, 7, 7};
  empty->Evaluate(uvw, p, nullptr);
  EXPECT_EQ(p[0], 7);
  EXPECT_NE(error->text.find("Please specify at least one point."), std::string::npos);
  EXPECT_EQ(empty->EvaluateScalar(uvw, p, nullptr), 0.0);

  // Evenly spaced points on a line: u = 1/3 is the second point; a closed curve by index runs
  // over four intervals, so u = 1 is back at the first point.
  vtkNew<vtkPoints> line;
  for (int i = 0; i < 4; ++i) line->InsertNextPoint(2.0 * i, 0, 0);
  vtkNew<xSplineInterpolation> straight;
  straight->SetPoints(line);
  float f[3];
  straight->Evaluate(1.f / 3.f, f);
  EXPECT_NEAR(f[0], 2, 1e-5);
  straight->ClosedOn();
  straight->ParameterizeByLengthOff();
  double end[3] = {1, 0, 0};
  straight->Evaluate(end, p, nullptr);
  EXPECT_NEAR(p[0], 0, 1e-9);
  // The double form clamps; the single form evaluates past the end.
  straight->ClosedOff();
  double beyond[3] = {1.5, 0, 0};
  straight->Evaluate(beyond, p, nullptr);
  EXPECT_NEAR(p[0], 6, 1e-9);
}

TEST(PolyLineInterpolation, ChordAndAngularParameters) {
  vtkNew<vtkPoints> line;
  line->InsertNextPoint(0, 0, 0);
  line->InsertNextPoint(1, 0, 0);
  line->InsertNextPoint(4, 0, 0);
  const float z[3] = {0, 0, 1};
  xPolyLineInterpolation chord(line, false, z, nullptr);
  ASSERT_EQ(chord.GetParameters().size(), 2u);
  EXPECT_FLOAT_EQ(chord.GetParameters()[0], 0.25f);
  float p[3], tangent[3];
  EXPECT_EQ(chord.Evaluate(0.5f, p, tangent), 0.5f);
  EXPECT_FLOAT_EQ(p[0], 2.f);
  EXPECT_FLOAT_EQ(tangent[0], 1.f);
  EXPECT_EQ(chord.Evaluate(1.5f, p), -1.f);

  // A quarter and then three quarters of a turn about the origin, whatever the radii.
  vtkNew<vtkPoints> arc;
  arc->InsertNextPoint(1, 0, 5);
  arc->InsertNextPoint(0, 3, 5);
  arc->InsertNextPoint(0, -2, 5);
  const float origin[3] = {0, 0, 0};
  xPolyLineInterpolation angular(arc, true, z, origin);
  EXPECT_NEAR(angular.GetParameters()[0], 1.f / 3.f, 1e-6);

  vtkNew<vtkPoints> still;
  still->InsertNextPoint(1, 1, 1);
  still->InsertNextPoint(1, 1, 1);
  xPolyLineInterpolation degenerate(still, false, z, nullptr);
  EXPECT_FLOAT_EQ(degenerate.GetParameters()[0], 1.f);
}

}  // namespace
