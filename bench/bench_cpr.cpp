// The panoramic resampling (TCPRSampler) of a 512 x 512 x 400 volume along a dental arch: about
// 600 columns x 250 rows with a maximum over a 21-sample slab, against a direct trilinear
// resampling of the very same sample positions with the same slab maximum, run as a plain loop
// split over all cores with std::thread, in the same run.  Each iteration recomputes both images
// from scratch (ours includes the arc-length table and the spline evaluation).  Counter `ratio`
// is ours / reference of the median times (`ours_ms`, `reference_ms`); `mismatch` is the share
// of pixels whose values differ (expected about 0: the positions agree to rounding).

#include <benchmark/benchmark.h>
#include <vtkMultiThreader.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "BenchTiming.h"
#include "BenchVolume.h"
#include "TCPRSampler.h"
#include "TFilterMode.h"

namespace {

using benchvolume::kDims;
using benchvolume::kSpacing;
constexpr int kBackground = -1000;
constexpr int kColumns = 600;
constexpr int kHalfRows = 125;  // 251 rows
constexpr int kSlabLast = 10;   // 21 samples across the surface

using benchtiming::Clock;
using benchtiming::Median;
using benchtiming::Seconds;

// The trilinear sample of the reference, written out plainly.
int Trilinear(const short* v, double x, double y, double z) {
  const int i = static_cast<int>(std::floor(x));
  const int j = static_cast<int>(std::floor(y));
  const int k = static_cast<int>(std::floor(z));
  if (i < 0 || j < 0 || k < 0 || i + 1 >= kDims[0] || j + 1 >= kDims[1] || k + 1 >= kDims[2]) return kBackground;
  const double fx = x - i, fy = y - j, fz = z - k;
  auto at = [v](int a, int b, int c) { return double(v[a + size_t(kDims[0]) * (b + size_t(kDims[1]) * c)]); };
  const double c00 = at(i, j, k) * (1 - fx) + at(i + 1, j, k) * fx;
  const double c10 = at(i, j + 1, k) * (1 - fx) + at(i + 1, j + 1, k) * fx;
  const double c01 = at(i, j, k + 1) * (1 - fx) + at(i + 1, j, k + 1) * fx;
  const double c11 = at(i, j + 1, k + 1) * (1 - fx) + at(i + 1, j + 1, k + 1) * fx;
  const double c0 = c00 * (1 - fy) + c10 * fy;
  const double c1 = c01 * (1 - fy) + c11 * fy;
  return static_cast<int>(c0 * (1 - fz) + c1 * fz);
}

struct Fixture {
  Fixture()
      : data([](int i, int j, int k) { return short((i * 7 + j * 13 + k * 29) % 3000 - 1000); }, 500,
             2000, false) {
    // A parabolic arch in the axial plane through the middle of the volume (voxel positions),
    // scaled about its centre so that it is 599.5 steps of 0.3 mm long: 600 columns.
    const int n = 15;
    for (int i = 0; i < n; ++i) {
      const double s = -1 + 2.0 * i / (n - 1);
      points.insert(points.end(), {256 + 200 * s, 150 + 200 * s * s, 200});
      directions.insert(directions.end(), {0.05 * s, -0.1, 1});
    }
    TCPRSampler probe;
    probe.SetVolume(data.Voxels(), kDims, kSpacing);
    probe.FitSplines(n, points.data(), directions.data());
    const double length = probe.BuildArcLengthTable(0.3 / 10);
    const double scale = (kColumns - 0.5) * 0.3 / length;
    for (int i = 0; i < n; ++i) {
      points[3 * i] = 256 + (points[3 * i] - 256) * scale;
      points[3 * i + 1] = 250 + (points[3 * i + 1] - 250) * scale;
    }
  }

  static Fixture& Get() {
    static Fixture fixture;
    return fixture;
  }

  benchvolume::Volume data;
  std::vector<double> points;
  std::vector<double> directions;
};

void Configure(TCPRSampler& sampler, const Fixture& f) {
  sampler.SetVolume(f.data.Voxels(), kDims, kSpacing);
  sampler.SetScalarRange(-1000, 1999);
  sampler.SetMode(FILTER_MIP);
  sampler.SetThickness(2 * kSlabLast * 0.3 + 0.1);
  sampler.LoadTransferFunction();
}

void BM_CPRPanoramaSlabMax(benchmark::State& state) {
  Fixture& f = Fixture::Get();
  const int n = int(f.points.size() / 3);
  TCPRSampler sampler(kBackground);
  Configure(sampler, f);
  sampler.FitSplines(n, f.points.data(), f.directions.data());
  const double halfHeight = (kHalfRows + 0.5) * 0.3;
  if (!sampler.Resample(halfHeight, -1, 10, 1, 0)) {
    state.SkipWithError("no panorama");
    return;
  }
  const int rows = sampler.GetRowCount(), columns = sampler.GetColumnCount();

  // The reference's sample positions, from the sampler's columns: base point, row step and slab
  // step per column, in voxel positions (the slab runs along up x tangent, one voxel step long).
  std::vector<double> base(3 * size_t(columns)), rowStep(3 * size_t(columns)), slabStep(3 * size_t(columns));
  for (int c = 0; c < columns; ++c) {
    double p0[3], p1[3], q[3], prev[3];
    sampler.GetPixelPosition(0, c, p0);
    sampler.GetPixelPosition(1, c, p1);
    sampler.GetColumnPoint(c, q);
    if (c > 0) {
      sampler.GetColumnPoint(c - 1, prev);
    } else {
      double next[3];
      sampler.GetColumnPoint(1, next);
      for (int k = 0; k < 3; ++k) prev[k] = q[k] - (next[k] - q[k]);
    }
    double up[3], t[3];
    for (int k = 0; k < 3; ++k) {
      base[3 * c + k] = p0[k];
      rowStep[3 * c + k] = p1[k] - p0[k];
      up[k] = (p1[k] - p0[k]) * kSpacing[k];
      t[k] = (q[k] - prev[k]) * kSpacing[k];
    }
    double a[3] = {up[1] * t[2] - up[2] * t[1], up[2] * t[0] - up[0] * t[2], up[0] * t[1] - up[1] * t[0]};
    double len = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    for (int k = 0; k < 3; ++k) a[k] = a[k] / len / kSpacing[k];
    len = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    for (int k = 0; k < 3; ++k) slabStep[3 * c + k] = a[k] / len;
  }

  std::vector<short> expected(size_t(rows) * columns);
  const int threads = int(std::max(1u, std::thread::hardware_concurrency()));
  auto reference = [&] {
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
      workers.emplace_back([&, t] {
        const short* v = f.data.Voxels();
        for (int c = columns * t / threads; c < columns * (t + 1) / threads; ++c) {
          const double* b = &base[3 * c];
          const double* r = &rowStep[3 * c];
          const double* a = &slabStep[3 * c];
          for (int row = 0; row < rows; ++row) {
            const double x = b[0] + row * r[0], y = b[1] + row * r[1], z = b[2] + row * r[2];
            int best = -99999, count = 0;
            for (int k = -kSlabLast; k <= kSlabLast; ++k) {
              const int value = Trilinear(v, x + k * a[0], y + k * a[1], z + k * a[2]);
              if (value == kBackground) continue;
              best = std::max(best, value);
              ++count;
            }
            expected[size_t(row) * columns + c] = short(count ? best : kBackground);
          }
        }
      });
    }
    for (auto& w : workers) w.join();
  };

  std::vector<double> ours, theirs;
  for (auto _ : state) {
    auto t0 = Clock::now();
    sampler.FitSplines(n, f.points.data(), f.directions.data());
    sampler.Resample(halfHeight, -1, 10, 1, 0);
    const short* values = sampler.GetImage();
    const double o = Seconds(t0, Clock::now());
    benchmark::DoNotOptimize(values);

    t0 = Clock::now();
    reference();
    const double r = Seconds(t0, Clock::now());
    benchmark::DoNotOptimize(expected.data());

    ours.push_back(o);
    theirs.push_back(r);
    state.SetIterationTime(o);
  }

  const short* values = sampler.GetImage();
  long differ = 0;
  for (size_t i = 0, count = size_t(rows) * columns; i < count; ++i) differ += values[i] != expected[i];
  benchtiming::ReportRatio(state, ours, theirs);
  state.counters["mismatch"] = double(differ) / (double(rows) * columns);
  state.counters["columns"] = columns;
  state.counters["rows"] = rows;
  state.counters["threads"] = vtkMultiThreader::GetGlobalDefaultNumberOfThreads();
  state.counters["ref_threads"] = threads;
}

BENCHMARK(BM_CPRPanoramaSlabMax)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(21));

}  // namespace

BENCHMARK_MAIN();
