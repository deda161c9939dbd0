/*
 * Runs the mesh through a transform filter and deep-copies the result back, so callers holding the
 * same pointer see the moved points.
 */
#include "xDentureMeshMove.h"

#include <vtkLinearTransform.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransformPolyDataFilter.h>

void MoveDentureMesh(vtkPolyData* mesh, vtkLinearTransform* transform) {
  if (!mesh || !transform || !mesh->GetPoints() || mesh->GetNumberOfPoints() == 0) return;
  vtkNew<vtkTransformPolyDataFilter> move;
  move->SetInputData(mesh);
  move->SetTransform(transform);
  move->Update();
  mesh->DeepCopy(move->GetOutput());
}
