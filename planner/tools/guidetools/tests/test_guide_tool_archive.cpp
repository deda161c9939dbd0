// The guide-tool library's ZIP exchange with the real archiver (p7zip) and real peers (unzip,
// python3's zipfile): what the export writes, what an import of an archive from outside may
// change, and that every failure leaves the library and an earlier archive as they were.

#include "GuideToolArchive.h"
#include "GuideToolRecords.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

using namespace vl::guidetools;

// The archiver as the planner runs it: an argument list, a time-out, the exit code read.
bool Run7z(const QStringList& arguments, const QString& workingFolder, QString* why) {
  QProcess process;
  if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
  process.start(QStandardPaths::findExecutable("7z"), arguments);
  if (!process.waitForStarted() || !process.waitForFinished(60000) || process.exitCode() != 0) {
    if (why) *why = "7z failed: " + QString::fromLocal8Bit(process.readAllStandardError());
    return false;
  }
  return true;
}

QString Output(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  process.waitForFinished(20000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
}

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A ZIP written by python3's zipfile: entries name -> content, any names (also "../x").
void WriteZip(const QString& path, const QStringList& namesAndContents) {
  QProcess python;
  python.start("python3", QStringList{"-c",
                                      "import sys, zipfile\n"
                                      "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
                                      "a = sys.argv[2:]\n"
                                      "for i in range(0, len(a), 2): z.writestr(a[i], a[i + 1])\n"
                                      "z.close()\n",
                                      path} +
                              namesAndContents);
  ASSERT_TRUE(python.waitForFinished(20000));
  ASSERT_EQ(python.exitCode(), 0);
}

class GuideToolArchive : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    if (QStandardPaths::findExecutable("7z").isEmpty()) GTEST_SKIP() << "p7zip is not installed";
    ASSERT_TRUE(root.isValid());
    data = root.filePath("data/");
    ASSERT_TRUE(QDir().mkpath(data));
  }
  // The library as it stands: file -> bytes (missing files as "<missing>").
  QMap<QString, QByteArray> Library() const {
    QMap<QString, QByteArray> files;
    for (const QString& name : FileNames()) files[name] = Read(data + name);
    return files;
  }
  QTemporaryDir root;
  QString data;
};

TEST_F(GuideToolArchive, ExportHoldsExactlyTheFourRootFilesAndImportBringsThemBack) {
  Write(data + "sleeves.imp", "[Acme__5.0]\ndExtSleeve=5\ndrillLengthSleeve=\"16;20\"\n");
  Write(data + "models.pin", "[Channel]\ndModelPin=2.2\n");
  Write(data + "options.ini", "[MainSettings]\nkeep=1\n");  // not part of the library
  const QMap<QString, QByteArray> before = Library();
  const QString archive = root.filePath("out/tools.zip");
  ASSERT_TRUE(QDir().mkpath(root.filePath("out")));
  Write(archive, "an earlier archive");
  QString why;
  ASSERT_TRUE(ExportArchive(data, archive, Run7z, &why)) << why.toStdString();
  // unzip lists the four files at the root and nothing else; no temporary files stay behind.
  QStringList listed;
  for (const QString& line : Output("unzip", {"-Z1", archive}).split('\n', Qt::SkipEmptyParts)) listed << line;
  listed.sort();
  QStringList expected = FileNames();
  expected.sort();
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(QDir(root.filePath("out")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{"tools.zip"});
  // A family without a file travels as an empty one.
  EXPECT_EQ(Output("unzip", {"-p", archive, "sleeves.pin"}), "");
  EXPECT_EQ(Output("unzip", {"-p", archive, "sleeves.imp"}).toUtf8(), before["sleeves.imp"]);

  // Another workstation's library is replaced by the four.
  const QString other = root.filePath("other/");
  ASSERT_TRUE(QDir().mkpath(other));
  Write(other + "sleeves.imp", "[Own__1]\ndExtSleeve=3\n");
  Write(other + "sleeves.pin", "[OwnPin]\ndExtSleevePin=2\n");
  QStringList replaced;
  ASSERT_TRUE(ImportArchive(other, archive, Run7z, &replaced, &why)) << why.toStdString();
  EXPECT_EQ(replaced, FileNames());
  EXPECT_EQ(Read(other + "sleeves.imp"), before["sleeves.imp"]);
  EXPECT_EQ(Read(other + "models.pin"), before["models.pin"]);
  EXPECT_EQ(Read(other + "sleeves.pin"), QByteArray());
  EXPECT_FALSE(QFileInfo::exists(other + "options.ini"));
}

TEST_F(GuideToolArchive, ImportFromOutsideChangesOnlyTheFourRootFiles) {
  Write(data + "options.ini", "[MainSettings]\nkeep=1\n");
  Write(data + "models.imp", "[Seat]\nd1Model=4\n");
  const QString archive = root.filePath("in.zip");
  WriteZip(archive, {"sleeves.imp", "[Alpha__4.5]\ndExtSleeve=4.5\n", "../x", "climbs out", "options.ini",
                     "[MainSettings]\nkeep=0\n", "sub/models.imp", "[Deep]\nd1Model=9\n", "notes.txt", "hello"});
  QString why;
  QStringList replaced;
  ASSERT_TRUE(ImportArchive(data, archive, Run7z, &replaced, &why)) << why.toStdString();
  EXPECT_EQ(replaced, QStringList{"sleeves.imp"});
  EXPECT_EQ(Read(data + "sleeves.imp"), QByteArray("[Alpha__4.5]\ndExtSleeve=4.5\n"));
  // The family the archive lacks at its root stays; nothing else was written.
  EXPECT_EQ(Read(data + "models.imp"), QByteArray("[Seat]\nd1Model=4\n"));
  EXPECT_EQ(Read(data + "options.ini"), QByteArray("[MainSettings]\nkeep=1\n"));
  EXPECT_FALSE(QFileInfo::exists(root.filePath("x")));
  EXPECT_FALSE(QFileInfo::exists(data + "x"));
  EXPECT_FALSE(QFileInfo::exists(data + "sub"));
  EXPECT_FALSE(QFileInfo::exists(data + "notes.txt"));
}

TEST_F(GuideToolArchive, FailuresLeaveLibraryAndEarlierArchiveAsTheyWere) {
  Write(data + "sleeves.imp", "[Acme__5.0]\ndExtSleeve=5\n");
  const QMap<QString, QByteArray> before = Library();
  const QString noTools = root.filePath("none.zip");
  WriteZip(noTools, {"readme.txt", "no tools here", "sub/sleeves.imp", "[X__1]\n"});
  const QString damaged = root.filePath("damaged.zip");
  Write(damaged, "PK\x03\x04 this is no archive");
  const auto failing = [](const QStringList&, const QString&, QString* why) {
    *why = "7z failed (exit code 2)";
    return false;
  };
  struct Case {
    const char* what;
    QString archive;
    ArchiverRun run;
    QString reason;  // part of the message
  } const cases[] = {
      {"no library file at the root", noTools, Run7z, "none of the guide-tool library files"},
      {"damaged archive", damaged, Run7z, "7z failed"},
      {"failing archiver", noTools, failing, "exit code 2"},
      {"missing archive", root.filePath("gone.zip"), Run7z, "does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QString why;
    QStringList replaced;
    EXPECT_FALSE(ImportArchive(data, c.archive, c.run, &replaced, &why));
    EXPECT_TRUE(why.contains(c.reason)) << why.toStdString();
    EXPECT_TRUE(replaced.isEmpty());
    EXPECT_EQ(Library(), before);
  }
  // A failing export keeps the archive written before, and an unwritable folder is named.
  const QString earlier = root.filePath("tools.zip");
  Write(earlier, "the earlier archive");
  QString why;
  EXPECT_FALSE(ExportArchive(data, earlier, failing, &why));
  EXPECT_EQ(Read(earlier), QByteArray("the earlier archive"));
  EXPECT_FALSE(ExportArchive(data, "/proc/no-such-folder/tools.zip", Run7z, &why));
  EXPECT_TRUE(why.contains("cannot be written")) << why.toStdString();
  EXPECT_EQ(ArchivePath("/a/tools"), "/a/tools.zip");
  EXPECT_EQ(ArchivePath("/a/tools.ZIP"), "/a/tools.ZIP");
}

}  // namespace
