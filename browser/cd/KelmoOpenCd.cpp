// The browser's patient CD entries: building, burning and the command-line CD runs.
// (Until the work is built here, each entry logs and tells the user it is not available yet.)

#include "KelmoOpen.h"
#include "MessageSink.h"
#include "TSimpleLogger.h"

#include <QAction>

void KelmoOpen::createCDFolderPressed() { NotAvailableYet("createCDFolderPressed", tr("The patient CD folder")); }
void KelmoOpen::burnCDPressed() { NotAvailableYet("burnCDPressed", tr("Burning a CD")); }
void KelmoOpen::burnError(QProcess::ProcessError) { NotAvailableYet("burnError", tr("Burning a CD")); }
void KelmoOpen::cdMenuPressed(const QString& actionKey, const QString& studyKey) {
  GlobalLog("KelmoOpen::cdMenuPressed " + actionKey + " " + studyKey + ": patient CDs are not available yet");
  vl::ShowOkMessage(vl::MessageKind::Information, "KelmoOpen", tr("Patient CDs are not available yet."));
}
void KelmoOpen::BurnFromCommandLine() {
  GlobalLog(QString("KelmoOpen::BurnFromCommandLine: patient CDs are not available yet (%1 files)")
                .arg(firstFileList_.size()));
}
void KelmoOpen::ImportFileListFromTemp() {
  GlobalLog(QString("KelmoOpen::ImportFileListFromTemp: patient CD folders are not available yet "
                    "(%1 files, target %2)")
                .arg(firstFileList_.size())
                .arg(cdTargetFolder_));
}
