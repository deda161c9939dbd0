#include "xBoundaryLoopSmoothing.h"

#include "xLineSelection.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <vector>

void SmoothBoundaryLoop(vtkPolyData* mesh, const double* point, float strength, int passes) {
  if (!mesh || mesh->GetNumberOfPolys() == 0) return;
  // The label's own ear splitting and band relaxation, on a private copy without a frame.
  xMeshLabel temp(QStringLiteral("Temp"), 0, -1, mesh, false);
  vtkNew<vtkPolyData> loops;
  ExtractBoundaryLoops(temp.GetMesh(), loops);
  if (!loops->GetPoints() || loops->GetNumberOfLines() == 0) return;
  if (point) {
    const float position[3] = {float(point[0]), float(point[1]), float(point[2])};
    KeepLineNearestPoint(loops, position);
  } else {
    KeepLongestOrShortestLine(loops, false);
  }
  // Both keep the loop's points once each, in order along it.
  if (!loops->GetPoints() || loops->GetNumberOfPoints() < 3) return;
  std::vector<vtkIdType> ids;
  temp.FindClosestPointIds(loops->GetPoints(), ids, false);
  // The splits append points that per-point arrays of the copy would not cover: the result goes
  // back into the mesh as points and triangles alone.
  vtkNew<vtkPolyData> result;
  temp.SplitLoopEars(ids, result, false);
  temp.SetMesh(result, false);
  temp.SmoothAlongLoop(ids, result, strength, passes, true);
  CopyMesh(result, mesh, false, false);
}
