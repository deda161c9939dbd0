#pragma once
// The volume header of a planning project (the top-level keys TRawData::WriteProjectHeader
// writes) as a loader reads it back: dimensions DIM_i, voxel size MM_i, position OFFSET_i and the
// window WW / WL.

#include <QString>

#include <array>
#include <optional>

class CXml;

struct TProjectHeader {
  std::array<int, 3> dims{{0, 0, 0}};
  std::array<double, 3> spacing{{0, 0, 0}};
  std::array<double, 3> offset{{0, 0, 0}};  // a missing OFFSET_i reads 0
  std::optional<int> windowWidth;
  std::optional<int> windowLevel;

  long long VoxelCount() const { return static_cast<long long>(dims[0]) * dims[1] * dims[2]; }
};

// Nothing, with the reason in *reason, when the header does not describe a volume a loader can
// hold: a DIM_i or MM_i missing, a dimension below 1, a voxel size that is not finite and
// positive, more voxels than an int counts, or a position or extent (offset plus dimension times
// voxel size) that is not finite.
std::optional<TProjectHeader> ReadProjectHeader(const CXml& store, QString* reason);
