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

// The width a menu of fixed width leaves its entries' texts: its width less where the texts
// start and a margin of kMenuTextMargin pixels at the right edge.
constexpr int kMenuTextMargin = 4;
int MenuTextRoom(const QMenu* menu);

// A menu of fixed width keeps its width where a text is wider than the room it leaves (a font
// wider than the one the width was chosen for): such an entry's text is shortened with an
// ellipsis and the whole text becomes its tool tip, which the menu shows.  The whole texts are
// kept, so a later call (after a new font or style) starts from them.  Nothing changes in a menu
// without a fixed width.
void ElideMenuTexts(QMenu* menu);

// An entry's whole text, also where ElideMenuTexts shortened it.
QString WholeMenuText(const QAction* action);

// The planner's dark menu look: black with white text and a grey frame, 25-pixel icons and
// items, grey under the selected item, and grey separators of the given height.
QString DarkMenuStyleSheet(int separatorHeight = 2);
