// The plane reformat (TMPRProvider) of a 512 x 512 x 400 volume cut by an oblique plane, against
// a bare vtkImageReslice of the same plane, extent and sampling (trilinear, background = the
// volume's scalar low) on the same voxels in the same run.  Each iteration recomputes both images
// from scratch (the provider: the volume image marked modified, then SetProvider; the reference:
// Modified and Update).  Counter `ratio` is ours / reference of the median times (`ours_ms`,
// `reference_ms`); `mismatch` is the share of pixels whose values differ (expected 0).


#include "TMPRProvider.h"
#include "TRawData.h"

#include "BenchTiming.h"
#include "BenchVolume.h"

#include <benchmark/benchmark.h>

#include <vtkImageData.h>
#include <vtkImageReslice.h>
#include <vtkMultiThreader.h>
#include <vtkNew.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using benchvolume::kDims;
using benchvolume::kSpacing;

using benchtiming::Clock;
using benchtiming::Median;
using benchtiming::Seconds;

// The volume and the oblique plane through its centre, made once.
struct Fixture {
  Fixture()
      : data([](int i, int j, int k) { return short((i * 7 + j * 13 + k * 29) % 3000 - 1000); }, 500,
             2000) {
    TRawData* volume = data.Model();
    // An orthonormal frame tilted against all three volume axes.
    const double n[3] = {0.6, 0, 0.8};
    const double x[3] = {0.8 * 0.28, 0.96, -0.6 * 0.28};
    const double y[3] = {-0.8 * 0.96, 0.28, 0.6 * 0.96};
    std::copy(n, n + 3, normal);
    std::copy(x, x + 3, xAxis);
    std::copy(y, y + 3, yAxis);
    for (int i = 0; i < 3; ++i) origin[i] = (kDims[i] - 1) * kSpacing[i] / volume->GetMinSpacing() / 2;
  }

  static Fixture& Get() {
    static Fixture fixture;
    return fixture;
  }

  benchvolume::Volume data;
  double origin[3];
  double normal[3];
  double xAxis[3];
  double yAxis[3];
};

void BM_MPRResliceOblique(benchmark::State& state) {
  Fixture& f = Fixture::Get();
  TMPRProvider provider(f.data.Model(), CROSS_SECTION);
  provider.SetFrame(f.origin, f.normal, f.yAxis, f.xAxis);
  provider.SetProvider();
  const int width = provider.GetWidth(), height = provider.GetHeight();

  // The reference: the same plane through the same (inside) origin, the reslicer's defaults for
  // the extent, one model unit per pixel over the voxels wrapped in model coordinates.
  vtkNew<vtkImageReslice> reslice;
  reslice->SetInputData(f.data.Model()->GetImageData());
  reslice->SetResliceAxesDirectionCosines(f.xAxis, f.yAxis, f.normal);
  reslice->SetResliceAxesOrigin(f.origin);
  reslice->SetInterpolationModeToLinear();
  reslice->SetOutputDimensionality(2);
  reslice->SetOutputSpacing(1, 1, 1);
  reslice->AutoCropOutputOn();
  reslice->SetBackgroundLevel(f.data.Model()->GetScalarLow());

  std::vector<double> ours, reference;
  for (auto _ : state) {
    auto t0 = Clock::now();
    f.data.Model()->GetImageData()->Modified();
    provider.SetProvider();
    const short* values = provider.GetImageData();
    const double o = Seconds(t0, Clock::now());
    benchmark::DoNotOptimize(values);

    t0 = Clock::now();
    reslice->Modified();
    reslice->Update();
    const double r = Seconds(t0, Clock::now());

    ours.push_back(o);
    reference.push_back(r);
    state.SetIterationTime(o);
  }

  const short* values = provider.GetImageData();
  const auto* expected = static_cast<const short*>(reslice->GetOutput()->GetScalarPointer());
  int dims[3];
  reslice->GetOutput()->GetDimensions(dims);
  long differ = 0;
  if (!values || !expected || dims[0] != width || dims[1] != height) {
    state.SkipWithError("no image or different extents");
  } else {
    for (size_t i = 0, n = size_t(width) * height; i < n; ++i) differ += values[i] != expected[i];
  }
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["mismatch"] = double(differ) / (double(width) * height);
  state.counters["width"] = width;
  state.counters["height"] = height;
  state.counters["threads"] = vtkMultiThreader::GetGlobalDefaultNumberOfThreads();
}

BENCHMARK(BM_MPRResliceOblique)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(21));

}  // namespace

BENCHMARK_MAIN();
