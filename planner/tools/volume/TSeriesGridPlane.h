#pragma once
// A series plane whose samples all fall on voxel centres inside the volume, read straight from
// the voxels.
//
// The series export cuts parallel planes through the volume with vtkImageReslice (trilinear, a
// maximum slab).  When the planes' axes run along the image's axes and every sample of a plane,
// slab samples included, lands on a voxel centre inside the volume, the filter's trilinear
// weights are 1 and 0 and its result is the voxel value itself (the slab: the largest of them).
// Such a plane is then a strided copy of the voxels (an axial plane of rows the volume already
// holds), done here without the filter's pipeline, its thread start-up or its per-sample
// weights.  Anything else (oblique axes, a sample between voxel centres, a slab sample outside
// the volume, a slab whose normal runs against an image axis) is not a grid plane: the caller
// keeps the filter.
//
// No Qt, no state: any thread.

#include <vector>

class vtkImageData;

// Where the samples of one grid plane lie in the voxel buffer (indices in voxels, not bytes).
struct TSeriesGridPlane {
  const short* voxels = nullptr;
  long first = 0;  // the voxel of output pixel (0, 0)'s first slab sample
  long strideU = 0, strideV = 0, strideSlab = 0;
  int width = 0, height = 0, slabSamples = 1;
};

// The grid plane of the output that vtkImageReslice would make with reslice axes `axes` (x, y,
// normal: 9 values) through `position`, output extent `extent` (6 values, z 0) at output origin
// `outputOrigin`, spacing 1 and `slabSlices` slab samples one output unit apart centred on the
// plane.  False when the plane is not a grid plane of `image` (see above).
bool FindSeriesGridPlane(vtkImageData* image, const double position[3], const double axes[9], const int extent[6],
                         const double outputOrigin[3], int slabSlices, TSeriesGridPlane& plane);

// Fills `out` (width x height, rows along u) with the plane: the voxel, or the largest of the
// slab samples.  Rows are spread over threads.
void SampleSeriesGridPlane(const TSeriesGridPlane& plane, std::vector<short>& out);
