// The area cut's volume step as the tool runs it (CutVolumeValuesByArea: the polygon's 2D
// distance image built for the voxel size, then every voxel's level set clamped by the in-plane
// distance) on a 300 x 300 x 300 level set of 0.1 mm voxels (a sphere of radius 12 mm), cut by a
// 32-vertex outline of radius 6 mm drawn on a tilted plane through the centre.  The reference is
// the loop a caller would write without it: the same clamp with the polygon's own
// EvaluateFunction per voxel, on one thread (its world-to-plane transform is not made for
// concurrent callers).  Both start each run from the same uncut values, copied outside the time.
// Counter `ratio` is ours / reference of the median times; aim 0.25 or less.  `max_error_mm` is
// the largest difference between the two results (the image's interpolation error).
#include "BenchTiming.h"
#include "xPolygonOnPlaneFunction.h"
#include "xVolumeAreaCut.h"

#include <benchmark/benchmark.h>

#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

void BM_VolumeAreaCut(benchmark::State& state) {
  const int n = benchtiming::Sized(300, 60);
  const double spacing = 30.0 / n, centre = 15.0, radius = 12.0;
  vtkNew<vtkImageData> volume;
  volume->SetDimensions(n, n, n);
  volume->SetSpacing(spacing, spacing, spacing);
  volume->SetOrigin(0, 0, 0);
  const size_t count = size_t(n) * n * n;
  std::vector<double> uncut(count);
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        const double d[3] = {i * spacing - centre, j * spacing - centre, k * spacing - centre};
        uncut[(size_t(k) * n + j) * n + i] = radius - vtkMath::Norm(d);
      }

  double normal[3] = {0.3, 0.2, 1.0};
  vtkMath::Normalize(normal);
  const double origin[3] = {centre, centre, centre};
  double u[3], v[3];
  vtkMath::Perpendiculars(normal, u, v, 0);
  vtkNew<vtkPoints> outline;
  for (int p = 0; p < 32; ++p) {
    const double angle = 2 * vtkMath::Pi() * p / 32, c = 6 * std::cos(angle), s = 6 * std::sin(angle);
    outline->InsertNextPoint(origin[0] + c * u[0] + s * v[0], origin[1] + c * u[1] + s * v[1],
                             origin[2] + c * u[2] + s * v[2]);
  }
  vtkNew<xPolygonOnPlaneFunction> polygon;
  polygon->SetPolygon(outline, origin, normal);

  std::vector<double> ours(count), reference(count);
  std::vector<double> oursTimes, referenceTimes;
  benchtiming::RunAlternating(
      state,
      [&] {
        std::copy(uncut.begin(), uncut.end(), ours.begin());
        const auto start = Clock::now();
        CutVolumeValuesByArea(polygon, volume, nullptr, 1.0, false, ours.data(), nullptr);
        return Seconds(start, Clock::now());
      },
      [&] {
        std::copy(uncut.begin(), uncut.end(), reference.begin());
        const auto start = Clock::now();
        size_t index = 0;
        for (int k = 0; k < n; ++k)
          for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i, ++index) {
              double p[3] = {i * spacing, j * spacing, k * spacing};
              reference[index] = std::min(reference[index], polygon->EvaluateFunction(p));
            }
        return Seconds(start, Clock::now());
      },
      oursTimes, referenceTimes);
  benchtiming::ReportRatio(state, oursTimes, referenceTimes);
  double worst = 0;
  for (size_t i = 0; i < count; ++i) worst = std::max(worst, std::abs(ours[i] - reference[i]));
  state.counters["max_error_mm"] = worst;
  state.counters["voxels"] = double(count);
}

}  // namespace

BENCHMARK(BM_VolumeAreaCut)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(benchtiming::Iterations(5));

BENCHMARK_MAIN();
