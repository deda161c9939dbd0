#include "MenuActions.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QWidget>

QAction* AddMenuAction(QWidget* menu, const QIcon& icon, const QString& text, int data, QActionGroup* group) {
  auto* action = new QAction(icon, text, menu);
  action->setData(data);
  if (menu != nullptr) menu->addAction(action);
  if (group != nullptr) {
    action->setCheckable(true);
    group->addAction(action);
  }
  return action;
}

void CheckActionByData(QActionGroup* group, int value) {
  if (group == nullptr) return;
  for (QAction* action : group->actions()) {
    if (action->data().toInt() == value) {
      action->setChecked(true);
      return;
    }
  }
}

void ShowMenuBelow(QMenu* menu, QWidget* anchor) {
  if (menu == nullptr || anchor == nullptr) return;
  menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}
