/*
 * Runs a parallel loop over 100000 indices with one atomic counter per index, so that a skipped or
 * doubled index shows as a count other than 1.
 */
#include "SmpForLaunch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <vector>

TEST(SmpForLaunchThreads, CoversTheRangeOnceAndNothingWhenEmpty) {
  std::vector<std::atomic<int>> hits(100000);
  for (auto& h : hits) h = 0;
  std::atomic<int> ranges{0};
  SmpForLaunch(0, 100000, 1, [&](std::int64_t b, std::int64_t e) {
    ++ranges;
    for (std::int64_t i = b; i < e; ++i) ++hits[static_cast<size_t>(i)];
  });
  int wrong = 0;
  for (auto& h : hits) wrong += h.load() != 1 ? 1 : 0;
  EXPECT_EQ(wrong, 0);
  EXPECT_GE(ranges.load(), 1);
  int calls = 0;
  SmpForLaunch(5, 5, 1, [&](std::int64_t, std::int64_t) { ++calls; });
  // A reversed range counts as empty: the body must not run.
  SmpForLaunch(7, 3, 1, [&](std::int64_t, std::int64_t) { ++calls; });
  EXPECT_EQ(calls, 0);
}
