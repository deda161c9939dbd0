// Filing read files into a study database and its storage tree; the project files of an import.

#include "ImportCopyQueue.h"
#include "ImportFixtures.h"
#include "ImportFolderWalk.h"
#include "ImportStore.h"
#include "PrivateFileCopy.h"
#include "ProjectFilePass.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <vector>

using namespace vltest::import;

namespace {

// Every permission bit of group and others; a file or folder is owner-only when masking with this
// gives zero.
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                             QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// If read is false, result keeps its defaults, so a test has to look at read before it trusts a
// missing new image.
struct Stored {
  bool read = false;
  ImportRecords records;
  ImportStoreResult result;
};

// Reads one file and files it, as an import does for each file. A null queue has the copy made
// during the call; with a queue the stored file is certain to be there only after Take().
Stored Store(TXmlDatabase& db, const QString& root, const QString& file, bool copy = true,
             ImportCopyQueue* copies = nullptr) {
  Stored s;
  s.read = ReadImportRecordsFromFile(file, false, 1, {}, s.records);
  // The records are kept beside the result because filing can change them: when series keys clash,
  // records.seriesKey holds the key finally used.
  if (s.read) s.result = StoreImportRecords(db, s.records, file, root, copy, QString(), copies);
  return s;
}

// Gives an empty array both for an empty file and for one that cannot be opened, so comparing with
// non-empty data also proves that the file exists, while comparing with empty data does not.
QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ImportStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (CtSmallPath().isEmpty() || !HaveTool("dcmodify")) GTEST_SKIP() << "needs python3-pydicom and dcmtk";
    ASSERT_TRUE(db.ok);
  }
  // The sub-folder lets two clones carry the same file name. A failure is reported with EXPECT,
  // since GoogleTest's ASSERT macros cannot be used in a function that returns a value.
  QString Clone(const QString& sub, const QString& name, const QStringList& settings) {
    QDir(src.path()).mkpath(sub);
    const QString error = MakeClone(src.filePath(sub), name, settings);
    EXPECT_EQ(error, QString()) << name.toStdString();
    return src.filePath(sub + "/" + name);
  }
  ScratchDatabase db;
  QTemporaryDir src;
};

TEST_F(ImportStoreTest, OneFileGivesThreeRowsAndAnOwnerOnlyCopyOnce) {
  const QString file = Clone("a", "CT.1.2.dcm", {});
  // The stored copy must still be writable below, so it cannot simply take over the source's
  // permissions.
  QFile::setPermissions(file, QFileDevice::ReadOwner);  // a read-only source
  const Stored first = Store(db.db, db.Root(), file);
  ASSERT_TRUE(first.read);
  EXPECT_TRUE(first.result.newImage);
  const QString folder = db.Root() + "Storage/" + first.records.studyKey + "/" + first.records.seriesKey + "/";
  EXPECT_EQ(first.result.seriesFolder, folder);
  EXPECT_EQ(StudyValues(db.db, "images_count"), QStringList{"1"});
  EXPECT_EQ(SeriesValues(db.db, "images_count"), QStringList{"1"});
  // The series key may be shortened or altered, so the UID as read from the file is kept beside
  // it.
  EXPECT_EQ(SeriesValues(db.db, "series_instance_UID_real"), QStringList{first.records.rawSeriesUid});
  QStringList files;
  db.db.ListImageFiles("*", "*", files, QString());
  // Dots inside the name become underscores and the extension stays: CT.1.2.dcm is stored as
  // CT_1_2.dcm.
  EXPECT_EQ(files, QStringList{"CT_1_2.dcm"});
  EXPECT_EQ(Bytes(folder + "CT_1_2.dcm"), Bytes(file));
  EXPECT_TRUE(QFileInfo(folder + "CT_1_2.dcm").isWritable());
  EXPECT_EQ(QFileInfo(folder + "CT_1_2.dcm").permissions() & kOthers, 0);
  EXPECT_EQ(QFileInfo(folder).permissions() & kOthers, 0);
  EXPECT_TRUE(first.result.unwritableFile.isEmpty() && first.result.unwritableFolder.isEmpty());

  // The same file again changes nothing; without copying the rows come but no file.
  EXPECT_FALSE(Store(db.db, db.Root(), file).result.newImage);
  EXPECT_EQ(StudyValues(db.db, "images_count"), QStringList{"1"});
  // Another Series Instance UID in the same study, filed with copying off: the row is added, yet
  // not even the series folder is created.
  const Stored uncopied = Store(db.db, db.Root(), Clone("b", "other.dcm", {"(0020,000E)=1.2.3"}), false);
  EXPECT_TRUE(uncopied.result.newImage);
  EXPECT_FALSE(QFileInfo::exists(uncopied.result.seriesFolder));
  EXPECT_EQ(StudyValues(db.db, "images_count"), QStringList{"2"});
}

TEST_F(ImportStoreTest, MultiFrameFilesCountFramesNotFiles) {
  // One file whose Number of Frames is 120, so a count of files would give 1.
  ASSERT_TRUE(Store(db.db, db.Root(), Clone("a", "mf.dcm", {"(0028,0008)=120"})).result.newImage);
  EXPECT_EQ(StudyValues(db.db, "images_count"), QStringList{"120"});
  EXPECT_EQ(SeriesValues(db.db, "images_count"), QStringList{"120"});
  // Another series of the study: the study's count stays, the new series shows its own.
  ASSERT_TRUE(Store(db.db, db.Root(), Clone("b", "mf2.dcm", {"(0028,0008)=30", "(0020,000E)=1.2.3"})).result.newImage);
  // Stays at 120 and does not become 150, although the study now holds a second series of 30
  // frames.
  EXPECT_EQ(StudyValues(db.db, "images_count"), QStringList{"120"});
  // The extra parentheses are needed, because the preprocessor would take the commas inside the
  // braces as separators between macro arguments.
  EXPECT_EQ(SeriesValues(db.db, "images_count"), (QStringList{"120", "30"}));
}

// A different file under a name the series already holds is not lost: it takes the next free
// name; the very same bytes are recognised as already imported.  The same holds when the copies
// are queued: with a queue of no threads nothing is copied until it is waited for, so every
// comparison with a stored copy has to wait for the copies before it.
TEST_F(ImportStoreTest, DifferentFileWithATakenNameGetsAFreeName) {
  // The instance number is what makes the contents differ; the file name is the same for all
  // three.
  const QString one = Clone("a", "IM0001", {"(0020,0013)=1"});
  const QString two = Clone("b", "IM0001", {"(0020,0013)=2"});
  const QString three = Clone("c", "IM0001", {"(0020,0013)=3"});
  QDir(src.path()).mkpath("d");
  // The same bytes under another path, which must be recognised by content.
  ASSERT_TRUE(QFile::copy(one, src.filePath("d/IM0001")));

  // An empty renamedTo means that the file kept its name or that nothing new was stored.
  struct Step {
    QString file;
    bool newImage;
    const char* renamedTo;
  };
  // The first file takes IM0001 and the second IM0001_1. The second again must be matched against
  // IM0001_1, not just against the name it came with. The third differs from both and gets
  // IM0001_2. The repeats bring no new image.
  const Step steps[] = {{one, true, ""}, {two, true, "IM0001_1"}, {src.filePath("d/IM0001"), false, ""},
                        {two, false, ""}, {three, true, "IM0001_2"}, {one, false, ""}};
  for (const int queueThreads : {-1, 0, 4}) {  // -1: copied at once, without a queue
    SCOPED_TRACE(queueThreads);
    // Each way of copying needs an empty database, since the steps expect the first file to find
    // its name free.
    ScratchDatabase target;
    ASSERT_TRUE(target.ok);
    std::unique_ptr<ImportCopyQueue> copies;
    if (queueThreads >= 0) copies = std::make_unique<ImportCopyQueue>(queueThreads);
    QString folder;
    for (const Step& step : steps) {
      const Stored s = Store(target.db, target.Root(), step.file, true, copies.get());
      EXPECT_EQ(s.result.newImage, step.newImage) << step.file.toStdString();
      EXPECT_EQ(s.result.renamedTo, QString(step.renamedTo)) << step.file.toStdString();
      folder = s.result.seriesFolder;
    }
    if (copies) {
      // Take() waits for the copies still outstanding, so it has to come before the stored files
      // are compared below.
      const std::vector<ImportCopyOutcome> outcomes = copies->Take();
      // Six steps, of which three were recognised as already imported and queued nothing.
      EXPECT_EQ(outcomes.size(), 3u);  // one per new image
      for (const ImportCopyOutcome& o : outcomes) EXPECT_TRUE(o.unwritableFile.isEmpty() && o.unwritableFolder.isEmpty());
    }
    EXPECT_EQ(Bytes(folder + "IM0001"), Bytes(one));
    EXPECT_EQ(Bytes(folder + "IM0001_1"), Bytes(two));
    EXPECT_EQ(Bytes(folder + "IM0001_2"), Bytes(three));
    QStringList files;
    target.db.ListImageFiles("*", "*", files, QString());
    EXPECT_EQ(files, (QStringList{"IM0001", "IM0001_1", "IM0001_2"}));  // by instance number
    EXPECT_EQ(SeriesValues(target.db, "images_count"), QStringList{"3"});
  }
}

// Series keys keep only the tail of the UID: two series whose UIDs differ earlier are kept apart.
TEST_F(ImportStoreTest, SeriesWhoseKeysClashStayApart) {
  const QString tail = "111111111111111111111111111";
  const QString description = "(0008,103E)=Volume 0.2mm";
  // The first two UIDs differ only in the 3 and the 9 before the shared tail, and the series
  // number is empty, so nothing that goes into the key tells them apart. The third file belongs to
  // the first series.
  const QString a = Clone("a", "a.dcm", {"(0020,000E)=1.2.3." + tail, "(0020,0011)=", description});
  const QString b = Clone("b", "b.dcm", {"(0020,000E)=1.2.9." + tail, "(0020,0011)=", description});
  const QString a2 = Clone("c", "a2.dcm", {"(0020,000E)=1.2.3." + tail, "(0020,0011)=", "(0020,0013)=2", description});
  const Stored sa = Store(db.db, db.Root(), a);
  const Stored sb = Store(db.db, db.Root(), b);
  const Stored sa2 = Store(db.db, db.Root(), a2);
  ASSERT_TRUE(sa.result.newImage && sb.result.newImage && sa2.result.newImage);
  const QString key = sa.records.seriesKey;
  EXPECT_EQ(key.size(), 32);
  // The key stays at 32 characters: its first 30 are kept and the last two give way to "-2".
  EXPECT_EQ(sb.records.seriesKey, key.left(30) + "-2");
  // Filed after the clash, this file still goes back to the first key, because the raw UID is
  // compared and not just the key.
  EXPECT_EQ(sa2.records.seriesKey, key);
  EXPECT_EQ(SeriesValues(db.db, "series_instance_UID"), (QStringList{key, key.left(30) + "-2"}));
  EXPECT_EQ(SeriesValues(db.db, "series_instance_UID_real"), (QStringList{"1.2.3." + tail, "1.2.9." + tail}));
  EXPECT_EQ(SeriesValues(db.db, "images_count"), (QStringList{"2", "1"}));
  EXPECT_TRUE(QFileInfo::exists(sb.result.seriesFolder + "b.dcm"));

  // A row from before the raw UID was kept claims every file of its key, as it always did.
  ScratchDatabase old;
  old.db.AddStudyRow({{"study_instance_UID", sa.records.studyKey}, {"images_count", "5"}});
  old.db.AddSeriesRow({{"study_instance_UID", sa.records.studyKey}, {"series_instance_UID", key},
                       {"series_instance_UID_real", ""}, {"images_count", "5"}});
  // The empty raw UID in the old row matches any UID, so the key comes back unchanged where a
  // filled one would have led to "-2".
  EXPECT_EQ(ResolveSeriesKey(old.db, sa.records.studyKey, key, "1.2.9." + tail), key);
  // In this database the key and its "-2" form both belong to other UIDs, so a third UID gets
  // "-3".
  EXPECT_EQ(ResolveSeriesKey(db.db, sa.records.studyKey, key, "7.7." + tail), key.left(30) + "-3");
}

// Three files of one project, asked about once; a following project with a free target keeps
// its own name whatever was answered before.
TEST(ProjectFilePass, OneQuestionPerProjectAndTheAnswerForAllItsFiles) {
  // prContent is what plan.pr holds afterwards and shows whether the file already there was
  // replaced.
  struct Case {
    const char* what;
    ProjectDecision decision;
    QStringList expected;  // files in the project folder afterwards besides "other.*"
    const char* prContent;
  };
  // Renaming moves all three files to plan2 and leaves the old plan.pr alone. Renaming without a
  // name, skipping and closing have the same effect: no file of the project arrives.
  const Case cases[] = {
      {"overwrite", {ProjectAnswer::Overwrite, {}}, {"plan.pr", "plan.prinfo", "plan.stlinfo"}, "new pr"},
      {"rename", {ProjectAnswer::Rename, "plan2"}, {"plan.pr", "plan2.pr", "plan2.prinfo", "plan2.stlinfo"}, "old pr"},
      {"rename without a name", {ProjectAnswer::Rename, {}}, {"plan.pr"}, "old pr"},
      {"skip", {ProjectAnswer::Skip, {}}, {"plan.pr"}, "old pr"},
      {"closed", {ProjectAnswer::Closed, {}}, {"plan.pr"}, "old pr"},
  };
  for (const Case& c : cases) {
    QTemporaryDir source;
    QTemporaryDir target;
    const auto write = [](const QString& path, const QByteArray& data) {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(data);
    };
    const QString projects = target.path() + "/Projects/";
    QDir().mkpath(projects);
    // Only plan.pr is taken in the target. The other two plan files have free names, yet must
    // follow the answer given for the project.
    write(projects + "plan.pr", "old pr");
    for (const char* name : {"plan.pr", "plan.prinfo", "plan.stlinfo", "other.pr", "other.prinfo"}) {
      // The content names the suffix, as in "new pr", so it differs from the "old pr" already in
      // place.
      write(source.filePath(name), QByteArray("new ") + QFileInfo(name).suffix().toUtf8());
    }
    int asked = 0;
    ProjectFilePass pass([&](const QString& base) {
      ++asked;
      EXPECT_EQ(base, "plan");
      return c.decision;
    });
    // The same pass object handles all five files, since it has to remember the answer from one
    // file to the next.
    for (const char* name : {"plan.pr", "plan.prinfo", "plan.stlinfo", "other.pr", "other.prinfo"}) {
      pass.Handle(source.filePath(name), projects);
    }
    // Three plan files lead to one question, and the free project "other" to none.
    EXPECT_EQ(asked, 1) << c.what;
    QStringList expected = c.expected;
    expected << "other.pr" << "other.prinfo";
    expected.sort();
    EXPECT_EQ(QDir(projects).entryList(QDir::Files, QDir::Name), expected) << c.what;
    EXPECT_EQ(Bytes(projects + "plan.pr"), c.prContent) << c.what;
    EXPECT_EQ(QFileInfo(projects + "other.pr").permissions() & kOthers, 0) << c.what;
  }
}

// The walk reads a folder's files, then passes over its entries, then goes into its sub-folders;
// archives are never read and programs only passed over.
TEST(ImportFolderWalk, FilesThenPassThenSubFoldersAndCancel) {
  QTemporaryDir dir;
  // b is created before a, while the walk is expected to report a first, so the order cannot come
  // from the order of creation.
  for (const char* path : {"s1/b", "s1/a", "s1/changesSeries.ini", "s1/x.zip", "s1/tool.exe", "s1/sub/c", "s2/d"}) {
    QDir(dir.path()).mkpath(QFileInfo(dir.filePath(path)).path());
    QFile f(dir.filePath(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // Each step adds a line, so one comparison checks both which steps ran and in what order.
  QStringList log;
  ImportWalkSteps steps;
  steps.folderFiles = [&](const QStringList& files) {
    QStringList names;
    for (const QString& f : files) names << QFileInfo(f).fileName();
    log << "read " + names.join(',');
  };
  steps.file = [&](const QFileInfo& e) { log << "file " + e.fileName(); };
  steps.filesEnd = [&](const QString& folder) { log << "files " + QDir(dir.path()).relativeFilePath(folder); };
  steps.passEntry = [&](const QFileInfo& e) { log << "pass " + e.fileName(); };
  steps.passEnd = [&](const QString& folder) { log << "end " + QDir(dir.path()).relativeFilePath(folder); };
  ASSERT_TRUE(WalkImportFolder(dir.path(), steps));
  // The root has no files and so no "read" line. In s1, x.zip appears nowhere and tool.exe only in
  // the pass. The sub-folder is first passed over as an entry and gets its own lines after "end
  // s1", before s2 begins.
  EXPECT_EQ(log, (QStringList{"files .", "pass s1", "pass s2", "end .",  // the root holds folders only
                              "read a,b,changesSeries.ini", "file a", "file b", "file changesSeries.ini", "files s1",
                              "pass a", "pass b", "pass changesSeries.ini", "pass tool.exe", "pass sub", "end s1",
                              "read c", "file c", "files s1/sub", "pass c", "end s1/sub", "read d", "file d", "files s2",
                              "pass d", "end s2"}));

  int asked = 0;
  log.clear();
  // The first four checks say no and the fifth yes. By then file b has been handled;
  // changesSeries.ini is not, and neither the end of the files nor the pass of s1 is reported.
  steps.cancelled = [&] { return ++asked > 4; };
  EXPECT_FALSE(WalkImportFolder(dir.path(), steps));
  EXPECT_EQ(log,
            (QStringList{"files .", "pass s1", "pass s2", "end .", "read a,b,changesSeries.ini", "file a", "file b"}));
}

// Copies are owner-only from the start and never replace a file.
TEST(PrivateFileCopy, CopiesOwnerOnlyAndNeverReplaces) {
  QTemporaryDir dir;
  QByteArray big(300000, '\0');
  for (int i = 0; i < big.size(); ++i) big[i] = char(i * 7919 % 251);
  const auto write = [&](const QString& name, const QByteArray& data) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    f.close();
    // The sources are readable by everyone and writable by nobody, the opposite of what a copy
    // must be, so permissions merely carried over would show.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
  };
  write("source", big);
  write("empty", QByteArray());
  write("taken", "keep me");
  struct Case {
    const char* source;
    const char* target;
    PrivateCopyResult result;
    QByteArray targetAfter;
  };
  // A taken name keeps its old content, a missing source must not leave an empty target behind,
  // and missing parent folders are not created.
  const Case cases[] = {
      {"source", "copy", PrivateCopyResult::Copied, big},
      {"empty", "emptycopy", PrivateCopyResult::Copied, QByteArray()},
      {"source", "taken", PrivateCopyResult::TargetExists, "keep me"},
      {"missing", "nothing", PrivateCopyResult::Failed, QByteArray()},
      {"source", "no/folder/copy", PrivateCopyResult::Failed, QByteArray()},
  };
  for (const Case& c : cases) {
    const QString target = dir.filePath(c.target);
    EXPECT_EQ(CopyFileOwnerOnly(dir.filePath(c.source), target), c.result) << c.target;
    // Bytes() would give the expected empty array for a missing file as well, so failed copies are
    // checked by existence instead.
    if (c.result == PrivateCopyResult::Failed) {
      EXPECT_FALSE(QFileInfo::exists(target)) << c.target;
      continue;
    }
    EXPECT_EQ(Bytes(target), c.targetAfter) << c.target;
    // The file that was already there keeps its own permissions, so these checks apply to new
    // copies alone. isWritable() is false for a missing file and thereby also proves that the
    // empty copy exists.
    if (c.result == PrivateCopyResult::Copied) {
      EXPECT_EQ(QFileInfo(target).permissions() & kOthers, 0) << c.target;
      EXPECT_TRUE(QFileInfo(target).isWritable()) << c.target;
    }
  }
}

}  // namespace

// Queued copies are made as the direct ones are, and their outcomes come back once each, in the
// order the copies were asked for, whatever order the threads finished them in.
TEST(ImportCopyQueue, OutcomesInTheOrderAskedForOncePerCopy) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath("store") && QDir(dir.path()).mkpath("shut"));
  // The trailing slash is needed, because target paths are built below by appending the number.
  const QString store = dir.filePath("store") + "/";
  const QString shut = dir.filePath("shut") + "/";
  QByteArray big(200000, '\0');
  // The pattern repeats every 253 bytes, which does not fit evenly into blocks of a power of two,
  // so a block lost or written in the wrong place would show.
  for (int i = 0; i < big.size(); ++i) big[i] = char(i * 31 % 253);
  QFile source(dir.filePath("source"));
  ASSERT_TRUE(source.open(QIODevice::WriteOnly) && source.write(big) == big.size());
  // Closed before any copy is asked for, so the buffered data is on file when other threads read
  // it.
  source.close();
  const ShutFolder closed(shut);
  if (!closed.ok) GTEST_SKIP() << "no folder can be shut here (root without chattr)";

  // With 0 threads nothing is copied until Take(), with 1 the copies run one after another, and
  // with 4 they may finish in any order; the outcomes must be the same.
  for (const int threads : {0, 1, 4}) {
    SCOPED_TRACE(threads);
    // The names 0 to 29 are used again in each round, and a copy does not replace an existing
    // file, so the store has to be emptied first.
    QDir(store).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(store));
    ImportCopyQueue copies(threads);
    // Every third copy goes into the folder nobody may write to.
    constexpr int kCopies = 30;
    for (int i = 0; i < kCopies; ++i) {
      // Numbers 2, 5 and so on up to 29 go to the shut folder: ten copies fail and twenty arrive.
      const QString folder = i % 3 == 2 ? shut : store;
      copies.Add(source.fileName(), folder + QString::number(i), folder);
    }
    const std::vector<ImportCopyOutcome> outcomes = copies.Take();
    ASSERT_EQ(outcomes.size(), size_t(kCopies));
    for (int i = 0; i < kCopies; ++i) {
      const bool failed = i % 3 == 2;
      // Outcome i must belong to the i-th Add(); the folder reported is the one passed as its
      // third argument.
      EXPECT_EQ(outcomes[size_t(i)].unwritableFolder, failed ? shut : QString()) << i;
      EXPECT_TRUE(outcomes[size_t(i)].unwritableFile.isEmpty()) << i;
      if (!failed) {
        EXPECT_EQ(Bytes(store + QString::number(i)), big) << i;
        EXPECT_EQ(QFileInfo(store + QString::number(i)).permissions() & kOthers, 0) << i;
      }
    }
    EXPECT_TRUE(copies.Take().empty());  // handed out once
    copies.Add(source.fileName(), store + "again", store);
    // The queue can be used again after Take(), and brings back just the new copy's outcome.
    EXPECT_EQ(copies.Take().size(), 1u);
  }
}
