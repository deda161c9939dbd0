/*
 * Keeps a second copy of a mesh label's points and trades it with the live ones, so one exchange
 * serves both directions.
 */
#include "xMeshLabelModifyUndo.h"

#include "xMeshLabel.h"
#include "xPointSequences.h"

#include <vtkPoints.h>
#include <vtkPolyData.h>

xMeshLabelModifyUndo::xMeshLabelModifyUndo(xMeshLabel* label)
    : label(label), points(vtkSmartPointer<vtkPoints>::New()) {
  points->SetDataTypeToFloat();
  if (label->GetMesh()->GetPoints()) CopyPoints(label->GetMesh()->GetPoints(), points);
}

xMeshLabelModifyUndo::~xMeshLabelModifyUndo() = default;

void xMeshLabelModifyUndo::Undo() {
  vtkPolyData* mesh = label->GetMesh();
  if (!mesh->GetPoints()) return;
  SwapPoints(mesh->GetPoints(), points);
  mesh->GetPoints()->Modified();
  mesh->Modified();
}

// Integer division drops the rest: 50 points are 600 bytes and count as 0.
int xMeshLabelModifyUndo::GetCost() const { return int(points->GetNumberOfPoints() * 12 / 1000); }
