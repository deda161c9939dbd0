#pragma once
// A voxel address of the segmentation grids: three 32-bit signed indices.

#include <cstdint>

struct VoxelTriple {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t z = 0;

  friend bool operator==(const VoxelTriple& a, const VoxelTriple& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
  friend bool operator!=(const VoxelTriple& a, const VoxelTriple& b) { return !(a == b); }
};
