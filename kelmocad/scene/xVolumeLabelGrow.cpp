// TBB before Qt: Qt's emit macro breaks its headers.
#include <tbb/parallel_for.h>

#include "xVolumeLabelGrow.h"

#include "xVolumeLabel.h"

#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct Extent {
  int lo[3];
  int hi[3];
};

// The voxel indices (in the old grid) of the smallest aligned grid holding both the old one and
// the box; false for a box that is not finite.
bool GrownExtent(const xVolumeLabel& label, const double bounds[6], Extent& out) {
  int dims[3];
  double spacing[3], origin[3];
  label.GetDimensions(dims);
  label.GetSpacing(spacing);
  label.GetOrigin(origin);
  for (int i = 0; i < 3; ++i) {
    const double low = (bounds[2 * i] - origin[i]) / spacing[i];
    const double high = (bounds[2 * i + 1] - origin[i]) / spacing[i];
    // Far beyond any grid that could be held: refused rather than overflowing the indices.
    if (!std::isfinite(low) || !std::isfinite(high) || std::fabs(low) > 1e7 || std::fabs(high) > 1e7 || high < low)
      return false;
    out.lo[i] = std::min(0, int(std::floor(low)));
    out.hi[i] = std::max(dims[i] - 1, int(std::ceil(high)));
  }
  return true;
}

// A copy of the image on the grown grid: the old values at their places, `fill` elsewhere.
vtkSmartPointer<vtkImageData> Widened(vtkImageData* image, const Extent& extent, double fill) {
  int dims[3], grown[3];
  double spacing[3], origin[3], grownOrigin[3];
  image->GetDimensions(dims);
  image->GetSpacing(spacing);
  image->GetOrigin(origin);
  for (int i = 0; i < 3; ++i) {
    grown[i] = extent.hi[i] - extent.lo[i] + 1;
    grownOrigin[i] = origin[i] + extent.lo[i] * spacing[i];
  }
  auto out = vtkSmartPointer<vtkImageData>::New();
  out->SetDimensions(grown);
  out->SetSpacing(spacing);
  out->SetOrigin(grownOrigin);
  out->AllocateScalars(VTK_DOUBLE, 1);
  auto* to = static_cast<double*>(out->GetScalarPointer());
  const auto* from = static_cast<const double*>(image->GetScalarPointer());
  const vtkIdType gx = grown[0], gxy = vtkIdType(grown[0]) * grown[1];
  const vtkIdType nx = dims[0], nxy = vtkIdType(dims[0]) * dims[1];
  tbb::parallel_for(0, grown[2], [&](int z) {
    double* plane = to + z * gxy;
    std::fill(plane, plane + gxy, fill);
    const int oz = z + extent.lo[2];
    if (oz < 0 || oz >= dims[2]) return;
    for (int y = 0; y < dims[1]; ++y) {
      const double* row = from + oz * nxy + y * nx;
      std::copy(row, row + nx, plane + (y - extent.lo[1]) * gx - extent.lo[0]);
    }
  });
  return out;
}

}  // namespace

double VolumeLabelNeutralMaskValue(const xVolumeLabel& label) {
  // ApplyVolumeMask limits where s x mask < 2 x spacing: the value stays above that.
  const double s = label.GetFlipIntensities() ? -1.0 : 1.0;
  double highest = 4.0 * label.GetMaxSpacing();
  const double* mask = label.GetMaskValues();
  const vtkIdType n = mask ? label.GetVolumeMask()->GetNumberOfPoints() : 0;
  for (vtkIdType i = 0; i < n; ++i) highest = std::max(highest, s * mask[i]);
  return s * highest;
}

bool VolumeLabelHoldsBox(const xVolumeLabel& label, const double bounds[6]) {
  if (label.GetVoxelCount() == 0) return false;
  Extent extent{};
  if (!GrownExtent(label, bounds, extent)) return false;
  int dims[3];
  label.GetDimensions(dims);
  for (int i = 0; i < 3; ++i)
    if (extent.lo[i] < 0 || extent.hi[i] > dims[i] - 1) return false;
  return true;
}

bool GrowVolumeLabelToHold(xVolumeLabel& label, const double bounds[6]) {
  const double* values = label.GetVolumeValues();
  if (!values || VolumeLabelHoldsBox(label, bounds)) return false;
  Extent extent{};
  if (!GrownExtent(label, bounds, extent)) return false;
  vtkIdType count = 1;
  for (int i = 0; i < 3; ++i) {
    const vtkIdType n = vtkIdType(extent.hi[i]) - extent.lo[i] + 1;
    // The same limit the label's own grid keeps.
    if (count > (vtkIdType(1) << 40) / n) return false;
    count *= n;
  }
  // The material lies above 0 under either flag; the new voxels take the old grid's farthest
  // outside value, at least two voxels out.
  const double range = 2.0 * label.GetMaxSpacing();
  const vtkIdType n = label.GetVoxelCount();
  double lowest = -range;
  for (vtkIdType i = 0; i < n; ++i) lowest = std::min(lowest, values[i]);
  vtkImageData* volume = label.GetVolume();
  vtkImageData* mask = label.GetVolumeMask();
  const double* maskValues = label.GetMaskValues();
  int dims[3], maskDims[3];
  volume->GetDimensions(dims);
  mask->GetDimensions(maskDims);
  const bool maskMatches = maskValues && std::equal(dims, dims + 3, maskDims);
  vtkSmartPointer<vtkImageData> grownMask;
  if (maskMatches) grownMask = Widened(mask, extent, VolumeLabelNeutralMaskValue(label));
  vtkSmartPointer<vtkImageData> grownVolume = Widened(volume, extent, lowest);
  volume->DeepCopy(grownVolume);
  if (grownMask) mask->DeepCopy(grownMask);
  label.ResizeWorkVector();
  return true;
}
