// TMainToolbar: the free-form report's store and the external report editor.  Clearing keeps
// only the patient fields; opening saves the store as autosave.rpt on the desktop, hides the
// main window while the editor works on the store, and hands every image the editor saves to the
// host the way a captured view is handed over.

#include "TMainToolbar.h"

#include "ErrorReporting.h"
#include "MessageSink.h"
#include "TReportData.h"
#include "TReportEditorLibrary.h"
#include "TfrmMainForm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

#include <exception>

namespace {

void ReportEditorImageCallback(const char* imagePath) {
  if (!imagePath) return;
  TMainToolbar::ForwardImageToHost(QString::fromUtf8(imagePath));
}

}  // namespace

QString TMainToolbar::ReportAutosaveFile() {
  QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  if (desktop.isEmpty()) desktop = QDir::homePath() + QStringLiteral("/Desktop");
  return desktop + QStringLiteral("/autosave.rpt");
}

void TMainToolbar::ForwardImageToHost(const QString& imagePath) {
  // The host takes the path, the project folder and the study as separate fields, so a comma in
  // a path cannot move the copy elsewhere.
  if (frmmainform) frmmainform->HandCaptureToHost(imagePath);
}

void TMainToolbar::clearReportEditor(bool /*checked*/) {
  if (!tReportData) return;
  QString name, id, birthDate, study, studyDate, institution, physician;
  int flag = 0;
  tReportData->GetPatientInfo(name, id, birthDate, study, studyDate, institution, physician, flag);
  delete tReportData;
  tReportData = new TReportData();
  tReportData->SetPatientInfo(name, id, birthDate, study, studyDate, institution, physician, flag);
}

void TMainToolbar::showReportEditor(bool /*checked*/) {
  if (!tReportData) tReportData = new TReportData();
  TReportEditorLibrary editor;
  editor.Load(TReportEditorLibrary::LibraryPath());
  QWidget* window = parentWidget();
  if (window) window->hide();
  if (editor.install) editor.install(&ReportEditorImageCallback);
  const QString autosave = ReportAutosaveFile();
  QDir().mkpath(QFileInfo(autosave).absolutePath());
  if (tReportData->store.SaveToFile(autosave) != 1)
    CatchException(tr("The report could not be saved to \"%1\".").arg(autosave));
  try {
    if (editor.show) {
      const TfrmMainForm* main = MainWindow();
      QString folder = main ? main->projectsFolder : QString();
      editor.show(&tReportData->store, window, &folder, tReportData->patientInfoFlag);
    } else {
      vl::ShowOkMessage(vl::MessageKind::Information, tr("Error!"), tr("ReportEditor not found..."));
    }
    if (editor.close) {
      BusyAppFilter busy;
      qApp->installEventFilter(&busy);
      editor.close();
      qApp->removeEventFilter(&busy);
    }
    if (window) window->show();
  } catch (const std::exception&) {
    vl::ShowOkMessage(vl::MessageKind::Warning, tr("Out of memory!"), tr("Please save your work and restart the program!"));
    if (window) window->show();
  }
}
