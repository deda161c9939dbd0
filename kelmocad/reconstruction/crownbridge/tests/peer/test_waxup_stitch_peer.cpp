// A waxup merged onto its two frustum stumps, as one body over both and as one ball per tooth, and
// stitched: the rims of the
// merged waxup lie on the bottom loops (lifted by the stitching offset) within a voxel, as VTK's
// Hausdorff filter measures both ways; the stitched waxup is one closed, consistently oriented
// shell per tooth for admesh and closed for CGAL. Over sloping and upright stumps, from a waxup
// reaching below the margins or not, the stitched waxup is free of self-intersections for CGAL:
// a solid the screw channels can be cut from; so are coarse pieces, one per tooth, ending high
// over creased stumps.
#include "../../../../../geometry/tests/peer/AdmeshReport.h"
#include "../../../../../geometry/tests/peer/xCgalMeshes.h"
#include "../CreasedStumpWaxup.h"
#include "../ThreeCrowns.h"
#include "../WaxupFixture.h"
#include "xToothInfo.h"
#include "xMeshCleaning.h"
#include "xWaxupStitcher.h"

#include <gtest/gtest.h>

#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/boost/graph/helpers.h>

#include <vtkCellArray.h>
#include <vtkHausdorffDistancePointSetFilter.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

namespace {

constexpr double kVoxel = 0.08;

// Both bottom loops (the stumps' 48-gons) lifted to z = offset, as closed polylines.
vtkSmartPointer<vtkPolyData> LiftedLoops(double offset) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  vtkNew<vtkCellArray> lines;
  for (double cx : waxupfixture::kToothX) {
    lines->InsertNextCell(49);
    const vtkIdType first = points->GetNumberOfPoints();
    for (int i = 0; i < 48; ++i) {
      const double a = 2 * M_PI * i / 48;
      lines->InsertCellPoint(points->InsertNextPoint(cx + waxupfixture::kMarginRadius * std::cos(a),
                                                     waxupfixture::kMarginRadius * std::sin(a), offset));
    }
    lines->InsertCellPoint(first);
  }
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(points);
  mesh->SetLines(lines);
  return mesh;
}

}  // namespace

TEST(WaxupStitchPeer, TheMergedRimsLieOnTheBottomLoopsAndTheStitchIsClosed) {
  for (bool perTooth : {false, true}) {
  SCOPED_TRACE(perTooth ? "one ball per tooth" : "one body");
  waxupfixture::Fixture f;
  if (perTooth) f.waxup->SetMesh(waxupfixture::Balls(), false);
  const std::vector<const xToothInfo*> teeth{f.record.FindToothById(0), f.record.FindToothById(1)};
  xWaxupStitcher stitcher(f.waxup.get(), f.record.GetBottoms());
  stitcher.TeethCallback = [&teeth] { return teeth; };
  stitcher.ToothCentresCallback = [] { return std::vector<xWaxupStitcher::Point>{{0, 0, 2}, {20, 0, 2}}; };
  EXPECT_EQ(stitcher.IsSplitPerTooth(), perTooth);
  const float offset = 0.05f;
  vtkNew<vtkPolyData> merged;
  stitcher.Merge(merged, 0.8f, offset, false);
  vtkNew<vtkPolyData> rims;
  ExtractBoundaryLoops(merged, rims);
  ASSERT_GT(rims->GetNumberOfPoints(), 0);
  vtkNew<vtkHausdorffDistancePointSetFilter> hausdorff;
  hausdorff->SetInputData(0, rims);
  hausdorff->SetInputData(1, LiftedLoops(offset));
  hausdorff->SetTargetDistanceMethodToPointToCell();
  hausdorff->Update();
  EXPECT_LT(hausdorff->GetHausdorffDistance(), offset + kVoxel) << "both ways, points to the other's lines";

  f.waxup->SetMesh(merged, true);
  vtkNew<vtkPolyData> stitched;
  xWaxupStitcher(f.waxup.get(), f.record.GetBottoms()).CutAtBottoms(stitched, false);
  const vltest::AdmeshReport report = vltest::RunAdmesh(stitched);
  ASSERT_TRUE(report.ran) << report.text;
  EXPECT_EQ(report.parts, perTooth ? 2 : 1);
  EXPECT_EQ(report.disconnectedFacets, 0) << "closed";
  EXPECT_EQ(report.backwardsEdges, 0) << "consistently oriented";
  EXPECT_TRUE(CGAL::is_closed(vltest::ToCgalMesh(stitched)));
  }
}

// Three crowns, one piece each, the middle tooth an implant site without bottom: the merge keeps
// them apart (split per tooth; not once the middle piece moves 11 mm), the two rims lie on their
// bottom loops within the stitching offset plus a voxel, and the stitch gives three closed shells.
TEST(WaxupStitchPeer, ThreeCrownsSplitPerToothMergeOntoTheirLoopsAndCloseApart) {
  waxupfixture::Fixture f;
  xToothInfo middle(QString("15"), "{lib}", 1);
  middle.SetId(7);
  const std::vector<const xToothInfo*> teeth{f.record.FindToothById(0), &middle, f.record.FindToothById(1)};
  auto centres = [] { return std::vector<xWaxupStitcher::Point>{{0, 0, 2}, {10, 0, 2}, {20, 0, 2}}; };
  {
    // The middle piece 11 mm out of place: not one piece per tooth.
    auto moved = threecrowns::ThreeBalls();
    for (vtkIdType i = 0; i < moved->GetNumberOfPoints(); ++i) {
      double p[3];
      moved->GetPoint(i, p);
      if (p[0] > 5 && p[0] < 15) moved->GetPoints()->SetPoint(i, p[0], p[1] + 11, p[2]);
    }
    f.waxup->SetMesh(moved, false);
    xWaxupStitcher stitcher(f.waxup.get(), f.record.GetBottoms());
    stitcher.TeethCallback = [&teeth] { return teeth; };
    stitcher.ToothCentresCallback = centres;
    EXPECT_FALSE(stitcher.IsSplitPerTooth());
  }
  f.waxup->SetMesh(threecrowns::ThreeBalls(), false);
  xWaxupStitcher stitcher(f.waxup.get(), f.record.GetBottoms());
  stitcher.TeethCallback = [&teeth] { return teeth; };
  stitcher.ToothCentresCallback = centres;
  ASSERT_TRUE(stitcher.IsSplitPerTooth());
  const float offset = 0.05f;
  vtkNew<vtkPolyData> merged;
  stitcher.Merge(merged, 0.8f, offset, false);
  vtkNew<vtkPolyData> rims;
  ExtractBoundaryLoops(merged, rims);
  ASSERT_GT(rims->GetNumberOfPoints(), 0);
  vtkNew<vtkHausdorffDistancePointSetFilter> hausdorff;
  hausdorff->SetInputData(0, rims);
  hausdorff->SetInputData(1, LiftedLoops(offset));
  hausdorff->SetTargetDistanceMethodToPointToCell();
  hausdorff->Update();
  EXPECT_LT(hausdorff->GetHausdorffDistance(), offset + kVoxel) << "both ways, points to the other's lines";

  f.waxup->SetMesh(merged, true);
  vtkNew<vtkPolyData> stitched;
  xWaxupStitcher(f.waxup.get(), f.record.GetBottoms()).CutAtBottoms(stitched, false);
  const vltest::AdmeshReport report = vltest::RunAdmesh(stitched);
  ASSERT_TRUE(report.ran) << report.text;
  EXPECT_EQ(report.parts, 3);
  EXPECT_EQ(report.disconnectedFacets, 0) << "closed";
  EXPECT_EQ(report.backwardsEdges, 0) << "consistently oriented";
  EXPECT_TRUE(CGAL::is_closed(vltest::ToCgalMesh(stitched)));
}

TEST(WaxupStitchPeer, TheStitchedWaxupDoesNotIntersectItselfWhereTheRimsMeetTheWalls) {
  struct Case {
    const char* name;
    double stumpTopRadius;  // 3: an upright wall, as a scan post's
    double waxupLowest;     // the waxup body's lowest z over the gap; the margins lie in z = 0
  };
  const Case cases[] = {{"sloping stumps, the waxup 4 below the margins", 2.0, -4.0},
                        {"sloping stumps, the waxup not below the margins", 2.0, 0.0},
                        {"upright posts, the waxup 4 below the margins", 3.0, -4.0},
                        {"upright posts, the waxup not below the margins", 3.0, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    waxupfixture::Fixture f;
    for (int i = 0; i < 2; ++i) {
      const auto& bottom = f.record.CrownBottoms.at(waxupfixture::kTeeth[i]);
      f.Find(bottom->CreatedId)
          ->SetMesh(shrinkfixture::FrustumStump(waxupfixture::kToothX[i], waxupfixture::kMarginRadius,
                                                c.stumpTopRadius, 4, 48),
                    false);
    }
    // The bar (centre z = 2, half height 6) squeezed upwards so that its lowest point lies at waxupLowest.
    auto bar = waxupfixture::Bar();
    const double scale = (8.0 - c.waxupLowest) / 12.0;
    for (vtkIdType i = 0; i < bar->GetNumberOfPoints(); ++i) {
      double p[3];
      bar->GetPoint(i, p);
      bar->GetPoints()->SetPoint(i, p[0], p[1], 8.0 - (8.0 - p[2]) * scale);
    }
    f.waxup->SetMesh(bar, false);
    vtkNew<vtkPolyData> merged;
    xWaxupStitcher(f.waxup.get(), f.record.GetBottoms()).Merge(merged, 0.8f, 0.05f, false);
    f.waxup->SetMesh(merged, true);
    vtkNew<vtkPolyData> stitched;
    xWaxupStitcher(f.waxup.get(), f.record.GetBottoms()).CutAtBottoms(stitched, false);
    const vltest::CgalMesh cgal = vltest::ToCgalMesh(stitched);
    EXPECT_TRUE(CGAL::is_closed(cgal));
    EXPECT_FALSE(CGAL::Polygon_mesh_processing::does_self_intersect(cgal));
    EXPECT_GT(shrinkfixture::Volume(stitched), 0.0) << "facing outwards";
  }
}

// One coarse waxup piece per tooth, ending high over a stump with a top crease (the stumps of
// the crown margin stitcher's tests, margin r 4 in z = 0): the per-tooth merge bends each piece
// down to its margin clear of its stump, and the stitched crowns are closed and free of
// self-intersections for CGAL, however coarse the piece is round and up its wall and wherever it
// ends: the rim is bent onto the margin, sampled otherwise than the bottom's loop, and the join
// must not leave slivers over the bottom's first stretch of wall.
TEST(WaxupStitchPeer, CoarsePiecesEndingHighOverCreasedStumpsStitchWithoutCrossings) {
  for (int around : {48, 32, 24, 16})
    for (double step : {1.0, 0.5})
      for (double top : {2.6, 1.5}) {
        SCOPED_TRACE(testing::Message() << around << " round, " << step << " up the wall, ending " << top << " high");
        waxupfixture::Fixture f;
        f.waxup->SetMesh(creasedstumpwaxup::PlaceStumpsAndPieces(f, around, top, step), false);
        vtkNew<vtkPolyData> merged;
        creasedstumpwaxup::MergePerTooth(f, *f.waxup, merged);
        if (HasFatalFailure()) return;
        f.waxup->SetMesh(merged, true);
        vtkNew<vtkPolyData> stitched;
        xWaxupStitcher(f.waxup.get(), f.record.GetBottoms()).CutAtBottoms(stitched, false);
        const vltest::CgalMesh cgal = vltest::ToCgalMesh(stitched);
        EXPECT_TRUE(CGAL::is_closed(cgal));
        std::vector<std::pair<vltest::CgalMesh::Face_index, vltest::CgalMesh::Face_index>> crossings;
        CGAL::Polygon_mesh_processing::self_intersections(cgal, std::back_inserter(crossings));
        EXPECT_EQ(crossings.size(), 0u);
        EXPECT_GT(shrinkfixture::Volume(stitched), 0.0) << "facing outwards";
      }
}

namespace {

// The largest signed distance (positive outside) to the closed mesh of the shell's points a
// millimetre or more over the margin: where the layer must be whole (towards the margin it thins
// out onto the bottom).
double FarthestOutside(vtkPolyData* shell, vtkPolyData* mesh) {
  vtkNew<vtkImplicitPolyDataDistance> distance;
  distance->SetInput(mesh);
  double farthest = -1e9;
  for (vtkIdType i = 0; i < shell->GetNumberOfPoints(); ++i)
    if (shell->GetPoint(i)[2] > 1.0) farthest = std::max(farthest, distance->EvaluateFunction(shell->GetPoint(i)));
  return farthest;
}

}  // namespace

// Each bottom's minimal-thickness shell, built over its stump as the bottoms step builds it (open
// at the margin), stands out of the stitched waxup; anticipating it, the stitch gives one closed
// crown that holds both shells.
TEST(WaxupStitchPeer, AnticipatingTheMinimalThicknessAddsEachLayerToTheClosedCrown) {
  waxupfixture::Fixture f;
  std::vector<vtkSmartPointer<vtkPolyData>> shells;
  for (const auto& entry : f.record.CrownBottoms) {
    const xReconstructionBottom& bottom = *entry.second;
    std::shared_ptr<xMeshLabel> label = bottom.xReconstructionBottom::CreateMinimalThicknessMesh(2.0f);
    ASSERT_TRUE(label);
    ASSERT_TRUE(HasBoundaryEdges(label->GetMesh())) << "open at the margin";
    f.runtime.document->AddObject(label, false);
    entry.second->MinimalThicknessId = label->GetId();
    shells.push_back(vtkSmartPointer<vtkPolyData>::New());
    label->GetWorldMesh(shells.back());
  }
  vtkNew<vtkPolyData> merged;
  xWaxupStitcher(f.waxup.get(), f.record.GetBottoms()).Merge(merged, 0.8f, 0.05f, false);
  f.waxup->SetMesh(merged, true);
  vtkNew<vtkPolyData> plain, anticipated;
  xWaxupStitcher(f.waxup.get(), f.record.GetBottoms()).CutAtBottoms(plain, false);
  xWaxupStitcher stitcher(f.waxup.get(), f.record.GetBottoms());
  stitcher.CutAtBottoms(anticipated, true);
  EXPECT_TRUE(stitcher.MinimalThicknessFailures.empty());

  const vltest::AdmeshReport report = vltest::RunAdmesh(anticipated);
  ASSERT_TRUE(report.ran) << report.text;
  EXPECT_EQ(report.parts, 1);
  EXPECT_EQ(report.disconnectedFacets, 0) << "closed";
  EXPECT_EQ(report.backwardsEdges, 0) << "consistently oriented";
  EXPECT_TRUE(CGAL::is_closed(vltest::ToCgalMesh(anticipated)));
  for (vtkPolyData* shell : shells) {
    EXPECT_GT(FarthestOutside(shell, plain), 0.2) << "the plain stitch is thinner than the shell";
    EXPECT_LT(FarthestOutside(shell, anticipated), 0.03) << "the shell lies inside, within its decimation";
  }
}
