#include "xVolumeLabel.h"

#include <algorithm>
#include <cmath>
#include <limits>

void xVolumeLabel::SetTransparency(double value) {
  if (std::isfinite(value)) transparency = std::clamp(value, 0.0, 1.0);
}

bool xVolumeLabel::SetGrid(const int dimensions[3], const double spacing_[3], const double origin_[3]) {
  std::size_t count = 1;
  for (int i = 0; i < 3; ++i) {
    if (dimensions[i] <= 0 || !(spacing_[i] > 0) || !std::isfinite(spacing_[i]) || !std::isfinite(origin_[i]))
      return false;
    // A grid whose voxel count does not fit is refused, not wrapped.
    if (count > std::numeric_limits<std::size_t>::max() / static_cast<std::size_t>(dimensions[i])) return false;
    count *= static_cast<std::size_t>(dimensions[i]);
  }
  voxels.assign(count, 0.0f);
  mask.assign(count, 0);
  for (int i = 0; i < 3; ++i) {
    dims[i] = dimensions[i];
    spacing[i] = spacing_[i];
    origin[i] = origin_[i];
  }
  return true;
}

void xVolumeLabel::GetDimensions(int out[3]) const { std::copy(dims, dims + 3, out); }
void xVolumeLabel::GetSpacing(double out[3]) const { std::copy(spacing, spacing + 3, out); }
void xVolumeLabel::GetOrigin(double out[3]) const { std::copy(origin, origin + 3, out); }

void xVolumeLabel::SetOffset(int which, double value) {
  if (which >= 0 && which < 2 && std::isfinite(value)) offsets[which] = value;
}
