// Fuzzes the project header reader (the volume keys at the top of a project store) with
// arbitrary bytes.  A read either fails with a reason, or gives a volume a loader can hold: every
// dimension at least 1, at most INT_MAX voxels, positive finite voxel sizes and finite positions
// up to the far edge; and a header that was read survives the round trip through the keys the
// volume writes.
#include "CXml.h"
#include "ProjectHeader.h"

#include <QByteArray>
#include <QString>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_project_header: %s\n", what);
  std::abort();
}

// The keys as TRawData::WriteProjectHeader writes them.
void Write(const TProjectHeader& h, CXml& store) {
  for (int i = 0; i < 3; ++i) {
    const size_t k = static_cast<size_t>(i);
    store.SetIntData(QStringLiteral("DIM_%1").arg(i), h.dims[k]);
    store.SetDoubleData(QStringLiteral("MM_%1").arg(i), h.spacing[k]);
  }
  store.SetIntData(QStringLiteral("WW"), h.windowWidth.value_or(0));
  store.SetIntData(QStringLiteral("WL"), h.windowLevel.value_or(0));
  for (int i = 0; i < 3; ++i) store.SetDoubleData(QStringLiteral("OFFSET_%1").arg(i), h.offset[size_t(i)]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t(1) << 22)) return 0;
  CXml store;
  try {
    if (store.LoadFromData(QByteArray(reinterpret_cast<const char*>(data), int(size))) != 0) return 0;
  } catch (const std::exception&) {
    return 0;  // a value too large to hold: the loader's store reports it
  }
  QString reason;
  const auto header = ReadProjectHeader(store, &reason);
  if (!header) {
    if (reason.isEmpty()) Fail("refused without a reason");
    return 0;
  }
  for (size_t k = 0; k < 3; ++k) {
    if (header->dims[k] < 1) Fail("a dimension below 1");
    if (!std::isfinite(header->spacing[k]) || !(header->spacing[k] > 0)) Fail("a bad voxel size");
    if (!std::isfinite(header->offset[k])) Fail("a position that is not finite");
    // The loader places slice k at offset + k * voxel size.
    if (!std::isfinite(header->offset[k] + (header->dims[k] - 1) * header->spacing[k])) Fail("the far edge is not finite");
  }
  if (header->VoxelCount() > INT_MAX) Fail("too many voxels");

  CXml written;
  Write(*header, written);
  const auto again = ReadProjectHeader(written, &reason);
  if (!again || again->dims != header->dims) Fail("a written header does not read back");
  if (header->windowWidth && again->windowWidth != header->windowWidth) Fail("the window changed");
  return 0;
}
