#pragma once
// xMeshGlobalReshapeCPUndo: takes back a drag of a control point of a control-point deformation
// cage.  Made before the drag, it keeps the cage's point coordinates; undo and redo swap them with
// the cage's, so the two states alternate.  The record is owned by its cage widget, whose
// destruction removes it from the history.

#include "xUndoData.h"

#include <vtkSmartPointer.h>

class vtkPoints;
class xMeshGlobalReshapeCPWidget;

class xMeshGlobalReshapeCPUndo : public xUndoData {
 public:
  explicit xMeshGlobalReshapeCPUndo(xMeshGlobalReshapeCPWidget* widget);
  ~xMeshGlobalReshapeCPUndo() override;
  void Undo() override;
  void Redo() override { Undo(); }

 private:
  xMeshGlobalReshapeCPWidget* widget;
  vtkSmartPointer<vtkPoints> stored;
};
