// Thread tests (run under the thread sanitizer): the seeded bone segmentation's parallel seeding,
// waves and mask writes over overlapping blocks.

#include "BonePhantom.h"
#include "SegmentBones.h"

#include <gtest/gtest.h>

TEST(SegmentBonesThreads, BlocksOnManyWorkersGiveACleanMask) {
  const int n = 20;
  auto ct = MakeGridImage(n, n, n, VTK_SHORT);
  // A bright ball with a 300 rim in a dark volume: the rim is walked in every block it crosses.
  FillCt(ct, [](int x, int y, int z) {
    const int r2 = (x - 10) * (x - 10) + (y - 10) * (y - 10) + (z - 10) * (z - 10);
    return std::int16_t(r2 <= 36 ? 1000 : (r2 <= 64 ? 300 : 0));
  });
  auto seeds = MakeGridImage(n, n, n, VTK_UNSIGNED_CHAR);
  auto mask = MakeGridImage(n, n, n, VTK_UNSIGNED_CHAR);
  ASSERT_TRUE(SegmentBones(ct, seeds, mask, 400.f, 200.f, 0.0, 1000.0));
  for (int z = 0; z < n; ++z)
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const int r2 = (x - 10) * (x - 10) + (y - 10) * (y - 10) + (z - 10) * (z - 10);
        const std::uint8_t m = Voxel<std::uint8_t>(mask, x, y, z);
        if (r2 <= 36) { ASSERT_EQ(m, 255); }
        if (r2 > 64) { ASSERT_EQ(m, 0); }
      }
}
