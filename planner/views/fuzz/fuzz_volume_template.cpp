// Fuzzes the volume-template reader (".3dv", a CXml store) with arbitrary bytes.  A read either
// fails with a reason and leaves the template as it was, or gives at most kMaxPoints points with
// alpha and colours in 0..1 and a finite opacity, and a template that was read survives the round
// trip: written, read back and written again, it gives the same bytes.
#include "CXml.h"
#include "TVolumeTemplate.h"

#include <QByteArray>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_volume_template: %s\n", what);
  std::abort();
}

bool Unit(double v) { return std::isfinite(v) && v >= 0 && v <= 1; }

QByteArray Written(const TVolumeTemplate& t) {
  CXml store;
  t.Write(store);
  QByteArray bytes;
  if (store.SaveToData(bytes) != 1) Fail("a template cannot be written");
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t(1) << 22)) return 0;
  CXml store;
  try {
    if (store.LoadFromData(QByteArray(reinterpret_cast<const char*>(data), int(size))) != 0) return 0;
  } catch (const std::exception&) {
    return 0;  // a value too large to hold, as the 3D view's loader catches it
  }
  TVolumeTemplate t;
  t.mip = 7;
  QString error;
  if (!t.Read(store, &error)) {
    if (error.isEmpty()) Fail("refused without a reason");
    if (t.mip != 7 || !t.points.empty()) Fail("a refused template changed");
    return 0;
  }
  if (t.points.size() > size_t(TVolumeTemplate::kMaxPoints)) Fail("too many points");
  for (const TTransferPoint& p : t.points)
    if (!Unit(p.alpha) || !Unit(p.red) || !Unit(p.green) || !Unit(p.blue)) Fail("a point outside 0..1");
  if (!std::isfinite(t.volumeOpacity)) Fail("the opacity is not finite");

  // Numbers are written with 15 digits: the first write may round, the second must not change.
  const QByteArray first = Written(t);
  CXml again;
  if (again.LoadFromData(first) != 0) Fail("a written template does not load");
  TVolumeTemplate second;
  if (!second.Read(again, &error)) Fail("a written template cannot be read");
  if (second.points.size() != t.points.size()) Fail("the round trip lost points");
  const QByteArray secondBytes = Written(second);
  CXml third;
  if (third.LoadFromData(secondBytes) != 0) Fail("a rewritten template does not load");
  TVolumeTemplate last;
  if (!last.Read(third, &error) || Written(last) != secondBytes) Fail("the round trip changed the template");
  return 0;
}
