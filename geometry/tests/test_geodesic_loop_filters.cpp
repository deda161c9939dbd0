// The geodesic path filter against known geodesic lengths (a plane grid, a sphere) and the loop
// selection on a sphere.

#include "vtkFastMarchingGeodesicPath.h"
#include "vtkSelectPolyData2.h"

#include <gtest/gtest.h>

#include <vtkDataArray.h>
#include <vtkIdList.h>
#include <vtkKdTreePointLocator.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <cmath>

namespace {

vtkSmartPointer<vtkPolyData> Triangulated(vtkAlgorithm* source) {
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(source->GetOutputPort());
  triangles->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(triangles->GetOutput());
  return mesh;
}

// A 10 x 10 plane in z = 0 from (0, 0), 40 x 40 quads, each split into two triangles.
vtkSmartPointer<vtkPolyData> Grid() {
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(0, 0, 0);
  plane->SetPoint1(10, 0, 0);
  plane->SetPoint2(0, 10, 0);
  plane->SetResolution(40, 40);
  return Triangulated(plane);
}

vtkSmartPointer<vtkPolyData> UnitSphere() {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(1.0);
  sphere->SetThetaResolution(128);
  sphere->SetPhiResolution(64);
  return Triangulated(sphere);
}

vtkIdType Nearest(vtkPolyData* mesh, double x, double y, double z) {
  vtkNew<vtkKdTreePointLocator> locator;
  locator->SetDataSet(mesh);
  locator->BuildLocator();
  const double p[3] = {x, y, z};
  return locator->FindClosestPoint(p);
}

double Path(vtkPolyData* mesh, vtkIdType begin, vtkIdType end, vtkFastMarchingGeodesicPath* path) {
  vtkNew<vtkIdList> seeds;
  seeds->InsertNextId(end);
  path->SetInputData(mesh);
  path->SetBeginPointId(begin);
  path->SetSeeds(seeds);
  path->Modified();
  path->Update();
  return path->GetGeodesicLength();
}

}  // namespace

// The path runs over mesh edges: exact where edges follow the geodesic, never shorter than it on
// a plane, and within the graph's detour elsewhere.
TEST(FastMarchingGeodesicPath, LengthsOnPlaneAndSphere) {
  struct Case {
    const char* name;
    vtkSmartPointer<vtkPolyData> mesh;
    double from[3];
    double to[3];
    bool onSphere;  // the truth: the arc on the unit sphere, else the straight distance
    double lowest;   // factor of the truth
    double highest;
  };
  auto grid = Grid();
  auto sphere = UnitSphere();
  const double s = std::sqrt(0.5);
  const Case cases[] = {
      {"grid along x", grid, {0, 5, 0}, {10, 5, 0}, false, 1.0 - 1e-9, 1.0 + 1e-9},
      {"grid along the diagonals", grid, {0, 10, 0}, {10, 0, 0}, false, 1.0 - 1e-9, 1.0 + 1e-9},
      {"grid slope -1/2", grid, {0, 10, 0}, {10, 5, 0}, false, 1.0 - 1e-9, 1.09},
      {"sphere pole to equator", sphere, {0, 0, 1}, {1, 0, 0}, true, 0.995, 1.005},
      {"sphere across meridians", sphere, {s, 0, s}, {0, s, s}, true, 0.98, 1.15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vtkNew<vtkFastMarchingGeodesicPath> path;
    const vtkIdType begin = Nearest(c.mesh, c.from[0], c.from[1], c.from[2]);
    const vtkIdType end = Nearest(c.mesh, c.to[0], c.to[1], c.to[2]);
    double a[3], b[3];
    c.mesh->GetPoint(begin, a);
    c.mesh->GetPoint(end, b);
    const double truth = c.onSphere ? vtkMath::AngleBetweenVectors(a, b)
                                    : std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
    const double length = Path(c.mesh, begin, end, path);
    EXPECT_GE(length, c.lowest * truth);
    EXPECT_LE(length, c.highest * truth);
    // The polyline starts at the begin point and ends at the seed.
    vtkPolyData* out = path->GetOutput();
    ASSERT_GE(out->GetNumberOfPoints(), 2);
    EXPECT_LT(vtkMath::Distance2BetweenPoints(out->GetPoint(0), c.mesh->GetPoint(begin)), 1e-12);
    EXPECT_LT(vtkMath::Distance2BetweenPoints(out->GetPoint(out->GetNumberOfPoints() - 1), c.mesh->GetPoint(end)),
              1e-12);
    EXPECT_EQ(out->GetNumberOfLines(), 1);
    EXPECT_EQ(path->GetFirstOrderPathPointIds()->GetNumberOfIds(), 2 * out->GetNumberOfPoints());
  }
}

TEST(FastMarchingGeodesicPath, NearestSeedBadBeginAndClampedOrder) {
  auto grid = Grid();
  vtkNew<vtkFastMarchingGeodesicPath> path;
  path->SetInputData(grid);
  path->SetBeginPointId(Nearest(grid, 5, 5, 0));
  vtkNew<vtkIdList> seeds;
  seeds->InsertNextId(Nearest(grid, 0, 0, 0));
  seeds->InsertNextId(Nearest(grid, 5, 7, 0));
  path->SetSeeds(seeds);
  path->Update();
  EXPECT_NEAR(path->GetGeodesicLength(), 2.0, 1e-9);

  const bool display = vtkObject::GetGlobalWarningDisplay();
  vtkObject::GlobalWarningDisplayOff();
  path->SetBeginPointId(grid->GetNumberOfPoints());
  path->Update();
  EXPECT_EQ(path->GetOutput()->GetNumberOfPoints(), 0);
  EXPECT_EQ(path->GetGeodesicLength(), 0.0);
  vtkObject::SetGlobalWarningDisplay(display);

  path->SetInterpolationOrder(5);
  EXPECT_EQ(path->GetInterpolationOrder(), 1);
  path->SetInterpolationOrder(-3);
  EXPECT_EQ(path->GetInterpolationOrder(), 0);
}

// A loop along the 60-degree latitude of a sphere: the cap inside it (the smaller region) gets
// negative scalars, the rest positive.
TEST(SelectPolyData2, SmallestRegionIsNegative) {
  auto sphere = UnitSphere();
  vtkNew<vtkPoints> loop;
  for (int i = 0; i < 36; ++i) {
    const double a = 2 * vtkMath::Pi() * i / 36;
    const double r = std::sin(vtkMath::Pi() / 6);
    loop->InsertNextPoint(r * std::cos(a), r * std::sin(a), std::cos(vtkMath::Pi() / 6));
  }
  vtkNew<vtkSelectPolyData2> select;
  select->SetInputData(sphere);
  select->SetLoop(loop);
  select->GenerateSelectionScalarsOn();
  select->SetSelectionModeToSmallestRegion();
  select->Update();
  vtkPolyData* out = select->GetOutput();
  vtkDataArray* scalars = out->GetPointData()->GetScalars();
  ASSERT_NE(scalars, nullptr);
  EXPECT_LT(scalars->GetTuple1(Nearest(out, 0, 0, 1)), 0.0);
  EXPECT_GT(scalars->GetTuple1(Nearest(out, 0, 0, -1)), 0.0);
  EXPECT_GT(scalars->GetTuple1(Nearest(out, 1, 0, 0)), 0.0);
}
