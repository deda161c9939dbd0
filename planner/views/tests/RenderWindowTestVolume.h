#pragma once
// A generated cubic CBCT volume for the render window tests: 1 mm voxels (one model unit per
// voxel), air everywhere except where the caller's value function says otherwise.  Installed as
// the planner's global volume for the life of the object.

#include "GeneratedVolume.h"

#include <functional>
#include <memory>

namespace vltest {

class RenderWindowVolume {
 public:
  static constexpr short kAir = -1000;
  static constexpr short kBone = 2000;

  // value(i, j, k) gives each voxel of a size^3 volume.
  RenderWindowVolume(int size, const std::function<short(int, int, int)>& value)
      : generated({size, size, size}, {1.0, 1.0, 1.0}, value, true, 400) {}
  // A bone ball of the given radius (voxels) in the middle of an air cube.
  static std::unique_ptr<RenderWindowVolume> Ball(int size, double radius) {
    const double c = (size - 1) / 2.0;
    return std::make_unique<RenderWindowVolume>(size, [c, radius](int i, int j, int k) {
      const double d2 = (i - c) * (i - c) + (j - c) * (j - c) + (k - c) * (k - c);
      return d2 <= radius * radius ? kBone : kAir;
    });
  }

  TRawData* Get() const { return generated.Get(); }

 private:
  GeneratedVolume generated;
};

}  // namespace vltest
