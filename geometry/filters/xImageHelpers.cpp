#include "xImageHelpers.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkSMPTools.h>

#include <cmath>
#include <cstring>

void AllocateImageLike(vtkImageData* source, vtkImageData* target, int scalarType,
                       int components) {
  if (!source || !target || components < 1) return;
  target->SetOrigin(source->GetOrigin());
  target->SetSpacing(source->GetSpacing());
  target->SetExtent(source->GetExtent());
  target->AllocateScalars(scalarType, components);
}

void CopyImageData(vtkImageData* source, vtkImageData* target, bool scalarsOnly) {
  if (!source || !target || source == target) return;
  vtkDataArray* from = source->GetPointData()->GetScalars();
  if (!scalarsOnly) {
    target->SetOrigin(source->GetOrigin());
    target->SetSpacing(source->GetSpacing());
    target->SetExtent(source->GetExtent());
    if (!from) {
      target->GetPointData()->SetScalars(nullptr);
      return;
    }
    target->AllocateScalars(from->GetDataType(), from->GetNumberOfComponents());
  }
  vtkDataArray* to = target->GetPointData()->GetScalars();
  if (!from || !to || from->GetDataType() != to->GetDataType() ||
      from->GetNumberOfValues() != to->GetNumberOfValues())
    return;
  const vtkIdType bytes = from->GetNumberOfValues() * from->GetDataTypeSize();
  const auto* in = static_cast<const unsigned char*>(from->GetVoidPointer(0));
  auto* out = static_cast<unsigned char*>(to->GetVoidPointer(0));
  vtkSMPTools::For(0, bytes, 1 << 20, [&](vtkIdType b, vtkIdType e) {
    std::memcpy(out + b, in + b, static_cast<size_t>(e - b));
  });
  to->Modified();
}

void NegateImageScalars(vtkImageData* image) {
  if (!image || image->GetNumberOfPoints() == 0) return;
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  if (!scalars) return;
  const vtkIdType n = scalars->GetNumberOfValues();
  const int components = scalars->GetNumberOfComponents();
  vtkSMPTools::For(0, n, [&](vtkIdType b, vtkIdType e) {
    for (vtkIdType v = b; v < e; ++v)
      scalars->SetComponent(v / components, static_cast<int>(v % components),
                            -1.0 * scalars->GetComponent(v / components, static_cast<int>(v % components)));
  });
  scalars->Modified();
}

bool VoxelIndexToCenter(vtkImageData* image, const int index[3], double point[3]) {
  if (!image) return false;
  const double* origin = image->GetOrigin();
  const double* spacing = image->GetSpacing();
  const int* extent = image->GetExtent();
  bool inside = true;
  for (int a = 0; a < 3; ++a) {
    point[a] = index[a] * spacing[a] + origin[a];
    if (index[a] < extent[2 * a] || index[a] > extent[2 * a + 1]) inside = false;
  }
  return inside;
}

bool WorldToVoxelIndex(vtkImageData* image, const double point[3], int index[3]) {
  if (!image || image->GetNumberOfPoints() == 0) return false;
  const double* origin = image->GetOrigin();
  const double* spacing = image->GetSpacing();
  const int* extent = image->GetExtent();
  int found[3];
  for (int a = 0; a < 3; ++a) {
    if (spacing[a] == 0.0 || !std::isfinite(point[a])) return false;
    const double i = std::floor((point[a] - origin[a]) / spacing[a] + 0.5);
    if (i < extent[2 * a] || i > extent[2 * a + 1]) return false;
    found[a] = static_cast<int>(i);
  }
  for (int a = 0; a < 3; ++a) index[a] = found[a];
  return true;
}
