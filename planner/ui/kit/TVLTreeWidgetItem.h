#pragma once
// TVLTreeWidgetItem: a tree row that sorts by a millimetre value, so that the diameters and
// lengths of the implant choosers come in numeric order ("4.1 mm" before "10 mm").  The value is
// the text of column 0 in the role kSortRole, with every "mm" removed and blanks trimmed; when
// either row's value is not a number the rows compare as Qt compares them (by the sort column's
// text).
//
// @sa TTreeWidget

#include <QTreeWidgetItem>

class TVLTreeWidgetItem : public QTreeWidgetItem {
 public:
  // The role that holds the millimetre text (Qt::UserRole + 4).
  static constexpr int kSortRole = Qt::UserRole + 4;

  explicit TVLTreeWidgetItem(QTreeWidget* tree = nullptr, int type = Type);

  bool operator<(const QTreeWidgetItem& other) const override;
};
