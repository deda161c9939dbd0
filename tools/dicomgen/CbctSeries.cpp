/*
 * Turns the phantom's Hounsfield values plus per-voxel noise into unsigned 16-bit stored values,
 * and those back into rescaled ones. RescaledSlice starts from the output of StoredSlice, so its
 * rounding and clamping carry over. No state is kept between calls.
 */
#include "CbctSeries.h"

#include <algorithm>
#include <cmath>

namespace vl::dicomgen {

namespace {

// A well-mixed hash of the voxel index, so the noise is the same whatever order or thread
// computes it.
uint64_t Mix(uint64_t v) {
  v += 0x9E3779B97F4A7C15ull;
  v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
  v = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
  return v ^ (v >> 31);
}

int Noise(uint32_t seed, int column, int row, int slice, int amplitude) {
  if (amplitude <= 0) return 0;
  const uint64_t key = (uint64_t{seed} << 48) ^ (uint64_t(uint32_t(slice)) << 32) ^ (uint64_t(uint32_t(row)) << 16) ^
                       uint64_t(uint32_t(column));
  // The remainder runs from 0 to 2 * amplitude and is then centred on zero: amplitude 10 gives 0
  // to 20, shifted to -10 to 10.
  return static_cast<int>(Mix(key) % uint64_t(2 * amplitude + 1)) - amplitude;
}

}  // namespace

std::vector<uint16_t> StoredSlice(const CbctSeriesOptions& options, int slice) {
  const SeriesGeometry& g = options.geometry;
  const CbctPhantom phantom;
  std::vector<uint16_t> values(size_t(g.columns) * size_t(g.rows));
  const double slope = options.rescaleSlope != 0 ? options.rescaleSlope : 1.0;
  for (int row = 0; row < g.rows; ++row) {
    for (int column = 0; column < g.columns; ++column) {
      const int hu = phantom.Hu(g.Voxel(column, row, slice)) + Noise(options.seed, column, row, slice, options.noiseAmplitude);
      // With slope 1 and intercept -1024, noise-free air at -1000 HU is stored as 24. The clamp
      // below matters because casting an out-of-range double to uint16_t is undefined.
      const double stored = std::round((hu - options.rescaleIntercept) / slope);
      values[size_t(row) * g.columns + column] = static_cast<uint16_t>(std::clamp(stored, 0.0, 65535.0));
    }
  }
  return values;
}

std::vector<int16_t> RescaledSlice(const CbctSeriesOptions& options, int slice) {
  const std::vector<uint16_t> stored = StoredSlice(options, slice);
  std::vector<int16_t> values(stored.size());
  for (size_t i = 0; i < stored.size(); ++i) {
    const double scaled =
        options.rescaleSlope != 0 ? std::trunc(stored[i] * options.rescaleSlope) : stored[i];
    // Both truncations go towards zero: stored 25 with slope 0.5 and intercept -1024 gives 12.5,
    // then 12, then -1012.
    values[i] = static_cast<int16_t>(std::trunc(scaled + options.rescaleIntercept));
  }
  return values;
}

}  // namespace vl::dicomgen
