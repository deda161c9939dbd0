/*
 * Averages marked voxels over a ball in up to two passes, shared out by z slices through
 * vtkSMPTools. The second pass starts from the result of the first. The mesh edit does no work: it
 * warns and returns false.
 */
#include "xGpuVolumeKernels.h"

#include <vtkSMPTools.h>

#include <QtGlobal>

#include <cmath>
#include <vector>

namespace {

void SmoothPass(double* values, const std::uint8_t* marks, const int dims[3], float radius) {
  // The loops reach floor(radius) but the ball test uses the unrounded radius: 1.5 gives r = 1 and
  // r2 = 2.25, so face and edge neighbours count (squares 1 and 2) and corners (3) do not.
  const int r = static_cast<int>(std::floor(radius));
  if (r < 1) return;
  const vtkIdType nx = dims[0], ny = dims[1], nz = dims[2];
  // Threads write values while others still read neighbours, so all reads go to this copy.
  const std::vector<double> before(values, values + nx * ny * nz);
  const double r2 = static_cast<double>(radius) * radius;
  vtkSMPTools::For(0, nz, 1, [&](vtkIdType first, vtkIdType last) {
    for (vtkIdType z = first; z < last; ++z)
      for (vtkIdType y = 0; y < ny; ++y)
        for (vtkIdType x = 0; x < nx; ++x) {
          const vtkIdType u = x + nx * (y + ny * z);
          if (!marks[u]) continue;
          double sum = 0.0;
          int count = 0;
          for (int dz = -r; dz <= r; ++dz) {
            const vtkIdType zz = z + dz;
            if (zz < 0 || zz >= nz) continue;
            for (int dy = -r; dy <= r; ++dy) {
              const vtkIdType yy = y + dy;
              if (yy < 0 || yy >= ny) continue;
              for (int dx = -r; dx <= r; ++dx) {
                const vtkIdType xx = x + dx;
                if (xx < 0 || xx >= nx || dx * dx + dy * dy + dz * dz > r2) continue;
                sum += before[static_cast<size_t>(xx + nx * (yy + ny * zz))];
                ++count;
              }
            }
          }
          // count is at least 1, because the voxel itself lies in its own ball.
          values[u] = sum / count;
        }
  });
}

}  // namespace

void GpuSmoothMarkedVoxels(double* values, const std::uint8_t* marks, const int dims[3],
                           float radius, float secondRadius) {
  if (!values || !marks || !dims || dims[0] <= 0 || dims[1] <= 0 || dims[2] <= 0) return;
  if (radius > 0.f) SmoothPass(values, marks, dims, radius);
  if (secondRadius > 0.f) SmoothPass(values, marks, dims, secondRadius);
}

bool GpuEditVolumeByMesh(float, float, float, bool, vtkPolyData*, vtkImageData*,
                         vtkLinearTransform*, double, int, vtkPolyData*) {
  qWarning("GpuEditVolumeByMesh: no processor version of this edit; the volume is unchanged");
  return false;
}
