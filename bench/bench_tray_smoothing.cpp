// The tray's smoothing: three passes of the 13-point axial kernel (6, 2, 1 over 24) over a
// 400 x 350 x 150 double volume (xDrawSurgicalGuideWidget::SmoothTrayVolume) against three
// vtkImageConvolve passes with the same kernel as a 5 x 5 x 5 kernel, 8 threads on both sides.
// Counter `ratio` is ours / reference of the median times (aim <= 1.0); `ours_peak_mb` and
// `reference_peak_mb` are the peak resident memory each side added over the input volume, with
// their `memory_ratio`.

#include <benchmark/benchmark.h>

#include <tbb/global_control.h>

#include <vtkImageConvolve.h>
#include <vtkImageData.h>
#include <vtkMultiThreader.h>
#include <vtkNew.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>

#include "../geometry/filters/tests/AxialKernel5.h"
#include "BenchMemory.h"
#include "BenchTiming.h"
#include "xDrawSurgicalGuideWidget.h"

#include <cmath>
#include <vector>

namespace {

constexpr int kThreads = 8;
constexpr int kPasses = 3;

struct EightThreads {
  tbb::global_control tbbLimit{tbb::global_control::max_allowed_parallelism, kThreads};
  EightThreads() {
    vtkSMPTools::Initialize(kThreads);
    vtkMultiThreader::SetGlobalMaximumNumberOfThreads(kThreads);
  }
};

// A tray-like distance volume: a wavy shell with a little deterministic noise.
vtkSmartPointer<vtkImageData> Volume() {
  const int nx = benchtiming::Sized(400, 40), ny = benchtiming::Sized(350, 35), nz = benchtiming::Sized(150, 15);
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(nx, ny, nz);
  image->SetSpacing(0.2, 0.2, 0.2);
  image->AllocateScalars(VTK_DOUBLE, 1);
  auto* v = static_cast<double*>(image->GetScalarPointer());
  vtkSMPTools::For(0, nz, [&](vtkIdType b, vtkIdType e) {
    for (vtkIdType z = b; z < e; ++z)
      for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x) {
          const double surface = nz * 0.5 + 6 * std::sin(0.05 * x) * std::cos(0.04 * y);
          const unsigned h = unsigned(x) * 73856093u ^ unsigned(y) * 19349663u ^ unsigned(z) * 83492791u;
          v[(z * ny + y) * nx + x] = 0.2 * (double(z) - surface) + 0.01 * double(h % 101) / 100.0;
        }
  });
  return image;
}

std::vector<double> TrayKernel() { return AxialKernel5(6, 2, 1, 24); }

void BM_TraySmoothingVsImageConvolve(benchmark::State& state) {
  EightThreads threads;
  vtkSmartPointer<vtkImageData> volume = Volume();
  std::vector<double> kernel = TrayKernel();
  std::vector<double> ours, reference, oursPeak, referencePeak;
  benchtiming::RunAlternating(
      state,
      [&] {
        vtkNew<vtkImageData> work;
        work->DeepCopy(volume);
        const benchmemory::Measured m =
            benchmemory::Measure([&] { xDrawSurgicalGuideWidget::SmoothTrayVolume(work, kPasses); });
        oursPeak.push_back(m.peakMiB);
        benchmark::DoNotOptimize(work->GetScalarPointer());
        return m.seconds;
      },
      [&] {
        vtkNew<vtkImageData> work;
        work->DeepCopy(volume);
        vtkSmartPointer<vtkImageData> result;
        const benchmemory::Measured m = benchmemory::Measure([&] {
          vtkSmartPointer<vtkImageData> input = work.Get();
          for (int p = 0; p < kPasses; ++p) {
            vtkNew<vtkImageConvolve> convolve;
            convolve->SetInputData(input);
            convolve->SetKernel5x5x5(kernel.data());
            convolve->Update();
            result = convolve->GetOutput();
            input = result;
          }
        });
        referencePeak.push_back(m.peakMiB);
        benchmark::DoNotOptimize(result->GetScalarPointer());
        return m.seconds;
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  benchmemory::ReportPeaks(state, oursPeak, referencePeak);
}

BENCHMARK(BM_TraySmoothingVsImageConvolve)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(
    benchtiming::Iterations(5));

}  // namespace

BENCHMARK_MAIN();
