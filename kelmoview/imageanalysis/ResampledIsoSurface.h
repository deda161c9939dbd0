#pragma once
// ResampledIsoSurface: the iso-surface the registration steps share: the image resampled to twice
// its spacing on every axis (linear interpolation), optionally clipped to a box, contoured by
// flying edges (the same vertices as marching cubes: both interpolate on the same voxel edges;
// several threads) without normals, gradients or scalars.
//
// Box corners are image coordinates and are clipped to the image; a box outside it, or a value
// nothing crosses, gives an empty surface.

#include <vtkSmartPointer.h>

class vtkImageData;
class vtkPolyData;

namespace vl::registration {

vtkSmartPointer<vtkPolyData> ResampledIsoSurface(vtkImageData* image, double isoValue, const double* boxMin,
                                                 const double* boxMax);

}  // namespace vl::registration
