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

// A run of voxels at exactly cap that directly follows a negative (inside) voxel becomes -cap,
// up to the next voxel that is not the cap: -1, C, C, 2, C gives -1, -C, -C, 2, C.
void FixDistanceSignAlongRows(vtkImageData* image, double cap);

// The last voxel of every row (x = nx - 1) := value: closes an iso-surface at value on the side
// the rows run to.
void SetLastVoxelAlongRows(vtkImageData* image, double value);
