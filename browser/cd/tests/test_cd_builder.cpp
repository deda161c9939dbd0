// The patient CD: folder names, the folder's layout and database, the settings it carries, the
// CD writer's start and end, and the two command-line runs.

#include "CdFixture.h"

#include "CdLayout.h"
#include "TSeriesTable.h"

#include <gtest/gtest.h>

#include <QMessageBox>

namespace {

using vltest::cd::Boxes;
using vltest::cd::CdFixture;
using vltest::cd::ReadFile;
using vltest::cd::WriteFile;

TEST(CdLayout, FolderNames) {
  struct Case {
    QString id, name, description, expected;
  };
  const Case cases[] = {
      {"ID 7", "Doe/John Q.", "Axial 0.3", "ID_7_Doe-John_Q__Axial_0_3"},
      {"", "", "", "__"},
      {"a\\b", "x*y?", QString::fromUtf8("M\xc3\xbcller \xe2\x82\xac"),
       QString::fromUtf8("a-b_x__y___M\xc3\xbcller___")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vl::cd::CdFolderName(c.id, c.name, c.description), c.expected) << c.expected.toStdString();
  }

  struct RunCase {
    QString modality, name, uid, expected;
  };
  const RunCase runs[] = {
      // The study key drops the "^" and keeps the UID's last 10 characters, dots as "_".
      {"CT", "Doe^John", "1.2.840.113619.2.55.3", "CT_DoeJohn_619_2_55_3"},
      // A modality is a folder-name part: nothing in it climbs out of the target folder.
      {"../..", "Doe", "1.2", "_____Doe_1_2"},
      {"C^T /x", "Doe", "1.2", "CTx_Doe_1_2"},
      {"", "", "", "__"},
  };
  for (const RunCase& c : runs) {
    EXPECT_EQ(vl::cd::FolderRunStudyName(c.modality, c.name, c.uid), c.expected) << c.modality.toStdString();
  }
  EXPECT_EQ(vl::cd::CatalogueNames().size(), 20);
  EXPECT_EQ(vl::cd::CatalogueNames().value(1), "kelmoopen_it.qm");
  EXPECT_EQ(vl::cd::CatalogueNames().last(), "qt_es.qm");
  const QStringList arguments = vl::cd::CdWriterArguments("/dev/sr0", "/tmp/cd");
  EXPECT_EQ(arguments.mid(0, 7), QStringList({"-outdev", "/dev/sr0", "-volid", "KelmoView3D", "-map", "/tmp/cd", "/"}));
  EXPECT_EQ(arguments.last(), "-commit");
}

TEST(CdBuilder, BuildsTheLayoutWithTheStudyInADatabaseOfItsOwn) {
  CdFixture f;
  ASSERT_EQ(f.imported, 12);
  f.baseAnswer = f.base;
  f.window->createCDFolderPressed();

  // Named after the current rows of the tables.
  QStringList made = QDir(f.base).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  ASSERT_EQ(made.size(), 1);
  EXPECT_EQ(made[0], "VLPH0001_Phantom_Cbct_CBCT_phantom");
  const QString cd = f.base + "/" + made[0] + "/";
  const QString bin = cd + "bin/";
  for (const QString& dir : {cd + "Resources", bin + "Sleeves", bin + "3D_Templates/CT", cd + "language"}) {
    EXPECT_TRUE(QFileInfo(dir).isDir()) << dir.toStdString();
  }
  EXPECT_EQ(ReadFile(bin + "START"), ReadFile(f.program));
  EXPECT_TRUE(QFileInfo(bin + "START").isExecutable());
  EXPECT_TRUE(QFileInfo(cd + "start.sh").isExecutable());
  EXPECT_EQ(ReadFile(bin + "sleeves.imp"), "sleeve library");
  EXPECT_EQ(ReadFile(bin + "3D_Templates/CT/bone.xml"), "<template/>");

  // The CD's own database: the study with a study code, the edited series, the saved image.
  TXmlDatabase cdDb;
  ASSERT_TRUE(cdDb.Load(bin));
  QList<StudyRecord> studies;
  cdDb.ListStudies("*", studies, false);
  ASSERT_EQ(studies.size(), 1);
  EXPECT_EQ(studies[0].value("study_instance_UID"), f.studyKey);
  EXPECT_FALSE(studies[0].value("study_code").isEmpty());
  QList<SeriesRecord> series;
  cdDb.ListSeries(f.studyKey, "*", series);
  ASSERT_EQ(series.size(), 2);
  EXPECT_EQ(series[0].value("series_description"), "Edited for the CD");
  EXPECT_EQ(series[0].value("images_count"), "12");
  EXPECT_EQ(series[1].value("series_instance_UID"), "SavedImages");
  QStringList images;
  cdDb.ListImageFiles(f.studyKey, "SavedImages", images, "");
  EXPECT_EQ(images, QStringList({"shot.bmp"}));  // the report image has no row

  const QString storage = bin + "Storage/" + f.studyKey + "/";
  // The series' images and edit file, and the two project files.
  EXPECT_EQ(QDir(storage + f.seriesKey).entryList(QDir::Files).size(),
            QDir(f.database + "Storage/" + f.studyKey + "/" + f.seriesKey).entryList(QDir::Files).size() + 2);
  for (const QString& file : {storage + "SavedImages/shot.bmp", storage + "SavedImages/Report1.bmp",
                              storage + f.seriesKey + "/plan.pr", storage + f.seriesKey + "/plan.prinfo",
                              storage + f.seriesKey + "/changesSeries.ini"}) {
    EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
  }
  // The browser's own database is left as it was.
  EXPECT_EQ(QDir(f.database + "Storage/" + f.studyKey).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 3);

  // The viewer's settings, without what names the practice or other patients.
  QSettings browser(bin + "KelmoOpen.ini", QSettings::IniFormat);
  QSettings options(bin + "options.ini", QSettings::IniFormat);
  EXPECT_EQ(browser.value("ShowLoginDialog").toInt(), 0);
  EXPECT_EQ(options.value("MainSettings/TextIconShow").toInt(), 0);
  EXPECT_EQ(options.value("Volume/USE_GPU").toInt(), 0);
  EXPECT_EQ(options.value("Volume/Quality").toInt(), 2);
  EXPECT_EQ(browser.value("FTPServer").toString(), "ftp.lab.example");
  for (QSettings* s : {&browser, &options}) {
    for (const QString& key : s->allKeys()) {
      EXPECT_FALSE(key.startsWith("LiabilityForm") || key == "FTPUserName" || key.startsWith("MainSettings/argv"))
          << key.toStdString();
    }
  }

  EXPECT_EQ(Boxes(f.messages), QStringList({"Info|CD folder created!", "Open folder|Open created folder?"}));
  EXPECT_EQ(f.opened, QStringList({QDir::cleanPath(cd)}));

  // The same study twice more into the same folder: numbered folders; Cancel opens nothing.
  f.messages.SetAnswer(QMessageBox::Cancel);
  f.window->createCDFolderPressed();
  f.window->createCDFolderPressed();
  made = QDir(f.base).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  EXPECT_EQ(made, QStringList({"VLPH0001_Phantom_Cbct_CBCT_phantom", "VLPH0001_Phantom_Cbct_CBCT_phantom_2",
                               "VLPH0001_Phantom_Cbct_CBCT_phantom_3"}));
  EXPECT_EQ(f.opened.size(), 1);
}

TEST(CdBuilder, ReportsWhatIsMissingInsteadOfSuccess) {
  CdFixture f;
  f.baseAnswer = f.base;
  // A study whose files are gone: the folder is built, without patient data, and the box says so.
  f.window->currentStudyUid = "Nobody_0000000000";
  f.window->createCDFolderPressed();
  const QStringList boxes = Boxes(f.messages);
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_TRUE(boxes[0].startsWith("Info|CD folder created, but not completely:\nNo patient images were copied"))
      << boxes[0].toStdString();
  const QStringList made = QDir(f.base).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  ASSERT_EQ(made.size(), 1);
  TXmlDatabase cdDb;
  ASSERT_TRUE(cdDb.Load(f.base + "/" + made[0] + "/bin/"));
  QList<StudyRecord> studies;
  cdDb.ListStudies("*", studies, false);
  EXPECT_TRUE(studies.isEmpty());

  // A base folder that cannot hold the CD: the mkpath box, no database.
  f.messages.Clear();
  WriteFile(f.root.path() + "/file", "not a folder");
  f.baseAnswer = f.root.path() + "/file";
  QString folder;
  EXPECT_FALSE(f.window->BuildCDFolder(folder));
  EXPECT_EQ(Boxes(f.messages).value(0),
            "Error while creating CD|Operation mkpath " + folder + "/Resources/ failed");
}

TEST(CdBuilder, NoStudyOrNoFolderBuildsNothing) {
  CdFixture f;
  f.window->currentStudyUid.clear();
  int targets = 0;
  f.window->seams.chooseBurnTarget = [&] {
    ++targets;
    return f.root.path() + "/cd.iso";
  };
  f.window->cdMenuPressed("write_to_cd", "");
  EXPECT_EQ(Boxes(f.messages), QStringList({"Info|Please select study!"}));
  EXPECT_EQ(f.baseQuestions, 0);
  EXPECT_EQ(targets, 0);

  // The directory dialog cancelled: no folder, no question.
  f.messages.Clear();
  f.window->cdMenuPressed("write_to_folder", f.studyKey);
  EXPECT_EQ(f.baseQuestions, 1);
  EXPECT_TRUE(Boxes(f.messages).isEmpty());
  EXPECT_TRUE(QDir(f.base).isEmpty());
  // Another code only selects the study.
  f.window->cdMenuPressed("write_to_moon", "S");
  EXPECT_EQ(f.window->currentStudyUid, "S");
  EXPECT_EQ(f.baseQuestions, 1);
}

TEST(CdBurn, WriterMissingFailingOrWorking) {
  CdFixture f;
  QSettings* settings = f.window->BrowserSettings();
  QStringList targets;
  f.window->seams.chooseBurnTarget = [&] {
    targets << f.root.path() + "/cd.iso";
    return targets.last();
  };

  // Not installed: the message names the path as set, and nothing is built.
  settings->setValue("MainSettings/CDBurnPath", f.root.path() + "/no/xorriso");
  f.window->cdMenuPressed("write_to_cd", f.studyKey);
  EXPECT_EQ(Boxes(f.messages), QStringList({"Warning|Please install CD/DVD burning addon to " + f.root.path() +
                                             "/no/xorriso folder or contact support!"}));
  EXPECT_TRUE(targets.isEmpty());
  // A bare name is looked for on the PATH.
  settings->setValue("MainSettings/CDBurnPath", "varnolith-no-such-writer");
  f.messages.Clear();
  f.window->cdMenuPressed("write_to_cd", f.studyKey);
  EXPECT_EQ(Boxes(f.messages), QStringList({"Warning|Please install CD/DVD burning addon to varnolith-no-such-writer "
                                            "folder or contact support!"}));
  EXPECT_TRUE(targets.isEmpty());

  // A writer that cannot start: the error signal's box, then the start failure; nothing is left.
  const QString broken = f.root.path() + "/broken.sh";
  WriteFile(broken, "#!/nonexistent/interpreter\n");
  QFile::setPermissions(broken, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  settings->setValue("MainSettings/CDBurnPath", broken);
  f.messages.Clear();
  f.window->cdMenuPressed("write_to_cd", f.studyKey);
  EXPECT_EQ(Boxes(f.messages), QStringList({"Info|CD folder created!", "Warning|CD Burner failed!",
                                            "Warning|CD Burner failed to start"}));
  EXPECT_EQ(f.window->burnProcess, nullptr);
  EXPECT_TRUE(f.window->burnTempFolder.isEmpty());

  // A writer that fails: reported with its exit code and words; its folder is gone afterwards.
  const QString writer = f.root.path() + "/writer.sh";
  const QString seen = f.root.path() + "/seen.txt";
  WriteFile(writer, QString("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\nls \"$6\" >> '%1'\n"
                            "echo 'no medium in the drive' >&2\nexit 3\n")
                        .arg(seen)
                        .toUtf8());
  QFile::setPermissions(writer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  settings->setValue("MainSettings/CDBurnPath", writer);
  f.messages.Clear();
  f.window->cdMenuPressed("write_to_cd", f.studyKey);
  const QStringList boxes = Boxes(f.messages);
  ASSERT_EQ(boxes.size(), 2) << boxes.join("\n").toStdString();
  EXPECT_EQ(boxes[0], "Info|CD folder created!");
  EXPECT_EQ(boxes[1], "Warning|CD Burner failed!\nThe CD writer ended with exit code 3:\nno medium in the drive");
  const QStringList arguments = QString::fromUtf8(ReadFile(seen)).split('\n');
  ASSERT_GE(arguments.size(), 10);
  EXPECT_EQ(arguments.mid(0, 5), QStringList({"-outdev", targets.value(0), "-volid", "KelmoView3D", "-map"}));
  EXPECT_EQ(arguments.value(6), "/");
  EXPECT_TRUE(arguments.contains("-commit") && arguments.contains("bin") && arguments.contains("start.sh"));
  EXPECT_FALSE(QFileInfo::exists(arguments[5])) << "the CD folder stays behind";
  EXPECT_TRUE(f.window->burnTempFolder.isEmpty());
  EXPECT_EQ(f.window->burnProcess, nullptr);

  // A writer that works: no box after "CD folder created!".
  WriteFile(writer, "#!/bin/sh\nexit 0\n");
  f.messages.Clear();
  f.window->cdMenuPressed("write_to_cd", f.studyKey);
  EXPECT_EQ(Boxes(f.messages), QStringList({"Info|CD folder created!"}));
}

TEST(CdCommandLine, FolderRunNamesTheCdAfterTheFilesAndStopsAtAMissingOne) {
  CdFixture f;
  const QStringList files = f.series.Files();
  ASSERT_GE(files.size(), 2);
  f.window->SetOneShot(true);
  f.window->SetBurnFlag(false);
  f.window->SetCdTargetFolder(f.base);

  // The third listed file is missing: the box, the temporary copy gone, exit code -1.
  const QString temp = f.root.path() + "/tmp";
  ASSERT_TRUE(QDir().mkpath(temp));
  const QByteArray savedTemp = qgetenv("TMPDIR");
  qputenv("TMPDIR", temp.toUtf8());
  bool tempEmptyAtExit = false;
  f.window->seams.exitProgram = [&](int code) {
    f.exitCodes << code;
    tempEmptyAtExit = QDir(temp).isEmpty();
  };
  f.window->SetFirstFileList({files[0], files[1], f.root.path() + "/gone.dcm", files[2]});
  f.window->ImportFileListFromTemp();
  if (savedTemp.isEmpty()) {
    qunsetenv("TMPDIR");
  } else {
    qputenv("TMPDIR", savedTemp);
  }
  EXPECT_EQ(f.exitCodes, QList<int>({-1}));
  EXPECT_TRUE(tempEmptyAtExit);
  EXPECT_EQ(Boxes(f.messages),
            QStringList({"Error importing files!|File " + f.root.path() + "/gone.dcm does not exist. Exiting!\n"}));
  EXPECT_TRUE(QDir(f.base).isEmpty());

  // All files there: the CD folder is named after the (last readable) file, without a question.
  f.messages.Clear();
  f.window->SetFirstFileList(files);
  f.window->ImportFileListFromTemp();
  const QStringList made = QDir(f.base).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  ASSERT_EQ(made.size(), 1);
  EXPECT_TRUE(made[0].startsWith("CT_PhantomCbct_")) << made[0].toStdString();
  EXPECT_EQ(f.baseQuestions, 0);
  EXPECT_EQ(f.window->currentStudyUid, made[0]);
  TXmlDatabase cdDb;
  ASSERT_TRUE(cdDb.Load(f.base + "/" + made[0] + "/bin/"));
  QStringList images;
  cdDb.ListImageFiles("*", "*", images, "");
  EXPECT_EQ(images.size(), files.size());
  EXPECT_EQ(Boxes(f.messages), QStringList({"Info|CD folder created!", "Open folder|Open created folder?"}));
  EXPECT_TRUE(f.window->commandLineFolder.isEmpty());

  // No readable file: the message, and the folder is built all the same (numbered into the base).
  f.messages.Clear();
  WriteFile(f.root.path() + "/note.txt", "not DICOM");
  f.window->SetFirstFileList({f.root.path() + "/note.txt"});
  f.window->ImportFileListFromTemp();
  const QStringList boxes = Boxes(f.messages);
  EXPECT_EQ(boxes.value(0), "Error importing files!|No valid DICOM files found in the list!");
  EXPECT_TRUE(QFileInfo(f.base + "/_2/bin").isDir());
}

TEST(CdCommandLine, BurnRunBuildsCdDestInTheChosenFolderAndRemovesIt) {
  CdFixture f;
  const QString writer = f.root.path() + "/writer.sh";
  const QString seen = f.root.path() + "/seen.txt";
  WriteFile(writer, QString("#!/bin/sh\nls \"$6/bin/Storage\"/*/* > '%1'\necho \"$6\" >> '%1'\nexit 0\n")
                        .arg(seen)
                        .toUtf8());
  QFile::setPermissions(writer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  f.window->BrowserSettings()->setValue("MainSettings/CDBurnPath", writer);
  f.window->BrowserSettings()->setValue("MainSettings/CDBurnTarget", f.root.path() + "/cd.iso");
  WriteFile(f.base + "/cdDest/old.txt", "an earlier run");
  f.window->SetOneShot(true);
  f.window->SetBurnFlag(true);
  f.baseAnswer = f.base;
  f.window->currentStudyUid.clear();
  f.window->SetFirstFileList(f.series.Files() + QStringList{f.root.path() + "/gone.dcm"});
  f.window->BurnFromCommandLine();

  EXPECT_EQ(f.baseQuestions, 1);
  const QStringList lines = QString::fromUtf8(ReadFile(seen)).split('\n', Qt::SkipEmptyParts);
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines.last(), f.base + "/cdDest");
  EXPECT_EQ(lines.size() - 1, f.series.Files().size());  // the listed images were on the CD
  EXPECT_FALSE(QFileInfo::exists(f.base + "/cdDest"));
  // The missing file is named; no "CD folder created!" in a burn run.
  EXPECT_EQ(Boxes(f.messages), QStringList({"Warning|These files do not exist and are missing from the CD:\n" +
                                            f.root.path() + "/gone.dcm"}));
}

TEST(CdUpload, OpensTheLinkOrSaysThatNoneIsSet) {
  CdFixture f;
  f.window->OpenUploadLink();
  EXPECT_EQ(f.opened, QStringList({"https://upload.example.org/a"}));
  f.window->BrowserSettings()->remove("UploadLink");
  f.window->OpenUploadLink();
  EXPECT_EQ(f.opened.size(), 1);
  EXPECT_EQ(f.messages.Messages().size(), 1u);
}

}  // namespace
