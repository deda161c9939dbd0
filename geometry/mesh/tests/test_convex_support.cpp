// The contact hull's supporting vertex by its vertex-graph climb gives the same support value as
// a scan of every point, from any starting vertex, on round, boxy and flat point sets.
#include "xbtConvexShape.h"

#include <gtest/gtest.h>

#include <vtkCubeSource.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <random>

namespace {

// The reference value for the climb. Coordinates are narrowed to btScalar before the products, so
// the scan rounds as Bullet's own scalar type does. A mesh without points gives -1e300.
double ScannedSupport(vtkPolyData* mesh, const btVector3& d) {
  double best = -1e300;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    best = std::max(best, double(btScalar(p[0]) * d.x() + btScalar(p[1]) * d.y() + btScalar(p[2]) * d.z()));
  }
  return best;
}

TEST(ConvexSupport, TheClimbFindsTheScannedSupportInEveryDirection) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(4);
  sphere->SetThetaResolution(80);
  sphere->SetPhiResolution(80);
  sphere->SetCenter(1, -2, 3);
  vtkNew<vtkCubeSource> cube;
  cube->SetBounds(-1, 2, -3, 1, 0, 5);
  vtkNew<vtkTriangleFilter> cubeTriangles;
  cubeTriangles->SetInputConnection(cube->GetOutputPort());
  vtkNew<vtkPlaneSource> plane;  // every point on one plane: a flat hull
  plane->SetResolution(12, 9);
  plane->SetNormal(0.3, 0.2, 1);
  vtkAlgorithm* sources[] = {sphere, cubeTriangles, plane};
  // The fixed seed repeats the same draws on every run, and the one generator runs on through all
  // three meshes, so each gets its own directions. Three independent normal components favour no
  // direction, but their length varies.
  std::mt19937 random(7);
  std::normal_distribution<double> gauss;
  for (vtkAlgorithm* source : sources) {
    source->Update();
    vtkPolyData* mesh = vtkPolyData::SafeDownCast(source->GetOutputDataObject(0));
    ASSERT_NE(mesh, nullptr);
    SCOPED_TRACE(mesh->GetNumberOfPoints());
    xbtConvexShape shape(mesh, nullptr);
    for (int i = 0; i < 400; ++i) {
      const btVector3 d(btScalar(gauss(random)), btScalar(gauss(random)), btScalar(gauss(random)));
      const btVector3 s = shape.GetSupport(d);
      // Values are compared, not vertices: a direction square to a cube face or to the plane has
      // several equally good vertices. The support value grows with the length of d, so the
      // tolerance is scaled by it.
      EXPECT_NEAR(double(s.dot(d)), ScannedSupport(mesh, d), 1e-4 * d.length()) << i;
    }
  }
}

TEST(ConvexSupport, TooFewPointsStillAnswer) {
  vtkNew<vtkPolyData> two;
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(0, 0, 0);
  points->InsertNextPoint(1, 2, 3);
  two->SetPoints(points);
  xbtConvexShape shape(two, nullptr);
  // Along (1, 1, 1) the points score 0 and 6, so the second, with x = 1, must win; the opposite
  // direction scores 0 and -6 and picks the origin.
  EXPECT_NEAR(double(shape.GetSupport(btVector3(1, 1, 1)).x()), 1, 1e-6);
  EXPECT_NEAR(double(shape.GetSupport(btVector3(-1, -1, -1)).x()), 0, 1e-6);
  // With a null mesh no particular vertex is expected; the call only has to return.
  xbtConvexShape empty(nullptr, nullptr);
  (void)empty.GetSupport(btVector3(1, 0, 0));
}

}  // namespace
