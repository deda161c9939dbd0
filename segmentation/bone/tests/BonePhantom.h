#pragma once
// Small working-grid images for the bone segmentation tests: a signed 16-bit CT, unsigned 8-bit
// seeds and mask on one grid.

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <cstdint>
#include <cstring>
#include <functional>

inline vtkSmartPointer<vtkImageData> MakeGridImage(int nx, int ny, int nz, int type, double spacing = 0.5) {
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(nx, ny, nz);
  image->SetSpacing(spacing, spacing, spacing);
  image->AllocateScalars(type, 1);
  std::memset(image->GetScalarPointer(), 0, std::size_t(image->GetNumberOfPoints()) * std::size_t(image->GetScalarSize()));
  return image;
}

template <typename T>
T& Voxel(vtkImageData* image, int x, int y, int z) {
  return *static_cast<T*>(image->GetScalarPointer(x, y, z));
}

inline void FillCt(vtkImageData* ct, const std::function<std::int16_t(int, int, int)>& value) {
  int d[3];
  ct->GetDimensions(d);
  for (int z = 0; z < d[2]; ++z)
    for (int y = 0; y < d[1]; ++y)
      for (int x = 0; x < d[0]; ++x) Voxel<std::int16_t>(ct, x, y, z) = value(x, y, z);
}
