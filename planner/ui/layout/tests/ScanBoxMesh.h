#pragma once
// The smallest stand-in for a scan in the CAD workflow tests: a triangulated unit cube.

#include <vtkCubeSource.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTriangleFilter.h>

namespace vltest {

inline vtkSmartPointer<vtkPolyData> ScanBox() {
  vtkNew<vtkCubeSource> cube;
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(cube->GetOutputPort());
  triangles->Update();
  return triangles->GetOutput();
}

}  // namespace vltest
