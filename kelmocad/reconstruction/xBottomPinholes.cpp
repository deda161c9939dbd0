/*
 * Fills the small holes of an open mesh while leaving its longest boundary loop open, replacing
 * the mesh only when the repair added polygons.
 */
#include "xBottomPinholes.h"

#include "xMeshCleaning.h"
#include "xMeshRepair.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <algorithm>

bool ClosePinholes(vtkPolyData* mesh, double rimShare) {
  vtkNew<vtkPolyData> loops;
  ExtractBoundaryLoops(mesh, loops);
  if (loops->GetNumberOfLines() < 2) return false;
  vtkIdType rimEdges = 0;
  vtkNew<vtkIdList> ids;
  loops->GetLines()->InitTraversal();
  while (loops->GetLines()->GetNextCell(ids)) rimEdges = std::max(rimEdges, ids->GetNumberOfIds());
  // The limit stays below the longest loop's id count: 200 ids give 199 at share 1.0 and 100 at
  // share 0.5. Below 3 no hole could qualify, as the smallest has three edges.
  const int largest = std::min(int(rimEdges) - 1, int(rimShare * double(rimEdges)));
  if (largest < 3) return false;
  vtkNew<vtkPolyData> closed;
  RepairMesh(mesh, largest, closed, false, false);
  if (closed->GetNumberOfPolys() <= mesh->GetNumberOfPolys()) return false;
  mesh->ShallowCopy(closed);
  return true;
}
