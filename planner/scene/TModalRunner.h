#pragma once
// TModalRunner: the one place where planning objects run a modal menu or dialog (the context
// menu, the colour dialog).
//
// By default a menu runs with QMenu::exec at the given screen position and a dialog with
// QDialog::exec.  Tests and batch runs install runners of their own, so nothing blocks off
// screen: a menu runner picks an action (triggering it as a click would) and returns it, a dialog
// runner plays with the dialog and returns its result.
//
// All on the GUI thread.

#include <QPoint>

#include <functional>

class QAction;
class QDialog;
class QMenu;

class TModalRunner {
 public:
  using MenuRunner = std::function<QAction*(QMenu& menu, const QPoint& globalPos)>;
  using DialogRunner = std::function<int(QDialog& dialog)>;

  // Runs the menu; the action chosen (already triggered), or null.
  static QAction* ExecMenu(QMenu& menu, const QPoint& globalPos);
  // Runs the dialog; QDialog::Accepted or QDialog::Rejected.
  static int ExecDialog(QDialog& dialog);

  // Install a runner (an empty one restores the default) and return the one replaced.
  static MenuRunner SetMenuRunner(MenuRunner runner);
  static DialogRunner SetDialogRunner(DialogRunner runner);
};
