#pragma once
// The save-file question of the export commands, behind a seam: by default the platform's save
// dialog; tests install a chooser that answers at once (a real modal dialog would block them).

#include <QString>

#include <functional>

class QWidget;

struct ExportFileChoice {
  QString path;            // empty when the user cancelled
  QString selectedFilter;  // the filter chosen, as it stands in the filter list
};

using ExportFileChooserFn = std::function<ExportFileChoice(QWidget* parent, const QString& title,
                                                           const QString& proposal, const QString& filters)>;

// Installs a chooser (an empty one restores the dialog) and returns the one it replaces.
ExportFileChooserFn SetExportFileChooser(ExportFileChooserFn chooser);
// Asks through the installed chooser.
ExportFileChoice ChooseExportFile(QWidget* parent, const QString& title, const QString& proposal,
                                  const QString& filters);
