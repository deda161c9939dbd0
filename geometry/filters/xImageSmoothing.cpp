#include "xImageSmoothing.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkSMPTools.h>

#include <vector>

namespace {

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
        for (vtkIdType x = 2; x <= nx - 3; ++x) {
          const vtkIdType i = x * sx + y * sy + z * sz;
          const double near = static_cast<double>(copy[i - sx]) + copy[i + sx] + copy[i - sy] + copy[i + sy] +
                              copy[i - sz] + copy[i + sz];
          const double far = static_cast<double>(copy[i - 2 * sx]) + copy[i + 2 * sx] + copy[i - 2 * sy] +
                             copy[i + 2 * sy] + copy[i - 2 * sz] + copy[i + 2 * sz];
          const double s = (6.0 * copy[i] + 3.0 * near + far) / 30.0;
          if (weights) {
            const double w = weights[i];
            values[i] = static_cast<T>((1.0 - w) * copy[i] + w * s);
          } else {
            values[i] = static_cast<T>(s);
          }
        }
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
