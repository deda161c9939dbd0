// The bone filling on phantoms: a hollow sphere's closed cavity takes its bone's label, a second
// bone keeps its own, open background stays 0; and its distance transform against brute force.

#include "FaceComponents.h"
#include "FillBones.h"
#include "NearestFeatureTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>

namespace {

struct Ball {
  double cx, cy, cz, r;
  double Distance(int x, int y, int z) const {
    return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy) + (z - cz) * (z - cz));
  }
};

// Label 1: a shell (outer 16, inner 8 voxels, 0.5 mm each: 8 mm and 4 mm); label 2: a solid ball.
struct TwoBones {
  BoneFillVolume volume{84, 48, 48, 0.5};
  Ball shell{24, 24, 24, 16};
  Ball cavity{24, 24, 24, 8};
  Ball solid{64, 24, 24, 10};
  std::vector<std::int16_t> labels, ct;

  TwoBones() : labels(volume.Count(), 0), ct(volume.Count(), -500) {
    ForEach([&](int x, int y, int z, std::size_t i) {
      if (shell.Distance(x, y, z) <= shell.r && cavity.Distance(x, y, z) > cavity.r) {
        labels[i] = 1;
        ct[i] = 1000;
      } else if (solid.Distance(x, y, z) <= solid.r) {
        labels[i] = 2;
        ct[i] = 1000;
      } else if (cavity.Distance(x, y, z) <= cavity.r) {
        ct[i] = 200;
      }
    });
  }
  template <typename F>
  void ForEach(F&& f) const {
    std::size_t i = 0;
    for (int z = 0; z < volume.nz; ++z)
      for (int y = 0; y < volume.ny; ++y)
        for (int x = 0; x < volume.nx; ++x, ++i) f(x, y, z, i);
  }
};

}  // namespace

TEST(FillBones, ClosedCavityTakesItsBoneAndOpenBackgroundStaysEmpty) {
  const TwoBones p;
  const std::vector<std::int16_t> r = FillBones(p.labels, p.ct, p.volume, 2);
  std::size_t cavityVoxels = 0;
  p.ForEach([&](int x, int y, int z, std::size_t i) {
    if (p.shell.Distance(x, y, z) <= p.shell.r) {
      ASSERT_EQ(r[i], 1) << x << " " << y << " " << z;
      if (p.cavity.Distance(x, y, z) <= p.cavity.r) ++cavityVoxels;
    } else if (p.solid.Distance(x, y, z) <= p.solid.r) {
      ASSERT_EQ(r[i], 2) << x << " " << y << " " << z;
    } else if (p.shell.Distance(x, y, z) > p.shell.r + 3 && p.solid.Distance(x, y, z) > p.solid.r + 3) {
      ASSERT_EQ(r[i], 0) << x << " " << y << " " << z;
    }
  });
  EXPECT_GT(cavityVoxels, 2000u);
}

TEST(FillBones, OneBoneGivesAZeroOneImageAndMismatchedSizesThrow) {
  TwoBones p;
  for (auto& v : p.labels)
    if (v == 2) v = 0;
  const std::vector<std::int16_t> r = FillBones(p.labels, p.ct, p.volume, 1);
  std::size_t ones = 0;
  for (std::int16_t v : r) {
    ASSERT_TRUE(v == 0 || v == 1);
    ones += std::size_t(v);
  }
  // The shell with its cavity: 4/3 pi 16^3 voxels within a few percent.
  EXPECT_NEAR(double(ones), 4.0 / 3.0 * M_PI * 16 * 16 * 16, 0.05 * 4.0 / 3.0 * M_PI * 16 * 16 * 16);
  // Corners of a volume filled by bone wall to wall: nothing to flood, nothing breaks.
  BoneFillVolume tiny{4, 4, 4, 0.5};
  const std::vector<std::int16_t> full(tiny.Count(), 1), ct(tiny.Count(), 1000);
  EXPECT_EQ(FillBones(full, ct, tiny, 1), full);
  EXPECT_THROW(FillBones(full, std::vector<std::int16_t>(3, 0), tiny, 1), std::invalid_argument);
}

TEST(FillBones, ASingleRegionHasNoEdgeVoxels) {
  const BoneFillVolume v{5, 4, 3, 1.0};
  const std::vector<std::uint32_t> ws(v.Count(), 1);
  const std::vector<std::int16_t> r(v.Count(), 1);
  const std::vector<std::uint8_t> b(v.Count(), 1);
  std::vector<int> edge(2, 0), touch(2, 0);
  CountRegionContacts(ws, r, b, v, edge, touch);
  EXPECT_EQ(edge[1], 0);
  EXPECT_EQ(touch[1], 0);
  // Two halves: the facing layers are edges, and bone makes them touch.
  std::vector<std::uint32_t> halves(v.Count());
  for (std::size_t i = 0; i < halves.size(); ++i) halves[i] = (i % 5) < 2 ? 0 : 1;
  CountRegionContacts(halves, r, b, v, edge, touch);
  EXPECT_EQ(edge[0], 12);
  EXPECT_EQ(edge[1], 12);
  EXPECT_EQ(touch[0], 12);
}

TEST(NearestFeatureTransform, MatchesBruteForceAndFaceComponentsCount) {
  const int nx = 13, ny = 11, nz = 9;
  std::mt19937 rng(3);
  std::bernoulli_distribution pick(0.02);
  std::vector<std::uint8_t> f(std::size_t(nx) * ny * nz, 0);
  for (auto& v : f) v = pick(rng) ? 1 : 0;
  const NearestFeatureTransform t = ComputeNearestFeatures(f, nx, ny, nz);
  for (std::size_t p = 0; p < f.size(); ++p) {
    const int x = int(p % nx), y = int((p / nx) % ny), z = int(p / (nx * ny));
    double best = NearestFeatureTransform::kNone;
    for (std::size_t q = 0; q < f.size(); ++q) {
      if (!f[q]) continue;
      const int qx = int(q % nx), qy = int((q / nx) % ny), qz = int(q / (nx * ny));
      best = std::min(best, double((x - qx) * (x - qx) + (y - qy) * (y - qy) + (z - qz) * (z - qz)));
    }
    ASSERT_EQ(t.squaredDistance[p], best) << p;
    ASSERT_GE(t.nearest[p], 0);
    const std::size_t q = std::size_t(t.nearest[p]);
    ASSERT_TRUE(f[q]);
    const int qx = int(q % nx), qy = int((q / nx) % ny), qz = int(q / (nx * ny));
    ASSERT_EQ(double((x - qx) * (x - qx) + (y - qy) * (y - qy) + (z - qz) * (z - qz)), best);
  }
  // No feature at all: everything stays without one.
  const NearestFeatureTransform empty = ComputeNearestFeatures(std::vector<std::uint8_t>(27, 0), 3, 3, 3);
  EXPECT_EQ(empty.nearest[13], -1);

  // Face components: two voxels touching only by an edge are two components.
  std::vector<std::uint8_t> img(27, 0);
  img[0] = 1;
  img[4] = 1;  // (1, 1, 0): edge neighbour of (0, 0, 0)
  img[1] = 1;  // joins them by faces
  EXPECT_EQ((LabelFaceComponents<std::uint16_t>(img, 3, 3, 3).count), 1u);
  img[1] = 0;
  EXPECT_EQ((LabelFaceComponents<std::uint16_t>(img, 3, 3, 3).count), 2u);
}

// S, the distance from the far background less 1000 (in 1/200 mm), stays at the 16-bit top past
// about 168 mm and where no far background exists, where it used to wrap to a large negative
// value and pull its region's mean down.
TEST(FillBones, TheFarBackgroundScoreIsClampedNotWrapped) {
  const struct {
    double distance;
    int score;
  } cases[] = {
      {0.0, -1000}, {1000.0, 0}, {20000.0, 19000}, {33767.0, 32767}, {33768.0, 32767},
      {200.0 * 200.0, 32767}, {1e30, 32767},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    EXPECT_EQ(FarBackgroundScore(c.distance), c.score);
  }
}
