// Fuzzes the panoramic shape file reader with arbitrary bytes.  A read either fails and leaves
// the shape as it was, or gives a shape of 2 to 500 finite points with positive sizes that
// survives the round trip: written and read back, it gives the same bytes.
#include "TCPRShapeFile.h"

#include <QByteArray>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_cpr_shape_file: %s\n", what);
  std::abort();
}

bool Usable(const std::optional<double>& size) {
  return !size || (std::isfinite(*size) && *size > 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
  TCPRShapeFile shape;
  shape.points = {{1, 2}};
  QString error;
  if (!shape.FromBytes(bytes, &error)) {
    if (error.isEmpty()) Fail("refused without a reason");
    if (shape.points.size() != 1) Fail("a refused file changed the shape");
    return 0;
  }
  if (shape.points.size() < 2 || shape.points.size() > TCPRShapeFile::kMaxPoints) {
    Fail("point count out of range");
  }
  for (const auto& p : shape.points) {
    if (!std::isfinite(p[0]) || !std::isfinite(p[1])) Fail("a point is not finite");
  }
  if (!Usable(shape.width) || !Usable(shape.height) || !Usable(shape.scale)) Fail("bad size");
  const QByteArray written = shape.ToBytes();
  TCPRShapeFile again;
  if (!again.FromBytes(written, &error)) Fail("a written shape cannot be read");
  if (again.ToBytes() != written) Fail("the round trip changed the bytes");
  return 0;
}
