/*
 * Reads a project's volume header back from its XML store and refuses one that describes no usable
 * volume. Dimensions and voxel sizes are checked first, because the voxel count and the far edges
 * are computed from them. The window is optional and never fails the read.
 */
#include "ProjectHeader.h"

#include "CXml.h"

#include <climits>
#include <cmath>

std::optional<TProjectHeader> ReadProjectHeader(const CXml& store, QString* reason) {
  auto fail = [reason](const char* text) -> std::optional<TProjectHeader> {
    if (reason) *reason = QString::fromLatin1(text);
    return std::nullopt;
  };
  TProjectHeader header;
  for (int i = 0; i < 3; ++i) {
    // References into the header, so the lookups below fill it directly; a lookup answers 0 on
    // success.
    int& d = header.dims[static_cast<size_t>(i)];
    double& mm = header.spacing[static_cast<size_t>(i)];
    if (store.GetIntData(QStringLiteral("DIM_%1").arg(i), d) != 0 || d < 1 ||
        store.GetDoubleData(QStringLiteral("MM_%1").arg(i), mm) != 0 || !std::isfinite(mm) || !(mm > 0)) {
      return fail("The volume header (DIM_0..2, MM_0..2) is missing or invalid.");
    }
  }
  // The product is formed in 64 bits: 2048 x 2048 x 512 gives 2147483648, one above INT_MAX, and
  // is refused.
  if (header.VoxelCount() > INT_MAX) return fail("The volume header (DIM_0..2, MM_0..2) is missing or invalid.");
  for (int i = 0; i < 3; ++i) {
    double value = 0;
    if (store.GetDoubleData(QStringLiteral("OFFSET_%1").arg(i), value) != 0) value = 0;  // absent: 0
    const size_t k = static_cast<size_t>(i);
    // The far edge of the volume must be a number too: slice positions run up to it.
    const double far = value + header.dims[k] * header.spacing[k];
    if (!std::isfinite(value) || !std::isfinite(far)) return fail("The volume header's position (OFFSET_0..2) is invalid.");
    header.offset[k] = value;
  }
  int value = 0;
  // An absent key leaves the optional empty, so the caller can tell it from a stored 0.
  if (store.GetIntData("WW", value) == 0) header.windowWidth = value;
  if (store.GetIntData("WL", value) == 0) header.windowLevel = value;
  return header;
}
