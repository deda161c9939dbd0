// The band between two boundary loops: its size, that the window of the dense loop's walk reaches
// every point of a sparse one, which loop is taken, the appended form and the rows.

#include "StitcherLoops.h"
#include "xBoundaryStitcher.h"

#include <gtest/gtest.h>

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkPolyData.h>

#include <cmath>
#include <set>

namespace {

const float kUp[3] = {0, 0, 1};

// The band's points that lie on the circle of radius r (within tol).
int PointsOnCircle(vtkPolyData* mesh, double r, double tol = 1e-4) {
  int n = 0;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    if (std::abs(std::hypot(p[0], p[1]) - r) < tol) ++n;
  }
  return n;
}

// Every triangle's normal along +z or along -z: the band keeps one winding all round.
void ExpectOneWinding(vtkPolyData* band) {
  int up = 0;
  int down = 0;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < band->GetNumberOfCells(); ++c) {
    band->GetCellPoints(c, ids);
    ASSERT_EQ(ids->GetNumberOfIds(), 3);
    double a[3], b[3], d[3];
    band->GetPoint(ids->GetId(0), a);
    band->GetPoint(ids->GetId(1), b);
    band->GetPoint(ids->GetId(2), d);
    const double nz = (b[0] - a[0]) * (d[1] - a[1]) - (b[1] - a[1]) * (d[0] - a[0]);
    if (nz > 1e-9) ++up;
    if (nz < -1e-9) ++down;
  }
  EXPECT_TRUE(up == 0 || down == 0) << up << " up, " << down << " down";
  EXPECT_GT(up + down, 0);
}

}  // namespace

TEST(BoundaryStitcher, LoopCountsGiveBandSizes) {
  struct Case {
    int outer, inner;
  };
  for (const Case c : {Case{8, 8}, Case{100, 10}, Case{10, 100}, Case{7, 5}, Case{64, 63}}) {
    SCOPED_TRACE(::testing::Message() << c.outer << " against " << c.inner);
    auto outer = stitchtest::Circle(c.outer, 2.0f, 0.0f);
    auto inner = stitchtest::Circle(c.inner, 1.0f, 0.0f);
    vtkNew<vtkPolyData> band;
    ASSERT_TRUE(xBoundaryStitcher(kUp, 1.0f, 1).StitchLoops(outer, inner, band));
    EXPECT_EQ(band->GetNumberOfPolys(), c.outer + c.inner) << "one triangle per step of either closed loop";
    EXPECT_EQ(band->GetNumberOfPoints(), c.outer + c.inner) << "the duplicates merged";
    EXPECT_EQ(PointsOnCircle(band, 2.0), c.outer) << "every outer point in the band";
    EXPECT_EQ(PointsOnCircle(band, 1.0), c.inner) << "every inner point reached";
    ExpectOneWinding(band);
    EXPECT_EQ(outer->GetNumberOfPoints(), c.outer) << "the loops stay as they were";
  }
}

TEST(BoundaryStitcher, DenseLoopReachesEverySparsePointWhereverItStarts) {
  // The sparse loop turned so that its start is far from the dense one's: the start match and the
  // forward window still visit every point once.
  auto dense = stitchtest::Circle(100, 2.0f, 0.0f);
  auto sparse = stitchtest::Circle(10, 1.0f, 0.5f);
  RotatePointOrder(sparse, 4);
  ReversePoints(sparse, false);
  vtkNew<vtkPolyData> band;
  ASSERT_TRUE(xBoundaryStitcher(kUp, 1.0f, 1).StitchLoops(sparse, dense, band));
  EXPECT_EQ(band->GetNumberOfPolys(), 110);
  EXPECT_EQ(PointsOnCircle(band, 1.0), 10);
  // No triangle spans more than a tenth of the circle: the band does not twist.
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < band->GetNumberOfCells(); ++c) {
    band->GetCellPoints(c, ids);
    double a[3], b[3];
    for (int e = 0; e < 3; ++e) {
      band->GetPoint(ids->GetId(e), a);
      band->GetPoint(ids->GetId((e + 1) % 3), b);
      const double turn = std::abs(std::remainder(std::atan2(a[1], a[0]) - std::atan2(b[1], b[0]), 2 * M_PI));
      EXPECT_LE(turn, 2 * M_PI / 10 + 1e-6);
    }
  }
}

TEST(BoundaryStitcher, MeshesGiveTheirLoopsAndAppendJoinsAll) {
  auto a = stitchtest::Disc(12, 2.0f, 0.0f, -0.5f);
  auto b = stitchtest::Disc(9, 1.5f, 1.0f, 0.5f);
  const xBoundaryStitcher stitcher(kUp, 1.0f, 1);
  vtkNew<vtkPolyData> band;
  ASSERT_TRUE(stitcher.Stitch(a, b, band, false));
  EXPECT_EQ(band->GetNumberOfPolys(), 21);
  EXPECT_EQ(band->GetNumberOfPoints(), 21);

  vtkNew<vtkPolyData> all;
  ASSERT_TRUE(stitcher.Stitch(a, b, all, true));
  EXPECT_EQ(all->GetNumberOfPolys(), 12 + 9 + 21);
  EXPECT_EQ(all->GetNumberOfPoints(), 13 + 10) << "band, a and b share their rims";
  EXPECT_EQ(a->GetNumberOfPolys(), 12) << "a is not changed";

  vtkNew<vtkPolyData> flat;
  vtkNew<vtkPolyData> untouched;
  EXPECT_FALSE(stitcher.Stitch(a, all, untouched, false)) << "a closed mesh has no loop";
  EXPECT_EQ(untouched->GetNumberOfPoints(), 0);
  EXPECT_FALSE(stitcher.Stitch(a, flat, untouched, false));
}

TEST(BoundaryStitcher, LongestLoopOrTheOneNearestTheStart) {
  // a holds two discs: a wide one of 16 rim points and a small one of 6 far off.
  auto wide = stitchtest::Disc(16, 2.0f, 0.0f, -0.5f);
  auto small = stitchtest::Disc(6, 0.5f, 0.0f, -0.2f);
  for (vtkIdType i = 0; i < small->GetNumberOfPoints(); ++i) {
    double p[3];
    small->GetPoint(i, p);
    small->GetPoints()->SetPoint(i, p[0] + 10, p[1], p[2]);
  }
  vtkNew<vtkAppendPolyData> join;
  join->AddInputData(wide);
  join->AddInputData(small);
  join->Update();
  auto b = stitchtest::Disc(8, 1.0f, 1.0f, 0.5f);
  const xBoundaryStitcher stitcher(kUp, 1.0f, 1);
  vtkNew<vtkPolyData> band;
  ASSERT_TRUE(stitcher.Stitch(join->GetOutput(), b, band, false));
  EXPECT_EQ(band->GetNumberOfPolys(), 16 + 8) << "the longest loop without a start";
  const float nearSmall[3] = {10.5f, 0.0f, 0.0f};
  ASSERT_TRUE(stitcher.Stitch(join->GetOutput(), b, band, false, nearSmall));
  EXPECT_EQ(band->GetNumberOfPolys(), 8 + 6) << "the loop passing nearest to the start";
}

TEST(BoundaryStitcher, RowsSplitEachTriangleAlongTheCurves) {
  auto outer = stitchtest::Circle(8, 2.0f, 0.0f);
  auto inner = stitchtest::Circle(8, 1.0f, 1.0f);
  for (const int rows : {1, 2, 4}) {
    SCOPED_TRACE(rows);
    vtkNew<vtkPolyData> band;
    ASSERT_TRUE(xBoundaryStitcher(kUp, 2.0f, rows).StitchLoops(outer, inner, band));
    EXPECT_EQ(band->GetNumberOfPolys(), 16 * (2 * rows - 1));
    // The curves leave along the direction first (t^2 on the sideways part): the middle row's
    // points lie inside the cone between the two circles' straight lines.
    double bounds[6];
    band->GetBounds(bounds);
    EXPECT_NEAR(bounds[4], 0.0, 1e-6);
    EXPECT_NEAR(bounds[5], 1.0, 1e-6);
    ExpectOneWinding(band);
  }
}
