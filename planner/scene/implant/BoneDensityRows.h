#pragma once
// The inner loop of the bone-density sampling.  A cell's samples form 5 x 5 rows: row i * 5 + j
// starts at origin + (i / 5) u + (j / 5) v (voxel coordinates) and moves by one step each
// sample; every sample reads the voxel its coordinates truncate to.  Where the processor has
// AVX2, eight rows move at once; every lane does the same double operations in the same order
// as the one-row loop, so both give the same sums.

namespace bonedensity {

constexpr int kSamplesPerEdge = 5;
constexpr int kRows = kSamplesPerEdge * kSamplesPerEdge;

// The voxel buffer and its strides (x runs fastest).
struct VoxelGrid {
  const short* voxels = nullptr;
  long strideY = 0;
  long strideZ = 0;
  long count = 0;  // voxels in the buffer
};

// The start of every row.
void RowStarts(const double origin[3], const double u[3], const double v[3], double x[kRows], double y[kRows],
               double z[kRows]);

// The sum of the `steps` samples of every row.  Every sample must lie inside the grid (its
// coordinates at least 0 and below the dimensions); the caller checks that.
long long SumCell(const VoxelGrid& grid, const double origin[3], const double u[3], const double v[3],
                  const double step[3], int steps);

// The one-row loop on its own (the tests hold the wide path to it).
long long SumCellPlain(const VoxelGrid& grid, const double origin[3], const double u[3], const double v[3],
                       const double step[3], int steps);

}  // namespace bonedensity
