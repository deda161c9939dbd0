// The command line: recording it in options.ini, the mode table and what each mode does to the
// browser window.

#include "DataFolder.h"
#include "TCommandLine.h"
#include "TKelmoViewImpl.h"
#include "TLoader.h"
#include "TVLMainToolbar.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

// Tests command-line handling in three steps: choosing a mode from a word list, recording raw
// arguments in an ini file, and applying a mode to a browser window. The mode tests use a fixed
// set of folders, so they don't depend on the disk. The run tests write list files to a temporary
// folder, pass a command line to the window through RunOn, then read back its flags, file lists
// and loader fields. Hooks on that window replace the DICOM reader, the choosers and the program
// exit. The last test calls the sort directly, without a command line.
QStringList Words(std::initializer_list<const char*> args) {
  QStringList words{"/opt/varnolith/bin/varnolith"};
  for (const char* a : args) {
    words << QString::fromUtf8(a);
  }
  return words;
}

// Paths that count as existing folders in the mode table tests.
const QSet<QString> kFolders = {"/data", "/out"};
// Exact text match: "/data" is a folder here, while "/tmp/data" or "/data/" is not.
bool FakeFolder(const QString& path) { return kFolders.contains(path); }

// The words after the program name; the loop over the table puts the program path in front, so
// args[0] becomes word 1.
struct ModeCase {
  std::vector<const char*> args;
  TStartMode mode;
};

TEST(CommandLineModes, ModeTable) {
  using M = TStartMode;
  // Neighbouring rows differ in one word to pin down one rule each. "-orderfiles" makes the folder
  // test unnecessary for a single list, but two lists followed by a word that is no folder fall
  // back to Interactive. Five words are accepted after "-burntofolder" yet rejected when none is a
  // known switch.
  const ModeCase cases[] = {
      {{}, M::Interactive},
      {{"/data"}, M::FolderStart},
      {{"/no-such-folder"}, M::Interactive},
      {{"--help"}, M::Interactive},
      {{"/tmp/data/case.pr", "/out"}, M::OpenProject},
      {{"/tmp/data/case.pr", "-burn"}, M::OpenProject},  // the project test comes first
      {{"list.txt", "out.stl", "-createstl"}, M::CreateStl},
      {{"par1", "/data", "-createstl"}, M::CreateStl},
      {{"list.txt", "/data"}, M::SeriesFromList},
      {{"list.txt", "/not-a-folder", "-orderfiles"}, M::SeriesFromList},
      {{"first.txt", "second.txt", "/data"}, M::TwoListsBatch},
      {{"first.txt", "second.txt", "/not-a-folder"}, M::Interactive},
      {{"list.txt", "-burn"}, M::BurnCd},
      {{"-burn"}, M::BurnCd},
      {{"list.txt", "-burntofolder"}, M::BurnToFolder},
      {{"list.txt", "-burntofolder", "-folder", "/out"}, M::BurnToFolder},
      {{"list.txt", "-burntofolder", "x", "y", "z"}, M::BurnToFolder},
      {{"list.txt", "not-special"}, M::Interactive},
      {{"a", "b", "c", "d", "e"}, M::Interactive},
      {{"list.txt", "out.stl", "-createSTL"}, M::Interactive},  // tests are case-sensitive
  };
  for (const ModeCase& c : cases) {
    // Built by hand because Words() takes an initializer_list, which a vector does not convert to.
    QStringList words{"/opt/varnolith/bin/varnolith"};
    for (const char* a : c.args) {
      words << a;
    }
    SCOPED_TRACE(words.join(' ').toStdString());
    const TCommandLine line(words, FakeFolder);
    // Compared as ints so that a failure prints the mode numbers.
    EXPECT_EQ(int(line.Mode()), int(c.mode));
    EXPECT_EQ(line.IsOneShot(), c.mode != M::Interactive && c.mode != M::FolderStart);
  }
}

TEST(CommandLineModes, DerivedArguments) {
  // The base name stops at the first dot while the "pr" test uses the last suffix.
  EXPECT_EQ(TCommandLine(Words({"/tmp/data/case.a.pr", "/out"}), FakeFolder).ProjectPath(), "/tmp/data/case");
  // A bare file name is resolved against the working directory, so the project path comes out
  // absolute.
  EXPECT_EQ(TCommandLine(Words({"case.pr", "/out"}), FakeFolder).ProjectPath(), QDir::currentPath() + "/case");

  // One placeholder is enough: "par1" in the first place or "par2" in the second. With two real
  // names nothing is asked.
  EXPECT_TRUE(TCommandLine(Words({"par1", "/data", "-createstl"}), FakeFolder).AsksForFiles());
  EXPECT_TRUE(TCommandLine(Words({"list.txt", "par2", "-createstl"}), FakeFolder).AsksForFiles());
  EXPECT_FALSE(TCommandLine(Words({"list.txt", "out.stl", "-createstl"}), FakeFolder).AsksForFiles());

  EXPECT_TRUE(TCommandLine(Words({"list.txt", "/x", "-orderfiles"}), FakeFolder).OrdersFiles());
  EXPECT_FALSE(TCommandLine(Words({"list.txt", "/data"}), FakeFolder).OrdersFiles());

  // The folder counts only when it follows "-folder" and passes the folder test. "/none" fails the
  // test, and "/out" after "-other" is ignored although it is a known folder; both give an empty
  // string.
  EXPECT_EQ(TCommandLine(Words({"l", "-burntofolder", "-folder", "/out"}), FakeFolder).CdFolder(), "/out");
  EXPECT_EQ(TCommandLine(Words({"l", "-burntofolder", "-folder", "/none"}), FakeFolder).CdFolder(), "");
  EXPECT_EQ(TCommandLine(Words({"l", "-burntofolder"}), FakeFolder).CdFolder(), "");
  EXPECT_EQ(TCommandLine(Words({"l", "-burntofolder", "-other", "/out"}), FakeFolder).CdFolder(), "");
}

TEST(CommandLineRecording, WritesEveryArgumentUnchangedAndTestsTheReplacedText) {
  QTemporaryDir dir;
  QSettings settings(dir.path() + "/options.ini", QSettings::IniFormat);
  // Leftovers of an earlier start, treated differently below: argv7 lies beyond the new argument
  // count and stays, while VL_FOLDER is emptied.
  settings.setValue("MainSettings/argv7", "from an earlier start");
  settings.setValue("MainSettings/VL_FOLDER", "/old/folder");

  // Backslashes, quotes and UTF-8 bytes test both results of RecordArguments: the ini keeps the
  // text as given, while the returned words have each backslash and each quote turned into a
  // slash. The second argument ends in a backslash and a quote, so its word ends in two slashes:
  // "C:/out//".
  const char* argv[] = {"varnolith", "\\tmp\\data\\case.a.pr", "C:\\out\\\"", "say \"hi\"",
                        "M\xc3\xbcller"};
  const QStringList words = TCommandLine::RecordArguments(settings, 5, argv);
  settings.sync();
  QSettings reread(dir.path() + "/options.ini", QSettings::IniFormat);

  EXPECT_EQ(reread.value("MainSettings/argv1").toString(), "\\tmp\\data\\case.a.pr");
  EXPECT_EQ(reread.value("MainSettings/argv2").toString(), "C:\\out\\\"");
  EXPECT_EQ(reread.value("MainSettings/argv3").toString(), "say \"hi\"");
  EXPECT_EQ(reread.value("MainSettings/argv4").toString(), QString::fromUtf8("M\xc3\xbcller"));
  // The program name is not recorded, though it stays the first of the returned words.
  EXPECT_FALSE(reread.contains("MainSettings/argv0"));
  EXPECT_EQ(reread.value("MainSettings/argv7").toString(), "from an earlier start");  // not removed
  // Checked apart from the value, because a missing key would also read as an empty string.
  EXPECT_TRUE(reread.contains("MainSettings/VL_FOLDER"));
  EXPECT_EQ(reread.value("MainSettings/VL_FOLDER").toString(), "");

  EXPECT_EQ(words, QStringList({"varnolith", "/tmp/data/case.a.pr", "C:/out//", "say /hi/",
                                QString::fromUtf8("M\xc3\xbcller")}));
  // A project written with backslashes opens from its folder and base name.
  const TCommandLine project(TCommandLine::RecordArguments(settings, 3, argv), FakeFolder);
  // A count of 3 passes the project and "C:/out//", which FakeFolder rejects. The project suffix
  // decides the mode, so the second word need not be a folder.
  EXPECT_EQ(int(project.Mode()), int(TStartMode::OpenProject));
  EXPECT_EQ(project.ProjectPath(), "/tmp/data/case");
}

TEST(CommandLineRecording, NoArgumentsWritesOnlyTheEmptyFolder) {
  QTemporaryDir dir;
  QSettings settings(dir.path() + "/options.ini", QSettings::IniFormat);
  const char* argv[] = {"varnolith"};
  const QStringList words = TCommandLine::RecordArguments(settings, 1, argv);
  EXPECT_EQ(words, QStringList({"varnolith"}));
  settings.beginGroup("MainSettings");
  // An exact match of the key list, so it also rules out an argv0 entry.
  EXPECT_EQ(settings.childKeys(), QStringList({"VL_FOLDER"}));
}

// Running the modes on a real browser window (with the DICOM hooks standing in for the reader).
class CommandLineRun : public ::testing::Test {
 protected:
  // The application has to exist before the window, as Qt cannot build a widget without one. A
  // failed ASSERT here keeps the test body from running.
  void SetUp() override {
    vltest::App();
    ASSERT_TRUE(dir_.isValid());
    browser_ = std::make_unique<TKelmoViewImpl>(nullptr, 0);
    // A path not in the map gives an empty instance number.
    browser_->SetInstanceNumberReader([](const QString& path) { return instanceNumbers_.value(path); });
    // The CD runs ask for no folder and end no test process.
    browser_->seams.chooseCdBaseFolder = [](const QString&, const QString&) { return QString(); };
    // Collects the codes so that tests can compare them after the run.
    browser_->seams.exitProgram = [this](int code) { exitCodes_ << code; };
  }

  QString Path(const QString& name) const { return dir_.path() + "/" + name; }

  // A list file; CR LF line ends and an empty line on purpose.
  QString WriteList(const QString& name, const QStringList& files) const {
    // The file closes when f goes out of scope, so the list is fully written before a caller
    // passes its path to Run.
    QFile f(Path(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QString& file : files) {
      f.write(file.toUtf8() + "\r\n");
    }
    f.write("\r\n");
    return Path(name);
  }

  // No folder test is passed in, so tests needing a folder give the real temporary one. Repeated
  // calls act on the same window, which lets a test check that a later run resets what an earlier
  // one set.
  void Run(const QStringList& args) {
    TCommandLine(QStringList{"varnolith"} + args).RunOn(*browser_);
  }

  // As plain text "10" and "100" sort before "9", so the order a, b, c (9, 10, 100) comes out only
  // if the numbers are compared by value.
  static inline QMap<QString, QString> instanceNumbers_ = {
      {"/s/IM_b", "10"}, {"/s/IM_a", "9"}, {"/s/IM_c", "100"}, {"/s/dicomdir", "1"}};
  QTemporaryDir dir_;
  std::unique_ptr<TKelmoViewImpl> browser_;
  QList<int> exitCodes_;
};

TEST_F(CommandLineRun, SeriesFromListOrdersByInstanceNumber) {
  const QString list = WriteList("series.txt", {"/s/IM_b", "/s/IM_c", "/s/IM_a"});
  vltest::MessageRecorder boxes;
  // Stored beforehand so that the empty label after the run shows it was cleared, not merely
  // unset.
  TVLMainToolbar::StoreProjectLabel(QString(), "walk90 - walk91");
  Run({list, dir_.path(), "-orderfiles"});
  EXPECT_EQ(TVLMainToolbar::StoredProjectLabel(QString()), "") << "an earlier run's project is not this one";

  EXPECT_TRUE(browser_->IsOneShot());
  EXPECT_TRUE(browser_->OrderFilesFlag());
  EXPECT_EQ(browser_->FirstFileList(), QStringList({"/s/IM_a", "/s/IM_b", "/s/IM_c"}));
  EXPECT_EQ(browser_->TargetFolderText(), dir_.path());
  const TLoader& loader = *browser_->Loader();
  // The loader's folder carries a trailing slash, while the window's text above does not.
  EXPECT_EQ(loader.targetFolder, dir_.path() + "/");
  EXPECT_EQ(loader.commandLine, 1);
  EXPECT_EQ(loader.mode, 1);
  EXPECT_EQ(loader.busy, 0);
  // The loader read the ordered list from its last entry; the files do not exist, so the load
  // ended there and emptied its list.
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_TRUE(boxes.Messages()[0].text.startsWith("Error opening file: /s/IM_c!")) << boxes.Messages()[0].text.toStdString();
  EXPECT_TRUE(loader.fileList.isEmpty());

  // Without "-orderfiles" the list keeps its order.
  Run({list, dir_.path()});
  // The run above set this flag on the same window, so the second run must clear it.
  EXPECT_FALSE(browser_->OrderFilesFlag());
  EXPECT_EQ(browser_->FirstFileList(), QStringList({"/s/IM_b", "/s/IM_c", "/s/IM_a"}));
}

TEST_F(CommandLineRun, CreateStlTakesOnlyUsableFilesAndSetsTheOutput) {
  // Every listed file exists (a list naming a missing one is refused before anything runs).
  for (const char* name : {"IM_a", "IM_b", "IM_c", "dicomdir"}) {
    QFile f(Path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const QString notAxial = Path("IM_c");
  // Captured by value, since the window keeps the filter after this function has returned.
  browser_->SetDicomFileFilter([notAxial](const QString& path) { return path != notAxial; });
  const QString list = WriteList("series.txt", {Path("IM_b"), Path("dicomdir"), notAxial, Path("IM_a")});
  Run({list, Path("jaw.stl"), "-createstl"});

  EXPECT_TRUE(browser_->IsOneShot());
  EXPECT_TRUE(browser_->CreateStlFlag());
  // Set without "-orderfiles" on the command line: this mode orders its files anyway.
  EXPECT_TRUE(browser_->OrderFilesFlag());
  // The filter drops IM_c, while dicomdir is left out although the filter accepts it. The two
  // files kept have no number in the map, so their order comes from the path.
  EXPECT_EQ(browser_->FirstFileList(), QStringList({Path("IM_a"), Path("IM_b")}));
  EXPECT_EQ(browser_->StartOptions(), 32);
  EXPECT_EQ(browser_->Loader()->projectPath, Path("jaw.stl"));
  EXPECT_EQ(browser_->Loader()->commandLine, 1);
}

TEST_F(CommandLineRun, CreateStlWithPlaceholdersAsksForFilesInstead) {
  QStringList captions;
  browser_->seams.importChooser = [&](const QString& caption) {
    captions << caption;
    return QStringList();  // the folder dialog cancelled: the user gave up
  };
  Run({"par1", dir_.path(), "-createstl"});
  EXPECT_EQ(captions, QStringList{"Open Dicom files"});
  EXPECT_TRUE(browser_->cancelRequested);
  EXPECT_TRUE(browser_->IsOneShot());
  EXPECT_TRUE(browser_->CreateStlFlag());
  EXPECT_TRUE(browser_->FirstFileList().isEmpty());
  EXPECT_EQ(browser_->Loader()->commandLine, 0);  // the loader did not run
}

TEST_F(CommandLineRun, BatchAndCdModes) {
  const QString first = WriteList("first.txt", {"/s/1", "/s/2"});
  // A non-ASCII folder name checks that list files are read as UTF-8.
  const QString second = WriteList("second.txt", {QString::fromUtf8("/s/\xc3\xa4/3")});
  vltest::MessageRecorder boxes;
  Run({first, second, dir_.path()});
  EXPECT_EQ(browser_->FirstFileList(), QStringList({"/s/1", "/s/2"}));
  EXPECT_EQ(browser_->SecondFileList(), QStringList({QString::fromUtf8("/s/\xc3\xa4/3")}));
  EXPECT_EQ(browser_->TargetFolderText(), dir_.path());
  EXPECT_EQ(browser_->Loader()->mode, 3);  // the second pass ran last
  // Each pass read its own list (from the last entry) and stopped at the missing file.
  ASSERT_EQ(boxes.Messages().size(), 2u);
  EXPECT_TRUE(boxes.Messages()[0].text.startsWith("Error opening file: /s/2!"));
  EXPECT_TRUE(boxes.Messages()[1].text.startsWith(QString::fromUtf8("Error opening file: /s/\xc3\xa4/3!")));

  Run({first, "-burn"});
  EXPECT_TRUE(browser_->BurnFlag());
  // The batch run above filled the second list; a mode with one list must empty it.
  EXPECT_TRUE(browser_->SecondFileList().isEmpty());

  Run({first, "-burntofolder", "-folder", dir_.path()});
  EXPECT_FALSE(browser_->BurnFlag());
  EXPECT_EQ(browser_->CdTargetFolder(), dir_.path());
  EXPECT_TRUE(browser_->IsOneShot());
  // The whole list is compared, so the two CD runs together asked for just one exit.
  EXPECT_EQ(exitCodes_, QList<int>({-1}));  // the listed files do not exist
}

TEST_F(CommandLineRun, OpenProjectAndFolderStart) {
  TVLMainToolbar::StoreProjectLabel(QString(), "Doe Jane - walk90");
  Run({"/tmp/cases/smith.v2.pr", dir_.path()});
  EXPECT_EQ(TVLMainToolbar::StoredProjectLabel(QString()), "smith") << "the bar names the project opened";
  EXPECT_TRUE(browser_->IsOneShot());
  // "smith.v2.pr" is a project by its last suffix, but its name is cut at the first dot, giving
  // "smith" here and in the label.
  EXPECT_EQ(browser_->Loader()->projectPath, "/tmp/cases/smith");
  EXPECT_EQ(browser_->TargetFolderText(), dir_.path());
  EXPECT_EQ(browser_->Loader()->commandLine, 1);

  // The first window is already marked one-shot, so the folder start needs a new one to show that
  // it leaves the mark off.
  auto fresh = std::make_unique<TKelmoViewImpl>(nullptr, 0);
  TCommandLine(QStringList{"varnolith", dir_.path()}).RunOn(*fresh);
  EXPECT_FALSE(fresh->IsOneShot());
  EXPECT_EQ(fresh->StartFolder(), dir_.path());
  // The run itself stores the start folder under the key that RecordArguments leaves empty.
  EXPECT_EQ(fresh->Settings()->value("MainSettings/VL_FOLDER").toString(), dir_.path());
}

TEST_F(CommandLineRun, UnreadableListFileGivesAnEmptyList) {
  // A stale entry shows that a failed read replaces the list instead of leaving it alone.
  browser_->SetFirstFileList({"stale"});
  Run({Path("missing.txt"), "-burn"});
  EXPECT_TRUE(browser_->IsOneShot());
  EXPECT_TRUE(browser_->FirstFileList().isEmpty());
}

// Every batch mode stops at a list it cannot read: the start ends with -1 and says so, and
// nothing runs on an empty list.
TEST_F(CommandLineRun, UnreadableListEndsEveryBatchModeWithMinusOne) {
  const QString good = WriteList("good.txt", {"/s/1"});
  const QString missing = Path("missing.txt");
  const QStringList cases[] = {
      {missing, dir_.path()},                       // series from a list
      {missing, Path("jaw.stl"), "-createstl"},     // a surface
      {good, missing, dir_.path()},                 // two lists, the second missing
      {missing, "-burn"},                           // a patient CD
      {missing, "-burntofolder"},                   // a CD folder
  };
  for (const QStringList& args : cases) {
    SCOPED_TRACE(args.join(' ').toStdString());
    // A new window for each case keeps flags and exit codes from carrying over. It has none of the
    // hooks installed in SetUp.
    browser_ = std::make_unique<TKelmoViewImpl>(nullptr, 0);
    vltest::MessageRecorder boxes;
    Run(args);
    EXPECT_EQ(browser_->CommandLineExitCode(), -1);
    EXPECT_TRUE(browser_->IsOneShot());
    // In the two-list case this also means that the readable first list was not loaded: one bad
    // list stops both passes.
    EXPECT_EQ(browser_->Loader()->commandLine, 0);  // the loader did not run
    EXPECT_TRUE(browser_->TargetFolderText().isEmpty());
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_TRUE(boxes.Messages()[0].text.contains(QDir::toNativeSeparators(missing)));
  }
}

TEST(SortFileListByDicomOrder, PadsInstanceNumbersAndKeepsAListWithAFileThatIsNotDicom) {
  vltest::App();
  TKelmoViewImpl browser(nullptr, 0);
  browser.SetFirstFileList({"/b", "/a", "/c"});
  browser.SortFileListByDicomOrder();  // the files do not open: the list keeps its order
  EXPECT_EQ(browser.FirstFileList(), QStringList({"/b", "/a", "/c"}));

  // Sorted as text, "12" would come before "2" and give c, d, a, b. By value the order is 1, 2, 2,
  // 12. The tie between /a and /b is settled by path, since /b stands first in the input.
  const QMap<QString, QString> numbers = {{"/a", "2"}, {"/b", "2"}, {"/c", "1"}, {"/d", "12"}};
  browser.SetInstanceNumberReader([numbers](const QString& p) { return numbers.value(p); });
  browser.SetFirstFileList({"/d", "/b", "/a", "/c"});
  browser.SortFileListByDicomOrder();
  EXPECT_EQ(browser.FirstFileList(), QStringList({"/c", "/a", "/b", "/d"}));
}

}  // namespace
