#pragma once
// Draws the cells of the studies table: the style paints background, selection, focus and the
// age mark without text; the text follows in white.  The date column is right-aligned, 10 pixels
// in from the right edge.  In the patient-name column of a row that matched the type-ahead
// search, the matched part of the name is drawn in yellow between the white parts around it.

#include <QStyledItemDelegate>

class MyItemDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  // Roles the search leaves on every cell of the table (Qt::UserRole + 10 and + 11).
  static constexpr int SearchStateRole = Qt::UserRole + 10;  // int: 1 cleared, 2 the row matched
  static constexpr int SearchTextRole = Qt::UserRole + 11;   // the matched text, "" when cleared
  static constexpr int SearchCleared = 1;
  static constexpr int SearchMatched = 2;
  static constexpr int DateColumn = 4;
  static constexpr int NameColumn = 1;

  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
