// The browser's series export, fusion and series-menu entries.
// (Until the work is built here, each entry logs and tells the user it is not available yet.)

#include "KelmoOpen.h"
#include "MessageSink.h"
#include "TSimpleLogger.h"

#include <QAction>

void KelmoOpen::openZipSerPressed(const QString&, const QString&) {
  NotAvailableYet("openZipSerPressed", tr("ZIP export"));
}
void KelmoOpen::addFusionPressed() { NotAvailableYet("addFusionPressed", tr("Fusion of two series")); }
void KelmoOpen::openSerPressed() { NotAvailableYet("openSerPressed", tr("Opening a series from this menu")); }
void KelmoOpen::threeDMenuPressed(QAction*) { NotAvailableYet("threeDMenuPressed", tr("The 3D menu")); }
void KelmoOpen::plusMenuPressed(QAction*) { NotAvailableYet("plusMenuPressed", tr("The plus menu")); }
void KelmoOpen::projectPressed(const QString& projectFile, const QString& folder, int mode) {
  GlobalLog(QString("KelmoOpen::projectPressed %1 in %2, mode %3: the browser's projects table is not "
                    "built yet, so the project is not opened from here (the command line opens it)")
                .arg(projectFile, folder)
                .arg(mode));
}
