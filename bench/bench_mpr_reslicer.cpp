// The plane reslicer (TMPRReslicer) on a 500 x 500 x 400 int16 volume, an oblique plane and a
// 5-slice maximum slab on it, against a bare vtkImageReslice set up the same way on the same plane
// in the same run.  Each iteration reslices from scratch on both sides (the image marked
// modified).  Counters: `ratio` (ours / reference of the median times), `slices_per_s` (ours),
// `mismatch` (share of pixels that differ; expected 0).

#include "TMPRReslicer.h"
#include "TRawData.h"

#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <vtkImageData.h>
#include <vtkImageReslice.h>
#include <vtkNew.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Median;
using benchtiming::Seconds;

const int kDims[3] = {benchtiming::Sized(500, 128), benchtiming::Sized(500, 128), benchtiming::Sized(400, 100)};
// Equal on all three axes, so the origin below can be given in voxel steps without scaling by the
// spacing.
constexpr double kSpacing[3] = {0.25, 0.25, 0.25};

struct Fixture {
  Fixture() : voxels(size_t(kDims[0]) * kDims[1] * kDims[2]) {
    // hardware_concurrency may return 0; the floor of 1 keeps one worker and a nonzero slice
    // stride.
    const int threads = int(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
      workers.emplace_back([this, t, threads] {
        // Slices are dealt out in turn: with 8 threads, worker 3 fills 3, 11, 19 and so on. No two
        // workers write the same voxel, so no lock is needed.
        for (int k = t; k < kDims[2]; k += threads)
          for (int j = 0; j < kDims[1]; ++j)
            for (int i = 0; i < kDims[0]; ++i)
              voxels[i + size_t(kDims[0]) * (j + size_t(kDims[1]) * k)] = short((i * 7 + j * 13 + k * 29) % 3000 - 1000);
      });
    // Every slice must be written before the volume is built on the buffer.
    for (std::thread& w : workers) w.join();
    std::vector<double> positions(3 * kDims[2], 0.0);
    // The array holds three runs of kDims[2] values and only the last is nonzero: with 400 slices,
    // slice 3 puts 0.75 at index 803.
    for (int k = 0; k < kDims[2]; ++k) positions[2 * kDims[2] + k] = k * kSpacing[2];
    volume = std::make_unique<TRawData>(voxels.data(), kDims, kSpacing, nullptr, positions.data(), 1000, 4000);
    // 500 voxels give 249.5, halfway between two samples, so the centre itself needs
    // interpolation.
    for (int i = 0; i < 3; ++i) origin[i] = (kDims[i] - 1) / 2.0;
  }
  static Fixture& Get() {
    static Fixture fixture;
    return fixture;
  }
  // Declared before volume, so it is destroyed after the object that was given its pointer.
  std::vector<short> voxels;
  std::unique_ptr<TRawData> volume;
  double origin[3];
  // The three vectors are orthonormal and xAxis x yAxis = normal; keep that when changing any of
  // them.
  const double normal[3] = {0.6, 0, 0.8};
  const double xAxis[3] = {0.8 * 0.28, 0.96, -0.6 * 0.28};
  const double yAxis[3] = {-0.8 * 0.96, 0.28, 0.6 * 0.96};
};

void Run(benchmark::State& state, int slab) {
  Fixture& f = Fixture::Get();
  TMPRReslicer reslicer(f.volume.get());
  reslicer.SetSlabSliceCount(slab);
  reslicer.SetMaximumIntensitySlab();

  vtkNew<vtkImageReslice> reference;
  reference->SetInputData(f.volume->GetImageData());
  reference->SetInterpolationModeToLinear();
  reference->SetSlabModeToMax();
  reference->SetSlabNumberOfSlices(slab);
  reference->SetOutputDimensionality(2);
  // Pixels outside the volume are compared too, so both sides need the same fill value.
  reference->SetBackgroundLevel(f.volume->GetScalarLow());
  reference->SetOutputSpacing(1, 1, 1);
  reference->AutoCropOutputOn();
  reference->SetResliceAxesDirectionCosines(f.xAxis, f.yAxis, f.normal);
  reference->SetResliceAxesOrigin(f.origin);

  std::vector<double> ours, theirs;
  int dims[3] = {0, 0, 0};
  const short* pixels = nullptr;
  benchtiming::RunAlternating(
      state,
      [&] {
        f.volume->GetImageData()->Modified();
        const auto t0 = Clock::now();
        pixels = reslicer.Reslice(f.origin, f.xAxis, f.yAxis, f.normal, dims);
        return Seconds(t0, Clock::now());
      },
      [&] {
        // Marked before the clock starts; without it Update would find nothing changed and do no
        // work.
        f.volume->GetImageData()->Modified();
        const auto t0 = Clock::now();
        reference->Update();
        return Seconds(t0, Clock::now());
      },
      ours, theirs);

  const auto* expected = static_cast<const short*>(reference->GetOutput()->GetScalarPointer());
  int rdims[3];
  reference->GetOutput()->GetDimensions(rdims);
  long differ = 0;
  // Equal extents let the loop below compare both images by one flat index.
  if (!pixels || !expected || rdims[0] != dims[0] || rdims[1] != dims[1]) {
    state.SkipWithError("no image or different extents");
    return;
  }
  for (size_t i = 0, n = size_t(dims[0]) * dims[1]; i < n; ++i) differ += pixels[i] != expected[i];
  benchtiming::ReportRatio(state, ours, theirs);
  // One output image counts as one slice, even when it combines five: a 4 ms median gives 250.
  state.counters["slices_per_s"] = 1.0 / Median(ours);
  state.counters["mismatch"] = double(differ) / (double(dims[0]) * dims[1]);
}

void BM_ReslicerOblique(benchmark::State& state) { Run(state, 1); }
void BM_ReslicerMip5(benchmark::State& state) { Run(state, 5); }

BENCHMARK(BM_ReslicerOblique)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(21));
BENCHMARK(BM_ReslicerMip5)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(21));

}  // namespace

BENCHMARK_MAIN();
