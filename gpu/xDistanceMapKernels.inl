// The sign pass of xDistanceMapKernels.h, shared by the processor and the device host routines.
#include <tbb/parallel_for.h>

namespace dmap {

template <typename Crossings, typename Distances>
void ApplyCrossingSigns(int nx, int ny, int nz, Crossings crossingAt, Distances distanceAt, double* output) {
  const std::int64_t sx = static_cast<std::int64_t>(ny) * nz, sy = nz;
  const std::int64_t lines = static_cast<std::int64_t>(ny) * nz;
  tbb::parallel_for(std::int64_t(0), lines, [&](std::int64_t line) {
    const std::int64_t y = line % ny, z = line / ny;
    std::int64_t sum = 0;
    for (std::int64_t x = 0; x < nx; ++x) {
      const std::int64_t v = x * sx + y * sy + z;
      sum += crossingAt(v);
      const double sign = (sum & 1) ? -1.0 : 1.0;
      output[x + y * nx + z * static_cast<std::int64_t>(nx) * ny] = static_cast<double>(distanceAt(v)) * sign;
    }
  });
}

}  // namespace dmap
