// vl::vtkSphereTree: the plane query never misses a triangle the plane crosses, spheres that
// only touch are kept, the grid hierarchy's size follows the mean radius, and rebuilds follow
// the mesh.

#include "SeparateTriangles.h"
#include "VtkMessageCatcher.h"
#include "vlSphereTree.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

// Each row holds x, y, z of three corners in turn. The tests index masks and spheres by row, so
// row i has to become cell i.
vtkSmartPointer<vtkPolyData> Triangles(const std::vector<std::array<double, 9>>& corners) {
  return vltest::SeparateTriangles(corners);
}

// The smart pointer takes its own reference to the output, so the mesh outlives the local source.
// The source's default sphere has radius 0.5 about the origin, which the planes below are placed
// by.
vtkSmartPointer<vtkPolyData> SphereMesh() {
  vtkNew<vtkSphereSource> source;
  source->SetThetaResolution(64);
  source->SetPhiResolution(64);
  source->Update();
  return source->GetOutput();
}

}  // namespace

TEST(SphereTree, EverySignChangingTriangleIsSelected) {
  auto mesh = SphereMesh();
  vtkNew<vl::vtkSphereTree> tree;
  tree->Build(mesh);
  // Each row is an origin followed by a normal that need not have unit length. The third plane
  // passes just under the pole at z = 0.5, and the last has no direction at all.
  const double planes[][6] = {{0, 0, 0, 0, 0, 1},   {0.1, 0.2, 0.3, 1, 2, 3},
                              {0, 0, 0.49, 0, 0, 5}, {0, 0, 0, 0, 0, 0}};
  for (const auto& p : planes) {
    // The sum of the mask cannot be negative, so a count left unwritten fails the comparison after
    // the loop.
    vtkIdType count = -1;
    const unsigned char* mask = tree->SelectPlane(p, p + 3, count);
    ASSERT_TRUE(mask);
    double n[3] = {p[3], p[4], p[5]};
    vtkIdType crossing = 0, selected = 0;
    for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
      selected += mask[c];
      int signs[2] = {0, 0};
      for (vtkIdType k = 0; k < 3; ++k) {
        double x[3];
        mesh->GetPoint(mesh->GetCell(c)->GetPointId(k), x);
        const double d = (x[0] - p[0]) * n[0] + (x[1] - p[1]) * n[1] + (x[2] - p[2]) * n[2];
        // A corner on the plane counts as positive: with the other two below, the triangle is
        // crossing; with them above, it is not. A zero normal makes d zero at every corner, so
        // that case needs its own term below.
        ++signs[d >= 0 ? 1 : 0];
      }
      const bool changes = (signs[0] && signs[1]) || vtkMath::Norm(n) == 0;
      crossing += changes;
      if (changes) {
        EXPECT_EQ(mask[c], 1) << "cell " << c;
      }
    }
    EXPECT_EQ(count, selected);
    // A bounding sphere reaches beyond its triangle, so extra cells may be selected but a crossing
    // one may not be missed.
    EXPECT_GE(selected, crossing);
    if (vtkMath::Norm(n) == 0) {
      EXPECT_EQ(count, mesh->GetNumberOfCells()) << "zero normal";
    }
  }
}

TEST(SphereTree, TouchingAndPointSpheresAtTheirLimits) {
  // Cell 0's box is x 0..2 at y = z = 0: centre (1, 0, 0), radius 1.  Cell 1 is a point at 5.
  auto mesh = Triangles({{0, 0, 0, 2, 0, 0, 0, 0, 0}, {5, 0, 0, 5, 0, 0, 5, 0, 0}});
  vtkNew<vl::vtkSphereTree> tree;
  tree->Build(mesh);
  struct Case {
    double x;
    std::array<int, 2> mask;
  };
  const double normal[3] = {1, 0, 0};
  // A sphere is kept while the distance from its centre to the plane is at most its radius. For
  // cell 0 that is |x - 1| <= 1: 2.0 and 0.0 touch and stay, 2.001 drops out. Cell 1 has radius 0
  // and needs x = 5 exactly.
  for (const Case& c : {Case{2.0, {1, 0}}, Case{2.001, {0, 0}}, Case{5.0, {0, 1}},
                        Case{5.0001, {0, 0}}, Case{0.0, {1, 0}}}) {
    // The 7 and -3 shift the origin within the plane, so they must not alter the result.
    const double origin[3] = {c.x, 7, -3};
    vtkIdType count = 0;
    const unsigned char* mask = tree->SelectPlane(origin, normal, count);
    EXPECT_EQ(mask[0], c.mask[0]) << c.x;
    EXPECT_EQ(mask[1], c.mask[1]) << c.x;
    EXPECT_EQ(count, c.mask[0] + c.mask[1]) << c.x;
  }
  EXPECT_NEAR(tree->GetSpheres()->GetComponent(0, 3), 1.0, 1e-12);
  EXPECT_EQ(tree->GetSpheres()->GetComponent(1, 3), 0.0);
}

TEST(SphereTree, HierarchyGridFollowsTheMeanRadius) {
  // Forty flat triangles whose spheres (radius 0.25) span x 0..10: h = 0.75 gives 13 columns.
  const double a = 0.25 * std::sqrt(2.0);
  std::vector<std::array<double, 9>> corners;
  for (int i = 0; i < 40; ++i) {
    // The a by a box has a half diagonal of 0.25. Its centres run from 0.25 to 9.75, which puts
    // the outer spheres' ends at 0 and 10.
    const double x = 0.25 + i * 9.5 / 39 - a / 2, y = -a / 2;
    corners.push_back({x, y, 0, x + a, y, 0, x, y + a, 0});
  }
  auto mesh = Triangles(corners);
  vtkNew<vl::vtkSphereTree> tree;
  tree->Build(mesh);
  EXPECT_NEAR(tree->GetMeanRadius(), 0.25, 1e-6);
  EXPECT_NEAR(tree->GetSphereBounds()[0], 0.0, 1e-6);
  EXPECT_NEAR(tree->GetSphereBounds()[1], 10.0, 1e-6);
  const vl::vtkUnstructuredHierarchy* grid = tree->GetHierarchy();
  ASSERT_TRUE(grid) << "a flat mesh still has a hierarchy";
  EXPECT_EQ(tree->GetNumberOfLevels(), 2);
  EXPECT_EQ(grid->Dims[0], 13);
  // 10 / 0.75 is 13.3, so there are 13 columns, each widened to about 0.769 to fill the range.
  EXPECT_NEAR(grid->Spacing[0], 10.0 / 13, 1e-6);
  EXPECT_EQ(grid->Offsets.back(), 40);
  // Every cell sits once in the map, and its grid cell's sphere holds its sphere.
  std::vector<int> seen(40, 0);
  // Offsets[g] to Offsets[g + 1] is the slice of CellMap that belongs to grid cell g, so Offsets
  // has one entry more than there are grid cells.
  for (vtkIdType g = 0; g < grid->GridSize; ++g) {
    for (vtkIdType k = grid->Offsets[g]; k < grid->Offsets[g + 1]; ++k) {
      const vtkIdType c = grid->CellMap[k];
      ++seen[c];
      const double* gs = &grid->GridSpheres[4 * g];
      double s[4];
      tree->GetSpheres()->GetTuple(c, s);
      // One sphere holds another when the centre distance plus the inner radius stays within the
      // outer radius; the slack absorbs rounding.
      EXPECT_LE(std::sqrt(vtkMath::Distance2BetweenPoints(gs, s)) + s[3], gs[3] * 1.001 + 1e-9);
    }
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 40);
}

TEST(SphereTree, RebuildsFollowTheMeshAndTheSettings) {
  auto mesh = Triangles({{0, 0, 0, 1, 0, 0, 0, 1, 0}});
  vtkNew<vl::vtkSphereTree> tree;
  tree->BuildHierarchyOff();
  tree->Build(mesh);
  EXPECT_EQ(tree->GetMeanRadius(), 0.0) << "no hierarchy build: the mean stays";
  EXPECT_EQ(tree->GetHierarchy(), nullptr);
  vtkDoubleArray* first = tree->GetSpheres();
  tree->Build(mesh);
  EXPECT_EQ(tree->GetSpheres(), first) << "nothing changed: the spheres of the first build stay";
  mesh->GetPoints()->SetPoint(1, 3, 0, 0);
  // SetPoint leaves the modification time alone, so without this call the next Build could not
  // tell that the point moved.
  mesh->GetPoints()->Modified();
  tree->Build(mesh);
  EXPECT_NE(tree->GetSpheres(), first);
  // The triangle's x range is now 0..3, hence a centre at 1.5.
  EXPECT_NEAR(tree->GetSpheres()->GetComponent(0, 0), 1.5, 1e-6);

  struct Case {
    int value, resolution, levels;
  };
  // One value goes to both setters, whose limits differ: 50 ends as resolution 10 and 20 levels, 0
  // as resolution 2 and one level.
  for (const Case& c : {Case{1, 2, 1}, Case{50, 10, 20}, Case{0, 2, 1}, Case{25, 10, 20}}) {
    tree->SetResolution(c.value);
    tree->SetMaximumNumberOfLevels(c.value);
    EXPECT_EQ(tree->GetResolution(), c.resolution) << c.value;
    EXPECT_EQ(tree->GetMaximumNumberOfLevels(), c.levels) << c.value;
  }
  // A tree that was never built returns null and leaves the caller's count as it was.
  vtkNew<vl::vtkSphereTree> empty;
  vtkIdType count = 7;
  EXPECT_EQ(empty->SelectPlane(std::array<double, 3>{}.data(), std::array<double, 3>{}.data(),
                               count),
            nullptr);
  EXPECT_EQ(count, 7);
}
