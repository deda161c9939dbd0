#pragma once
// Widening a volume label's grid.  An edit that adds material beyond the grid (a handle melted
// onto a tray near its border) would lose whatever lies outside it, and the zero level at the
// border would close the rest off as flat plates.  The grid is widened first: the same spacing,
// the origin moved by whole voxels, the old values kept where they were; the new voxels lie
// outside the material and, in the mask, limit nothing.

class xVolumeLabel;

// True when every point of the box (local coordinates: x min, x max, y min, ...) lies inside
// the label's grid; false for an empty volume.
bool VolumeLabelHoldsBox(const xVolumeLabel& label, const double bounds[6]);

// The value a mask voxel beyond the label's grid (a widened grid's, or a resampled one's) takes
// so that ApplyVolumeMask leaves the volume there alone: past the mask's reach and its farthest
// value, on the side FlipIntensities turns the mask to.
double VolumeLabelNeutralMaskValue(const xVolumeLabel& label);

// Widens the grid (volume, and the mask while it has the volume's structure) until it holds the
// box; the surface is not extracted again.  False, label unchanged, when the grid holds it
// already, for an empty volume, a box that is not finite or a grid that would not fit.
bool GrowVolumeLabelToHold(xVolumeLabel& label, const double bounds[6]);
