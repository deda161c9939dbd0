#pragma once
// The volume kernels of the GPU edit, on the processor (there is no GPU path in this build).
//
// GpuSmoothMarkedVoxels smooths the marked voxels of a value grid; GpuEditVolumeByMesh, whose
// effect on the volume has no processor definition yet, reports that it did nothing instead of
// pretending an edit.

#include <cstdint>

class vtkImageData;
class vtkLinearTransform;
class vtkPolyData;

// values and marks hold dims[0] * dims[1] * dims[2] entries, x fastest.  Each marked voxel (mark
// non-zero) takes the mean of the values within radius voxels of it (a ball, all voxels counted,
// read from the values before the pass); then, when secondRadius is above 0, a second such pass
// with that radius.  Nothing when both radii are 0 or below, or for empty grids.
void GpuSmoothMarkedVoxels(double* values, const std::uint8_t* marks, const int dims[3],
                           float radius, float secondRadius);

// Always false: the volume is left as it was and "GpuEditVolumeByMesh: no processor version of
// this edit; the volume is unchanged" is logged as a warning, so that callers never report an
// edit that was not made.
bool GpuEditVolumeByMesh(float strength, float nearDistance, float farDistance, bool flag,
                         vtkPolyData* mesh, vtkImageData* volume, vtkLinearTransform* transform,
                         double capValue, int mode, vtkPolyData* secondMesh);
