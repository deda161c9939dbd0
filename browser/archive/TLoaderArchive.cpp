// The loader's part of the DICOM archive: the query answers into the studies and series tables.

#include "ArchiveTools.h"
#include "BusyCursor.h"
#include "KelmoOpen.h"
#include "MessageSink.h"
#include "TLoader.h"
#include "TSeriesTable.h"
#include "TStudiesTable.h"

#include <QFile>
#include <QTableWidgetItem>

namespace {

// A file that can't be opened reads as empty text, in which the parsers find no first answer, so
// the table simply stays empty.
QString ReadText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}

// Rows count from 1 here, like the numbers in the query text, so answer 1 goes to table row 0. The
// row must already exist: callers raise the row count first, and a row outside the table is
// ignored.
void SetCell(QTableWidget* table, const QString& text, int row, int column) {
  if (!table || row < 1 || row > table->rowCount()) return;
  const bool sorting = table->isSortingEnabled();
  // With sorting on, setting a cell in the sorted column can move the row at once, and the next
  // cells of the same answer would land in another row.
  table->setSortingEnabled(false);
  table->setItem(row - 1, column, new QTableWidgetItem(text));
  // Back to the state before: a fill keeps sorting off until its last cell, so no row moves
  // under it.
  table->setSortingEnabled(sorting);
}

}  // namespace

// Returns the value of the line that starts with key, searching from position onwards. With move
// set, position becomes the start of that line, not its end, so the same line and those after it
// can still be read. If nothing is found the result is empty and position stays as it was.
QString TLoader::ReadQueryValue(const QString& text, const QString& key, int& position, bool move) {
  int from = qMax(0, position);
  while (true) {
    const int found = text.indexOf(key, from);
    if (found < 0) return QString();
    const int after = found + key.size();
    // The key must begin a line and must not run on into a further digit. In "DCM_StudyID10=ten",
    // a search for DCM_StudyID1 hits at 0 but is followed by "0", so the search goes on to the
    // next line. A key quoted inside another value fails the line start test.
    const bool lineStart = found == 0 || text.at(found - 1) == '\n';
    const bool keyEnds = after < text.size() && !text.at(after).isDigit();
    if (!lineStart || !keyEnds) {
      from = found + 1;
      continue;
    }
    const int start = after + 1;  // the separator
    int end = text.indexOf('\n', start);
    if (end < 0) end = text.size();
    QString value = text.mid(start, end - start);
    // Text with CRLF line ends would otherwise leave a carriage return at the end of each value.
    if (value.endsWith('\r')) value.chop(1);
    if (move) position = found;
    return value.left(999);
  }
}

void TLoader::SetStudyCell(const QString& text, int row, int column) {
  SetCell(browser_ ? browser_->studiesTable : nullptr, text, row, column);
}

void TLoader::SetSeriesCell(const QString& text, int row, int column) {
  SetCell(browser_ ? browser_->seriesTable : nullptr, text, row, column);
}

// Fills the studies table from qstudy.txt, one row per numbered answer. Numbers must run from 1
// without a gap, and the patient ID must be the first line of its answer: the loop stops at the
// first number whose patient ID is missing or empty, and the other values are searched from that
// line onwards.
void TLoader::ParseStudyQuery() {
  if (!browser_ || !browser_->studiesTable) return;
  TStudiesTable* studies = browser_->studiesTable;
  const QString text = ReadText(browser_->ApplicationFolder() + "/qstudy.txt");
  studies->setSortingEnabled(false);
  studies->clearContents();
  studies->setRowCount(0);
  // The listed series belong to a study of the previous answer, so they go together with the old
  // rows.
  if (browser_->seriesTable) {
    browser_->seriesTable->clearContents();
    browser_->seriesTable->setRowCount(0);
  }
  int position = 0;
  int n = 1;
  QString patientId = ReadQueryValue(text, "DCM_PatientID1", position, true);
  while (!patientId.isEmpty()) {
    studies->setRowCount(n);
    const QString number = QString::number(n);
    // Adds prefix and number to the name: "StudyID" in the second answer becomes DCM_StudyID2. It
    // does not move position, so the attributes can be read in any order after the patient ID.
    const auto value = [&](const char* name) {
      return ReadQueryValue(text, QStringLiteral("DCM_") + QLatin1String(name) + number, position, false);
    };
    const QString birthYear = value("PatientsBirthDateYear");
    QString birth;
    // The year decides whether there is a birth date at all; without it the cell stays empty
    // instead of showing bare slashes.
    if (!birthYear.isEmpty())
      birth = birthYear + "/" + value("PatientsBirthDateMonth") + "/" + value("PatientsBirthDateDay");
    const QString year = value("StudyDateYear");
    const QString hour = value("StudyTimeHour");
    SetStudyCell(value("StudyInstanceUID"), n, TStudiesTable::ColStudyKey);
    SetStudyCell(value("PatientsName"), n, TStudiesTable::ColPatientName);
    SetStudyCell(patientId, n, TStudiesTable::ColPatientId);
    SetStudyCell(value("AccessionNumber") + "/" + value("StudyID"), n, TStudiesTable::ColExamId);
    if (!year.isEmpty() && !hour.isEmpty()) {
      SetStudyCell(year + "/" + value("StudyDateMonth") + "/" + value("StudyDateDay") + " " + hour + ":" +
                       value("StudyTimeMinute") + ":" + value("StudyTimeSecond"),
                   n, TStudiesTable::ColDate);
    } else if (!year.isEmpty()) {
      SetStudyCell("TODO_DCM_StudyDateYear_1", n, TStudiesTable::ColDate);
    }
    SetStudyCell(value("StudyDescription"), n, TStudiesTable::ColDescription);
    SetStudyCell(value("ModalitiesInStudy"), n, TStudiesTable::ColModality);
    SetStudyCell(value("ReferringPhysiciansName"), n, TStudiesTable::ColRefPhysician);
    SetStudyCell(birth, n, TStudiesTable::ColBirthDate);
    ++n;
    patientId = ReadQueryValue(text, "DCM_PatientID" + QString::number(n), position, true);
  }
  // From here the rows may be reordered, so a row's place no longer tells the number of its
  // answer.
  studies->setSortingEnabled(true);
}

// Checks the node and the UID before any tool is run, and clears the series table only after the
// archive has answered, so a refused or failed query leaves the earlier rows in place.
void TLoader::QueryArchiveSeries(const QString& studyUid, const QString& ownAeTitle, const QString& archiveAeTitle,
                                 const QString& address, const QString& port) {
  if (!browser_) return;
  BusyCursor wait;
  const vl::archive::Association node{ownAeTitle, archiveAeTitle, address, port};
  QString problem = vl::archive::CheckAssociation(node);
  if (problem.isEmpty() && !vl::archive::IsValidUid(studyUid)) problem = tr("The study UID is not valid: ") + studyUid;
  if (!problem.isEmpty()) {
    vl::ShowMessage({vl::MessageKind::Warning, browser_, tr("Information"), problem, 0, 0});
    return;
  }
  const QString textFile = browser_->ApplicationFolder() + "/qseries.txt";
  // The arguments come from a callback because the path of the XML file is handed in by
  // RunArchiveQuery. The answer is then read from textFile.
  const bool answered = browser_->RunArchiveQuery(
      [&](const QString& xml) { return vl::archive::SeriesQueryArguments(studyUid, node, xml); }, textFile,
      vl::archive::QueryLevel::Series);
  if (!answered) {
    vl::ShowMessage({vl::MessageKind::Warning, browser_, tr("Information"), tr("Error locating study!"), 0, 0});
    return;
  }
  TSeriesTable* series = browser_->seriesTable;
  if (!series) return;
  series->clearContents();
  series->setRowCount(0);
  series->listMode = 2;
  const QString text = ReadText(textFile);
  int position = 0;
  int n = 1;
  // Same numbering scheme as for studies, with the series UID as the leading line that ends the
  // loop when it is missing or empty.
  QString seriesUid = ReadQueryValue(text, "DCM_SeriesInstanceUID1", position, true);
  while (!seriesUid.isEmpty()) {
    series->setRowCount(n);
    const QString number = QString::number(n);
    const auto value = [&](const char* name) {
      return ReadQueryValue(text, QStringLiteral("DCM_") + QLatin1String(name) + number, position, false);
    };
    SetSeriesCell(studyUid, n, TSeriesTable::ColStudyKey);
    SetSeriesCell(seriesUid, n, TSeriesTable::ColSeriesKey);
    SetSeriesCell(value("SeriesDescription"), n, TSeriesTable::ColDescription);
    SetSeriesCell(value("Modality"), n, TSeriesTable::ColModality);
    // The slash is written even if one side is missing: a thickness of 0.3 without a spacing shows
    // as "0.3/".
    SetSeriesCell(value("SliceThickness") + "/" + value("SpacingBetweenSlices"), n, TSeriesTable::ColThickness);
    // The image query keeps archives that expect it before a move content; its answer is not
    // used.  A series UID of other characters is shown but never handed to a tool.
    if (vl::archive::IsValidUid(seriesUid)) {
      // This runs once per series within the loop, so a study of many series takes as many further
      // queries. The result is ignored: a failure here leaves the row listed.
      browser_->RunArchiveQuery(
          [&](const QString& xml) { return vl::archive::ImageQueryArguments(studyUid, seriesUid, node, xml); },
          browser_->ApplicationFolder() + "/qimages.txt", vl::archive::QueryLevel::Series);
    }
    ++n;
    seriesUid = ReadQueryValue(text, "DCM_SeriesInstanceUID" + QString::number(n), position, true);
  }
}
