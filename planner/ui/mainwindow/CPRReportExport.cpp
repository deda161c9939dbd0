/*
 * Registers a runner that builds the tool box on the stack for each export, so it is gone once
 * ShowDialog returns.
 */
#include "CPRReportExport.h"

#include "ExportCPRToolBoxRunner.h"
#include "TExportCPRToolBox.h"
#include "TMainToolbar.h"
#include "TfrmMainForm.h"

namespace vl {

void InstallCPRReportExport() {
  if (GetExportCPRToolBoxRunner()) return;
  SetExportCPRToolBoxRunner([](QWidget* mainWindow, const double* range) {
    TExportCPRToolBox box(mainWindow);
    if (range) box.SetCrossSectionRange(range);
    box.SetOpenReportHook([] {
      // Looked up when the hook runs, not when it is set.
      if (frmmainform && frmmainform->mainToolbar) frmmainform->mainToolbar->showReportEditor(true);
    });
    box.ShowDialog();
  });
}

}  // namespace vl
