#include "xImageSmoothing.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkSMPTools.h>

#include <algorithm>
#include <vector>

namespace {

// One run of n voxels of plane z into out, read from the previous iteration's planes z - 2 .. z + 2
// (pointers at the run's first voxel); the branches stay outside the loop so that it vectorises.
template <class T>
void SmoothRow(const T* __restrict zm2, const T* __restrict zm1, const T* __restrict c, const T* __restrict zp1,
               const T* __restrict zp2, T* __restrict out, const float* __restrict weights, vtkIdType n, vtkIdType sy,
               const xAxialKernel& k) {
  const double wc = k.centre, wn = k.near, wf = k.far, div = k.divisor;
  auto kernel = [&](vtkIdType i) {
    const double near = static_cast<double>(c[i - 1]) + c[i + 1] + c[i - sy] + c[i + sy] + zm1[i] + zp1[i];
    const double far = static_cast<double>(c[i - 2]) + c[i + 2] + c[i - 2 * sy] + c[i + 2 * sy] + zm2[i] + zp2[i];
    return (wc * c[i] + wn * near + wf * far) / div;
  };
  if (weights) {
    for (vtkIdType i = 0; i < n; ++i) {
      const double w = weights[i];
      out[i] = static_cast<T>((1.0 - w) * c[i] + w * kernel(i));
    }
  } else {
    for (vtkIdType i = 0; i < n; ++i) out[i] = static_cast<T>(kernel(i));
  }
}

// One iteration in place without a copy of the whole image.  The inner planes are split into
// slabs; each slab walks its planes upwards keeping copies of the last three planes it read
// before overwriting them, and reads its neighbours' edge planes from copies taken before any slab
// started, so the result does not depend on the order in which slabs run.
template <class T>
void SmoothOnce(T* values, const float* weights, vtkIdType nx, vtkIdType ny, vtkIdType nz, const xAxialKernel& kernel) {
  const vtkIdType plane = nx * ny;
  const vtkIdType first = 2, last = nz - 3;  // the planes that change
  const vtkIdType inner = last - first + 1;
  // One slab per thread, each at least 8 planes thick, so that the edge copies stay a small part.
  const vtkIdType threads = std::max(1, vtkSMPTools::GetEstimatedNumberOfThreads());
  const vtkIdType slabs = std::max<vtkIdType>(1, std::min<vtkIdType>(inner / 8, threads));
  std::vector<vtkIdType> begin(static_cast<size_t>(slabs + 1));
  for (vtkIdType k = 0; k <= slabs; ++k) begin[static_cast<size_t>(k)] = first + inner * k / slabs;
  // The two first and two last planes of every slab, as they were.
  std::vector<T> edges(static_cast<size_t>(slabs * 4 * plane));
  std::vector<T*> edgeOf(static_cast<size_t>(nz), nullptr);
  for (vtkIdType k = 0; k < slabs; ++k) {
    const vtkIdType b = begin[static_cast<size_t>(k)], e = begin[static_cast<size_t>(k + 1)];
    const vtkIdType picks[4] = {b, b + 1, e - 2, e - 1};
    for (int j = 0; j < 4; ++j) {
      const vtkIdType p = picks[j];
      if (p < b || p >= e || edgeOf[static_cast<size_t>(p)]) continue;
      T* copy = edges.data() + (k * 4 + j) * plane;
      edgeOf[static_cast<size_t>(p)] = copy;
    }
  }
  vtkSMPTools::For(0, nz, [&](vtkIdType b, vtkIdType e) {
    for (vtkIdType p = b; p < e; ++p)
      if (T* copy = edgeOf[static_cast<size_t>(p)]) std::copy(values + p * plane, values + (p + 1) * plane, copy);
  });
  vtkSMPTools::For(0, slabs, 1, [&](vtkIdType kb, vtkIdType ke) {
    std::vector<T> ring(static_cast<size_t>(3 * plane));
    for (vtkIdType k = kb; k < ke; ++k) {
      const vtkIdType b = begin[static_cast<size_t>(k)], e = begin[static_cast<size_t>(k + 1)];
      // The previous iteration's plane p while this slab works on plane z.
      auto original = [&](vtkIdType p, vtkIdType z) -> const T* {
        if (p < first || p > last) return values + p * plane;  // never written
        if (p >= b && p < e) return p <= z ? ring.data() + (p % 3) * plane : values + p * plane;
        return edgeOf[static_cast<size_t>(p)];
      };
      for (vtkIdType z = b; z < e; ++z) {
        std::copy(values + z * plane, values + (z + 1) * plane, ring.data() + (z % 3) * plane);
        const T* planes[5];
        for (int j = 0; j < 5; ++j) planes[j] = original(z - 2 + j, z);
        for (vtkIdType y = 2; y <= ny - 3; ++y) {
          const vtkIdType row = y * nx + 2;
          SmoothRow<T>(planes[0] + row, planes[1] + row, planes[2] + row, planes[3] + row, planes[4] + row,
                       values + z * plane + row, weights ? weights + z * plane + row : nullptr, nx - 4, nx, kernel);
        }
      }
    }
  });
}

template <class T>
void Smooth(vtkImageData* image, int scalarType, int iterations, const float* weights, const xAxialKernel& kernel) {
  if (!image || iterations <= 0) return;
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  if (!scalars || scalars->GetDataType() != scalarType || scalars->GetNumberOfComponents() != 1) return;
  const int* dims = image->GetDimensions();
  const vtkIdType nx = dims[0], ny = dims[1], nz = dims[2];
  if (nx < 5 || ny < 5 || nz < 5) return;
  T* values = static_cast<T*>(scalars->GetVoidPointer(0));
  for (int it = 0; it < iterations; ++it) SmoothOnce<T>(values, weights, nx, ny, nz, kernel);
  scalars->Modified();
}

}  // namespace

void SmoothImageMasked(vtkImageData* image, int iterations, const float* weights) {
  Smooth<double>(image, VTK_DOUBLE, iterations, weights, xAxialKernel{6, 3, 1, 30});
}

void SmoothImageAxial(vtkImageData* image, int iterations, const xAxialKernel& kernel) {
  if (!(kernel.divisor != 0)) return;
  Smooth<double>(image, VTK_DOUBLE, iterations, nullptr, kernel);
}

void SmoothImageMaskedUChar(vtkImageData* image, int iterations, const float* weights) {
  Smooth<unsigned char>(image, VTK_UNSIGNED_CHAR, iterations, weights, xAxialKernel{6, 3, 1, 30});
}
