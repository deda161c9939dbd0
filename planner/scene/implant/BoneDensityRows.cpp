// Row sums of the bone-density sampling, one row at a time or eight rows at once with AVX2.
//
// The per-sample work is three truncations and an index; in the one-row loop the scalar
// conversions are what the time goes on.  Rows side by side turn them into packed conversions,
// four lanes each.  Truncation to 32-bit integers equals truncation to long for the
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

// Rows side by side: three groups of eight lanes, the last row on its own.
constexpr int kLanes = 8;
constexpr int kGroups = kRows / kLanes;
static_assert(kGroups * kLanes == kRows - 1, "the groups leave exactly the last row");

// The factors i / 5 and j / 5 of every lane, worked out as the one-row loop does (i * kStep).
struct LaneFactors {
  alignas(32) double i[kLanes * kGroups];
  alignas(32) double j[kLanes * kGroups];
  LaneFactors() {
    for (int row = 0; row < kLanes * kGroups; ++row) {
      i[row] = (row / kSamplesPerEdge) * kStep;
      j[row] = (row % kSamplesPerEdge) * kStep;
    }
  }
};
const LaneFactors kFactors;

// Four lanes of origin + i * kStep * u + j * kStep * v, in that order.
__attribute__((target("avx2"))) inline __m256d LaneStarts(double origin, double u, double v, const double* fi,
                                                          const double* fj) {
  return _mm256_add_pd(_mm256_add_pd(_mm256_set1_pd(origin), _mm256_mul_pd(_mm256_load_pd(fi), _mm256_set1_pd(u))),
                       _mm256_mul_pd(_mm256_load_pd(fj), _mm256_set1_pd(v)));
}

// Eight truncated coordinates from two groups of four.
__attribute__((target("avx2"))) inline __m256i Truncate(__m256d low, __m256d high) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm256_cvttpd_epi32(low)), _mm256_cvttpd_epi32(high), 1);
}

__attribute__((target("avx2"))) long long SumCellWide(const VoxelGrid& grid, const double origin[3],
                                                      const double u[3], const double v[3], const double step[3],
                                                      int steps) {
  const short* voxels = grid.voxels;
  const __m256d stepX = _mm256_set1_pd(step[0]), stepY = _mm256_set1_pd(step[1]), stepZ = _mm256_set1_pd(step[2]);
  const __m256i strideY = _mm256_set1_epi32(static_cast<int>(grid.strideY));
  const __m256i strideZ = _mm256_set1_epi32(static_cast<int>(grid.strideZ));
  long long total = 0;
  for (int g = 0; g < kGroups; ++g) {
    const double* fi = kFactors.i + kLanes * g;
    const double* fj = kFactors.j + kLanes * g;
    __m256d x0 = LaneStarts(origin[0], u[0], v[0], fi, fj), x1 = LaneStarts(origin[0], u[0], v[0], fi + 4, fj + 4);
    __m256d y0 = LaneStarts(origin[1], u[1], v[1], fi, fj), y1 = LaneStarts(origin[1], u[1], v[1], fi + 4, fj + 4);
    __m256d z0 = LaneStarts(origin[2], u[2], v[2], fi, fj), z1 = LaneStarts(origin[2], u[2], v[2], fi + 4, fj + 4);
    for (int k = 0; k < steps; ++k) {
      // Unsigned (the indices are never negative), so no sign extension is needed to address.
      alignas(32) unsigned index[kLanes];
      _mm256_store_si256(reinterpret_cast<__m256i*>(index),
                         _mm256_add_epi32(Truncate(x0, x1),
                                          _mm256_add_epi32(_mm256_mullo_epi32(Truncate(y0, y1), strideY),
                                                           _mm256_mullo_epi32(Truncate(z0, z1), strideZ))));
      int sum = 0;
      for (const unsigned at : index) sum += voxels[at];
      total += sum;
      x0 = _mm256_add_pd(x0, stepX);
      x1 = _mm256_add_pd(x1, stepX);
      y0 = _mm256_add_pd(y0, stepY);
      y1 = _mm256_add_pd(y1, stepY);
      z0 = _mm256_add_pd(z0, stepZ);
      z1 = _mm256_add_pd(z1, stepZ);
    }
  }
  // The last row, as the one-row loop takes it.
  constexpr int last = kRows - 1;
  constexpr int i = last / kSamplesPerEdge, j = last % kSamplesPerEdge;
  double x = origin[0] + i * kStep * u[0] + j * kStep * v[0];
  double y = origin[1] + i * kStep * u[1] + j * kStep * v[1];
  double z = origin[2] + i * kStep * u[2] + j * kStep * v[2];
  for (int k = 0; k < steps; ++k) {
    total += voxels[static_cast<long>(x) + static_cast<long>(y) * grid.strideY + static_cast<long>(z) * grid.strideZ];
    x += step[0];
    y += step[1];
    z += step[2];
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
