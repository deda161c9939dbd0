// The browser's DICOM archive against the toolkit's query/retrieve server on loopback, fed with
// pydicom's real MR studies and a copy whose patient ID is shell text: the study rows, the
// retrieve through the import road (counted by the dump tool), shell text staying text, and
// retrieves that do not complete.  Also the bar itself and the reading of query text into rows.

#include "ArchiveServer.h"
#include "DataFolder.h"
#include "../../tests/PrivateDatabase.h"
#include "TDicomToolbar.h"
#include "TKelmoViewImpl.h"
#include "TLoader.h"
#include "TSeriesTable.h"
#include "TStudiesTable.h"
#include "TVLOpenerToolbar.h"
#include "TestSupport.h"
#include "TXmlDatabase.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTcpServer>
#include <QXmlStreamReader>

#include <memory>

namespace {

using vltest::archive::ArchiveServer;
using vltest::browser::PrivateDatabase;

// The placeholder takes the path of the test's own folder. If a shell ever evaluated the ID, a
// file named x would appear there, which the shell text test looks for.
const char* const kShellId = "$(touch %1/x)";
const char* const kShellStudyUid = "1.2.826.0.1.3680043.9.7000.1";

// ASSERT_TRUE needs a function returning void and leaves only this helper, so a caller goes on
// after a failure. Truncating keeps the tail of a longer earlier file from surviving.
void WriteDicomSet(const QByteArray& content) {
  QFile file(AppDataFolder() + "Dicom.set");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(content);
}

// Leaves out .xml and .ini files at any depth, so that the count can be compared with the number
// of DICOM files the archive holds.
int CountFiles(const QString& folder) {
  int count = 0;
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (!path.endsWith(".xml") && !path.endsWith(".ini")) ++count;
  }
  return count;
}

// The rows of the studies table (archive mode): "uid|patient ID|name" each.
QSet<QString> StudyRows(const TStudiesTable& table) {
  // A set makes the comparison independent of the table's sort order; equal rows fold into one.
  QSet<QString> rows;
  for (int r = 0; r < table.rowCount(); ++r) {
    // A cell without an item counts as empty text, just as an attribute missing from the tool's
    // answer does in QueryToolRows.
    const auto cell = [&](int c) { return table.item(r, c) ? table.item(r, c)->text() : QString(); };
    rows << cell(TStudiesTable::ColStudyKey) + "|" + cell(TStudiesTable::ColPatientId) + "|" +
                cell(TStudiesTable::ColPatientName);
  }
  return rows;
}

// One archive server is started and fed for the whole suite, while each test gets its own database
// and window. The database is declared before the window, so it exists before the window is made
// and outlives it.
class ArchiveBrowserTest : public ::testing::Test {
 protected:
  // Runs once before the first test. When the server doesn't start, fed_ stays false and the check
  // in SetUp fails each test with a message.
  static void SetUpTestSuite() {
    vltest::App();
    server_ = new ArchiveServer;
    // The port is chosen before the start because the server's host table must already name it as
    // the place where moves deliver.
    receivePort_ = vltest::archive::FreePort();
    shellFolder_ = new QTemporaryDir;
    if (!server_->Start(receivePort_)) return;
    // A copy of a real file filed under another patient whose ID is shell text.
    const QString copy = shellFolder_->filePath("shell.dcm");
    QFile::copy(vltest::archive::SampleStudiesFolder() + "/77654033/CR1/6154", copy);
    // QFile::copy takes over the source's permissions, and an installed sample may be read-only;
    // the next step has to write to the copy.
    QFile(copy).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QProcess modify;
    // Besides the patient ID (0010,0020), the study, series and instance UIDs are replaced, so the
    // copy stands in the archive as a study of its own with a single file. "-nb" keeps the tool
    // from leaving a backup beside it.
    modify.start(QStandardPaths::findExecutable("dcmodify"),
                 {"-nb", "-m", "0010,0020=" + QString(kShellId).arg(shellFolder_->path()), "-m",
                  QString("0020,000d=") + kShellStudyUid, "-m", "0020,000e=1.2.826.0.1.3680043.9.7000.2", "-m",
                  "0008,0018=1.2.826.0.1.3680043.9.7000.3", copy});
    modify.waitForFinished(20000);
    fed_ = server_->Feed({vltest::archive::SampleStudiesFolder() + "/98892003", copy});
  }
  static void TearDownTestSuite() {
    // Deleting the server object also ends its process, through its destructor.
    delete server_;
    delete shellFolder_;
    server_ = nullptr;
  }
  void SetUp() override {
    // A failed assertion here skips the test body, but TearDown still runs; resetting the empty
    // window pointer is then harmless.
    ASSERT_TRUE(fed_) << "the archive did not start or take the studies";
    // Dicom.set has to be in place before the bar is shown, since the server chooser is filled
    // from it.
    WriteDicomSet(server_->DicomSet());
    window_ = std::make_unique<TKelmoViewImpl>(nullptr, 0);
    window_->showDicomToolbar(true);
  }
  void TearDown() override {
    // The window goes first, so it no longer exists when the settings file is removed.
    window_.reset();
    QFile::remove(AppDataFolder() + "Dicom.set");
    QFile::remove(AppDataFolder() + "recieve.txt");
  }
  // The rows the query tool itself answers, from its own XML file.
  static QSet<QString> QueryToolRows(const QString& patientId) {
    // Gives the expected rows by a second road: the query tool is run directly and its XML read
    // here, without the loader's numbered text. The row format must stay the same as in StudyRows.
    QTemporaryDir dir;
    const QString xml = dir.filePath("own.xml");
    QProcess find;
    // A key with an empty value matches everything and asks for the attribute to be returned, so
    // an empty patientId lists all studies. "-Xs" collects the answers in one XML file.
    find.start(QStandardPaths::findExecutable("findscu"),
               {"-S", "-k", "0008,0052=STUDY", "-k", "0010,0020=" + patientId, "-k", "0010,0010=", "-k", "0020,000d=",
                "-aet", server_->ownAeTitle, "-aec", server_->aeTitle, "-Xs", xml, "localhost",
                QString::number(server_->port)});
    find.waitForFinished(30000);
    QFile file(xml);
    file.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&file);
    QSet<QString> rows;
    QMap<QString, QString> values;
    while (!reader.atEnd()) {
      reader.readNext();
      if (reader.isStartElement() && reader.name() == QLatin1String("element")) {
        // Lower case lets a tag written 0020,000D meet the key 0020,000d used below.
        const QString tag = reader.attributes().value("tag").toString().toLower();
        values[tag] = reader.readElementText().trimmed();
      } else if (reader.isEndElement() && reader.name() == QLatin1String("data-set")) {
        // The end of a data-set closes one answer. Clearing the values keeps an attribute that is
        // missing from the next answer from being filled with this one's.
        rows << values["0020,000d"] + "|" + values["0010,0020"] + "|" + values["0010,0010"];
        values.clear();
      }
    }
    return rows;
  }
  // Queries the archive for `patientId` through the bar.
  void Query(const QString& patientId) {
    window_->dicomToolbar->patientIdEdit->setText(patientId);
    window_->dicomToolbar->queryButton->click();
  }
  // Selects the answer row of `studyUid`, lists its series and selects the first.
  bool ChooseStudy(const QString& studyUid) {
    // The study UID is looked up in column 0. The result is false both when no row has it and when
    // its study lists no series, so callers assert it before they go on.
    TStudiesTable* studies = window_->studiesTable;
    for (int r = 0; r < studies->rowCount(); ++r) {
      if (studies->item(r, 0) && studies->item(r, 0)->text() == studyUid) {
        studies->SelectStudyRow(r);
        // Despite its name, this is the call that fills the series table for the chosen study, as
        // the row count test after it relies on.
        window_->cleanImage(studyUid);
        if (window_->seriesTable->rowCount() == 0) return false;
        window_->seriesTable->selectRow(0);
        return true;
      }
    }
    return false;
  }

  static ArchiveServer* server_;
  static quint16 receivePort_;
  static QTemporaryDir* shellFolder_;
  static bool fed_;
  PrivateDatabase database_;
  std::unique_ptr<TKelmoViewImpl> window_;
};

ArchiveServer* ArchiveBrowserTest::server_ = nullptr;
quint16 ArchiveBrowserTest::receivePort_ = 0;
QTemporaryDir* ArchiveBrowserTest::shellFolder_ = nullptr;
bool ArchiveBrowserTest::fed_ = false;

TEST_F(ArchiveBrowserTest, StudyRowsEqualTheQueryToolsOwnAnswer) {
  vltest::MessageRecorder boxes;
  // The chooser lists the archive of Dicom.set.
  ASSERT_EQ(window_->dicomToolbar->serverChooser->count(), 1);
  EXPECT_EQ(window_->dicomToolbar->serverChooser->currentText(), server_->aeTitle);
  // The empty filter asks for every patient, including the one whose ID is shell text; the second
  // narrows the answer to one patient.
  for (const char* id : {"", "98890234"}) {
    SCOPED_TRACE(id);
    Query(id);
    EXPECT_TRUE(boxes.Messages().empty());
    EXPECT_EQ(window_->studiesTable->listMode, 2);
    const QSet<QString> own = QueryToolRows(id);
    // Without a minimum, two empty answers would compare as equal and the test would pass with
    // nothing queried.
    EXPECT_GE(own.size(), 2);
    EXPECT_EQ(StudyRows(*window_->studiesTable), own);
  }
  // Their series come from the archive too: one row per series with its modality.
  const QString uid = "1.3.6.1.4.1.5962.1.1.0.0.0.1196533885.18148.0.1";
  // The study is taken from the rows left by the last pass of the loop, which asked for this
  // patient.
  ASSERT_TRUE(ChooseStudy(uid));
  EXPECT_EQ(window_->seriesTable->item(0, TSeriesTable::ColStudyKey)->text(), uid);
  EXPECT_EQ(window_->seriesTable->item(0, TSeriesTable::ColModality)->text(), "MR");
}

// Follows one study from the query through the retrieve to the local storage, and compares file
// counts at both ends instead of trusting the report alone.
TEST_F(ArchiveBrowserTest, ARetrieveImportsTheWholeStudy) {
  vltest::MessageRecorder boxes;
  // -1 tells a wizard hook that never ran from one that was handed no study.
  int wizardStudies = -1;
  // Stands in for the import wizard, so no dialog waits for input. It notes how many studies the
  // temporary database holds and returns 1, with which the import goes through.
  window_->seams.archiveWizardRun = [&](TImportWizard&, TXmlDatabase* temporary) {
    QList<StudyRecord> studies;
    temporary->ListStudies("*", studies, false);
    wizardStudies = studies.size();
    return 1;
  };
  const QString uid = "1.3.6.1.4.1.5962.1.1.0.0.0.1196533885.18148.0.1";
  Query("98890234");
  ASSERT_TRUE(ChooseStudy(uid));
  // Called directly, in place of the startServerCopy signal that the two tables send to this slot.
  window_->finishServerCopy();
  // The import road's own report is the only box.
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].title, "Import finished");
  EXPECT_EQ(wizardStudies, 1);
  // As many files in the storage as the archive holds for the study, by the dump tool.
  int archived = 0;
  // Each comparison adds 1 or 0. The filter is needed because the archive also holds the patient's
  // other studies and the altered copy.
  for (const QString& file : server_->StoredFiles())
    archived += vltest::archive::DumpValue(file, "0020,000d") == uid;
  // With a single file, a retrieve that stopped after the first one would look complete.
  EXPECT_GT(archived, 1);
  EXPECT_EQ(CountFiles(database_.Path() + "Storage"), archived);
  // listMode 1 is the local list: a finished import leaves the archive mode and shows the imported
  // study as its only row.
  EXPECT_EQ(window_->studiesTable->listMode, 1);
  EXPECT_EQ(window_->studiesTable->rowCount(), 1);
}

// Takes the shell text through both the query and the retrieve, the two steps in which the patient
// ID is handed to a tool.
TEST_F(ArchiveBrowserTest, APatientIdOfShellTextStaysText) {
  vltest::MessageRecorder boxes;
  window_->seams.archiveWizardRun = [](TImportWizard&, TXmlDatabase*) { return 1; };
  const QString id = QString(kShellId).arg(shellFolder_->path());
  Query(id);
  // Exactly one row shows that the archive received the ID unchanged, since it matches only the
  // altered copy.
  ASSERT_EQ(window_->studiesTable->rowCount(), 1);
  EXPECT_EQ(window_->studiesTable->item(0, TStudiesTable::ColPatientId)->text(), id);
  ASSERT_TRUE(ChooseStudy(kShellStudyUid));
  window_->finishServerCopy();
  // The import road's own report is the only box.
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].title, "Import finished");
  EXPECT_EQ(CountFiles(database_.Path() + "Storage"), 1);
  // The file x would exist if "touch" in the ID had been run at any step.
  EXPECT_FALSE(QFile::exists(shellFolder_->filePath("x")));
}

// Covers two ways for a retrieve to fall short: the archive says nothing at all, or it answers but
// can't deliver. Each must give one report with its own reason and leave the storage empty.
TEST_F(ArchiveBrowserTest, IncompleteRetrievesAreReportedAndImportNothing) {
  QTcpServer silent;  // takes connections and never answers
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  // A second server beside the suite's own. Its host table sends moves to an unused port, so the
  // move request is answered while every delivery fails.
  ArchiveServer wrongDestination;  // delivers to a port where nobody listens
  ASSERT_TRUE(wrongDestination.Start(vltest::archive::FreePort()));
  ASSERT_TRUE(wrongDestination.Feed({vltest::archive::SampleStudiesFolder() + "/98892003/MR1"}));
  // The UID is read from a stored file, so it is surely one that this archive holds.
  const QString uid = vltest::archive::DumpValue(wrongDestination.StoredFiles().value(0), "0020,000d");
  const struct {
    const char* name;
    QString port;
    const char* why;
  } cases[] = {{"silent archive", QString::number(silent.serverPort()), "sent nothing for 2 s"},
               {"failed deliveries", QString::number(wrongDestination.port), "archive answered"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vltest::MessageRecorder boxes;
    // Keeps the silent case short, and gives the "2 s" that the expected message names.
    window_->archiveToolTimeoutMs = 2000;
    // Only the port is exchanged; the address stays the localhost entry read from Dicom.set, at
    // the same list index.
    window_->serverPorts = QStringList{c.port};
    // The answer row as a query would have left it.
    window_->studiesTable->listMode = 2;
    window_->studiesTable->setRowCount(1);
    window_->studiesTable->setItem(0, 0, new QTableWidgetItem(uid));
    window_->studiesTable->setItem(0, TStudiesTable::ColPatientId, new QTableWidgetItem("98890234"));
    window_->studiesTable->SelectStudyRow(0);
    window_->seriesTable->setRowCount(1);
    window_->seriesTable->setItem(0, TSeriesTable::ColSeriesKey, new QTableWidgetItem("1.2"));
    window_->seriesTable->setItem(0, TSeriesTable::ColDescription, new QTableWidgetItem("MR"));
    window_->seriesTable->selectRow(0);
    window_->finishServerCopy();
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].title, "Retrieve incomplete");
    EXPECT_TRUE(boxes.Messages()[0].text.contains(c.why)) << boxes.Messages()[0].text.toStdString();
    // Both passes share one database, so a file imported by the first would still be counted in
    // the second.
    EXPECT_EQ(CountFiles(database_.Path() + "Storage"), 0);
  }
}

// Needs no server: the settings name two made-up archives, and the query answer is written by hand
// where the loader reads it.
TEST(ArchiveBrowserWindow, TheMoreMenuShowsTheBarAndQueryTextFillsTheRows) {
  vltest::App();
  PrivateDatabase database;
  vltest::MessageRecorder boxes;
  // Entries belong together by their order: A1 goes with h1 and port 1, A2 with h2 and port 2.
  WriteDicomSet("[AETitle]\nVLTEST\n[RecPort]\n11112\n[serAETitleText]\nA1\nA2\n[servIPText]\nh1\nh2\n[portText]\n1\n2\n");
  TKelmoViewImpl window(nullptr, 0);
  ASSERT_TRUE(window.dicomArchiveAction);
  EXPECT_TRUE(window.OpenerToolbar()->moreMenu->actions().contains(window.dicomArchiveAction));
  // Triggering a checkable action toggles it, which shows the bar through the same connection a
  // user's click would take.
  window.dicomArchiveAction->trigger();
  // The window itself is never shown, so isVisible would be false for the bar in any case;
  // isHidden tells only whether the bar was hidden explicitly.
  EXPECT_FALSE(window.dicomToolbar->isHidden());
  EXPECT_EQ(window.dicomToolbar->serverChooser->count(), 2);
  EXPECT_EQ(window.serverAddresses, (QStringList{"h1", "h2"}));
  EXPECT_EQ(window.dicomToolbar->aeTitle, "VLTEST");
  EXPECT_EQ(window.dicomToolbar->settingsButton->text(), "DICOM settings");

  // Two answers: the second has a date without a time and no birth date.
  QFile text(AppDataFolder() + "qstudy.txt");
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  // The second answer's hour line is present but empty, and the last line has no line end, so
  // reading up to the end of the text is covered too.
  text.write("DCM_PatientID1=P1\nDCM_PatientsName1=One\nDCM_PatientsBirthDateYear1=1960\n"
             "DCM_PatientsBirthDateMonth1=01\nDCM_PatientsBirthDateDay1=02\nDCM_StudyID1=S1\nDCM_AccessionNumber1=A1\n"
             "DCM_StudyDateYear1=2020\nDCM_StudyDateMonth1=03\nDCM_StudyDateDay1=04\nDCM_StudyTimeHour1=05\n"
             "DCM_StudyTimeMinute1=06\nDCM_StudyTimeSecond1=07\nDCM_StudyInstanceUID1=1.1\n"
             "DCM_PatientID2=P2\nDCM_StudyDateYear2=2021\nDCM_StudyTimeHour2=\nDCM_StudyInstanceUID2=2.2");
  // Closing flushes the text, which the loader reads through a file object of its own.
  text.close();
  window.studiesTable->setSortingEnabled(false);
  window.Loader()->ParseStudyQuery();
  QFile::remove(AppDataFolder() + "qstudy.txt");
  // The parser leaves sorting on, so the row order depends on the sort column. Sorting by patient
  // ID puts P1 in row 0 and P2 in row 1 for the checks below.
  window.studiesTable->sortItems(TStudiesTable::ColPatientId);
  ASSERT_EQ(window.studiesTable->rowCount(), 2);
  const auto cell = [&](int r, int c) {
    return window.studiesTable->item(r, c) ? window.studiesTable->item(r, c)->text() : QString();
  };
  EXPECT_EQ(cell(0, TStudiesTable::ColDate), "2020/03/04 05:06:07");
  EXPECT_EQ(cell(0, TStudiesTable::ColBirthDate), "1960/01/02");
  EXPECT_EQ(cell(0, TStudiesTable::ColExamId), "A1/S1");
  EXPECT_EQ(cell(1, TStudiesTable::ColDate), "TODO_DCM_StudyDateYear_1");
  EXPECT_EQ(cell(1, TStudiesTable::ColBirthDate), "");
  EXPECT_EQ(cell(1, TStudiesTable::ColStudyKey), "2.2");

  // In local mode a double-click retrieves nothing; the bar's "Local database" hides it.
  window.studiesTable->listMode = 1;
  window.twCellDoubleClicked(0, 0);
  EXPECT_EQ(window.studiesTable->listMode, 1);
  // The recorder has been alive since before the window was made, so this covers every step up to
  // here.
  EXPECT_TRUE(boxes.Messages().empty());
  // One click has to change both: it unchecks the menu entry, whose toggled signal then hides the
  // bar.
  window.dicomToolbar->localButton->click();
  EXPECT_TRUE(window.dicomToolbar->isHidden());
  EXPECT_FALSE(window.dicomArchiveAction->isChecked());
  QFile::remove(AppDataFolder() + "Dicom.set");
}

}  // namespace
