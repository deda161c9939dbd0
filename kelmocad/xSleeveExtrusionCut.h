#pragma once
// CutSleeveExtrusions: the guide's export step that opens the sleeves' channels: for every pin,
// the union of its lower and upper sleeve extrusion is subtracted from the guide mesh.  The mesh
// booleans are the planner's (IxPlannerScene::RunMeshBoolean), handed in.
// ClearSleeveExtrusionVoxels opens the same channels in a copy of the guide's voxels, so that the
// voxels handed back agree with the cut surface.
//
// @warning GUI thread only (VTK objects).

#include <functional>
#include <vector>

class vtkImageData;
class vtkLinearTransform;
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

// Empties every voxel of `volume` (a guide's voxels, positive inside, surface at 0; negative
// inside when `flipped`) whose centre lies inside a pin's lower or upper extrusion; a pin without
// both keeps its voxels, as it keeps its surface.  Such a voxel takes minus its depth below the
// channel's wall (in the volume's own length unit), or keeps its value when that is already
// further outside; every other voxel is left as it is.  `localToWorld`
// places the volume's grid in the extrusions' frame.  Returns the number of voxels emptied.
int ClearSleeveExtrusionVoxels(vtkImageData* volume, vtkLinearTransform* localToWorld, bool flipped,
                               const std::vector<xSleeveExtrusion>& pins);
