#include "xLineSelection.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkMergePoints.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <cmath>

void KeepLongestOrShortestLine(vtkPolyData* lines, bool shortest) {
  if (!lines || lines->GetNumberOfPoints() == 0 || lines->GetNumberOfLines() == 0) {
    return;
  }
  vtkCellArray* cells = lines->GetLines();
  vtkPoints* points = lines->GetPoints();
  float best = shortest ? 1e38f : -1e38f;
  vtkIdType chosen = -1;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < cells->GetNumberOfCells(); ++c) {
    cells->GetCellAtId(c, ids);
    float length = 0.f;
    for (vtkIdType k = 1; k < ids->GetNumberOfIds(); ++k) {
      double a[3], b[3];
      points->GetPoint(ids->GetId(k - 1), a);
      points->GetPoint(ids->GetId(k), b);
      const float dx = float(b[0] - a[0]), dy = float(b[1] - a[1]), dz = float(b[2] - a[2]);
      length += std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    if (shortest ? length < best : length > best) {
      best = length;
      chosen = c;
    }
  }
  if (chosen < 0) {
    return;
  }
  cells->GetCellAtId(chosen, ids);
  auto kept = vtkSmartPointer<vtkPoints>::New();
  kept->SetDataTypeToFloat();
  vtkNew<vtkMergePoints> merge;
  merge->SetTolerance(0);
  merge->InitPointInsertion(kept, points->GetBounds(), ids->GetNumberOfIds());
  auto line = vtkSmartPointer<vtkCellArray>::New();
  line->InsertNextCell(static_cast<int>(ids->GetNumberOfIds()));
  for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) {
    double p[3];
    points->GetPoint(ids->GetId(k), p);
    vtkIdType id = 0;
    merge->InsertUniquePoint(p, id);
    line->InsertCellPoint(id);
  }
  lines->SetPoints(kept);
  lines->SetLines(line);
}
