#pragma once
// CutSleeveExtrusions: the guide's export step that opens the sleeves' channels: for every pin,
// the union of its lower and upper sleeve extrusion is subtracted from the guide mesh.  The mesh
// booleans are the planner's (IxPlannerScene::RunMeshBoolean), handed in.
//
// @warning GUI thread only (VTK objects).

#include <functional>
#include <vector>

class vtkPolyData;

// result := a op b (0 union, 2 a minus b); false when it failed, result then unchanged.
using xMeshBooleanRunner = std::function<bool(vtkPolyData* a, vtkPolyData* b, vtkPolyData* result, int operation)>;

struct xSleeveExtrusion {
  vtkPolyData* lower = nullptr;
  vtkPolyData* upper = nullptr;
};

// Cuts each pin's extrusions out of `guide` in place, in the order given.  A pin whose
// extrusions are missing, or whose union or difference fails, leaves the guide as it was for
// that pin.  Returns the number of pins cut out.
int CutSleeveExtrusions(vtkPolyData* guide, const std::vector<xSleeveExtrusion>& pins, const xMeshBooleanRunner& run);
