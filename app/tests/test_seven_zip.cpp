// The archiver runs: fresh archives that 7za's own test accepts and that unpack to the same bytes,
// refusal of archives whose entries could land outside the target (Python-made, as a foreign
// tool would write them), damaged archives, a missing or failing archiver and cancelling.

#include "SevenZip.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <map>

namespace {

using namespace vl::sevenzip;

// Runs CreateZip, ListSafeEntries and Extract against the real archiver in a temporary folder and
// judges them by what is on disk afterwards. The archiver's path is passed into each call, which
// lets a test put in an empty path or a failing script instead. Failures are expected to come back
// as false with a reason in `why`. Digests compares contents, CountBelow proves that nothing was
// unpacked, and TestArchive gives a second opinion that does not depend on the functions under
// test.
QString Archiver() { return QStandardPaths::findExecutable("7za"); }

// Makes the parent folders, so tests can name nested paths directly. An existing file is
// overwritten, which the tests use to turn an archive into plain text. It returns void because
// ASSERT_TRUE cannot be used in a function that returns a value.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Relative path -> sha256 of every file below `folder`.
std::map<QString, QByteArray> Digests(const QString& folder) {
  std::map<QString, QByteArray> digests;
  // Hidden files are listed as well, so a dot file missing on one side would show up as a
  // difference.
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    // An unreadable file is left out of the map, so it shows up as a missing entry when two maps
    // are compared.
    if (!file.open(QIODevice::ReadOnly)) continue;
    // Relative paths make the maps of two different folders comparable.
    digests[QDir(folder).relativeFilePath(path)] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
  }
  return digests;
}

// Counts folders, hidden entries and, through QDir::System, broken links too. A folder that does
// not exist gives 0, so a target that was not created and one left empty both pass.
int CountBelow(const QString& folder) {
  int n = 0;
  QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    ++n;
  }
  return n;
}

// Runs a short Python script (zipfile) with `arguments`; empty when it worked.
QString Python(const QString& script, const QStringList& arguments) {
  QProcess process;
  // What follows the script on the command line reaches it as sys.argv[1] and onwards.
  process.start(QStandardPaths::findExecutable("python3"), QStringList{"-c", script} + arguments);
  if (!process.waitForFinished(30000) || process.exitCode() != 0) {
    return QString::fromLocal8Bit(process.readAllStandardError());
  }
  return {};
}

// The archiver's own test of an archive ("7za t"); true when it finds the archive sound.
bool TestArchive(const QString& archiver, const QString& archive, QString* why) {
  QProcess test;
  test.setProcessChannelMode(QProcess::MergedChannels);
  test.start(archiver, {"t", archive});
  // The order matters: the exit code means something only once the process has finished and did so
  // normally. A program that cannot be started fails at waitForFinished.
  const bool sound = test.waitForFinished(60000) && test.exitStatus() == QProcess::NormalExit && test.exitCode() == 0;
  *why = QString::fromLocal8Bit(test.readAll());
  return sound;
}

class SevenZipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running, so the tests of this fixture can count
    // on a usable archiver path.
    if (Archiver().isEmpty()) GTEST_SKIP() << "needs 7za (p7zip-full)";
    ASSERT_TRUE(dir.isValid());
  }
  QString Path(const QString& name) const { return dir.filePath(name); }
  QTemporaryDir dir;
};

TEST(SevenZipNames, ZipPathAddsTheSuffixOnce) {
  const std::pair<const char*, const char*> cases[] = {
      {"series", "series.zip"}, {"a.ZIP", "a.ZIP"}, {"a.zip", "a.zip"}, {"a.zip.txt", "a.zip.txt.zip"}, {"", ".zip"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(ZipPath(in), QString(out)) << in;
}

TEST_F(SevenZipTest, ArchiveIsSoundAndUnpacksToTheSameBytes) {
  // Names the archiver could take for a switch or a wildcard, a nested folder and binary data.
  WriteFile(Path("in/series/-rf"), "dash");
  // The length 3 is given because the leading zero byte would otherwise end the string at once.
  WriteFile(Path("in/series/a*b?.dcm"), QByteArray(70000, '\x5a') + QByteArray("\0\1\2", 3));
  WriteFile(Path("in/series/sub/deep.dcm"), "deep");
  WriteFile(Path("in/series/sub/other.dcm"), "other");
  WriteFile(Path("in/loose.txt"), "loose");
  const QString archive = Path("out/pack.zip");
  QDir().mkpath(Path("out"));
  QString why;
  std::vector<double> seen;
  ASSERT_TRUE(CreateZip(Archiver(), archive, {Path("in/series"), Path("in/loose.txt")}, &why,
                        [&](double f) {
                          // Takes the progress as a fraction from 0 to 1. Returning false lets the
                          // run go on; true would cancel it.
                          seen.push_back(f);
                          return false;
                        }))
      << why.toStdString();
  for (double f : seen) EXPECT_TRUE(f >= 0.0 && f <= 1.0) << f;
  ASSERT_TRUE(TestArchive(Archiver(), archive, &why)) << why.toStdString();

  QStringList entries;
  ASSERT_TRUE(ListSafeEntries(Archiver(), archive, &entries, &why)) << why.toStdString();
  EXPECT_TRUE(entries.contains("series/sub/deep.dcm"));
  EXPECT_TRUE(entries.contains("loose.txt"));

  ASSERT_TRUE(Extract(Archiver(), archive, Path("unpacked"), &why)) << why.toStdString();
  // Inputs are stored under their own last name, series/... and loose.txt, so the unpacked folder
  // mirrors "in" and the two maps can be compared as they are.
  auto expected = Digests(Path("in"));
  // Guards the comparison below, which two empty maps would also pass.
  EXPECT_EQ(expected.size(), 5u);
  EXPECT_EQ(Digests(Path("unpacked")), expected);
}

TEST_F(SevenZipTest, AnExistingArchiveIsReplacedNeverAddedTo) {
  WriteFile(Path("old/first.txt"), "first");
  WriteFile(Path("new/second.txt"), "second");
  const QString archive = Path("pack.zip");
  QString why;
  ASSERT_TRUE(CreateZip(Archiver(), archive, {Path("old/first.txt")}, &why)) << why.toStdString();
  // 7za's "a" command adds to an archive that is already there, so first.txt would still be listed
  // if the old file were left in place.
  ASSERT_TRUE(CreateZip(Archiver(), archive, {Path("new/second.txt")}, &why)) << why.toStdString();
  QStringList entries;
  ASSERT_TRUE(ListSafeEntries(Archiver(), archive, &entries, &why));
  EXPECT_EQ(entries, QStringList{"second.txt"});

  // A file of that name that is no archive at all is replaced as well.
  WriteFile(archive, "not a zip");
  ASSERT_TRUE(CreateZip(Archiver(), archive, {Path("old/first.txt")}, &why)) << why.toStdString();
  EXPECT_TRUE(TestArchive(Archiver(), archive, &why)) << why.toStdString();
}

TEST_F(SevenZipTest, FailedWritesLeaveNoArchive) {
  WriteFile(Path("in/a.txt"), "a");
  // An archiver that writes part of an archive and then fails.
  const QString failing = Path("failing-archiver");
  // Writes "partial" into each argument that ends in .zip and exits with 2, so a half-written file
  // is there to be cleaned up.
  WriteFile(failing, "#!/bin/sh\nfor a; do case \"$a\" in *.zip) echo partial > \"$a\";; esac; done\nexit 2\n");
  QFile::setPermissions(failing, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  struct Case {
    const char* what;
    QString archiver;
    QStringList inputs;
  };
  const Case cases[] = {
      {"archiver fails", failing, {Path("in/a.txt")}},
      {"no archiver", QString(), {Path("in/a.txt")}},
      {"missing input", Archiver(), {Path("in/a.txt"), Path("in/none.txt")}},
      {"nothing to pack", Archiver(), {}},
  };
  // All cases use the same archive name, so a file left by one would also fail the next. In the
  // missing-input case one input is good, and still nothing may be written.
  for (const Case& c : cases) {
    const QString archive = Path("pack.zip");
    QString why;
    EXPECT_FALSE(CreateZip(c.archiver, archive, c.inputs, &why)) << c.what;
    EXPECT_FALSE(why.isEmpty()) << c.what;
    EXPECT_FALSE(QFileInfo::exists(archive)) << c.what;
  }
  QString why;
  EXPECT_FALSE(CreateZip(QString(), Path("x.zip"), {Path("in/a.txt")}, &why));
  EXPECT_TRUE(why.contains("7za")) << why.toStdString();
}

TEST_F(SevenZipTest, UnsafeOrDamagedArchivesUnpackNothing) {
  if (QStandardPaths::findExecutable("python3").isEmpty()) GTEST_SKIP() << "needs python3";
  // Each archive holds a harmless entry beside the bad one, so a refusal is the whole archive's.
  const QString script = QStringLiteral(
      "import sys, zipfile, stat\n"
      "path, kind = sys.argv[1], sys.argv[2]\n"
      "z = zipfile.ZipFile(path, 'w')\n"
      "z.writestr('ok/a.txt', 'fine')\n"
      "if kind == 'dotdot': z.writestr('../x', 'evil')\n"
      "if kind == 'deepdotdot': z.writestr('ok/../../x', 'evil')\n"
      "if kind == 'backslash': z.writestr('ok\\\\..\\\\..\\\\x', 'evil')\n"
      "if kind == 'absolute': z.writestr('/tmp/x', 'evil')\n"
      "if kind == 'linebreak': z.writestr('x\\n/../../y', 'evil')\n"
      "if kind == 'link':\n"
      "    i = zipfile.ZipInfo('ok/link')\n"
      "    i.create_system = 3\n"
      "    i.external_attr = (stat.S_IFLNK | 0o777) << 16\n"
      "    z.writestr(i, '/etc/passwd')\n"
      "z.close()\n");
  // The kinds climb out in different ways: ok/../../x starts inside the target but ends one level
  // above it, the backslash form does the same with the other separator, and the line break
  // spreads one name over two lines.
  for (const char* kind : {"dotdot", "deepdotdot", "backslash", "absolute", "link", "linebreak"}) {
    const QString archive = Path(QString("%1.zip").arg(kind));
    ASSERT_EQ(Python(script, {archive, kind}), QString()) << kind;
    const QString target = Path(QString("out-%1").arg(kind));
    QString why;
    // The list pointer may be null when only the verdict is wanted.
    EXPECT_FALSE(ListSafeEntries(Archiver(), archive, nullptr, &why)) << kind;
    EXPECT_FALSE(Extract(Archiver(), archive, target, &why)) << kind;
    EXPECT_FALSE(why.isEmpty()) << kind;
    // Zero means that the harmless ok/a.txt was held back too.
    EXPECT_EQ(CountBelow(target), 0) << kind;
  }
  EXPECT_FALSE(QFileInfo::exists(Path("x")));  // where "../x" would have landed

  // Damaged: a sound archive cut short, and a file that is no archive.
  WriteFile(Path("in/big.bin"), QByteArray(200000, 'q'));
  WriteFile(Path("in/small.txt"), "small");
  QString why;
  ASSERT_TRUE(CreateZip(Archiver(), Path("whole.zip"), {Path("in")}, &why));
  QFile whole(Path("whole.zip"));
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  const QByteArray bytes = whole.readAll();
  // A zip keeps its central directory at the end, so the first half has lost it.
  WriteFile(Path("cut.zip"), bytes.left(bytes.size() / 2));
  WriteFile(Path("text.zip"), "plain text");
  for (const char* name : {"cut.zip", "text.zip", "missing.zip"}) {
    EXPECT_FALSE(Extract(Archiver(), Path(name), Path("damaged"), &why)) << name;
    EXPECT_FALSE(why.isEmpty()) << name;
  }
}

TEST_F(SevenZipTest, PasswordArchivesAreRefusedAndCancelStops) {
  WriteFile(Path("in/a.txt"), QByteArray(100, 'a'));
  QProcess make;
  // Made with 7za directly, as CreateZip is given no password. The reason must name the password,
  // so a general failure message is not enough.
  make.start(Archiver(), {"a", "-tzip", "-pabc", "-spd", Path("locked.zip"), Path("in/a.txt")});
  ASSERT_TRUE(make.waitForFinished(30000));
  ASSERT_EQ(make.exitCode(), 0);
  QString why;
  EXPECT_FALSE(Extract(Archiver(), Path("locked.zip"), Path("locked"), &why));
  EXPECT_TRUE(why.contains("password")) << why.toStdString();

  const QString archive = Path("cancelled.zip");
  // The callback asks to stop at its first call. It has to be called even for this tiny input, or
  // the archive would be finished and the call would succeed.
  EXPECT_FALSE(CreateZip(Archiver(), archive, {Path("in")}, &why, [](double) { return true; }));
  EXPECT_FALSE(QFileInfo::exists(archive));
}

}  // namespace
