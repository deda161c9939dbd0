// The seeded teeth extraction on synthetic surfaces: the missing tooth seed, the far-background
// marking, two caps of a sphere, the incremental run with a label above the first K, the
// concavity weights beside an isolated vertex, the label copy, and extractors on several threads.

#include "CavityMeshes.h"
#include "TeethExtractor.h"

#include <gtest/gtest.h>

#include <vtkIntArray.h>
#include <vtkPoints.h>

#include <cmath>
#include <string>
#include <thread>

namespace {

struct CapSeeds {
  std::vector<vtkIdType> top, bottom;
};

// Vertices near the poles of a sphere centred at the origin.
CapSeeds SphereCaps(vtkPolyData* mesh, double fraction) {
  CapSeeds seeds;
  const double r = mesh->GetLength() / (2.0 * std::sqrt(3.0));
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    const double z = mesh->GetPoint(i)[2];
    if (z > fraction * r) seeds.top.push_back(i);
    if (z < -fraction * r) seeds.bottom.push_back(i);
  }
  return seeds;
}

// Share of the vertices above (or below) the given heights that carry the expected label.
double Agreement(const TeethExtractor& extractor, vtkPolyData* mesh, double above, int label, bool upper) {
  int total = 0, right = 0;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    const double z = mesh->GetPoint(i)[2];
    if (upper ? z <= above : z >= above) continue;
    ++total;
    right += extractor.GetResultLabels()[std::size_t(i)] == label;
  }
  return total ? double(right) / total : 0.0;
}

}  // namespace

TEST(TeethExtractor, NoToothSeedFailsAndMarksEverythingBackground) {
  auto sphere = cavitytest::Sphere(5.0, 16);
  TeethExtractor extractor(sphere, 1.0f, 18);
  extractor.AddBackgroundSeeds({0, 1});
  extractor.ComputeTransitions();
  std::string message;
  EXPECT_FALSE(extractor.Extract(message));
  EXPECT_EQ(message, "There is no seed for teeth");
  for (std::int16_t label : extractor.GetSeedLabels()) EXPECT_EQ(label, -1);
  for (std::int16_t label : extractor.GetResultLabels()) EXPECT_EQ(label, 0);
}

TEST(TeethExtractor, OnlyToothSeedsNearEverythingGiveTheToothLabel) {
  // Every vertex of a sphere of radius 3 lies within 15 of a pole: no background exists.
  auto sphere = cavitytest::Sphere(3.0, 16);
  TeethExtractor extractor(sphere, 1.0f, 18);
  extractor.AddSeeds({0}, 2);
  extractor.ComputeTransitions();
  std::string message;
  ASSERT_TRUE(extractor.Extract(message));
  EXPECT_EQ(message, "Teeth extraction was succesfull.");
  for (std::int16_t label : extractor.GetResultLabels()) EXPECT_EQ(label, 2);
}

TEST(TeethExtractor, FarVerticesBecomeBackgroundAndTwoCapsSplit) {
  // Radius 10: the far pole lies about 31 along the edges from the seeded one.
  auto sphere = cavitytest::Sphere(10.0, 30);
  TeethExtractor extractor(sphere, 1.0f, 18);
  const CapSeeds caps = SphereCaps(sphere, 0.8);
  extractor.AddSeeds(caps.top, 2);
  // A caller's background seed near the tooth stays background; a tooth seed is never relabelled.
  vtkIdType nearBackground = -1;
  for (vtkIdType i = 0; i < sphere->GetNumberOfPoints() && nearBackground < 0; ++i)
    if (sphere->GetPoint(i)[2] > 6.0 && sphere->GetPoint(i)[2] < 7.5) nearBackground = i;
  ASSERT_GE(nearBackground, 0);
  extractor.AddBackgroundSeeds({nearBackground});
  extractor.ComputeTransitions();
  std::string message;
  ASSERT_TRUE(extractor.Extract(message));
  for (vtkIdType id : caps.top) EXPECT_EQ(extractor.GetSeedLabels()[std::size_t(id)], 2);
  EXPECT_EQ(extractor.GetSeedLabels()[std::size_t(nearBackground)], -1);
  for (std::int16_t label : extractor.GetResultLabels()) EXPECT_TRUE(label == 0 || label == 2);
  EXPECT_GT(Agreement(extractor, sphere, 5.0, 2, true), 0.95);
  EXPECT_GT(Agreement(extractor, sphere, -5.0, 0, false), 0.95);
  extractor.CleanIsolatedLabels();
  vtkNew<vtkIntArray> copied;
  copied->SetNumberOfValues(sphere->GetNumberOfPoints());
  extractor.CopyLabels(copied);
  for (vtkIdType i = 0; i < sphere->GetNumberOfPoints(); ++i)
    EXPECT_EQ(copied->GetValue(i), extractor.GetResultLabels()[std::size_t(i)]);
  // A short array takes what fits and nothing past its end.
  vtkNew<vtkIntArray> shorter;
  shorter->SetNumberOfValues(3);
  extractor.CopyLabels(shorter);
  EXPECT_EQ(shorter->GetValue(0), extractor.GetResultLabels()[0]);
}

TEST(TeethExtractor, IncrementalRunGrowsTheVotesForAHigherLabel) {
  auto sphere = cavitytest::Sphere(10.0, 30);
  TeethExtractor extractor(sphere, 1.0f, 18);
  const CapSeeds caps = SphereCaps(sphere, 0.8);
  extractor.AddSeeds(caps.top, 1);
  extractor.AddBackgroundSeeds(caps.bottom);
  extractor.ComputeTransitions();
  std::string message;
  ASSERT_TRUE(extractor.Extract(message));
  ASSERT_EQ(extractor.GetVoteLength(), 3);
  // Label 5 has no slot in the first run's votes: they grow to 5 + 2 instead of being overrun.
  const CapSeeds equator = [&] {
    CapSeeds band;
    for (vtkIdType i = 0; i < sphere->GetNumberOfPoints(); ++i)
      if (std::abs(sphere->GetPoint(i)[2]) < 1.0 && sphere->GetPoint(i)[0] > 9.0) band.top.push_back(i);
    return band;
  }();
  ASSERT_FALSE(equator.top.empty());
  extractor.AddSeeds(equator.top, 5);
  ASSERT_TRUE(extractor.Extract(message));
  EXPECT_EQ(message, "Teeth extraction was succesfull");
  EXPECT_EQ(extractor.GetVoteLength(), 7);
  for (vtkIdType id : equator.top) {
    EXPECT_EQ(extractor.GetResultLabels()[std::size_t(id)], 5);
    EXPECT_FLOAT_EQ(extractor.VotesOf(std::int32_t(id))[6], TeethExtractor::Saturation);
  }
  for (vtkIdType id : caps.top) EXPECT_EQ(extractor.GetResultLabels()[std::size_t(id)], 1);
}

TEST(TeethExtractor, IsolatedVertexLeavesTheConcavityWeightsAlone) {
  auto grid = cavitytest::WavyGrid(12, 2.0f);
  TeethExtractor plain(grid, 1.0f, 18);
  plain.ComputeTransitions();
  auto withPoint = cavitytest::WavyGrid(12, 2.0f);
  withPoint->GetPoints()->InsertNextPoint(50, 50, 50);
  TeethExtractor isolated(withPoint, 1.0f, 18);
  isolated.ComputeTransitions();
  const auto& a = plain.GetTransitions();
  const auto& b = isolated.GetTransitions();
  ASSERT_EQ(b.size(), a.size() + 1);
  EXPECT_TRUE(b.back().empty());
  bool nonUniform = false;
  for (std::size_t v = 0; v < a.size(); ++v) {
    ASSERT_EQ(a[v].size(), b[v].size());
    for (std::size_t j = 0; j < a[v].size(); ++j) {
      ASSERT_TRUE(std::isfinite(b[v][j]));
      EXPECT_FLOAT_EQ(a[v][j], b[v][j]);
      const float previous = j ? a[v][j - 1] : 0.0f;
      nonUniform = nonUniform || std::abs(a[v][j] - previous - 1.0f / float(a[v].size())) > 1e-3f;
    }
    EXPECT_NEAR(a[v].back(), 1.0f, 1e-5f);
  }
  // The valleys shape the walk: not every vertex moves uniformly.
  EXPECT_TRUE(nonUniform);
  // The isolated vertex itself never moves and ends unlabelled.
  std::vector<vtkIdType> seeds;
  for (vtkIdType i = 0; i < 12; ++i) seeds.push_back(i);
  isolated.AddSeeds(seeds, 1);
  std::string message;
  ASSERT_TRUE(isolated.Extract(message));
  EXPECT_EQ(isolated.GetResultLabels().back(), 0);
}

TEST(TeethExtractorThreads, ParallelExtractorsEachLabelTheirSphere) {
  constexpr int Count = 4;
  std::vector<vtkSmartPointer<vtkPolyData>> spheres;
  for (int i = 0; i < Count; ++i) spheres.push_back(cavitytest::Sphere(10.0, 24));
  std::vector<double> top(Count, 0.0), bottom(Count, 0.0);
  std::vector<std::thread> threads;
  for (int i = 0; i < Count; ++i)
    threads.emplace_back([&, i] {
      TeethExtractor extractor(spheres[std::size_t(i)], 1.0f, 18);
      const CapSeeds caps = SphereCaps(spheres[std::size_t(i)], 0.8);
      extractor.AddSeeds(caps.top, 2);
      extractor.AddBackgroundSeeds(caps.bottom);
      extractor.ComputeTransitions();
      std::string message;
      if (!extractor.Extract(message)) return;
      extractor.CleanIsolatedLabels();
      top[std::size_t(i)] = Agreement(extractor, spheres[std::size_t(i)], 5.0, 2, true);
      bottom[std::size_t(i)] = Agreement(extractor, spheres[std::size_t(i)], -5.0, 0, false);
    });
  for (auto& t : threads) t.join();
  for (int i = 0; i < Count; ++i) {
    EXPECT_GT(top[std::size_t(i)], 0.95) << i;
    EXPECT_GT(bottom[std::size_t(i)], 0.95) << i;
  }
}
