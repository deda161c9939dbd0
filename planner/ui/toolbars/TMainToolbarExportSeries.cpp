// The export menu's "Export Series...": the series export panel of the main window.

#include "TMainToolbar.h"
#include "TfrmMainForm.h"

void TMainToolbar::exportSeries() {
  if (frmmainform) frmmainform->OpenExportSeriesBox();
}
