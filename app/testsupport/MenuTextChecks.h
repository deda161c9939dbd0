#pragma once
// The whole-text checks of the top bars as the user sees them.
//
// ExpectMenuTextsWhole checks that a menu shows every entry's whole text as the user opens it: the menu is popped up
// (so what it does on showing runs), and each visible entry's text, drawn on one line, fits the
// room the menu leaves it (an entry that opens a submenu also leaves room for its arrow) and ends
// inside the entry as the menu draws it (a style sheet may draw entries narrower than the menu).
// Entries that carry widgets (spacers) are skipped.  The submenus are checked the same way.
//
// `textRoom` tells the width a fixed-width menu leaves its texts right of where they start (the
// widget kit's MenuTextRoom, which leaves a margin of `textMargin` at the right edge); a menu
// without a fixed width is sized by Qt to its entries and only its texts are checked for being
// whole (no ellipsis).  Returns how many entries were checked.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QMenu>
#include <QPoint>
#include <QSet>
#include <QWidgetAction>

#include <algorithm>
#include <functional>

namespace vltest {

// The room a submenu's arrow takes at the right edge of its entry.
constexpr int kSubmenuArrowRoom = 16;

inline int ExpectMenuTextsWhole(QMenu* menu, const std::function<int(const QMenu*)>& textRoom, int textMargin,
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
  const int start = menu->width() - room - textMargin;
  // Where each row of the menu is drawn: the translucent menus show nothing beside their entries.
  const QImage drawn = menu->grab().toImage();
  const auto drawnRight = [&drawn](int y) {
    for (int x = drawn.width() - 1; x >= 0; --x)
      if (qAlpha(drawn.pixel(x, y)) > 0) return x;
    return -1;
  };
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
      const QRect place = menu->actionGeometry(action);
      const int y = std::clamp(place.center().y() * drawn.height() / std::max(1, menu->height()), 0, drawn.height() - 1);
      EXPECT_LE(start + needed, drawnRight(y) + 1) << "the entry is drawn narrower than its text";
    }
    if (action->menu()) submenus << action->menu();
    ++checked;
  }
  menu->hide();
  QCoreApplication::processEvents();
  for (QMenu* submenu : submenus) checked += ExpectMenuTextsWhole(submenu, textRoom, textMargin, seen);
  return checked;
}

// Checks that each visible bar button with its caption under its icon shows the whole caption
// (`Button` is the widget kit's button, which keeps its caption apart from the shown text) and is
// wide enough for it beside `padding` pixels (the flat bar buttons' left padding and their
// one-pixel border on each side).  Returns how many were checked.
template <class Button>
int ExpectBarCaptionsWhole(const QList<Button*>& buttons, int padding = 4) {
  int checked = 0;
  for (const Button* button : buttons) {
    if (!button->isVisible() || button->toolButtonStyle() != Qt::ToolButtonTextUnderIcon) continue;
    const QString caption = button->GetCaption();
    if (caption.isEmpty()) continue;
    SCOPED_TRACE(caption.toStdString());
    EXPECT_EQ(button->text(), caption);
    EXPECT_GE(button->width(), QFontMetrics(button->font()).horizontalAdvance(caption) + padding);
    ++checked;
  }
  return checked;
}

}  // namespace vltest
