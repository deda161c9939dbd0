#pragma once
// Measures of a result mesh the crown-and-bridge tests share: how far it strays outside the
// surface it must keep within (VTK's signed distance, positive outside a closed, outward-facing
// surface), and how many pieces it falls into.

#include <vtkImplicitPolyDataDistance.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataConnectivityFilter.h>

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

// The mesh's connected pieces, as VTK's connectivity filter counts them.
inline int RegionCount(vtkPolyData* mesh) {
  vtkNew<vtkPolyDataConnectivityFilter> regions;
  regions->SetInputData(mesh);
  regions->SetExtractionModeToAllRegions();
  regions->Update();
  return regions->GetNumberOfExtractedRegions();
}

}  // namespace vltest
