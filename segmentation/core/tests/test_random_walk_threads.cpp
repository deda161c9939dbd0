// Thread tests (run under the thread sanitizer): the walker's waves on many workers and the random
// source's per-thread generators.

#include "RandomFloat.h"
#include "RandomWalkSegmentation.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(RandomWalkThreads, WavesOnManyWorkersSettleEveryFrontVoxel) {
  // Two intensity regions; foreground seeds in the bright one.
  const int w = 16, h = 16, d = 16;
  auto image = std::make_shared<Images3D_F>(w, h, d, 0.f);
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < h; ++y)
      for (int z = 0; z < d; ++z) image->At(x, y, z) = 1.f;
  std::vector<VoxelTriple> foreground{{3, 8, 8}, {4, 8, 8}, {3, 7, 8}};
  std::vector<VoxelTriple> background;
  for (int y = 0; y < h; ++y)
    for (int z = 0; z < d; ++z) background.push_back({w - 1, y, z});
  const auto result = RandomWalkSegmentation(image, foreground, background);
  int bright = 0;
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y)
      for (int z = 0; z < d; ++z) {
        const float v = result->At(x, y, z);
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f + 1e-5f);
        if (x < 7 && v > 0.5f) ++bright;
        if (x > 9) { EXPECT_LT(v, 0.5f); }
      }
  EXPECT_GT(bright, 7 * h * d * 9 / 10);
}

TEST(RandomFloatThreads, EachThreadOwnsItsSequence) {
  // Threads seeded alike draw alike, however their draws interleave.
  constexpr int kThreads = 6;
  constexpr int kDraws = 20000;
  std::vector<std::vector<float>> draws(kThreads, std::vector<float>(kDraws));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &draws] {
      SeedRandomFloatForTests(t % 2 == 0 ? 42u : 43u);
      for (float& v : draws[std::size_t(t)]) v = RandomFloat();
    });
  for (std::thread& t : threads) t.join();
  for (int t = 2; t < kThreads; ++t) EXPECT_EQ(draws[std::size_t(t)], draws[std::size_t(t % 2)]) << t;
  EXPECT_NE(draws[0], draws[1]);
  // A thread's first draw makes its own generator.
  float first = -1.f;
  std::thread fresh([&first] { first = RandomFloat(); });
  fresh.join();
  EXPECT_GE(first, 0.f);
  EXPECT_LE(first, 1.f);
}
