// Row sums of the bone-density sampling, one row at a time or four rows at once with AVX2.
//
// The per-sample work is three truncations and an index; in the one-row loop the scalar
// conversions are what the time goes on.  Four rows side by side turn them into one packed
// conversion per coordinate.  Truncation to 32-bit integers equals truncation to long for the
// coordinates inside the grid, and the indices fit 32 bits whenever the voxel count does.

#include "BoneDensityRows.h"

#include <climits>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VL_BONE_DENSITY_WIDE 1
#endif

namespace bonedensity {

namespace {

constexpr double kStep = 1.0 / kSamplesPerEdge;

}  // namespace

void RowStarts(const double origin[3], const double u[3], const double v[3], double x[kRows], double y[kRows],
               double z[kRows]) {
  for (int i = 0; i < kSamplesPerEdge; ++i) {
    for (int j = 0; j < kSamplesPerEdge; ++j) {
      const int row = i * kSamplesPerEdge + j;
      x[row] = origin[0] + i * kStep * u[0] + j * kStep * v[0];
      y[row] = origin[1] + i * kStep * u[1] + j * kStep * v[1];
      z[row] = origin[2] + i * kStep * u[2] + j * kStep * v[2];
    }
  }
}

long long SumCellPlain(const VoxelGrid& grid, const double origin[3], const double u[3], const double v[3],
                       const double step[3], int steps) {
  double rowX[kRows], rowY[kRows], rowZ[kRows];
  RowStarts(origin, u, v, rowX, rowY, rowZ);
  long long total = 0;
  for (int r = 0; r < kRows; ++r) {
    double x = rowX[r], y = rowY[r], z = rowZ[r];
    for (int k = 0; k < steps; ++k) {
      total += grid.voxels[static_cast<long>(x) + static_cast<long>(y) * grid.strideY +
                           static_cast<long>(z) * grid.strideZ];
      x += step[0];
      y += step[1];
      z += step[2];
    }
  }
  return total;
}

#ifdef VL_BONE_DENSITY_WIDE
namespace {

constexpr int kGroups = (kRows + 3) / 4;

// The factors i / 5 and j / 5 of every lane, worked out as the one-row loop does (i * kStep);
// the lanes past the last row repeat it and are left out of the sum.
struct LaneFactors {
  alignas(32) double i[4 * kGroups];
  alignas(32) double j[4 * kGroups];
  LaneFactors() {
    for (int lane = 0; lane < 4 * kGroups; ++lane) {
      const int row = lane < kRows ? lane : kRows - 1;
      i[lane] = (row / kSamplesPerEdge) * kStep;
      j[lane] = (row % kSamplesPerEdge) * kStep;
    }
  }
};
const LaneFactors kFactors;

__attribute__((target("avx2"))) long long SumCellWide(const VoxelGrid& grid, const double origin[3],
                                                      const double u[3], const double v[3], const double step[3],
                                                      int steps) {
  const short* voxels = grid.voxels;
  const __m256d stepX = _mm256_set1_pd(step[0]), stepY = _mm256_set1_pd(step[1]), stepZ = _mm256_set1_pd(step[2]);
  const __m256d originX = _mm256_set1_pd(origin[0]), originY = _mm256_set1_pd(origin[1]),
                originZ = _mm256_set1_pd(origin[2]);
  const __m256d uX = _mm256_set1_pd(u[0]), uY = _mm256_set1_pd(u[1]), uZ = _mm256_set1_pd(u[2]);
  const __m256d vX = _mm256_set1_pd(v[0]), vY = _mm256_set1_pd(v[1]), vZ = _mm256_set1_pd(v[2]);
  const __m128i strideY = _mm_set1_epi32(static_cast<int>(grid.strideY));
  const __m128i strideZ = _mm_set1_epi32(static_cast<int>(grid.strideZ));
  long long total = 0;
  for (int g = 0; g < kGroups; ++g) {
    const __m256d fi = _mm256_load_pd(kFactors.i + 4 * g);
    const __m256d fj = _mm256_load_pd(kFactors.j + 4 * g);
    // origin + i * kStep * u + j * kStep * v, in that order.
    __m256d x = _mm256_add_pd(_mm256_add_pd(originX, _mm256_mul_pd(fi, uX)), _mm256_mul_pd(fj, vX));
    __m256d y = _mm256_add_pd(_mm256_add_pd(originY, _mm256_mul_pd(fi, uY)), _mm256_mul_pd(fj, vY));
    __m256d z = _mm256_add_pd(_mm256_add_pd(originZ, _mm256_mul_pd(fi, uZ)), _mm256_mul_pd(fj, vZ));
    const int used = kRows - 4 * g < 4 ? kRows - 4 * g : 4;
    for (int k = 0; k < steps; ++k) {
      // Through memory: four loads are cheaper than moving each lane to a register.
      alignas(16) int index[4];
      _mm_store_si128(reinterpret_cast<__m128i*>(index),
                      _mm_add_epi32(_mm256_cvttpd_epi32(x),
                                    _mm_add_epi32(_mm_mullo_epi32(_mm256_cvttpd_epi32(y), strideY),
                                                  _mm_mullo_epi32(_mm256_cvttpd_epi32(z), strideZ))));
      if (used == 4) {
        total += voxels[index[0]] + voxels[index[1]] + voxels[index[2]] + voxels[index[3]];
      } else {
        for (int lane = 0; lane < used; ++lane) total += voxels[index[lane]];
      }
      x = _mm256_add_pd(x, stepX);
      y = _mm256_add_pd(y, stepY);
      z = _mm256_add_pd(z, stepZ);
    }
  }
  return total;
}

bool HasWideRows() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

}  // namespace
#endif

long long SumCell(const VoxelGrid& grid, const double origin[3], const double u[3], const double v[3],
                  const double step[3], int steps) {
#ifdef VL_BONE_DENSITY_WIDE
  if (grid.count <= INT_MAX && HasWideRows()) return SumCellWide(grid, origin, u, v, step, steps);
#endif
  return SumCellPlain(grid, origin, u, v, step, steps);
}

}  // namespace bonedensity
