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
// The room a submenu's arrow takes at the right edge of its entry.
constexpr int kMenuArrowRoom = 16;

// A menu given a fixed width (the width its texts were designed for) grows where our fonts draw
// an entry wider than that width leaves it, so every entry shows its whole text; it never gets
// narrower than the width it had at the first call.  The width is fitted now and again each time
// the menu is about to show (fonts, style sheets and translations may come later).  Nothing
// changes in a menu without a fixed width: Qt sizes it to its entries.
void FitMenuWidth(QMenu* menu);

// The planner's dark menu look: black with white text and a grey frame, 25-pixel icons and
// items, grey under the selected item, and grey separators of the given height.
QString DarkMenuStyleSheet(int separatorHeight = 2);
