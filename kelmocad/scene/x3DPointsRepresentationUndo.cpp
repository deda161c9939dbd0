/*
 * Keeps the points it replaces in the same buffer, so one exchange serves both undo and redo.
 */
#include "x3DPointsRepresentationUndo.h"

#include "x3DPointsRepresentation.h"
#include "xPointSequences.h"

#include <vtkPoints.h>

x3DPointsRepresentationUndo::x3DPointsRepresentationUndo(x3DPointsRepresentation* representation)
    : representation(representation), alive(representation->GetLifetime()),
      points(vtkSmartPointer<vtkPoints>::New()) {
  points->SetDataTypeToFloat();
  CopyPoints(representation->GetPoints(), points);
}

x3DPointsRepresentationUndo::~x3DPointsRepresentationUndo() = default;

void x3DPointsRepresentationUndo::Undo() {
  // `representation` is a raw pointer that may dangle by now, so the lifetime token is tested
  // first.
  if (alive.expired()) return;
  SwapPoints(points, representation->GetPoints());
  representation->Recolor(-1);
  representation->NotifyChanged();
}
