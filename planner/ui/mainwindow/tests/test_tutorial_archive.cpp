// Installing the tutorials from ZIP archives that Python's zipfile writes: an archive with an
// entry that leaves its folder (climbing out, absolute, a link) is refused and writes nothing,
// the old tutorials staying; a good one takes their place.

#include "TTutorialArchive.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Writes a ZIP with python3's zipfile: each entry is "name=text", or "name->target" for a link.
bool WriteZip(const QString& zip, const QStringList& entries) {
  // The test for '->' comes before the split at '=', and both splits stop at the first match, so a
  // text may hold further '=' signs. For a link, the upper 16 bits of external_attr carry the Unix
  // file mode that marks it as one, and the entry's content is the target path.
  const QString script = QStringLiteral(
      "import sys, zipfile\n"
      "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
      "    for e in sys.argv[2:]:\n"
      "        if '->' in e:\n"
      "            name, target = e.split('->', 1)\n"
      "            info = zipfile.ZipInfo(name)\n"
      "            info.create_system = 3\n"
      "            info.external_attr = 0o120777 << 16\n"
      "            z.writestr(info, target)\n"
      "        else:\n"
      "            name, text = e.split('=', 1)\n"
      "            z.writestr(name, text)\n");
  QProcess python;
  // With -c, Python puts "-c" itself in sys.argv[0], so the ZIP path is argv[1] and the entries
  // begin at argv[2].
  python.start(QStringLiteral("python3"), QStringList{"-c", script, zip} + entries);
  // The wait also fails when python3 doesn't start or runs past 30 seconds. The exit code counts
  // only after a normal exit, so that is checked first.
  return python.waitForFinished(30000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

QString ReadText(const QString& file) {
  QFile f(file);
  // A file that can't be opened gives a null string, which fails a comparison with any expected
  // text.
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Every file below the folder, relative to it.
QStringList FilesBelow(const QString& folder) {
  QStringList files;
  // Hidden and System bring in dot files and, on Unix, links whose target is missing. Folders are
  // not listed, so an empty one goes unnoticed.
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
  // The iterator promises no order; sorting lets tests compare with a fixed list, which must be in
  // sorted order too.
  files.sort();
  return files;
}

class TutorialArchive : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here leaves SetUp at once, and the test body does not run.
    if (TTutorialArchive::Archiver().isEmpty() || QStandardPaths::findExecutable("python3").isEmpty())
      GTEST_SKIP() << "7z or python3 missing";
    ASSERT_TRUE(work.isValid());
    // The trailing slash matters: paths are built by plain concatenation.
    data = work.path() + "/data/";
    ASSERT_TRUE(QDir().mkpath(data + "tutorials"));
    QFile old(data + "tutorials/General.mp4");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  QTemporaryDir work;
  QString data;
};

TEST_F(TutorialArchive, EntriesLeavingTheFolderAreRefusedBeforeAnythingIsWritten) {
  // Two cases put a harmless entry first, so unpacking one entry at a time would leave
  // Implants.mp4 behind. "sub/../../escaped.txt" goes down one level and up two, ending one above
  // the start.
  const struct {
    const char* what;
    QStringList entries;
  } cases[] = {
      {"climbing out", {"Implants.mp4=video", "../escaped.txt=out"}},
      {"deeper climb", {"sub/../../escaped.txt=out"}},
      {"absolute", {"/tmp/escaped-absolute.txt=out"}},
      {"link", {"Implants.mp4=video", "link->/etc/passwd"}},
  };
  for (const auto& c : cases) {
    const QString zip = work.path() + "/bad.zip";
    QFile::remove(zip);
    ASSERT_TRUE(WriteZip(zip, c.entries)) << c.what;
    QString why;
    EXPECT_FALSE(TTutorialArchive::Install(zip, data, &why)) << c.what;
    EXPECT_FALSE(why.isEmpty()) << c.what;
    // Nothing outside, nothing half unpacked, the old tutorials untouched.
    EXPECT_EQ(FilesBelow(work.path()), QStringList({"bad.zip", "data/tutorials/General.mp4"})) << c.what;
    EXPECT_EQ(ReadText(data + "tutorials/General.mp4"), "old") << c.what;
  }
  // This path lies outside the work folder, where FilesBelow can't see it.
  EXPECT_FALSE(QFileInfo::exists("/tmp/escaped-absolute.txt"));
}

TEST_F(TutorialArchive, AGoodArchiveReplacesTheTutorials) {
  const QString zip = work.path() + "/good.zip";
  ASSERT_TRUE(WriteZip(zip, {"Implants.mp4=video", "more/General.mp4=new"}));
  QString why;
  ASSERT_TRUE(TTutorialArchive::Install(zip, data, &why)) << why.toStdString();
  // The old tutorials/General.mp4 must be gone: installing replaces the folder and does not merge
  // into it.
  EXPECT_EQ(FilesBelow(data), QStringList({"tutorials/Implants.mp4", "tutorials/more/General.mp4"}));
  EXPECT_EQ(ReadText(data + "tutorials/Implants.mp4"), "video");

  // An archive of the folder itself gives its content.
  const QString folderZip = work.path() + "/folder.zip";
  ASSERT_TRUE(WriteZip(folderZip, {"tutorials/Implants.mp4=again"}));
  ASSERT_TRUE(TTutorialArchive::Install(folderZip, data, &why)) << why.toStdString();
  // The leading "tutorials/" is not doubled, and more/General.mp4 from the first install is gone.
  EXPECT_EQ(FilesBelow(data), QStringList({"tutorials/Implants.mp4"}));
  EXPECT_EQ(ReadText(data + "tutorials/Implants.mp4"), "again");
}

TEST_F(TutorialArchive, ADamagedOrMissingArchiveLeavesTheTutorials) {
  const QString junk = work.path() + "/junk.zip";
  QFile file(junk);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a zip at all");
  // Closing flushes the text to disk before Install reads the file.
  file.close();
  QString why;
  EXPECT_FALSE(TTutorialArchive::Install(junk, data, &why));
  EXPECT_FALSE(TTutorialArchive::Install(work.path() + "/none.zip", data, &why));
  EXPECT_FALSE(why.isEmpty());
  EXPECT_EQ(ReadText(data + "tutorials/General.mp4"), "old");
}

}  // namespace
