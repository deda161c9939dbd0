// The milling and smoothing kernels on the processor: the ball carves exactly the voxels of its
// sphere (judged by vtkSampleFunction of a vtkSphere), the tool distances at the points the
// shapes define, the tip and box rules, the masked smoothing with its mask growth, and the
// dispatch that runs the processor when there is no device and says so.

#include "xMillingKernels.h"

#include "xCudaValidate.h"
#include "xGpuFallback.h"
#include "xGpuLogCallback.h"

#include <gtest/gtest.h>

#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkSampleFunction.h>
#include <vtkSphere.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct Grid {
  int dims[3];
  double origin[3];
  double spacing[3];
  std::vector<double> values;
  Grid(int n, double step, double fill, double o = 0.0)
      : dims{n, n, n}, origin{o, o, o}, spacing{step, step, step}, values(size_t(n) * n * n, fill) {}
  double& At(int i, int j, int k) { return values[size_t(i + dims[0] * (j + dims[1] * k))]; }
};

struct LogLines {
  std::vector<std::string> lines;
  LogLines() {
    CUDA::LogCallback = [this](const QString& l) { lines.push_back(l.toStdString()); };
  }
  ~LogLines() { CUDA::LogCallback = nullptr; }
  bool Has(const std::string& line) const {
    for (const auto& l : lines)
      if (l == line) return true;
    return false;
  }
};

}  // namespace

TEST(MillingKernels, BallCarvesTheVoxelsOfItsSphere) {
  // The ball behind the tip on either side of it: the box holds all of it both ways.
  for (const float sign : {1.f, -1.f}) {
    SCOPED_TRACE(sign);
    Grid grid(40, 0.1, 10.0);
    const float tip[3] = {2.03f, 2.0f, 2.07f}, direction[3] = {0.f, 0.f, 3.f * sign};  // any length
    const float R = 0.5f;
    ASSERT_TRUE(ApplyMillingToolCpu(R, 0.f, 0.f, tip, direction, 1, grid.values.data(), grid.dims, grid.origin,
                                    grid.spacing));

    // The ball touches the tip from behind its direction: centre tip - R u.
    vtkNew<vtkSphere> sphere;
    sphere->SetCenter(tip[0], tip[1], tip[2] - sign * R);
    sphere->SetRadius(R);
    vtkNew<vtkSampleFunction> sample;
    sample->SetImplicitFunction(sphere);
    sample->SetSampleDimensions(40, 40, 40);
    sample->SetModelBounds(0, 3.9, 0, 3.9, 0, 3.9);
    sample->SetOutputScalarTypeToDouble();
    sample->ComputeNormalsOff();
    sample->Update();
    vtkDataArray* reference = sample->GetOutput()->GetPointData()->GetScalars();
    int inside = 0;
    for (vtkIdType v = 0; v < reference->GetNumberOfTuples(); ++v) {
      const double quadric = reference->GetTuple1(v);  // |x - c|^2 - R^2
      const double ours = grid.values[size_t(v)];
      if (quadric < 0) ++inside;
      // Inside the tool's box every voxel holds its signed distance; beyond it the fill stays.
      if (ours != 10.0) {
        EXPECT_NEAR(ours, std::sqrt(quadric + R * R) - R, 1e-5) << v;
      }
      if (std::fabs(quadric) > 1e-6) {
        EXPECT_EQ(ours < 0, quadric < 0) << v;
      }
    }
    EXPECT_GT(inside, 400);
  }
}

// Distances at the points the shapes define, one voxel each.
TEST(MillingKernels, ToolDistancesAtTheirDefiningPoints) {
  struct Case {
    const char* what;
    float radius, height, corner;
    float at[3];  // the voxel's position relative to the tip, direction +z
    float expected;
  };
  const Case cases[] = {
      {"ball centre", 1.f, 0.f, 0.f, {0, 0, -1}, -1.f},
      {"ball tip", 1.f, 0.f, 0.f, {0, 0, 0}, 0.f},
      {"ball ahead", 1.f, 0.f, 0.f, {0, 0, 1}, 1.f},
      {"ball, height -0 too", 1.f, -0.f, 0.f, {0, 0, 1}, 1.f},
      {"cylinder centre", 1.f, 2.f, 0.25f, {0, 0, -1}, -1.f},
      {"cylinder ahead", 1.f, 2.f, 0.25f, {0, 0, 0.5f}, 0.5f},
      {"cylinder side", 1.f, 2.f, 0.25f, {1.2f, 0, -1}, 0.2f},
      {"cylinder rim", 1.f, 2.f, 0.25f, {1.f, 0, 0}, std::sqrt(2.f) * 0.25f - 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Grid grid(41, 0.1, 50.0, -2.0);  // voxel 20 at the origin
    const float tip[3] = {0.f, 0.f, 0.f}, direction[3] = {0.f, 0.f, 1.f};
    ASSERT_TRUE(ApplyMillingToolCpu(c.radius, c.height, c.corner, tip, direction, 1, grid.values.data(), grid.dims,
                                    grid.origin, grid.spacing));
    const int i = 20 + static_cast<int>(std::lround(c.at[0] * 10)), j = 20 + static_cast<int>(std::lround(c.at[1] * 10)),
              k = 20 + static_cast<int>(std::lround(c.at[2] * 10));
    EXPECT_NEAR(grid.At(i, j, k), c.expected, 2e-3);
  }
}

TEST(MillingKernels, TipAndBoxRules) {
  const float direction[3] = {0.f, 0.f, 1.f};
  // A tip outside the volume mills nothing, even where the ball would reach in.
  Grid outside(10, 0.1, 5.0);
  const float far[3] = {0.45f, 0.45f, -0.11f};
  ASSERT_TRUE(ApplyMillingToolCpu(0.3f, 0.f, 0.f, far, direction, 1, outside.values.data(), outside.dims,
                                  outside.origin, outside.spacing));
  for (double v : outside.values) ASSERT_EQ(v, 5.0);
  // Half a voxel below the origin still maps to voxel 0.
  const float half[3] = {0.45f, 0.45f, -0.05f};
  ASSERT_TRUE(ApplyMillingToolCpu(0.3f, 0.f, 0.f, half, direction, 1, outside.values.data(), outside.dims,
                                  outside.origin, outside.spacing));
  EXPECT_LT(outside.At(4, 4, 0), 5.0);
  // A direction of zero length contributes nothing; an extent of 0 voxels neither.
  Grid still(10, 0.1, 5.0);
  const float tip[3] = {0.5f, 0.5f, 0.5f}, none[3] = {0.f, 0.f, 0.f};
  ASSERT_TRUE(ApplyMillingToolCpu(0.3f, 0.f, 0.f, tip, none, 1, still.values.data(), still.dims, still.origin,
                                  still.spacing));
  ASSERT_TRUE(ApplyMillingToolCpu(0.04f, 0.f, 0.f, tip, direction, 1, still.values.data(), still.dims, still.origin,
                                  still.spacing));
  for (double v : still.values) ASSERT_EQ(v, 5.0);
  // A value already below the tool's distance keeps it; every voxel comes back in float.
  Grid mixed(10, 0.1, 0.1);
  mixed.At(5, 5, 4) = -0.5;
  ASSERT_TRUE(ApplyMillingToolCpu(0.3f, 0.f, 0.f, tip, direction, 1, mixed.values.data(), mixed.dims, mixed.origin,
                                  mixed.spacing));
  EXPECT_EQ(mixed.At(5, 5, 4), -0.5);
  EXPECT_EQ(mixed.At(0, 0, 9), static_cast<double>(0.1f));
  EXPECT_FALSE(ApplyMillingToolCpu(0.3f, 0.f, 0.f, nullptr, direction, 1, mixed.values.data(), mixed.dims,
                                   mixed.origin, mixed.spacing));
}

// The box reaches extent voxels below the tip's voxel and extent + 1 above it on every axis (so a
// tool whose body lies on the upper side keeps its far cap), clipped at the volume's faces.
TEST(MillingKernels, TheBoxCoversBothSidesOfTheTipVoxel) {
  struct Case {
    const char* what;
    float tip;         // x of the tip, in voxels of 0.1
    float radius;      // extent = trunc(2 R / 0.1)
    int first, last;   // the voxels written along x
  };
  const Case cases[] = {
      {"tip voxel 5, extent 3", 5.5f, 0.16f, 2, 9},
      {"clipped below", 1.5f, 0.16f, 0, 5},
      {"clipped above", 18.5f, 0.16f, 15, 19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Grid grid(20, 0.1, 1e6);
    const float tip[3] = {c.tip * 0.1f, 1.05f, 1.05f}, direction[3] = {1.f, 0.f, 0.f};
    ASSERT_TRUE(ApplyMillingToolCpu(c.radius, 0.f, 0.f, tip, direction, 1, grid.values.data(), grid.dims,
                                    grid.origin, grid.spacing));
    int first = -1, last = -1;
    for (int i = 0; i < 20; ++i)
      if (grid.At(i, 10, 10) != 1e6) {
        if (first < 0) first = i;
        last = i;
      }
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last, c.last);
  }
  // Extent from the smallest spacing: 2 x 0.525 / 0.2 = 5.25 gives 5 voxels below the tip voxel
  // on x (spacing 0.3), 5 below and 6 above on every axis.
  Grid grid(30, 0.1, 1e6);
  for (int a = 0; a < 3; ++a) grid.spacing[a] = std::vector<double>{0.3, 0.2, 0.25}[size_t(a)];
  const float tip[3] = {15 * 0.3f + 0.1f, 15 * 0.2f + 0.1f, 15 * 0.25f + 0.1f}, direction[3] = {0.f, 0.f, 1.f};
  ASSERT_TRUE(ApplyMillingToolCpu(0.525f, 0.f, 0.f, tip, direction, 1, grid.values.data(), grid.dims, grid.origin,
                                  grid.spacing));
  EXPECT_NE(grid.At(10, 15, 15), 1e6);
  EXPECT_EQ(grid.At(9, 15, 15), 1e6);
  EXPECT_NE(grid.At(21, 15, 15), 1e6);
  EXPECT_EQ(grid.At(22, 15, 15), 1e6);
  EXPECT_NE(grid.At(15, 15, 21), 1e6);
  EXPECT_EQ(grid.At(15, 15, 22), 1e6);
}

// The smoothing weights 2 - distance / 3: one lowered neighbour at each distance moves the centre
// by its weight's share, so the ratio to the lowest weight (1, at distance 3) is the weight.
TEST(MillingKernels, SmoothingWeightsFallWithDistance) {
  struct Case {
    int dx, dy, dz;
    double weight;
  };
  const Case cases[] = {{1, 0, 0, 1.6667}, {1, 1, 0, 1.5286}, {1, 1, 1, 1.4226}, {0, 2, 0, 1.3333},
                        {2, 1, 0, 1.2546}, {2, 1, 1, 1.1835}, {2, 2, 0, 1.0572}, {0, 0, 3, 1.0}};
  const int n = 9, dims[3] = {n, n, n};
  auto index = [&](int i, int j, int k) { return size_t(i + n * (j + n * k)); };
  std::vector<std::uint8_t> mask(size_t(n) * n * n, 0);
  mask[index(4, 4, 4)] = 1;
  auto centreAfterDip = [&](int dx, int dy, int dz) {
    std::vector<double> volume(mask.size(), 0.0);
    volume[index(4 + dx, 4 + dy, 4 + dz)] = -1.0;
    EXPECT_TRUE(SmoothVolumeCpu(volume.data(), mask.data(), dims, 1, 0));
    return volume[index(4, 4, 4)];
  };
  const double lowest = centreAfterDip(3, 0, 0);
  ASSERT_LT(lowest, 0.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << "," << c.dz);
    EXPECT_NEAR(centreAfterDip(c.dx, c.dy, c.dz) / lowest, c.weight, 1e-4);
  }
  // Beyond the ball (distance above 3) nothing counts.
  EXPECT_EQ(centreAfterDip(3, 1, 0), 0.0);
}

TEST(MillingKernels, SmoothingLowersMaskedVoxelsAndGrowsItsMask) {
  const int n = 15;
  const int dims[3] = {n, n, n};
  auto index = [&](int i, int j, int k) { return size_t(i + n * (j + n * k)); };
  std::vector<std::uint8_t> mask(size_t(n) * n * n, 0);
  mask[index(7, 7, 7)] = 1;

  // A constant volume stays constant, also at the border.
  std::vector<double> constant(mask.size(), 1.5);
  std::vector<std::uint8_t> all(mask.size(), 1);
  ASSERT_TRUE(SmoothVolumeCpu(constant.data(), all.data(), dims, 2, 2));
  for (double v : constant) ASSERT_DOUBLE_EQ(v, 1.5);

  // A dip spreads over the masked voxels only, and never raises anything.
  std::vector<double> dip(mask.size(), 1.0);
  dip[index(7, 7, 9)] = -20.0;
  std::vector<double> once = dip, grown = dip;
  ASSERT_TRUE(SmoothVolumeCpu(once.data(), mask.data(), dims, 2, 0));
  ASSERT_TRUE(SmoothVolumeCpu(grown.data(), mask.data(), dims, 2, 1));
  EXPECT_LT(once[index(7, 7, 7)], 1.0);
  EXPECT_EQ(once[index(7, 7, 8)], 1.0) << "outside the mask";
  EXPECT_EQ(once[index(7, 7, 9)], -20.0);
  EXPECT_LT(grown[index(7, 7, 8)], 1.0) << "the mask grew by two voxels after the first pass";
  EXPECT_EQ(grown[index(7, 7, 10)], 1.0) << "but no further";
  for (size_t v = 0; v < dip.size(); ++v) ASSERT_LE(grown[v], dip[v]);

  // No passes: only the rounding to float; an empty grid with passes fails as the device does.
  std::vector<double> fine(mask.size(), 0.1);
  ASSERT_TRUE(SmoothVolumeCpu(fine.data(), mask.data(), dims, 0, 3));
  EXPECT_EQ(fine[0], static_cast<double>(0.1f));
  const int empty[3] = {0, 4, 4};
  EXPECT_FALSE(SmoothVolumeCpu(nullptr, nullptr, empty, 1, 0));
}

TEST(MillingKernels, WithoutADeviceTheProcessorMillsAndSaysSo) {
  ASSERT_FALSE(CUDA::DeviceUsable());
  LogLines log;
  Grid grid(20, 0.1, 1.0);
  const float tip[3] = {1.f, 1.f, 1.f}, direction[3] = {1.f, 0.f, 0.f};
  const std::vector<int> reserved(4, 0);
  ASSERT_TRUE(ApplyMillingTool(0.3f, 0.6f, 0.1f, tip, reserved.data(), direction, 1, grid.values.data(), grid.dims,
                               grid.origin, grid.spacing, -1.0));
  EXPECT_LT(grid.At(8, 10, 10), 0.0) << "milled";
  EXPECT_TRUE(log.Has("ApplyMillingTool::Size::8000::1"));
  EXPECT_TRUE(log.Has("ApplyMillingTool::CPU::no GPU"));
  EXPECT_TRUE(log.Has("ApplyMillingTool::End"));
  std::vector<std::uint8_t> mask(grid.values.size(), 1);
  ASSERT_TRUE(SmoothVolume(grid.values.data(), mask.data(), grid.dims, 1, 1));
  EXPECT_TRUE(log.Has("SmoothVolume::CPU::no GPU"));
  EXPECT_TRUE(log.Has("SmoothVolume::End"));
}

// A device that fails (its error logged, the volume as it was) hands the sweep to the processor:
// the callers, which go on as if the milling had run, get it milled.  A device that works is
// the only one that runs; without a usable device it is never asked.
TEST(MillingKernels, ADeviceFailureMillsOnTheProcessor) {
  struct Case {
    const char* what;
    bool usable, deviceWorks;
    int deviceCalls, processorCalls;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"device fails", true, false, 1, 1,
       {"ApplyMillingTool::CPU::device failed", "ApplyMillingTool::End"}},
      {"device works", true, true, 1, 0, {"ApplyMillingTool::End"}},
      {"no usable device", false, true, 0, 1, {"ApplyMillingTool::CPU::no GPU", "ApplyMillingTool::End"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogLines log;
    Grid grid(20, 0.1, 1.0);
    const float tip[3] = {1.f, 1.f, 1.f}, direction[3] = {1.f, 0.f, 0.f};
    int deviceCalls = 0, processorCalls = 0;
    const bool done = RunOnDeviceOrProcessor(
        "ApplyMillingTool", c.usable,
        [&] {
          ++deviceCalls;
          return c.deviceWorks;
        },
        [&] {
          ++processorCalls;
          return ApplyMillingToolCpu(0.3f, 0.f, 0.f, tip, direction, 1, grid.values.data(), grid.dims, grid.origin,
                                     grid.spacing);
        });
    EXPECT_TRUE(done);
    EXPECT_EQ(deviceCalls, c.deviceCalls);
    EXPECT_EQ(processorCalls, c.processorCalls);
    EXPECT_EQ(log.lines, c.lines);
    if (c.processorCalls) {
      EXPECT_LT(grid.At(8, 10, 10), 0.0) << "milled";
    }
  }
  // The processor refusing too is a false, and says so.
  LogLines log;
  EXPECT_FALSE(RunOnDeviceOrProcessor("SmoothVolume", true, [] { return false; }, [] { return false; }));
  EXPECT_EQ(log.lines, (std::vector<std::string>{"SmoothVolume::CPU::device failed", "SmoothVolume::Refused"}));
}

#ifdef VL_WITH_CUDA
TEST(MillingKernels, DeviceAndProcessorAgree) {
  // The routines launch only after a device check said yes.
  if (!CUDA::Validate() || !CUDA::DeviceUsable()) GTEST_SKIP() << "no usable CUDA device";
  Grid cpu(48, 0.05, 2.0), gpu(48, 0.05, 2.0);
  std::vector<float> tips, directions;
  for (int i = 0; i < 40; ++i) {
    tips.insert(tips.end(), {0.4f + 0.04f * i, 1.2f, 1.0f + 0.01f * i});
    directions.insert(directions.end(), {std::cos(0.1f * i), 0.f, std::sin(0.1f * i)});
  }
  for (const float height : {0.f, 1.1f}) {
    ASSERT_TRUE(ApplyMillingToolCpu(0.55f, height, 0.2f, tips.data(), directions.data(), 40, cpu.values.data(),
                                    cpu.dims, cpu.origin, cpu.spacing));
    ASSERT_TRUE(CUDA::ApplyMillingToolDevice(0.55f, height, 0.2f, tips.data(), directions.data(), 40,
                                             gpu.values.data(), gpu.dims, gpu.origin, gpu.spacing));
  }
  std::vector<std::uint8_t> mask(cpu.values.size(), 0);
  for (size_t v = 0; v < mask.size(); v += 7) mask[v] = 1;
  ASSERT_TRUE(SmoothVolumeCpu(cpu.values.data(), mask.data(), cpu.dims, 3, 2));
  ASSERT_TRUE(CUDA::SmoothVolumeDevice(gpu.values.data(), mask.data(), gpu.dims, 3, 2));
  for (size_t v = 0; v < cpu.values.size(); ++v) ASSERT_NEAR(cpu.values[v], gpu.values[v], 1e-5) << v;
}
#else
TEST(MillingKernels, DeviceAndProcessorAgree) { GTEST_SKIP() << "built without CUDA"; }
#endif
