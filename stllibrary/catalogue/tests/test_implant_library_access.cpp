// Where a sibling size of an implant is found: beside the implant's own file first, then in the
// local STL database, whose files are answered by their plain copies; absolute names as they
// stand; names that climb out of their folder, empty names and missing files give nothing.

#include "TImplantLibraryAccess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

void Touch(const QString& path) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("solid x\nendsolid x\n");
}

TEST(ImplantLibraryAccess, SiblingsAreFoundBesideTheImplantThenInTheDatabaseAndNeverOutsideThem) {
  QTemporaryDir dir;
  qputenv("VARNOLITH_DATA_DIR", dir.filePath("data").toLocal8Bit());
  const QString line = dir.filePath("line/current.stl");
  Touch(line);
  Touch(dir.filePath("line/beside.stl"));
  Touch(dir.filePath("line/both.stl"));
  Touch(dir.filePath("data/stldb/Lib/deep.stl"));
  Touch(dir.filePath("data/stldb/both.stl"));
  Touch(dir.filePath("secret.stl"));
  Touch(dir.filePath("data/stldb/Lib/kept.stldec"));
  const QString copies = TImplantLibraryAccess::RestoredCopyFolder();
  EXPECT_EQ(copies, dir.filePath("data") + "/cache/decs/");
  struct Case {
    QString name;
    QString implantFile;
    QString expected;  // empty: nothing
  };
  const Case cases[] = {
      {"beside.stl", line, dir.filePath("line/beside.stl")},
      {"both.stl", line, dir.filePath("line/both.stl")},  // beside wins
      {"both.stl", QString(), copies + "both.stldec"},
      {"Lib/deep.stl", line, copies + "deep.stldec"},
      {dir.filePath("data/stldb/Lib/deep.stl"), QString(), copies + "deep.stldec"},  // a stored path
      {"Lib/kept.stldec", QString(), dir.filePath("data/stldb/Lib/kept.stldec")},   // already a copy
      {dir.filePath("secret.stl"), QString(), dir.filePath("secret.stl")},
      {"../secret.stl", line, QString()},
      {"Lib/../../secret.stl", line, QString()},
      {"missing.stl", line, QString()},
      {"", line, QString()},
      {"Lib", QString(), QString()},  // a folder is no file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    QString out = "stale";
    const bool found = TImplantLibraryAccess::ResolveSiblingFile(c.name, out, c.implantFile);
    EXPECT_EQ(found, !c.expected.isEmpty());
    EXPECT_EQ(out, c.expected.isEmpty() ? QString() : QFileInfo(c.expected).absoluteFilePath());
    if (found) {
      QFile file(out);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_EQ(file.readAll(), QByteArray("solid x\nendsolid x\n")) << "a plain stored file is copied as it is";
    }
  }
  qunsetenv("VARNOLITH_DATA_DIR");
}

}  // namespace
