#pragma once
// ToothSeed: one seed of the tooth segmentation tool, 40 bytes, the same layout in memory and in
// the project's data file (little-endian): the world point (mm) and the index of the CT voxel
// nearest to it.  The index always lies inside the CT image; the tool addresses its seed images
// with it.

#include <cstdint>
#include <type_traits>
#include <vector>

struct ToothSeed {
  double point[3] = {0, 0, 0};
  std::int32_t index[3] = {0, 0, 0};
  std::int32_t padding = 0;  // written as 0, ignored on reading
};
static_assert(sizeof(ToothSeed) == 40, "a stored tooth seed is 40 bytes");
static_assert(std::is_trivially_copyable<ToothSeed>::value, "tooth seeds are copied as bytes");

using ToothSeedList = std::vector<ToothSeed>;
