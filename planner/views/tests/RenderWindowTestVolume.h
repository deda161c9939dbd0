#pragma once
// A generated cubic CBCT volume for the render window tests: 1 mm voxels (one model unit per
// voxel), air everywhere except where the caller's value function says otherwise.  Installed as
// the planner's global volume for the life of the object.

#include "PlannerGlobals.h"
#include "TRawData.h"

#include <functional>
#include <memory>
#include <vector>

namespace vltest {

class RenderWindowVolume {
 public:
  static constexpr short kAir = -1000;
  static constexpr short kBone = 2000;

  // value(i, j, k) gives each voxel of a size^3 volume.
  RenderWindowVolume(int size, const std::function<short(int, int, int)>& value)
      : voxels(static_cast<size_t>(size) * size * size) {
    const int dims[3] = {size, size, size};
    for (int k = 0; k < size; ++k)
      for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i)
          voxels[static_cast<size_t>(i) + size * (j + static_cast<size_t>(size) * k)] =
              value(i, j, k);
    positions.assign(static_cast<size_t>(3 * size), 0.0);
    for (int k = 0; k < size; ++k) positions[static_cast<size_t>(2 * size + k)] = k;
    const double spacing[3] = {1.0, 1.0, 1.0};
    volume = std::make_unique<TRawData>(voxels.data(), dims, spacing, orientation,
                                        positions.data(), 400, 2000);
    xRawDataGlobal = volume.get();
  }
  // A bone ball of the given radius (voxels) in the middle of an air cube.
  static std::unique_ptr<RenderWindowVolume> Ball(int size, double radius) {
    const double c = (size - 1) / 2.0;
    return std::make_unique<RenderWindowVolume>(size, [c, radius](int i, int j, int k) {
      const double d2 = (i - c) * (i - c) + (j - c) * (j - c) + (k - c) * (k - c);
      return d2 <= radius * radius ? kBone : kAir;
    });
  }
  ~RenderWindowVolume() { xRawDataGlobal = nullptr; }
  RenderWindowVolume(const RenderWindowVolume&) = delete;
  RenderWindowVolume& operator=(const RenderWindowVolume&) = delete;

  TRawData* Get() const { return volume.get(); }

 private:
  std::vector<short> voxels;
  std::vector<double> positions;
  double orientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::unique_ptr<TRawData> volume;
};

}  // namespace vltest
