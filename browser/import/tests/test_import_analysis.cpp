// The browser window's import roads on real files: the analysis of pydicom's dicomdirtests tree
// into a temporary store, checked with DCMTK, xmllint and sha256sum, and folder imports with edit
// and project files.

#include "ImportFixtures.h"
#include "KelmoOpen.h"
#include "ProjectFilePass.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace vltest::import;

namespace {

const QString kDicomdirTests = QStringLiteral("/usr/lib/python3/dist-packages/pydicom/data/test_files/dicomdirtests");

// Runs a tool over the files and gives its standard output.
QString Output(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(QStandardPaths::findExecutable(program), arguments);
  process.waitForFinished(120000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList FilesBelow(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  files.sort();
  return files;
}

// The SHA-256 sums of the files, as sha256sum prints them.
QSet<QString> Sums(const QStringList& files) {
  QSet<QString> sums;
  for (const QString& line : Output("sha256sum", files).split('\n', Qt::SkipEmptyParts)) sums << line.left(64);
  return sums;
}

// Instance Number of each file in order, as dcmdump reads it ("" where the file has none).
QStringList InstanceNumbers(const QStringList& files) {
  QStringList numbers;
  for (const QString& file : files) {
    const QString line = Output("dcmdump", {"-q", "+P", "0020,0013", file}).trimmed();
    const QRegularExpressionMatch m = QRegularExpression("\\[([^\\]]*)\\]").match(line);
    numbers << (m.hasMatch() ? m.captured(1).trimmed() : QString());
  }
  return numbers;
}

QStringList ReadLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {"<missing>"};
  return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

bool HaveTools() {
  return QFileInfo::exists(kDicomdirTests) && HaveTool("dcmdump") && HaveTool("xmllint") && HaveTool("sha256sum");
}

TEST(ImportAnalysis, DicomdirTestsTreeIsCopiedWholeInInstanceOrderAndMarkedWhenImported) {
  if (!HaveTools()) GTEST_SKIP() << "needs python3-pydicom, dcmtk, libxml2-utils and coreutils";
  vltest::App();
  PrivateDatabase database;
  KelmoOpen window;

  // The files DCMTK reads as DICOM, DICOMDIRs left out: exactly these are to arrive.
  QStringList dicom;
  for (const QString& file : FilesBelow(kDicomdirTests)) {
    if (QFileInfo(file).fileName().contains("dicomdir", Qt::CaseInsensitive)) continue;
    QProcess probe;
    probe.start(QStandardPaths::findExecutable("dcmdump"), {"-q", "+P", "0008,0060", file});
    probe.waitForFinished();
    if (probe.exitCode() == 0) dicom << file;
  }
  ASSERT_GT(dicom.size(), 40);

  QTemporaryDir temp;
  TXmlDatabase tempDb;
  ASSERT_TRUE(tempDb.Load(temp.path() + "/"));
  ASSERT_TRUE(window.AnalyseImportFolder(kDicomdirTests, temp.path() + "/", &tempDb, false));

  const QStringList stored = FilesBelow(temp.path() + "/Storage");
  EXPECT_EQ(stored.size(), dicom.size());
  EXPECT_EQ(Sums(stored), Sums(dicom));
  QStringList rows;
  tempDb.ListImageFiles("*", "*", rows, QString());
  EXPECT_EQ(rows.size(), dicom.size());

  // Every series in instance order, with as many images as its row counts.
  QList<SeriesRecord> series;
  tempDb.ListSeries("*", "*", series);
  ASSERT_GE(series.size(), 5);
  int counted = 0;
  for (const SeriesRecord& s : series) {
    const QString study = s.value("study_instance_UID");
    const QString key = s.value("series_instance_UID");
    QStringList files;
    tempDb.ListImageFiles(study, key, files, temp.path() + "/Storage/" + study + "/" + key + "/");
    EXPECT_EQ(QString::number(files.size()), s.value("images_count")) << key.toStdString();
    QStringList numbers = InstanceNumbers(files);
    QList<int> values;
    for (const QString& n : numbers) values << n.toInt();
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << key.toStdString() << ": "
                                                              << numbers.join(' ').toStdString();
    counted += files.size();
  }
  EXPECT_EQ(counted, dicom.size());
  // Series whose keys clash in this tree (the key keeps only the UID's tail) stay apart: one row
  // per study and raw series UID.
  QSet<QString> identities;
  for (const SeriesRecord& s : series) identities << s.value("study_instance_UID") + "|" + s.value("series_instance_UID_real");
  EXPECT_EQ(identities.size(), series.size());
  EXPECT_TRUE(std::any_of(series.begin(), series.end(),
                          [](const SeriesRecord& s) { return s.value("series_instance_UID").endsWith("-2"); }));
  EXPECT_EQ(ReadLines(temp.path() + "/existingfiles.txt"), QStringList());

  // The lists as written are well-formed XML.
  ASSERT_TRUE(tempDb.Save(temp.path() + "/"));
  for (const char* list : {"xmlStudiesList.xml", "xmlSeriesList.xml", "xmlImagesList.xml"}) {
    EXPECT_EQ(RunTool("xmllint", {"--noout", temp.path() + "/" + list}), QString()) << list;
  }

  // Imported into the browser's database, a second analysis names every series once.
  EXPECT_EQ(window.ImportFolderIntoDatabase(temp.path() + "/Storage"), dicom.size());
  EXPECT_EQ(Sums(FilesBelow(database.Path() + "Storage")), Sums(dicom));
  for (const char* list : {"xmlStudiesList.xml", "xmlSeriesList.xml", "xmlImagesList.xml"}) {
    EXPECT_EQ(RunTool("xmllint", {"--noout", database.Path() + list}), QString()) << list;
  }
  QTemporaryDir again;
  TXmlDatabase againDb;
  ASSERT_TRUE(againDb.Load(again.path() + "/"));
  ASSERT_TRUE(window.AnalyseImportFolder(kDicomdirTests, again.path() + "/", &againDb, false));
  QStringList expected;
  for (const SeriesRecord& s : series) expected << s.value("study_instance_UID") + " " + s.value("series_instance_UID") + " series";
  QStringList lines = ReadLines(again.path() + "/existingfiles.txt");
  EXPECT_EQ(lines.size(), series.size());
  lines.sort();
  expected.sort();
  EXPECT_EQ(lines, expected) << lines.join('\n').toStdString() << "\n---\n" << expected.join('\n').toStdString();

  // Escape between two files: no list is written and the answer is false.
  QTemporaryDir cancelled;
  TXmlDatabase cancelledDb;
  ASSERT_TRUE(cancelledDb.Load(cancelled.path() + "/"));
  int asked = 0;
  window.seams.importCancelCheck = [&] { return ++asked > 5; };
  EXPECT_FALSE(window.AnalyseImportFolder(kDicomdirTests, cancelled.path() + "/", &cancelledDb, false));
  EXPECT_FALSE(QFileInfo::exists(cancelled.path() + "/existingfiles.txt"));
}

// A folder import takes the edit and project files along with the series read before them,
// asks once about a project that exists, and numbers provisional studies on.
TEST(ImportAnalysis, FolderImportTakesEditAndProjectFilesAlong) {
  if (CtSmallPath().isEmpty() || !HaveTool("dcmodify")) GTEST_SKIP() << "needs python3-pydicom and dcmtk";
  vltest::App();
  PrivateDatabase database;
  KelmoOpen window;
  QStringList edits;
  window.seams.importEditFilesHook = [&](TXmlDatabase* db, const QString& folder, const QString& study, const QString& series) {
    EXPECT_EQ(db, window.XmlDatabase());
    edits << QDir(folder).dirName() + "|" + study + "|" + series;
  };
  QStringList asked;
  window.seams.projectQuestion = [&](const QString& base) {
    asked << base;
    return ProjectDecision{ProjectAnswer::Rename, "plan2"};
  };

  QTemporaryDir source;
  const auto fill = [&](const QString& sub, const QStringList& settings) {
    QDir(source.path()).mkpath(sub);
    for (const char* name : {"ct1.dcm", "ct2.dcm"}) {
      QStringList s = settings;
      s << QString("(0020,0013)=") + name[2];
      ASSERT_EQ(MakeClone(source.filePath(sub), name, s), QString());
    }
    for (const char* name : {"changesSeries.ini", "plan.pr", "plan.prinfo", "plan.stlinfo"}) {
      QFile f(source.filePath(sub + "/" + name));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(sub.toUtf8());
    }
  };
  fill("first", {});
  fill("second", {"(0020,000D)=", "(0010,0010)=Other^Patient"});
  fill("third", {"(0020,000D)=", "(0010,0010)=Third"});

  EXPECT_EQ(window.ImportFolderIntoDatabase(source.filePath("first")), 2);
  const QString studyKey = window.importStudyKey;
  EXPECT_EQ(studyKey, "CompressedSamplesCT1_2730_12322");
  const QString projects = database.Path() + "Storage/" + studyKey + "/Projects/";
  EXPECT_EQ(QDir(projects).entryList(QDir::Files, QDir::Name), (QStringList{"plan.pr", "plan.prinfo", "plan.stlinfo"}));
  EXPECT_TRUE(QFileInfo::exists(window.importSeriesFolder + "changesSeries.ini"));
  EXPECT_EQ(edits, QStringList{window.importSeriesKey + "|" + studyKey + "|" + window.importSeriesKey});
  EXPECT_TRUE(asked.isEmpty());

  // The same files again: nothing new, and the existing project is asked about once.
  EXPECT_EQ(window.ImportFolderIntoDatabase(source.filePath("first")), 0);
  EXPECT_EQ(asked, QStringList{"plan"});
  EXPECT_EQ(QDir(projects).entryList(QDir::Files, QDir::Name),
            (QStringList{"plan.pr", "plan.prinfo", "plan.stlinfo", "plan2.pr", "plan2.prinfo", "plan2.stlinfo"}));
  EXPECT_EQ(edits.size(), 1);  // no new files, no edit pass

  // Studies without Study Instance UID are numbered on from the provisional studies already there.
  EXPECT_EQ(window.ImportFolderIntoDatabase(source.filePath("second")), 2);
  EXPECT_EQ(window.provisionalStudyCounter, 1);
  EXPECT_EQ(window.importStudyKey, "OtherPatient_known-ID-1");
  EXPECT_EQ(window.ImportFolderIntoDatabase(source.filePath("third")), 2);
  EXPECT_EQ(window.provisionalStudyCounter, 2);
  EXPECT_EQ(window.importStudyKey, "Third_known-ID-2");
  EXPECT_EQ(asked.size(), 1);  // the third study's project folder was free

  // One file with last-of-batch: the lists on disk hold it at once.
  ASSERT_EQ(MakeClone(source.path(), "single.dcm", {"(0020,000E)=9.9.9"}), QString());
  EXPECT_TRUE(window.ImportDicomFile(source.filePath("single.dcm"), true));
  TXmlDatabase reread;
  ASSERT_TRUE(reread.Load(database.Path()));
  EXPECT_EQ(SeriesValues(reread, "series_instance_UID_real").size(), 4);
  // A bitmap is refused by its name before it is read.
  ASSERT_TRUE(QFile::copy(source.filePath("single.dcm"), source.filePath("picture.BmP")));
  EXPECT_FALSE(window.ImportDicomFile(source.filePath("picture.BmP"), false));
}

}  // namespace
