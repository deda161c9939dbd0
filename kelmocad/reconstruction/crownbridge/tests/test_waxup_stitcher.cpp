// The waxup stitcher: when a waxup counts as one piece per tooth, the hole radii between close
// bottoms, the seam smoothing's fixed points, measuring and opening the waxup over its bottoms,
// the merge onto the bottom loops and the stitch that closes it.
#include "WaxupFixture.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xMeshMeasures.h"
#include "xWaxupStitcher.h"

#include <gtest/gtest.h>

#include <vtkIdList.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkPolyDataConnectivityFilter.h>
#include <vtkPlaneSource.h>
#include <vtkMath.h>
#include <vtkPointLocator.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSTLReader.h>
#include <vtkStaticCleanPolyData.h>

#include <cmath>
#include <string>

using waxupfixture::Fixture;

namespace {

// A flat grid of 1 mm cells in z = 0 over [0, 20] x [0, 20], lightly bumped when asked.
vtkSmartPointer<vtkPolyData> Grid(bool bumpy) {
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(0, 0, 0);
  plane->SetPoint1(20, 0, 0);
  plane->SetPoint2(0, 20, 0);
  plane->SetResolution(20, 20);
  auto mesh = shrinkfixture::Triangulated(plane);
  if (bumpy)
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
      double p[3];
      mesh->GetPoint(i, p);
      mesh->GetPoints()->SetPoint(i, p[0], p[1], 0.3 * std::sin(1.7 * p[0]) * std::cos(1.3 * p[1]));
    }
  return mesh;
}

vtkIdType GridId(int x, int y) { return static_cast<vtkIdType>(y) * 21 + x; }

std::vector<xWaxupStitcher::Point> Centres(double shiftSecond = 0.0) {
  return {{0, 0, 2}, {float(20 + shiftSecond), 0, 2}};
}

// The distance of p from the circle of radius r about the z axis through (cx, 0, z).
double CircleDistance(const double p[3], double cx, double r, double z) {
  const double radial = std::hypot(p[0] - cx, p[1]) - r;
  return std::hypot(radial, p[2] - z);
}

}  // namespace

TEST(WaxupStitcher, SplitPerToothNeedsOnePieceNearEachPlannedTooth) {
  Fixture f;
  const std::vector<const xToothInfo*> teeth{f.record.FindToothById(0), f.record.FindToothById(1)};
  struct Case {
    const char* name;
    double moved;  // the second ball's shift along x
    std::vector<xWaxupStitcher::Point> centres;
    bool callbacks;
    bool split;
  };
  const std::vector<Case> cases{
      {"one ball per tooth", 0, Centres(), true, true},
      {"one ball moved 11 mm off its tooth", 11, Centres(), true, false},
      {"one ball moved 9 mm", 9, Centres(), true, true},
      {"two pieces, three teeth", 0, {{0, 0, 2}, {10, 0, 2}, {20, 0, 2}}, true, false},
      {"no callbacks", 0, Centres(), false, false},
  };
  for (const Case& c : cases) {
    f.waxup->SetMesh(waxupfixture::Balls(c.moved), false);
    xWaxupStitcher stitcher(f.waxup.get(), f.record.GetBottoms());
    if (c.callbacks) {
      stitcher.TeethCallback = [&teeth] { return teeth; };
      stitcher.ToothCentresCallback = [&c] { return c.centres; };
    }
    EXPECT_EQ(stitcher.IsSplitPerTooth(), c.split) << c.name;
  }
}

TEST(WaxupStitcher, HoleRadiiShrinkToTheGapBetweenBottomsWithProfiles) {
  auto grid = Grid(false);
  struct Case {
    const char* name;
    std::vector<int> teeth;
    int profileFlag;  // NoProfileFlags of every entry
    float expected;
  };
  // Hits 4 mm apart along the grid row: 0.425 x 4 = 1.7 for bottoms with profiles.
  for (const Case& c : std::vector<Case>{{"two with profiles", {3, 5}, 0, 1.7f},
                                         {"two without", {3, 5}, 1, 3.0f},
                                         {"a single bottom keeps its radius", {3}, 0, 3.0f}}) {
    xWaxupStitcher stitcher(nullptr, {});
    for (size_t i = 0; i < c.teeth.size(); ++i) {
      xWaxupStitcher::BottomEntry entry;
      entry.hitId = GridId(8 + 4 * static_cast<int>(i), 10);
      entry.radius1 = entry.radius2 = 3.0f;
      stitcher.BottomTable[c.teeth[i]] = entry;
      stitcher.NoProfileFlags[c.teeth[i]] = c.profileFlag;
    }
    stitcher.LimitHoleRadii(grid);
    ASSERT_EQ(stitcher.HoleTable.size(), c.teeth.size()) << c.name;
    for (const auto& hole : stitcher.HoleTable) {
      EXPECT_NEAR(hole.second.radius, c.expected, 1e-4) << c.name;
      EXPECT_EQ(hole.second.pointId, stitcher.BottomTable.at(hole.first).hitId) << c.name;
    }
  }
}

TEST(WaxupStitcher, SmoothSeamKeepsTheSeamAndEverythingFromTheLimitOn) {
  auto grid = Grid(true);
  vtkNew<vtkPolyData> before;
  before->DeepCopy(grid);
  xWaxupStitcher stitcher(nullptr, {});
  stitcher.AverageEdgeLength = 1.0f;
  stitcher.StitchFalloff = 2.0f;  // L = 5 edges of 1 mm along the rows
  stitcher.SmoothSeam(grid);
  for (vtkIdType i = 0; i < grid->GetNumberOfPoints(); ++i)
    ASSERT_EQ(grid->GetPoint(i)[2], before->GetPoint(i)[2]) << "without seam nothing moves";

  for (int x = 0; x <= 20; ++x) stitcher.SeamIds->InsertNextId(GridId(x, 10));
  stitcher.SeamSmoothingPasses = 0;
  stitcher.SmoothSeam(grid);
  for (vtkIdType i = 0; i < grid->GetNumberOfPoints(); ++i)
    ASSERT_EQ(grid->GetPoint(i)[2], before->GetPoint(i)[2]) << "no passes leave the band where it was";
  stitcher.SeamSmoothingPasses = 10;
  stitcher.SmoothSeam(grid);
  int moved = 0;
  for (int y = 0; y <= 20; ++y)
    for (int x = 0; x <= 20; ++x) {
      const vtkIdType id = GridId(x, y);
      double now[3], was[3];
      grid->GetPoint(id, now);
      before->GetPoint(id, was);
      const double shift = std::sqrt(vtkMath::Distance2BetweenPoints(now, was));
      // Edge distance from the seam row: diagonals make it at most |y - 10| * sqrt 2, at least |y - 10|.
      if (y == 10 || std::abs(y - 10) >= 5) {
        EXPECT_EQ(shift, 0.0) << "row " << y << " column " << x;
      } else if (shift > 1e-4) {
        ++moved;
      }
    }
  EXPECT_GT(moved, 20) << "the band between seam and limit is smoothed";
}

TEST(WaxupStitcher, MeasureSkipsABottomWhoseAxisMissesTheWaxup) {
  Fixture f;
  // Only the first ball: the second bottom's axis runs past the waxup.
  f.waxup->SetMesh(shrinkfixture::Ball(0, 2, 4.5), false);
  vtkNew<vtkPolyData> mesh;
  f.waxup->GetWorldMesh(mesh);
  xWaxupStitcher stitcher(f.waxup.get(), f.record.GetBottoms());
  stitcher.MeasureBottoms(mesh);
  ASSERT_EQ(stitcher.BottomTable.size(), 1u);
  const auto& measured = stitcher.BottomTable.begin()->second;
  EXPECT_EQ(stitcher.BottomTable.begin()->first, 0);
  EXPECT_NEAR(measured.radius1, waxupfixture::kMarginRadius, 0.01) << "the 48-gon's perimeter radius";
  double hit[3];
  mesh->GetPoint(measured.hitId, hit);
  EXPECT_LT(std::hypot(hit[0], hit[1]), 1.0) << "the hit lies on the axis, under the ball";
  EXPECT_LT(hit[2], -2.0);
  EXPECT_EQ(measured.ringCount, stitcher.RingSamples);
  ASSERT_EQ(measured.ring->GetNumberOfPoints(), stitcher.RingSamples);
  for (vtkIdType i = 0; i < measured.ring->GetNumberOfPoints(); ++i) {
    double p[3];
    measured.ring->GetPoint(i, p);
    EXPECT_LT(CircleDistance(p, 0, 3, 0.025 - stitcher.BottomOffset), 0.03) << "ring point " << i;
  }
  EXPECT_EQ(stitcher.SeamIds->GetNumberOfIds(), 1);
  EXPECT_NEAR(stitcher.MeanBottomRadius, waxupfixture::kMarginRadius, 0.01)
      << "both loops measured, the missed one too, over the two bottoms of the map";
}

TEST(WaxupStitcher, MergeOpensTheWaxupOverEachBottomAndPullsItsRimsOntoTheLoops) {
  Fixture f;
  vtkNew<vtkPolyData> merged;
  xWaxupStitcher stitcher(f.waxup.get(), f.record.GetBottoms());
  stitcher.Merge(merged, 0.8f, 0.05f, false);
  ASSERT_GT(merged->GetNumberOfPolys(), 0);
  EXPECT_EQ(stitcher.NoProfileFlags, (std::map<int, int>{{0, 1}, {1, 1}}));
  vtkNew<vtkPolyData> loops;
  ExtractBoundaryLoops(merged, loops);
  ASSERT_GT(loops->GetNumberOfPoints(), 0) << "opened";
  // Every rim point lies on one of the bottom loops lifted by the stitching offset, and each
  // loop has its rim.
  int onLoop[2] = {0, 0};
  for (vtkIdType i = 0; i < loops->GetNumberOfPoints(); ++i) {
    const double* p = loops->GetPoint(i);
    const double d0 = CircleDistance(p, 0, 3, 0.05), d1 = CircleDistance(p, 20, 3, 0.05);
    EXPECT_LT(std::min(d0, d1), 0.05 + 0.08) << "rim point " << i;
    ++onLoop[d0 < d1 ? 0 : 1];
  }
  EXPECT_GT(onLoop[0], 20);
  EXPECT_GT(onLoop[1], 20);
  EXPECT_EQ(stitcher.BottomTable.size(), 2u);
  EXPECT_GT(stitcher.SeamIds->GetNumberOfIds(), 0) << "the seam is the rims";
  // A mesh without boundary leaves no seam behind that would name points of another mesh.
  stitcher.RecordBoundaryIds(shrinkfixture::Ball(0, 0, 3));
  EXPECT_EQ(stitcher.SeamIds->GetNumberOfIds(), 0);
}

TEST(WaxupStitcher, CutAtBottomsWithoutBottomsGivesTheWaxupAndWithThemOneClosedShell) {
  Fixture f;
  {
    vtkNew<vtkPolyData> mesh;
    xWaxupStitcher stitcher(f.waxup.get(), {});
    stitcher.CutAtBottoms(mesh, false);
    EXPECT_EQ(mesh->GetNumberOfPoints(), f.waxup->GetMesh()->GetNumberOfPoints());
    EXPECT_EQ(mesh->GetNumberOfPolys(), f.waxup->GetMesh()->GetNumberOfPolys());
  }
  vtkNew<vtkPolyData> merged;
  xWaxupStitcher(f.waxup.get(), f.record.GetBottoms()).Merge(merged, 0.8f, 0.05f, false);
  f.waxup->SetMesh(merged, true);
  vtkNew<vtkPolyData> stitched;
  xWaxupStitcher(f.waxup.get(), f.record.GetBottoms()).CutAtBottoms(stitched, false);
  EXPECT_GT(stitched->GetNumberOfPolys(), merged->GetNumberOfPolys());
  EXPECT_EQ(shrinkfixture::BoundaryEdgeCount(stitched), 0) << "closed";
  EXPECT_GT(shrinkfixture::Volume(stitched), 0.0) << "facing outwards";
}

TEST(WaxupStitcher, SmallFragmentsGoAndAnOpenWaxupIsRebuiltClosedOverItsBottoms) {
  struct Case {
    double radius;  // the fragment's, next to a dome of radius 4: 4 % and 6 % of the area
    int regions;
  };
  for (const Case& c : std::vector<Case>{{0.816, 1}, {1.0105, 2}}) {
    auto main = shrinkfixture::Dome(0, 4);
    auto fragment = shrinkfixture::Dome(20, c.radius);
    std::vector<vtkPolyData*> parts{main, fragment};
    vtkNew<vtkPolyData> mesh;
    AppendMeshes(parts, mesh, false, false, false);
    EXPECT_FALSE(xWaxupStitcher::DropFragments(mesh)) << "both open";
    vtkNew<vtkPolyDataConnectivityFilter> regions;
    regions->SetInputData(mesh);
    regions->SetExtractionModeToAllRegions();
    regions->Update();
    EXPECT_EQ(regions->GetNumberOfExtractedRegions(), c.regions) << "fragment radius " << c.radius;
  }

  Fixture f;
  // The body over both stumps, open below z = 0.5.
  auto open = waxupfixture::Bar();
  vtkNew<vtkIdList> cell;
  vtkNew<vtkCellArray> kept;
  for (vtkIdType i = 0; i < open->GetNumberOfCells(); ++i) {
    open->GetCellPoints(i, cell);
    double low = 1e9;
    for (vtkIdType k = 0; k < cell->GetNumberOfIds(); ++k) low = std::min(low, open->GetPoint(cell->GetId(k))[2]);
    if (low >= 0.5) kept->InsertNextCell(cell);
  }
  open->SetPolys(kept);
  vtkNew<vtkPolyData> cleanOpen;
  CleanMesh(open, cleanOpen, false, false, false, "Mesh Clean");
  f.waxup->SetMesh(cleanOpen, false);
  vtkNew<vtkPolyData> rebuilt;
  xWaxupStitcher stitcher(f.waxup.get(), f.record.GetBottoms());
  stitcher.ReconstructWaxupSurface(rebuilt);
  ASSERT_GT(rebuilt->GetNumberOfPolys(), 0);
  EXPECT_EQ(shrinkfixture::BoundaryEdgeCount(rebuilt), 0) << "closed";
  EXPECT_EQ(stitcher.NoProfileFlags, (std::map<int, int>{{0, 1}, {1, 1}}));
  vtkNew<vtkImplicitPolyDataDistance> distance;
  distance->SetInput(rebuilt);
  // Away from its open rim (and the 1 mm band the rim smoothing relaxes before the rebuild),
  // where the closing surface bends in, the rebuilt surface follows the
  // designed one as closely as the Poisson mesher's triangles (some 30 point spacings across,
  // then decimated by three quarters) allow on a body of radius 6.
  double worst = 0;
  for (vtkIdType i = 0; i < cleanOpen->GetNumberOfPoints(); ++i)
    if (cleanOpen->GetPoint(i)[2] > 2.0)
      worst = std::max(worst, std::fabs(distance->EvaluateFunction(cleanOpen->GetPoint(i))));
  EXPECT_LT(worst, 0.6);
}

TEST(WaxupStitcher, ABottomWithoutLabelKeepsItsFlagAndLeavesTheOthersTheirOwnEntries) {
  Fixture f;
  // Tooth 14's bottom loses its object: only tooth 16 is measured, opened and stitched.
  f.runtime.document->DeleteObject(f.runtime.document->FindObject(f.record.CrownBottoms.at(0)->CreatedId), false);
  vtkNew<vtkPolyData> merged;
  xWaxupStitcher stitcher(f.waxup.get(), f.record.GetBottoms());
  stitcher.Merge(merged, 0.8f, 0.05f, false);
  EXPECT_EQ(stitcher.NoProfileFlags, (std::map<int, int>{{0, 1}, {1, 1}})) << "every bottom of the map has its flag";
  ASSERT_EQ(stitcher.BottomTable.size(), 1u);
  EXPECT_EQ(stitcher.BottomTable.begin()->first, 1);
  ASSERT_EQ(stitcher.HoleTable.count(1), 1u);
  vtkNew<vtkPolyData> loops;
  ExtractBoundaryLoops(merged, loops);
  ASSERT_GT(loops->GetNumberOfPoints(), 0);
  for (vtkIdType i = 0; i < loops->GetNumberOfPoints(); ++i)
    EXPECT_LT(CircleDistance(loops->GetPoint(i), 20, 3, 0.05), 0.13) << "the one rim is tooth 16's";

  f.waxup->SetMesh(merged, true);
  vtkNew<vtkPolyData> stitched;
  xWaxupStitcher(f.waxup.get(), f.record.GetBottoms()).CutAtBottoms(stitched, false);
  EXPECT_EQ(shrinkfixture::BoundaryEdgeCount(stitched), 0) << "closed on the bottom that is left";
}

// An imported waxup of three domes, open below, whose 6,524 triangles put its points some 0.5 mm
// apart: the Poisson octree refines no finer than its samples, so the rebuild through the bare
// points came out a few hundred triangles 3 mm across and was then decimated further.  The rebuild
// is closed, no coarser than the waxup and lies on it away from the open rim (where it bends in
// to close).
TEST(WaxupStitcher, RebuildOfASparseImportedWaxupKeepsItsResolutionAndShape) {
  const std::string here = __FILE__;
  vtkNew<vtkSTLReader> reader;
  reader->SetFileName((here.substr(0, here.find_last_of('/')) + "/data/waxup_three_domes.stl").c_str());
  vtkNew<vtkStaticCleanPolyData> clean;
  clean->SetInputConnection(reader->GetOutputPort());
  clean->Update();
  vtkNew<vtkPolyData> waxup;
  CleanMesh(clean->GetOutput(), waxup, false, false, false, "Mesh Clean");
  ASSERT_GT(waxup->GetNumberOfPolys(), 6000);
  ASSERT_GT(shrinkfixture::BoundaryEdgeCount(waxup), 0) << "open below";
  Fixture f;
  f.waxup->SetMesh(waxup, false);
  vtkNew<vtkPolyData> rebuilt;
  xWaxupStitcher stitcher(f.waxup.get(), {});
  stitcher.ReconstructWaxupSurface(rebuilt);
  ASSERT_GT(rebuilt->GetNumberOfPolys(), 0);
  EXPECT_EQ(shrinkfixture::BoundaryEdgeCount(rebuilt), 0) << "closed";
  const float sourceEdge = ComputeAverageEdgeLength(waxup, true);
  EXPECT_LE(ComputeAverageEdgeLength(rebuilt, true), sourceEdge) << "waxup mean edge " << sourceEdge;

  vtkNew<vtkPolyData> rim;
  ExtractBoundaryLoops(waxup, rim);
  ASSERT_GT(rim->GetNumberOfPoints(), 0);
  vtkNew<vtkPointLocator> nearRim;
  nearRim->SetDataSet(rim);
  nearRim->BuildLocator();
  vtkNew<vtkImplicitPolyDataDistance> distance;
  distance->SetInput(rebuilt);
  double worst = 0;
  vtkIdType measured = 0, off = 0;
  for (vtkIdType i = 0; i < waxup->GetNumberOfPoints(); ++i) {
    const double* p = waxup->GetPoint(i);
    double q[3];
    rim->GetPoint(nearRim->FindClosestPoint(p), q);
    if (std::sqrt(vtkMath::Distance2BetweenPoints(p, q)) < 2.0) continue;
    const double d = std::fabs(distance->EvaluateFunction(waxup->GetPoint(i)));
    worst = std::max(worst, d);
    off += d > 0.1;
    ++measured;
  }
  ASSERT_GT(measured, waxup->GetNumberOfPoints() / 2);
  // Within 0.1 mm all but a few points at the domes' sharpest bends, which the rebuild rounds.
  EXPECT_LT(off, measured / 50) << "of " << measured << " points more than 0.1 mm off";
  EXPECT_LT(worst, 0.4);
}
