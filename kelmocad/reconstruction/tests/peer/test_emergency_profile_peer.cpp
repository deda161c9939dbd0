// The emergence profile judged by VTK and by arc lengths computed here: an N-point bottom curve
// and an M-point top curve, given in either winding and from any start, come out as two closed
// curves of N + 1 points, point i of the top at the bottom point i's relative arc length (measured
// on the top curve as drawn) and facing it; the surface's two boundary loops (vtkFeatureEdges)
// are the bottom curve itself and VTK's closed cardinal spline through the tube's end samples,
// which lie on the top curve.

#include "../../crownbridge/tests/StitcherLoops.h"
#include "xEmergencyProfile.h"
#include "xSplineConnect.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkFeatureEdges.h>
#include <vtkIdList.h>
#include <vtkLine.h>
#include <vtkMath.h>
#include <vtkParametricSpline.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStripper.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// An ellipse at height z about the z axis, its vertices unevenly spaced (so that equal relative
// arc lengths are not equal indices), z lifted by wobble cos(t).
vtkSmartPointer<vtkPoints> Ellipse(int count, double a, double b, double z, double wobble) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  for (int i = 0; i < count; ++i) {
    const double u = 2 * vtkMath::Pi() * i / count;
    const double t = u + 0.3 * std::sin(u);
    points->InsertNextPoint(a * std::cos(t), b * std::sin(t), z + wobble * std::cos(t));
  }
  return points;
}

using P3 = std::array<double, 3>;

// A copy of point i (vtkPoints::GetPoint(i) hands out one shared buffer).
P3 At(vtkPoints* points, vtkIdType i) {
  P3 p;
  points->GetPoint(i, p.data());
  return p;
}

double Distance(const P3& a, const P3& b) { return std::sqrt(vtkMath::Distance2BetweenPoints(a.data(), b.data())); }

// Relative arc length of every vertex of a closed (last = first) curve.
std::vector<double> RelativeLengths(vtkPoints* curve) {
  std::vector<double> s{0.0};
  for (vtkIdType i = 1; i < curve->GetNumberOfPoints(); ++i)
    s.push_back(s.back() + Distance(At(curve, i - 1), At(curve, i)));
  for (double& v : s) v /= s.back();
  return s;
}

// Where p lies along the open loop `loop` (its closing segment implied), as a relative arc length
// from its point 0, and how far it is from it.
double PositionOnLoop(vtkPoints* loop, const P3& p, double* distance) {
  const vtkIdType n = loop->GetNumberOfPoints();
  double total = 0, walked = 0, best = 1e300, at = 0;
  for (vtkIdType i = 0; i < n; ++i) total += Distance(At(loop, i), At(loop, (i + 1) % n));
  for (vtkIdType i = 0; i < n; ++i) {
    double a[3], b[3], t, closest[3];
    loop->GetPoint(i, a);
    loop->GetPoint((i + 1) % n, b);
    const double d2 = vtkLine::DistanceToLine(p.data(), a, b, t, closest);
    const double length = std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
    if (d2 < best) {
      best = d2;
      at = walked + std::clamp(t, 0.0, 1.0) * length;
    }
    walked += length;
  }
  if (distance) *distance = std::sqrt(best);
  return at / total;
}

double Wrap(double v) { return v - std::floor(v); }

double SignedAreaXY(vtkPoints* closed) {
  double area = 0;
  for (vtkIdType i = 0; i + 1 < closed->GetNumberOfPoints(); ++i) {
    double a[3], b[3];
    closed->GetPoint(i, a);
    closed->GetPoint(i + 1, b);
    area += a[0] * b[1] - b[0] * a[1];
  }
  return area / 2;
}

double Angle(const P3& p) { return std::atan2(p[1], p[0]); }

// The boundary loops of a mesh as VTK finds them, each as its points (closing point dropped).
std::vector<vtkSmartPointer<vtkPoints>> BoundaryLoops(vtkPolyData* mesh) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->BoundaryEdgesOn();
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  edges->NonManifoldEdgesOff();
  vtkNew<vtkStripper> stripper;
  stripper->SetInputConnection(edges->GetOutputPort());
  stripper->JoinContiguousSegmentsOn();
  stripper->Update();
  vtkPolyData* out = stripper->GetOutput();
  std::vector<vtkSmartPointer<vtkPoints>> loops;
  vtkNew<vtkIdList> ids;
  for (out->GetLines()->InitTraversal(); out->GetLines()->GetNextCell(ids);) {
    auto loop = vtkSmartPointer<vtkPoints>::New();
    vtkIdType count = ids->GetNumberOfIds();
    if (count > 1 && ids->GetId(0) == ids->GetId(count - 1)) --count;
    for (vtkIdType k = 0; k < count; ++k) loop->InsertNextPoint(At(out->GetPoints(), ids->GetId(k)).data());
    loops.push_back(loop);
  }
  return loops;
}

}  // namespace

TEST(EmergencyProfilePeer, CurvesAreMatchedPointForPointInOneWindingWhateverTheirCountsAndOrder) {
  const float up[3] = {0, 0, 1};
  struct Case {
    const char* name;
    int n, m;
    bool reverseTop, closedBottom;
    int topStart;
  };
  const Case cases[] = {
      {"fewer bottom points", 16, 40, false, false, 0},
      {"fewer top points, top the other way round", 24, 9, true, false, 3},
      {"equal counts, closed bottom, top rotated", 30, 30, false, true, 11},
      {"both many, top reversed and rotated", 48, 64, true, false, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bottom = Ellipse(c.n, 3.0, 2.4, 0.0, 0.0);
    auto top = Ellipse(c.m, 2.2, 1.8, 2.5, 0.2);
    if (c.reverseTop) ReversePoints(top, false);
    if (c.topStart > 0) RotatePointOrder(top, c.topStart);
    vtkNew<vtkPoints> given;
    given->DeepCopy(bottom);
    if (c.closedBottom) ClosePointLoop(given);
    const xEmergencyProfile profile(given, top, up);
    ASSERT_NE(profile.GetSplineConnect(), nullptr);
    vtkPoints* b = profile.GetBottomPoints();
    vtkPoints* t = profile.GetTopPoints();
    ASSERT_EQ(b->GetNumberOfPoints(), c.n + 1);
    ASSERT_EQ(t->GetNumberOfPoints(), c.n + 1) << "the top gets the bottom's count, whatever M was";
    EXPECT_EQ(Distance(At(b, 0), At(b, c.n)), 0.0) << "closed";
    EXPECT_EQ(Distance(At(t, 0), At(t, c.n)), 0.0) << "closed";

    // Equal relative arc lengths: the bottom's on its own vertices, the top's measured on the
    // top curve as it was drawn (in whichever direction the profile walks it).
    const std::vector<double> s = RelativeLengths(b);
    double d0 = 0;
    const double u0 = PositionOnLoop(top, At(t, 0), &d0);
    EXPECT_LT(d0, 1e-4);
    double forward = 0, backward = 0;
    for (vtkIdType i = 1; i < c.n; ++i) {
      double d = 0;
      const double u = PositionOnLoop(top, At(t, i), &d);
      EXPECT_LT(d, 0.02) << "top point " << i << " on the drawn curve (its dense resampling cuts corners)";
      forward = std::max(forward, std::abs(Wrap(u - u0) - s[size_t(i)]));
      backward = std::max(backward, std::abs(Wrap(u0 - u) - s[size_t(i)]));
    }
    ASSERT_TRUE(std::isfinite(forward) && std::isfinite(backward));
    EXPECT_LT(std::min(forward, backward), 2e-3) << "relative arc lengths agree";

    // One winding, and matched points face each other: no twist.
    EXPECT_GT(SignedAreaXY(b) * SignedAreaXY(t), 0.0);
    for (vtkIdType i = 0; i < c.n; ++i) {
      const double turn = std::remainder(Angle(At(t, i)) - Angle(At(b, i)), 2 * vtkMath::Pi());
      EXPECT_LT(std::abs(turn), 2 * vtkMath::Pi() / c.n + 0.1) << "point " << i;
    }
  }
}

TEST(EmergencyProfilePeer, TheSurfacesBoundaryLoopsAreTheBottomCurveAndVtksSplineOnTheTopCurve) {
  const float up[3] = {0, 0, 1};
  auto bottom = Ellipse(20, 3.0, 2.4, 0.0, 0.0);
  auto top = Ellipse(36, 2.2, 1.8, 2.5, 0.2);
  ReversePoints(top, false);
  const xEmergencyProfile profile(bottom, top, up);
  const xSplineConnect* connect = profile.GetSplineConnect();
  ASSERT_NE(connect, nullptr);
  vtkPolyData* mesh = profile.GetProfileMesh();
  const vtkIdType rows = 20;
  const vtkIdType R = 25;
  ASSERT_EQ(mesh->GetNumberOfPoints(), rows * (R + 1));
  EXPECT_EQ(mesh->GetNumberOfPolys(), 2 * R * rows);

  const auto loops = BoundaryLoops(mesh);
  ASSERT_EQ(loops.size(), 2u) << "an open tube: two rims, nothing else";
  vtkPoints* low = At(loops[0], 0)[2] < At(loops[1], 0)[2] ? loops[0] : loops[1];
  vtkPoints* high = low == loops[0] ? loops[1] : loops[0];
  ASSERT_EQ(low->GetNumberOfPoints(), rows);
  ASSERT_EQ(high->GetNumberOfPoints(), rows);
  for (vtkIdType i = 0; i < rows; ++i) {
    double nearest = 1e300;
    for (vtkIdType k = 0; k < rows; ++k) nearest = std::min(nearest, Distance(At(low, i), At(bottom, k)));
    EXPECT_LT(nearest, 1e-5) << "the lower rim is the bottom curve's points";
  }

  vtkPoints* ends = connect->GetEndSplinePoints();
  ASSERT_EQ(ends->GetNumberOfPoints(), 10);
  for (vtkIdType i = 0; i < ends->GetNumberOfPoints(); ++i) {
    double d = 0;
    PositionOnLoop(profile.GetTopPoints(), At(ends, i), &d);
    EXPECT_LT(d, 1e-4) << "end sample " << i << " on the profile's top curve";
  }
  vtkNew<vtkParametricSpline> reference;  // cardinal splines by default
  reference->SetPoints(ends);
  reference->ClosedOn();
  reference->ParameterizeByLengthOn();
  const std::vector<double> s = RelativeLengths(profile.GetBottomPoints());
  for (vtkIdType i = 0; i < rows; ++i) {
    const P3 e = At(mesh->GetPoints(), i * (R + 1) + R);
    P3 r;
    double u[3] = {s[size_t(i)], 0, 0};
    double du[9];
    reference->Evaluate(u, r.data(), du);
    EXPECT_LT(Distance(e, r), 1e-3) << "column " << i << " ends on VTK's spline";
    double d = 0;
    PositionOnLoop(top, e, &d);
    EXPECT_LT(d, 0.05) << "and so close to the top curve";
    double nearest = 1e300;
    for (vtkIdType k = 0; k < rows; ++k) nearest = std::min(nearest, Distance(At(high, k), e));
    EXPECT_LT(nearest, 1e-6) << "the upper rim is those ends";
  }
}

TEST(EmergencyProfilePeer, ShortCurvesGiveAnEmptySurface) {
  const float up[3] = {0, 0, 1};
  auto bottom = stitchtest::Circle(16, 3.0f, 0.0f);
  auto twoPoints = stitchtest::Circle(2, 2.0f, 2.5f);
  const xEmergencyProfile noLine(bottom, twoPoints, up);
  EXPECT_EQ(noLine.GetProfileMesh()->GetNumberOfCells(), 0);
  EXPECT_EQ(noLine.GetSplineConnect(), nullptr);
  const xEmergencyProfile noBottom(nullptr, bottom, up);
  EXPECT_EQ(noBottom.GetProfileMesh()->GetNumberOfCells(), 0);
}
