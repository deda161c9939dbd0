// The import road from the toolbar's chooser: zip archives through the wizard (sound ones arrive
// byte for byte, unsafe or damaged ones bring nothing), the folder sequence with the wizard
// declined or the analysis cancelled, the provisional-study notice, the surface-creation start's
// fixed folder, the command-line lists and a folder import into a series folder that cannot be
// written.

#include "ImportRouteFixture.h"

#include "DatabaseBackup.h"
#include "ImportFixtures.h"
#include "ImportRecords.h"
#include "SevenZip.h"
#include "../../tests/DicomPeerSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using vltest::import::FilesBelow;
using vltest::import::RouteWindow;
using vltest::import::Sha256Of;

// Searches PATH at each call and gives an empty string when 7za is not found; SetUp skips the test
// on that, so the test bodies can use the result unchecked.
QString Archiver() { return QStandardPaths::findExecutable("7za"); }

// Counts what lies directly in QDir::tempPath(), which follows TMPDIR on Unix, so it must be
// called after SetUp has moved that variable. QDir::System keeps broken links in the count as
// well. The tests compare a count from before with one from after.
int TempEntries(const QString& pattern) {
  return QDir(QDir::tempPath()).entryList({pattern}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size();
}

// GoogleTest builds a new object for each test, so a test may change the generated files in place,
// as the one for a missing study ID does, without touching another test's data.
class ImportRoute : public ::testing::Test {
 protected:
  // TMPDIR has to be changed before anything that asks for the temporary folder. The two
  // QTemporaryDir members are built earlier, with the object, so they still lie in the former
  // temporary folder and the counts do not see them.
  void SetUp() override {
    // The import's temporary folders are counted: in a temporary folder of the test's own, so
    // another test unpacking at the same moment in the shared one cannot change the count.
    ASSERT_TRUE(ownTemp.isValid());
    // A variable that is not set gives a null array, one set to nothing an empty array that is not
    // null; TearDown relies on that difference.
    previousTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(ownTemp.path()));
    vltest::App();
    if (Archiver().isEmpty()) GTEST_SKIP() << "needs 7za (p7zip-full)";
    // One series of twelve files, the number that the row and image counts below rest on.
    series = vltest::import::StudySeries(1, "1.2.826.0.1.3680043.2.1143.77.1", "Zip^Patient");
    ASSERT_TRUE(series[0]->ok) << series[0]->error;
  }
  // Runs after a skip in SetUp too, so a machine without 7za also gets its TMPDIR back for the
  // tests that follow in this process. An unset variable is unset again instead of being left
  // empty.
  void TearDown() override {
    if (previousTemp.isNull()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", previousTemp);
  }
  QTemporaryDir ownTemp;
  QByteArray previousTemp;
  std::vector<std::unique_ptr<vltest::browser::GeneratedSeries>> series;
  QTemporaryDir work;
};

// Follows one sound archive from the chooser to the database: twelve files packed, twelve images
// in the wizard, twelve rows, and the same contents in Storage.
TEST_F(ImportRoute, ZipArchiveArrivesThroughTheWizardByteForByte) {
  const QString archive = work.filePath("study.zip");
  QString why;
  ASSERT_TRUE(vl::sevenzip::CreateZip(Archiver(), archive, {series[0]->dir.path()}, &why)) << why.toStdString();
  // Proves the archive itself sound first, so that a later failure points to the import and not to
  // the packing.
  ASSERT_TRUE(TestArchive(Archiver(), archive, &why)) << why.toStdString();

  const int unzipFolders = TempEntries("vl-unzip-*");
  RouteWindow route;
  // The choice stays set for the whole test; the second import further down gets the same archive
  // from it.
  route.chosen = QStringList{archive};
  route.Window().importMenuPressed("import_zip");
  // Comparing the whole list also shows that exactly one chooser was opened.
  EXPECT_EQ(route.captions, QStringList{"Open ZIP archive"});
  ASSERT_EQ(route.wizardRuns, 1);
  EXPECT_EQ(route.wizardImages, 12);
  const auto finished = route.Boxes("Import finished");
  // Must stop the test on failure, since the next line indexes the first box.
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].text, "Imported 12 new file(s)");
  EXPECT_EQ(route.ImageRows(), 12);
  EXPECT_EQ(Sha256Of(FilesBelow(route.Root() + "Storage")), Sha256Of(series[0]->Files()));
  EXPECT_TRUE(route.FindAgreesWithLists());
  // The imported study is the current one; the temporary store and the unpack folder are gone.
  QList<StudyRecord> studies;
  route.Db().ListStudies("*", studies, false);
  ASSERT_EQ(studies.size(), 1);
  EXPECT_EQ(route.Window().currentStudyUid, studies[0].value("study_instance_UID"));
  // Without this check the next one would pass for nothing, because an empty path does not exist
  // either.
  EXPECT_FALSE(route.wizardFolder.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(route.wizardFolder));
  EXPECT_EQ(TempEntries("vl-unzip-*"), unzipFolders);
  // What is remembered is the folder holding the archive, not the path of the archive.
  EXPECT_EQ(route.Window().BrowserSettings()->value("Import/ImportFile").toString(), work.path());

  // The same archive again adds nothing; its dialog starts where the first one ended, in the store
  // the import wizard's folder dialog reads too.
  route.boxes.Clear();
  route.Window().importMenuPressed("import_zip");
  EXPECT_EQ(route.Window().lastImportDialogStart, work.path());
  ASSERT_EQ(route.Boxes("Import finished").size(), 1u);
  EXPECT_EQ(route.Boxes("Import finished")[0].text, "Imported 0 new file(s)");
  EXPECT_EQ(route.ImageRows(), 12);
}

// Four archives that must be refused, each with the same outcome: no wizard, no rows, no stored
// files and a single critical message giving the reason.
TEST_F(ImportRoute, UnsafeDamagedOrUnpackableZipsImportNothing) {
  if (QStandardPaths::findExecutable("python3").isEmpty()) GTEST_SKIP() << "needs python3";
  const QString dicom = series[0]->Files().first();
  // A sound DICOM file beside the bad entry: a refusal must take the whole archive.
  const QString script = QStringLiteral(
      "import sys, zipfile, stat\n"
      "path, dicom, kind = sys.argv[1:4]\n"
      "z = zipfile.ZipFile(path, 'w')\n"
      "z.write(dicom, 'series/slice.dcm')\n"
      "if kind == 'climb': z.write(dicom, '../x')\n"
      "if kind == 'link':\n"
      "    i = zipfile.ZipInfo('series/link.dcm')\n"
      "    i.create_system = 3\n"
      "    i.external_attr = (stat.S_IFLNK | 0o777) << 16\n"
      "    z.writestr(i, '/etc/passwd')\n"
      "z.close()\n");
  // The kind also becomes the file name, so climb.zip and link.zip here must match the names in
  // the case table below.
  for (const char* kind : {"climb", "link"}) {
    QProcess python;
    python.start(QStandardPaths::findExecutable("python3"), {"-c", script, work.filePath(QString(kind) + ".zip"), dicom, kind});
    ASSERT_TRUE(python.waitForFinished(30000));
    // waitForFinished only tells that the process ended; a script that failed halfway shows in the
    // exit code.
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  }
  QString why;
  // Serves twice: as the bytes that cut.zip is made from, and as a sound archive for the case
  // without 7za, where the refusal can then come only from the missing program.
  ASSERT_TRUE(vl::sevenzip::CreateZip(Archiver(), work.filePath("whole.zip"), {series[0]->dir.path()}, &why));
  QFile whole(work.filePath("whole.zip"));
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  const QByteArray bytes = whole.readAll();
  QFile cut(work.filePath("cut.zip"));
  ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
  // A zip keeps its central directory at the end, so losing the last third removes it while the
  // first entries stay: of 900 bytes, 600 remain.
  cut.write(bytes.left(bytes.size() * 2 / 3));
  cut.close();

  // With archiver false the window is told that there is no 7za; says is a piece of text that the
  // message has to contain.
  struct Case {
    const char* archive;
    bool archiver;
    const char* says;
  } const cases[] = {
      {"climb.zip", true, "outside"},
      {"link.zip", true, "link"},
      {"cut.zip", true, "cannot be read"},
      {"whole.zip", false, "7za was not found"},
  };
  // Taken once before the loop and compared once after it, so a folder left behind by any of the
  // four cases shows.
  const int unzipFolders = TempEntries("vl-unzip-*");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive);
    // A new window for each case, so messages, wizard runs and rows are counted from zero.
    RouteWindow route;
    // An empty string is also what Archiver() gives when the search finds nothing. It has to be in
    // place before the menu entry is pressed.
    if (!c.archiver) route.Window().seams.importArchiver = [] { return QString(); };
    route.chosen = QStringList{work.filePath(c.archive)};
    route.Window().importMenuPressed("import_zip");
    EXPECT_EQ(route.wizardRuns, 0);
    EXPECT_EQ(route.ImageRows(), 0);
    EXPECT_TRUE(FilesBelow(route.Root() + "Storage").isEmpty());
    const auto said = route.Boxes("Import");
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].kind, vl::MessageKind::Critical);
    EXPECT_TRUE(said[0].text.startsWith("Nothing was imported from the archive.")) << said[0].text.toStdString();
    EXPECT_TRUE(said[0].text.contains(c.says)) << said[0].text.toStdString();
  }
  EXPECT_EQ(TempEntries("vl-unzip-*"), unzipFolders);
}

// Runs the same folder through three endings and checks that rows and the closing message appear
// just when the wizard accepted.
TEST_F(ImportRoute, FolderSequenceImportsOnlyWhatTheWizardAccepts) {
  // The escape case keeps the accepting answer 1, so its zero rows can come only from the
  // cancelled analysis; its zero wizard runs show that the wizard was not reached.
  struct Case {
    const char* what;
    int answer;
    bool escape;
    int wizardRuns;
    int rows;
  } const cases[] = {
      {"accepted", 1, false, 1, 12},
      {"declined", 0, false, 1, 0},
      {"escape during the analysis", 1, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RouteWindow route;
    route.wizardAnswer = c.answer;
    // Says yes from the first time it is asked, so the analysis is cancelled at its first check.
    if (c.escape) route.Window().seams.importCancelCheck = [] { return true; };
    route.chosen = QStringList{series[0]->dir.path()};
    route.Window().importMenuPressed("import_directory");
    EXPECT_EQ(route.captions, QStringList{"Open Directory"});
    EXPECT_EQ(route.wizardRuns, c.wizardRuns);
    EXPECT_EQ(route.ImageRows(), c.rows);
    // A declined or cancelled import ends without the closing message; it does not report zero
    // files.
    EXPECT_EQ(route.Boxes("Import finished").size(), c.rows > 0 ? 1u : 0u);
    EXPECT_TRUE(route.FindAgreesWithLists());
    // The temporary store never outlives the sequence.
    EXPECT_FALSE(route.Window().lastImportTempFolder.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(route.Window().lastImportTempFolder));
  }
  {
    // A second import asked for while the wizard is open (events run meanwhile) is ignored.
    RouteWindow route;
    route.chosen = QStringList{series[0]->dir.path()};
    const auto review = route.Window().seams.importWizardRun;
    route.Window().seams.importWizardRun = [&](TImportWizard& wizard, TXmlDatabase* db) {
      route.Window().importMenuPressed("import_zip");
      return review(wizard, db);
    };
    route.Window().importMenuPressed("import_directory");
    // One caption means the zip request made inside the wizard did not even open its chooser; a
    // second dialog would have added its own caption.
    EXPECT_EQ(route.captions, QStringList{"Open Directory"});
    EXPECT_EQ(route.ImageRows(), 12);
  }
  // A cancelled folder dialog does nothing; an unknown code neither.
  RouteWindow route;
  // Nothing is set in chosen here, which stands for a dialog closed without a choice.
  route.Window().importMenuPressed("import_directory");
  route.Window().importMenuPressed("import_everything");
  EXPECT_EQ(route.wizardRuns, 0);
  EXPECT_TRUE(route.boxes.Messages().empty());
  // The direct route reports 0 new files after a cancelled dialog.
  route.Window().importMenuPressed("import_file");
  ASSERT_EQ(route.Boxes("Import finished").size(), 1u);
  // This text ends in three dots, unlike the one from the wizard route, so the two routes can be
  // told apart by their message.
  EXPECT_EQ(route.Boxes("Import finished")[0].text, "Imported 0 new file(s)...");
}

// The wizard shows every series; the axial import takes only the axial one.
TEST_F(ImportRoute, AxialFolderImportTakesOnlyAxialSlices) {
  if (!vltest::dialogs::HaveTool("dcmodify")) GTEST_SKIP() << "needs dcmtk";
  auto tilted = vltest::import::StudySeries(2, "1.2.826.0.1.3680043.2.1143.77.2", "Tilt^Patient");
  ASSERT_TRUE(tilted[1]->ok) << tilted[1]->error;
  QTemporaryDir both;
  for (int i = 0; i < 2; ++i) {
    for (const QString& file : tilted[i]->Files()) {
      // The prefixes s0- and s1- keep files of the same name apart in the shared folder;
      // QFile::copy does not overwrite and would return false.
      const QString copy = both.filePath(QString("s%1-").arg(i) + QFileInfo(file).fileName());
      ASSERT_TRUE(QFile::copy(file, copy));
      if (i == 1) {
        // Gives the second series' copies an image orientation whose rows run along x and whose
        // columns lean 45 degrees between y and z (0.7071068 is the square root of one half). The
        // option -nb matters: dcmodify would otherwise leave .bak files in the folder about to be
        // imported.
        ASSERT_EQ(vltest::dialogs::RunTool("dcmodify", {"-nb", "-m", "(0020,0037)=1\\0\\0\\0\\0.7071068\\0.7071068", copy}),
                  QString());
      }
    }
  }
  RouteWindow route;
  route.chosen = QStringList{both.path()};
  route.Window().importMenuPressed("import_directory_axial");
  // The wizard gets 24 images, 2 series of 12; the tilted twelve drop out after it, which leaves
  // 12 rows.
  EXPECT_EQ(route.wizardImages, 24);
  EXPECT_EQ(route.ImageRows(), 12);
  // Hides the fixture's member of the same name for the rest of this test.
  QList<SeriesRecord> series;
  route.Db().ListSeries("*", "*", series);
  EXPECT_EQ(series.size(), 1);
}

TEST_F(ImportRoute, StudyWithoutIdGetsAProvisionalKeyAndANotice) {
  if (!vltest::dialogs::HaveTool("dcmodify")) GTEST_SKIP() << "needs dcmtk";
  for (const QString& file : series[0]->Files()) {
    // Erases the Study Instance UID in the generated files themselves, which belong to this test
    // alone.
    ASSERT_EQ(vltest::dialogs::RunTool("dcmodify", {"-nb", "-e", "(0020,000d)", file}), QString());
  }
  RouteWindow route;
  route.chosen = QStringList{series[0]->dir.path()};
  route.Window().importMenuPressed("import_directory");
  EXPECT_EQ(route.ImageRows(), 12);
  const auto notices = route.Boxes("KelmoOpen");
  // Twelve files lack the ID, but the user is told once.
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0].text.startsWith("No study ID found for one or more DICOM files."));
  // The key named in the notice has to be the one the study was filed under, or the user could not
  // find it.
  EXPECT_TRUE(notices[0].text.endsWith("Provisional study ID assigned: " + route.Window().currentStudyUid));
  EXPECT_TRUE(route.Window().currentStudyUid.contains("-ID-1")) << route.Window().currentStudyUid.toStdString();
}

// A series folder the owner cannot write to: every file of the folder import still gets its row
// and its own permissions message, as each copy fails; the copies that can be made are made.
TEST(ImportFolderCopies, AShutSeriesFolderGivesOneMessagePerFileAndTheOthersArrive) {
  vltest::App();
  auto two = vltest::import::StudySeries(2, "1.2.826.0.1.3680043.2.1143.77.3", "Shut^Patient");
  ASSERT_TRUE(two[0]->ok && two[1]->ok) << two[0]->error << two[1]->error;
  QTemporaryDir both;
  for (int i = 0; i < 2; ++i) {
    for (const QString& file : two[i]->Files()) {
      ASSERT_TRUE(QFile::copy(file, both.filePath(QString("s%1-").arg(i) + QFileInfo(file).fileName())));
    }
  }
  // The storage path is made of the study and series keys, so one file is read beforehand to learn
  // which folder the import will use. It can then be created and shut before the import starts.
  ImportRecords first;
  ASSERT_TRUE(ReadImportRecordsFromFile(two[0]->Files().first(), false, 1, {}, first));
  RouteWindow route;
  const QString shut = route.Root() + "Storage/" + first.studyKey + "/" + first.seriesKey + "/";
  ASSERT_TRUE(QDir().mkpath(shut));
  const vltest::import::ShutFolder closed(shut);
  if (!closed.ok) GTEST_SKIP() << "no folder can be shut here (root without chattr)";

  // The result counts all 24 files, although the 12 copies into the shut folder fail.
  EXPECT_EQ(route.Window().ImportFolderIntoDatabase(both.path()), 24);
  const auto boxes = route.Boxes("File permissions error");
  EXPECT_EQ(boxes.size(), 12u);
  for (const auto& box : boxes) {
    EXPECT_EQ(box.text, "Imported read only directory:" + shut +
                            "\nPermission change failed! Only manual removal of this directory will be possible!");
  }
  EXPECT_EQ(route.ImageRows(), 24);
  EXPECT_TRUE(QDir(shut).entryList(QDir::Files).isEmpty());
  QList<SeriesRecord> series;
  route.Db().ListSeries("*", "*", series);
  ASSERT_EQ(series.size(), 2);
  for (const SeriesRecord& s : series) {
    const QString folder = route.Root() + "Storage/" + first.studyKey + "/" + s.value("series_instance_UID") + "/";
    // The shut folder was checked above; here the other series must have received its full twelve
    // files.
    if (folder != shut) {
      EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 12);
    }
  }
}

// The surface-creation start keeps what the wizard accepted under a fixed name for the process
// that asked; a link or a stranger's folder there is never emptied or filled.
TEST_F(ImportRoute, DicomFilesDialogFillsOnlyItsOwnFixedFolder) {
  // Lies in the fixture's own temporary folder, since TMPDIR was moved, and so normally does not
  // exist yet.
  const QString fixed = QDir::tempPath() + "/importedFilesKV40";
  QFileInfo present(fixed);
  // exists() follows a link and is false for a dangling one, so the link itself has to be asked
  // about too.
  if (present.exists() || present.isSymLink()) GTEST_SKIP() << fixed.toStdString() << " is in use";
  struct Cleanup {
    QString path;
    // The order counts. If the path is a link, remove() takes away the link and nothing is left
    // for the second call, which would otherwise empty the folder behind it. If it is a real
    // folder, remove() fails and removeRecursively() does the work. As a destructor it also runs
    // when an ASSERT leaves the test early.
    ~Cleanup() {
      QFile::remove(path);
      QDir(path).removeRecursively();
    }
  } cleanup{fixed};

  {
    RouteWindow route;
    route.chosen = QStringList{series[0]->dir.path()};
    route.Window().ImportDicomFilesDialog();
    EXPECT_EQ(route.captions, QStringList{"Open Dicom files"});
    EXPECT_EQ(route.wizardRuns, 1);
    EXPECT_EQ(route.wizardImages, 12);
    EXPECT_EQ(Sha256Of(FilesBelow(fixed + "/Storage")), Sha256Of(series[0]->Files()));
    // The accepted files stay in the fixed folder, but the XML lists must not be left beside them.
    for (const char* list : {"xmlImagesList.xml", "xmlSeriesList.xml", "xmlStudiesList.xml"}) {
      EXPECT_FALSE(QFileInfo::exists(fixed + "/" + list)) << list;
    }
    // This route fills the fixed folder only; the browser's own database gets no rows.
    EXPECT_EQ(route.ImageRows(), 0);
    EXPECT_EQ(route.Window().BrowserSettings()->value("Implant/DicomFilesPath").toString(), series[0]->dir.path());
  }
  {
    RouteWindow route;
    route.wizardAnswer = 0;
    route.chosen = QStringList{series[0]->dir.path()};
    route.Window().ImportDicomFilesDialog();
    // The folder filled by the block above is still there when this one starts, so a declined
    // wizard must also clear away the earlier result.
    EXPECT_FALSE(QFileInfo::exists(fixed));
    // Declining the wizard does not count as a cancelled request; closing the file dialog does, as
    // the next block shows.
    EXPECT_FALSE(route.Window().cancelRequested);
  }
  {
    RouteWindow route;
    route.Window().ImportDicomFilesDialog();  // the dialog cancelled
    EXPECT_TRUE(route.Window().cancelRequested);
    EXPECT_EQ(route.wizardRuns, 0);
  }
  {
    const QString target = work.filePath("elsewhere");
    ASSERT_TRUE(QDir().mkpath(target));
    QFile marker(target + "/keep.txt");
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    // Works only because the declined run above left the name free; QFile::link fails when the
    // name is taken.
    ASSERT_TRUE(QFile::link(target, fixed));
    RouteWindow route;
    route.chosen = QStringList{series[0]->dir.path()};
    route.Window().ImportDicomFilesDialog();
    EXPECT_EQ(route.wizardRuns, 0);
    EXPECT_TRUE(route.Window().cancelRequested);
    EXPECT_TRUE(QFileInfo::exists(target + "/keep.txt"));
    // A single entry, the marker file, shows that the folder behind the link was neither emptied
    // nor filled.
    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
    ASSERT_EQ(route.Boxes("KelmoOpen").size(), 1u);
    EXPECT_TRUE(route.Boxes("KelmoOpen")[0].text.contains("is a link or belongs to another user"));
  }
}

// Checks a readable list first, then three unreadable ones, which must leave no file names behind
// even where one of two lists could be read.
TEST(ImportCommandLine, UnreadableListEndsTheStartWithMinusOne) {
  vltest::App();
  QTemporaryDir work;
  const QString list = work.filePath("list.txt");
  QFile file(list);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Mixes both kinds of line ending with a blank line; two names must come out, with no carriage
  // return and no empty entry. The named files need not exist, as the list itself is what is read.
  file.write("/data/a.dcm\r\n\r\n/data/b.dcm\n");
  file.close();
  {
    RouteWindow route;
    route.Window().OpenDicomFromCommandLine(list, QString(), false);
    EXPECT_EQ(route.Window().CommandLineExitCode(), 0);
    EXPECT_EQ(route.Window().FirstFileList(), (QStringList{"/data/a.dcm", "/data/b.dcm"}));
    EXPECT_TRUE(route.boxes.Messages().empty());
  }
  // A missing first list, a good first list with a missing second, and a folder in place of a
  // list.
  const std::pair<QString, QString> broken[] = {{work.filePath("missing.txt"), QString()},
                                                {list, work.filePath("missing-second.txt")},
                                                {work.path(), QString()}};
  for (const auto& [first, second] : broken) {
    SCOPED_TRACE((first + " " + second).toStdString());
    RouteWindow route;
    // Set beforehand, so that the empty list below proves it was cleared and not merely never
    // filled.
    route.Window().SetFirstFileList({"/old.dcm"});
    route.Window().OpenDicomFromCommandLine(first, second, false);
    EXPECT_EQ(route.Window().CommandLineExitCode(), -1);
    EXPECT_TRUE(route.Window().IsOneShot());
    EXPECT_TRUE(route.Window().FirstFileList().isEmpty());
    ASSERT_EQ(route.boxes.Messages().size(), 1u);
    EXPECT_TRUE(route.boxes.Messages()[0].text.startsWith("The list of DICOM files cannot be read:"));
  }
}

}  // namespace
