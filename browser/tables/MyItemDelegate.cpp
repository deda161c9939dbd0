/*
 * Paints a cell in two passes: the style draws everything except the text, then the painter draws
 * the text on top. The search state and search text come from the model through item roles, so the
 * delegate itself keeps no state between cells.
 */
#include "MyItemDelegate.h"

#include <QApplication>
#include <QPainter>

void MyItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem item(option);
  initStyleOption(&item, index);
  const QString text = index.data(Qt::DisplayRole).toString();
  const int state = index.data(SearchStateRole).toInt();
  const QString searchText = index.data(SearchTextRole).toString();

  // initStyleOption has just filled in the text; left there, the style would draw it too,
  // underneath the pass below.
  item.text.clear();
  const QStyle* style = item.widget ? item.widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

  QRect rect = option.rect;
  Qt::Alignment alignment = option.displayAlignment;
  if (index.column() == DateColumn) {
    alignment = Qt::AlignRight | Qt::AlignVCenter;
    rect.setRight(rect.right() - 10);
  }

  painter->save();
  // An empty search text would be found at position 0, so it is turned into "no match" first.
  const int at = searchText.isEmpty() ? -1 : text.indexOf(searchText, 0, Qt::CaseInsensitive);
  if (state == SearchMatched && index.column() == NameColumn && at >= 0) {
    // Searching "ill" in "Miller" gives at = 1 and the parts "M", "ill" and "er"; the middle part
    // keeps the cell's own capitals.
    const QString parts[3] = {text.left(at), text.mid(at, searchText.size()), text.mid(at + searchText.size())};
    const QColor colours[3] = {Qt::white, Qt::yellow, Qt::white};
    const QFontMetrics metrics(option.font);
    int x = rect.left();
    for (int i = 0; i < 3; ++i) {
      const int width = metrics.horizontalAdvance(parts[i]);
      painter->setPen(colours[i]);
      painter->drawText(QRect(x, rect.top(), width, rect.height()), static_cast<int>(alignment), parts[i]);
      x += width;
    }
  } else {
    painter->setPen(Qt::white);
    painter->drawText(rect, static_cast<int>(alignment), text);
  }
  painter->restore();
}
