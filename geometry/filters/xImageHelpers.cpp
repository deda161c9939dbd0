/*
 * Converts between voxel indices and world points, samples volumes, and copies or rewrites their
 * scalars through raw pointers. The double-only operations get their pointer from DoubleValues,
 * whose null answer for missing or other scalars makes them do nothing. Copies and swaps go
 * bytewise through CopyBytes and SwapBytes. Writing through a raw pointer bypasses VTK's change
 * tracking, so the scalars are marked Modified afterwards; without that, a pipeline would keep
 * showing old results.
 */
#include "xImageHelpers.h"

#include "xRoundHalfAway.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkSMPTools.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

vtkDataArray* Scalars(vtkImageData* image) {
  return image ? image->GetPointData()->GetScalars() : nullptr;
}

// The double values of a one-or-more-component double image, or null.
double* DoubleValues(vtkImageData* image, vtkIdType* count = nullptr) {
  vtkDataArray* s = Scalars(image);
  if (!s || s->GetDataType() != VTK_DOUBLE) return nullptr;
  if (count) *count = s->GetNumberOfValues();
  return static_cast<double*>(s->GetVoidPointer(0));
}

// CopyImageData moves values of these four types only. For another type its copy mode still lays
// out and allocates the target, but fills nothing and answers false.
bool CopyableType(int type) {
  return type == VTK_UNSIGNED_CHAR || type == VTK_SHORT || type == VTK_FLOAT || type == VTK_DOUBLE;
}

// Chunks are cut at byte positions, so one may start in the middle of a value; the result is still
// whole because each byte belongs to exactly one chunk. The two buffers must not overlap, as
// memcpy requires.
void CopyBytes(const void* from, void* to, vtkIdType bytes) {
  const auto* in = static_cast<const unsigned char*>(from);
  auto* out = static_cast<unsigned char*>(to);
  vtkSMPTools::For(0, bytes, 1 << 20, [&](vtkIdType b, vtkIdType e) {
    std::memcpy(out + b, in + b, static_cast<size_t>(e - b));
  });
}

void SwapBytes(void* a, void* b, vtkIdType bytes) {
  auto* x = static_cast<unsigned char*>(a);
  auto* y = static_cast<unsigned char*>(b);
  vtkSMPTools::For(0, bytes, 1 << 20, [&](vtkIdType f, vtkIdType e) {
    std::swap_ranges(x + f, x + e, y + f);
  });
}

}  // namespace

bool VoxelIndexToWorld(vtkImageData* image, const int index[3], double point[3]) {
  if (!image) return false;
  const double* origin = image->GetOrigin();
  const double* spacing = image->GetSpacing();
  const int* dims = image->GetDimensions();
  bool inside = true;
  for (int a = 0; a < 3; ++a) {
    // Computed before the range test, so an index outside the grid still gets its extrapolated
    // position.
    point[a] = index[a] * spacing[a] + origin[a];
    if (index[a] < 0 || index[a] > dims[a] - 1) inside = false;
  }
  return inside;
}

bool WorldToVoxelIndex(vtkImageData* image, const double point[3], int index[3]) {
  if (!image) return false;
  const double* origin = image->GetOrigin();
  const double* spacing = image->GetSpacing();
  const int* dims = image->GetDimensions();
  bool inside = true;
  for (int a = 0; a < 3; ++a) {
    // Rounding gives a voxel half a spacing on either side. With origin 0 and spacing 0.5, 1.2
    // becomes 2.4 and so index 2, 1.25 becomes 2.5 and so index 3, and -0.2 still belongs to voxel
    // 0.
    const double i = RoundHalfAway((point[a] - origin[a]) / spacing[a]);
    // A value an int cannot hold (not finite, or a zero spacing) is no voxel at all.
    index[a] = std::isfinite(i) && std::abs(i) < 1e9 ? static_cast<int>(i) : -1;
    if (index[a] < 0 || index[a] > dims[a] - 1) inside = false;
  }
  return inside;
}

double SampleTrilinear(double point[3], const double* values, const double spacing[3],
                       const int dimensions[3], double outsideValue) {
  int f[3];
  double t[3];
  for (int a = 0; a < 3; ++a) {
    point[a] /= spacing[a];
    const double fl = std::floor(point[a]);
    // The negated comparison also catches NaN. Leaving before the cast keeps f within 0 ..
    // dimension - 2, so the upper neighbour read below exists: with 10 samples, 8.5 blends samples
    // 8 and 9, while 9.0 gives outsideValue.
    if (!(fl >= 0.0) || fl + 1 >= dimensions[a]) return outsideValue;
    f[a] = static_cast<int>(fl);
    t[a] = point[a] - fl;
  }
  const vtkIdType nx = dimensions[0];
  const vtkIdType nxy = nx * dimensions[1];
  const vtkIdType base = f[0] + f[1] * nx + f[2] * nxy;
  double result = 0.0;
  // Bits 0, 1 and 2 of k pick the lower or upper neighbour in x, y and z, and the eight weights
  // sum to 1. For t = (0.25, 0, 0) only k = 0 and k = 1 carry weight, 0.75 and 0.25.
  for (int k = 0; k < 8; ++k) {
    const int dx = k & 1, dy = (k >> 1) & 1, dz = (k >> 2) & 1;
    const double w = (dx ? t[0] : 1.0 - t[0]) * (dy ? t[1] : 1.0 - t[1]) * (dz ? t[2] : 1.0 - t[2]);
    result += w * values[base + dx + dy * nx + dz * nxy];
  }
  return result;
}

// The image must not be null here or in GetMinSpacing.
double GetMaxSpacing(vtkImageData* image) {
  const double* s = image->GetSpacing();
  return std::max({s[0], s[1], s[2]});
}

double GetMinSpacing(vtkImageData* image) {
  const double* s = image->GetSpacing();
  return std::min({s[0], s[1], s[2]});
}

void AllocateImageLike(vtkImageData* source, vtkImageData* target, int scalarType,
                       int components) {
  if (!source || !target || components < 1) return;
  target->SetOrigin(source->GetOrigin());
  target->SetSpacing(source->GetSpacing());
  // Copying the extent rather than the dimensions keeps a first index other than 0.
  // AllocateScalars sizes the array from it, so it has to come first, and does not initialise the
  // values: the caller must write them before reading.
  target->SetExtent(source->GetExtent());
  target->AllocateScalars(scalarType, components);
}

bool CopyImageData(vtkImageData* source, vtkImageData* target, bool swap) {
  if (!source || !target || source == target) return false;
  vtkDataArray* from = Scalars(source);
  if (!swap) {
    target->SetOrigin(source->GetOrigin());
    target->SetSpacing(source->GetSpacing());
    target->SetExtent(source->GetExtent());
    if (!from) {
      // The old array would no longer match the new layout, so the target ends up without scalars,
      // like the source.
      target->GetPointData()->SetScalars(nullptr);
      target->Modified();
      return false;
    }
    target->AllocateScalars(from->GetDataType(), from->GetNumberOfComponents());
    vtkDataArray* to = Scalars(target);
    const bool copied = CopyableType(from->GetDataType());
    if (copied) CopyBytes(from->GetVoidPointer(0), to->GetVoidPointer(0), from->GetNumberOfValues() * from->GetDataTypeSize());
    to->Modified();
    target->Modified();
    return copied;
  }
  // Exchanging values of images of unequal sizes would run past the smaller one's end.
  vtkDataArray* to = Scalars(target);
  // Equal value counts are enough, whatever the dimensions: one-component images of 4 x 3 x 2 and
  // 6 x 2 x 2 voxels exchange their 24 values.
  if (!from || !to || from->GetDataType() != to->GetDataType() || !CopyableType(from->GetDataType()) ||
      from->GetNumberOfValues() != to->GetNumberOfValues())
    return false;
  SwapBytes(from->GetVoidPointer(0), to->GetVoidPointer(0), from->GetNumberOfValues() * from->GetDataTypeSize());
  from->Modified();
  to->Modified();
  source->Modified();
  target->Modified();
  return true;
}

bool CopyDoubleScalars(vtkImageData* source, vtkImageData* target, bool swap) {
  vtkIdType n = 0, m = 0;
  double* from = DoubleValues(source, &n);
  double* to = DoubleValues(target, &m);
  // Two images can share one scalar array; from == to catches that before the byte helpers get
  // overlapping buffers.
  if (!from || !to || from == to || n != m) return false;
  if (swap) {
    SwapBytes(from, to, n * static_cast<vtkIdType>(sizeof(double)));
    Scalars(source)->Modified();
  } else {
    CopyBytes(from, to, n * static_cast<vtkIdType>(sizeof(double)));
  }
  Scalars(target)->Modified();
  return true;
}

void NegateImage(vtkImageData* image) {
  if (!image || image->GetNumberOfPoints() == 0) return;
  vtkDataArray* scalars = Scalars(image);
  if (!scalars) return;
  if (double* v = DoubleValues(image)) {
    vtkSMPTools::For(0, scalars->GetNumberOfValues(), [v](vtkIdType b, vtkIdType e) {
      for (vtkIdType i = b; i < e; ++i) v[i] = -1.0 * v[i];
    });
  } else {
    const int components = scalars->GetNumberOfComponents();
    // Other scalar types go through the array's own accessors, which convert to and from double.
    // Splitting by tuple leaves each component to one thread.
    vtkSMPTools::For(0, scalars->GetNumberOfTuples(), [&](vtkIdType b, vtkIdType e) {
      for (vtkIdType t = b; t < e; ++t)
        for (int c = 0; c < components; ++c) scalars->SetComponent(t, c, -1.0 * scalars->GetComponent(t, c));
    });
  }
  scalars->Modified();
}

void AddToImage(vtkImageData* image, double value) {
  vtkIdType n = 0;
  // n counts values, not voxels, so in an image with several components each of them is shifted.
  double* v = DoubleValues(image, &n);
  if (!v) return;
  vtkSMPTools::For(0, n, [v, value](vtkIdType b, vtkIdType e) {
    for (vtkIdType i = b; i < e; ++i) v[i] += value;
  });
  Scalars(image)->Modified();
}

void CombineImagesMinMax(vtkImageData* image, vtkImageData* other, bool takeMaximum) {
  if (!image || !other || image->GetNumberOfPoints() != other->GetNumberOfPoints()) return;
  vtkIdType n = 0, m = 0;
  double* a = DoubleValues(image, &n);
  const double* b = DoubleValues(other, &m);
  // Images with equal point counts can still differ in component count; n != m keeps the loop from
  // running past the shorter array.
  if (!a || !b || n != m) return;
  vtkSMPTools::For(0, n, [a, b, takeMaximum](vtkIdType f, vtkIdType e) {
    for (vtkIdType i = f; i < e; ++i) {
      if (takeMaximum ? a[i] < b[i] : b[i] < a[i]) a[i] = b[i];
    }
  });
  Scalars(image)->Modified();
}
