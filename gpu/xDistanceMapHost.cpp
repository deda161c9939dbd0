// TBB before Qt: Qt's emit macro breaks its headers.
#include <tbb/parallel_for.h>

#include "xDistanceMapHost.h"

#include "xDistanceMapKernels.h"
#include "xGpuLogCallback.h"

#include <QElapsedTimer>
#include <QString>

#include <cmath>
#include <limits>
#include <memory>
#include <new>

#ifndef VL_WITH_CUDA
#include "IxCudaDevices.h"
#endif

// Rows come in opposite pairs, so each odd row runs back over the direction of the row before it.
// Every entry must be 1 or -1, because Part2Cpu uses it both as the step along an axis and to pick
// the plane it starts from.
const int kDistanceMapSweeps[8][3] = {{1, 1, 1},  {-1, -1, -1}, {1, 1, -1},  {-1, -1, 1},
                                      {1, -1, 1}, {-1, 1, -1},  {1, -1, -1}, {-1, 1, 1}};

bool DistanceMapArgumentsValid(const vtkIdType* triangles, std::int64_t triangleCount, const float* points,
                               std::int64_t pointCount, const double origin[3], float spacing, int nx, int ny,
                               int nz, const double* output, const std::int32_t* nearest) {
  // The point ids themselves are not compared with pointCount here; a caller must have done that,
  // as the kernels index the points with them directly.
  if (!triangles || triangleCount <= 0 || !points || pointCount <= 0 || !origin || !output || !nearest) return false;
  // Written as a negated comparison so that a spacing that is not a number is refused along with
  // zero and negative ones.
  if (!(spacing > 0.0f) || !std::isfinite(spacing) || nx <= 0 || ny <= 0 || nz <= 0) return false;
  // Voxel and triangle indices are 32-bit on the device.
  const std::int64_t n = static_cast<std::int64_t>(nx) * ny * nz;
  // A cube of 1290 voxels a side (2146689000) still passes, one of 1291 (2151685171) does not.
  return n <= std::numeric_limits<std::int32_t>::max() && triangleCount <= std::numeric_limits<std::int32_t>::max();
}

namespace {

void Log(const QString& line) { CUDA::LogCallback(QStringLiteral("DistanceMapCpu::") + line); }

QString Seconds(const QElapsedTimer& clock) {
  return QString::number(static_cast<double>(clock.elapsed()) / 1000.0, 'g', 6);
}

}  // namespace

// Works on one packed word and one crossing count per voxel, both local to the call. The order is
// fixed: Part1Cpu seeds both tables, Part2Cpu spreads triangles through the words, and only then
// are nearest and output filled from them. Earlier failures return before either array is written.
bool DistanceMapCpu(const vtkIdType* triangles, std::int64_t triangleCount, const float* points,
                    std::int64_t pointCount, const double origin[3], float spacing, int nx, int ny, int nz,
                    double* output, int band, const DistanceMapProgress& progress, std::int32_t* nearest) {
  if (!DistanceMapArgumentsValid(triangles, triangleCount, points, pointCount, origin, spacing, nx, ny, nz, output,
                                 nearest))
    return false;
  QElapsedTimer clock;
  clock.start();
  // Calling an empty std::function would throw, so a caller may pass none. The reports are made
  // between the parallel loops, on the calling thread.
  const auto report = [&progress](double fraction) {
    if (progress) progress(fraction);
  };
  const std::int64_t n = static_cast<std::int64_t>(nx) * ny * nz;
  std::unique_ptr<std::atomic<std::uint64_t>[]> state;
  std::unique_ptr<std::atomic<std::int32_t>[]> crossings;
  try {
    state.reset(new std::atomic<std::uint64_t>[static_cast<size_t>(n)]);
    crossings.reset(new std::atomic<std::int32_t>[static_cast<size_t>(n)]);
  } catch (const std::bad_alloc&) {
    Log(QStringLiteral("AllocationFailed::") + QString::number(n));
    return false;
  }
  // Larger than the distance between any two voxel centres: 100 x 80 x 60 voxels at 0.5 give 120.
  // A triangle farther away than this does not replace the empty word.
  const float far = static_cast<float>(nx + ny + nz) * spacing;
  const std::uint64_t empty = dmap::PackVoxel(far, -1);
  tbb::parallel_for(std::int64_t(0), n, [&](std::int64_t v) {
    state[v].store(empty, std::memory_order_relaxed);
    crossings[v].store(0, std::memory_order_relaxed);
  });

  dmap::KernelGrid grid;
  grid.triangles = triangles;
  grid.triangleCount = triangleCount;
  grid.points = points;
  for (int a = 0; a < 3; ++a) grid.origin[a] = origin[a];
  grid.spacing = spacing;
  grid.nx = nx, grid.ny = ny, grid.nz = nz;

  report(1.0 / 13.0);
  dmap::Part1Cpu(grid, band, state.get(), crossings.get());
  Log(QStringLiteral("Part1::") + Seconds(clock));
  report(2.0 / 13.0);
  for (int s = 0; s < 8; ++s) {
    report((3.0 + s) / 13.0);
    const int* d = kDistanceMapSweeps[s];
    // The passes must run one after the other, as each reads the words the previous one left.
    for (int pass = 1; pass <= 7; ++pass) dmap::Part2Cpu(pass, grid, d[0], d[1], d[2], state.get());
  }
  report(11.0 / 13.0);
  tbb::parallel_for(std::int64_t(0), n,
                    [&](std::int64_t v) { nearest[v] = dmap::VoxelTriangle(state[v].load(std::memory_order_relaxed)); });
  report(12.0 / 13.0);
  dmap::ApplyCrossingSigns(
      nx, ny, nz, [&](std::int64_t v) { return crossings[v].load(std::memory_order_relaxed); },
      [&](std::int64_t v) { return dmap::VoxelDistance(state[v].load(std::memory_order_relaxed)); }, output);
  report(1.0);
  // The clock is never restarted, so this time includes that of Part1.
  Log(QStringLiteral("Part2::") + Seconds(clock));
  return true;
}

#ifndef VL_WITH_CUDA
// Built without CUDA: as on a machine without the driver, the devices cannot be counted.
bool DistanceMap(const vtkIdType*, std::int64_t, const float*, std::int64_t, const double*, float, int, int, int,
                 double*, int, const DistanceMapProgress&, std::int32_t*) {
  int count = 0;
  if (!MakeCudaDevices()->GetDeviceCount(count)) CUDA::LogCallback(QStringLiteral("CUDA::cudaGetDeviceCount::Error"));
  return false;
}
#endif
