#include "xEmergenceLine.h"

#include "xBoundaryStitcher.h"
#include "xMeshCleaning.h"

#include <vtkCellArray.h>
#include <vtkGenericCell.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStaticCellLocator.h>

#include <cmath>

void RimFarthestFromBottom(vtkPolyData* surface, vtkPolyData* bottom, vtkPoints* out) {
  if (!out) return;
  if (!bottom || bottom->GetNumberOfCells() == 0) {
    xBoundaryStitcher::LongestRim(surface, out);
    return;
  }
  out->SetDataTypeToFloat();
  out->Reset();
  if (!surface || surface->GetNumberOfCells() == 0) return;
  vtkNew<vtkPolyData> rims;
  ExtractBoundaryLoops(surface, rims);
  if (rims->GetNumberOfLines() == 0) return;

  vtkNew<vtkStaticCellLocator> locator;
  locator->SetDataSet(bottom);
  locator->BuildLocator();
  vtkNew<vtkGenericCell> cell;
  vtkNew<vtkIdList> ids;
  double farthest = -1.0;
  vtkCellArray* lines = rims->GetLines();
  for (lines->InitTraversal(); lines->GetNextCell(ids);) {
    vtkIdType count = ids->GetNumberOfIds();
    if (count > 1 && ids->GetId(0) == ids->GetId(count - 1)) --count;
    if (count < 3) continue;
    double sum = 0.0;
    for (vtkIdType i = 0; i < count; ++i) {
      double p[3], closest[3], d2 = 0.0;
      rims->GetPoint(ids->GetId(i), p);
      vtkIdType cellId = -1;
      int subId = 0;
      locator->FindClosestPoint(p, closest, cell, cellId, subId, d2);
      sum += std::sqrt(d2);
    }
    const double mean = sum / double(count);
    if (mean <= farthest) continue;
    farthest = mean;
    out->Reset();
    for (vtkIdType i = 0; i < count; ++i) out->InsertNextPoint(rims->GetPoint(ids->GetId(i)));
  }
}
