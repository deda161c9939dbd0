/*
 * Splits source's triangles into target, then merges the points duplicated by the splitting, with
 * target serving as both input and output of the merge.
 */
#include "xMeshSubdivision.h"

#include "xAdaptiveSubdivisionFilter.h"
#include "xMeshCleaning.h"

#include <vtkCleanPolyData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

void SubdivideMesh(vtkPolyData* source, vtkPolyData* target, float maxEdgeLength) {
  if (!source || !target) {
    return;
  }
  vtkNew<xAdaptiveSubdivisionFilter> subdivide;
  subdivide->SetInputData(source);
  subdivide->SetMaximumEdgeLength(static_cast<double>(maxEdgeLength));
  subdivide->Update();
  CopyMesh(subdivide->GetOutput(), target, false, false);

  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputData(target);
  // Relative to the bounding box diagonal: for a diagonal of 200, points within 0.0002 merge.
  clean->SetTolerance(1e-6);
  clean->SetAbsoluteTolerance(1.0);
  clean->Update();
  CopyMesh(clean->GetOutput(), target, false, false);
}
