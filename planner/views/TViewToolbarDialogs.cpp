/*
 * Forwards each toolbar question to an installed replacement function, or to the modal Qt dialog
 * while that slot is empty; both functions live in one process-wide object that is swapped as a
 * whole.
 */
#include "TViewToolbarDialogs.h"

#include <QFileDialog>
#include <QInputDialog>

#include <utility>

namespace {

TViewToolbarDialogs& Installed() {
  static TViewToolbarDialogs dialogs;
  return dialogs;
}

}  // namespace

// The returned set can be passed back in later to restore the earlier answers; a
// default-constructed argument brings back both real dialogs.
TViewToolbarDialogs SetViewToolbarDialogs(TViewToolbarDialogs dialogs) {
  return std::exchange(Installed(), std::move(dialogs));
}

QString AskToolbarSaveFile(QWidget* parent, const QString& caption, const QString& proposed,
                           const QString& filters, QString* selected) {
  if (Installed().askSaveFile) return Installed().askSaveFile(parent, caption, proposed, filters, selected);
  return QFileDialog::getSaveFileName(parent, caption, proposed, filters, selected);
}

double AskToolbarNumber(QWidget* parent, const QString& title, const QString& label, double value,
                        double minimum, double maximum, int decimals, bool* ok) {
  if (Installed().askNumber)
    return Installed().askNumber(parent, title, label, value, minimum, maximum, decimals, ok);
  return QInputDialog::getDouble(parent, title, label, value, minimum, maximum, decimals, ok);
}
