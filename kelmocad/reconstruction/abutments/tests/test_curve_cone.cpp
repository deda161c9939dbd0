// The taper over a lower boundary and the rounded band to it: a circle gives its radius in every
// direction and the apex distance R / tan alpha, the taper narrows below the curve and leaves the
// prism above it alone, a curve the first ray misses leaves that sample on the axis, and the band
// between two loops has the laid-out size, closes on itself, is bounded by exactly the two loops
// and refuses loops of different counts.
#include "xCurveCone.h"
#include "xRoundConnect.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkFeatureEdges.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataConnectivityFilter.h>

#include <array>
#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

// A closed circle about the x axis through centre, at x = centre x + height.
vtkNew<vtkPoints> Circle(const float centre[3], double radius, double height, int count) {
  vtkNew<vtkPoints> loop;
  for (int i = 0; i <= count; ++i) {
    const double a = 2 * kPi * (i % count) / count;
    loop->InsertNextPoint(centre[0] + height, centre[1] + radius * std::cos(a), centre[2] + radius * std::sin(a));
  }
  return loop;
}

}  // namespace

TEST(CurveCone, ACircleGivesItsRadiusEverywhereAndTheApexAtRadiusOverTanAlpha) {
  const float c[3] = {1.0f, -2.0f, 0.5f};
  vtkNew<vtkPoints> loop = Circle(c, 2.0, 1.0, 200);
  xCurveCone cone(c, loop, 5000);
  for (vtkIdType j = 0; j < loop->GetNumberOfPoints(); ++j) ASSERT_FLOAT_EQ(loop->GetPoint(j)[0], c[0]) << "flattened";
  for (int i = 0; i < cone.GetSampleCount(); i += 7) {
    ASSERT_NEAR(cone.GetRadius(i), 2.0, 1e-3) << i;
    ASSERT_NEAR(cone.GetHeight(i), 1.0, 1e-5) << i;
  }
  EXPECT_NEAR(cone.GetMaxRadius(), 2.0, 1e-3);
  EXPECT_NEAR(cone.GetApexDistance(), 2.0 / std::tan(9 * kPi / 180), 0.01);
  EXPECT_NEAR(cone.GetApexDistance(), 12.63, 0.01);
  const double inside[3] = {c[0], c[1] + 1.0, c[2]};
  EXPECT_NEAR(cone.RadialDistance(inside), -1.0, 1e-3);
  const double far[3] = {c[0] + 7.0, c[1], c[2] + 3.5};
  EXPECT_NEAR(cone.DistanceToCurve(far), 1.5, 1e-3) << "measured in the YZ plane";
  const double onAxis[3] = {c[0] + 3.0, c[1], c[2]};
  EXPECT_EQ(cone.DirectionIndex(onAxis), 0);
  const double quarter[3] = {c[0], c[1], c[2] + 1.0};
  EXPECT_EQ(cone.DirectionIndex(quarter), int(std::lround(0.25 * 4999)));
}

TEST(CurveCone, TheTaperNarrowsBelowTheCurveAndLeavesThePrismAbove) {
  const float c[3] = {0, 0, 0};
  vtkNew<vtkPoints> loop = Circle(c, 2.0, 1.0, 200);
  xCurveCone cone(c, loop, 5000);
  cone.SetAngle(float(3 * kPi / 180));
  const double A = cone.GetApexDistance();
  EXPECT_NEAR(A, 2.0 / std::tan(3 * kPi / 180), 0.05) << "steeper than 9 degrees";
  struct Case {
    double x, y, expected;
  };
  // Above the curve's height (x > 1) h = 1; half way to the apex the taper halves the radius.
  for (const Case& k : {Case{1.5, 1.0, -1.0}, Case{5.0, 2.5, 0.5}, Case{1.0 - A / 2, 0.5, -1.0},
                        Case{1.0 - A / 2, 1.0, 0.0}, Case{1.0 - 0.75 * A, 0.25, -1.0}}) {
    SCOPED_TRACE(k.x);
    const double p[3] = {k.x, k.y, 0};
    double out[3] = {-99, 0, 0};
    EXPECT_NEAR(cone.Project(p, out), k.expected, 2e-3);
    EXPECT_EQ(out[0], -99) << "x is the caller's";
  }
  const double beyond[3] = {1.0 - A - 1.0, 0.1, 0};
  double out[3];
  EXPECT_GT(cone.Project(beyond, out), 1e30f) << "past the apex nothing is inside";
}

TEST(CurveCone, ARayThatCrossesNothingFirstLeavesItsSampleOnTheAxis) {
  // A square beside the centre (y from -3 to -1): the first ray (+y) misses it.
  const float c[3] = {0, 0, 0};
  vtkNew<vtkPoints> loop;
  for (const auto& q : {std::array<double, 2>{-3, -1}, {-1, -1}, {-1, 1}, {-3, 1}, {-3, -1}})
    loop->InsertNextPoint(0.5, q[0], q[1]);
  xCurveCone cone(c, loop, 400);
  EXPECT_EQ(cone.GetRadius(0), 0.0f);
  EXPECT_EQ(cone.GetHeight(0), 0.0f);
  // The ray along -y crosses the square's near side first... or its far one: both lie on it.
  const int back = int(std::lround(0.5 * 399));
  EXPECT_GE(cone.GetRadius(back), 1.0f - 1e-4f);
  EXPECT_LE(cone.GetRadius(back), 3.0f + 1e-4f);
  EXPECT_NEAR(cone.GetHeight(back), 0.5, 1e-5);
  for (int i = 0; i < cone.GetSampleCount(); ++i) ASSERT_TRUE(std::isfinite(cone.GetRadius(i))) << i;
  EXPECT_GT(cone.GetMaxRadius(), 1.0f);
}

TEST(RoundConnect, TheBandHasItsLaidOutSizeAndClosesOnItself) {
  const float c[3] = {0, 0, 0};
  vtkNew<vtkPoints> a = Circle(c, 1.0, 0.0, 4);
  vtkNew<vtkPoints> b = Circle(c, 2.0, 1.0, 4);
  const float d[3] = {1, 0, 0};
  vtkNew<vtkPolyData> band;
  xRoundConnect connect(band, a, b, d, 0.3f, 20);
  EXPECT_EQ(band->GetNumberOfPoints(), 84);
  EXPECT_EQ(band->GetNumberOfPolys(), 160);
  // Column 0's triangles close the band on column 3 (points 63 ... 83).
  vtkNew<vtkIdList> ids;
  band->GetCellPoints(0, ids);
  EXPECT_EQ(ids->GetId(0), 1);
  EXPECT_EQ(ids->GetId(1), 0);
  EXPECT_EQ(ids->GetId(2), 63);
}

TEST(RoundConnect, TheBandLeavesAlongTheDirectionAndIsBoundedByTheTwoLoops) {
  const float c[3] = {0, 0, 0};
  vtkNew<vtkPoints> rim = Circle(c, 2.4, -0.5, 90);
  vtkNew<vtkPoints> boundary = Circle(c, 3.0, 0.0, 90);
  const float d[3] = {-1, 0, 0};
  vtkNew<vtkPolyData> band;
  xRoundConnect connect(band, rim, boundary, d, 0.5f, 20);
  connect.Build();
  ASSERT_EQ(band->GetNumberOfPoints(), 90 * 21);
  for (vtkIdType i = 0; i < 90; ++i) {
    SCOPED_TRACE(i);
    double start[3], end[3], next[3];
    band->GetPoint(i * 21, start);
    band->GetPoint(i * 21 + 20, end);
    band->GetPoint(i * 21 + 1, next);
    ASSERT_NEAR(start[0], -0.5, 1e-6);
    ASSERT_NEAR(std::hypot(start[1], start[2]), 2.4, 1e-5);
    ASSERT_NEAR(end[0], 0.0, 1e-6);
    ASSERT_NEAR(std::hypot(end[1], end[2]), 3.0, 1e-5);
    // The first step runs along the axis (the direction's line), not outwards.
    ASSERT_NEAR(std::hypot(next[1], next[2]), 2.4, 1e-5);
    ASSERT_GT(next[0], start[0]);
  }
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(band);
  edges->BoundaryEdgesOn();
  edges->NonManifoldEdgesOn();
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  vtkNew<vtkPolyDataConnectivityFilter> loops;
  loops->SetInputConnection(edges->GetOutputPort());
  loops->SetExtractionModeToAllRegions();
  loops->Update();
  EXPECT_EQ(loops->GetNumberOfExtractedRegions(), 2);
  EXPECT_EQ(edges->GetOutput()->GetNumberOfCells(), 180) << "the two loops' edges and nothing non-manifold";
}

TEST(RoundConnect, LoopsOfDifferentCountsGiveAnEmptyBand) {
  const float c[3] = {0, 0, 0};
  vtkNew<vtkPoints> a = Circle(c, 1.0, 0.0, 4);
  vtkNew<vtkPoints> b = Circle(c, 2.0, 1.0, 6);
  const float d[3] = {1, 0, 0};
  vtkNew<vtkPolyData> band;
  xRoundConnect connect(band, a, b, d, 0.3f, 20);
  connect.Build();
  EXPECT_FALSE(connect.IsValid());
  EXPECT_EQ(band->GetNumberOfPoints(), 0);
  EXPECT_EQ(band->GetNumberOfPolys(), 0);
}
