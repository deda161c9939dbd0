#pragma once
// How far a shrunk or grown mesh strays from the surface it must keep within, by VTK's signed
// distance (positive outside a closed, outward-facing surface).

#include <vtkImplicitPolyDataDistance.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <algorithm>

namespace vltest {

// How far the farthest point of mesh lies outside the closed, outward-facing surface (negative
// when all lie inside).
inline double FarthestOutside(vtkPolyData* mesh, vtkPolyData* surface) {
  vtkNew<vtkImplicitPolyDataDistance> distance;
  distance->SetInput(surface);
  double farthest = -1e30;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    farthest = std::max(farthest, distance->EvaluateFunction(p));
  }
  return farthest;
}

}  // namespace vltest
