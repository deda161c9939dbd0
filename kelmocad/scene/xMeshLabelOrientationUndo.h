#pragma once
// xMeshLabelOrientationUndo: gives a mesh label a new local frame without moving it in the
// world, and takes that back.  The constructor makes the change; the record keeps the frame
// that was left, and undo and redo exchange it with the current one.

#include "xUndoData.h"

#include <vtkSmartPointer.h>

class vtkTransform;
class xMeshLabel;

class xMeshLabelOrientationUndo : public xUndoData {
 public:
  xMeshLabelOrientationUndo(xMeshLabel* label, vtkTransform* frame);
  ~xMeshLabelOrientationUndo() override;
  void Undo() override;
  void Redo() override { Undo(); }

 private:
  // Re-expresses the points in the stored frame, makes it the label's and keeps the old one.
  void Exchange();

  xMeshLabel* label;
  vtkSmartPointer<vtkTransform> stored;
};
