// Poisson reconstruction of an open scan (a hemisphere's points with outward normals, as an
// impression scan that stops at its rim): the surface comes out closed and free of
// self-intersections by CGAL's own predicates, passes through the scan's points, and above the
// rim's plane encloses the hemisphere's volume by vtkMassProperties (below it the surface closes
// with a bulge of its own, so the whole lies between the hemisphere's and the sphere's).

#include "xPoissonParams.h"
#include "xPoissonReconstruct.h"

#include <gtest/gtest.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>

#include <vtkCellArray.h>
#include <vtkCellLocator.h>
#include <vtkClipClosedSurface.h>
#include <vtkPlaneCollection.h>
#include <vtkClipPolyData.h>
#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

// The upper half of a sphere of radius R: points and outward normals, its rim open.
vtkSmartPointer<vtkPolyData> HemisphereScan(double R) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(R);
  sphere->SetThetaResolution(120);
  sphere->SetPhiResolution(120);
  vtkNew<vtkPlane> equator;
  equator->SetOrigin(0, 0, 0);
  equator->SetNormal(0, 0, 1);
  vtkNew<vtkClipPolyData> clip;
  clip->SetInputConnection(sphere->GetOutputPort());
  clip->SetClipFunction(equator);
  clip->Update();
  auto scan = vtkSmartPointer<vtkPolyData>::New();
  scan->DeepCopy(clip->GetOutput());
  return scan;
}

bool ToSurfaceMesh(vtkPolyData* polys, Mesh& mesh) {
  std::vector<Kernel::Point_3> points;
  for (vtkIdType i = 0; i < polys->GetNumberOfPoints(); ++i) {
    double p[3];
    polys->GetPoint(i, p);
    points.emplace_back(p[0], p[1], p[2]);
  }
  std::vector<std::array<std::size_t, 3>> faces;
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  vtkCellArray* cells = polys->GetPolys();
  for (cells->InitTraversal(); cells->GetNextCell(n, ids);)
    if (n == 3) faces.push_back({std::size_t(ids[0]), std::size_t(ids[1]), std::size_t(ids[2])});
  if (!PMP::is_polygon_soup_a_polygon_mesh(faces)) return false;
  PMP::polygon_soup_to_polygon_mesh(points, faces, mesh);
  return true;
}

}  // namespace

TEST(PoissonOpenScanPeer, HemisphereScanGivesAClosedSurfaceOfItsVolume) {
  const double R = 5.0;
  auto scan = HemisphereScan(R);
  ASSERT_NE(scan->GetPointData()->GetNormals(), nullptr);
  xPoissonParams params;  // the provisional's waxup volume: depth 12, kernel depth 6, scale 1.3
  params.Depth = 12;
  params.KernelDepth = 6;
  params.KernelDepthSet = true;
  params.Scale = 1.3f;
  vtkNew<vtkPolyData> surface;
  ASSERT_TRUE(PoissonReconstruct(scan, params, surface));

  Mesh mesh;
  ASSERT_TRUE(ToSurfaceMesh(surface, mesh)) << "the triangles form a manifold mesh";
  EXPECT_TRUE(CGAL::is_closed(mesh));
  EXPECT_FALSE(PMP::does_self_intersect(mesh));

  vtkNew<vtkCellLocator> locator;
  locator->SetDataSet(surface);
  locator->BuildLocator();
  for (vtkIdType i = 0; i < scan->GetNumberOfPoints(); i += 13) {
    double p[3], closest[3], d2 = 0;
    vtkIdType cell = -1;
    int sub = 0;
    scan->GetPoint(i, p);
    locator->FindClosestPoint(p, closest, cell, sub, d2);
    ASSERT_LT(std::sqrt(d2), 0.02 * R) << i;
  }

  const double hemisphere = 2.0 / 3.0 * vtkMath::Pi() * R * R * R;
  vtkNew<vtkMassProperties> whole;
  whole->SetInputData(surface);
  whole->Update();
  EXPECT_GT(whole->GetVolume(), hemisphere);
  EXPECT_LT(whole->GetVolume(), 2 * hemisphere);
  vtkNew<vtkPlane> rim;
  rim->SetOrigin(0, 0, 0);
  rim->SetNormal(0, 0, 1);
  vtkNew<vtkPlaneCollection> planes;
  planes->AddItem(rim);
  vtkNew<vtkClipClosedSurface> upper;
  upper->SetInputData(surface);
  upper->SetClippingPlanes(planes);
  vtkNew<vtkMassProperties> mass;
  mass->SetInputConnection(upper->GetOutputPort());
  mass->Update();
  EXPECT_NEAR(mass->GetVolume(), hemisphere, 0.03 * hemisphere);
}
