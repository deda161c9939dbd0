#include "xImageSmoothing.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkSMPTools.h>

#include <vector>

namespace {

// One run of n voxels from in (the previous iteration) into out; the branches stay outside the
// loop so that it vectorises.
template <class T>
void SmoothRow(const T* __restrict in, T* __restrict out, const float* __restrict weights, vtkIdType n,
               vtkIdType sx, vtkIdType sy, vtkIdType sz) {
  auto kernel = [&](vtkIdType i) {
    const double near = static_cast<double>(in[i - sx]) + in[i + sx] + in[i - sy] + in[i + sy] + in[i - sz] + in[i + sz];
    const double far = static_cast<double>(in[i - 2 * sx]) + in[i + 2 * sx] + in[i - 2 * sy] + in[i + 2 * sy] +
                       in[i - 2 * sz] + in[i + 2 * sz];
    return (6.0 * in[i] + 3.0 * near + far) / 30.0;
  };
  if (weights) {
    for (vtkIdType i = 0; i < n; ++i) {
      const double w = weights[i];
      out[i] = static_cast<T>((1.0 - w) * in[i] + w * kernel(i));
    }
  } else {
    for (vtkIdType i = 0; i < n; ++i) out[i] = static_cast<T>(kernel(i));
  }
}

template <class T>
void Smooth(vtkImageData* image, int scalarType, int iterations, const float* weights) {
  if (!image || iterations <= 0) return;
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  if (!scalars || scalars->GetDataType() != scalarType || scalars->GetNumberOfComponents() != 1) return;
  const int* dims = image->GetDimensions();
  const vtkIdType nx = dims[0], ny = dims[1], nz = dims[2];
  if (nx < 5 || ny < 5 || nz < 5) return;
  T* values = static_cast<T*>(scalars->GetVoidPointer(0));
  const vtkIdType count = nx * ny * nz;
  const vtkIdType sx = 1, sy = nx, sz = nx * ny;
  std::vector<T> scratch(static_cast<size_t>(count));
  for (int it = 0; it < iterations; ++it) {
    T* copy = scratch.data();
    vtkSMPTools::For(0, count, [&](vtkIdType b, vtkIdType e) {
      for (vtkIdType i = b; i < e; ++i) copy[i] = values[i];
    });
    // One range per (y, z) row of the inner block.
    const vtkIdType rows = (ny - 4) * (nz - 4);
    vtkSMPTools::For(0, rows, [&](vtkIdType b, vtkIdType e) {
      for (vtkIdType r = b; r < e; ++r) {
        const vtkIdType y = 2 + r % (ny - 4);
        const vtkIdType z = 2 + r / (ny - 4);
        const vtkIdType start = 2 * sx + y * sy + z * sz;
        SmoothRow<T>(copy + start, values + start, weights ? weights + start : nullptr, nx - 4, sx, sy, sz);
      }
    });
  }
  scalars->Modified();
}

}  // namespace

void SmoothImageMasked(vtkImageData* image, int iterations, const float* weights) {
  Smooth<double>(image, VTK_DOUBLE, iterations, weights);
}

void SmoothImageMaskedUChar(vtkImageData* image, int iterations, const float* weights) {
  Smooth<unsigned char>(image, VTK_UNSIGNED_CHAR, iterations, weights);
}
