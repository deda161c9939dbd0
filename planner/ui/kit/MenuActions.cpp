#include "MenuActions.h"

#include <QAction>
#include <QActionGroup>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QMenu>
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

// The property in which a shortened entry keeps its whole text.
const char* const kWholeText = "vlWholeText";

// A menu of the look and width of `menu` with one entry: the icon of its first entry that has one
// (so its icon column is the same) and the text; drawn into a picture.
QImage DrawnEntry(const QMenu* menu, const QString& text) {
  QMenu probe;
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

void ElideMenuTexts(QMenu* menu) {
  if (menu == nullptr || menu->minimumWidth() != menu->maximumWidth()) return;
  menu->ensurePolished();
  const QFontMetrics metrics(menu->font());
  const int room = MenuTextRoom(menu);
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    // Back to the whole text first: a second call starts from it.
    const QVariant whole = action->property(kWholeText);
    if (whole.isValid()) action->setText(whole.toString());
    const QString text = action->text();
    if (text.isEmpty()) continue;
    if (metrics.horizontalAdvance(text) <= room) {
      if (whole.isValid()) action->setToolTip(QString());
      action->setProperty(kWholeText, QVariant());
      continue;
    }
    action->setProperty(kWholeText, text);
    action->setToolTip(text);
    action->setText(metrics.elidedText(text, Qt::ElideRight, std::max(room, 0)));
  }
  menu->setToolTipsVisible(true);
}

QString WholeMenuText(const QAction* action) {
  if (action == nullptr) return QString();
  const QVariant whole = action->property(kWholeText);
  return whole.isValid() ? whole.toString() : action->text();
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
