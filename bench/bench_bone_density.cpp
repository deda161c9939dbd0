// A full bone-density pass (TBoneDensity::EvaluateAll: every cell of the shell, 125 samples a
// cell) on a 500 x 500 x 400 volume of signed 16-bit voxels, 0.3 mm, around an implant of 2 mm
// radius and 10 mm length with the default 5 rings, 36 sectors and 2 mm thickness, against a
// plain gather of the same voxels: their linear indices worked out beforehand, then summed and
// averaged per cell.  Counter `ratio` is ours / reference of the median times (`ours_ms`,
// `reference_ms`); `max_diff` is the largest difference of a cell mean between the two (0 when
// both read the same voxels); `cells` and `reads` give the size of the pass.

#include "TBoneDensity.h"
#include "TRawData.h"

#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

constexpr int kDims[3] = {500, 500, 400};
constexpr double kSpacing[3] = {0.3, 0.3, 0.3};

struct Volume {
  Volume() : voxels(size_t(kDims[0]) * kDims[1] * kDims[2]) {
    // Bone-like texture: a smooth ramp with a fine pattern, so neighbouring cells differ.
    for (int k = 0; k < kDims[2]; ++k)
      for (int j = 0; j < kDims[1]; ++j)
        for (int i = 0; i < kDims[0]; ++i)
          voxels[i + size_t(j) * kDims[0] + size_t(k) * kDims[0] * kDims[1]] =
              short(-1000 + (i * 7 + j * 13 + k * 3) % 3000);
    positions.assign(3 * kDims[2], 0.0);
    for (int k = 0; k < kDims[2]; ++k) positions[2 * kDims[2] + k] = k * kSpacing[2];
    model = std::make_unique<TRawData>(voxels.data(), kDims, kSpacing, orientation, positions.data(), 500, 3000);
  }
  std::vector<short> voxels;
  std::vector<double> positions;
  double orientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::unique_ptr<TRawData> model;
};

void BM_BoneDensityFullPass(benchmark::State& state) {
  static Volume volume;
  const TRawData& data = *volume.model;
  const double radius = data.MmToModel(2), length = data.MmToModel(10);
  const int rings = 5, sectors = 36;
  const int levels = int(length / (radius / rings));
  TBoneDensity density;
  density.SetDimensions(levels, rings, sectors);
  density.SetThickness(data.MmToModel(2));
  // A tilted implant in the middle of the volume.
  const double centre[3] = {250, 250, 200};
  double axis[3] = {0.2, 0.3, 1};
  const double axisLength = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
  for (double& v : axis) v /= axisLength;
  const double reference[3] = {1, 0, -axis[0] / axis[2]};
  density.SetGeometry(centre, axis, reference, length, radius);

  // The reference's index lists, from the sample points taken one by one through the volume's
  // own conversion and clamping.
  std::vector<std::vector<long>> indices(size_t(density.GetCellCount()));
  for (int a = 0; a < levels; ++a)
    for (int b = 0; b < rings; ++b)
      for (int c = 0; c < sectors; ++c) {
        double p0[3], pz[3], pr[3], pa[3];
        density.GetCellCorner(a, b, c, p0);
        density.GetCellCorner(a + 1, b, c, pz);
        density.GetCellCorner(a, b + 1, c, pr);
        density.GetCellCorner(a, b, c + 1, pa);
        auto& list = indices[size_t(c + b * sectors + a * rings * sectors)];
        for (int i = 0; i < 5; ++i)
          for (int j = 0; j < 5; ++j)
            for (int k = 0; k < 5; ++k) {
              double p[3], v[3];
              for (int d = 0; d < 3; ++d)
                p[d] = p0[d] + i / 5.0 * (pz[d] - p0[d]) + j / 5.0 * (pr[d] - p0[d]) + k / 5.0 * (pa[d] - p0[d]);
              data.ModelToVoxel(p, v);
              data.ClampToVoxelIndex(v);
              list.push_back(long(v[0]) + long(v[1]) * kDims[0] + long(v[2]) * kDims[0] * kDims[1]);
            }
      }
  std::vector<double> means(indices.size());
  const short* voxels = data.GetVoxelBuffer();

  std::vector<double> ours, referenceTimes;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto t0 = Clock::now();
        density.EvaluateAll(data);
        return Seconds(t0, Clock::now());
      },
      [&] {
        const auto t0 = Clock::now();
        for (size_t cell = 0; cell < indices.size(); ++cell) {
          double sum = 0;
          for (const long index : indices[cell]) sum += voxels[index];
          means[cell] = sum / double(indices[cell].size());
        }
        benchmark::DoNotOptimize(means.data());
        return Seconds(t0, Clock::now());
      },
      ours, referenceTimes);

  double maxDiff = 0;
  for (int a = 0; a < levels; ++a)
    for (int b = 0; b < rings; ++b)
      for (int c = 0; c < sectors; ++c)
        maxDiff = std::max(maxDiff, std::fabs(density.GetValue(a, b, c) - means[size_t(c + b * sectors + a * rings * sectors)]));
  benchtiming::ReportRatio(state, ours, referenceTimes);
  state.counters["max_diff"] = maxDiff;
  state.counters["cells"] = density.GetCellCount();
  state.counters["reads"] = density.GetCellCount() * 125.0;
}

}  // namespace

BENCHMARK(BM_BoneDensityFullPass)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(21));

BENCHMARK_MAIN();
