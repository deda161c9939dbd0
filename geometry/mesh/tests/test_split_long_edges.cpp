// Splitting long edges: the split patterns, protection, the mask and the dropped arrays.

#include "xMeshMeasures.h"
#include "xSplitLongEdges.h"
#include "xTestMeshes.h"

#include <gtest/gtest.h>

#include <vtkFloatArray.h>
#include <vtkMassProperties.h>
#include <vtkPointData.h>
#include <vtkTriangleFilter.h>

#include <cmath>

namespace {

// The modulo closes each cell's loop from its last point to its first. Lengths are rounded to
// float before comparison, like the limit they are held against; a mesh without cells gives 0.
float MaxEdge(vtkPolyData* mesh) {
  float longest = 0.f;
  for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
    vtkIdType n;
    const vtkIdType* ids;
    mesh->GetCellPoints(c, n, ids);
    for (vtkIdType k = 0; k < n; ++k) {
      double a[3], b[3];
      mesh->GetPoint(ids[k], a);
      mesh->GetPoint(ids[(k + 1) % n], b);
      longest = std::max(longest, static_cast<float>(std::sqrt(vtkMath::Distance2BetweenPoints(a, b))));
    }
  }
  return longest;
}

// Midpoint splits keep every triangle in its plane, so the total area must survive them; a lost,
// doubled or overlapping triangle would change it.
double Area(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetSurfaceArea();
}

}  // namespace

TEST(xSplitLongEdgesTest, TriangleCountFollowsTheSplitEdges) {
  struct Case {
    const char* name;
    std::vector<std::array<double, 3>> points;
    float limit;
    vtkIdType triangles;
  };
  // Edge lengths decide each row. The 3-4-5 triangle has its longest edge exactly at the limit;
  // the last three have lengths 4, 2.24, 2.24, then 4, 4.47, 2, then 4, 5.66, 4 against a limit of
  // 3, giving one triangle more per split edge.
  const std::vector<Case> cases = {
      {"none long", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 2.f, 1},
      {"exactly the limit is kept", {{0, 0, 0}, {3, 0, 0}, {0, 4, 0}}, 5.f, 1},
      {"one long edge", {{0, 0, 0}, {4, 0, 0}, {2, 1, 0}}, 3.f, 2},
      {"two long edges", {{0, 0, 0}, {4, 0, 0}, {0, 2, 0}}, 3.f, 3},
      {"three long edges", {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, 3.f, 4},
  };
  for (const auto& c : cases) {
    auto mesh = xtest::MeshOf(c.points, {{0, 1, 2}});
    std::vector<std::uint8_t> mask;
    SplitLongEdges(mesh, mask, nullptr, c.limit, 1);
    EXPECT_EQ(mesh->GetNumberOfPolys(), c.triangles) << c.name;
    // An empty mask protects nothing and stays empty even when midpoints are added.
    EXPECT_TRUE(mask.empty()) << c.name;
    EXPECT_NEAR(Area(mesh), Area(xtest::MeshOf(c.points, {{0, 1, 2}})), 1e-6) << c.name;
  }
}

// Cutting off corner 1 leaves a quad with two possible diagonals: from (5, 0) to corner 2 is
// sqrt(20) = 4.47, from corner 0 to (5.5, 1) is sqrt(31.25) = 5.59.
TEST(xSplitLongEdgesTest, TwoSplitEdgesUseTheShorterDiagonal) {
  // Edges (0,1) and (1,2) are long; from the midpoint of (0,1) to corner 2 is the shorter
  // diagonal here, so the primary row (with triangle (2, 0, m01)) is used.
  auto mesh = xtest::MeshOf({{0, 0, 0}, {10, 0, 0}, {1, 2, 0}}, {{0, 1, 2}});
  std::vector<std::uint8_t> mask;
  SplitLongEdges(mesh, mask, nullptr, 5.f, 1);
  ASSERT_EQ(mesh->GetNumberOfPolys(), 3);
  // Midpoints: (0,1) -> 3, (1,2) -> 4.
  double m01[3];
  mesh->GetPoint(3, m01);
  EXPECT_DOUBLE_EQ(m01[0], 5.0);
  bool diagonalFromM01To2 = false;
  for (vtkIdType c = 0; c < 3; ++c) {
    vtkIdType n;
    const vtkIdType* ids;
    mesh->GetCellPoints(c, n, ids);
    // Matches this exact corner order; the same triangle starting at another corner would not
    // count.
    if (ids[0] == 2 && ids[1] == 0 && ids[2] == 3) diagonalFromM01To2 = true;
  }
  EXPECT_TRUE(diagonalFromM01To2);
}

TEST(xSplitLongEdgesTest, ProtectionMaskAndDroppedArrays) {
  auto grid = xtest::Grid(2, 1, 4.0);  // points 0..2 bottom row, 3..5 top row
  vtkNew<vtkFloatArray> normals;
  normals->SetNumberOfComponents(3);
  normals->SetNumberOfTuples(grid->GetNumberOfPoints());
  normals->Fill(0.0);
  grid->GetPointData()->SetNormals(normals);
  std::vector<std::uint8_t> mask = {1, 1, 1, 0};  // wrong length: resized first
  // The mesh is changed in place, so the protected points' coordinates are copied first.
  double before[3][3];
  for (int i = 0; i < 3; ++i) grid->GetPoint(i, before[i]);
  SplitLongEdges(grid, mask, nullptr, 1.f, 5);
  EXPECT_EQ(mask.size(), static_cast<size_t>(grid->GetNumberOfPoints()));
  EXPECT_EQ(grid->GetPointData()->GetNumberOfArrays(), 0);
  for (int i = 0; i < 3; ++i) {
    double p[3];
    grid->GetPoint(i, p);
    EXPECT_EQ(p[0], before[i][0]);
    EXPECT_EQ(mask[static_cast<size_t>(i)], 1);
  }
  // The grid's own six points keep ids 0 to 5, so midpoints start at 6.
  for (size_t i = 6; i < mask.size(); ++i) EXPECT_EQ(mask[i], 0) << "midpoint " << i;
  // The bottom row's edges join protected points and stay 4 long; the side edge 0-3 has one
  // protected end and is split.
  bool bottomEdgeKept = false, sideEdgeKept = false;
  for (vtkIdType c = 0; c < grid->GetNumberOfCells(); ++c) {
    vtkIdType n;
    const vtkIdType* ids;
    grid->GetCellPoints(c, n, ids);
    for (vtkIdType k = 0; k < 3; ++k) {
      // Ordering the two ids finds an edge whichever way its triangle runs along it.
      const vtkIdType a = std::min(ids[k], ids[(k + 1) % 3]), b = std::max(ids[k], ids[(k + 1) % 3]);
      if (a == 0 && b == 1) bottomEdgeKept = true;
      if (a == 0 && b == 3) sideEdgeKept = true;
    }
  }
  EXPECT_FALSE(sideEdgeKept);
  EXPECT_TRUE(bottomEdgeKept);
  // Two squares of 4 by 4 give 32.
  EXPECT_NEAR(Area(grid), 32.0, 1e-4);
}

TEST(xSplitLongEdgesTest, EmptyInputAndExtraPassesChangeNothing) {
  auto empty = vtkSmartPointer<vtkPolyData>::New();
  // Three distinct values, so that a resize, clear or refill of the mask would show.
  std::vector<std::uint8_t> mask = {1, 2, 3};
  SplitLongEdges(empty, mask, nullptr, 1.f, 5);
  SplitLongEdges(nullptr, mask, nullptr, 1.f, 5);
  EXPECT_EQ(mask, (std::vector<std::uint8_t>{1, 2, 3}));

  auto sphere = xtest::Sphere(5.0, 12);
  std::vector<std::uint8_t> none;
  SplitLongEdges(sphere, none, nullptr, 0.8f, 5);
  const vtkIdType points = sphere->GetNumberOfPoints();
  EXPECT_LE(MaxEdge(sphere), 0.8f);
  // Repeating the call tests that nothing is split only because the first one already brought all
  // edges within 0.8, as checked just above.
  SplitLongEdges(sphere, none, nullptr, 0.8f, 2);
  EXPECT_EQ(sphere->GetNumberOfPoints(), points);
  EXPECT_TRUE(none.empty());
}
