/*
 * Cuts a graft's volume and mask down to the box of voxels that differ from the grid's first
 * voxel, widened by a border. One pass over both arrays finds the box, CopyBox then copies it out
 * of each, and the label is changed only once both copies exist. Every return of 0 before that
 * point leaves the label untouched.
 */
#include "xGraftGridCrop.h"

#include "xVolumeLabel.h"

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The values of `source` in the box lo..hi (inclusive), as an image of its own on the same
// spacing whose origin lies on the box's first voxel.
vtkSmartPointer<vtkImageData> CopyBox(vtkImageData* source, const double* values, const std::array<int, 3>& lo,
                                      const std::array<int, 3>& hi) {
  int dims[3];
  double spacing[3], origin[3];
  source->GetDimensions(dims);
  source->GetSpacing(spacing);
  source->GetOrigin(origin);
  auto box = vtkSmartPointer<vtkImageData>::New();
  box->SetDimensions(hi[0] - lo[0] + 1, hi[1] - lo[1] + 1, hi[2] - lo[2] + 1);
  box->SetSpacing(spacing);
  box->SetOrigin(origin[0] + lo[0] * spacing[0], origin[1] + lo[1] * spacing[1], origin[2] + lo[2] * spacing[2]);
  box->AllocateScalars(VTK_DOUBLE, 1);
  double* out = static_cast<double*>(box->GetScalarPointer());
  const std::size_t row = std::size_t(hi[0] - lo[0] + 1);
  for (int z = lo[2]; z <= hi[2]; ++z)
    for (int y = lo[1]; y <= hi[1]; ++y) {
      // Rows are contiguous with x running fastest, so one offset finds a row: in a grid 10 wide
      // and 8 deep, lo[0] = 2, y = 3, z = 1 gives 2 + 10 * (3 + 8 * 1) = 112.
      const double* from = values + lo[0] + vtkIdType(dims[0]) * (y + vtkIdType(dims[1]) * z);
      std::memcpy(out, from, row * sizeof(double));
      out += row;
    }
  return box;
}

}  // namespace

vtkIdType CropGraftGrid(xVolumeLabel& graft, int border) {
  const double* values = graft.GetVolumeValues();
  const double* mask = graft.GetMaskValues();
  vtkImageData* volume = graft.GetVolume();
  vtkImageData* volumeMask = graft.GetVolumeMask();
  if (!values || !mask || volumeMask->GetNumberOfPoints() != volume->GetNumberOfPoints()) return 0;
  int dims[3];
  volume->GetDimensions(dims);
  int maskDims[3];
  volumeMask->GetDimensions(maskDims);
  if (!std::equal(dims, dims + 3, maskDims)) return 0;

  // Compared as bytes: a far value is one value written everywhere, and a NaN differs from it.
  const double farValue = values[0], farMask = mask[0];
  // The box starts inverted, so the first differing voxel sets both corners, and hi[0] still at -1
  // after the scan means none was found.
  std::array<int, 3> lo{dims[0], dims[1], dims[2]}, hi{-1, -1, -1};
  vtkIdType at = 0;
  for (int z = 0; z < dims[2]; ++z)
    for (int y = 0; y < dims[1]; ++y)
      for (int x = 0; x < dims[0]; ++x, ++at) {
        if (std::memcmp(&values[at], &farValue, sizeof(double)) == 0 &&
            std::memcmp(&mask[at], &farMask, sizeof(double)) == 0)
          continue;
        lo = {std::min(lo[0], x), std::min(lo[1], y), std::min(lo[2], z)};
        hi = {std::max(hi[0], x), std::max(hi[1], y), std::max(hi[2], z)};
      }
  if (hi[0] < 0) return 0;
  border = std::max(border, 0);
  for (int a = 0; a < 3; ++a) {
    // A border of 2 round 1..6 on an axis of 8 voxels gives 0..7: both ends stop at the grid.
    lo[a] = std::max(lo[a] - border, 0);
    hi[a] = std::min(hi[a] + border, dims[a] - 1);
  }
  const vtkIdType kept = vtkIdType(hi[0] - lo[0] + 1) * (hi[1] - lo[1] + 1) * (hi[2] - lo[2] + 1);
  const vtkIdType all = graft.GetVoxelCount();
  if (kept == all) return 0;

  // Both boxes are copied while values and mask still describe the full grid, before SetVolumeFrom
  // gives the label its new volume.
  const vtkSmartPointer<vtkImageData> keptVolume = CopyBox(volume, values, lo, hi);
  const vtkSmartPointer<vtkImageData> keptMask = CopyBox(volumeMask, mask, lo, hi);
  if (!graft.SetVolumeFrom(keptVolume)) return 0;
  graft.GetVolumeMask()->DeepCopy(keptMask);
  return all - kept;
}
