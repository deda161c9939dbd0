// Fuzzes the CXml reader with arbitrary bytes.  Every load must end in 0 or -1 (a failed load
// leaving an empty store), and a store that loaded must survive the file round trip: written,
// read back and written again, it gives the same bytes.
#include "CXml.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_cxml_load: %s\n", what);
  std::abort();
}

// One private folder for the process; the round trip writes the same file name every time.
const QString& RoundTripFile() {
  static const auto dir = std::make_unique<QTemporaryDir>();
  static const QString path = dir->filePath("store.pr");
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t(1) << 24)) return 0;
  CXml store;
  const int loaded = store.LoadFromData(QByteArray(reinterpret_cast<const char*>(data), int(size)));
  if (loaded != 0 && loaded != -1) Fail("load result out of range");
  if (loaded == -1 && store.FirstChild()) Fail("a failed load left tags behind");
  if (loaded != 0) return 0;

  // Written to a file and read back.  A loaded store may still have no readable file form (257
  // levels, or names the reader would take apart): the writer refuses those.
  const int saved = store.SaveToFile(RoundTripFile());
  if (saved == -1) return 0;
  if (saved != 1) Fail("save failed");
  CXml again;
  if (again.LoadFromFile(RoundTripFile()) != 0) Fail("a written store did not load back");
  QByteArray first, second;
  if (store.SaveToData(first) != 1 || again.SaveToData(second) != 1) Fail("save to memory failed");
  if (first != second) Fail("the round trip changed the store");
  return 0;
}
