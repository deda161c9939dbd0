#pragma once
// xMeshLabelReshapeUndo: takes back a reshape of a mesh label (points and triangles, and the
// protection mask with them).  Made before the change, it keeps the mesh and mask as they were;
// undo and redo exchange them with the label's.

#include "xUndoData.h"

#include <vtkSmartPointer.h>

#include <cstdint>
#include <vector>

class xMeshLabel;
class xPolyData;

class xMeshLabelReshapeUndo : public xUndoData {
 public:
  explicit xMeshLabelReshapeUndo(xMeshLabel* label);
  ~xMeshLabelReshapeUndo() override;
  void Undo() override;
  void Redo() override { Undo(); }
  // 12 bytes per point, 32 per triangle and one per mask byte, each in whole kilobytes.
  int GetCost() const override;

 private:
  xMeshLabel* label;
  vtkSmartPointer<xPolyData> mesh;
  std::vector<std::uint8_t> mask;
};

// The cost of a stored mesh and mask in whole kilobytes, each part rounded down on its own.
int MeshUndoCost(long long points, long long triangles, long long maskBytes);
