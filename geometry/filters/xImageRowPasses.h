#pragma once
// Passes along the rows of a one-component double distance volume (a row: the nx voxels of one
// y and z, walked from x = 0 up), rows in parallel.  After SetupAxisAlignTransform has turned a
// direction onto -X, the rows follow that direction.

class vtkImageData;

// Behind the smallest value met so far in a row (in +x), values rise at most step above it:
// v > m + step becomes m + step, m being the running minimum.  step 0 flattens everything behind
// a minimum to it; a negative step does nothing.  Extends a shape along the row direction, as a
// block-out along an insertion axis.
void LimitDistanceSlopeAlongRows(vtkImageData* image, double step);

// LimitDistanceSlopeAlongRows for a thin shell, the volume's level surface at level lying less
// than half a voxel from a surface: a row crossing that surface between two samples may have no
// sample at or below level, and the shell's block-out then keeps an open tunnel along the row
// (a handle in the level surface for every such row).  In a row whose running minimum is still
// above level, the lowest distance the row can reach between two samples a and b, h apart,
// counts as met there: (a + b - k h) / 2, at least 0, k the steepest of the distance's slopes
// either side (at most 1, the slope of a distance).  It is 0 for a flat surface crossing the row
// and at most min(a, b); rows that meet level at a sample are passed as LimitDistanceSlopeAlongRows
// passes them.  h is the image's x spacing.
void LimitDistanceSlopeAlongRowsBetweenSamples(vtkImageData* image, double step, double level);

// A run of voxels at exactly cap that directly follows a negative (inside) voxel becomes -cap,
// up to the next voxel that is not the cap: -1, C, C, 2, C gives -1, -C, -C, 2, C.
void FixDistanceSignAlongRows(vtkImageData* image, double cap);

// The last voxel of every row (x = nx - 1) := value: closes an iso-surface at value on the side
// the rows run to.
void SetLastVoxelAlongRows(vtkImageData* image, double value);
