#pragma once
// xMeshLabelTransformUndo: takes back a move of a mesh label in the world (its Transform and its
// pivot Origin; the mesh is not touched).  Made before the move; undo and redo exchange the
// stored placement with the label's.

#include "xUndoData.h"

#include <vtkSmartPointer.h>

#include <memory>

class vtkTransform;
class xMeshLabel;

class xMeshLabelTransformUndo : public xUndoData {
 public:
  explicit xMeshLabelTransformUndo(xMeshLabel* label);
  ~xMeshLabelTransformUndo() override;
  void Undo() override;
  void Redo() override { Undo(); }

  // The transform tool's factory.
  static std::unique_ptr<xMeshLabelTransformUndo> Make(xMeshLabel* label);

 private:
  xMeshLabel* label;
  vtkSmartPointer<vtkTransform> stored;
  double origin[3] = {0, 0, 0};
};
