/*
 * Builds one Qt file dialog, narrows it to the kind of pick asked for and returns the accepted
 * paths, or an empty list after a cancel.
 */
#include "ImportFileDialog.h"

#include <QCoreApplication>
#include <QFileDialog>

namespace vl::browser {

QStringList RunImportFileDialog(QWidget* parent, const QString& caption, const QString& start, ImportPick pick) {
  QFileDialog dialog(parent, caption, start);
  dialog.setStyleSheet(QStringLiteral(
      "QHeaderView::section { background-color: #464646; color: white; padding: 3px; border: none; "
      "border-right: 1px solid #282828; }"));
  switch (pick) {
    case ImportPick::Files:
      // The plural mode allows several files at once; the zip case below allows one.
      dialog.setFileMode(QFileDialog::ExistingFiles);
      dialog.setNameFilter(QCoreApplication::translate("KelmoOpen", "All files (*)"));
      break;
    case ImportPick::ZipFile:
      dialog.setFileMode(QFileDialog::ExistingFile);
      dialog.setNameFilter(QCoreApplication::translate("KelmoOpen", "Zip Files (*.zip)"));
      break;
    case ImportPick::Folder:
      dialog.setFileMode(QFileDialog::Directory);
      // Qt honours this option only in Directory mode, so the two settings belong together.
      dialog.setOption(QFileDialog::ShowDirsOnly, true);
      break;
  }
  if (dialog.exec() != QDialog::Accepted) return {};
  QStringList chosen = dialog.selectedFiles();
  // Empty entries are dropped, so callers see real paths only.
  chosen.removeAll(QString());
  return chosen;
}

}  // namespace vl::browser
