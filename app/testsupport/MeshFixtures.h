#pragma once
// Generated meshes the tests share: triangulated spheres and domes from VTK's sphere source, the
// triangulated unit cube, and boxes, plain or split as finely as a scan.

#include <vtkCleanPolyData.h>
#include <vtkCubeSource.h>
#include <vtkLinearSubdivisionFilter.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

namespace vltest {

namespace detail {
inline vtkSmartPointer<vtkPolyData> SphereSourceMesh(int thetaResolution, int phiResolution, double radius,
                                                     double endPhi, const double* centre) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetThetaResolution(thetaResolution);
  sphere->SetPhiResolution(phiResolution);
  sphere->SetRadius(radius);
  sphere->SetEndPhi(endPhi);
  if (centre) sphere->SetCenter(centre[0], centre[1], centre[2]);
  // Through vtkTriangleFilter so that the mesh is a plain triangle list whatever cells the source
  // writes.
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(sphere->GetOutputPort());
  triangles->Update();
  vtkSmartPointer<vtkPolyData> mesh = triangles->GetOutput();
  return mesh;
}
}  // namespace detail

// A closed UV sphere as triangles: `thetaResolution` x `phiResolution`, about `centre` (the
// origin when null).
inline vtkSmartPointer<vtkPolyData> SphereMesh(int thetaResolution, int phiResolution, double radius,
                                               const double* centre = nullptr) {
  return detail::SphereSourceMesh(thetaResolution, phiResolution, radius, 180.0, centre);
}

// The upper half of SphereMesh (polar angles 0 to 90 degrees), its rim open on the centre's
// horizontal plane.
inline vtkSmartPointer<vtkPolyData> DomeMesh(int thetaResolution, int phiResolution, double radius,
                                             const double* centre = nullptr) {
  return detail::SphereSourceMesh(thetaResolution, phiResolution, radius, 90.0, centre);
}

// A cube of edge 1 about (x, y, z), as 12 triangles.
inline vtkSmartPointer<vtkPolyData> CubeMesh(double x = 0, double y = 0, double z = 0) {
  vtkNew<vtkCubeSource> cube;
  cube->SetCenter(x, y, z);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(cube->GetOutputPort());
  triangles->Update();
  return triangles->GetOutput();
}

// The box of `bounds` (x0, x1, y0, y1, z0, z1) as 12 triangles, each face with points of its own.
inline vtkSmartPointer<vtkPolyData> BoxMesh(const double bounds[6]) {
  vtkNew<vtkCubeSource> cube;
  cube->SetBounds(bounds[0], bounds[1], bounds[2], bounds[3], bounds[4], bounds[5]);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(cube->GetOutputPort());
  triangles->Update();
  return triangles->GetOutput();
}

// The box with its faces joined into one closed surface and each triangle split into
// 4^subdivisions, as fine as a scan is for work that cuts the model's own surface (4: 1.25 mm over
// a 20 mm side).
inline vtkSmartPointer<vtkPolyData> FineBoxMesh(const double bounds[6], int subdivisions = 4) {
  vtkNew<vtkCleanPolyData> merged;
  merged->SetInputData(BoxMesh(bounds));
  vtkNew<vtkLinearSubdivisionFilter> finer;
  finer->SetInputConnection(merged->GetOutputPort());
  finer->SetNumberOfSubdivisions(subdivisions);
  finer->Update();
  return finer->GetOutput();
}

}  // namespace vltest
