// The waxup stitcher's per-tooth ways and rim repair: three crowns, one piece each, paired with
// their teeth by tooth id; a tooth without bottom keeps its piece, an implant site's is rebuilt;
// overlapping neighbours cut apart; the repair after the stitch leaves the rims where they were.
#include "MeshMeasures.h"
#include "ThreeCrowns.h"
#include "WaxupFixture.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xToothInfo.h"
#include "xWaxupStitcher.h"

#include <gtest/gtest.h>

#include <vtkIdList.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkMath.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <vector>

using waxupfixture::Fixture;

namespace {

double CircleDistance(const double p[3], double cx, double r, double z) {
  return std::hypot(std::hypot(p[0] - cx, p[1]) - r, p[2] - z);
}

}  // namespace

TEST(WaxupStitcherPieces, ThreeCrownsArePairedByToothIdAndOnlyTheBottomsPiecesAreJoined) {
  struct Case {
    const char* name;
    int middleType;  // 0: a crown without bottom, kept as it is; 1: an implant site, rebuilt
  };
  for (const Case& c : std::vector<Case>{{"crown without bottom", 0}, {"implant site", 1}}) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.waxup->SetMesh(threecrowns::ThreeBalls(), false);
    xToothInfo middle(QString("15"), "{lib}", c.middleType);
    middle.SetId(7);
    // Teeth in arch order; the ids are not positions: 0, 7, 1.
    const std::vector<const xToothInfo*> teeth{f.record.FindToothById(0), &middle, f.record.FindToothById(1)};
    xWaxupStitcher stitcher(f.waxup.get(), f.record.GetBottoms());
    stitcher.TeethCallback = [&teeth] { return teeth; };
    stitcher.ToothCentresCallback = [] {
      return std::vector<xWaxupStitcher::Point>{{0, 0, 2}, {10, 0, 2}, {20, 0, 2}};
    };
    ASSERT_TRUE(stitcher.IsSplitPerTooth());
    vtkNew<vtkPolyData> world;
    f.waxup->GetWorldMesh(world);
    stitcher.PairPiecesWithBottoms(world);
    ASSERT_EQ(stitcher.Pieces.size(), 3u);
    ASSERT_EQ(stitcher.Pieces.count(7), 1u);
    auto ball = threecrowns::FineBall(10);
    EXPECT_EQ(stitcher.Pieces.at(7)->GetNumberOfPoints(), ball->GetNumberOfPoints()) << "no bottom: kept";
    EXPECT_EQ(shrinkfixture::BoundaryEdgeCount(stitcher.Pieces.at(7)), 0);
    for (int id : {0, 1}) {
      vtkNew<vtkPolyData> rims;
      ExtractBoundaryLoops(stitcher.Pieces.at(id), rims);
      ASSERT_GT(rims->GetNumberOfPoints(), 20) << "tooth " << id << " opened at its bottom";
      const double cx = waxupfixture::kToothX[id];
      for (vtkIdType i = 0; i < rims->GetNumberOfPoints(); ++i)
        EXPECT_LT(CircleDistance(rims->GetPoint(i), cx, waxupfixture::kMarginRadius, 0.05), 0.05 + 0.08)
            << "tooth " << id << " rim point " << i;
    }
    stitcher.RebuildImplantPieces();
    vtkPolyData* rebuilt = stitcher.Pieces.at(7);
    EXPECT_EQ(shrinkfixture::BoundaryEdgeCount(rebuilt), 0) << "closed either way";
    if (c.middleType == 1) {
      EXPECT_NE(rebuilt->GetNumberOfPoints(), ball->GetNumberOfPoints()) << "rebuilt";
      // No neighbour's prism reaches it, so it is not trimmed: it follows the ball as closely as
      // the Poisson mesher's triangles (decimated by three quarters) allow.
      vtkNew<vtkImplicitPolyDataDistance> distance;
      distance->SetInput(rebuilt);
      double worst = 0;
      for (vtkIdType i = 0; i < ball->GetNumberOfPoints(); ++i)
        worst = std::max(worst, std::fabs(distance->EvaluateFunction(ball->GetPoint(i))));
      EXPECT_LT(worst, 0.6);
    } else {
      EXPECT_EQ(rebuilt->GetNumberOfPoints(), ball->GetNumberOfPoints()) << "not an implant site: untouched";
    }

    // The whole merge: three pieces, two rims on their bottoms, stitched by the waxup stitch into
    // closed shells.
    vtkNew<vtkPolyData> merged;
    xWaxupStitcher again(f.waxup.get(), f.record.GetBottoms());
    again.TeethCallback = stitcher.TeethCallback;
    again.ToothCentresCallback = stitcher.ToothCentresCallback;
    again.Merge(merged, 0.8f, 0.05f, false);
    EXPECT_EQ(vltest::RegionCount(merged), 3);
    EXPECT_TRUE(again.Pieces.empty());
    EXPECT_GT(again.SeamIds->GetNumberOfIds(), 0);
    f.waxup->SetMesh(merged, true);
    vtkNew<vtkPolyData> stitched;
    xWaxupStitcher(f.waxup.get(), f.record.GetBottoms()).CutAtBottoms(stitched, false);
    EXPECT_EQ(shrinkfixture::BoundaryEdgeCount(stitched), 0) << "closed";
  }
}

TEST(WaxupStitcherPieces, OverlappingNeighboursAreCutApartAndFewPiecesPassThrough) {
  Fixture f;
  xWaxupStitcher stitcher(f.waxup.get(), f.record.GetBottoms());
  {
    vtkNew<vtkPolyData> mesh;
    stitcher.SeparatePieces(mesh);
    EXPECT_EQ(mesh->GetNumberOfPoints(), 0) << "no pieces: the mesh as it was";
  }
  {
    stitcher.Pieces[3] = shrinkfixture::Ball(0, 0, 3);
    vtkNew<vtkPolyData> mesh;
    stitcher.SeparatePieces(mesh);
    EXPECT_EQ(mesh->GetNumberOfPoints(), shrinkfixture::Ball(0, 0, 3)->GetNumberOfPoints()) << "one piece";
    EXPECT_TRUE(stitcher.Pieces.empty());
  }
  // Two balls of radius 3 whose centres are 4 apart: the second loses the lens they share.
  stitcher.Pieces[3] = shrinkfixture::Ball(0, 0, 3);
  stitcher.Pieces[5] = shrinkfixture::Ball(4, 0, 3);
  const double ball = shrinkfixture::Volume(stitcher.Pieces[5]);
  vtkNew<vtkPolyData> mesh;
  stitcher.SeparatePieces(mesh);
  EXPECT_TRUE(stitcher.Pieces.empty());
  // The cut piece meets the first along the lens' face: together they hold the union's volume,
  // where the pieces as they came held the lens twice.
  const double lens = 2 * M_PI / 3 * std::pow(1.0, 2) * (3 * 3 - 1.0);  // two caps of height 1
  EXPECT_NEAR(shrinkfixture::Volume(mesh), 2 * ball - lens, 0.15 * lens);
}

TEST(WaxupStitcherPieces, TheRepairAfterTheStitchLeavesTheRimsOpenWhereTheyWere) {
  Fixture f;
  xWaxupStitcher stitcher(f.waxup.get(), f.record.GetBottoms());
  auto dome = shrinkfixture::Dome(0, 4);
  vtkNew<vtkPolyData> mesh;
  mesh->DeepCopy(dome);
  stitcher.RepairWithClosedHoles(mesh);
  vtkNew<vtkPolyData> before, after;
  ExtractBoundaryLoops(dome, before);
  ExtractBoundaryLoops(mesh, after);
  ASSERT_GT(after->GetNumberOfPoints(), 0) << "still open";
  EXPECT_EQ(after->GetNumberOfPoints(), before->GetNumberOfPoints());
  EXPECT_NEAR(shrinkfixture::Area(mesh), shrinkfixture::Area(dome), 1e-6 * shrinkfixture::Area(dome));
  // A closed mesh has nothing to reopen; the seam recorded on it is empty.
  auto ball = shrinkfixture::Ball(0, 0, 3);
  vtkNew<vtkPolyData> closed;
  closed->DeepCopy(ball);
  stitcher.SeamIds->InsertNextId(5);
  stitcher.RepairWithClosedHoles(closed);
  stitcher.RecordBoundaryIds(closed);
  EXPECT_EQ(closed->GetNumberOfPolys(), ball->GetNumberOfPolys());
  EXPECT_EQ(stitcher.SeamIds->GetNumberOfIds(), 0);
}

TEST(WaxupStitcherPieces, AnImplantPieceLosesWhatReachesIntoItsNeighboursCrown) {
  Fixture f;
  xWaxupStitcher stitcher(f.waxup.get(), f.record.GetBottoms());
  // The neighbour: a dome of radius 4 about x = 0, open in z = 0 and 4 high; the piece a ball
  // reaching 2 into it.
  auto neighbour = shrinkfixture::Dome(0, 4);
  auto piece = shrinkfixture::Ball(5, 2, 3);
  const float up[3] = {0, 0, 1};
  vtkNew<vtkPolyData> trimmed;
  trimmed->DeepCopy(piece);
  stitcher.TrimAgainstNeighbour(trimmed, neighbour, up);
  ASSERT_GT(trimmed->GetNumberOfPolys(), 0);
  EXPECT_LT(shrinkfixture::Volume(trimmed), shrinkfixture::Volume(piece) - 1.0);
  EXPECT_EQ(shrinkfixture::BoundaryEdgeCount(trimmed), 0) << "a closed piece stays closed";
  // Nothing is left inside the prism over the neighbour's rim (radius 4.05, z from 0.05 to 2.05).
  for (vtkIdType i = 0; i < trimmed->GetNumberOfPoints(); ++i) {
    const double* p = trimmed->GetPoint(i);
    if (p[2] > 0.1 && p[2] < 2.0) {
      EXPECT_GT(std::hypot(p[0], p[1]), 4.0) << "point " << i;
    }
  }
  // A neighbour without rim bounds no prism: the piece stays.
  vtkNew<vtkPolyData> kept;
  kept->DeepCopy(piece);
  stitcher.TrimAgainstNeighbour(kept, shrinkfixture::Ball(0, 0, 4), up);
  EXPECT_EQ(kept->GetNumberOfPoints(), piece->GetNumberOfPoints());
}

TEST(WaxupStitcherPieces, TheRimSmoothingRelaxesAJaggedRimAndLeavesTheRestAlone) {
  Fixture f;
  xWaxupStitcher stitcher(f.waxup.get(), f.record.GetBottoms());
  // The dome's rim points pushed up and down in turn by 0.3.
  auto dome = shrinkfixture::Dome(0, 4);
  for (vtkIdType i = 0; i < dome->GetNumberOfPoints(); ++i) {
    double p[3];
    dome->GetPoint(i, p);
    if (std::fabs(p[2]) < 1e-9) {
      p[2] = (std::lround(std::atan2(p[1], p[0]) / (2 * M_PI / 24)) % 2 == 0) ? 0.3 : -0.3;
      dome->GetPoints()->SetPoint(i, p);
    }
  }
  // Roughness: the rim points' mean distance from the mean of their two rim neighbours.
  auto roughness = [](vtkPolyData* mesh) {
    vtkNew<vtkPolyData> loops;
    ExtractBoundaryLoops(mesh, loops);
    vtkNew<vtkIdList> line;
    loops->GetLines()->InitTraversal();
    loops->GetLines()->GetNextCell(line);
    const vtkIdType n = line->GetNumberOfIds() - 1;  // closed: the first id repeated
    double sum = 0;
    for (vtkIdType i = 0; i < n; ++i) {
      double a[3], b[3], c[3];
      loops->GetPoint(line->GetId((i + n - 1) % n), a);
      loops->GetPoint(line->GetId(i), b);
      loops->GetPoint(line->GetId((i + 1) % n), c);
      double m[3];
      for (int k = 0; k < 3; ++k) m[k] = 0.5 * (a[k] + c[k]) - b[k];
      sum += std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    }
    return sum / static_cast<double>(n);
  };
  vtkNew<vtkPolyData> mesh;
  mesh->DeepCopy(dome);
  stitcher.SmoothWaxupBoundary(mesh);
  ASSERT_EQ(mesh->GetNumberOfPoints(), dome->GetNumberOfPoints());
  EXPECT_LT(roughness(mesh), 0.5 * roughness(dome));
  // The top, farther than the 1 mm band from the rim, does not move.
  for (vtkIdType i = 0; i < dome->GetNumberOfPoints(); ++i)
    if (dome->GetPoint(i)[2] > 2.0) {
      double a[3], b[3];
      dome->GetPoint(i, a);
      mesh->GetPoint(i, b);
      EXPECT_LT(std::sqrt(vtkMath::Distance2BetweenPoints(a, b)), 1e-9) << "point " << i;
    }
  // A closed mesh has no rim to relax.
  auto ball = shrinkfixture::Ball(0, 0, 3);
  vtkNew<vtkPolyData> closed;
  closed->DeepCopy(ball);
  stitcher.SmoothWaxupBoundary(closed);
  EXPECT_EQ(closed->GetNumberOfPoints(), ball->GetNumberOfPoints());
}

TEST(WaxupStitcherPieces, RebuiltPiecesFollowTheirToothAndARegionNoToothTakesIsKept) {
  Fixture f;
  // Two teeth planned at x = 0 and 20 under three pieces: the middle one belongs to no tooth.
  const std::vector<const xToothInfo*> teeth{f.record.FindToothById(0), f.record.FindToothById(1)};
  xWaxupStitcher stitcher(f.waxup.get(), f.record.GetBottoms());
  stitcher.TeethCallback = [&teeth] { return teeth; };
  stitcher.ToothCentresCallback = [] { return std::vector<xWaxupStitcher::Point>{{0, 0, 2}, {20, 0, 2}}; };
  auto three = threecrowns::ThreeBalls();
  stitcher.RebuildPieces(three);
  ASSERT_EQ(stitcher.Pieces.size(), 3u);
  for (int id : {0, 1}) {
    ASSERT_EQ(stitcher.Pieces.count(id), 1u);
    vtkPolyData* piece = stitcher.Pieces.at(id);
    EXPECT_EQ(shrinkfixture::BoundaryEdgeCount(piece), 0) << "tooth " << id << " rebuilt closed";
    double c[3] = {0, 0, 0};
    for (vtkIdType i = 0; i < piece->GetNumberOfPoints(); ++i)
      for (int k = 0; k < 3; ++k) c[k] += piece->GetPoint(i)[k] / piece->GetNumberOfPoints();
    EXPECT_NEAR(c[0], waxupfixture::kToothX[id], 0.3) << "tooth " << id << " took its own ball";
  }
  const auto unpaired = stitcher.Pieces.begin();
  EXPECT_LT(unpaired->first, 0);
  EXPECT_EQ(unpaired->second->GetNumberOfPoints(), threecrowns::FineBall(10)->GetNumberOfPoints()) << "as it came";
  vtkNew<vtkPolyData> mesh;
  stitcher.SeparatePieces(mesh);
  EXPECT_EQ(vltest::RegionCount(mesh), 3) << "nothing of the waxup lost";
}
