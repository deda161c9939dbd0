// Fuzzes the study database's list reader with arbitrary bytes as the image list.  A list that
// does not load must never be written over by Save; a list that loads keeps its rows through a
// save, and from then on reads and writes back to the same bytes and rows.
#include "MessageSink.h"
#include "TXmlDatabase.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_xml_database_load: %s\n", what);
  std::abort();
}

// One private database folder for the process; message boxes answer at once.
const QString& Folder() {
  static const auto dir = std::make_unique<QTemporaryDir>();
  static const QString path = dir->path();
  static const bool quiet = (vl::SetMessageSink([](const vl::MessageRequest&) { return 0x400; }), true);
  (void)quiet;
  return path;
}

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    Fail("cannot write the input");
}

QStringList AllImages(const TXmlDatabase& db) {
  QStringList files;
  db.ListImageFiles("*", "*", files, "");
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t(1) << 20)) return 0;
  const QString folder = Folder();
  const QString images = folder + "/xmlImagesList.xml";
  const QByteArray input(reinterpret_cast<const char*>(data), int(size));
  Write(images, input);

  TXmlDatabase db;
  if (!db.Load(folder)) {
    if (db.IsLoaded("xmlImagesList") || db.LastError().isEmpty()) Fail("a failed load looks loaded");
    db.AddImageRow({{"image_filename", "x"}});
    if (!db.Save(folder)) Fail("save failed");
    if (Read(images) != input) Fail("a list that did not load was written over");
    return 0;
  }
  const QStringList rows = AllImages(db);
  for (const QString& name : {QString(), QString("x")})
    if (db.ImageExists("", "", name) != db.ImageExists("", "", name)) Fail("unstable lookup");
  if (!db.Save(folder)) Fail("save of a loaded list failed");

  // The first save may mend what the input carried (text that XML cannot hold becomes U+FFFD,
  // a document type is dropped); from then on a list reads and writes back unchanged.
  TXmlDatabase saved;
  if (!saved.Load(folder)) Fail("a saved list did not load back");
  const QStringList savedRows = AllImages(saved);
  if (savedRows.size() != rows.size()) Fail("the save lost or made rows");
  const QByteArray first = Read(images);
  if (!saved.Save(folder)) Fail("second save failed");
  if (Read(images) != first) Fail("the round trip changed the file");
  TXmlDatabase again;
  if (!again.Load(folder)) Fail("a list saved twice did not load back");
  if (AllImages(again) != savedRows) Fail("the round trip changed the rows");
  return 0;
}
