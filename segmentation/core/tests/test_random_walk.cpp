// The random walker's neighbour table, weights, votes and front, on small grids with closed-form
// answers.

#include "RandomFloat.h"
#include "RandomWalkSegmentation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::shared_ptr<Images3D_F> FlatImage(int w, int h, int d, float value) { return std::make_shared<Images3D_F>(w, h, d, value); }

std::vector<VoxelTriple> Plane(int x, int h, int d) {
  std::vector<VoxelTriple> plane;
  for (int y = 0; y < h; ++y)
    for (int z = 0; z < d; ++z) plane.push_back({x, y, z});
  return plane;
}

}  // namespace

TEST(RandomWalk, NeighbourTableOrder) {
  const NeighbourOffsets offsets = MakeNeighbourOffsets();
  const auto is = [](const NeighbourOffset& o, int dx, int dy, int dz) { return o.dx == dx && o.dy == dy && o.dz == dz; };
  EXPECT_TRUE(is(offsets[0], -1, -1, -1));
  EXPECT_TRUE(is(offsets[1], -1, -1, 0));
  EXPECT_TRUE(is(offsets[12], 0, 0, -1));
  EXPECT_TRUE(is(offsets[13], 0, 0, 1));
  EXPECT_TRUE(is(offsets[25], 1, 1, 1));
  for (const NeighbourOffset& o : offsets) EXPECT_FALSE(is(o, 0, 0, 0));
}

TEST(RandomWalk, SigmaAndWeights) {
  // Half the voxels 0, half 1: standard deviation 0.5.
  Images3D_F image(4, 3, 2, 0.f);
  for (int y = 0; y < 3; ++y)
    for (int z = 0; z < 2; ++z)
      for (int x = 2; x < 4; ++x) image.At(x, y, z) = 1.f;
  const float sigma = ComputeIntensitySigma(image);
  EXPECT_FLOAT_EQ(sigma, 0.33f * 0.5f);

  RandomWalkState state(4, 3, 2);
  ComputeTransitionWeights(image, state);
  const NeighbourOffsets offsets = MakeNeighbourOffsets();
  const float same = 1.f + 0.0076923077f;
  const float step = std::exp(-(1.f / sigma) * (1.f / sigma)) + 0.0076923077f;
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 3; ++y)
      for (int z = 0; z < 2; ++z) {
        const float* w = state.Weights(state.Index(x, y, z));
        float sum = 0.f;
        float raw = 0.f;
        for (std::size_t k = 0; k < offsets.size(); ++k) {
          const int qx = x + offsets[k].dx, qy = y + offsets[k].dy, qz = z + offsets[k].dz;
          if (!state.IsInside(qx, qy, qz)) {
            EXPECT_EQ(w[k], 0.f);
            continue;
          }
          raw += (x < 2) == (qx < 2) ? same : step;
          sum += w[k];
        }
        EXPECT_NEAR(sum, 1.f, 1e-5f);
        // Corner (0, 0, 0): neighbour (1, 0, 0) (index 22) has the same intensity.
        if (x == 0 && y == 0 && z == 0) { EXPECT_NEAR(w[22], same / raw, 1e-6f); }
      }
}

TEST(RandomWalk, FlatImageGivesEqualWeightsNotNaN) {
  const auto image = FlatImage(3, 3, 3, 0.4f);
  EXPECT_LT(ComputeIntensitySigma(*image), 1e-6f);
  RandomWalkState state(3, 3, 3);
  ComputeTransitionWeights(*image, state);
  const float* centre = state.Weights(state.Index(1, 1, 1));
  for (int k = 0; k < 26; ++k) EXPECT_FLOAT_EQ(centre[k], 1.f / 26.f);
  const float* corner = state.Weights(state.Index(0, 0, 0));
  int inGrid = 0;
  for (int k = 0; k < 26; ++k) {
    ASSERT_FALSE(std::isnan(corner[k]));
    if (corner[k] > 0.f) {
      ++inGrid;
      EXPECT_FLOAT_EQ(corner[k], 1.f / 7.f);
    }
  }
  EXPECT_EQ(inGrid, 7);
}

TEST(RandomWalk, VotesSettleAndRescale) {
  RandomWalkState state(2, 1, 1);
  const std::size_t a = state.Index(0, 0, 0), b = state.Index(1, 0, 0);
  // A voxel twice in the path gets two votes.
  CastPathVotes({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, 0.75f, state);
  EXPECT_FLOAT_EQ(state.Foreground(a), 1.5f);
  EXPECT_FLOAT_EQ(state.Background(a), 0.5f);
  EXPECT_FLOAT_EQ(state.Foreground(b), 0.75f);
  EXPECT_FALSE(state.IsSettled(a));
  // Past 50 on one side: settled, scaled to sum 100.
  for (int i = 0; i < 48; ++i) CastPathVotes({{0, 0, 0}}, 1.f, state);
  EXPECT_FALSE(state.IsSettled(a));
  CastPathVotes({{0, 0, 0}}, 1.f, state);
  EXPECT_TRUE(state.IsSettled(a));
  EXPECT_NEAR(state.Foreground(a) + state.Background(a), 100.f, 1e-3f);
  EXPECT_NEAR(state.Foreground(a), 100.f * 50.5f / 51.f, 1e-3f);
  EXPECT_FALSE(state.IsSettled(b));
  // Exactly 50 : 50 after 100 votes settles at one half.
  RandomWalkState even(1, 1, 1);
  for (int i = 0; i < 100; ++i) CastPathVotes({{0, 0, 0}}, 0.5f, even);
  EXPECT_TRUE(even.IsSettled(0));
  EXPECT_FLOAT_EQ(even.Foreground(0), 50.f);
}

TEST(RandomWalk, EvenVoxelDoesNotExtendTheFront) {
  RandomWalkState state(3, 3, 3);
  const std::size_t c = state.Index(1, 1, 1);
  state.Foreground(c) = 50.f;
  state.Background(c) = 50.f;
  state.MarkSettled(c);
  std::vector<VoxelTriple> active;
  active.reserve(state.Count());
  std::mutex lock;
  WalkFromVoxel(MakeNeighbourOffsets(), state, {1, 1, 1}, active, lock);
  EXPECT_TRUE(active.empty());
  state.Foreground(c) = 51.f;
  state.Background(c) = 49.f;
  WalkFromVoxel(MakeNeighbourOffsets(), state, {1, 1, 1}, active, lock);
  EXPECT_EQ(active.size(), 27u);
  // Every voxel enters the list once.
  QueueNeighbourVoxels(state, {0, 0, 0}, active, lock);
  EXPECT_EQ(active.size(), 27u);
}

TEST(RandomWalk, WalkThatNeverArrivesVotesBackground) {
  // No seeds: every walk outgrows 50 x (W + H + D) and votes 0 for its whole path.
  const auto image = FlatImage(3, 3, 3, 0.f);
  RandomWalkState state(3, 3, 3);
  ComputeTransitionWeights(*image, state);
  std::vector<VoxelTriple> active;
  active.reserve(state.Count());
  std::mutex lock;
  SeedRandomFloatForTests(7u);
  WalkFromVoxel(MakeNeighbourOffsets(), state, {1, 1, 1}, active, lock);
  const std::size_t c = state.Index(1, 1, 1);
  EXPECT_TRUE(state.IsSettled(c));
  EXPECT_EQ(state.Foreground(c), 0.f);
  EXPECT_FLOAT_EQ(state.Background(c), 100.f);
  EXPECT_TRUE(active.empty());
}

TEST(RandomWalk, SeedEdgeCases) {
  const auto image = FlatImage(6, 5, 4, 0.5f);
  struct Case {
    const char* name;
    std::vector<VoxelTriple> foreground, background;
  };
  const Case cases[] = {
      {"no foreground", {}, {{0, 0, 0}}},
      {"foreground also background", {{2, 2, 2}}, {{2, 2, 2}, {5, 4, 3}}},
      {"seed off the grid", {{6, 0, 0}, {-1, 2, 2}}, {{0, 0, 0}}},
  };
  for (const Case& c : cases) {
    const auto result = RandomWalkSegmentation(image, c.foreground, c.background);
    ASSERT_EQ(result->width, 6);
    ASSERT_EQ(result->depth, 4);
    float total = 0.f;
    for (const auto& slice : result->slices)
      for (float v : slice->data) total += v;
    EXPECT_EQ(total, 0.f) << c.name;
  }
}

TEST(RandomWalk, FlatSlabIsLinearBetweenSeedPlanes) {
  // On a flat grid with foreground at x = 0 and background at x = W - 1 the exact probability is
  // 1 - x / (W - 1) (the walls reflect along y and z).  The front stops after the voxels above
  // one half and their neighbours, so only the planes up to the middle are compared.  Paths shared
  // between voxels make a plane's errors alike: over many runs a plane's mean lies about 0.02
  // high with a spread of 0.04, so one run's plane may miss by 0.15.
  const int w = 11, h = 6, d = 6;
  const auto image = FlatImage(w, h, d, 0.3f);
  const auto result = RandomWalkSegmentation(image, Plane(0, h, d), Plane(w - 1, h, d));
  for (int x = 1; x <= 5; ++x) {
    double mean = 0.0;
    for (int y = 0; y < h; ++y)
      for (int z = 0; z < d; ++z) mean += result->At(x, y, z);
    mean /= h * d;
    const double exact = 1.0 - double(x) / (w - 1);
    EXPECT_NEAR(mean, exact, 0.2) << "x " << x;
  }
}
