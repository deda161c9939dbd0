#pragma once
// The planner's CPR report export: the panoramic view's export action runs the "CPR Report" tool
// box (TExportCPRToolBox) on the visible panoramic curve, with the curve's cross-section range,
// and its "Open Report" opens the report editor.  The main window installs it at construction
// unless another runner (a test's) is installed already.
//
// GUI thread only.

namespace vl {

void InstallCPRReportExport();

}  // namespace vl
