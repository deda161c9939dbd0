// The crown bottom's inner surface on a frustum die cut at its margin circle (the stump of the
// crown-bottom arch: top radius 2.5 at z = 5, foot radius 4 at z = 0, margin radius 3.7 at
// z = 1), judged against the die by vtkImplicitPolyDataDistance and vtkOBBTree.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "../../tests/CrownBottomFixtures.h"
#include "xCrownBottom.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkFeatureEdges.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkNew.h>
#include <vtkOBBTree.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace stumpfixture;

// The stump inside its margin: rings about z (the crease at the top edge is one ring), a centre
// point, kSides points per ring.
vtkSmartPointer<vtkPolyData> CutFrustum() {
  constexpr int kSides = 120;
  std::vector<double> radii;
  for (double r = 0.25; r < kTop - 1e-9; r += 0.25) radii.push_back(r);
  for (double r = kTop; r < kMarginRadius + 1e-9; r += 0.05) radii.push_back(std::min(r, kMarginRadius));
  radii.back() = kMarginRadius;
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(0, 0, kHeight);
  for (double r : radii)
    for (int i = 0; i < kSides; ++i) {
      const double a = 2.0 * 3.141592653589793 * i / kSides;
      points->InsertNextPoint(r * std::cos(a), r * std::sin(a), StumpHeight(r));
    }
  vtkNew<vtkCellArray> cells;
  auto id = [&](size_t ring, int i) { return static_cast<vtkIdType>(1 + ring * kSides + (i % kSides)); };
  for (int i = 0; i < kSides; ++i) {
    const vtkIdType t[3] = {0, id(0, i), id(0, i + 1)};
    cells->InsertNextCell(3, t);
  }
  for (size_t ring = 0; ring + 1 < radii.size(); ++ring)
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

}  // namespace

TEST(CrownBottomInnerSurface, FrustumDieKeepsTheBandTheGapAndTheClipLoopsWhereTheyBelong) {
  CADRuntimeFixture runtime;
  auto die = CutFrustum();
  xCrownBottom bottom(die, nullptr, 0.05f);
  bottom.BuildInitialBottom();
  xCrownBottomSettings settings;
  settings.TightHeight = 1.0f;
  settings.Offset = 0.08f;
  settings.ApplyTool = false;
  bottom.ComputeWeights();
  bottom.ClipInitialBottom(settings.TightHeight);

  // The clip loops at the slant distances of the tight height and the transition above it.
  const auto band = HeightRangeOfRim(bottom.GetClippedMeshBottom(), kMarginZ + 0.5);
  EXPECT_NEAR(band.first, WallHeight(settings.TightHeight), 0.03);
  EXPECT_NEAR(band.second, WallHeight(settings.TightHeight), 0.03);
  const auto top = HeightRangeOfRim(bottom.GetTopRegion(), kMarginZ);
  EXPECT_NEAR(top.first, WallHeight(settings.TightHeight + bottom.TightConnectionSpacing), 0.03);
  EXPECT_NEAR(top.second, WallHeight(settings.TightHeight + bottom.TightConnectionSpacing), 0.03);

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

TEST(CrownBottomInnerSurface, MillingToolOnlyWidensTheGapAndMostAtTheDiesCrease) {
  CADRuntimeFixture runtime;
  auto die = CutFrustum();
  xCrownBottom bottom(die, nullptr, 0.05f);
  bottom.BuildInitialBottom();
  xCrownBottomSettings settings;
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
  // The ball end cannot reach into the crown's inner corner over the die's crease.
  EXPECT_GT(atCrease, settings.Offset + 2.0 * voxel);
}
