// Thread tests (run under the thread sanitizer): the bone filling's parallel distance rows,
// per-voxel loops and contact flags on a volume big enough to split across workers.

#include "FillBones.h"
#include "NearestFeatureTransform.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(FillBonesThreads, ParallelLoopsFillTheCavityAlike) {
  const BoneFillVolume v{40, 36, 32, 0.5};
  std::vector<std::int16_t> labels(v.Count(), 0), ct(v.Count(), -500);
  std::size_t i = 0;
  for (int z = 0; z < v.nz; ++z)
    for (int y = 0; y < v.ny; ++y)
      for (int x = 0; x < v.nx; ++x, ++i) {
        const double r = std::sqrt((x - 20.0) * (x - 20.0) + (y - 18.0) * (y - 18.0) + (z - 16.0) * (z - 16.0));
        if (r <= 12 && r > 6) {
          labels[i] = 1;
          ct[i] = 1000;
        }
      }
  const std::vector<std::int16_t> first = FillBones(labels, ct, v, 1);
  EXPECT_EQ(FillBones(labels, ct, v, 1), first);
  EXPECT_EQ(first[std::size_t(20 + v.nx * (18 + v.ny * 16))], 1);
  EXPECT_EQ(first[0], 0);
}
