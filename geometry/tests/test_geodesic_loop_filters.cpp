// The geodesic path filter against known geodesic lengths (a plane grid, a sphere) and the loop
// selection on a sphere.

#include "vtkFastMarchingGeodesicDistance.h"
#include "vtkFastMarchingGeodesicPath.h"
#include "vtkSelectPolyData2.h"

#include <gtest/gtest.h>

#include <vtkAppendPolyData.h>
#include <vtkCallbackCommand.h>
#include <vtkCellArray.h>
#include <vtkCommand.h>
#include <vtkDataArray.h>
#include <vtkIdList.h>
#include <vtkKdTreePointLocator.h>
#include <vtkLine.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <cmath>
#include <vector>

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

// Order 1 runs through the edge crossings: at or just above the straight line on a plane and the
// arc on a sphere, whatever the angle to the triangulation.  The walk ends within a hundredth of
// an edge of the seed.
TEST(FastMarchingGeodesicPath, LengthsOnPlaneAndSphere) {
  struct Case {
    const char* name;
    vtkSmartPointer<vtkPolyData> mesh;
    double from[3];
    double to[3];
    bool onSphere;  // the truth: the arc on the unit sphere, else the straight distance
    double edge;    // the mesh's edge length near the seed
    double highest;  // factor of the truth
  };
  auto grid = Grid();
  auto sphere = UnitSphere();
  const double s = std::sqrt(0.5);
  const Case cases[] = {
      {"grid along x", grid, {0, 5, 0}, {10, 5, 0}, false, 0.25, 1.005},
      {"grid along the diagonals", grid, {0, 10, 0}, {10, 0, 0}, false, 0.35, 1.005},
      {"grid slope -1/2", grid, {0, 10, 0}, {10, 5, 0}, false, 0.25, 1.01},
      {"sphere pole to equator", sphere, {0, 0, 1}, {1, 0, 0}, true, 0.05, 1.005},
      {"sphere across meridians", sphere, {s, 0, s}, {0, s, s}, true, 0.05, 1.01},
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
    EXPECT_GE(length, truth - 0.01 * c.edge);
    EXPECT_LE(length, c.highest * truth);
    vtkPolyData* out = path->GetOutput();
    ASSERT_GE(out->GetNumberOfPoints(), 2);
    EXPECT_LT(vtkMath::Distance2BetweenPoints(out->GetPoint(0), c.mesh->GetPoint(begin)), 1e-12);
    EXPECT_LT(std::sqrt(vtkMath::Distance2BetweenPoints(out->GetPoint(out->GetNumberOfPoints() - 1),
                                                       c.mesh->GetPoint(end))),
              0.01 * c.edge + 1e-6);
    EXPECT_EQ(out->GetNumberOfLines(), 1);
    EXPECT_EQ(out->GetLines()->GetCellSize(0), out->GetNumberOfPoints());
    // Two ids per output point, the nearer vertex first: both ends of the edge it lies on.
    vtkIdList* ids = path->GetFirstOrderPathPointIds();
    ASSERT_EQ(ids->GetNumberOfIds(), 2 * out->GetNumberOfPoints());
    for (vtkIdType k = 1; k < out->GetNumberOfPoints(); ++k) {
      const double* x = out->GetPoint(k);
      double p[3], q[3];
      c.mesh->GetPoint(ids->GetId(2 * k), p);
      c.mesh->GetPoint(ids->GetId(2 * k + 1), q);
      EXPECT_LE(vtkMath::Distance2BetweenPoints(x, p), vtkMath::Distance2BetweenPoints(x, q) + 1e-9);
      double t, closest[3];
      EXPECT_LT(vtkLine::DistanceToLine(x, p, q, t, closest), 1e-9);
    }

    // Order 0: mesh vertices only, none twice in a row, the length the sum of their steps.
    path->SetInterpolationOrder(0);
    path->Update();
    vtkIdList* vertices = path->GetZerothOrderPathPointIds();
    ASSERT_EQ(vertices->GetNumberOfIds(), path->GetOutput()->GetNumberOfPoints());
    double sum = 0.0;
    for (vtkIdType k = 0; k < vertices->GetNumberOfIds(); ++k) {
      EXPECT_LT(vtkMath::Distance2BetweenPoints(path->GetOutput()->GetPoint(k),
                                                c.mesh->GetPoint(vertices->GetId(k))), 1e-12);
      if (k == 0) continue;
      EXPECT_NE(vertices->GetId(k), vertices->GetId(k - 1));
      double p[3], q[3];
      c.mesh->GetPoint(vertices->GetId(k), p);
      c.mesh->GetPoint(vertices->GetId(k - 1), q);
      sum += std::sqrt(vtkMath::Distance2BetweenPoints(p, q));
    }
    EXPECT_NEAR(path->GetGeodesicLength(), sum, 1e-9);
    if (!c.onSphere) {  // on the sphere the vertex path runs along chords
      EXPECT_GE(path->GetGeodesicLength(), truth - 1e-9);
    }
    EXPECT_EQ(vertices->GetId(0), begin);
  }
}

TEST(FastMarchingGeodesicPath, NearestSeedOneStepAndClampedOrder) {
  auto grid = Grid();
  vtkNew<vtkFastMarchingGeodesicPath> path;
  path->SetInputData(grid);
  path->SetBeginPointId(Nearest(grid, 5, 5, 0));
  vtkNew<vtkIdList> seeds;
  seeds->InsertNextId(Nearest(grid, 0, 0, 0));
  seeds->InsertNextId(Nearest(grid, 5, 7, 0));
  path->SetSeeds(seeds);
  path->Update();
  EXPECT_GE(path->GetGeodesicLength(), 2.0 - 0.01 * 0.25);
  EXPECT_LE(path->GetGeodesicLength(), 2.0 * 1.01);
  // No more than one step: the begin point and at most one more.
  path->SetMaximumPathPoints(0);
  path->Update();
  EXPECT_LE(path->GetOutput()->GetNumberOfPoints(), 2);
  EXPECT_GE(path->GetOutput()->GetNumberOfPoints(), 1);

  path->SetInterpolationOrder(5);
  EXPECT_EQ(path->GetInterpolationOrder(), 1);
  path->SetInterpolationOrder(-3);
  EXPECT_EQ(path->GetInterpolationOrder(), 0);
}

// A begin point off the mesh or out of every seed's reach: an error and an empty output, no walk.
TEST(FastMarchingGeodesicPath, BadBeginGivesAnErrorAndNoPath) {
  // Two grids side by side, not joined: the seed's front never reaches the second.
  auto grid = Grid();
  vtkNew<vtkAppendPolyData> both;
  both->AddInputData(grid);
  vtkNew<vtkTransform> shift;
  shift->Translate(20, 0, 0);
  vtkNew<vtkTransformPolyDataFilter> moved;
  moved->SetInputData(grid);
  moved->SetTransform(shift);
  both->AddInputConnection(moved->GetOutputPort());
  both->Update();
  auto two = vtkSmartPointer<vtkPolyData>::New();
  two->DeepCopy(both->GetOutput());
  const vtkIdType far = Nearest(two, 25, 5, 0);
  struct Case {
    const char* what;
    vtkIdType begin;
    std::vector<vtkIdType> seeds;
  } cases[] = {{"begin -1", -1, {0}},
               {"begin past the points", two->GetNumberOfPoints(), {0}},
               {"begin on another component", far, {0}},
               {"no seeds", far, {}},
               {"seed off the mesh", far, {two->GetNumberOfPoints() + 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vtkNew<vtkFastMarchingGeodesicPath> path;
    vtkNew<vtkCallbackCommand> onError;
    int errors = 0;
    onError->SetClientData(&errors);
    onError->SetCallback([](vtkObject*, unsigned long, void* n, void*) { ++*static_cast<int*>(n); });
    path->AddObserver(vtkCommand::ErrorEvent, onError);
    path->GetFastMarchingGeodesicDistance()->AddObserver(vtkCommand::ErrorEvent, onError);
    path->SetInputData(two);
    path->SetBeginPointId(c.begin);
    vtkNew<vtkIdList> seeds;
    for (vtkIdType s : c.seeds) seeds->InsertNextId(s);
    path->SetSeeds(seeds);
    path->Update();
    EXPECT_GE(errors, 1);
    EXPECT_EQ(path->GetOutput()->GetNumberOfPoints(), 0);
    EXPECT_EQ(path->GetGeodesicLength(), 0.0);
  }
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
