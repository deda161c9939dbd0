#pragma once
// What the denture tests measure on a mesh: its open or shared edges (0 for a closed manifold).

#include <vtkFeatureEdges.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

namespace denturetest {

inline vtkIdType OpenOrSharedEdges(vtkPolyData* mesh) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->BoundaryEdgesOn();
  edges->NonManifoldEdgesOn();
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  edges->Update();
  return edges->GetOutput()->GetNumberOfCells();
}

}  // namespace denturetest
