// Region operations of mesh labels: collecting, refining, simplifying, push-pull, relaxing and
// the global drag, with their seed checks and protected points.
#include "MeshChecks.h"
#include "MeshLabelFixtures.h"
#include "xMeshLabel.h"
#include "xGlobalReshape.h"
#include "xMeshLabelRegions.h"

#include <vtkMassProperties.h>
#include <vtkPlaneSource.h>
#include <vtkPolyData.h>
#include <vtkTriangleFilter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace {

// A flat square of side `size` centred on the origin, cells x cells squares split in two.
std::shared_ptr<xMeshLabel> Sheet(double size, int cells) {
  // The plane source makes quads and the filter cuts each into two triangles, so Sheet(4, 40) has
  // 41 x 41 = 1681 points 0.1 apart and 3200 triangles.
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(-size / 2, -size / 2, 0);
  plane->SetPoint1(size / 2, -size / 2, 0);
  plane->SetPoint2(-size / 2, size / 2, 0);
  plane->SetResolution(cells, cells);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(plane->GetOutputPort());
  triangles->Update();
  return std::make_shared<xMeshLabel>("sheet", 1, 1, triangles->GetOutput(), false);
}

// An even cell count puts a grid point exactly on the origin, so the closest point is the true
// centre. With an odd count it would be a corner of the middle square, and the distances measured
// from the origin below would no longer be distances from the seed.
vtkIdType CentreOf(xMeshLabel& label) {
  const double origin[3] = {0, 0, 0};
  return label.FindClosestPoint(origin, false);
}

// Flattens the points to x, y, z runs, so coordinate k of point i is at 3 * i + k. The values are
// copied, so a list taken before an operation stays as it was for the comparison afterwards.
std::vector<double> Points(xMeshLabel& label) {
  std::vector<double> out;
  for (vtkIdType i = 0; i < label.GetNumberOfPoints(); ++i)
    for (int k = 0; k < 3; ++k) out.push_back(label.GetMesh()->GetPoint(i)[k]);
  return out;
}

// The filter sums the area triangle by triangle, so the result also holds for an open sheet. It
// expects a mesh of triangles only.
double Area(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetSurfaceArea();
}

// The corner positions of every triangle lying wholly below the height, each as a sorted triple.
using Corners = std::array<std::array<float, 3>, 3>;
// Compares triangles by position, because refining may renumber points and cells. A triangle with
// even one corner at or above the height is left out.
std::set<Corners> TrianglesBelow(vtkPolyData* mesh, double height) {
  std::set<Corners> out;
  for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
    vtkIdType n;
    const vtkIdType* ids;
    mesh->GetCellPoints(c, n, ids);
    Corners corners;
    bool below = true;
    for (int k = 0; k < 3; ++k) {
      const double* p = mesh->GetPoint(ids[k]);
      below = below && p[2] < height;
      corners[size_t(k)] = {float(p[0]), float(p[1]), float(p[2])};
    }
    // Brings the smallest corner to the front by rotating, so (B, C, A) and (A, B, C) give the
    // same entry. The winding is kept: a flipped triangle would count as a different one.
    std::rotate(corners.begin(), std::min_element(corners.begin(), corners.end()), corners.end());
    if (below) out.insert(corners);
  }
  return out;
}

}  // namespace

TEST(MeshLabelRegions, BadSeedsChangeNothing) {
  auto sheet = Sheet(4, 40);
  const vtkIdType centre = CentreOf(*sheet);
  sheet->InitProtectionMask(false);
  sheet->GetProtectionMask()[size_t(centre)] = 1;
  const std::vector<double> before = Points(*sheet);
  // Three ids that cannot start a region: a protected point, and the first ids outside the valid
  // range 0..1680 at either end.
  for (vtkIdType seed : {centre, vtkIdType(-1), sheet->GetNumberOfPoints()}) {
    // The operations take the seed by address, so each round hands them a copy of its own.
    vtkIdType s = seed;
    PushPullRegion(*sheet, &s, 0.5, 1.0, false);
    RelaxRegion(*sheet, &s, 0.5, 1.0, 3, false, false, false);
    RelaxRegion(*sheet, &s, 0.5, 1.0, 3, false, false, true);
    xGlobalReshape drag;
    drag.Begin(*sheet, &s, 0.5);
    EXPECT_TRUE(drag.GetSelectedIds().empty());
  }
  PushPullRegion(*sheet, nullptr, 0.5, 1.0, false);
  // Compared exactly, without a tolerance: a rejected seed must not even rewrite a coordinate with
  // a rounded value.
  EXPECT_EQ(Points(*sheet), before);
}

// A protected ring around the seed confines the region.
TEST(MeshLabelRegions, CollectStopsAtProtectedPoints) {
  auto sheet = Sheet(4, 40);
  const vtkIdType centre = CentreOf(*sheet);
  std::vector<vtkIdType> ids;
  std::vector<float> distances;
  CollectRegion(*sheet, centre, 0.55, ids, &distances);
  // Points 0.1 apart put about pi * 0.55 * 0.55 / 0.01 = 95 of them in the disc, so 50 leaves room
  // for the exact rim.
  ASSERT_GT(ids.size(), 50u);
  EXPECT_EQ(ids.front(), centre);
  // The distances are indexed by point id, not by position in ids.
  for (const vtkIdType v : ids) EXPECT_LE(distances[size_t(v)], 0.55f);

  sheet->InitProtectionMask(false);
  for (vtkIdType i = 0; i < sheet->GetNumberOfPoints(); ++i) {
    const double* p = sheet->GetMesh()->GetPoint(i);
    // The larger of |x| and |y| being 0.2 selects the 16 points on the outline of a 5 x 5 block.
    // An edge of the sheet spans at most one step in x and y, so it cannot jump this
    // one-point-wide ring. The tolerance absorbs the rounding of the stored coordinates.
    if (std::abs(std::max(std::abs(p[0]), std::abs(p[1])) - 0.2) < 1e-6) sheet->GetProtectionMask()[size_t(i)] = 1;
  }
  CollectRegion(*sheet, centre, 0.55, ids, &distances);
  EXPECT_EQ(ids.size(), 9u) << "the 3 x 3 points inside the protected square";
}

// On a flat sheet the grown lengths lie at or above the straight distance and not far above it.
TEST(MeshLabelRegions, GrowAlongTheSurfaceByEdgeLengths) {
  auto sheet = Sheet(4, 40);
  const vtkIdType centre = CentreOf(*sheet);
  std::vector<float> distances;
  // A recognisable entry, to show that the call with seed -1 returns before it clears the list.
  std::vector<vtkIdType> ids{42};
  GrowRegionAlongSurface(*sheet, -1, 1.0f, distances, ids);
  EXPECT_EQ(ids, std::vector<vtkIdType>{42}) << "an invalid seed leaves the ids";
  GrowRegionAlongSurface(*sheet, centre, 1.0f, distances, ids);
  ASSERT_GT(ids.size(), 100u);
  EXPECT_EQ(ids.front(), centre);
  for (const vtkIdType v : ids) {
    const double* p = sheet->GetMesh()->GetPoint(v);
    const double straight = std::hypot(p[0], p[1]);
    EXPECT_LE(distances[size_t(v)], 1.0f);
    // A path along edges is never shorter than the straight line. The small allowance covers the
    // summing of rounded float lengths.
    EXPECT_GE(distances[size_t(v)], straight - 1e-5);
    EXPECT_LE(distances[size_t(v)], 1.415 * straight + 1e-5);  // edge paths: at most sqrt 2 longer
  }
  for (vtkIdType i = 0; i < sheet->GetNumberOfPoints(); ++i) {
    const double* p = sheet->GetMesh()->GetPoint(i);
    // A point more than 1.0 away in a straight line cannot be reached by a path of 1.0, so it must
    // still hold -1, the mark for not reached. Points within the tolerance of the limit are left
    // unchecked.
    if (std::hypot(p[0], p[1]) > 1.0 + 1e-5) {
      EXPECT_EQ(distances[size_t(i)], -1.0f);
    }
  }
}

// Radius 0.1 collects within 1.1 for the normal but moves only the points within 0.1.
TEST(MeshLabelRegions, PushPullMovesOnlyWithinTheRadius) {
  auto sheet = Sheet(4, 40);
  vtkIdType seed = CentreOf(*sheet);
  const std::vector<double> before = Points(*sheet);
  PushPullRegion(*sheet, &seed, 0.1, 0.5, false);
  for (vtkIdType i = 0; i < sheet->GetNumberOfPoints(); ++i) {
    const double* p = sheet->GetMesh()->GetPoint(i);
    const double d = std::hypot(before[size_t(3 * i)], before[size_t(3 * i + 1)]);
    // The nearest neighbours lie 0.1 from the seed, exactly on the radius, and the tolerance
    // includes them here. They must stay flat, so the seed is the only point of this sheet that
    // may move.
    if (d >= 0.1 - 1e-6) {
      EXPECT_EQ(p[2], 0.0) << i;
    }
  }
  // The absolute value accepts either direction, so the check does not depend on which way the
  // sheet's normals point.
  EXPECT_NEAR(std::abs(sheet->GetMesh()->GetPoint(seed)[2]), 0.5, 1e-5) << "the seed by the full amount";
}

TEST(MeshLabelRegions, RelaxWithoutIterationsOrOutwardOnlyOnAFlatSheet) {
  auto sheet = Sheet(4, 40);
  vtkIdType seed = CentreOf(*sheet);
  // A bump to relax.
  sheet->GetMesh()->GetPoints()->SetPoint(seed, 0, 0, 0.3);
  // The coordinate was written straight into the point array, so the mesh is marked as changed for
  // whatever compares modification times.
  sheet->GetMesh()->Modified();
  const std::vector<double> before = Points(*sheet);
  RelaxRegion(*sheet, &seed, 1.0, 1.0, 0, false, false, false);
  EXPECT_EQ(Points(*sheet), before);
  // The seed's relaxation points down, against its upward normal: outward only keeps it.
  RelaxRegion(*sheet, &seed, 1.0, 1.0, 1, true, false, false);
  // The points are stored as floats, so the untouched height is 0.3f; comparing with the double
  // 0.3 would fail on rounding alone.
  EXPECT_EQ(sheet->GetMesh()->GetPoint(seed)[2], 0.3f);
  // The same call without the outward restriction has to lower the bump, which shows that the flag
  // alone held it in place before.
  RelaxRegion(*sheet, &seed, 1.0, 1.0, 1, false, false, false);
  EXPECT_LT(sheet->GetMesh()->GetPoint(seed)[2], 0.3);
}

TEST(MeshLabelRegions, GlobalDragFallsOffLikeAGaussian) {
  // The diagonals are the longest edges, at 0.2 * sqrt 2 = 0.283, so they too stay under the
  // limit.
  auto sheet = Sheet(6, 30);  // edges of 0.2, below the refinement's 0.3
  vtkIdType seed = CentreOf(*sheet);
  const vtkIdType points = sheet->GetNumberOfPoints();
  xGlobalReshape drag;
  drag.Begin(*sheet, &seed, 1.0);
  EXPECT_EQ(sheet->GetNumberOfPoints(), points) << "short edges: nothing split";
  ASSERT_GE(seed, 0);
  // Taken after Begin, which may refine the mesh and so change its points and the seed id.
  const std::vector<double> before = Points(*sheet);
  float displacement[3] = {0, 0, 1};
  drag.Move(*sheet, 1.0, displacement);
  EXPECT_FLOAT_EQ(float(sheet->GetMesh()->GetPoint(seed)[2]), 1.0f);
  for (vtkIdType i = 0; i < sheet->GetNumberOfPoints(); ++i) {
    const double d = std::hypot(before[size_t(3 * i)], before[size_t(3 * i + 1)]);
    // On a 0.2 grid the distance 2 occurs at points such as (2, 0) and (1.2, 1.6). Rounding may
    // put one just outside the collected region, where its weight is negative, so such a point is
    // skipped.
    if (std::abs(d - 2.0) < 1e-4 && drag.GetWeights()[size_t(i)] >= 0) {  // collected at 2 x radius
      // The tolerance is far smaller than the expected value, so a point that did not move at all
      // would fail.
      EXPECT_NEAR(sheet->GetMesh()->GetPoint(i)[2], 8.1e-8, 1e-8) << "2 x radius";
    }
    if (d > 2.0 + 1e-4) {
      EXPECT_EQ(sheet->GetMesh()->GetPoint(i)[2], 0.0) << "beyond the collected region";
    }
  }
  drag.Clear();
  EXPECT_TRUE(drag.GetSelectedIds().empty());
}

TEST(MeshLabelRegions, RefineSplitsLongEdgesOnceKeepingTheBorderAndTheArea) {
  // Short edges everywhere: the triangles stay, only the numbering changes.
  auto fine = Sheet(2, 20);
  vtkIdType seed = CentreOf(*fine);
  const vtkIdType triangles = fine->GetNumberOfCells();
  RefineRegion(*fine, &seed, 0.5, 0.3, nullptr);
  EXPECT_EQ(fine->GetNumberOfCells(), triangles);
  // 21 x 21 points as before: renumbering neither drops a point nor leaves a duplicate.
  EXPECT_EQ(fine->GetNumberOfPoints(), 441);

  // A closed sphere refined in a region stays closed and keeps its area; the mask follows.
  auto ball = std::make_shared<xMeshLabel>("ball", 1, 1, SphereMesh(5, 16), false);
  ball->InitProtectionMask(false);
  const double top[3] = {0, 0, 5}, bottom[3] = {0, 0, -5};
  const vtkIdType south = ball->FindClosestPoint(bottom, false);
  ball->GetProtectionMask()[size_t(south)] = 1;
  const double area = Area(ball->GetMesh());
  const vtkIdType before = ball->GetNumberOfCells();
  // Points below z = 0 are more than 5 * sqrt 2 = 7.07 from the top, well outside the radius of 3,
  // so these triangles must come through unchanged.
  const std::set<Corners> farBefore = TrianglesBelow(ball->GetMesh(), 0.0);
  ASSERT_GT(farBefore.size(), 100u);
  seed = ball->FindClosestPoint(top, false);
  RefineRegion(*ball, &seed, 3.0, 0.3, nullptr);
  EXPECT_GT(ball->GetNumberOfCells(), before);
  const std::set<Corners> farAfter = TrianglesBelow(ball->GetMesh(), 0.0);
  EXPECT_EQ(farAfter, farBefore) << "the triangles far from the region keep their corners";
  // An edge split on the region's border must also split the triangle on its other side. Otherwise
  // the long edge would face two halves and all three would count as open.
  EXPECT_EQ(vltest::OpenEdgeCount(ball->GetMesh(), vltest::kWithNonManifold), 0)
      << "no T-junctions at the border";
  EXPECT_NEAR(Area(ball->GetMesh()), area, 1e-3 * area) << "midpoints on the flat triangles";
  ASSERT_EQ(ball->GetProtectionMask().size(), size_t(ball->GetNumberOfPoints()));
  int protectedCount = 0;
  for (vtkIdType i = 0; i < ball->GetNumberOfPoints(); ++i)
    if (ball->GetProtectionMask()[size_t(i)]) {
      ++protectedCount;
      // The protected point is recognised by its position at the south pole, because its id may
      // have changed.
      EXPECT_NEAR(ball->GetMesh()->GetPoint(i)[2], -5, 1e-5);
    }
  EXPECT_EQ(protectedCount, 1);

  // A negative radius without marks takes the whole mesh: every edge longer than the limit splits.
  auto whole = std::make_shared<xMeshLabel>("ball", 1, 1, SphereMesh(5, 8), false);
  const vtkIdType cells = whole->GetNumberOfCells();
  RefineRegion(*whole, nullptr, -1, 0.3, nullptr);
  // Splitting all three edges turns one triangle into four. Exactly four times the cells also
  // means a single pass: a second one over the halves would give more.
  EXPECT_EQ(whole->GetNumberOfCells(), 4 * cells);
  EXPECT_EQ(vltest::OpenEdgeCount(whole->GetMesh(), vltest::kWithNonManifold), 0);
}

TEST(MeshLabelRegions, SimplifyRemovesATenthKeepingTheBorder) {
  auto sheet = Sheet(4, 40);
  vtkIdType seed = CentreOf(*sheet);
  const vtkIdType before = sheet->GetNumberOfCells();
  const double area = Area(sheet->GetMesh());
  SimplifyRegion(*sheet, &seed, 1.0);
  EXPECT_LT(sheet->GetNumberOfCells(), before);
  EXPECT_NEAR(Area(sheet->GetMesh()), area, 1e-6 * area) << "a flat sheet stays flat and whole";
  // The rim has 4 sides of 40 edges. A crack along the region's border would add open edges, and a
  // simplified rim would remove some.
  EXPECT_EQ(vltest::OpenEdgeCount(sheet->GetMesh(), vltest::kWithNonManifold), 160)
      << "only the sheet's own rim is open";
}
