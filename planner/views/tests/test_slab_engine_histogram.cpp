// The slab engine's 64-bin histogram: every 8th voxel, the open range (range low, range high),
// computed once; empty and degenerate ranges.  No rendering, so no X server.

#include "GeneratedVolume.h"
#include "TestSupport.h"
#include "x3DEngine.h"

#include <gtest/gtest.h>

#include <vtkOutputWindow.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int kLow = -1024;
constexpr int kHigh = 3071;
constexpr int kBinWidth = (kHigh - kLow) / 63;  // 65: the range spans 63 bin widths

// The engine installs the VTK message sink; the other tests of the binary get VTK's previous
// output window back.
class SlabEngineHistogramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    previous = vtkOutputWindow::GetInstance();
  }
  void TearDown() override { vtkOutputWindow::SetInstance(previous); }

  vtkSmartPointer<vtkOutputWindow> previous;
};

// Sampled voxels (index 8s) cycle through: range low, range high (both outside the open range),
// and the centre of bin s % 63; every voxel in between lies in bin 20, so a wrong stride shows
// as a swollen bin 20.
short SampledValue(int s) {
  if (s % 4 == 0) return kLow;
  if (s % 4 == 1) return kHigh;
  return static_cast<short>(kLow + kBinWidth * (s % 63) + kBinWidth / 2);
}

TEST_F(SlabEngineHistogramTest, CountsEveryEighthVoxelInsideTheOpenRange) {
  const std::array<int, 3> dims = {16, 8, 5};
  vltest::GeneratedVolume volume(dims, {0.5, 0.5, 0.5}, [&](int i, int j, int k) {
    const int n = i + dims[0] * (j + dims[1] * k);
    return n % 8 == 0 ? SampledValue(n / 8) : static_cast<short>(kLow + kBinWidth * 20 + 7);
  });
  std::array<int, 64> expected{};
  const int voxelCount = dims[0] * dims[1] * dims[2];
  for (int s = 0; s * 8 < voxelCount; ++s) {
    if (s % 4 >= 2) ++expected[s % 63];
  }

  x3DEngine engine(volume.Get());
  EXPECT_EQ(engine.GetHistogram(), nullptr);
  engine.ComputeHistogram();
  const int* histogram = engine.GetHistogram();
  ASSERT_NE(histogram, nullptr);
  for (int b = 0; b < x3DEngine::kHistogramBins; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(histogram[b], expected[b]);
  }
  EXPECT_EQ(engine.GetHistogramMaximum(), *std::max_element(expected.begin(), expected.end()));
  EXPECT_EQ(engine.GetHistogramMinimum(), 0);  // bin 63 only holds values at the range's top

  // Only once: changed voxels leave the first result.
  std::fill(volume.Voxels().begin(), volume.Voxels().end(), short(0));
  engine.ComputeHistogram();
  EXPECT_EQ(engine.GetHistogram()[2], expected[2]);
}

TEST_F(SlabEngineHistogramTest, ValuesOnOrBeyondTheRangeEndsLeaveEveryBinEmpty) {
  struct Case {
    const char* name;
    short below;
    short above;
  };
  const Case cases[] = {
      {"at both ends", kLow, kHigh},
      {"far beyond", -2000, 32000},
      {"all at the low end", kLow, kLow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vltest::GeneratedVolume volume({9, 7, 3}, {1, 1, 1},
                                   [&](int i, int, int) { return i % 2 ? c.above : c.below; });
    x3DEngine engine(volume.Get());
    engine.ComputeHistogram();
    const int* histogram = engine.GetHistogram();
    ASSERT_NE(histogram, nullptr);
    EXPECT_EQ(std::count(histogram, histogram + x3DEngine::kHistogramBins, 0), 64);
    EXPECT_EQ(engine.GetHistogramMaximum(), 0);
    EXPECT_EQ(engine.GetHistogramMinimum(), 0);
  }
}

TEST_F(SlabEngineHistogramTest, EmptyRangeAndMissingVolumeGiveEmptyHistograms) {
  vltest::GeneratedVolume volume({4, 4, 2}, {1, 1, 1}, [](int, int, int) { return short(100); });
  x3DEngine degenerate(volume.Get());
  degenerate.SetRange(100, 100);
  degenerate.ComputeHistogram();
  ASSERT_NE(degenerate.GetHistogram(), nullptr);
  EXPECT_EQ(degenerate.GetHistogramMaximum(), 0);

  x3DEngine noVolume;  // no volume given and no global volume
  ASSERT_EQ(noVolume.GetVolume(), nullptr);
  noVolume.ComputeHistogram();
  ASSERT_NE(noVolume.GetHistogram(), nullptr);
  EXPECT_EQ(noVolume.GetHistogramMaximum(), 0);
}

}  // namespace
