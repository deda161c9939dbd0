#pragma once
// Checks of a mesh's edges the tests share: the edges that leave a surface open, and the loops
// they form.  Header-only, so a test needs nothing beyond VTK's core filters to use it.

#include <vtkFeatureEdges.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkStripper.h>

namespace vltest {

// Reads better at a call site than a bare `true`.
constexpr bool kWithNonManifold = true;

// The mesh's boundary edges (used by one polygon) as line cells, with its non-manifold edges
// (used by more than two) too when `withNonManifold`: empty for a closed surface.
inline vtkSmartPointer<vtkPolyData> BoundaryEdges(vtkPolyData* mesh, bool withNonManifold = false) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->BoundaryEdgesOn();
  edges->SetNonManifoldEdges(withNonManifold);
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  edges->Update();
  vtkSmartPointer<vtkPolyData> out = edges->GetOutput();
  return out;
}

// The number of lines BoundaryEdges finds: 0 for a closed surface.
inline vtkIdType OpenEdgeCount(vtkPolyData* mesh, bool withNonManifold = false) {
  return BoundaryEdges(mesh, withNonManifold)->GetNumberOfLines();
}

// The mesh's boundary edges (non-manifold ones left out) joined into one polyline per loop.
inline vtkSmartPointer<vtkPolyData> BoundaryLoops(vtkPolyData* mesh) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->BoundaryEdgesOn();
  edges->NonManifoldEdgesOff();
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  vtkNew<vtkStripper> stripper;
  stripper->SetInputConnection(edges->GetOutputPort());
  stripper->JoinContiguousSegmentsOn();
  stripper->Update();
  vtkSmartPointer<vtkPolyData> loops = stripper->GetOutput();
  return loops;
}

}  // namespace vltest
