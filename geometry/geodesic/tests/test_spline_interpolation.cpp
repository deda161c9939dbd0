// The curves through control points: the spline interpolation against VTK's own parametric
// spline with the same 1D splines, the parametric spline's kinds, and the polyline's parameters.

#include <gtest/gtest.h>
#include <vtkCardinalSpline.h>
#include <vtkKochanekSpline.h>
#include <vtkNew.h>
#include <vtkParametricSpline.h>
#include <vtkPoints.h>
#include <vtkSCurveSpline.h>

#include "xParametricSpline.h"
#include "xPolyLineInterpolation.h"
#include "xSplineInterpolation.h"

namespace {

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
  vtkNew<xParametricSpline> spline;
  spline->SetSplineType(0);
  EXPECT_TRUE(vtkSCurveSpline::SafeDownCast(spline->GetXSpline()));
  spline->SetSplineType(3);
  EXPECT_TRUE(vtkCardinalSpline::SafeDownCast(spline->GetYSpline()));
  spline->SetSplineType(7);
  EXPECT_TRUE(vtkKochanekSpline::SafeDownCast(spline->GetZSpline()));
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
