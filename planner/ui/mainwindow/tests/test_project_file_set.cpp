// The project's file set: paths and names, the all-or-nothing write, the embedded dental
// templates and the default template copies.

#include "CXml.h"
#include "TProjectFileSet.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <csignal>
#include <memory>
#include <new>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

// A file that cannot be opened reads as "<missing>" and not as empty, so a comparison with the
// expected bytes fails visibly, even where a file is expected to be empty.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Creates the parent folders first, so tests can write straight into deep template paths. The
// bytes are on disk on return, because the QFile closes as it leaves scope. A failed ASSERT here
// ends only this helper; the calling test goes on.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Both the folder and the name contain ".pr" on purpose. Only the last suffix may be taken off:
// ".../case.pr.pr" gives back the name "case.pr", and "p.pr" in the folder is left alone. The
// folder comes back with a closing slash.
TEST(ProjectFileSet, PathsAndNames) {
  const TProjectFileSet set("/data/p.pr/Projects", "case.pr");
  EXPECT_EQ(set.StorePath(), "/data/p.pr/Projects/case.pr.pr");
  EXPECT_EQ(set.VoxelPath(), "/data/p.pr/Projects/case.pr.prinfo");
  EXPECT_EQ(set.ItemsPath(), "/data/p.pr/Projects/case.pr.stlinfo");
  const TProjectFileSet back = TProjectFileSet::FromStorePath("/data/p.pr/Projects/case.pr.pr");
  EXPECT_EQ(back.Folder(), "/data/p.pr/Projects/");
  EXPECT_EQ(back.Name(), "case.pr");

  EXPECT_EQ(TProjectFileSet::SanitizedName("a/b:c"), "a_b_c");
  // Each of the nine forbidden characters becomes one underscore, so the length is kept; the
  // space, the dot and the accented letter pass through.
  EXPECT_EQ(TProjectFileSet::SanitizedName("<>:\"|?*\\/ ok.é"), "_________ ok.é");
  EXPECT_TRUE(TProjectFileSet("/f", "scan_reg_x1").IsRegistrationExport());
  // The marker in the name is matched by case: "_reg_" counts, "_REG_" does not.
  EXPECT_FALSE(TProjectFileSet("/f", "scan_REG_X1").IsRegistrationExport());
}

// The smallest project that can be written: one tag in each store, by which a file read back is
// recognised, and 4000 voxel bytes of value 3.
struct Project {
  CXml store;
  CXml items;
  // The parentheses matter: they ask for 4000 elements of value 3, where braces would list two
  // elements.
  std::vector<char> voxels = std::vector<char>(4000, 3);
  Project() {
    store.SetIntData("DIM_0", 10);
    items.SetIntData("COLLECTION_3D::OBJECTS_COUNT", 0);
  }
};

// Writes a whole project and reads each file back by its own path, so two files swapped or left
// empty would show.
TEST(ProjectFileSet, WritesAllThreeFilesWithProgress) {
  QTemporaryDir dir;
  Project p;
  TProjectFileSet set(dir.path(), "plan");
  std::vector<int> progress;
  QString error;
  ASSERT_TRUE(set.Write(p.voxels.data(), qint64(p.voxels.size()), p.store, &p.items,
                        [&](int percent) { progress.push_back(percent); }, &error))
      << error.toStdString();
  // 4000 bytes divide evenly by ten, so there are exactly ten reports and no extra one for a
  // remainder.
  EXPECT_EQ(progress.size(), 10u);
  EXPECT_EQ(progress.back(), 100);
  EXPECT_EQ(ReadAll(set.VoxelPath()), QByteArray(4000, 3));
  CXml store, items;
  EXPECT_EQ(store.LoadFromFile(set.StorePath()), 0);
  EXPECT_TRUE(store.HasTag("DIM_0"));
  EXPECT_EQ(items.LoadFromFile(set.ItemsPath()), 0);
  EXPECT_TRUE(items.HasTag("COLLECTION_3D::OBJECTS_COUNT"));
  // Three files and no more: a temporary file left beside them would raise the count.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

// The items of a project with a few trays run past 2 GiB (each tray volume is stored as two grids
// of doubles).  They were built in one byte array first, which cannot hold that much: bad_alloc,
// and no save.  Needs about 3 GB of memory and 2.3 GB of disk, so it runs only where that is free
// (not under the address sanitizer, whose shadow would double it).
TEST(ProjectFileSet, ItemsPastTwoGibibytesAreWrittenAndReadBack) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "too big for a sanitizer build";
#endif
  // sysconf gives -1 where a figure is unknown, which also skips the test. The product is taken in
  // double so that it cannot overflow a long.
  const long pages = sysconf(_SC_AVPHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || double(pages) * double(pageSize) < 6e9) GTEST_SKIP() << "less than 6 GB of memory free";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // One value still fits an int (838860800 bytes), but three make 2516582400, past the 2147483647
  // that a 32-bit size can hold; two would stay below it.
  constexpr int kValueBytes = 800 * 1024 * 1024;
  // Plain new would throw and fail the test; with nothrow a lack of memory gives null and the test
  // is skipped.
  std::unique_ptr<char[]> grid(new (std::nothrow) char[kValueBytes]);
  if (!grid) GTEST_SKIP() << "no memory for the grid";
  for (int i = 0; i < kValueBytes; i += 4096) grid[size_t(i)] = char(i / 4096);
  // Held by pointer so that the whole project can be freed before the file is read back.
  auto p = std::make_unique<Project>();
  for (int k = 0; k < 3; ++k)
    ASSERT_EQ(p->items.SetBinaryData(QStringLiteral("COLLECTION_3D::OBJECT_%1::VOLUME_DATA::DATA").arg(k), grid.get(),
                                    kValueBytes),
              0);
  // The grid goes before the write and the project before the reading, which keeps the peak memory
  // down; the stores must not depend on the grid after this point.
  grid.reset();
  TProjectFileSet set(dir.path(), "trays");
  QString error;
  ASSERT_TRUE(set.WriteStores(p->store, &p->items, &error)) << error.toStdString();
  // The sum is taken in qint64, since 3 * kValueBytes would overflow an int.
  EXPECT_GT(QFileInfo(set.ItemsPath()).size(), qint64(3) * kValueBytes);
  p.reset();
  CXml items;
  ASSERT_EQ(items.LoadFromFile(set.ItemsPath()), 0);
  EXPECT_TRUE(items.HasTag("COLLECTION_3D::OBJECTS_COUNT"));
  // OBJECT_2 is the last of the three values set, and the count comes from Project's constructor.
  // Only the presence of the tags is checked, not the bytes of the values.
  EXPECT_TRUE(items.HasTag("COLLECTION_3D::OBJECT_2::VOLUME_DATA::DATA"));
}

// Writing stops at the first file that cannot be written, and the older project stays whole.
class ProjectFileSetFailure : public ::testing::Test {
 protected:
  // Every file starts as "old", so any file replaced by a failed write is noticed by
  // ExpectOldProject.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    for (const QString& path : {set_.StorePath(), set_.VoxelPath(), set_.ItemsPath()}) WriteFile(path, "old");
  }
  // The old project is whole only if all three files kept their bytes and nothing was added beside
  // them. Call it after a test has put permissions and limits back.
  void ExpectOldProject() {
    for (const QString& path : {set_.StorePath(), set_.VoxelPath(), set_.ItemsPath()}) {
      EXPECT_EQ(ReadAll(path), QByteArray("old")) << path.toStdString();
    }
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 3) << "temporary files left";
  }
  QTemporaryDir dir_;
  // Takes its folder from dir_, so dir_ has to be declared before it: members are initialised in
  // the order of their declaration.
  TProjectFileSet set_{dir_.path(), "plan"};
  Project p_;
};

// Blocks the store file in one round and the items file in the other. Whichever is refused, the
// two writable files must keep their old bytes too, and the error must name the blocked path.
TEST_F(ProjectFileSetFailure, ReadOnlyFileKeepsTheOldProject) {
  for (const QString& path : {set_.StorePath(), set_.ItemsPath()}) {
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    QString error;
    EXPECT_FALSE(set_.Write(p_.voxels.data(), qint64(p_.voxels.size()), p_.store, &p_.items, {}, &error));
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    // Made writable again so that the next round has only its own file blocked.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ExpectOldProject();
  }
}

TEST_F(ProjectFileSetFailure, FullDiskKeepsTheOldProject) {
  // A file-size limit makes every write past it fail as a full disk would.
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Going over the limit raises SIGXFSZ, which by default ends the process; with the signal
  // ignored the write call fails with an error instead.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit is lowered, because a process without privileges may raise that again but
  // not the hard one. The 4000 voxel bytes do not fit in 1000, hence the error about "plan.prinfo"
  // below.
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  QString error;
  const bool written = set_.Write(p_.voxels.data(), qint64(p_.voxels.size()), p_.store, &p_.items, {}, &error);
  // The limit holds for the whole process, so it is lifted before any check runs; otherwise a test
  // report written to a file could fail as well.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  EXPECT_TRUE(error.contains("plan.prinfo")) << error.toStdString();
  ExpectOldProject();
}

TEST_F(ProjectFileSetFailure, MissingFolderWritesNothing) {
  // "plan.pr" exists from SetUp as a plain file, so no folder can be created below it.
  TProjectFileSet nowhere(dir_.filePath("plan.pr") + "/sub", "plan");  // a file, not a folder
  QString error;
  EXPECT_FALSE(nowhere.Write(p_.voxels.data(), 10, p_.store, nullptr, {}, &error));
  EXPECT_FALSE(error.isEmpty());
  ExpectOldProject();
}

// Gives each test a data folder of its own and records the message boxes raised during it, so a
// test can tell a quiet skip from a reported error.
class DentalTemplates : public ::testing::Test {
 protected:
  // The closing slash is needed: the tests append "3D_Templates/..." directly to this path.
  void SetUp() override { data_ = dir_.path() + "/"; }
  QString Template(const QString& name) const { return TProjectFileSet::DentalTemplatePath(data_, name); }
  QTemporaryDir dir_;
  QString data_;
  vltest::MessageRecorder boxes_;
};

// Each template holds its own name plus " v1", so contents put back under the wrong name would be
// caught. The files are overwritten between the two calls, which means the final bytes can only
// come from the store.
TEST_F(DentalTemplates, EmbedAndExtractRoundTrip) {
  for (const QString& name : TProjectFileSet::DentalTemplateNames()) WriteFile(Template(name), name.toUtf8() + " v1");
  CXml store;
  EXPECT_EQ(TProjectFileSet::EmbedDentalTemplates(store, data_), 5);
  EXPECT_TRUE(boxes_.Messages().empty());
  EXPECT_TRUE(store.HasTag("Soft Tissues::FileStream"));
  int size = 0;
  EXPECT_EQ(store.GetIntData(QString("Teeth::FileSize"), size), 0);
  // "Teeth v1" is 8 bytes long.
  EXPECT_EQ(size, 8);
  for (const QString& name : TProjectFileSet::DentalTemplateNames()) WriteFile(Template(name), "changed");
  EXPECT_TRUE(TProjectFileSet::ExtractDentalTemplates(store, data_));
  for (const QString& name : TProjectFileSet::DentalTemplateNames()) {
    EXPECT_EQ(ReadAll(Template(name)), name.toUtf8() + " v1");
  }
}

// Two of the five templates cannot be embedded, so the count is 3. A missing file is passed over
// without a word, while a path that exists but cannot be read raises one message; neither leaves a
// tag in the store.
TEST_F(DentalTemplates, MissingTemplateIsLeftOutAndAnUnreadableOneReported) {
  for (const QString& name : TProjectFileSet::DentalTemplateNames()) {
    if (name != "Bones" && name != "Teeth") WriteFile(Template(name), "t");
  }
  // "Teeth" is missing (an installation without it); "Bones" is there but is no file.
  ASSERT_TRUE(QDir().mkpath(Template("Bones")));
  CXml store;
  EXPECT_EQ(TProjectFileSet::EmbedDentalTemplates(store, data_), 3);
  // An ASSERT, because the next line reads the first message and there must be one.
  ASSERT_EQ(boxes_.Messages().size(), 1u);
  EXPECT_EQ(boxes_.Messages()[0].text, "Error writing template:" + Template("Bones"));
  EXPECT_FALSE(store.HasTag("Bones"));
  EXPECT_FALSE(store.HasTag("Teeth"));
}

// Extraction follows the order of the template names and does not take back what it has written:
// "X-Ray" is replaced, "Bones" has no tag and ends the run with false, and "Teeth" keeps its file
// although the store holds data for it.
TEST_F(DentalTemplates, ExtractionStopsAtTheFirstTagWithoutFile) {
  CXml store;
  store.SetBinaryData("X-Ray::FileStream", "x", 1);
  store.SetBinaryData("Teeth::FileStream", "t", 1);  // "Bones" is missing before it
  for (const QString& name : TProjectFileSet::DentalTemplateNames()) WriteFile(Template(name), "kept");
  EXPECT_FALSE(TProjectFileSet::ExtractDentalTemplates(store, data_));
  EXPECT_EQ(ReadAll(Template("X-Ray")), QByteArray("x"));
  EXPECT_EQ(ReadAll(Template("Teeth")), QByteArray("kept"));
}

TEST_F(DentalTemplates, DefaultCopiesArePrivateAndWritable) {
  // A temporary folder of this test's own: other tests copy templates at the same time.
  QTemporaryDir ownTemp;
  ASSERT_TRUE(ownTemp.isValid());
  const QByteArray savedTemp = qgetenv("TMPDIR");
  // QDir::tempPath follows TMPDIR, so the copying below uses this folder and the search for
  // leftovers sees no other test's files.
  qputenv("TMPDIR", QFile::encodeName(ownTemp.path()));
  for (int i = 0; i < 4; ++i) {
    WriteFile(data_ + "3D_Templates/Wizard_Template_" + QString::number(i) + ".3dv", "wizard " + QByteArray::number(i));
    // Shipped templates are read-only; the working copies must still be replaceable later.
    QFile::setPermissions(data_ + "3D_Templates/Wizard_Template_" + QString::number(i) + ".3dv",
                          QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
  }
  TProjectFileSet::CopyDefaultDentalTemplates(data_);
  EXPECT_TRUE(boxes_.Messages().empty());
  const QStringList& names = TProjectFileSet::DentalTemplateNames();
  // Four wizard files serve five templates: names 0 to 3 take the file of their own number and
  // name 4 takes file 0 again, so "wizard 0" is expected twice.
  for (int i = 0; i < 5; ++i) {
    const QString target = Template(names[i]);
    EXPECT_EQ(ReadAll(target), "wizard " + QByteArray::number(i == 4 ? 0 : i));
    const QFileDevice::Permissions mode = QFileInfo(target).permissions();
    // The sources are read-only and readable by all, so a copy that took over their permissions
    // would fail both checks.
    EXPECT_TRUE(mode & QFileDevice::WriteOwner);
    EXPECT_FALSE(mode & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
  }
  // No temporary copy is left behind, under the old fixed name or any other.
  EXPECT_FALSE(QFile::exists(QDir::tempPath() + "/tmpWizardKelmo"));
  // Shows that the searches for leftovers really looked into the redirected folder.
  EXPECT_EQ(QDir::tempPath(), ownTemp.path());
  EXPECT_TRUE(QDir(QDir::tempPath()).entryList({"tmpWizardKelmo*"}).isEmpty());
  // A null value means TMPDIR was not set before; it is then removed again rather than left as an
  // empty variable.
  if (savedTemp.isNull()) {
    qunsetenv("TMPDIR");
  } else {
    qputenv("TMPDIR", savedTemp);
  }
}

TEST_F(DentalTemplates, MissingWizardTemplatesAreSkippedQuietly) {
  // An installation without wizard templates: nothing to copy, nothing to complain about, and a
  // dental template already in place stays.
  QDir().mkpath(data_ + "3D_Templates/CT/Dental");
  QFile kept(Template("Bones"));
  ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
  kept.write("own bones");
  // Closing flushes the bytes, so the copy step and the check afterwards see the full content.
  kept.close();
  TProjectFileSet::CopyDefaultDentalTemplates(data_);
  EXPECT_TRUE(boxes_.Messages().empty());
  EXPECT_EQ(ReadAll(Template("Bones")), "own bones");
  // A missing source must not leave an empty target behind.
  EXPECT_FALSE(QFile::exists(Template("X-Ray")));
}

// The patient file is shared with other keys, so writing the date must add to it and not replace
// it. It is in INI format despite its ".xml" name.
TEST(ProjectFileSetPatientInfo, LastModifiedKeepsTheBrowsersKeys) {
  QTemporaryDir dir;
  const QString file = dir.path() + "/patientinfo.xml";
  {
    // The inner block ends this QSettings, which writes its key to disk before WriteLastModified
    // opens the file.
    QSettings info(file, QSettings::IniFormat);
    info.setValue("PROJECT_NAME", "case one");
  }
  EXPECT_TRUE(TProjectFileSet::WriteLastModified(dir.path(), QDate(2026, 3, 4), "MM/dd/yyyy"));
  QSettings back(file, QSettings::IniFormat);
  EXPECT_EQ(back.value("LAST_MODIFIED").toString(), "03/04/2026");
  EXPECT_EQ(back.value("PROJECT_NAME").toString(), "case one");
}

}  // namespace
