// Deleting series, studies and the whole database, and the DICOM file import dialog.
// (Until the work is built here, each entry logs and tells the user it is not available yet.)

#include "KelmoOpen.h"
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

int Ask(vl::MessageKind kind, const QString& title, const QString& text) {
  vl::MessageRequest request;
  request.kind = kind;
  request.title = title;
  request.text = text;
  request.buttons = QMessageBox::Ok | QMessageBox::Cancel;
  request.defaultButton = QMessageBox::Ok;
  return vl::ShowMessage(request);
}

}  // namespace

void KelmoOpen::emptyDBPressed() { NotAvailableYet("emptyDBPressed", tr("Emptying the database")); }
void KelmoOpen::ImportDicomFilesDialog() {
  GlobalLog("KelmoOpen::ImportDicomFilesDialog: the DICOM import is not available yet");
}

void KelmoOpen::deleteStdPressed(const QString& studyKey, bool dontAsk) {
  if (!database_ || studyKey.isEmpty()) return;
  if (!dontAsk) {
    const TXmlRow row = database_->FindStudyRow(studyKey);
    const QString name = row.isNull() ? studyKey : row.attribute("patient_name");
    if (Ask(vl::MessageKind::Question, "KelmoOpen", tr("Delete study: ") + name + "?") != QMessageBox::Ok) {
      return;
    }
  }
  const QString folder = databaseFolder_ + "Storage/" + studyKey;
  if (QFileInfo::exists(folder)) {
    const QString report = DeleteFileWithMessage(folder);
    if (!report.isEmpty()) {
      // The rows stay while files are left, so nothing on disk is lost from the catalogue.
      GlobalLog("KelmoOpen::deleteStdPressed: files left in " + folder);
      return;
    }
  }
  database_->DeleteImages(studyKey, "*");
  database_->DeleteSeries(studyKey, "*");
  database_->DeleteStudy(studyKey);
  if (!database_->Save(databaseFolder_)) {
    vl::ShowOkMessage(vl::MessageKind::Critical, "KelmoOpen",
                      tr("The study database could not be saved: ") + database_->LastError());
  }
  if (studyKey == currentStudyUid) {
    updateImage("0", "0");
    if (seriesTable) seriesTable->setRowCount(0);
    if (projectsTable) projectsTable->ClearProjects();
  }
  if (studiesTable) studiesTable->FillFromDatabase();
}

void KelmoOpen::deleteSerPressed(const QString& studyKey, const QString& seriesKey) {
  if (seriesKey.isEmpty()) {
    vl::ShowOkMessage(vl::MessageKind::Information, "KelmoOpen", tr("Select series to delete first!"));
    return;
  }
  if (Ask(vl::MessageKind::Information, "KelmoOpen", tr("Delete selected series?")) != QMessageBox::Ok) {
    return;
  }
  deleteSerPressedNoAsk(studyKey, seriesKey);
}

void KelmoOpen::deleteSerPressedNoAsk(const QString& studyKey, const QString& seriesKey) {
  if (!database_ || seriesKey.isEmpty()) return;
  if (!DeleteSeriesFiles(studyKey, seriesKey)) return;
  database_->DeleteImages(studyKey, seriesKey);
  database_->DeleteSeries(studyKey, seriesKey);
  if (!database_->Save(databaseFolder_)) {
    vl::ShowOkMessage(vl::MessageKind::Critical, "KelmoOpen",
                      tr("The study database could not be saved: ") + database_->LastError());
  }
  if (seriesKey == currentSeriesUid) updateImage("0", "0");
  if (seriesTable) seriesTable->FillFromDatabase(studyKey);
}
