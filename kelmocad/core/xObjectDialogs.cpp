/*
 * Asks the user for a name or a colour through a set of two functions held in one function-local
 * static, which starts out with the Qt dialogs. The getter lends that set by reference and the
 * setter replaces its contents.
 */
#include "xObjectDialogs.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QInputDialog>

#include <memory>

namespace {

bool AskNameDialog(QWidget* parent, const QString& name, QString& entered) {
  const auto dialog = std::make_unique<QInputDialog>(parent);
  dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowContextHelpButtonHint);
  dialog->setLabelText(QCoreApplication::translate("xDocumentState", "Rename:"));
  dialog->setTextValue(name);
  if (dialog->exec() != QDialog::Accepted) return false;
  entered = dialog->textValue();
  return true;
}

bool AskColorDialog(QWidget* parent, const QColor& initial, QColor& chosen) {
  const auto dialog = std::make_unique<QColorDialog>(initial, parent);
  if (dialog->exec() != QDialog::Accepted) return false;
  chosen = dialog->selectedColor();
  return true;
}

xObjectDialogs& Current() {
  static xObjectDialogs dialogs{AskNameDialog, AskColorDialog};
  return dialogs;
}

}  // namespace

const xObjectDialogs& GetObjectDialogs() { return Current(); }

xObjectDialogs SetObjectDialogs(xObjectDialogs dialogs) {
  // Filling empty functions before the swap keeps both members callable, so callers need no check
  // of their own. Passing the returned set back in restores the earlier dialogs.
  if (!dialogs.askName) dialogs.askName = AskNameDialog;
  if (!dialogs.askColor) dialogs.askColor = AskColorDialog;
  xObjectDialogs previous = Current();
  Current() = std::move(dialogs);
  return previous;
}
