// A 20-unit maximum-intensity slab of a 512 x 512 x 400 volume rendered by the slab engine
// (x3DEngine::RenderSlab's CPU path, as the plane views do with "USE_GPU_FOR_2D" 0: the direct
// projection of maximum and minimum slabs; one more run on the GPU ray caster for comparison),
// 512 x 512 pixels, one model unit per pixel, against vtkImageReslice's slab mode (maximum over
// 20 slices one unit apart, linear interpolation, VTK's default threads) on the same plane and
// voxels in the same run.  Each iteration renders (and reads back) or reslices afresh.
// Counter `ratio` is ours / reference of the median times (`ours_ms`, `reference_ms`);
// `grey_diff` is the mean absolute difference of the two images through the same grey window
// over the pixels inside the volume (both compute the same projection; ray sampling and 8-bit
// colour account for the difference).
//
// Needs an X server (the engine renders off screen through OpenGL): run under xvfb-run.


#include "TRawData.h"
#include "x3DEngine.h"

#include "BenchTiming.h"
#include "BenchVolume.h"

#include <benchmark/benchmark.h>

#include <vtkImageData.h>
#include <vtkImageReslice.h>
#include <vtkMultiThreader.h>
#include <vtkNew.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using benchvolume::kDims;
using benchvolume::kSpacing;
constexpr int kWindow[3] = {-1000, 2000, 100};
constexpr int kSlabSlices = 20;

using benchtiming::Clock;
using benchtiming::Median;
using benchtiming::Seconds;

// A smooth volume (a slow wave across the slices plus a ramp along z) so that ray samples
// between voxels and reslice samples on them see nearly the same values.
struct Fixture {
  Fixture()
      : data([](int i, int j, int k) {
          return short(900 * std::sin(i / 23.0 + k / 31.0) * std::cos(j / 29.0) + 2 * k + 300);
        }, 500, 3000) {}

  static Fixture& Get() {
    static Fixture fixture;
    return fixture;
  }

  benchvolume::Volume data;
};

int Grey(double value) {
  const double g = (value - kWindow[0]) * 255.0 / (kWindow[1] - kWindow[0]);
  return int(std::lround(std::clamp(g, 0.0, 255.0)));
}

// normal: the slab's normal; xAxis, yAxis: the image's right and up directions.
// gpuFor2D: the engine's "USE_GPU_FOR_2D" (0 the CPU ray caster, 1 the GPU one).
void RunSlab(benchmark::State& state, const double normal[3], const double xAxis[3], const double yAxis[3],
             int gpuFor2D = 0) {
  Fixture& f = Fixture::Get();
  const int width = kDims[0], height = kDims[1];
  // The slab's middle lies on a voxel plane of an axial slab, so the reference's 20 slices fall
  // on voxels; model units equal voxels here (isotropic spacing).
  const double centre[3] = {(kDims[0] - 1) / 2.0, (kDims[1] - 1) / 2.0, (kDims[2] - 1) / 2.0};

  x3DEngine engine(f.data.Model());
  engine.SetGpuFor2D(gpuFor2D);
  engine.InitSlabRenderer();
  engine.ConfigureSlab(kWindow, x3DEngine::kSlabMaximum, 1.0);  // still-frame quality
  const int size[2] = {width, height};
  const double halfThickness = kSlabSlices / 2.0;
  const double position[3] = {centre[0] + 10 * halfThickness * normal[0], centre[1] + 10 * halfThickness * normal[1],
                              centre[2] + 10 * halfThickness * normal[2]};
  std::vector<unsigned char> rgb(size_t(width) * height * 3);
  // The first render builds the ray caster's tables over the whole volume: outside the timing.
  engine.RenderSlab(size, height / 2.0, position, centre, yAxis, &halfThickness, rgb.data(), 0);

  // The reference: the same plane through the same centre, pixel (i, j) at
  // centre + (i - (w - 1) / 2) xAxis + (j - (h - 1) / 2) yAxis, as the camera's pixel centres.
  vtkNew<vtkImageReslice> reslice;
  reslice->SetInputData(f.data.Model()->GetImageData());
  reslice->SetResliceAxesDirectionCosines(xAxis, yAxis, normal);
  reslice->SetResliceAxesOrigin(centre[0], centre[1], centre[2]);
  reslice->SetInterpolationModeToLinear();
  reslice->SetOutputDimensionality(2);
  reslice->SetOutputSpacing(1, 1, 1);
  reslice->SetOutputOrigin(-(width - 1) / 2.0, -(height - 1) / 2.0, 0);
  reslice->SetOutputExtent(0, width - 1, 0, height - 1, 0, 0);
  reslice->SetBackgroundLevel(kWindow[0]);
  reslice->SetSlabModeToMax();
  reslice->SetSlabNumberOfSlices(kSlabSlices);

  std::vector<double> ours, reference;
  for (auto _ : state) {
    auto t0 = Clock::now();
    engine.ConfigureSlab(kWindow, x3DEngine::kSlabMaximum, 1.0);
    engine.RenderSlab(size, height / 2.0, position, centre, yAxis, &halfThickness, rgb.data(), 0);
    const double o = Seconds(t0, Clock::now());
    benchmark::DoNotOptimize(rgb.data());

    t0 = Clock::now();
    reslice->Modified();
    reslice->Update();
    const double r = Seconds(t0, Clock::now());

    ours.push_back(o);
    reference.push_back(r);
    state.SetIterationTime(o);
  }

  // Both images row by row from the bottom; compared over the middle half, inside the volume
  // for every plane used here.
  const auto* expected = static_cast<const short*>(reslice->GetOutput()->GetScalarPointer());
  double diff = 0;
  long compared = 0;
  for (int j = height / 4; j < 3 * height / 4; ++j)
    for (int i = width / 4; i < 3 * width / 4; ++i) {
      diff += std::abs(int(rgb[(size_t(j) * width + i) * 3]) - Grey(expected[size_t(j) * width + i]));
      ++compared;
    }
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["grey_diff"] = diff / double(compared);
  state.counters["gpu_for_2d"] = engine.GetGpuFor2D();
  state.counters["threads"] = vtkMultiThreader::GetGlobalDefaultNumberOfThreads();
}

void BM_SlabMIPAxial(benchmark::State& state) {
  const double n[3] = {0, 0, 1}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  RunSlab(state, n, x, y);
}

void BM_SlabMIPOblique(benchmark::State& state) {
  const double n[3] = {0.6, 0, 0.8};
  const double x[3] = {0.8 * 0.28, 0.96, -0.6 * 0.28};
  // y = n x x keeps (x, y, n) right-handed, as the camera's (right, up, towards the viewer).
  const double y[3] = {n[1] * x[2] - n[2] * x[1], n[2] * x[0] - n[0] * x[2], n[0] * x[1] - n[1] * x[0]};
  RunSlab(state, n, x, y);
}

// For comparison only: the GPU ray caster ("USE_GPU_FOR_2D" 1), here Mesa's software renderer.
void BM_SlabMIPAxialGpu(benchmark::State& state) {
  const double n[3] = {0, 0, 1}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  RunSlab(state, n, x, y, 1);
}

BENCHMARK(BM_SlabMIPAxial)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(11));
BENCHMARK(BM_SlabMIPOblique)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(11));
BENCHMARK(BM_SlabMIPAxialGpu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(11));

}  // namespace

BENCHMARK_MAIN();
