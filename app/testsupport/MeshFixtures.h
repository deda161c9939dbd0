#pragma once
// Generated meshes the tests share: triangulated spheres and domes from VTK's sphere source, and
// the triangulated unit cube.

#include <vtkCubeSource.h>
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

}  // namespace vltest
