#pragma once
// The exact Euclidean distance transform of a binary volume with the index of the nearest feature
// voxel (separable lower envelopes of parabolas along x, then y, then z, each carrying the index
// its minimum came from).  Index units; x-fastest volumes of nx x ny x nz.  The bone filling reads
// both its distance fields and its nearest bone from it.

#include <cstdint>
#include <vector>

struct NearestFeatureTransform {
  // Squared distance to the nearest feature voxel; kNone where the volume has no feature.
  std::vector<double> squaredDistance;
  // Linear index of that voxel; -1 where there is none.
  std::vector<std::int64_t> nearest;

  static constexpr double kNone = 1e300;
};

// The voxels of `mask` with any of their 26 neighbours outside it, beyond the grid counting as
// outside: the contour that ITK's signed Maurer map measures to, and the bone surface the filling
// measures depth from, inside and outside alike.
std::vector<std::uint8_t> MaskContour(const std::vector<std::uint8_t>& mask, int nx, int ny, int nz);

// `feature` holds one byte per voxel, nonzero for feature voxels.  Runs its rows in parallel.
NearestFeatureTransform ComputeNearestFeatures(const std::vector<std::uint8_t>& feature, int nx, int ny, int nz);
