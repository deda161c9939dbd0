/*
 * Widens one mesh by the strip of a second mesh that lies within a path length of a loop, then
 * merges the two. The second mesh's cells form a graph: centres are its nodes, shared points its
 * links. Loop points pick the start cells through a k-d tree, and a work queue lowers path lengths
 * until none can fall further. The centres, the links and both bookkeeping arrays are indexed by
 * the same cell number, so they must stay in step.
 */
#include "GrowCellBandAlongLoop.h"

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkCellCenters.h>
#include <vtkCleanPolyData.h>
#include <vtkIdList.h>
#include <vtkKdTreePointLocator.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cmath>
#include <deque>
#include <vector>

namespace {

// The output is written last and as a deep copy, so it shares no arrays with the filter or the
// input mesh.
void CleanInto(vtkPolyData* mesh, vtkPolyData* output) {
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputData(mesh);
  clean->Update();
  output->DeepCopy(clean->GetOutput());
}

}  // namespace

void GrowCellBandAlongLoop(vtkPolyData* kept, vtkPolyData* removed, vtkPoints* border, double distance,
                          vtkPolyData* output) {
  if (!kept || !output) return;
  const vtkIdType cellCount = removed ? removed->GetNumberOfCells() : 0;
  // Writing the test as !(distance > 0) also sends NaN down this path.
  if (cellCount == 0 || !(distance > 0) || !border || border->GetNumberOfPoints() == 0) {
    CleanInto(kept, output);
    return;
  }

  vtkNew<vtkCellCenters> centresFilter;
  centresFilter->SetInputData(removed);
  centresFilter->VertexCellsOn();
  centresFilter->Update();
  vtkPoints* centres = centresFilter->GetOutput()->GetPoints();
  // Centre c has to belong to cell c; with any other count the numbers found by the locator would
  // point at the wrong cells.
  if (!centres || centres->GetNumberOfPoints() != cellCount) {
    CleanInto(kept, output);
    return;
  }
  vtkNew<vtkPolyData> centreSet;
  centreSet->SetPoints(centres);
  vtkNew<vtkKdTreePointLocator> locator;
  locator->SetDataSet(centreSet);
  locator->BuildLocator();

  std::vector<double> reached(static_cast<size_t>(cellCount), -1.0);
  std::vector<char> queued(static_cast<size_t>(cellCount), 0);
  std::deque<vtkIdType> queue;
  // Distinct loop points only: a last point repeating the first seeds nothing new.
  vtkIdType seeds = border->GetNumberOfPoints();
  if (seeds > 1) {
    double first[3], last[3];
    border->GetPoint(0, first);
    border->GetPoint(seeds - 1, last);
    if (vtkMath::Distance2BetweenPoints(first, last) == 0.0) --seeds;
  }
  for (vtkIdType i = 0; i < seeds; ++i) {
    double p[3];
    border->GetPoint(i, p);
    const vtkIdType c = locator->FindClosestPoint(p);
    // Neighbouring loop points often share a nearest cell, which is queued once.
    if (c < 0 || reached[c] != -1.0) continue;
    reached[c] = 0.0;
    queued[c] = 1;
    queue.push_back(c);
  }

  // Point-to-cell links on a shallow copy, so the caller's mesh is left as it was given.
  vtkNew<vtkPolyData> links;
  links->ShallowCopy(removed);
  links->BuildLinks();
  vtkNew<vtkIdList> cellPoints;
  vtkNew<vtkIdList> pointCells;
  while (!queue.empty()) {
    const vtkIdType c = queue.front();
    queue.pop_front();
    // Cleared on leaving the queue, so that a shorter path found later can queue the cell again. A
    // cell first reached at 5 and then at 4 must pass the 4 on to its neighbours.
    queued[c] = 0;
    double pc[3];
    centres->GetPoint(c, pc);
    links->GetCellPoints(c, cellPoints);
    for (vtkIdType j = 0; j < cellPoints->GetNumberOfIds(); ++j) {
      links->GetPointCells(cellPoints->GetId(j), pointCells);
      for (vtkIdType m = 0; m < pointCells->GetNumberOfIds(); ++m) {
        const vtkIdType k = pointCells->GetId(m);
        double pk[3];
        centres->GetPoint(k, pk);
        // A cell's distance only falls while c is handled (h >= reached[c]), so reading it here
        // is stable.
        const double h = reached[c] + std::sqrt(vtkMath::Distance2BetweenPoints(pk, pc));
        // The -1 test is separate because no path length is below -1. An equal length does not
        // queue a cell again, so c meeting itself here has no effect and the loop ends.
        if (h <= distance && (reached[k] == -1.0 || h < reached[k])) {
          reached[k] = h;
          if (!queued[k]) {
            queued[k] = 1;
            queue.push_back(k);
          }
        }
      }
    }
  }

  vtkNew<vtkCellArray> band;
  for (vtkIdType c = 0; c < cellCount; ++c) {
    if (reached[c] == -1.0) continue;
    links->GetCellPoints(c, cellPoints);
    band->InsertNextCell(cellPoints);
  }
  vtkNew<vtkPolyData> bandMesh;
  // The band carries the whole point set of the removed part; the final cleaning drops the unused
  // points and merges coincident ones along the seam.
  bandMesh->SetPoints(removed->GetPoints());
  bandMesh->SetPolys(band);
  vtkNew<vtkAppendPolyData> append;
  append->AddInputData(kept);
  append->AddInputData(bandMesh);
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(append->GetOutputPort());
  clean->Update();
  output->DeepCopy(clean->GetOutput());
}
