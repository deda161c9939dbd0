// The browser's DICOM archive entries and the asset-cloud connection.
// (Until the work is built here, each entry logs and tells the user it is not available yet.)

#include "KelmoOpen.h"
#include "MessageSink.h"
#include "TSimpleLogger.h"

#include <QAction>

void KelmoOpen::localDBPressed() { NotAvailableYet("localDBPressed", tr("The local database view")); }
void KelmoOpen::dicServerPressed() { NotAvailableYet("dicServerPressed", tr("The DICOM archive")); }
void KelmoOpen::dcQueryPressed() { NotAvailableYet("dcQueryPressed", tr("The DICOM archive query")); }
void KelmoOpen::twCellDoubleClicked(int, int) { NotAvailableYet("twCellDoubleClicked", tr("The DICOM archive")); }
void KelmoOpen::finishServerCopy() { NotAvailableYet("finishServerCopy", tr("The DICOM archive retrieve")); }
void KelmoOpen::ConnectAssetCloud() {
  GlobalLog("KelmoOpen::ConnectAssetCloud: the cloud client is not available yet");
}
