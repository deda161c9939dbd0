#include "MenuActions.h"

#include <QAction>
#include <QFontMetrics>
#include <QActionGroup>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QRegularExpression>
#include <QVariant>
#include <QWidget>
#include <QWidgetAction>

#include <algorithm>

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

namespace {

// A menu of the look and width of `menu` with one entry: the icon of its first entry that has one
// (so its icon column is the same) and the text; drawn into a picture.  It has the menu's parent,
// so that the rules of the application's style sheet that pick menus by what they open from
// ("TButton QMenu { icon-size: ... }") shape it as they shape the menu.
QImage DrawnEntry(const QMenu* menu, const QString& text) {
  QMenu probe(menu->parentWidget());
  probe.setStyleSheet(menu->styleSheet());
  probe.setFont(menu->font());
  probe.setContentsMargins(menu->contentsMargins());
  probe.setFixedWidth(menu->maximumWidth());
  QIcon icon;
  for (QAction* action : menu->actions())
    if (!action->icon().isNull()) {
      icon = action->icon();
      break;
    }
  probe.addAction(icon, text);
  probe.ensurePolished();
  probe.adjustSize();
  return probe.grab().toImage();
}

}  // namespace

int MenuTextRoom(const QMenu* menu) {
  if (menu == nullptr) return 0;
  // Where the texts start is measured, not worked out from sizes (a style sheet may give the
  // entries widths and paddings of their own): the first column in which an entry with a wide
  // text is drawn apart from the same entry without text.
  const QImage with = DrawnEntry(menu, QString(80, QLatin1Char('M')));
  const QImage without = DrawnEntry(menu, QStringLiteral(" "));
  const int width = std::min(with.width(), without.width());
  const int height = std::min(with.height(), without.height());
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y)
      if (with.pixel(x, y) != without.pixel(x, y)) return menu->maximumWidth() - x - kMenuTextMargin;
  return menu->maximumWidth();
}

namespace {

// The property in which a fitted menu keeps the width it was designed for.
const char* const kDesignWidth = "vlDesignWidth";

// Where a fitted menu's style sheet gives its entries the menu's new width.
const QLatin1String kFittedEntries("/* fitted entries */");

void FitToEntries(QMenu* menu) {
  const int floor = menu->property(kDesignWidth).toInt();
  // A style sheet that gives the entries a fixed width draws them that wide, however wide the
  // menu: such a sheet is measured without the width an earlier fit gave the entries.
  QString sheet = menu->styleSheet();
  if (const int fitted = sheet.indexOf(kFittedEntries); fitted >= 0) {
    sheet.truncate(fitted);
    menu->setStyleSheet(sheet);
  }
  // Qt's size hint can not tell either, for the same reason.  Where the texts start is measured
  // at the designed width; each text needs its one line's width from there, and an entry that
  // opens a submenu its arrow's room besides.
  menu->setFixedWidth(floor);
  menu->ensurePolished();
  const int start = floor - MenuTextRoom(menu) - kMenuTextMargin;
  const QFontMetrics metrics(menu->font());
  int needed = floor;
  for (const QAction* action : menu->actions()) {
    if (action->isSeparator() || !action->isVisible() || qobject_cast<const QWidgetAction*>(action)) continue;
    const QString text = action->text();
    if (text.isEmpty()) continue;
    const int line = metrics.boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic, text).width();
    needed = std::max(needed, start + line + kMenuTextMargin + (action->menu() ? kMenuArrowRoom : 0));
  }
  menu->setFixedWidth(needed);
  // The designed sheets make their entries as wide as the menu (or wider, cut by its edge): the
  // widened menu's entries get its new width.
  static const QRegularExpression fixedEntries(QStringLiteral("QMenu::item[^{]*\\{[^}]*\\bwidth\\s*:"));
  if (needed > floor && sheet.contains(fixedEntries))
    menu->setStyleSheet(sheet + kFittedEntries +
                        QStringLiteral("QMenu::item, QMenu::item:selected, QMenu::item:disabled, "
                                       "QMenu::item:disabled:selected { width: %1px; }")
                            .arg(needed));
}

}  // namespace

void FitMenuWidth(QMenu* menu) {
  if (menu == nullptr) return;
  if (!menu->property(kDesignWidth).isValid()) {
    if (menu->minimumWidth() != menu->maximumWidth()) return;
    menu->setProperty(kDesignWidth, menu->maximumWidth());
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { FitToEntries(menu); });
  }
  FitToEntries(menu);
}

QString DarkMenuStyleSheet(int separatorHeight) {
  return QStringLiteral(
             "QMenu {icon-size: 25px; background: black; color: white; border: 1px solid gray;}"
             "QMenu::separator { height: %1px; background: gray; margin-left: 5px; "
             "margin-right: 3px; margin-down: 3px; margin-up: 3px;}"
             "QMenu::item::selected{height: 25px; background: gray; color: white}"
             "QMenu::item{height: 25px; background: black; color: white}")
      .arg(separatorHeight);
}
