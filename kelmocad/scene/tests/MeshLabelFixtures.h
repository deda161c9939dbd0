#pragma once
// Small meshes for the mesh-label tests: a triangulated sphere and box (closed) and a flat grid
// (open, with one rim), all as plain float-point triangle meshes.

#include <vtkCubeSource.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

inline vtkSmartPointer<vtkPolyData> SphereMesh(double radius = 5, int resolution = 16,
                                              const double centre[3] = nullptr) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(radius);
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  if (centre) sphere->SetCenter(centre[0], centre[1], centre[2]);
  sphere->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(sphere->GetOutput());
  return mesh;
}

inline vtkSmartPointer<vtkPolyData> GridMesh(int cells = 4) {
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(0, 0, 0);
  plane->SetPoint1(cells, 0, 0);
  plane->SetPoint2(0, cells, 0);
  plane->SetResolution(cells, cells);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(plane->GetOutputPort());
  triangles->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(triangles->GetOutput());
  return mesh;
}

// An axis-aligned box of the given sides about the origin.
inline vtkSmartPointer<vtkPolyData> BoxMesh(double x, double y, double z) {
  vtkNew<vtkCubeSource> cube;
  cube->SetXLength(x);
  cube->SetYLength(y);
  cube->SetZLength(z);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(cube->GetOutputPort());
  triangles->Update();
  return triangles->GetOutput();
}
