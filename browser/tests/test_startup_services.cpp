// The start-up services: the data folder on first start, after options.ini went and with an
// earlier version's database in it; where the database lies; moving a database; the command-line
// runs of the loader; the file order by instance number; the used share of a volume.

#include "DataFolder.h"
#include "KelmoOpen.h"
#include "TLoader.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// Makes the parent folders too, so tests can name deep paths directly. The ASSERT leaves only this
// helper: the failure is recorded, but the calling test runs on.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  file.write(bytes);
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  // The marker keeps a missing file apart from an empty one when contents are compared.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every file below the folder with its bytes, by relative path.
std::map<QString, QByteArray> Tree(const QString& folder) {
  // The map orders entries by path, so two trees compare equal whatever order the folders were
  // listed in. Folders without files leave no entry, and a missing folder gives an empty map.
  std::map<QString, QByteArray> files;
  const QDir root(folder);
  // A std::function rather than auto, because the lambda has to call itself by name.
  std::function<void(const QString&)> walk = [&](const QString& dir) {
    // Hidden entries are listed as well, so a dot file that was lost or added shows up in a
    // comparison.
    for (const QFileInfo& e : QDir(dir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
      if (e.isDir()) walk(e.absoluteFilePath());
      else files[root.relativeFilePath(e.absoluteFilePath())] = ReadFile(e.absoluteFilePath());
    }
  };
  walk(folder);
  return files;
}

// Only the first row takes the given code; the second has 77 throughout. An empty argument
// therefore tests that a code further down the list does not count.
QByteArray StudiesList(const QString& studyCode) {
  return "<?xml version=\"1.0\" standalone=\"yes\"?>\n<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
         "<FIELD attrname=\"study_code\" fieldtype=\"string\" WIDTH=\"5\"/></FIELDS></METADATA><ROWDATA>"
         "<ROW study_instance_UID=\"S1\" study_code=\"" + studyCode.toUtf8() + "\"/>"
         "<ROW study_instance_UID=\"S2\" study_code=\"77\"/></ROWDATA></DATAPACKET>\n";
}

// A database folder of an earlier version: three lists and one image in Storage.
void MakeDatabase(const QString& folder, const QByteArray& tag) {
  WriteFile(folder + "/Storage/S1/SE1/IM1", "image " + tag);
  WriteFile(folder + "/Storage/S1/Projects/p.pr", "project " + tag);
  for (const char* list : {"xmlStudiesList.xml", "xmlSeriesList.xml", "xmlImagesList.xml"}) {
    WriteFile(folder + "/" + list, QByteArray(list) + " " + tag);
  }
}

int CountTitled(const vltest::MessageRecorder& messages, const QString& title) {
  return int(std::count_if(messages.Messages().begin(), messages.Messages().end(),
                           [&](const vl::MessageRequest& m) { return m.title == title; }));
}

// A program folder <root>/app/bin with its defaults in <root>/app/Resources/userdata, and the
// data folder <root>/home/KelmoView40/ (the default database folder is its sibling).
class DataFolders : public ::testing::Test {
 protected:
  // The data folder is named but not created, so a test that writes nothing into it begins as a
  // first start. The folder strings end in a slash because the tests append file names directly.
  void SetUp() override {
    vltest::App();
    ASSERT_TRUE(root_.isValid());
    program_ = root_.path() + "/app/bin/";
    QDir().mkpath(program_);
    defaults_ = root_.path() + "/app/Resources/userdata/";
    WriteFile(defaults_ + "options.ini", "[MainSettings]\nEnableLogging=1\n");
    WriteFile(defaults_ + "liability.ini", "default liability");
    WriteFile(defaults_ + "sleeves_custom.imp", "default sleeves");
    WriteFile(defaults_ + "templates/default.tpl", "default template");
    data_ = root_.path() + "/home/KelmoView40/";
    defaultDatabase_ = root_.path() + "/home/KelmoView40-DB/";
  }
  // Can be called repeatedly within one test, each call standing for one program start on the same
  // folders.
  void PrepareFolders() { KelmoOpen::SetupDataFolders(program_, data_); }

  QTemporaryDir root_;
  QString program_, defaults_, data_, defaultDatabase_;
  // Lives as long as the fixture, so it gathers the messages of every start in a test until Clear
  // is called.
  vltest::MessageRecorder messages_;
};

TEST_F(DataFolders, FirstStartCopiesTheDefaultsAndMakesTheDatabaseFolders) {
  PrepareFolders();
  EXPECT_EQ(ReadFile(data_ + "options.ini"), ReadFile(defaults_ + "options.ini"));
  EXPECT_EQ(ReadFile(data_ + "templates/default.tpl"), "default template");
  EXPECT_EQ(ReadFile(data_ + "liability.ini"), "default liability");
  EXPECT_TRUE(QFileInfo(defaultDatabase_ + "Storage").isDir());
  EXPECT_TRUE(QFileInfo(data_ + "stldb").isDir());
  // In Qt's permission flags 0x0070 covers the group and 0x0007 all others, so a zero result means
  // that neither may read, write or enter.
  EXPECT_EQ(QFileInfo(data_).permissions() & 0x0077, 0) << "the data folder is owner-only";
  EXPECT_EQ(QFileInfo(data_ + "options.ini").permissions() & 0x0077, 0);
  EXPECT_TRUE(messages_.Messages().empty());
}

// The database folder is the data folder's sibling wherever the program is started from: a first
// start from another working directory leaves that directory as it was.
TEST_F(DataFolders, AFirstStartMakesNothingInTheWorkingDirectory) {
  QTemporaryDir elsewhere;
  ASSERT_TRUE(elsewhere.isValid());
  const QString before = QDir::currentPath();
  // The working directory belongs to the whole process, so it is put back right after the start
  // and before the checks, where a failure could no longer leave it changed. A folder made through
  // a relative path would turn up in elsewhere.
  ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
  PrepareFolders();
  QDir::setCurrent(before);
  EXPECT_TRUE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
      << QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ').toStdString();
  EXPECT_TRUE(QFileInfo(defaultDatabase_ + "Storage").isDir());
}

// The defaults only fill gaps: what the user had (an unmoved database included) survives a start
// without options.ini.
TEST_F(DataFolders, MissingOptionsBringsBackOnlyMissingDefaults) {
  const QString otherDatabase = root_.path() + "/elsewhere/db/";
  struct Kept {
    const char* path;
    QByteArray bytes;
  };
  // The list mixes files that have a default of the same name, such as liability.ini, with files
  // that have none. The first kind must not be overwritten, the second must not be cleared away.
  const Kept kept[] = {{"templates/mine.tpl", "user template"},
                       {"sleeves_custom.imp", "user sleeves"},
                       {"models_custom.pin", "user pins"},
                       {"stldb/lib.stl", "solid"},
                       {"asset_cache/a", "asset"},
                       {"remote_cache/r", "remote"},
                       {"liability.ini", "signed by the user"},
                       {".userData", "hidden"},
                       {"logOpen.txt", "Log Started"}};
  for (const Kept& k : kept) WriteFile(data_ + k.path, k.bytes);
  // The temporary QSettings writes its file when it is destroyed at the end of this statement, so
  // database.set is on disk before the start reads it.
  QSettings(data_ + "database.set", QSettings::IniFormat).setValue("DataBase/Path", otherDatabase);

  PrepareFolders();
  for (const Kept& k : kept) EXPECT_EQ(ReadFile(data_ + k.path), k.bytes) << k.path;
  EXPECT_EQ(ReadFile(data_ + "options.ini"), ReadFile(defaults_ + "options.ini"));
  // The templates folder is judged as a whole: mine.tpl alone is enough to keep default.tpl from
  // being added beside it.
  EXPECT_FALSE(QFile::exists(data_ + "templates/default.tpl")) << "the user's templates replace the defaults";
  EXPECT_EQ(QSettings(data_ + "database.set", QSettings::IniFormat).value("DataBase/Path").toString(), otherDatabase);
  EXPECT_TRUE(QFileInfo(otherDatabase + "Storage").isDir());
  EXPECT_FALSE(QFileInfo::exists(defaultDatabase_)) << "no database folder where database.set does not point";
}

// Two folders are in play: the old files go to the default folder, while database.set goes on
// deciding which database is used. The move must not redirect the setting, nor the setting the
// move.
TEST_F(DataFolders, OldDatabaseMovesOnceToTheDefaultFolderEvenWhenDatabaseSetNamesAnother) {
  MakeDatabase(data_, "old");
  const auto before = Tree(data_ + "Storage");
  const QString named = root_.path() + "/named-db/";
  QSettings(data_ + "database.set", QSettings::IniFormat).setValue("DataBase/Path", named);

  PrepareFolders();
  EXPECT_EQ(CountTitled(messages_, "Old database found"), 1);
  EXPECT_EQ(Tree(defaultDatabase_ + "Storage"), before);
  EXPECT_EQ(ReadFile(defaultDatabase_ + "xmlImagesList.xml"), "xmlImagesList.xml old");
  EXPECT_FALSE(QFileInfo::exists(data_ + "Storage"));
  EXPECT_FALSE(QFileInfo::exists(data_ + "xmlStudiesList.xml"));
  EXPECT_EQ(KelmoOpen::LocateDatabase(program_, data_).databaseFolder, named);

  // Clearing first means that the check below sees the second start only, which finds no Storage
  // left in the data folder.
  messages_.Clear();
  PrepareFolders();
  EXPECT_TRUE(messages_.Messages().empty()) << "the move happens once";
}

TEST_F(DataFolders, OldDatabaseStaysWhenTheDefaultFolderHoldsADatabase) {
  MakeDatabase(data_, "old");
  MakeDatabase(defaultDatabase_, "new");
  // Taken before the start, since the start itself adds defaults such as options.ini to the data
  // folder. That is why the old files are compared one by one further down, while the database
  // folder must match as a whole.
  const auto oldTree = Tree(data_);
  const auto newTree = Tree(defaultDatabase_);

  PrepareFolders();
  EXPECT_EQ(CountTitled(messages_, "Old database found"), 1);
  EXPECT_EQ(CountTitled(messages_, "Error"), 1);
  EXPECT_EQ(Tree(defaultDatabase_), newTree);
  for (const auto& [path, bytes] : oldTree) EXPECT_EQ(ReadFile(data_ + path), bytes) << path.toStdString();
  // The flag tells later code that an old database is still lying in the data folder.
  EXPECT_TRUE(KelmoOpen::LocateDatabase(program_, data_).oldDatabaseLeft);
}

TEST(ChangeDatabaseFolder, CopiesIntoAFreshFolderAndRefusesToReplaceOrNest) {
  vltest::App();
  // Each value names the state of the target, or of the source, that the switch below sets up
  // before the copy.
  enum class Target { Fresh, NonAscii, EmptyStorage, HoldsStorage, HoldsList, InsideSource, SameAsSource, SourceLacksList };
  struct Case {
    const char* name;
    Target target;
    bool copied;
  };
  const Case cases[] = {{"fresh", Target::Fresh, true},
                        {"non-ASCII name", Target::NonAscii, true},
                        {"empty Storage", Target::EmptyStorage, true},
                        {"holds Storage", Target::HoldsStorage, false},
                        {"holds a list", Target::HoldsList, false},
                        {"inside the source", Target::InsideSource, false},
                        {"the source", Target::SameAsSource, false},
                        {"source lacks a list", Target::SourceLacksList, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    vltest::MessageRecorder messages;
    const QString source = dir.path() + "/old/";
    MakeDatabase(source, "src");
    QString target = dir.path() + "/deep/new/";
    switch (c.target) {
      case Target::Fresh: break;
      // The name holds a two-byte and a three-byte UTF-8 character and a space, written as escapes
      // so that the encoding of the source file plays no part.
      case Target::NonAscii: target = dir.path() + QString::fromUtf8("/D\xc3\xa4tenbank \xe6\x95\xb0/"); break;
      // An existing Storage without files does not count as a database, so this copy has to go
      // through.
      case Target::EmptyStorage: QDir().mkpath(target + "Storage"); break;
      case Target::HoldsStorage: WriteFile(target + "Storage/X/Y/keep", "keep"); break;
      case Target::HoldsList: WriteFile(target + "xmlSeriesList.xml", "keep"); break;
      // A copy into its own source would meet its own output while walking the folder.
      case Target::InsideSource: target = source + "sub/"; break;
      // The same folder spelled differently: a doubled slash and none at the end. Comparing the
      // two strings as they are would take it for another folder.
      case Target::SameAsSource: target = dir.path() + "//old"; break;
      case Target::SourceLacksList: QFile::remove(source + "xmlImagesList.xml"); break;
    }
    // Both snapshots come after the switch, so the prepared state is what must survive, including
    // the list already removed from the source.
    const auto sourceBefore = Tree(source);
    const auto targetBefore = Tree(target);

    EXPECT_EQ(KelmoOpen::ChangeDatabaseFolder(source, target), c.copied);
    EXPECT_EQ(Tree(source), sourceBefore) << "the source is never touched";
    if (c.copied) {
      EXPECT_EQ(Tree(target), sourceBefore);
      // Copied images are closed to group and others, like the data folder itself.
      EXPECT_EQ(QFileInfo(target + "Storage/S1/SE1/IM1").permissions() & 0x0077, 0);
      EXPECT_TRUE(messages.Messages().empty());
    } else {
      // In these two cases the target lies in or is the source, whose tree has been compared
      // above.
      if (c.target != Target::InsideSource && c.target != Target::SameAsSource) {
        EXPECT_EQ(Tree(target), targetBefore) << "a refused or failed move leaves the target as it was";
      }
      // A refusal gives exactly one message and it is critical; a second box for the same failure
      // would fail here.
      ASSERT_EQ(messages.Messages().size(), 1u);
      EXPECT_EQ(messages.Messages()[0].kind, vl::MessageKind::Critical);
    }
  }
}

TEST(DatabaseLocation, ADatabaseBesideTheProgramWithAStudyCodeMakesItPortable) {
  vltest::App();
  struct Case {
    const char* name;
    const char* studyCode;  // null: no list beside the program
    bool oldStorage;
    bool portable;
  };
  const Case cases[] = {{"no list", nullptr, false, false},
                        {"first study without code", "", false, false},
                        {"first study with code", "123", false, true},
                        {"old Storage in the data folder", nullptr, true, false},
                        {"portable wins over an old Storage", "9", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString program = dir.path() + "/bin/";
    const QString data = dir.path() + "/user/KelmoView40/";
    QDir().mkpath(program);
    QDir().mkpath(data);
    // A null code writes no list at all, while an empty string writes a list whose first study has
    // an empty code. The two cases must stay distinct although both end up not portable.
    if (c.studyCode) WriteFile(program + "xmlStudiesList.xml", StudiesList(c.studyCode));
    if (c.oldStorage) QDir().mkpath(data + "Storage");
    // The program folder is passed without its closing slash, yet the portable cases expect it
    // back with one, so the function has to add it.
    const KelmoOpen::DatabaseLocation location = KelmoOpen::LocateDatabase(dir.path() + "/bin", data);
    EXPECT_EQ(location.portable, c.portable);
    EXPECT_EQ(location.dataFolder, c.portable ? program : data);
    EXPECT_EQ(location.databaseFolder, c.portable ? program : dir.path() + "/user/KelmoView40-DB/");
    // In portable mode an old Storage is not reported: the last case has one and still expects
    // false.
    EXPECT_EQ(location.oldDatabaseLeft, c.oldStorage && !c.portable);
  }
}

// A window started while the old database waits to be moved neither reads nor writes a database.
TEST(DatabaseLocation, WindowLeavesADatabaseThatWaitsToBeMoved) {
  vltest::App();
  QTemporaryDir dir;
  // Put in place before the window is made, so the window works on the temporary folder instead of
  // the user's own.
  const vltest::DataFolderOverride data(dir.path() + "/KelmoView40");
  MakeDatabase(dir.path() + "/KelmoView40", "old");
  vltest::MessageRecorder messages;
  {
    // The inner block destroys the window before the files are checked, so anything written while
    // it closes is caught too.
    KelmoOpen window;
    EXPECT_EQ(window.DatabaseFolderPath(), dir.path() + "/KelmoView40-DB/");
  }
  EXPECT_FALSE(QFileInfo::exists(dir.path() + "/KelmoView40-DB/xmlStudiesList.xml"));
  EXPECT_EQ(ReadFile(dir.path() + "/KelmoView40/xmlStudiesList.xml"), "xmlStudiesList.xml old");
}

TEST(CommandLineRuns, RunForBrowserHandsTheLoaderASlashFolderAndMode1) {
  vltest::App();
  QTemporaryDir dir;
  const vltest::DataFolderOverride data(dir.path());
  vltest::MessageRecorder messages;
  KelmoOpen browser;
  // The text holds single backslashes. They have to arrive as forward slashes with one added at
  // the end, since file names are appended to the folder.
  browser.SetTargetFolderText("C:\\cases\\smith");
  browser.SetFirstFileList({dir.path() + "/missing.dcm"});  // the load fails after its message
  browser.RunForBrowser();
  EXPECT_EQ(browser.Loader()->targetFolder, "C:/cases/smith/");
  EXPECT_EQ(browser.Loader()->commandLine, 1);
  EXPECT_EQ(browser.Loader()->mode, 1);

  browser.SetTargetFolderText(QString());
  // Set on the loader directly while the text is empty, so a batch pass that copied the text over
  // would wipe this value and be noticed.
  browser.Loader()->targetFolder = "/kept/";
  browser.RunBatchPasses();
  EXPECT_EQ(browser.Loader()->targetFolder, "/kept/") << "the batch passes leave the target folder";
  EXPECT_EQ(browser.Loader()->mode, 3);
}

// pydicom's MR series of dicomdirtests, shuffled, comes back in dcmdump's instance-number order.
TEST(SortFileListByDicomOrder, RealSeriesFollowsDcmdumpAndAFileThatIsNotDicomKeepsTheList) {
  vltest::App();
  const QString series = "/usr/lib/python3/dist-packages/pydicom/data/test_files/dicomdirtests/98892003/MR700/";
  QStringList files;
  for (const QString& name : QDir(series).entryList(QDir::Files)) files << series + name;
  // Stops here if the folder is absent or nearly empty, where two empty lists would otherwise
  // agree.
  ASSERT_GE(files.size(), 5);
  std::map<int, QString> byNumber;
  for (const QString& f : files) {
    // dcmdump serves as an independent reader of the instance number, so the expected order does
    // not come from the code under test.
    QProcess dump;
    dump.start("dcmdump", {"+P", "0020,0013", f});
    ASSERT_TRUE(dump.waitForFinished(20000));
    const QString line = QString::fromLatin1(dump.readAllStandardOutput());
    // Takes the text between the first pair of brackets: a line with IS [7] gives 7. Without
    // brackets the result is 0.
    const int number = line.section('[', 1).section(']', 0, 0).toInt();
    // The map sorts by number. Two files with the same number would share one entry, leaving the
    // expected list shorter than the input and failing the comparison.
    byNumber[number] = f;
  }
  QStringList expected;
  for (const auto& [number, f] : byNumber) expected << f;

  QTemporaryDir dir;
  const vltest::DataFolderOverride data(dir.path());
  KelmoOpen browser;
  // The fixed seed repeats the same shuffle on every run, so a failure can be reproduced.
  std::mt19937 random(7);
  std::shuffle(files.begin(), files.end(), random);
  browser.SetFirstFileList(files);
  browser.SortFileListByDicomOrder();
  EXPECT_EQ(browser.FirstFileList(), expected);

  // The same files below a non-ASCII folder, named against their order.
  const QString copies = dir.path() + QString::fromUtf8("/S\xc3\xa9rie \xe6\x97\xa5/");
  ASSERT_TRUE(QDir().mkpath(copies));
  QStringList copied, copiedExpected;
  for (int i = 0; i < expected.size(); ++i) {
    // The numbering runs backwards: of seven files the first in instance order becomes f7 and the
    // last f1. Sorting by name can then not pass for sorting by instance number.
    const QString name = copies + QString("f%1").arg(expected.size() - i);
    ASSERT_TRUE(QFile::copy(expected[i], name));
    copiedExpected << name;
  }
  copied = copiedExpected;
  // The input is in name order, which differs from the expected order, so a sort that does nothing
  // would fail.
  std::sort(copied.begin(), copied.end());
  browser.SetFirstFileList(copied);
  browser.SortFileListByDicomOrder();
  EXPECT_EQ(browser.FirstFileList(), copiedExpected);

  QStringList withText = files;
  // The series files are still in shuffled order here. One entry that is not DICOM must leave the
  // whole list as it was, rather than sort the readable part around it.
  withText.insert(2, series + "../../README.txt");
  WriteFile(dir.path() + "/notes.txt", "not DICOM");
  withText.insert(3, dir.path() + "/notes.txt");
  browser.SetFirstFileList(withText);
  browser.SortFileListByDicomOrder();
  EXPECT_EQ(browser.FirstFileList(), withText);
}

TEST(DiskSpace, UsedShareMatchesDfAndIsNotFiniteWithoutAVolume) {
  vltest::App();
  QTemporaryDir dir;
  const vltest::DataFolderOverride data(dir.path());
  KelmoOpen browser;
  QProcess df;
  df.start("df", {"-B1", "--output=avail,size", dir.path()});
  ASSERT_TRUE(df.waitForFinished(20000));
  // df prints a header first, so the figures are on the second line. simplified() squeezes the
  // column padding to single spaces, which makes the split give exactly two parts.
  const QStringList numbers = QString::fromLatin1(df.readAllStandardOutput()).split('\n').value(1).simplified().split(' ');
  ASSERT_EQ(numbers.size(), 2);
  // The shift by 30 turns bytes into whole GiB, rounding down.
  const qint64 freeGiB = numbers[0].toLongLong() >> 30;
  const qint64 totalGiB = numbers[1].toLongLong() >> 30;
  // Despite its name the method returns the used share in percent: with 25 of 100 GiB free it
  // gives 75.
  const double used = browser.getDiskFreeSpaceInGB(dir.path());
  // A volume below 1 GiB rounds down to 0 and would make the expected value a division by zero.
  if (totalGiB > 0) {
    EXPECT_NEAR(used, 100.0 - double(freeGiB) / double(totalGiB) * 100.0, 1.0);  // df runs a moment later
    EXPECT_GE(used, 0.0);
    EXPECT_LE(used, 100.0);
  }
  // A folder that does not exist gives a value that is not finite instead of 0, so a caller has to
  // test for that before comparing or showing the share.
  EXPECT_FALSE(std::isfinite(browser.getDiskFreeSpaceInGB(dir.path() + "/no/such/folder")));
}

}  // namespace
