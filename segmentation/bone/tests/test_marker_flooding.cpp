// The h-minima fill, the reconstruction by erosion and the marker flooding on small hand-made
// reliefs whose answers are known.

#include "HMinimaFill.h"
#include "MarkerFlooding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// A 1 x 1 x n profile: k is the only axis.
ReliefGrid Line(int n) { return {1, 1, n}; }

}  // namespace

TEST(HMinimaFill, FillsShallowBasinsAndLowersDeepOnesByH) {
  // Two basins: one 3 deep, one 10 deep, between walls of 20.
  const std::vector<std::int16_t> s{20, 17, 20, 20, 10, 20, 20};
  std::vector<std::int16_t> m;
  HMinimaFill(s, m, 5, Line(int(s.size())), -32768);
  // The shallow basin fills to its rim; the deep one keeps 10 + 5.
  EXPECT_EQ(m, (std::vector<std::int16_t>{20, 20, 20, 20, 15, 20, 20}));
}

TEST(HMinimaFill, ZeroHeightLeavesTheReliefUnchanged) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> value(-500, 500);
  const ReliefGrid g{5, 6, 7};
  std::vector<std::int16_t> s(g.Count());
  for (auto& v : s) v = std::int16_t(value(rng));
  std::vector<std::int16_t> m;
  HMinimaFill(s, m, 0, g, -32768);
  EXPECT_EQ(m, s);
}

TEST(HMinimaFill, VoxelsAtTheFloorSkipTheScansButThePropagationStillLowersThem) {
  // Voxels 0 and 2 lie at or below the floor -10 and keep S + h through the scans; voxel 1, the
  // only one scanned, is lowered to its own -8 by voxel 0 and then lowers voxel 2 from -6 to -8.
  const std::vector<std::int16_t> s{-30, -8, -10};
  std::vector<std::int16_t> m;
  HMinimaFill(s, m, 4, Line(3), -10);
  EXPECT_EQ(m, (std::vector<std::int16_t>{-26, -8, -8}));
  // With the whole profile at or below the floor nothing moves.
  const std::vector<std::int16_t> low{-20, -30, -20};
  HMinimaFill(low, m, 4, Line(3), -10);
  EXPECT_EQ(m, (std::vector<std::int16_t>{-16, -26, -16}));
}

TEST(ReconstructByErosion, FillsAClosedPitToItsRimOnTheGridBorder) {
  // A 3 x 3 x 3 grid with a pit at a corner voxel: border voxels take part like any other.
  const ReliefGrid g{3, 3, 3};
  std::vector<std::int16_t> s(g.Count(), 50);
  s[0] = 0;
  std::vector<std::int16_t> m(g.Count(), 100);
  m[26] = 50;  // the only marker entry at the mask: everything reconstructs down to 50
  ReconstructByErosion(m, s, g, -32768);
  for (std::size_t p = 0; p < m.size(); ++p) EXPECT_EQ(m[p], 50) << p;
}

TEST(MarkerFlooding, TwoMarkersMeetOnTheRidgeAndUnreachedVoxelsStayZero) {
  // Level = -V: basins at both ends (V = -9), a ridge (V = 0) in the middle.
  const std::vector<std::int16_t> v{-9, -6, -3, 0, -2, -5, -9};
  const std::vector<std::uint32_t> markers{1, 0, 0, 0, 0, 0, 2};
  std::vector<std::uint32_t> labels;
  WatershedFromMarkers(markers, labels, v, Line(7), 10);
  EXPECT_EQ(labels, (std::vector<std::uint32_t>{1, 1, 1, 1, 2, 2, 2}));

  // No marker: everything stays 0.
  WatershedFromMarkers(std::vector<std::uint32_t>(7, 0), labels, v, Line(7), 10);
  EXPECT_EQ(labels, std::vector<std::uint32_t>(7, 0));
}

TEST(MarkerFlooding, AnInnerMarkerVoxelIsNotQueuedAndTheDeepestBorderSetsTheLevel) {
  const ReliefGrid g = Line(5);
  const std::vector<std::int16_t> v{-1, -7, -4, -2, 0};
  const std::vector<std::uint32_t> markers{3, 3, 3, 0, 0};
  std::vector<std::int32_t> histogram(8, 0);
  for (std::int16_t x : v) ++histogram[std::size_t(-x)];
  LevelQueue queue(histogram, g.Count());
  std::vector<std::uint32_t> labels;
  QueueMarkerBorders(queue, markers, labels, v, g);
  // Only voxel 2 borders an unmarked voxel; voxels 0 and 1 see only markers.
  EXPECT_EQ(queue.currentLevel, 4);
  EXPECT_EQ(queue.buckets[4].write - queue.buckets[4].read, 1);
  EXPECT_TRUE(queue.Empty(7));
  EXPECT_TRUE(queue.Empty(1));
  FloodLevels(queue, labels, v, g);
  EXPECT_EQ(labels, (std::vector<std::uint32_t>{3, 3, 3, 3, 3}));
  EXPECT_EQ(queue.currentLevel, -1);
}

TEST(MarkerFlooding, DeepestReliefFloodsFirst) {
  // Marker 1 sits beside a deep valley, marker 2 on a plateau; the valley's far end is a
  // neighbour of marker 2 too, but marker 1 floods the deep voxels before marker 2 starts.
  // 2-D 3 x 3 grid (i, k):  row 0: m1  -9  -9 / row 1: 0 0 -9 / row 2: m2(0) 0 0
  const ReliefGrid g{3, 1, 3};
  const std::vector<std::int16_t> v{-9, -9, -9, 0, 0, -9, 0, 0, 0};
  const std::vector<std::uint32_t> markers{1, 0, 0, 0, 0, 0, 2, 0, 0};
  std::vector<std::uint32_t> labels;
  WatershedFromMarkers(markers, labels, v, g, 10);
  EXPECT_EQ(labels[1], 1u);
  EXPECT_EQ(labels[2], 1u);
  EXPECT_EQ(labels[5], 1u);
  EXPECT_EQ(labels[8], 1u);  // reached from the valley at level 0 before marker 2's front
  EXPECT_EQ(labels[7], 2u);
  EXPECT_EQ(labels[3], 1u);
}

TEST(MarkerFlooding, OutOfRangeReliefIsClampedNotIndexedPast) {
  const std::vector<std::int16_t> v{-30000, 5, -3};
  const std::vector<std::uint32_t> markers{1, 0, 0};
  std::vector<std::uint32_t> labels;
  WatershedFromMarkers(markers, labels, v, Line(3), 10);
  EXPECT_EQ(labels, (std::vector<std::uint32_t>{1, 1, 1}));
}
