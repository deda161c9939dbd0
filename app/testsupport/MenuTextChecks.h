#pragma once
// Checks that a menu shows every entry's whole text as the user opens it: the menu is popped up
// (so what it does on showing runs), and each visible entry's text, drawn on one line, fits the
// room the menu leaves it; an entry that opens a submenu also leaves room for its arrow.  Entries
// that carry widgets (spacers) are skipped.  The submenus are checked the same way.
//
// `textRoom` tells the width a fixed-width menu leaves its texts (the widget kit's MenuTextRoom);
// a menu without a fixed width is sized by Qt to its entries and only its texts are checked for
// being whole (no ellipsis).  Returns how many entries were checked.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QPoint>
#include <QSet>
#include <QWidgetAction>

#include <functional>

namespace vltest {

// The room a submenu's arrow takes at the right edge of its entry.
constexpr int kSubmenuArrowRoom = 16;

inline int ExpectMenuTextsWhole(QMenu* menu, const std::function<int(const QMenu*)>& textRoom,
                                QSet<QMenu*>* seen = nullptr) {
  QSet<QMenu*> own;
  if (!seen) seen = &own;
  if (!menu || seen->contains(menu)) return 0;
  seen->insert(menu);
  SCOPED_TRACE(("menu " + menu->objectName() + " " + menu->title()).toStdString());
  menu->popup(QPoint(0, 0));
  QCoreApplication::processEvents();
  const bool fixed = menu->minimumWidth() == menu->maximumWidth();
  const int room = fixed ? textRoom(menu) : 0;
  const QFontMetrics metrics(menu->font());
  int checked = 0;
  QList<QMenu*> submenus;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator() || !action->isVisible() || qobject_cast<QWidgetAction*>(action)) continue;
    const QString text = action->text();
    if (text.isEmpty()) continue;
    SCOPED_TRACE(text.toStdString());
    EXPECT_FALSE(text.endsWith(QChar(0x2026)));
    const int needed = metrics.boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic, text).width() +
                       (action->menu() ? kSubmenuArrowRoom : 0);
    if (fixed) {
      EXPECT_LE(needed, room);
    }
    if (action->menu()) submenus << action->menu();
    ++checked;
  }
  menu->hide();
  QCoreApplication::processEvents();
  for (QMenu* submenu : submenus) checked += ExpectMenuTextsWhole(submenu, textRoom, seen);
  return checked;
}

}  // namespace vltest
