// VTK's SMP tools (TBB) come before any Qt header: Qt's keyword macros break TBB's headers.
#include <vtkSMPThreadLocal.h>
#include <vtkSMPTools.h>

#include "VoxelMedian.h"

#include <algorithm>
#include <vector>

namespace {

struct AxisHood {
  int before;  // the box starts this many voxels below the centre
  int size;
};

}  // namespace

void MedianFilterVoxels(const short* in, short* out, const int dims[3], const int kernel[3]) {
  const int nx = dims[0], ny = dims[1], nz = dims[2];
  if (nx <= 0 || ny <= 0 || nz <= 0) return;
  AxisHood hood[3];
  std::size_t most = 1;
  for (int a = 0; a < 3; ++a) {
    hood[a].size = std::max(1, kernel[a]);
    hood[a].before = hood[a].size / 2;
    most *= static_cast<std::size_t>(std::min(hood[a].size, dims[a]));
  }
  const long slice = static_cast<long>(nx) * ny;
  vtkSMPThreadLocal<std::vector<short>> buffers;
  // Rows (one y of one z) run in parallel: a single slice (the preview) spreads over every core.
  vtkSMPTools::For(0, static_cast<vtkIdType>(nz) * ny, [&](vtkIdType rowBegin, vtkIdType rowEnd) {
    std::vector<short>& values = buffers.Local();
    if (values.size() < most) values.resize(most);
    short* v = values.data();
    for (vtkIdType r = rowBegin; r < rowEnd; ++r) {
      const int z = static_cast<int>(r / ny);
      const int y = static_cast<int>(r % ny);
      const int z0 = std::max(0, z - hood[2].before);
      const int z1 = std::min(nz - 1, z - hood[2].before + hood[2].size - 1);
      {
        const int y0 = std::max(0, y - hood[1].before);
        const int y1 = std::min(ny - 1, y - hood[1].before + hood[1].size - 1);
        short* target = out + static_cast<long>(z) * slice + static_cast<long>(y) * nx;
        for (int x = 0; x < nx; ++x) {
          const int x0 = std::max(0, x - hood[0].before);
          const int x1 = std::min(nx - 1, x - hood[0].before + hood[0].size - 1);
          const int w = x1 - x0 + 1;
          int n = 0;
          for (int c = z0; c <= z1; ++c) {
            for (int b = y0; b <= y1; ++b) {
              const short* row = in + c * slice + static_cast<long>(b) * nx + x0;
              for (int i = 0; i < w; ++i) v[n++] = row[i];
            }
          }
          short* middle = v + n / 2;
          std::nth_element(v, middle, v + n);
          if (n % 2 != 0) {
            target[x] = *middle;
          } else {
            // The mean of the two middle values, rounded down (an arithmetic shift floors).
            const int lower = *std::max_element(v, middle);
            target[x] = static_cast<short>((lower + static_cast<int>(*middle)) >> 1);
          }
        }
      }
    }
  });
}
