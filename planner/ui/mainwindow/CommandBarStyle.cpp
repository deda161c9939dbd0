#include "CommandBarStyle.h"

#include <QActionEvent>
#include <QChildEvent>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPalette>
#include <QPointer>
#include <QToolBar>
#include <QWidget>

namespace vl::form {

namespace {

// Gives every tool bar the window gains later (the sculpting bar comes with the 3D view) the look
// and the place of the others.
class ToolBarStyler : public QObject {
 public:
  explicit ToolBarStyler(QMainWindow& window) : QObject(&window), window_(window) { window.installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ChildPolished)
      if (auto* bar = qobject_cast<QToolBar*>(static_cast<QChildEvent*>(event)->child())) {
        if (bar->styleSheet().isEmpty()) bar->setStyleSheet(CommandBarStyleSheet());
        if (window_.toolBarArea(bar) != Qt::BottomToolBarArea) window_.addToolBar(Qt::BottomToolBarArea, bar);
      }
    return QObject::eventFilter(watched, event);
  }

 private:
  QMainWindow& window_;
};

// Shows the entries of the window's own menu bar, hidden from then on (a layout whose views cover
// the row shows it again), in another menu bar, and follows the entries added to or taken from it
// later.  The menus stay the hidden bar's children
// (and keep its look); only their entries are shared.
class MenuRowMirror : public QObject {
 public:
  MenuRowMirror(QMenuBar& source, QMenuBar& row) : QObject(&row), source_(&source), row_(&row) {
    for (QAction* entry : source.actions()) row.addAction(entry);
    source.installEventFilter(this);
    source.hide();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == source_ && row_) {
      auto* change = static_cast<QActionEvent*>(event);
      if (event->type() == QEvent::ActionAdded)
        row_->insertAction(change->before(), change->action());
      else if (event->type() == QEvent::ActionRemoved)
        row_->removeAction(change->action());
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QPointer<QMenuBar> source_;
  QPointer<QMenuBar> row_;
};

}  // namespace

QString CommandBarStyleSheet() {
  return QStringLiteral(
      "QMenuBar { background-color: black; color: white; border-bottom: 1px solid #282828; }"
      "QMenuBar::item { background: transparent; padding: 4px 10px; }"
      "QMenuBar::item:selected, QMenuBar::item:pressed { background-color: #282828; color: #ff8c3c; }"
      "QMenuBar::item:disabled { color: gray; }"
      "QMenu { background-color: black; color: white; border: 1px solid #464646; }"
      "QMenu::item { padding: 5px 25px 5px 25px; }"
      "QMenu::item:selected { background-color: #282828; color: #ff8c3c; }"
      "QMenu::item:disabled { color: gray; }"
      "QMenu::item:checked { color: #ff8c3c; }"
      "QMenu::separator { height: 1px; background: #464646; margin: 3px 0px; }"
      "QToolBar { background-color: black; border: none; border-bottom: 1px solid #282828; spacing: 2px; padding: 1px; }"
      "QToolBar::separator { background: #464646; width: 1px; margin: 5px 4px; }"
      "QToolBar::handle { background: #282828; width: 3px; margin: 4px 2px; }"
      "QToolBar QToolButton { color: white; background: transparent; border: 1px solid transparent; padding: 3px 6px; }"
      "QToolBar QToolButton:hover { background-color: #282828; border: 1px solid #464646; }"
      "QToolBar QToolButton:checked, QToolBar QToolButton:pressed { color: #ff8c3c; background-color: #282828; "
      "border: 1px solid #ff8c3c; }"
      "QToolBar QToolButton:disabled { color: gray; }");
}

void ApplyCommandBarStyle(QMainWindow& window, QMenuBar* menuRow) {
  const QString sheet = CommandBarStyleSheet();
  window.menuBar()->setStyleSheet(sheet);
  if (menuRow) new MenuRowMirror(*window.menuBar(), *menuRow);
  // The top bar stands at the window's top; the rows of command buttons go under the views.
  for (QToolBar* bar : window.findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
    bar->setStyleSheet(sheet);
    window.addToolBar(Qt::BottomToolBarArea, bar);
  }
  new ToolBarStyler(window);
  // The ground between the bars and the views, and the status line under them.
  if (QWidget* central = window.centralWidget()) {
    QPalette ground = central->palette();
    ground.setColor(QPalette::Window, Qt::black);
    central->setPalette(ground);
    central->setAutoFillBackground(true);
    if (auto* status = central->findChild<QLabel*>(QStringLiteral("statusLabel"), Qt::FindDirectChildrenOnly))
      status->setStyleSheet(QStringLiteral("QLabel { color: #a0a0a0; background-color: black; padding: 2px 10px; }"));
  }
}

}  // namespace vl::form
