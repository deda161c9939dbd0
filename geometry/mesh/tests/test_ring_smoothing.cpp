// Ring means of point values, the distance-weighted pass, and rounding half away from zero.

#include "xRingSmoothing.h"
#include "xRoundHalfAway.h"
#include "xTestMeshes.h"

#include <gtest/gtest.h>

#include <vector>

TEST(xRingSmoothingTest, RoundHalfAwayFromZero) {
  const std::vector<std::pair<double, double>> cases = {
      {2.5, 3}, {-2.5, -3}, {0.49, 0}, {0.5, 1}, {-0.5, -1}, {2.4999, 2}, {-1.2, -1}, {0.0, 0}, {7.0, 7}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfAway(c.first), c.second) << c.first;
}

TEST(xRingSmoothingTest, PlainMeanIsJacobiAndHonoursTheMask) {
  const xRingList path = {{1}, {0, 2}, {1}};
  std::vector<float> values = {0, 3, 0};
  SmoothPointScalarsOverRings(path, values.data(), 3, 1, {});
  EXPECT_EQ(values, (std::vector<float>{3, 0, 3}));

  // A mask of the wrong length fixes nothing; one of the right length fixes its points.
  values = {0, 3, 0};
  SmoothPointScalarsOverRings(path, values.data(), 3, 1, {1, 1});
  EXPECT_EQ(values, (std::vector<float>{3, 0, 3}));
  values = {0, 3, 0};
  SmoothPointScalarsOverRings(path, values.data(), 3, 2, {1, 0, 0});
  EXPECT_EQ(values, (std::vector<float>{0, 1.5f, 0}));

  // An empty ring keeps its value; no iterations change nothing.
  const xRingList lonely = {{}, {0}};
  values = {4, 9};
  SmoothPointScalarsOverRings(lonely, values.data(), 2, 3, {});
  EXPECT_EQ(values, (std::vector<float>{4, 4}));
  values = {0, 3, 0};
  SmoothPointScalarsOverRings(path, values.data(), 3, 0, {});
  EXPECT_EQ(values, (std::vector<float>{0, 3, 0}));
}

TEST(xRingSmoothingTest, WeightedPassMovesHalfAStepAndSkipsCoincidentMembers) {
  const xRingList rings = {{1, 2}, {}, {}, {4}, {}};
  const std::vector<float> pointsIn = {0, 0, 0, 1, 0, 0, 0, 3, 0, 5, 5, 5, 5, 5, 5};
  const std::vector<float> valuesIn = {0, 2, 6, 7, 1};
  std::vector<float> points(pointsIn.size(), -9.f), values(valuesIn.size(), -9.f);
  SmoothScalarsOverRingsPass(0, 5, points.data(), pointsIn.data(), values.data(),
                             valuesIn.data(), rings);
  EXPECT_FLOAT_EQ(values[0], 5.f);  // (1*2 + 3*6) / 4
  EXPECT_FLOAT_EQ(points[0], 0.125f);
  EXPECT_FLOAT_EQ(points[1], 1.125f);
  EXPECT_FLOAT_EQ(points[2], 0.f);
  // Point 3's only member coincides with it: neither its value nor its point is written, and
  // points with empty rings are left alone too.
  for (int i : {1, 2, 3, 4}) EXPECT_EQ(values[i], -9.f) << i;
  EXPECT_EQ(points[9], -9.f);
}

TEST(xRingSmoothingTest, ScalarSmoothingRestoresThePoints) {
  auto grid = xtest::Grid(6, 6, 1.0);
  auto topology = std::make_unique<xMeshTopology>();
  topology->Build(grid);
  xRingList rings;
  InitVertexRings(rings, grid);
  BuildVertexRings(rings, grid, topology, 1);
  vtkIdType n = grid->GetNumberOfPoints();
  std::vector<float> values(static_cast<size_t>(n), -1.f);
  for (vtkIdType i = 0; i < n; i += 7) values[static_cast<size_t>(i)] = 1.f;
  const std::vector<float> before = values;
  float* xyz = static_cast<float*>(grid->GetPoints()->GetVoidPointer(0));
  const std::vector<float> points(xyz, xyz + 3 * n);
  int passes = 3;
  SmoothScalarsOverRings(xyz, values.data(), rings, nullptr, n, passes);
  EXPECT_EQ(std::vector<float>(xyz, xyz + 3 * n), points);
  EXPECT_NE(values, before);
  for (float v : values) EXPECT_TRUE(v > -1.f - 1e-6f && v < 1.f + 1e-6f);

  passes = 0;
  std::vector<float> again = values;
  SmoothScalarsOverRings(xyz, again.data(), rings, nullptr, n, passes);
  EXPECT_EQ(again, values);
}
