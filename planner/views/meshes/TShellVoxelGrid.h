#pragma once
// TShellVoxelGrid: the voxel geometry of a guide or tray shell volume, as every shell edit reads
// it: cell size per axis = extent / dimension (not extent / (dimension - 1)), voxel (i, j, k)
// centred at the minimum bound + (index + 0.5) x cell size, linear index i + nx j + nx ny k.
//
// A grid is valid only for a volume of double values with one value per voxel and a positive
// extent on every axis; the edits do nothing on anything else.

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkType.h>

#include <algorithm>
#include <array>
#include <cmath>

struct TShellVoxelGrid {
  std::array<int, 3> n{{0, 0, 0}};
  std::array<double, 3> min{{0, 0, 0}};
  std::array<double, 3> size{{0, 0, 0}};
  double diagonal = 0;     // length of the bounds' diagonal
  double* values = nullptr;  // nx ny nz doubles, the volume's own storage
  vtkDataArray* array = nullptr;

  explicit TShellVoxelGrid(vtkImageData* volume) {
    if (!volume) return;
    vtkDataArray* scalars = volume->GetPointData()->GetScalars();
    if (!scalars || scalars->GetDataType() != VTK_DOUBLE || scalars->GetNumberOfComponents() != 1) return;
    int dims[3];
    volume->GetDimensions(dims);
    double bounds[6];
    volume->GetBounds(bounds);
    double squared = 0;
    for (int a = 0; a < 3; ++a) {
      const double extent = bounds[2 * a + 1] - bounds[2 * a];
      if (dims[a] < 1 || !(extent > 0) || !std::isfinite(extent)) return;
      n[a] = dims[a];
      min[a] = bounds[2 * a];
      size[a] = extent / dims[a];
      squared += extent * extent;
    }
    if (scalars->GetNumberOfTuples() != Count()) return;
    diagonal = std::sqrt(squared);
    array = scalars;
    values = static_cast<double*>(scalars->GetVoidPointer(0));
  }

  bool Valid() const { return values != nullptr; }
  vtkIdType Count() const { return static_cast<vtkIdType>(n[0]) * n[1] * n[2]; }
  double Smallest() const { return std::min({size[0], size[1], size[2]}); }
  vtkIdType Index(int i, int j, int k) const {
    return i + static_cast<vtkIdType>(n[0]) * (j + static_cast<vtkIdType>(n[1]) * k);
  }
  void Centre(int i, int j, int k, double out[3]) const {
    const int ijk[3] = {i, j, k};
    for (int a = 0; a < 3; ++a) out[a] = min[a] + (ijk[a] + 0.5) * size[a];
  }
  // The voxel a position falls in (coordinates truncated toward zero); false outside the volume.
  bool VoxelOf(const double p[3], int ijk[3]) const {
    for (int a = 0; a < 3; ++a) {
      const double c = std::trunc((p[a] - min[a]) / size[a]);
      if (!(c >= 0) || c > n[a] - 1) return false;
      ijk[a] = static_cast<int>(c);
    }
    return true;
  }
  // The index a position would have on axis a, outside the volume too (clamped far outside so
  // that it stays an int).
  int UnclampedIndex(const double p[3], int a) const {
    double c = std::trunc((p[a] - min[a]) / size[a]);
    if (!std::isfinite(c)) c = c > 0 ? 1e9 : -1e9;
    return static_cast<int>(std::clamp(c, -1e9, 1e9));
  }
  // The volume's values changed in place.
  void Touch(vtkImageData* volume) const {
    array->Modified();
    volume->Modified();
  }
};
