// Deleting series, studies and the whole database.  The files under Storage/ go first; the rows
// go only when every file went, so the study database never loses track of a file on disk (an
// undeletable file keeps its rows and is named to the user).

#include "KelmoOpen.h"
#include "BusyCursor.h"
#include "CXml.h"
#include "CollectProjects.h"
#include "MessageSink.h"
#include "ProjectRow.h"
#include "SubseriesSplit.h"
#include "TButton.h"
#include "TLoader.h"
#include "TProjectsTable.h"
#include "TScrollVLLabel.h"
#include "TSeriesTable.h"
#include "TSimpleLogger.h"
#include "TStudiesTable.h"
#include "TSubseriesDialog.h"
#include "TVLMainToolbar.h"
#include "TVLOpenerSettingsSlider.h"
#include "TXmlDatabase.h"
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QUrl>

namespace {

void SaveOrSay(TXmlDatabase& database, const QString& folder) {
  if (!database.Save(folder)) {
    vl::ShowOkMessage(vl::MessageKind::Critical, "KelmoOpen",
                      KelmoOpen::tr("The study database could not be saved: ") + database.LastError());
  }
}

}  // namespace

void KelmoOpen::ReportUndeletedFolders(const QString& report) {
  GlobalLog("KelmoOpen: files left after a deletion: " + report);
  vl::ShowOkMessage(vl::MessageKind::Critical, QObject::tr("File delete failed"),
                    QObject::tr("Unable to remove one or more directories: \n\n") + report +
                        QObject::tr("\nPlease check file permissions (e.g. they might be read only).\n\nAborting."));
}

void KelmoOpen::emptyDBPressed() {
  if (vl::AskOkCancel(vl::MessageKind::Warning, "KelmoOpen", QObject::tr("Delete entire DB?")) != QMessageBox::Ok) return;
  if (!database_) return;
  BusyCursor cursor(Qt::BusyCursor);
  const QString report = DeleteFileWithMessage(databaseFolder_ + "Storage");
  if (!report.isEmpty()) {
    ReportUndeletedFolders(report);
    return;
  }
  for (const char* list : {"xmlStudiesList", "xmlSeriesList", "xmlImagesList"}) {
    database_->CreateEmpty(databaseFolder_, list);
  }
  database_->Load(databaseFolder_);
  if (studiesTable) studiesTable->FillFromDatabase();
  if (seriesTable) seriesTable->FillFromDatabase(QString());
  if (projectsTable) projectsTable->ClearProjects();
  currentSeriesUid.clear();
  cleanImage(QString());
}

void KelmoOpen::deleteStdPressed(const QString& studyKey, bool dontAsk) {
  currentStudyUid = studyKey;
  if (currentStudyUid.isEmpty()) {
    vl::AskOkCancel(vl::MessageKind::Critical, "KelmoOpen", QObject::tr("Select study to delete first!"));
    return;
  }
  QString patientName;
  if (studiesTable) {
    studiesTable->searchInTable(currentStudyUid, 0, true, 0, true);
    const int row = studiesTable->currentRow();
    const QTableWidgetItem* name = row >= 0 ? studiesTable->item(row, 1) : nullptr;
    if (name) patientName = name->text();
  }
  if (!dontAsk &&
      vl::AskOkCancel(vl::MessageKind::Information, "KelmoOpen", tr("Delete study: ") + patientName + "?") != QMessageBox::Ok) {
    return;
  }
  if (!database_) return;
  BusyCursor cursor(Qt::WaitCursor);
  const QString report = DeleteFileWithMessage(databaseFolder_ + "Storage/" + currentStudyUid);
  if (!report.isEmpty()) {
    ReportUndeletedFolders(report);
    return;
  }
  database_->DeleteImages(currentStudyUid, "*");
  database_->DeleteSeries(currentStudyUid, "*");
  database_->DeleteStudy(currentStudyUid);
  SaveOrSay(*database_, databaseFolder_);
  if (projectsTable) projectsTable->ClearProjects();
  if (seriesTable) seriesTable->updateTbl(QString());
  currentSeriesUid.clear();
  cleanImage(QString());
  // The refilled table selects a remaining study, which brings its own series and preview.
  if (studiesTable) studiesTable->FillFromDatabase();
}

void KelmoOpen::deleteSerPressed(const QString& studyKey, const QString& seriesKey) {
  DeleteSeriesRows(studyKey, seriesKey, false);
}

void KelmoOpen::deleteSerPressedNoAsk(const QString& studyKey, const QString& seriesKey) {
  DeleteSeriesRows(studyKey, seriesKey, true);
}

void KelmoOpen::DeleteSeriesRows(const QString& studyKey, const QString& seriesKey, bool dontAsk) {
  const int noted = seriesTable ? seriesTable->currentRow() : -1;
  const QString shown = currentSeriesUid;
  currentStudyUid = studyKey;
  currentSeriesUid = seriesKey;
  if (currentSeriesUid.isEmpty()) {
    vl::AskOkCancel(vl::MessageKind::Critical, "KelmoOpen", QObject::tr("Select series to delete first!"));
    return;
  }
  if (!dontAsk && vl::AskOkCancel(vl::MessageKind::Information, "KelmoOpen", tr("Delete selected series?")) != QMessageBox::Ok) {
    return;
  }
  if (!database_) return;
  BusyCursor cursor(Qt::WaitCursor);
  const QString report = DeleteFileWithMessage(databaseFolder_ + "Storage/" + currentStudyUid + "/" + currentSeriesUid);
  if (!report.isEmpty()) {
    ReportUndeletedFolders(report);
    return;
  }
  database_->DeleteImages(currentStudyUid, currentSeriesUid);
  database_->DeleteSeries(currentStudyUid, currentSeriesUid);
  SaveOrSay(*database_, databaseFolder_);
  if (seriesTable) seriesTable->FillFromDatabase(currentStudyUid);
  if (!seriesTable) return;
  if (dontAsk) {
    // No row is chosen anew, but a preview of the series just deleted would show files that are gone.
    if (shown == seriesKey) updateImage("0", "0");
    return;
  }
  const int rows = seriesTable->rowCount();
  const int row = noted >= rows ? rows - 1 : noted;
  if (row >= 0) seriesTable->setCurrentCell(row, 0);
  const QTableWidgetItem* key = row >= 0 ? seriesTable->item(row, 3) : nullptr;
  if (key) {
    currentSeriesUid = key->text();
    updateImage(currentStudyUid, currentSeriesUid, 0, false);
  } else {
    cleanImage(QString());
  }
}
