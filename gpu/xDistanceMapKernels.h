#pragma once
// The distance map's kernels on the processor (TBB), doing the work of the device kernels of
// cuda/xDistanceMapKernels.cu on the same geometry (xDistanceMapMath.h):
//
// - Part1Cpu: every triangle gives the voxels of its band box (its grid box widened by band
//   voxels) their exact distance to it, keeping the smallest, and counts where it crosses the
//   grid lines along x (at the first voxel at or beyond the crossing; crossings before the grid
//   count at x = 0, beyond it not at all).
// - Part2Cpu: one neighbour pass of a sweep in direction (dx, dy, dz): each voxel of the range
//   takes over the nearest triangle of one neighbour lying back along the direction when that
//   triangle is closer.  pass 1..7 picks the neighbour (1: x, 2: y, 3: x y, 4: z, 5: x z, 6: y z,
//   7: x y z).
//
// Voxel state: the distance (float, never negative) in the high 32 bits and the nearest triangle
// (int32, -1 for none) in the low 32 bits of one 64-bit word, so that the smallest word is the
// nearest triangle and both change as a unit.  Device order throughout: voxel (i, j, k) at
// i * ny * nz + j * nz + k.

#include "xDistanceMapMath.h"

#include <vtkType.h>

#include <atomic>
#include <cstdint>

namespace dmap {

// The mesh and the grid as the kernels read them.  triangles: three point ids per triangle.
struct KernelGrid {
  const vtkIdType* triangles = nullptr;
  std::int64_t triangleCount = 0;
  const float* points = nullptr;
  double origin[3] = {0, 0, 0};
  float spacing = 1.f;
  int nx = 0, ny = 0, nz = 0;
};

inline std::uint64_t PackVoxel(float distance, std::int32_t triangle) {
  std::uint32_t bits;
  static_assert(sizeof bits == sizeof distance, "float is 32 bits");
  __builtin_memcpy(&bits, &distance, sizeof bits);
  return (static_cast<std::uint64_t>(bits) << 32) | static_cast<std::uint32_t>(triangle);
}
inline float VoxelDistance(std::uint64_t state) {
  const std::uint32_t bits = static_cast<std::uint32_t>(state >> 32);
  float distance;
  __builtin_memcpy(&distance, &bits, sizeof distance);
  return distance;
}
inline std::int32_t VoxelTriangle(std::uint64_t state) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(state & 0xffffffffu));
}

void Part1Cpu(const KernelGrid& grid, int band, std::atomic<std::uint64_t>* state,
              std::atomic<std::int32_t>* crossings);
void Part2Cpu(int pass, const KernelGrid& grid, int dx, int dy, int dz, std::atomic<std::uint64_t>* state);

// The sign pass: along every x line a running sum of the crossings; a voxel with an odd sum is
// inside and gets its distance negated.  output is in image order (x fastest).  crossingAt(v) and
// distanceAt(v) read device-order voxel v.  Lines run in parallel.
template <typename Crossings, typename Distances>
void ApplyCrossingSigns(int nx, int ny, int nz, Crossings crossingAt, Distances distanceAt, double* output);

}  // namespace dmap

#include "xDistanceMapKernels.inl"
