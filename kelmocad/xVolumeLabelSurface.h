#pragma once
// VolumeLabelSurface: the surface a volume label shows (its zero level, brought up to date with
// its voxels first), in CAD coordinates through the label's placement.  This is the mesh the guide and tray export hands back to the planner.
//
// @warning GUI thread only (VTK objects).

class vtkPolyData;
class xVolumeLabel;

// Fills `out` with the surface; false (out emptied) when the label has no voxels or its zero
// level cuts none of them.  With `capped`, material that runs to the end of the label's grid (a
// tray's arms reaching the side of its distance volume that has no margin) is closed on the
// grid's border, so that the mesh is a solid; the label's own surface stays as it shows.
bool VolumeLabelSurface(xVolumeLabel& label, vtkPolyData* out, bool capped = false);
