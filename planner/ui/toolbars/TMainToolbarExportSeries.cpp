// The export menu's "Export Series...": the series export panel of the main window.

#include "TMainFormExportSeriesHost.h"
#include "TMainToolbar.h"
#include "TfrmMainForm.h"

void TMainToolbar::exportSeries() {
  if (frmmainform) TMainFormExportSeriesHost::OpenPanel(frmmainform);
}
