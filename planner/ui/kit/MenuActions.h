#pragma once
// Building and checking the menu actions of the planner's toolbars, and popping a menu up under
// its button.
//
// @warning GUI thread only.

#include <QIcon>
#include <QString>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

// A new action owned by the menu with the icon, text and int data, added to the menu; with a
// group it is checkable and joins the group.
QAction* AddMenuAction(QWidget* menu, const QIcon& icon, const QString& text, int data,
                       QActionGroup* group = nullptr);

// Checks the group's first action (in the group's order) whose data is the value; nothing when
// none carries it.
void CheckActionByData(QActionGroup* group, int value);

// Pops the menu up without blocking under the anchor's lower-left corner.
void ShowMenuBelow(QMenu* menu, QWidget* anchor);
