// The export commands' save-file seam.

#include "ExportFileChooser.h"

#include <QFileDialog>

namespace {

// The chooser is a function-local static, built on the first call, so it can be installed even
// during static initialization.
ExportFileChooserFn& Installed() {
  static ExportFileChooserFn chooser;
  return chooser;
}

}  // namespace

ExportFileChooserFn SetExportFileChooser(ExportFileChooserFn chooser) {
  // Moving out leaves the slot in an unspecified state, which the assignment on the next line
  // replaces.
  ExportFileChooserFn previous = std::move(Installed());
  Installed() = std::move(chooser);
  return previous;
}

ExportFileChoice ChooseExportFile(QWidget* parent, const QString& title, const QString& proposal,
                                  const QString& filters) {
  // An empty std::function tests false, which selects the dialog.
  if (Installed()) return Installed()(parent, title, proposal, filters);
  ExportFileChoice choice;
  choice.path = QFileDialog::getSaveFileName(parent, title, proposal, filters, &choice.selectedFilter);
  return choice;
}
