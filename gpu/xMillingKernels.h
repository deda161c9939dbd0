#pragma once
// The milling and smoothing of voxel volumes: a milling tool swept along a path of positions and
// directions, and a masked smoothing that never raises a value.  The volume is one double per
// voxel, x fastest, read as signed distances (negative inside); both routines work on a single
// precision copy, so every voxel comes back rounded to float.
//
// ApplyMillingTool and SmoothVolume run the CUDA kernels when the program is built with CUDA
// (VL_WITH_CUDA) and the document's device check (CUDA::Validate) said yes; otherwise, and that
// is every build here, the processor versions below run on TBB with the same results.  A device
// failure leaves the volume as it was and the processor runs the sweep instead, since the callers
// go on as if it had run.  Lines go through CUDA::LogCallback, which the CAD core forwards to its
// log behind the time stamp ("ApplyMillingTool::Size::<voxels>::<count>", "...::CUDAError::<text>",
// "...::CPU::no GPU" or "...::CPU::device failed", "...::End").
//
// The tool: height exactly 0 (either sign) selects the ball, of radius R centred at P - R u for
// the tip P and the unit direction u; any other height (NaN too) the flat-end cylinder of radius
// R from P back to P - height u with both rims rounded by the corner radius.  Each voxel of the
// box from extent below to extent + 1 above the tip's voxel, extent = trunc(2 R / smallest
// spacing), becomes the minimum of its value and the tool's signed distance.  A tip outside the volume and
// a direction of zero length contribute nothing.
//
// @warning The caller's volume is written in place; both may run on any thread, one call at a
// time per volume.

#include <cstdint>

// reserved and reservedValue are kept for the kernels' signature and never read.  False (volume
// unchanged) for a null volume, positions or directions with count > 0, or bad dimensions.
bool ApplyMillingTool(float radius, float height, float cornerRadius, const float* positions, const int* reserved,
                      const float* directions, int count, double* volume, const int dims[3], const double origin[3],
                      const double spacing[3], double reservedValue);

// passes passes of: every masked voxel := min(its value, the weighted mean of the voxels within
// 3 voxels of it, weight 2 - distance / 3), read from the values before the pass; after each of
// the first growthPasses passes the mask (a private copy) grows by a ball of radius 2 voxels.
bool SmoothVolume(double* volume, const std::uint8_t* mask, const int dims[3], int passes, int growthPasses);

// The processor versions, always available.
bool ApplyMillingToolCpu(float radius, float height, float cornerRadius, const float* positions,
                         const float* directions, int count, double* volume, const int dims[3],
                         const double origin[3], const double spacing[3]);
bool SmoothVolumeCpu(double* volume, const std::uint8_t* mask, const int dims[3], int passes, int growthPasses);

namespace CUDA {
// Whether the CUDA kernels may run: false in a build without CUDA; with CUDA, the finding of the
// last device check (CUDA::Validate), false before the first.
bool DeviceUsable();
#ifdef VL_WITH_CUDA
bool ApplyMillingToolDevice(float radius, float height, float cornerRadius, const float* positions,
                            const float* directions, int count, double* volume, const int dims[3],
                            const double origin[3], const double spacing[3]);
bool SmoothVolumeDevice(double* volume, const std::uint8_t* mask, const int dims[3], int passes, int growthPasses);
#endif
}  // namespace CUDA
