// The parametric abutments judged by VTK and the closed form: the generated grid's border by
// vtkFeatureEdges (one loop of 200 edges along the rim, nothing else open or non-manifold), every
// ring's curve against VTK's closed cardinal spline parameterised by length, and the waxup's
// meridians against a cubic Hermite curve over the point index written out here.

#include "../ParametricAbutmentFixture.h"
#include "xAbutmentTelescopic.h"
#include "xAbutmentWaxup.h"
#include "xSplineInterpolation.h"

#include <gtest/gtest.h>

#include <vtkCardinalSpline.h>
#include <vtkFeatureEdges.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkParametricSpline.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStripper.h>

#include <array>
#include <cmath>
#include <vector>

using abutmentfixture::Fixture;

namespace {

// VTK's closed cardinal curve through the ring, parameterised by length.
vtkSmartPointer<vtkParametricSpline> VtkRingCurve(vtkPoints* ring) {
  auto curve = vtkSmartPointer<vtkParametricSpline>::New();
  vtkNew<vtkPoints> points;
  // The curve gets its own copy of the ring's points, so it shares no point data with the abutment
  // under test.
  points->DeepCopy(ring);
  curve->SetPoints(points);
  for (int k = 0; k < 3; ++k) {
    // Each coordinate needs a spline object of its own: the curve loads x, y and z into them
    // separately, and a shared one would mix the three.
    vtkNew<vtkCardinalSpline> s;
    if (k == 0) curve->SetXSpline(s);
    if (k == 1) curve->SetYSpline(s);
    if (k == 2) curve->SetZSpline(s);
  }
  // Closing joins the last ring point back to the first, so the ring need not repeat its first
  // point and u = 1 meets u = 0.
  curve->ClosedOn();
  // By length, u = 0.5 is half the way round along the chords, not half the point count, which
  // matters when the points are unevenly spaced.
  curve->ParameterizeByLengthOn();
  return curve;
}

std::array<double, 3> At(vtkParametricSpline* curve, double u) {
  // A curve reads just the first parameter; d must still hold nine values because Evaluate writes
  // derivatives there, which are dropped here.
  double uvw[3] = {u, 0, 0}, p[3], d[9];
  curve->Evaluate(uvw, p, d);
  return {p[0], p[1], p[2]};
}

using V = std::array<double, 3>;
V Unit(const V& a, const V& b) {
  V d{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  // Normalize leaves a zero vector as it is, so coincident points give a zero tangent rather than
  // a division by zero.
  vtkMath::Normalize(d.data());
  return d;
}

}  // namespace

TEST(ParametricAbutmentPeer, TheGridIsOpenAlongOneRimLoopOf200Edges) {
  // Already of unit length (0.36 + 0.64 = 1) and tilted away from z.
  const double lean[3] = {0.0, 0.6, 0.8};
  Fixture f(2.8, 0.5, 37, lean);
  auto telescopic = f.Make<xAbutmentTelescopic>();
  auto waxup = f.Make<xAbutmentWaxup>();
  for (xAbutmentParametric* a : std::vector<xAbutmentParametric*>{telescopic.get(), waxup.get()}) {
    vtkNew<vtkFeatureEdges> edges;
    edges->SetInputData(a->GetTempMesh());
    // Border and non-manifold edges go into the same output, so one stray edge of either sort
    // breaks the count of 200. Sharp and ordinary edges are switched off because they would be
    // counted too.
    edges->BoundaryEdgesOn();
    edges->NonManifoldEdgesOn();
    edges->FeatureEdgesOff();
    edges->ManifoldEdgesOff();
    edges->Update();
    EXPECT_EQ(edges->GetOutput()->GetNumberOfCells(), 200);
    vtkNew<vtkStripper> loops;
    loops->SetInputConnection(edges->GetOutputPort());
    loops->JoinContiguousSegmentsOn();
    loops->Update();
    ASSERT_EQ(loops->GetOutput()->GetNumberOfLines(), 1) << "one loop";
    // 200 edges in one line over 200 points means the line closes on itself; an open chain of 200
    // edges would have 201 points.
    EXPECT_EQ(loops->GetOutput()->GetNumberOfPoints(), 200);
  }
}

TEST(ParametricAbutmentPeer, RingCurvesAreVtksClosedCardinalSplines) {
  Fixture f(3.0, 0.5, 90);
  auto telescopic = f.Make<xAbutmentTelescopic>();
  auto waxup = f.Make<xAbutmentWaxup>();
  for (xAbutmentParametric* a : std::vector<xAbutmentParametric*>{telescopic.get(), waxup.get()}) {
    for (int ring = 0; ring < a->GetRingCount(); ++ring) {
      SCOPED_TRACE(ring);
      auto reference = VtkRingCurve(a->GetRing(ring));
      for (int s = 0; s < 50; ++s) {
        // Runs from 0.003 to 0.983, staying within one turn and falling between the grid's own
        // samples at multiples of 0.005.
        const double u = s / 50.0 + 0.003;
        float p[3];
        a->GetRingCurve(ring)->Evaluate(float(u), p);
        const V q = At(reference, u);
        EXPECT_NEAR(p[0], q[0], 1e-4);
        EXPECT_NEAR(p[1], q[1], 1e-4);
        EXPECT_NEAR(p[2], q[2], 1e-4);
      }
    }
    // The grid samples them: meridian i starts on the rim's curve at i / 200.
    auto rim = VtkRingCurve(a->GetRing(0));
    for (int i = 0; i < 200; i += 7) {
      const V q = At(rim, i / 200.0);
      double p[3];
      // Points are stored meridian by meridian, 49 to each, so point j of meridian i has id 49 * i
      // + j. Meridian 7 starts at id 343 and is compared with u = 0.035.
      a->GetTempMesh()->GetPoint(vtkIdType(i) * 49, p);
      EXPECT_NEAR(std::sqrt(vtkMath::Distance2BetweenPoints(p, q.data())), 0.0, 1e-4) << i;
    }
  }
  // The telescopic collar top is ring 1's curve.
  auto collar = VtkRingCurve(telescopic->GetRing(1));
  for (int i = 0; i < 200; i += 9) {
    const V q = At(collar, i / 200.0);
    double p[3];
    // The fifth point of a meridian (j = 4) lies on ring 1: for i = 9 that is id 445, compared
    // with u = 0.045.
    telescopic->GetTempMesh()->GetPoint(vtkIdType(i) * 49 + 4, p);
    EXPECT_NEAR(std::sqrt(vtkMath::Distance2BetweenPoints(p, q.data())), 0.0, 1e-4) << i;
  }
}

TEST(ParametricAbutmentPeer, WaxupMeridiansAreCubicHermiteCurvesOverThePointIndex) {
  for (bool flat : {true, false}) {
    SCOPED_TRACE(flat);
    Fixture f(3.2, 0.4, 120);
    auto a = f.Make<xAbutmentWaxup>();
    // Set before the axis, rings and mesh are read, so that all of them belong to the same
    // parameters.
    a->SetParameters({flat, 0.75f, 6.0f});
    double axis[3];
    a->GetInsertionDirection(axis);
    std::vector<vtkSmartPointer<vtkParametricSpline>> rings;
    for (int n = 0; n < 6; ++n) rings.push_back(VtkRingCurve(a->GetRing(n)));
    double topCentre[3];
    // The 200 meridians fill ids 0 to 9799 (200 * 49 points); the shared top centre comes right
    // after them.
    a->GetTempMesh()->GetPoint(9800, topCentre);
    for (int i = 0; i < 200; i += 13) {
      SCOPED_TRACE(i);
      // The seven points: the rings at i / 200 and the top centre; the tangents as the kind
      // takes them (shrink > 0), a quarter long.
      V p[7];
      for (int n = 0; n < 6; ++n) p[n] = At(rings[size_t(n)], i / 200.0);
      p[6] = {topCentre[0], topCentre[1], topCentre[2]};
      V radial{p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
      const double up = vtkMath::Dot(radial.data(), axis);
      // Takes out the part along the axis, leaving the direction square to it. This is a true
      // projection because the axis is taken to have unit length.
      for (int k = 0; k < 3; ++k) radial[size_t(k)] -= up * axis[k];
      vtkMath::Normalize(radial.data());
      V t[7];
      t[0] = radial;
      const V a01 = Unit(p[0], p[1]), a12 = Unit(p[1], p[2]);
      // The sum of two unit vectors halves the angle between them, whatever the distances to the
      // neighbouring rings.
      t[1] = {a01[0] + a12[0], a01[1] + a12[1], a01[2] + a12[2]};
      vtkMath::Normalize(t[1].data());
      // With both end tangents along the chord, the span from ring 2 to ring 3 is a straight line.
      t[2] = t[3] = Unit(p[2], p[3]);
      t[4] = Unit(p[3], p[5]);
      t[5] = Unit(p[4], p[6]);
      t[6] = Unit(p[5], p[6]);
      const V d46{p[4][0] - p[6][0], p[4][1] - p[6][1], p[4][2] - p[6][2]};
      // The end tangent grows with the radial distance from ring 4 to the top centre: at a
      // distance of 2 the factor is 3 and the tangent is 0.75 long instead of 0.25.
      const double last = 1.0 + std::fabs(vtkMath::Dot(d46.data(), radial.data()));
      for (int n = 0; n < 7; ++n)
        for (double& c : t[n]) c *= 0.25 * (n == 6 ? last : 1.0);
      for (int j = 0; j < 49; ++j) {
        // The 49 samples divide the six spans by index, not by length: j = 10 gives x = 1.224, so
        // span 1 at s = 0.224. The last, j = 48, gives 5.878, short of the top centre, which is a
        // point of its own.
        const double x = 6.0 * j / 49.0;
        const int n = std::min(int(x), 5);
        const double s = x - n;
        // At s = 0 just h00 is 1 and at s = 1 just h01, so the curve passes through the points;
        // neighbouring spans share t[n], so the slope carries on across them.
        const double h00 = (1 + 2 * s) * (1 - s) * (1 - s), h10 = s * (1 - s) * (1 - s);
        const double h01 = s * s * (3 - 2 * s), h11 = s * s * (s - 1);
        double expected[3], got[3];
        for (int k = 0; k < 3; ++k)
          expected[k] = h00 * p[n][size_t(k)] + h10 * t[n][size_t(k)] + h01 * p[n + 1][size_t(k)] +
                        h11 * t[n + 1][size_t(k)];
        a->GetTempMesh()->GetPoint(vtkIdType(i) * 49 + j, got);
        EXPECT_NEAR(std::sqrt(vtkMath::Distance2BetweenPoints(got, expected)), 0.0, 2e-4) << j;
      }
    }
  }
}
