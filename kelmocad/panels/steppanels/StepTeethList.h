#pragma once
// The tooth lists of the step panels: one item per tooth, its FDI name shown and the address of
// its xToothInfo kept as a 64-bit integer under Qt::UserRole; and the lists' state pictures
// ("state0_icon_list.png" and its siblings), read from Resources/icons beside the program as PNG.
// A missing or unreadable picture gives an empty pixmap, which the list shows as a blank icon.
//
// @warning GUI thread only; the teeth must outlive their items.

#include <QPixmap>

#include <functional>

class QListWidget;
class QListWidgetItem;
class xToothInfo;

namespace vl::cad {

QPixmap LoadStepListIcon(const char* fileName);
// Appends the tooth's item at the end of the list.
void AddToothItem(QListWidget& list, xToothInfo& tooth);
// The item's tooth; null for a null item or one without a tooth.
xToothInfo* ToothOfItem(const QListWidgetItem* item);
// Makes the first row current and selected, as a panel does when its tool has just started.
// True when it was so already: then no selection change follows, and the panel must hand the
// fresh tool its tooth itself.  False for an empty list.
bool SelectFirstRow(QListWidget& list);

// Keeps the list no taller than its rows (at least one), so that the side panel keeps its room
// for the tool's controls under it, and no shorter than its first six rows, so that a crowded
// panel does not squeeze it to a sliver; called when the list is shown, once the page's style
// sheet sizes its rows.
void FitListToRows(QListWidget& list);

// The margin panels' pictures: a crown still to do (state 0), a crown done (state 2), a pontic
// (state 3).
struct ToothStateIcons {
  QPixmap open = LoadStepListIcon("state0_icon_list.png");
  QPixmap done = LoadStepListIcon("state2_icon_list.png");
  QPixmap pontic = LoadStepListIcon("state3_icon_list.png");
};
// Gives every row with a tooth its picture: a crown's as `isDone` tells, a pontic's; a tooth of
// another type keeps its picture.
void UpdateToothStateIcons(QListWidget& list, const ToothStateIcons& icons,
                           const std::function<bool(const xToothInfo&)>& isDone);

}  // namespace vl::cad
