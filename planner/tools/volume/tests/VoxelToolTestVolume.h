#pragma once
// A volume of the voxel tools' tests: an empty TRawData shell with voxels of its own, filled by
// a function of (i, j, k), its scalar range and image built as the planner builds them.

#include "TRawData.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace vltest {

inline std::unique_ptr<TRawData> MakeToolVolume(int dx, int dy, int dz, const std::function<int(int, int, int)>& value,
                                                const double spacing[3] = nullptr) {
  const int dims[3] = {dx, dy, dz};
  const double unit[3] = {1, 1, 1};
  auto volume = std::make_unique<TRawData>(nullptr, dims, spacing ? spacing : unit, nullptr, nullptr, 0, 0);
  short* voxels = volume->AllocateOwnBuffer();
  int low = 32767, high = -32768;
  for (int k = 0; k < dz; ++k)
    for (int j = 0; j < dy; ++j)
      for (int i = 0; i < dx; ++i) {
        const int v = value(i, j, k);
        voxels[i + dx * (j + static_cast<long>(dy) * k)] = static_cast<short>(v);
        low = std::min(low, v);
        high = std::max(high, v);
      }
  volume->SetScalarRange(low, high);
  volume->BuildImageData(0, nullptr);
  return volume;
}

}  // namespace vltest
