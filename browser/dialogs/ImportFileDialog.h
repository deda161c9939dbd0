#pragma once
// The file and folder dialogs of the import roads.  The browser's light-on-dark texts reach a
// dialog opened over it, and the dialog's column headers kept their light ground, so their
// titles were white on white; these dialogs give the headers a dark ground of their own.

#include <QString>
#include <QStringList>

class QWidget;

namespace vl::browser {

enum class ImportPick { Files, ZipFile, Folder };

// Runs the dialog over `parent`; the chosen paths, empty when the user cancels.
QStringList RunImportFileDialog(QWidget* parent, const QString& caption, const QString& start, ImportPick pick);

}  // namespace vl::browser
