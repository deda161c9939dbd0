/*
 * Each Exec call uses the runner in its function-static slot, or Qt's own exec when that slot is
 * empty; each setter swaps the slot's content and returns the previous runner, so a caller can put
 * it back.
 */
#include "TModalRunner.h"

#include <QDialog>
#include <QMenu>

#include <utility>

namespace {

TModalRunner::MenuRunner& MenuSlot() {
  static TModalRunner::MenuRunner runner;
  return runner;
}

TModalRunner::DialogRunner& DialogSlot() {
  static TModalRunner::DialogRunner runner;
  return runner;
}

}  // namespace

QAction* TModalRunner::ExecMenu(QMenu& menu, const QPoint& globalPos) {
  const MenuRunner& runner = MenuSlot();
  return runner ? runner(menu, globalPos) : menu.exec(globalPos);
}

int TModalRunner::ExecDialog(QDialog& dialog) {
  const DialogRunner& runner = DialogSlot();
  return runner ? runner(dialog) : dialog.exec();
}

TModalRunner::MenuRunner TModalRunner::SetMenuRunner(MenuRunner runner) {
  // The old runner is moved out first, because the assignment below overwrites the slot.
  MenuRunner previous = std::move(MenuSlot());
  MenuSlot() = std::move(runner);
  return previous;
}

TModalRunner::DialogRunner TModalRunner::SetDialogRunner(DialogRunner runner) {
  DialogRunner previous = std::move(DialogSlot());
  DialogSlot() = std::move(runner);
  return previous;
}
