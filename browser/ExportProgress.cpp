/*
 * Wraps a window-modal percentage dialog in a callback that shows progress and reports
 * cancellation.
 */
#include "ExportProgress.h"

#include <QCoreApplication>
#include <QProgressDialog>

ExportProgress::ExportProgress(QWidget* parent, const QString& label)
    : dialog_(std::make_unique<QProgressDialog>(label, QCoreApplication::translate("ExportProgress", "Cancel"), 0,
                                                100, parent)) {
  dialog_->setWindowTitle(QCoreApplication::translate("ExportProgress", "Export to zip"));
  dialog_->setWindowModality(Qt::WindowModal);
  dialog_->setMinimumDuration(500);
  dialog_->setAutoClose(false);
  dialog_->setAutoReset(false);
  dialog_->setValue(0);
}

ExportProgress::~ExportProgress() = default;

vl::sevenzip::Progress ExportProgress::Callback() {
  // The callback holds a plain pointer to the dialog, so it must not be called after this object
  // is destroyed.
  QProgressDialog* dialog = dialog_.get();
  return [dialog](double fraction) {
    // Values stay within 0 to 99: 0.5 shows 50, and 1.0 shows 99.
    dialog->setValue(qBound(0, static_cast<int>(fraction * 100.0), 99));
    QCoreApplication::processEvents();
    return dialog->wasCanceled();
  };
}
