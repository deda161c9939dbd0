#include "SubseriesInfo.h"

#include <algorithm>
#include <cmath>

SubseriesInfo::SubseriesInfo(int capacity)
    : sliceCapacity(std::max(capacity, 0)),
      slicePos(static_cast<size_t>(sliceCapacity)),
      sliceImage(static_cast<size_t>(sliceCapacity)) {}

bool SubseriesInfo::AddSlice(int imageIndex, double position) {
  for (int i = 0; i < sliceCount; ++i) {
    if (std::fabs(slicePos[static_cast<size_t>(i)] - position) < kSamePositionTolerance) return false;
  }
  // The split never offers more images than the series has; a full sub-series refuses rather
  // than writing past its arrays.
  if (sliceCount >= sliceCapacity) return false;
  slicePos[static_cast<size_t>(sliceCount)] = position;
  sliceImage[static_cast<size_t>(sliceCount)] = imageIndex;
  ++sliceCount;
  return true;
}

void SubseriesInfo::CopyPositions(double* out) const {
  std::copy(slicePos.begin(), slicePos.begin() + sliceCount, out);
}
