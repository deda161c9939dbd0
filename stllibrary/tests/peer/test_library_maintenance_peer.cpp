// The implant library's files and archives judged by other programs: plain copies of real meshes
// packed by zlib-flate (cmp, admesh), the stored form read back by a Python script, exports
// listed by Python's zipfile and imported back equal under diff -r, unsafe archives made by
// zipfile, and archivers that fail.

#include "StlLibraryFixture.h"
#include "TSTLBaseWidget.h"
#include "TSTLLibraryMaintenance.h"
#include "TSTLWidget.h"
#include "TShowProgressDlg.h"
#include "TTreeWidget.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QtEndian>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace {

struct Ran {
  int code = -1;
  QString out;
};

// Runs a program with an argument list; standard input from `in` and output to `out` when given.
Ran RunTool(const QString& program, const QStringList& arguments, const QString& in = {}, const QString& out = {}) {
  QProcess process;
  process.setProcessChannelMode(out.isEmpty() ? QProcess::MergedChannels : QProcess::SeparateChannels);
  if (!in.isEmpty()) process.setStandardInputFile(in);
  if (!out.isEmpty()) process.setStandardOutputFile(out);
  process.start(program, arguments);
  Ran ran;
  if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) return ran;
  ran.code = process.exitCode();
  ran.out = QString::fromUtf8(process.readAll());
  return ran;
}

QString Python() { return QStandardPaths::findExecutable("python3"); }

// Unpacks data/meshes/<name> of libcgal-demo's archive; empty when it is not there.
QString CgalMesh(const QTemporaryDir& dir, const QString& name) {
  const QString member = "data/meshes/" + name;
  if (RunTool("tar", {"-xzf", "/usr/share/doc/libcgal-dev/data.tar.gz", "-C", dir.path(), member}).code != 0) return {};
  return dir.filePath(member);
}

int AdmeshFacets(const QString& stl) {
  const Ran ran = RunTool("admesh", {stl});
  const QRegularExpressionMatch m = QRegularExpression(R"(Number of facets\s*:\s*(\d+))").match(ran.out);
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Waits, with the event loop running, until `done` holds; false after 60 s.
template <typename Done>
bool Await(Done done) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > 60000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  return true;
}

void CloseProgressDialogs() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* progress = qobject_cast<TShowProgressDlg*>(w)) progress->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(LibraryFilesPeer, RestoredCopiesOfRealMeshesAndNoCopyOfBrokenFiles) {
  if (QStandardPaths::findExecutable("zlib-flate").isEmpty() || QStandardPaths::findExecutable("admesh").isEmpty())
    GTEST_SKIP() << "needs zlib-flate (qpdf) and admesh";
  vltest::App();
  QTemporaryDir dir;
  vltest::MessageRecorder messages;
  for (const char* name : {"pig.stl", "sphere.stl"}) {
    SCOPED_TRACE(name);
    const QString mesh = CgalMesh(dir, name);
    if (mesh.isEmpty()) GTEST_SKIP() << "needs libcgal-demo";
    const QString packed = dir.filePath(QString(name) + ".z");
    ASSERT_EQ(RunTool("zlib-flate", {"-compress"}, mesh, packed).code, 0);
    const QString plain = dir.filePath(QString(name) + "dec");
    ASSERT_TRUE(TSTLWidget::DecryptFile(packed, plain));
    EXPECT_EQ(RunTool("cmp", {mesh, plain}).code, 0);
    const QByteArray bytes = vltest::ReadFileBytes(mesh);
    ASSERT_GE(bytes.size(), 84);
    const int facets = int(qFromLittleEndian<quint32>(bytes.constData() + 80));
    EXPECT_GT(facets, 0);
    EXPECT_EQ(AdmeshFacets(plain), facets);
  }
  messages.Clear();

  // Files that are no complete zlib stream give no copy, and an older copy goes too.
  const QByteArray packed = vltest::ReadFileBytes(dir.filePath("pig.stl.z"));
  ASSERT_TRUE(vltest::WriteFileBytes(dir.filePath("stored.stl"), "solid s\nendsolid s\n"));
  ASSERT_TRUE(TSTLLibraryMaintenance::SaveEncryptedFile(dir.path() + "/", "stored.stl"));
  const struct {
    const char* name;
    QByteArray bytes;
    bool reported;  // a box, not only a log line
  } cases[] = {
      {"truncated", packed.left(packed.size() / 2), true},
      {"cut-check", packed.left(packed.size() - 2), true},
      {"stored-form", vltest::ReadFileBytes(dir.filePath("stored.stl")), false},
      {"plain", vltest::ReadFileBytes(dir.filePath("data/meshes/pig.stl")), false},
      {"empty", QByteArray(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    messages.Clear();
    const QString source = dir.filePath(QString(c.name) + ".lib");
    const QString target = dir.filePath(QString(c.name) + ".stldec");
    ASSERT_TRUE(vltest::WriteFileBytes(source, c.bytes));
    ASSERT_TRUE(vltest::WriteFileBytes(target, "an older copy"));
    EXPECT_FALSE(TSTLWidget::DecryptFile(source, target));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(messages.Messages().size(), c.reported ? 1u : 0u);
    if (c.reported) {
      EXPECT_TRUE(messages.Messages()[0].text.startsWith("Decrypt File failed! Filenames: "));
    }
  }
  // A plain file is what the callers copy instead.
  ASSERT_TRUE(TSTLWidget::RestorePlainCopy(dir.filePath("plain.lib"), dir.filePath("plain.stldec")));
  EXPECT_EQ(RunTool("cmp", {dir.filePath("data/meshes/pig.stl"), dir.filePath("plain.stldec")}).code, 0);
  EXPECT_FALSE(TSTLWidget::RestorePlainCopy(dir.filePath("truncated.lib"), dir.filePath("t.stldec")));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("t.stldec")));
}

TEST(LibraryFilesPeer, StoredFormReadBackByPython) {
  if (Python().isEmpty()) GTEST_SKIP() << "needs python3";
  vltest::App();
  QTemporaryDir dir;
  // "Len" is the byte count; "Data" (the bytes and the store's closing zero) unscrambled by the
  // key rule is the file.
  const QString script = QStringLiteral(R"PY(
import re, sys
store, key, original = open(sys.argv[1], 'rb').read(), sys.argv[2].encode(), open(sys.argv[3], 'rb').read()
def leaf(name, start):
    m = re.compile(b'<' + name + b' len=(\\d+)>').search(store, start)
    return store[m.end():m.end() + int(m.group(1))], m.end() + int(m.group(1))
length, end = leaf(b'Len', 0)
data, _ = leaf(b'Data', end)
n = int(length.rstrip(b'\0'))
out, k = bytearray(), 0
for i, b in enumerate(data[:n]):
    out.append((b - (key[k] - k + i)) % 256)
    k = (k + i) % len(key)
assert n == len(original), (n, len(original))
assert bytes(out) == original, 'data differs'
assert data[n:] in (b'', b'\0'), data[n:]
print('ok', n)
)PY");
  const QByteArray mesh = [&] {
    const QString pig = CgalMesh(dir, "pig.stl");
    return pig.isEmpty() ? QByteArray(5000, '\x7f') + QByteArray("\0\1\2", 3) : vltest::ReadFileBytes(pig);
  }();
  for (const QByteArray& bytes : {mesh, QByteArray()}) {
    SCOPED_TRACE(bytes.size());
    ASSERT_TRUE(vltest::WriteFileBytes(dir.filePath("f.stl"), bytes));
    ASSERT_TRUE(vltest::WriteFileBytes(dir.filePath("original"), bytes));
    ASSERT_TRUE(TSTLLibraryMaintenance::SaveEncryptedFile(dir.path() + "/", "f.stl"));
    const Ran ran = RunTool(Python(), {"-c", script, dir.filePath("f.stl"), TSTLLibraryMaintenance::kLibraryFileKey,
                                   dir.filePath("original")});
    EXPECT_EQ(ran.code, 0) << ran.out.toStdString();
    EXPECT_EQ(ran.out.trimmed(), QString("ok %1").arg(bytes.size()));
  }
  EXPECT_EQ(QString(TSTLLibraryMaintenance::kLibraryFileKey).size(), 11);
}

// A library on disk, both dialogs, 7za and python3, file dialogs and the folder opener replaced.
class LibraryArchivesPeer : public vltest::StlLibraryTest {
 protected:
  LibraryArchivesPeer() : StlLibraryTest("data") {}
  void SetUp() override {
    path = qgetenv("PATH");
    if (QStandardPaths::findExecutable("7za").isEmpty() || Python().isEmpty()) GTEST_SKIP() << "needs 7za and python3";
    StlLibraryTest::SetUp();
    ASSERT_TRUE(QDir().mkpath(library.root + "/implants"));
    ASSERT_TRUE(vltest::WriteFileBytes(library.root + "/implants/x ü.stl", "copied in"));
    widget = std::make_unique<TSTLWidget>();
    TSTLLibraryMaintenance::SetFileChoosers([this](QWidget*, const QString&, const QString&, const QString&) { return saveAs; },
                                            [this](QWidget*, const QString&, const QString&, const QString&) { return open; });
    TSTLLibraryMaintenance::SetFolderOpener([this](const QString& f) { opened << f; });
  }
  void TearDown() override {
    qputenv("PATH", path);
    CloseProgressDialogs();
    TSTLLibraryMaintenance::SetFileChoosers({}, {});
    TSTLLibraryMaintenance::SetFolderOpener({});
    widget.reset();
    StlLibraryTest::TearDown();
  }

  // Puts a stub "7za" first on the PATH: `body` is its shell script after "#!/bin/sh".
  void StubArchiver(const QByteArray& body) {
    const QString stubs = dir.filePath("stubs");
    ASSERT_TRUE(QDir().mkpath(stubs));
    ASSERT_TRUE(vltest::WriteFileBytes(stubs + "/7za", "#!/bin/sh\n" + body + "\n"));
    QFile::setPermissions(stubs + "/7za", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", stubs.toUtf8() + ":" + path);
  }
  // Imports `archive` through the planner's dialog and waits until it has ended either way.
  void Import(const QString& archive) {
    open = archive;
    widget->importDBSlot();
    ASSERT_TRUE(Await([] { return QApplication::overrideCursor() == nullptr; }));
  }
  // A copy of the library to compare with later (diff -r).
  QString Snapshot(const QString& name) {
    const QString copy = dir.filePath(name);
    EXPECT_EQ(RunTool("cp", {"-a", library.root, copy}).code, 0);
    return copy;
  }
  int Diff(const QString& a) { return RunTool("diff", {"-r", a, library.root}).code; }
  QStringList Leftovers() const {
    return QDir(dir.filePath("data")).entryList({"stldb-*"}, QDir::AllEntries | QDir::Hidden);
  }

  std::unique_ptr<TSTLWidget> widget;
  QString saveAs, open;
  QStringList opened;
  QByteArray path;
};

TEST_F(LibraryArchivesPeer, ExportListsRelativeEntriesAndImportsBackEqual) {
  vltest::MessageRecorder messages;
  const QString before = Snapshot("before");
  ASSERT_TRUE(QDir().mkpath(dir.filePath("out")));
  ASSERT_TRUE(vltest::WriteFileBytes(dir.filePath("out/library.zip"), "an older archive"));
  saveAs = dir.filePath("out/library");  // ".zip" is added
  widget->exportDBSlot();
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].title, "Export finished");
  EXPECT_EQ(messages.Messages()[0].text, "Export finished. Open created folder?");
  EXPECT_EQ(messages.Messages()[0].defaultButton, int(QMessageBox::Ok));
  EXPECT_EQ(opened, QStringList{dir.filePath("out")});
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  const QString archive = dir.filePath("out/library.zip");
  const Ran list = RunTool(Python(), {"-c", "import sys, zipfile\nprint('\\n'.join(zipfile.ZipFile(sys.argv[1]).namelist()))",
                                  archive});
  ASSERT_EQ(list.code, 0) << list.out.toStdString();
  const QStringList names = list.out.split('\n', Qt::SkipEmptyParts);
  EXPECT_TRUE(names.contains("Alpha Implants/implant_manufacturers.cxml")) << list.out.toStdString();
  EXPECT_TRUE(names.contains("implants/x ü.stl")) << list.out.toStdString();
  for (const QString& name : names) EXPECT_FALSE(name.startsWith("stldb") || name.startsWith('/')) << name.toStdString();

  // The library changes, then the archive is imported: the confirmation, and the library as
  // exported, with the trees reloaded.
  ASSERT_TRUE(QFile::remove(library.root + "/Alpha Implants/implant_manufacturers.cxml"));
  ASSERT_TRUE(vltest::WriteFileBytes(library.root + "/extra.txt", "not in the archive"));
  widget->finishedImportSlot();
  ASSERT_EQ(widget->Tree("MANUFACTURER")->topLevelItemCount(), 1);
  messages.Clear();
  Import(archive);
  ASSERT_GE(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "This will overwrite the current library!");
  EXPECT_EQ(messages.Messages()[0].defaultButton, int(QMessageBox::Cancel));
  EXPECT_EQ(messages.Messages().size(), 1u) << messages.Messages().back().text.toStdString();
  EXPECT_EQ(Diff(before), 0);
  EXPECT_EQ(widget->Tree("MANUFACTURER")->topLevelItemCount(), 2);
  EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(",").toStdString();

  // The browser's dialog imports into the same library folder.
  ASSERT_TRUE(vltest::WriteFileBytes(library.root + "/extra.txt", "again"));
  TSTLBaseWidget browser(nullptr);
  open = archive;
  browser.importDBSlot();
  ASSERT_TRUE(Await([] { return QApplication::overrideCursor() == nullptr; }));
  EXPECT_EQ(Diff(before), 0);

  // Cancel in the confirmation, or in the file dialog, changes nothing.
  messages.SetAnswer(QMessageBox::Cancel);
  ASSERT_TRUE(vltest::WriteFileBytes(library.root + "/extra.txt", "kept"));
  Import(archive);
  messages.SetAnswer(QMessageBox::Ok);
  Import(QString());
  EXPECT_EQ(vltest::ReadFileBytes(library.root + "/extra.txt"), "kept");
}

TEST_F(LibraryArchivesPeer, UnsafeArchivesAndFailingArchiversKeepTheLibrary) {
  vltest::MessageRecorder messages;
  const QString before = Snapshot("before");
  const QString script = QStringLiteral(
      "import sys, zipfile, stat\n"
      "path, kind = sys.argv[1], sys.argv[2]\n"
      "z = zipfile.ZipFile(path, 'w')\n"
      "z.writestr('Alpha Implants/implant_manufacturers.cxml', 'replaced')\n"
      "if kind == 'dotdot': z.writestr('../x', 'evil')\n"
      "if kind == 'absolute': z.writestr('/tmp/x', 'evil')\n"
      "if kind == 'link':\n"
      "    i = zipfile.ZipInfo('Alpha Implants/link')\n"
      "    i.create_system = 3\n"
      "    i.external_attr = (stat.S_IFLNK | 0o777) << 16\n"
      "    z.writestr(i, '/etc/passwd')\n"
      "z.close()\n");
  for (const char* kind : {"dotdot", "absolute", "link", "sound"}) {
    ASSERT_EQ(RunTool(Python(), {"-c", script, dir.filePath(QString(kind) + ".zip"), kind}).code, 0) << kind;
  }
  for (const char* kind : {"dotdot", "absolute", "link"}) {
    SCOPED_TRACE(kind);
    messages.Clear();
    Import(dir.filePath(QString(kind) + ".zip"));
    ASSERT_FALSE(messages.Messages().empty());
    EXPECT_EQ(messages.Messages().back().title, "Import failed");
    EXPECT_EQ(Diff(before), 0);
    EXPECT_TRUE(Leftovers().isEmpty());
  }
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("x")));

  // An archiver that fails at once, and one that lists well but fails to unpack (exit code 2):
  // the library and the trees stay, the cursor goes, the reason is shown.
  const struct {
    const char* name;
    QByteArray body;
  } archivers[] = {
      {"failing", "exit 2"},
      {"failing-unpack", "[ \"$1\" = l ] && exec " + QStandardPaths::findExecutable("7za").toUtf8() + " \"$@\"\nexit 2"},
  };
  for (const auto& a : archivers) {
    SCOPED_TRACE(a.name);
    StubArchiver(a.body);
    messages.Clear();
    Import(dir.filePath("sound.zip"));
    ASSERT_FALSE(messages.Messages().empty());
    EXPECT_EQ(messages.Messages().back().title, "Import failed");
    EXPECT_EQ(Diff(before), 0);
    EXPECT_TRUE(Leftovers().isEmpty());
    EXPECT_EQ(widget->Tree("MANUFACTURER")->topLevelItemCount(), 2);
  }

  // The export with the failing archiver: reported, and no archive (not even a half one) left.
  messages.Clear();
  saveAs = dir.filePath("failed.zip");
  widget->exportDBSlot();
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].title, "Export failed");
  EXPECT_FALSE(QFileInfo::exists(saveAs));
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // No archiver at all.
  qputenv("PATH", dir.filePath("nothing").toUtf8());
  messages.Clear();
  Import(dir.filePath("sound.zip"));
  qputenv("PATH", path);
  ASSERT_EQ(messages.Messages().size(), 2u);
  EXPECT_TRUE(messages.Messages()[1].text.contains("7za")) << messages.Messages()[1].text.toStdString();
  EXPECT_EQ(Diff(before), 0);
}

}  // namespace
