/*
 * Checks the outline of a mesh seen along a direction, on a sphere whose answer is known in closed
 * form and on meshes without triangles. The sphere test calls Compute twice on one object, since
 * the footprint kept from the first run has to serve the second. SpreadOf reduces the returned
 * points to their extremes, so a whole ring is judged by a few bounds.
 */
#include <gtest/gtest.h>

#include "xMeshOutline.h"
#include "xPolyData.h"

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>

#include <cmath>

namespace {

vtkSmartPointer<vtkPolyData> Sphere(double radius) {
  vtkNew<vtkSphereSource> source;
  source->SetRadius(radius);
  source->SetThetaResolution(60);
  source->SetPhiResolution(60);
  source->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  // A copy of its own, independent of the source that goes out of scope here. Its flat facets dip
  // less than 0.01 inside a radius of 5, within the 0.03 allowed below.
  mesh->DeepCopy(source->GetOutput());
  return mesh;
}

struct Spread {
  double minRadius = 1e30, maxRadius = -1e30, minZ = 1e30, maxZ = -1e30, maxFromCentre = 0.0, minFromCentre = 1e30;
};

Spread SpreadOf(vtkPoints* points) {
  Spread s;
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double p[3];
    points->GetPoint(i, p);
    const double r = std::hypot(p[0], p[1]), d = vtkMath::Norm(p);
    s.minRadius = std::min(s.minRadius, r);
    s.maxRadius = std::max(s.maxRadius, r);
    s.minZ = std::min(s.minZ, p[2]);
    s.maxZ = std::max(s.maxZ, p[2]);
    s.minFromCentre = std::min(s.minFromCentre, d);
    s.maxFromCentre = std::max(s.maxFromCentre, d);
  }
  return s;
}

}  // namespace

TEST(MeshOutline, ASphereSeenAlongZHasItsEquatorAsOutlineAndTheShiftMovesItOnTheSurface) {
  auto sphere = Sphere(5.0);
  const float down[3] = {0, 0, -1};
  xMeshOutline outline(sphere, down, true, 250, 75);
  EXPECT_EQ(outline.GetFootprint(), nullptr);
  vtkNew<vtkPoints> points;
  ASSERT_TRUE(outline.Compute(points, false, 0.0f));
  EXPECT_EQ(points->GetNumberOfPoints(), 1000);
  const Spread flat = SpreadOf(points);
  EXPECT_NEAR(flat.minFromCentre, 5.0, 0.03);
  EXPECT_NEAR(flat.maxFromCentre, 5.0, 0.03);
  EXPECT_LT(std::max(std::fabs(flat.minZ), std::fabs(flat.maxZ)), 0.2);

  // The footprint is built once: a second run, shifted 1 against the direction (up), reuses it.
  xPolyData* footprint = outline.GetFootprint();
  ASSERT_NE(footprint, nullptr);
  const vtkIdType triangles = footprint->GetNumberOfPolys();
  EXPECT_GT(triangles, 0);
  ASSERT_TRUE(outline.Compute(points, false, 1.0f));
  EXPECT_EQ(outline.GetFootprint(), footprint);
  EXPECT_EQ(footprint->GetNumberOfPolys(), triangles);
  // Still 1000 and not 2000: the points are replaced, not added to.
  EXPECT_EQ(points->GetNumberOfPoints(), 1000);
  const Spread shifted = SpreadOf(points);
  EXPECT_NEAR(shifted.minFromCentre, 5.0, 0.03);
  EXPECT_NEAR(shifted.maxFromCentre, 5.0, 0.03);
  // (5, 0, 1) mapped onto the sphere: z = 5 / sqrt(26).
  EXPECT_NEAR(0.5 * (shifted.minZ + shifted.maxZ), 5.0 / std::sqrt(26.0), 0.2);
  // The midpoint alone could hide a tilted ring; the lowest point shows that the whole ring rose.
  EXPECT_GT(shifted.minZ, 0.6);
}

TEST(MeshOutline, WithoutTrianglesThereIsNoOutline) {
  const float down[3] = {0, 0, -1};
  vtkNew<vtkPolyData> empty;
  xMeshOutline none(empty, down, true, 250, 75);
  vtkNew<vtkPoints> points;
  // A leftover point, to show that a failed run empties the output as well.
  points->InsertNextPoint(1, 2, 3);
  EXPECT_FALSE(none.Compute(points, false, 0.0f));
  EXPECT_EQ(points->GetNumberOfPoints(), 0);
  // Points alone (no triangles): a footprint, but nothing to lay the outline on.
  vtkNew<vtkPolyData> cloud;
  // The cloud keeps a reference to the points, so they outlive the temporary sphere.
  cloud->SetPoints(Sphere(2.0)->GetPoints());
  xMeshOutline loose(cloud, down, false, 50, 20);
  EXPECT_FALSE(loose.Compute(points, false, 0.0f));
  EXPECT_EQ(points->GetNumberOfPoints(), 0);
}
