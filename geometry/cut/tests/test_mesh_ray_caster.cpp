#include <gtest/gtest.h>

#include "xMeshRayCaster.h"

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>

#include <cmath>

namespace {

vtkSmartPointer<vtkPolyData> Sphere(double radius) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(radius);
  sphere->SetThetaResolution(48);
  sphere->SetPhiResolution(48);
  sphere->Update();
  return sphere->GetOutput();
}

}  // namespace

TEST(MeshRayCaster, HitsTheFirstSurfaceInFrontAndMissesAwayParallelAndShortRays) {
  auto sphere = Sphere(10.0);
  const xMeshRayCaster caster(sphere);
  ASSERT_FALSE(caster.Empty());

  struct Case {
    double origin[3];
    double direction[3];
    double limit;
    bool hits;
    double hitZ;
  };
  const Case cases[] = {
      {{0, 0, -30}, {0, 0, 1}, 1e9, true, -10.0},   // from outside: the near side
      {{0, 0, 0}, {0, 0, 1}, 1e9, true, 10.0},      // from inside: the crossing in front
      {{0, 0, 0}, {0, 0, 0.5}, 30.0, true, 10.0},   // t in units of the direction's length
      {{0, 0, 0}, {0, 0, 0.5}, 19.0, false, 0.0},   // limit 19 * 0.5 = 9.5 short of the surface
      {{0, 0, -30}, {0, 0, -1}, 1e9, false, 0.0},   // pointing away
      {{0, 20, -30}, {0, 0, 1}, 1e9, false, 0.0},   // parallel, beside the sphere
      {{0, 0, -30}, {0, 0, 1}, 15.0, false, 0.0},   // limit before the surface
  };
  for (const Case& c : cases) {
    double hit[3] = {-7, -7, -7};
    EXPECT_EQ(caster.CastRay(c.origin, c.direction, hit, c.limit), c.hits) << c.origin[2] << " " << c.limit;
    if (c.hits) {
      EXPECT_NEAR(hit[2], c.hitZ, 0.1);
      EXPECT_NEAR(hit[0], 0.0, 1e-5);
    } else {
      EXPECT_EQ(hit[0], -7.0);  // a miss leaves the hit untouched
    }
  }
  float origin[3] = {0, 0, -30}, direction[3] = {0, 0, 1}, hit[3];
  ASSERT_TRUE(caster.CastRay(origin, direction, hit, 1e9f));
  EXPECT_NEAR(hit[2], -10.0f, 0.1f);
}

TEST(MeshRayCaster, CastsOverTrianglesOnlyAndAnEmptyMeshMissesEverything) {
  // One quad (0 1 2 3) and one triangle beside it.  Read as a triangle, the quad would be the
  // half 0 1 2, and a ray through that half would hit; left out, nothing is hit there.
  vtkNew<vtkPoints> points;
  const double xyz[7][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}};
  for (const auto& p : xyz) points->InsertNextPoint(p);
  vtkNew<vtkCellArray> polys;
  const vtkIdType quad[4] = {0, 1, 2, 3}, triangle[3] = {4, 5, 6};
  polys->InsertNextCell(4, quad);
  polys->InsertNextCell(3, triangle);
  vtkNew<vtkPolyData> mesh;
  mesh->SetPoints(points);
  mesh->SetPolys(polys);
  const xMeshRayCaster caster(mesh);
  EXPECT_EQ(caster.GetTriangleCount(), 1u);
  const double down[3] = {0, 0, -1};
  double hit[3];
  const double overQuad[3] = {0.8, 0.2, 1};
  EXPECT_FALSE(caster.CastRay(overQuad, down, hit, 10.0));
  const double overTriangle[3] = {5.2, 0.2, 1};
  ASSERT_TRUE(caster.CastRay(overTriangle, down, hit, 10.0));
  EXPECT_NEAR(hit[2], 0.0, 1e-9);

  vtkNew<vtkPolyData> empty;
  const xMeshRayCaster none(empty);
  EXPECT_TRUE(none.Empty());
  EXPECT_FALSE(none.CastRay(overTriangle, down, hit, 10.0));
  const xMeshRayCaster null(nullptr);
  EXPECT_FALSE(null.CastRay(overTriangle, down, hit, 10.0));
}
