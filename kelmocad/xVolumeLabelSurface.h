#pragma once
// VolumeLabelSurface: the surface a volume label shows - the iso surface of its voxels at its
// first offset (turned inside out when the label is inverted), in CAD coordinates through the
// label's placement.  This is the mesh the guide and tray export hands back to the planner.
//
// @warning GUI thread only (VTK objects).

class vtkPolyData;
class xVolumeLabel;

// Fills `out` with the surface; false (out emptied) when the label has no voxels of its grid's
// size or the iso value cuts none of them.
bool VolumeLabelSurface(const xVolumeLabel& label, vtkPolyData* out);
