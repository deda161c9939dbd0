// The series export of the browser: a series folder shown in the desktop's file manager or packed
// into a ZIP archive, then the offer to open the upload page; and the desktop services, the save
// dialog and the archiver that the ZIP exports share.
#include "KelmoOpen.h"

#include "BusyCursor.h"
#include "DatabaseBackup.h"
#include "ExportProgress.h"
#include "FileSystem.h"
#include "MessageSink.h"
#include "ResourcePaths.h"
#include "SevenZip.h"
#include "TSimpleLogger.h"
#include "TStudiesTable.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QUrl>

namespace {

// Clears the studies table's busy flag on every way out of an export.
class TableBusy {
 public:
  explicit TableBusy(TStudiesTable* table) : table_(table) {
    if (table_) table_->busy = true;
  }
  ~TableBusy() {
    if (table_) table_->busy = false;
  }
  TableBusy(const TableBusy&) = delete;
  TableBusy& operator=(const TableBusy&) = delete;

 private:
  TStudiesTable* table_;
};

}  // namespace

QString KelmoOpen::ArchiverProgram() const { return FindArchiver(ProgramFolder()); }

bool KelmoOpen::OpenDesktopUrl(const QUrl& url) {
  const bool opened = seams.openUrl ? seams.openUrl(url) : QDesktopServices::openUrl(url);
  if (!opened) GlobalLog("KelmoOpen: the desktop did not open " + url.toString());
  return opened;
}

QString KelmoOpen::AskSaveFileName(const QString& title, const QString& start, const QString& filter) {
  if (seams.saveFileName) return seams.saveFileName(this, title, start, filter);
  return QFileDialog::getSaveFileName(this, title, start, filter);
}

void KelmoOpen::OfferUpload(QWidget* parent, bool yesDefault) {
  vl::MessageRequest request;
  request.kind = vl::MessageKind::Information;
  request.parent = parent;
  request.title = tr("Export to zip");
  request.text = tr("Export to ZIP finished! Do you wish to upload the data?");
  request.buttons = QMessageBox::Yes | QMessageBox::No;
  request.defaultButton = yesDefault ? QMessageBox::Yes : QMessageBox::No;
  if (vl::ShowMessage(request) == QMessageBox::Yes) OpenUploadLink();
}

void KelmoOpen::openZipExpPressed(QAction* action, const QString& studyKey, const QString& seriesKey) {
  const QString key = action ? action->data().toString() : QString();
  // The row's series becomes the current one, in the preview too, before it is exported.
  updateImage(studyKey, seriesKey, 0, false);
  if (key == "open_series_in_explorer") {
    openExlorerSerPressed(studyKey, seriesKey);
  } else if (key == "zip_series") {
    openZipSerPressed(studyKey, seriesKey);
  }
}

void KelmoOpen::openExlorerSerPressed(const QString& studyKey, const QString& seriesKey) {
  // Without a series this is the study's folder, without a study the storage itself.
  const QString folder = SingleSlashes(databaseFolder_ + "Storage/" + studyKey + "/" + seriesKey + "/");
  if (!QFileInfo(folder).isDir()) {
    vl::ShowOkMessage(vl::MessageKind::Warning, "KelmoOpen", tr("The folder \"%1\" does not exist.").arg(folder));
    return;
  }
  OpenDesktopUrl(QUrl::fromLocalFile(folder));
}

bool KelmoOpen::ZipSeriesFolder(const QString& seriesFolder, const QString& archive, QString* why) {
  const QString archiver = ArchiverProgram();
  if (archiver.isEmpty()) {
    if (why) *why = tr("The archiver 7za was not found (it comes with the package p7zip-full).");
    return false;
  }
  // Plain files only: a link in the storage could bring in what lies outside the series.
  QStringList files;
  const QDir dir(seriesFolder);
  for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Name)) {
    files << info.filePath();
  }
  if (files.isEmpty()) {
    if (why) *why = tr("The series folder %1 holds no files.").arg(QDir::toNativeSeparators(seriesFolder));
    return false;
  }
  ExportProgress progress(this, tr("Exporting series"));
  return vl::sevenzip::CreateZip(archiver, vl::sevenzip::ZipPath(archive), files, why, progress.Callback());
}

void KelmoOpen::openZipSerPressed(const QString& studyKey, const QString& seriesKey) {
  // Empty keys would name the study's folder or the whole storage.
  if (studyKey.isEmpty() || seriesKey.isEmpty()) {
    vl::ShowOkMessage(vl::MessageKind::Warning, "KelmoOpen", tr("Please select study and series!"));
    return;
  }
  const TableBusy busy(studiesTable);
  const QString folder = databaseFolder_ + "Storage/" + studyKey + "/" + seriesKey;
  const QString chosen = AskSaveFileName(tr("Enter target filename"), QDir::homePath() + "/Desktop",
                                         tr("Zip Files (*.zip)"));
  if (chosen.isEmpty()) return;
  const QString archive = vl::sevenzip::ZipPath(chosen);
  QString why;
  bool written = false;
  {
    const BusyCursor cursor;
    written = ZipSeriesFolder(folder, archive, &why);
  }
  if (!written) {
    GlobalLog("KelmoOpen::openZipSerPressed: " + archive + ": " + why);
    vl::ShowMessage({vl::MessageKind::Critical, this, tr("Export to zip"),
                     tr("Export to ZIP failed: %1").arg(why)});
    return;
  }
  OfferUpload(this, false);
}

// The planner's send-project request names the project file and its folder.
void KelmoOpen::projectPressed(const QString& projectFile, const QString& folder, int mode) {
  GlobalLog(QString("KelmoOpen::projectPressed %1 in %2, mode %3").arg(projectFile, folder).arg(mode));
  if (mode < ProjectOpen || mode > ProjectZipOnlyOneImage) {
    GlobalLog(QString("KelmoOpen::projectPressed: unknown action %1 for %2").arg(mode).arg(projectFile));
    return;
  }
  projectPressed(projectFile, folder, static_cast<TProjectActions>(mode));
}
