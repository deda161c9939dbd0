// The tooth tool's seed-image rebuild against clearing the same buffer.
//
// BM_RebuildSeedImagesVsFill: ours is xToothSegmentationWidget::RebuildSeedImages on a
// 500 x 500 x 400 CT (no dental curve) holding 20000 tooth and 20000 background seeds: the slice
// seed image cleared in parallel and every seed written at its voxel; the reference is one
// std::fill of a buffer of the same size.  Counter `ratio` is ours / reference of the median
// times; the aim is at or below 2.

#include <benchmark/benchmark.h>

#include "BenchTiming.h"
#include "xCADRuntime.h"
#include "xMPRData.h"
#include "xToothSegmentationWidget.h"

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

void BM_RebuildSeedImagesVsFill(benchmark::State& state) {
  const int nx = benchtiming::Sized(500, 40), ny = benchtiming::Sized(500, 40), nz = benchtiming::Sized(400, 30);
  auto ct = vtkSmartPointer<vtkImageData>::New();
  ct->SetDimensions(nx, ny, nz);
  ct->AllocateScalars(VTK_SHORT, 1);
  std::memset(ct->GetScalarPointer(), 0, size_t(ct->GetNumberOfPoints()) * sizeof(short));
  xMPRData mpr;
  mpr.SetImage(ct, 2000, 500);
  *GetVolumePropSlot() = &mpr;
  {
    xToothSegmentationWidget tool;
    ToothSeedList fore, back;
    for (int i = 0; i < 20000; ++i) {
      ToothSeed seed;
      seed.index[0] = (i * 7) % nx, seed.index[1] = (i * 13) % ny, seed.index[2] = (i * 3) % nz;
      for (int a = 0; a < 3; ++a) seed.point[a] = seed.index[a];
      (i % 2 ? back : fore).push_back(seed);
      seed.index[0] = (seed.index[0] + 1) % nx;
      (i % 2 ? fore : back).push_back(seed);
    }
    tool.SetSeeds(fore, back);
    std::vector<short> buffer(size_t(ct->GetNumberOfPoints()), 1);
    std::vector<double> ours, reference;
    benchtiming::RunAlternating(
        state,
        [&] {
          const auto t0 = Clock::now();
          tool.RebuildSeedImages();
          return Seconds(t0, Clock::now());
        },
        [&] {
          const auto t0 = Clock::now();
          std::fill(buffer.begin(), buffer.end(), short(0));
          benchmark::DoNotOptimize(buffer.data());
          const double s = Seconds(t0, Clock::now());
          buffer[size_t(ours.size()) % buffer.size()] = 1;
          return s;
        },
        ours, reference);
    benchtiming::ReportRatio(state, ours, reference);
  }
  *GetVolumePropSlot() = nullptr;
}
BENCHMARK(BM_RebuildSeedImagesVsFill)->UseManualTime()->Iterations(benchtiming::Iterations(9))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
