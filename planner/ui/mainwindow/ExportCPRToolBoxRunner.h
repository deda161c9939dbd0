#pragma once
// The hand-over from the panoramic view's export action to the CPR report export: the main window
// knows when the export is asked for and the cross-section range it offers; the report export
// knows its dialog.  The report export installs a runner here; without one the main window says
// that the export is not available.
//
// GUI thread only.

#include <functional>

class QWidget;

namespace vl {

// Makes the CPR report tool box with the main window as parent, gives it the cross-section range
// (two doubles: 0 and the visible panoramic curve's length in millimetres; null without a curve,
// when its fields keep the range they were built with) and runs its dialog.
using ExportCPRToolBoxRunner = std::function<void(QWidget* mainWindow, const double* range)>;

// Installs the runner (an empty one removes it); returns the one installed before.
ExportCPRToolBoxRunner SetExportCPRToolBoxRunner(ExportCPRToolBoxRunner runner);
// The installed runner; empty while the report export does not provide one.
const ExportCPRToolBoxRunner& GetExportCPRToolBoxRunner();

}  // namespace vl
