/*
 * Relaxes one open border of a mesh by way of a temporary label. The chosen border is turned into
 * point ids of the label's mesh, its ears are split, and the split mesh is smoothed along those
 * ids. The caller's mesh is written only by the last step, after the result has proved to hold
 * triangles.
 */
#include "xBoundaryStraightening.h"

#include "xLineSelection.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <vector>

bool StraightenBoundaryEdges(vtkPolyData* mesh, const double* nearPoint, double smoothDistance, int iterations) {
  if (!mesh || mesh->GetNumberOfPolys() == 0) return false;
  vtkNew<vtkPolyData> rims;
  ExtractBoundaryLoops(mesh, rims);
  if (!rims->GetPoints() || rims->GetNumberOfLines() == 0) return false;
  vtkNew<vtkPolyData> border;
  if (nearPoint) {
    const float position[3] = {float(nearPoint[0]), float(nearPoint[1]), float(nearPoint[2])};
    KeepLineNearestPoint(rims, position);
    border->ShallowCopy(rims);
  } else {
    ExtractLine(rims, 0, border);
  }
  if (!border->GetPoints() || border->GetNumberOfPoints() < 3) return false;
  // The label's own ear splitting and band relaxation, on a private label without a frame.
  xMeshLabel work(QString(), 0, -1, mesh, false);
  std::vector<vtkIdType> loop;
  work.FindClosestPointIds(border->GetPoints(), loop, false);
  auto result = vtkSmartPointer<vtkPolyData>::New();
  work.SplitLoopEars(loop, result, false);
  // The label has to take over the split mesh before smoothing, so that SmoothAlongLoop works on
  // the triangles and points that the splits produced.
  work.SetMesh(result, false);
  work.SmoothAlongLoop(loop, result, float(smoothDistance), iterations, true);
  if (result->GetNumberOfPolys() == 0) return false;
  CopyMesh(result, mesh, false, false);
  return true;
}
