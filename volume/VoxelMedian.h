#pragma once
// VoxelMedian: the median filter of the volume tools on signed 16-bit voxels (x fastest), with
// the neighbourhood and tie rule of VTK's vtkImageMedian3D, so results match it voxel for voxel:
//  - the box of k0 x k1 x k2 voxels around (i, j, k) runs from i - k0 / 2 to i - k0 / 2 + k0 - 1
//    per axis (an even edge reaches one voxel further down than up), clipped to the image;
//  - of an odd number of neighbours the middle one is taken; of an even number, the mean of the
//    two middle ones, rounded down.
// Selecting the median instead of inserting sorted makes large kernels much faster; slices run
// in parallel.
//
// Thread-safe for distinct outputs.

#include <cstddef>

// in and out hold dims[0] * dims[1] * dims[2] voxels and must not overlap.  Kernel edges below 1
// count as 1.  Throws std::bad_alloc when the working buffers cannot be had.
void MedianFilterVoxels(const short* in, short* out, const int dims[3], const int kernel[3]);
