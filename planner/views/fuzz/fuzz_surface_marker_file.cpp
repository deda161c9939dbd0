// Fuzzes the batch surface run's marker file reader (read by the planner's surface import) with
// arbitrary bytes.  A read either fails with a reason, or gives a finite threshold and finite
// points; a file that was read and holds enough markers survives the round trip: written and
// read back it gives the same numbers as written (six significant digits), and writing those
// gives the same bytes.
#include "SurfaceMarkerFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_surface_marker_file: %s\n", what);
  std::abort();
}

// One private folder for the process; every input goes into the same file names.
const QTemporaryDir& Folder() {
  static const auto dir = std::make_unique<QTemporaryDir>();
  return *dir;
}

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) Fail("a written file cannot be opened");
  return file.readAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString input = Folder().filePath("input.stl");
  {
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) Fail("the input cannot be written");
    file.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  QString error;
  const auto markers = ReadSurfaceMarkerFile(input, &error);
  if (!markers) {
    if (error.isEmpty()) Fail("refused without a reason");
    return 0;
  }
  if (!error.isEmpty()) Fail("a read file left a reason");
  if (!std::isfinite(markers->threshold)) Fail("the threshold is not finite");
  for (const auto& p : markers->points)
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) Fail("a point is not finite");

  const QString first = Folder().filePath("first.stl");
  const bool written = WriteSurfaceMarkerFile(first, *markers, &error);
  if (written != (int(markers->points.size()) >= kMinSurfaceMarkers)) Fail("write result wrong");
  if (!written) {
    if (QFile::exists(first)) Fail("a refused write left a file");
    return 0;
  }
  const auto again = ReadSurfaceMarkerFile(first, &error);
  if (!again || again->points.size() != markers->points.size()) Fail("a written file cannot be read");
  const QString second = Folder().filePath("second.stl");
  if (!WriteSurfaceMarkerFile(second, *again, &error)) Fail("a read file cannot be written again");
  if (ReadBytes(first) != ReadBytes(second)) Fail("the round trip changed the file");
  return 0;
}
