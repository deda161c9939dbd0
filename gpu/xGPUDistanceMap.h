#pragma once
// xGPUDistanceMap: the job that turns a closed triangle mesh into a signed distance volume
// (doubles, negative inside, in the mesh's units) with the GPU's distance map, and then reshapes
// it with the mesh's per-point "Weights" or with a voxel function of the caller.
//
// Execute, in order:
// - writes "xGPUDistanceMap::Start <seconds>" to the CAD log (no time stamp);
// - without geometry given, lays the image out: h = longest side of bounds / resolution,
//   n_i = ceil(side_i / h), spacing h, origin the low corner, one double per voxel;
// - stops there (Succeeded() false) for an image without voxels or a mesh without points and
//   triangles, or with cells other than triangles or ids beyond its points;
// - writes the far distance (nx + ny + nz) * spacing x to the caller's double and runs
//   DistanceMap with a band of 1 voxel.  Without a usable device, or when the device fails, the
//   processor twin DistanceMapCpu does the work ("xGPUDistanceMap::CPU::no GPU" or
//   "...::CPU::device failed", then "...::End"), so no voxel is read that was not computed;
// - the weights: a float "Weights" array with more than P values (P points) holds P weights, the
//   offset and optionally the curve (default -0.28); with P values or fewer it is ignored and
//   "xGPUDistanceMap::InvalidWeights" is logged;
// - with weights or a voxel function, pass 1 finds every voxel's foot point on its nearest
//   triangle and its three area weights: the voxel function sets the voxel's distance and blend
//   factor, or else the weights are interpolated; the distances are smoothed 3 times masked by
//   the blend factors; without a voxel function pass 2 then scales every voxel at least two
//   voxels from the border by its smoothed weight m (offset 0), or shifts it by
//   offset * (0.5 TunableSigmoid(2m - 1, curve) + 0.5);
// - writes "xGPUDistanceMap::Finalize <seconds>".
//
// A nearest triangle without area (coincident or collinear corners) has no foot point: its area
// weights are taken as equal thirds summing to 1, so neither the voxel function nor the weights
// divide by zero.
//
// Progress: 13 reports of the percentage (7, 15, ..., 100) through Progress.  Abort does nothing:
// the job cannot be stopped once it runs.
//
// It is not itself a progress job of the CAD core (the core sits above this library): the CAD
// module's runner runs Execute inside one and forwards Progress.
//
// @warning The voxel function is called concurrently from worker threads.  Execute once; any
// thread.  The mesh's cells are read, never changed.

#include "xDistanceMapCallback.h"

#include <functional>

class vtkImageData;
class vtkPolyData;

class xGPUDistanceMap {
 public:
  xGPUDistanceMap(vtkPolyData* mesh, const double* bounds, vtkImageData* image, int resolution, double* farDistance,
                  bool geometryGiven);
  ~xGPUDistanceMap();
  xGPUDistanceMap(const xGPUDistanceMap&) = delete;
  xGPUDistanceMap& operator=(const xGPUDistanceMap&) = delete;

  void Execute();
  void Abort() {}
  // True when Execute computed the distances (the far distance was written).
  bool Succeeded() const { return succeeded; }

  DistanceMapCallback VoxelFunction;
  std::function<void(int percent)> Progress;

 private:
  bool Compute();

  vtkPolyData* mesh;
  const double* bounds;
  vtkImageData* image;
  int resolution;
  double* farDistance;
  bool geometryGiven;
  bool succeeded = false;
};
