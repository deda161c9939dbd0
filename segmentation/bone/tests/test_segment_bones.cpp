// The seeded bone segmentation: thresholds and seeds decide the clear voxels, the walker the ones
// between, block by block; and the working grid's spacing, log line, resampling and cleared images.

#include "BonePhantom.h"
#include "BoneWorkingGrid.h"
#include "SegmentBones.h"

#include <gtest/gtest.h>

#include <vtkImageData.h>

#include <cmath>

TEST(SegmentBones, ThresholdsAndBlockRanges) {
  // Background at or above bone: the thresholds decide everything.
  const BoneThresholds swapped = SeedThresholds(150.f, 250.f);
  EXPECT_EQ(swapped.hi, 150.f);
  EXPECT_EQ(swapped.lo, 149.f);
  const BoneThresholds usual = SeedThresholds(400.f, 200.f);
  EXPECT_EQ(usual.hi, 400.f);
  EXPECT_EQ(usual.lo, 200.f);

  const int expected[4][2] = {{0, 100}, {99, 200}, {199, 300}, {299, 400}};
  for (int b = 0; b < 4; ++b) {
    EXPECT_EQ(AxisBlock(400, b).start, expected[b][0]);
    EXPECT_EQ(AxisBlock(400, b).end, expected[b][1]);
  }
  // Fewer than 4 voxels: some blocks are empty, the rest still cover the axis.
  int covered = 0;
  for (int b = 0; b < 4; ++b) covered = std::max(covered, AxisBlock(3, b).end);
  EXPECT_EQ(covered, 3);
  EXPECT_LE(AxisBlock(3, 0).end - AxisBlock(3, 0).start, 0);
}

TEST(SegmentBones, DefaultThresholdsDecideTheClearVoxelsAndTheWalkerTheRest) {
  // A slab (x < 12) at 450, a middle band at 390, background 0.  Voxels >= 400 are bone, <= 200 are
  // not, so the band is the walk's to decide.  The walker is a Monte Carlo estimate from clock-seeded
  // generators: the band is made close to bone (60 apart) and far from the background (390), so
  // that a step towards bone weighs far more than one towards the background and every band voxel's
  // estimate lies well away from 0.5.  A band halfway between the two left the estimates near 0.5,
  // and the count below then varied by a few hundred voxels between runs.
  const int n = 24;
  auto ct = MakeGridImage(n, n, n, VTK_SHORT);
  FillCt(ct, [](int x, int, int) { return std::int16_t(x < 12 ? 450 : (x < 14 ? 390 : 0)); });
  auto seeds = MakeGridImage(n, n, n, VTK_UNSIGNED_CHAR);
  auto mask = MakeGridImage(n, n, n, VTK_UNSIGNED_CHAR);
  // A stale mask is rewritten everywhere.
  for (int z = 0; z < n; ++z)
    for (int y = 0; y < n; ++y) Voxel<std::uint8_t>(mask, n - 1, y, z) = 255;
  ASSERT_TRUE(SegmentBones(ct, seeds, mask, 400.f, 200.f, 0.0, 1000.0));
  int middleBone = 0;
  for (int z = 0; z < n; ++z)
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const std::uint8_t m = Voxel<std::uint8_t>(mask, x, y, z);
        ASSERT_TRUE(m == 0 || m == 255);
        if (x < 12) { ASSERT_EQ(m, 255) << x << " " << y << " " << z; }
        if (x >= 14) { ASSERT_EQ(m, 0) << x << " " << y << " " << z; }
        if (x == 12 && m == 255) ++middleBone;
      }
  // The band's slice next to bone joins it; the margin is for walks that leave the block.
  EXPECT_GE(middleBone, n * n * 9 / 10);
}

TEST(SegmentBones, SeedsOutrankThresholdsAndBlocksWithoutBoneStayEmpty) {
  const int n = 16;
  auto ct = MakeGridImage(n, n, n, VTK_SHORT);
  // Everything at 300: undecided; one bright voxel with a background seed; one dark voxel with a
  // bone seed in the first block.
  FillCt(ct, [](int, int, int) { return std::int16_t(300); });
  Voxel<std::int16_t>(ct, 10, 10, 10) = 1000;
  Voxel<std::int16_t>(ct, 1, 1, 1) = 0;
  auto seeds = MakeGridImage(n, n, n, VTK_UNSIGNED_CHAR);
  Voxel<std::uint8_t>(seeds, 10, 10, 10) = 1;
  Voxel<std::uint8_t>(seeds, 1, 1, 1) = 2;
  auto mask = MakeGridImage(n, n, n, VTK_UNSIGNED_CHAR);
  ASSERT_TRUE(SegmentBones(ct, seeds, mask, 400.f, 200.f, 0.0, 1000.0));
  EXPECT_EQ(Voxel<std::uint8_t>(mask, 10, 10, 10), 0);
  EXPECT_EQ(Voxel<std::uint8_t>(mask, 1, 1, 1), 255);
  // Blocks that hold no bone seed become 0 throughout.
  for (int z = 8; z < n; ++z)
    for (int y = 8; y < n; ++y)
      for (int x = 8; x < n; ++x) ASSERT_EQ(Voxel<std::uint8_t>(mask, x, y, z), 0);
}

TEST(SegmentBones, AFlatCtAndMismatchedImages) {
  const int n = 8;
  auto ct = MakeGridImage(n, n, n, VTK_SHORT);
  FillCt(ct, [](int, int, int) { return std::int16_t(500); });
  auto seeds = MakeGridImage(n, n, n, VTK_UNSIGNED_CHAR);
  auto mask = MakeGridImage(n, n, n, VTK_UNSIGNED_CHAR);
  // A single-valued range normalises to 0 instead of dividing by zero; the thresholds still hold.
  ASSERT_TRUE(SegmentBones(ct, seeds, mask, 400.f, 200.f, 500.0, 500.0));
  for (int z = 0; z < n; ++z)
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) ASSERT_EQ(Voxel<std::uint8_t>(mask, x, y, z), 255);

  auto small = MakeGridImage(n - 1, n, n, VTK_UNSIGNED_CHAR);
  auto wrongType = MakeGridImage(n, n, n, VTK_SHORT);
  EXPECT_FALSE(SegmentBones(ct, seeds, small, 400.f, 200.f, 0.0, 1000.0));
  EXPECT_FALSE(SegmentBones(ct, wrongType, mask, 400.f, 200.f, 0.0, 1000.0));
  EXPECT_FALSE(SegmentBones(nullptr, seeds, mask, 400.f, 200.f, 0.0, 1000.0));
}

TEST(BoneWorkingGrid, SpacingLogLineResamplingAndClearedImages) {
  const double a[3] = {0.3, 0.3, 0.25};
  EXPECT_DOUBLE_EQ(SmallestSpacing(a), 0.25);
  EXPECT_NEAR(WorkingSpacing(a, 100.f), 0.25, 1e-12);
  const double b[3] = {0.2, 0.2, 0.2};
  EXPECT_NEAR(WorkingSpacing(b, 80.f), 0.2 / 0.86, 1e-9);
  EXPECT_EQ(WorkingSpacingLogLine(WorkingSpacing(b, 80.f), SmallestSpacing(b)),
            QStringLiteral("xBoneSegmentationWidget::ImageSpacing 0.232558/0.2"));

  auto ct = MakeGridImage(20, 20, 10, VTK_SHORT, 0.2);
  FillCt(ct, [](int x, int, int) { return std::int16_t(x * 10); });
  auto working = ResampleToWorkingGrid(ct, 0.4);
  ASSERT_TRUE(working);
  int d[3];
  working->GetDimensions(d);
  EXPECT_EQ(d[0], 10);
  EXPECT_EQ(d[2], 5);
  EXPECT_EQ(working->GetScalarType(), VTK_SHORT);
  EXPECT_DOUBLE_EQ(working->GetSpacing()[1], 0.4);
  // A linear ramp survives cubic resampling at the sample points.
  EXPECT_NEAR(Voxel<std::int16_t>(working, 3, 3, 2), 60, 1);
  EXPECT_FALSE(ResampleToWorkingGrid(ct, 0.0));
  EXPECT_FALSE(ResampleToWorkingGrid(nullptr, 0.4));

  auto seeds = MakeClearedImage(working, VTK_UNSIGNED_CHAR);
  auto smooth = MakeClearedImage(working, VTK_SHORT);
  int ds[3];
  seeds->GetDimensions(ds);
  EXPECT_EQ(ds[0], d[0]);
  EXPECT_EQ(smooth->GetScalarType(), VTK_SHORT);
  EXPECT_EQ(Voxel<std::int16_t>(smooth, d[0] - 1, d[1] - 1, d[2] - 1), 0);
  EXPECT_EQ(Voxel<std::uint8_t>(seeds, 0, 0, 0), 0);
}
