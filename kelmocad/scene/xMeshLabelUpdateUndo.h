#pragma once
// xMeshLabelUpdateUndo: replaces a mesh label's mesh by a new one given in world coordinates,
// and takes that back.  The constructor makes the change (the caller's mesh is left as it was);
// the record keeps the mesh, placement, pivot and protection mask that were left, and undo and
// redo exchange them with the label's.

#include "xUndoData.h"

#include <vtkSmartPointer.h>

#include <cstdint>
#include <vector>

class vtkPolyData;
class vtkTransform;
class xMeshLabel;
class xPolyData;

class xMeshLabelUpdateUndo : public xUndoData {
 public:
  xMeshLabelUpdateUndo(xMeshLabel* label, vtkPolyData* worldMesh);
  ~xMeshLabelUpdateUndo() override;
  void Undo() override;
  void Redo() override { Undo(); }
  int GetCost() const override;

 private:
  xMeshLabel* label;
  vtkSmartPointer<xPolyData> mesh;
  vtkSmartPointer<vtkTransform> transform;
  double origin[3] = {0, 0, 0};
  std::vector<std::uint8_t> mask;
};
