/*
 * Holds a deep copy of a cage's points and swaps it with the live ones; the mesh is left to the
 * label's record in the same undo group.
 */
#include "xMeshGlobalReshapeCPUndo.h"

#include "xMeshGlobalReshapeCPWidget.h"

#include <vtkPoints.h>
#include <vtkPolyData.h>

xMeshGlobalReshapeCPUndo::xMeshGlobalReshapeCPUndo(xMeshGlobalReshapeCPWidget* owner)
    : widget(owner), stored(vtkSmartPointer<vtkPoints>::New()) {
  stored->DeepCopy(widget->GetCage()->GetPoints());
}

xMeshGlobalReshapeCPUndo::~xMeshGlobalReshapeCPUndo() = default;

void xMeshGlobalReshapeCPUndo::Undo() {
  vtkPoints* current = widget->GetCage()->GetPoints();
  vtkNew<vtkPoints> aside;
  aside->DeepCopy(current);
  current->DeepCopy(stored);
  // Marks the change so that the sphere glyphs follow.
  current->Modified();
  widget->GetCage()->Modified();
  stored->DeepCopy(aside);
}
