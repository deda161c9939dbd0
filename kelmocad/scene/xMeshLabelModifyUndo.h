#pragma once
// xMeshLabelModifyUndo: takes back a move of a mesh label's points (the mesh's triangles stay).
// Made before the change, it keeps the points as they were; undo and redo swap them with the
// label's, so the two states alternate.  The label must outlive the record.

#include "xUndoData.h"

#include <vtkSmartPointer.h>

class vtkPoints;
class xMeshLabel;

class xMeshLabelModifyUndo : public xUndoData {
 public:
  explicit xMeshLabelModifyUndo(xMeshLabel* label);
  ~xMeshLabelModifyUndo() override;
  void Undo() override;
  void Redo() override { Undo(); }
  // 12 bytes per stored point, in whole kilobytes.
  int GetCost() const override;

 private:
  xMeshLabel* label;
  vtkSmartPointer<vtkPoints> points;
};
