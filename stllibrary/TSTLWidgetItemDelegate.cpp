/*
 * Draws a tree row in two layers: the style paints the item from an option whose text was emptied,
 * then paint writes the text itself, in one piece or split around a search hit. The search state
 * is read from the model's data roles for each row, so the delegate keeps none of its own.
 * FormatLibraryItemName is separate: paint draws the item's text as it stands.
 */
#include "TSTLWidgetItemDelegate.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

void TSTLWidgetItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  option->state &= ~QStyle::State_HasFocus;
}

void TSTLWidgetItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
  QStyleOptionViewItem opt(option);
  QStyledItemDelegate::initStyleOption(&opt, index);  // the base's: a focused item keeps its focus state

  // The trees are flat lists: the marks lie on the top-level item of the row.
  const QModelIndex top = index.model()->index(index.row(), index.column());
  // An item without the mark yields an invalid QVariant, which toInt turns into 0, so it counts as
  // no hit.
  const int match = top.data(kSearchMatchRole).toInt();
  const QString searchText = top.data(kSearchTextRole).toString().trimmed();

  // Emptied before the style draws, or the text would appear twice; the text below therefore comes
  // from the model, not from opt.
  opt.text.clear();
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

  const QRect r = option.rect;
  if (index.row() == 3) painter->drawLine(r.bottomLeft(), r.bottomRight());

  const QString text = top.data(Qt::EditRole).toString();
  const int x = r.left() + 5;
  const QFontMetrics metrics(opt.font);
  const auto width = [&metrics](const QString& s) { return metrics.boundingRect(s).width(); };

  painter->save();
  // For "RP Straight" and the search "str", at is 3: "RP ", "Str" and "aight". The hit is cut from
  // the item's text and so keeps its case.
  const int at = (match == 2 && !searchText.isEmpty()) ? text.indexOf(searchText, 0, Qt::CaseInsensitive) : -1;
  if (at >= 0) {
    const QString before = text.left(at);
    const QString hit = text.mid(at, searchText.size());
    const QString after = text.mid(at + searchText.size());
    const int wBefore = width(before);
    const int wHit = width(hit);
    painter->setPen(Qt::white);
    painter->drawText(QRect(x, r.top(), wBefore, r.height()), Qt::AlignLeft, before);
    painter->setPen(Qt::yellow);
    painter->drawText(QRect(x + wBefore, r.top(), wHit, r.height()), Qt::AlignHCenter, hit);
    painter->setPen(Qt::white);
    painter->drawText(QRect(x + wBefore + wHit, r.top(), width(after), r.height()), Qt::AlignLeft, after);
  } else {
    painter->setPen(Qt::white);
    painter->drawText(QRect(QPoint(x, r.top()), QPoint(r.right() + 5, r.bottom())), Qt::AlignLeft, text);
  }
  painter->restore();
}

QString FormatLibraryItemName(const QString& name) {
  // In "RP__Straight" at is 2: mid(4) gives "Straight", left(2) gives "RP".
  const int at = name.indexOf(QLatin1String("__"));
  if (at < 0) return name;
  return name.mid(at + 2) + QLatin1Char(' ') + QCoreApplication::translate("TSTLBaseWidget", "for") +
         QLatin1Char(' ') + name.left(at);
}
