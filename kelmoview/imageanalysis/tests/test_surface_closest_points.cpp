// The closest points of a triangle mesh against VTK's cell locator: the same distance for points
// near the surface, far outside its box, inside it and on it, on a mesh with a sliver and
// zero-area triangles, quads split into fans, and on a flat mesh.

#include "SurfaceClosestPoints.h"

#include <gtest/gtest.h>

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkCellLocator.h>
#include <vtkGenericCell.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <cmath>
#include <random>

namespace {

using vl::registration::SurfaceClosestPoints;

// A sphere, a slanted plane of quads beside it and a sliver with degenerate triangles on it.
vtkSmartPointer<vtkPolyData> MixedMesh() {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(5);
  sphere->SetThetaResolution(40);
  sphere->SetPhiResolution(30);
  vtkNew<vtkPlaneSource> plane;  // quads
  plane->SetOrigin(8, -4, -3);
  plane->SetPoint1(16, -4, -3);
  plane->SetPoint2(8, 5, 2);
  plane->SetResolution(7, 5);
  vtkNew<vtkPolyData> odd;
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(-9, 0, 0);
  points->InsertNextPoint(-7, 0.001, 0);
  points->InsertNextPoint(-5, 0, 0);
  vtkNew<vtkCellArray> cells;
  // Zero-area triangles on the sliver, as an iso-surface makes where it passes through a voxel
  // corner (VTK's locator passes over a lone one that has no area).
  const vtkIdType sliver[3] = {0, 1, 2}, flat[3] = {0, 2, 0}, dot[3] = {1, 1, 1};
  cells->InsertNextCell(3, sliver);
  cells->InsertNextCell(3, flat);
  cells->InsertNextCell(3, dot);
  odd->SetPoints(points);
  odd->SetPolys(cells);
  vtkNew<vtkAppendPolyData> all;
  all->AddInputConnection(sphere->GetOutputPort());
  all->AddInputConnection(plane->GetOutputPort());
  all->AddInputData(odd);
  all->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(all->GetOutput());
  return mesh;
}

void ExpectSameAsLocator(vtkPolyData* mesh, double spread) {
  const SurfaceClosestPoints surface(mesh);
  ASSERT_FALSE(surface.Empty());
  vtkNew<vtkCellLocator> locator;
  locator->SetDataSet(mesh);
  locator->BuildLocator();
  vtkNew<vtkGenericCell> cell;
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(-spread, spread);
  int worse = 0;
  for (int n = 0; n < 3000; ++n) {
    double p[3] = {coordinate(random), coordinate(random), coordinate(random)};
    if (n < 50) mesh->GetPoint(n * 37 % mesh->GetNumberOfPoints(), p);  // on the surface
    double q[3], expected[3], expectedD2 = 0.0;
    vtkIdType cellId = -1;
    int subId = 0;
    locator->FindClosestPoint(p, expected, cell, cellId, subId, expectedD2);
    const double d2 = surface.Closest(p, q);
    const double check = (p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]);
    EXPECT_NEAR(d2, check, 1e-9);
    if (std::abs(std::sqrt(d2) - std::sqrt(expectedD2)) > 1e-7) ++worse;
  }
  EXPECT_EQ(worse, 0);
}

TEST(SurfaceClosestPoints, FindsTheSameDistanceAsVtksCellLocator) {
  vtkSmartPointer<vtkPolyData> mesh = MixedMesh();
  ExpectSameAsLocator(mesh, 8);    // around and inside the mesh
  ExpectSameAsLocator(mesh, 60);   // mostly far outside its box
  vtkNew<vtkPlaneSource> flat;     // a box without depth
  flat->SetResolution(9, 4);
  flat->Update();
  ExpectSameAsLocator(flat->GetOutput(), 2);
}

TEST(SurfaceClosestPoints, AMeshWithoutTrianglesIsEmpty) {
  vtkNew<vtkPolyData> nothing;
  const SurfaceClosestPoints surface(nothing);
  EXPECT_TRUE(surface.Empty());
  const double p[3] = {1, 2, 3};
  double q[3];
  EXPECT_LT(surface.Closest(p, q), 0);
  EXPECT_EQ(q[2], 3);
  EXPECT_TRUE(SurfaceClosestPoints(nullptr).Empty());
}

}  // namespace
