// The crown bottom's inner surface on a frustum die cut at its margin circle (the stump of the
// crown-bottom arch: top radius 2.5 at z = 5, foot radius 4 at z = 0, margin radius 3.7 at
// z = 1), judged against the die by vtkImplicitPolyDataDistance and vtkOBBTree.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "../../tests/CrownBottomFixtures.h"
#include "MeshMeasures.h"
#include "xCrownBottom.h"
#include "xMeshCleaning.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkFeatureEdges.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkLine.h>
#include <vtkNew.h>
#include <vtkOBBTree.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

using namespace stumpfixture;

// A surface of revolution about z: a centre point at topZ and kSides points on every (radius, z)
// ring, the rings listed from the centre outwards.
vtkSmartPointer<vtkPolyData> Revolve(const std::vector<std::array<double, 2>>& rings, double topZ) {
  constexpr int kSides = 120;
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(0, 0, topZ);
  for (const auto& ring : rings)
    for (int i = 0; i < kSides; ++i) {
      const double a = 2.0 * 3.141592653589793 * i / kSides;
      points->InsertNextPoint(ring[0] * std::cos(a), ring[0] * std::sin(a), ring[1]);
    }
  vtkNew<vtkCellArray> cells;
  auto id = [&](size_t ring, int i) { return static_cast<vtkIdType>(1 + ring * kSides + (i % kSides)); };
  for (int i = 0; i < kSides; ++i) {
    const vtkIdType t[3] = {0, id(0, i), id(0, i + 1)};
    cells->InsertNextCell(3, t);
  }
  for (size_t ring = 0; ring + 1 < rings.size(); ++ring)
    for (int i = 0; i < kSides; ++i) {
      const vtkIdType a[3] = {id(ring, i), id(ring + 1, i), id(ring + 1, i + 1)};
      const vtkIdType b[3] = {id(ring, i), id(ring + 1, i + 1), id(ring, i + 1)};
      cells->InsertNextCell(3, a);
      cells->InsertNextCell(3, b);
    }
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(points);
  mesh->SetPolys(cells);
  return mesh;
}

// The stump inside its margin (the crease at the top edge is one ring).
vtkSmartPointer<vtkPolyData> CutFrustum() {
  std::vector<std::array<double, 2>> rings;
  for (double r = 0.25; r < kTop - 1e-9; r += 0.25) rings.push_back({r, StumpHeight(r)});
  for (double r = kTop; r < kMarginRadius + 1e-9; r += 0.05) rings.push_back({std::min(r, kMarginRadius), 0.0});
  rings.back()[0] = kMarginRadius;
  for (auto& ring : rings) ring[1] = StumpHeight(ring[0]);
  return Revolve(rings, kHeight);
}

// A die that widens above its margin (r 3 at z 0 to r 3.5 at z 2.5 to 3) and closes in a dome
// at z 4: an undercut along +z all round.
vtkSmartPointer<vtkPolyData> UndercutDie() {
  const std::vector<std::array<double, 2>> corners{{3.0, 0.0}, {3.5, 2.5}, {3.5, 3.0}, {3.0, 3.5}, {2.0, 3.85}, {0.0, 4.0}};
  std::vector<std::array<double, 2>> profile;
  for (size_t k = 0; k + 1 < corners.size(); ++k) {
    const double length = std::hypot(corners[k + 1][0] - corners[k][0], corners[k + 1][1] - corners[k][1]);
    const int steps = std::max(1, static_cast<int>(std::ceil(length / 0.05)));
    for (int j = 0; j < steps; ++j) {
      const double t = static_cast<double>(j) / steps;
      profile.push_back({corners[k][0] + t * (corners[k + 1][0] - corners[k][0]),
                         corners[k][1] + t * (corners[k + 1][1] - corners[k][1])});
    }
  }
  return Revolve(std::vector<std::array<double, 2>>(profile.rbegin(), profile.rend()), 4.0);
}

// Height on the wall at slant distance s above the margin.
double WallHeight(double s) {
  const double run = kFoot - kTop;
  return kMarginZ + s * kHeight / std::hypot(run, kHeight);
}

// Height range of the boundary points above `above` (the one loop of the top region, the inner
// loop of the band).
std::pair<double, double> HeightRangeOfRim(vtkPolyData* mesh, double above) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->BoundaryEdgesOn();
  edges->FeatureEdgesOff();
  edges->NonManifoldEdgesOff();
  edges->ManifoldEdgesOff();
  edges->Update();
  double low = 1e9, high = -1e9;
  vtkPolyData* rim = edges->GetOutput();
  for (vtkIdType i = 0; i < rim->GetNumberOfPoints(); ++i) {
    const double z = rim->GetPoint(i)[2];
    if (z < above) continue;
    low = std::min(low, z);
    high = std::max(high, z);
  }
  return {low, high};
}

// The largest distance from a boundary point of mesh above `above`, moved `lift` along +z, to the
// closed polyline through loop's points.
double WorstRimDistanceToLoop(vtkPolyData* mesh, vtkPolyData* loop, double above, double lift) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->BoundaryEdgesOn();
  edges->FeatureEdgesOff();
  edges->NonManifoldEdgesOff();
  edges->ManifoldEdgesOff();
  edges->Update();
  vtkPolyData* rim = edges->GetOutput();
  vtkPoints* points = loop->GetPoints();
  const vtkIdType n = points ? points->GetNumberOfPoints() : 0;
  double worst = n < 2 ? 1e9 : 0.0;
  for (vtkIdType i = 0; i < rim->GetNumberOfPoints() && n >= 2; ++i) {
    double p[3];
    rim->GetPoint(i, p);
    if (p[2] < above) continue;
    p[2] += lift;
    double best = 1e9;
    for (vtkIdType k = 0; k < n; ++k) {
      double a[3], b[3], t = 0.0, closest[3];
      points->GetPoint(k, a);
      points->GetPoint((k + 1) % n, b);
      best = std::min(best, std::sqrt(vtkLine::DistanceToLine(p, a, b, t, closest)));
    }
    worst = std::max(worst, best);
  }
  return worst;
}

// Directed edges used by more than one triangle: a surface turned over in places has some.
int TwiceUsedDirectedEdges(vtkPolyData* mesh) {
  std::map<std::pair<vtkIdType, vtkIdType>, int> uses;
  vtkCellArray* polys = mesh->GetPolys();
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  for (polys->InitTraversal(); polys->GetNextCell(n, ids);)
    for (vtkIdType k = 0; k < n; ++k) ++uses[{ids[k], ids[(k + 1) % n]}];
  int twice = 0;
  for (const auto& use : uses) twice += use.second > 1 ? 1 : 0;
  return twice;
}

}  // namespace

TEST(CrownBottomInnerSurface, FrustumDieKeepsTheBandTheGapAndTheClipLoopsWhereTheyBelong) {
  CADRuntimeFixture runtime;
  auto die = CutFrustum();
  xCrownBottom bottom(die, nullptr, 0.05f);
  bottom.BuildInitialBottom();
  xCrownBottomParameters settings;
  settings.TightHeight = 1.0f;
  settings.Offset = 0.08f;
  settings.ApplyTool = false;
  bottom.ComputeWeights();
  bottom.ClipInitialBottom(settings.TightHeight);

  // The clip loops at the slant distances of the tight height and the transition above it.
  const auto band = HeightRangeOfRim(bottom.GetClippedMeshBottom(), kMarginZ + 0.5);
  EXPECT_NEAR(band.first, WallHeight(settings.TightHeight), 0.03);
  EXPECT_NEAR(band.second, WallHeight(settings.TightHeight), 0.03);
  // The top region's rim: the top loop, carried on by the skirt TightConnectionSpacing down the
  // insertion direction.
  const auto top = HeightRangeOfRim(bottom.GetTopRegion(), kMarginZ);
  const double skirtFoot = WallHeight(settings.TightHeight + bottom.TightConnectionSpacing) - bottom.TightConnectionSpacing;
  EXPECT_NEAR(top.first, skirtFoot, 0.03);
  EXPECT_NEAR(top.second, skirtFoot, 0.03);
  // Cut along the loops themselves, on the die's edges (no remeshing): the band's inner rim lies
  // within half a wall ring (0.05 in radius) of the bottom loop, the top region's rim so near the
  // top loop carried down by the skirt.
  const double halfRing = 0.5 * 0.05 * std::hypot(kFoot - kTop, kHeight) / (kFoot - kTop);
  const double toBottomLoop = WorstRimDistanceToLoop(bottom.GetClippedMeshBottom(), bottom.GetClippingPointsBottom(), kMarginZ + 0.5, 0.0);
  const double toTopLoop = WorstRimDistanceToLoop(bottom.GetTopRegion(), bottom.GetClippingPointsTop(), kMarginZ, bottom.TightConnectionSpacing);
  EXPECT_LT(toBottomLoop, halfRing);
  EXPECT_LT(toTopLoop, halfRing);

  bottom.ApplyCementGap(settings);
  bottom.BuildCrownBottomMesh();
  ASSERT_GT(bottom.GetCrownBottomMesh()->GetNumberOfPolys(), 0);

  vtkNew<vtkImplicitPolyDataDistance> distance;
  distance->SetInput(die);
  // A voxel: the volume spans the die and its margins in DistanceMapResolution samples.
  const double voxel = (2.0 * kMarginRadius + 2.0) / bottom.DistanceMapResolution;
  for (vtkIdType i = 0; i < bottom.GetClippedMeshBottom()->GetNumberOfPoints(); ++i)
    ASSERT_NEAR(std::abs(distance->EvaluateFunction(bottom.GetClippedMeshBottom()->GetPoint(i))), 0.0, 1e-4);
  vtkPolyData* offset = bottom.GetTopRegion();
  ASSERT_GT(offset->GetNumberOfPolys(), 0);
  double worst = 0.0;
  for (vtkIdType i = 0; i < offset->GetNumberOfPoints(); ++i) {
    double p[3];
    offset->GetPoint(i, p);
    if (p[2] < WallHeight(1.5)) continue;  // the rim's trim is a voxel's business
    worst = std::max(worst, std::abs(std::abs(distance->EvaluateFunction(p)) - settings.Offset));
  }
  EXPECT_LT(worst, voxel);

  // Undercuts off: every ray down the insertion direction meets the top once.
  vtkNew<vtkOBBTree> tree;
  tree->SetDataSet(bottom.GetCrownBottomMesh());
  tree->BuildLocator();
  for (double x = -3.0; x <= 3.0; x += 0.5) {
    const double from[3] = {x, 0.31, 20.0};
    const double to[3] = {x, 0.31, -20.0};
    vtkNew<vtkPoints> hits;
    tree->IntersectWithLine(from, to, hits, nullptr);
    EXPECT_EQ(hits->GetNumberOfPoints(), 1) << "x " << x;
  }
}

// With the milling mesh lightened first or not, the tool runs the die's whole shoulder: the gap
// there opens to 0.14-0.19 (the offset and 1.5-2.2 voxels) against 0.05 where no tool reaches it.
TEST(CrownBottomInnerSurface, MillingToolOnlyWidensTheGapAndMostAtTheDiesCrease) {
  CADRuntimeFixture runtime;
  for (const bool decimate : {true, false}) {
    SCOPED_TRACE(decimate);
    auto die = CutFrustum();
    xCrownBottom bottom(die, nullptr, 0.05f);
    bottom.DecimateBeforeMilling = decimate;
    bottom.BuildInitialBottom();
    xCrownBottomParameters settings;
    settings.Offset = 0.05f;
    settings.ApplyTool = true;
    bottom.ComputeWeights();
    bottom.ClipInitialBottom(settings.TightHeight);
    bottom.ApplyCementGap(settings);
    vtkPolyData* offset = bottom.GetTopRegion();
    ASSERT_GT(offset->GetNumberOfPolys(), 0);
    vtkNew<vtkImplicitPolyDataDistance> distance;
    distance->SetInput(die);
    const double voxel = (2.0 * kMarginRadius + 2.0) / bottom.DistanceMapResolution;
    double nearest = 1e9;
    double atCrease = 0.0;
    for (vtkIdType i = 0; i < offset->GetNumberOfPoints(); ++i) {
      double p[3];
      offset->GetPoint(i, p);
      if (p[2] < WallHeight(1.5)) continue;
      const double d = std::abs(distance->EvaluateFunction(p));
      nearest = std::min(nearest, d);
      if (std::abs(std::hypot(p[0], p[1]) - kTop) < 0.3 && p[2] > kHeight - 0.3) atCrease = std::max(atCrease, d);
    }
    EXPECT_GT(nearest, settings.Offset - voxel);
    // The ball end cannot reach into the crown's inner corner over the die's crease: a quarter
    // voxel (the level surface's own play) under the least whole-shoulder gap.
    EXPECT_GT(atCrease, settings.Offset + 1.25 * voxel);
  }
}

// Rays down the insertion direction through the overhang: once through the blocked-out bottom,
// twice (top and the wall under the overhang) when undercuts are allowed.
TEST(CrownBottomInnerSurface, UndercutsAreBlockedOutAlongTheInsertionDirectionUnlessAllowed) {
  CADRuntimeFixture runtime;
  struct Case {
    bool allow;
    bool once;
  };
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.allow);
    auto die = UndercutDie();
    xCrownBottom bottom(die, nullptr, 0.05f);
    bottom.BuildInitialBottom();
    xCrownBottomParameters settings;
    settings.Offset = 0.08f;
    settings.ApplyTool = false;
    settings.AllowUndercuts = c.allow;
    settings.UndercutsUpTo = 1.0f;
    bottom.ComputeWeights();
    bottom.ClipInitialBottom(settings.TightHeight);
    bottom.ApplyCementGap(settings);
    vtkPolyData* top = bottom.GetTopRegion();
    ASSERT_GT(top->GetNumberOfPolys(), 0);
    vtkNew<vtkOBBTree> tree;
    tree->SetDataSet(top);
    tree->BuildLocator();
    int doubled = 0;
    int rays = 0;
    for (int k = 0; k < 12; ++k) {
      const double a = 2.0 * 3.141592653589793 * (k + 0.37) / 12;
      const double r = 3.47;
      const double from[3] = {r * std::cos(a), r * std::sin(a), 20.0};
      const double to[3] = {r * std::cos(a), r * std::sin(a), -20.0};
      vtkNew<vtkPoints> hits;
      tree->IntersectWithLine(from, to, hits, nullptr);
      ++rays;
      if (c.once) {
        EXPECT_EQ(hits->GetNumberOfPoints(), 1) << "ray " << k;
      }
      if (hits->GetNumberOfPoints() >= 2) ++doubled;
    }
    if (!c.once) {
      EXPECT_GT(doubled, rays / 2) << "the wall under the overhang stays";
    }
  }
}

// A tight band taller than the die leaves no top region: the pass ends with an empty bottom
// mesh (IsBuilt false) instead of a half surface; a bottom that never had a surface stays empty.
TEST(CrownBottomInnerSurface, APassWithoutTopRegionReportsAnIncompleteBottom) {
  CADRuntimeFixture runtime;
  xCrownBottom bottom(CutFrustum(), nullptr, 0.05f);
  bottom.BuildInitialBottom();
  ASSERT_TRUE(bottom.IsBuilt());
  xCrownBottomParameters settings;
  settings.TightHeight = 50.0f;
  settings.ApplyTool = false;
  bottom.ComputeWeights();
  bottom.ClipInitialBottom(settings.TightHeight);
  EXPECT_EQ(bottom.GetTopRegion()->GetNumberOfPolys(), 0);
  bottom.ApplyCementGap(settings);
  bottom.BuildCrownBottomMesh();
  EXPECT_FALSE(bottom.IsBuilt());

  xCrownBottom empty(nullptr, 0.05f);
  empty.ComputeWeights();
  empty.ClipInitialBottom(1.0f);
  empty.ApplyCementGap(settings);
  empty.BuildCrownBottomMesh();
  EXPECT_FALSE(empty.IsBuilt());
}

// The offset top region is cut along the top strip ("Cut Top Crown"): its rim lies on the strip,
// it is one piece facing one way, and so is the bottom stitched from it.  With the strip's cells
// gone the trim by the margin distance takes over.
TEST(CrownBottomInnerSurface, TheTopRegionIsCutAlongTheTopStripIntoOneOrientedPiece) {
  CADRuntimeFixture runtime;
  for (const bool withStrip : {true, false}) {
    SCOPED_TRACE(withStrip);
    auto die = CutFrustum();
    xCrownBottom bottom(die, nullptr, 0.05f);
    bottom.BuildInitialBottom();
    xCrownBottomParameters settings;
    settings.Offset = 0.08f;
    settings.ApplyTool = false;
    bottom.ComputeWeights();
    bottom.ClipInitialBottom(settings.TightHeight);
    vtkNew<vtkPolyData> strip;
    strip->DeepCopy(bottom.GetClippingMeshTop());
    strip->SetLines(nullptr);
    if (!withStrip) bottom.ResetClippingMeshes();
    bottom.ApplyCementGap(settings);
    vtkPolyData* top = bottom.GetTopRegion();
    ASSERT_GT(top->GetNumberOfPolys(), 0);
    EXPECT_EQ(vltest::RegionCount(top), 1);
    EXPECT_EQ(TwiceUsedDirectedEdges(top), 0);
    vtkNew<vtkFeatureEdges> edges;
    edges->SetInputData(top);
    edges->BoundaryEdgesOn();
    edges->FeatureEdgesOff();
    edges->NonManifoldEdgesOff();
    edges->ManifoldEdgesOff();
    edges->Update();
    vtkPolyData* rim = edges->GetOutput();
    ASSERT_GT(rim->GetNumberOfPoints(), 20);
    vtkNew<vtkImplicitPolyDataDistance> onStrip;
    onStrip->SetInput(strip);
    double farthest = 0.0;
    for (vtkIdType i = 0; i < rim->GetNumberOfPoints(); ++i)
      farthest = std::max(farthest, std::abs(onStrip->EvaluateFunction(rim->GetPoint(i))));
    if (withStrip)
      EXPECT_LT(farthest, 1e-3) << "the rim is the crossing with the strip";
    else
      EXPECT_GT(farthest, 1e-3) << "trimmed at the margin distance instead";
    bottom.BuildCrownBottomMesh();
    ASSERT_GT(bottom.GetCrownBottomMesh()->GetNumberOfPolys(), 0);
    EXPECT_EQ(vltest::RegionCount(bottom.GetCrownBottomMesh()), 1);
    EXPECT_EQ(TwiceUsedDirectedEdges(bottom.GetCrownBottomMesh()), 0);
  }
}

// A wide die with a domed top (radius 6.5 at its margin, z 0; the dome from r 4.5 at z 3 up to
// z 6), so that a voxel of the distance volume (about 0.09) is more than twice the default gap
// of 0.03: rows down the insertion direction that cross the dome between two samples have no
// sample within the gap.  Their block-out must still close, or every such row is a tunnel
// through the stump, the offset has handles, and the top comes out holed and is refused.
vtkSmartPointer<vtkPolyData> WideDomedDie() {
  std::vector<std::array<double, 2>> rings;
  for (double r = 0.1; r < 4.5 - 1e-9; r += 0.1) rings.push_back({r, 3.0 + 3.0 * std::sqrt(1.0 - (r / 4.5) * (r / 4.5))});
  for (double r = 4.5; r < 6.5 + 1e-9; r += 0.1) rings.push_back({r, 3.0 * (6.5 - r) / 2.0});
  return Revolve(rings, 6.0);
}

TEST(CrownBottomInnerSurface, AGapThinnerThanHalfAVoxelStillGivesAWholeTop) {
  CADRuntimeFixture runtime;
  auto die = WideDomedDie();
  xCrownBottom bottom(die, nullptr, 0.05f);
  bottom.BuildInitialBottom();
  xCrownBottomParameters settings;
  settings.ApplyTool = false;
  const double voxel = (2.0 * 6.5 + 2.0 * 0.5 * settings.ToolDiameter) / bottom.DistanceMapResolution;
  ASSERT_LT(2.0 * settings.Offset, voxel);
  bottom.ComputeWeights();
  bottom.ClipInitialBottom(settings.TightHeight);
  bottom.ApplyCementGap(settings);

  vtkPolyData* top = bottom.GetTopRegion();
  ASSERT_GT(top->GetNumberOfPolys(), 0) << "the top was refused";
  EXPECT_EQ(vltest::RegionCount(top), 1);
  vtkNew<vtkPolyData> rims;
  ExtractBoundaryLoops(top, rims);
  EXPECT_EQ(rims->GetNumberOfLines(), 1);
  EXPECT_EQ(TwiceUsedDirectedEdges(top), 0);
  // The closed rows lie behind the surface: the gap over the die stays the gap.
  vtkNew<vtkImplicitPolyDataDistance> distance;
  distance->SetInput(die);
  double worst = 0.0;
  for (vtkIdType i = 0; i < top->GetNumberOfPoints(); ++i) {
    double p[3];
    top->GetPoint(i, p);
    if (p[2] < 3.0) continue;  // the rim's trim is a voxel's business
    worst = std::max(worst, std::abs(std::abs(distance->EvaluateFunction(p)) - settings.Offset));
  }
  EXPECT_LT(worst, voxel);
  bottom.BuildCrownBottomMesh();
  ASSERT_GT(bottom.GetCrownBottomMesh()->GetNumberOfPolys(), 0);
  EXPECT_EQ(vltest::RegionCount(bottom.GetCrownBottomMesh()), 1);
}
