// The emergence profile judged by VTK: its tube's columns start on the border's (resampled)
// vertices and end on VTK's closed cardinal spline (vtkParametricSpline, by length) through the
// tube's end samples, which lie on the emergence line; rows given in opposite windings and from
// different starts still join points that face each other.

#include "../../crownbridge/tests/StitcherLoops.h"
#include "xEmergencyProfile.h"
#include "xSplineConnect.h"

#include <gtest/gtest.h>

#include <vtkLine.h>
#include <vtkMath.h>
#include <vtkParametricSpline.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>

namespace {

// Distance from p to the closed polyline through points.
double DistanceToLoop(vtkPoints* points, const double p[3]) {
  double best = 1e300;
  const vtkIdType n = points->GetNumberOfPoints();
  for (vtkIdType i = 0; i < n; ++i) {
    double a[3], b[3], t, closest[3];
    points->GetPoint(i, a);
    points->GetPoint((i + 1) % n, b);
    best = std::min(best, vtkLine::DistanceToLine(p, a, b, t, closest));
  }
  return std::sqrt(best);
}

double Angle(const double p[3]) { return std::atan2(p[1], p[0]); }

}  // namespace

TEST(EmergencyProfilePeer, ColumnsRunFromTheBorderToVtksSplineOnTheLine) {
  const float up[3] = {0, 0, 1};
  auto border = stitchtest::ClosedCircle(16, 3.0f, 0.0f);  // closed rows are taken as well
  auto line = stitchtest::Circle(24, 2.0f, 2.5f);
  // The line clockwise and started a third of the way round.
  ReversePoints(line, false);
  RotatePointOrder(line, 8);
  xEmergencyProfile profile(border, line, up);
  const xSplineConnect* connect = profile.GetSplineConnect();
  ASSERT_NE(connect, nullptr);
  vtkPolyData* mesh = profile.GetProfileMesh();
  const vtkIdType rows = 24;  // the longer row's count
  const vtkIdType R = 25;
  ASSERT_EQ(mesh->GetNumberOfPoints(), rows * (R + 1));
  EXPECT_EQ(mesh->GetNumberOfPolys(), 2 * R * rows);

  vtkPoints* ends = connect->GetEndSplinePoints();
  ASSERT_EQ(ends->GetNumberOfPoints(), 10);
  for (vtkIdType i = 0; i < ends->GetNumberOfPoints(); ++i) {
    double e[3];
    ends->GetPoint(i, e);
    EXPECT_LT(DistanceToLoop(line, e), 1e-4) << "end sample " << i << " on the emergence line";
  }
  vtkNew<vtkParametricSpline> reference;  // cardinal splines by default
  reference->SetPoints(ends);
  reference->ClosedOn();
  reference->ParameterizeByLengthOn();
  // The columns' start points: the resampled border, whose relative lengths the ends follow.
  vtkNew<vtkPoints> starts;
  for (vtkIdType i = 0; i < rows; ++i) starts->InsertNextPoint(mesh->GetPoint(i * (R + 1)));
  const double perimeter = PolylineLength(starts, true);
  double walked = 0;
  for (vtkIdType i = 0; i < rows; ++i) {
    double s[3], e[3], r[3];
    starts->GetPoint(i, s);
    if (i > 0) walked += std::sqrt(vtkMath::Distance2BetweenPoints(starts->GetPoint(i - 1), s));
    EXPECT_LT(DistanceToLoop(border, s), 1e-4) << "column " << i << " starts on the border";
    EXPECT_NEAR(s[2], 0.0, 1e-5);
    mesh->GetPoint(i * (R + 1) + R, e);
    double u[3] = {walked / perimeter, 0, 0};
    reference->Evaluate(u, r, nullptr);
    EXPECT_LT(std::sqrt(vtkMath::Distance2BetweenPoints(e, r)), 1e-3) << "column " << i << " ends on VTK's spline";
    // Facing points: the column turns by far less than a segment of the border.
    const double turn = std::remainder(Angle(e) - Angle(s), 2.0 * vtkMath::Pi());
    EXPECT_LT(std::abs(turn), 2.0 * vtkMath::Pi() / 16) << "column " << i;
  }
}

TEST(EmergencyProfilePeer, ShortRowsGiveAnEmptySurface) {
  const float up[3] = {0, 0, 1};
  auto border = stitchtest::Circle(16, 3.0f, 0.0f);
  auto twoPoints = stitchtest::Circle(2, 2.0f, 2.5f);
  const xEmergencyProfile noLine(border, twoPoints, up);
  EXPECT_EQ(noLine.GetProfileMesh()->GetNumberOfCells(), 0);
  EXPECT_EQ(noLine.GetSplineConnect(), nullptr);
  const xEmergencyProfile noBorder(nullptr, border, up);
  EXPECT_EQ(noBorder.GetProfileMesh()->GetNumberOfCells(), 0);
}
