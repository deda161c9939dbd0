#pragma once
// A text cell that sorts without regard to letter case: both display texts in upper case
// (Unicode case mapping), compared by UTF-16 code units, a prefix before the longer text.
// The other cell may be of any class; its display text is used.

#include <QTableWidgetItem>

class TTableWidgetItemName : public QTableWidgetItem {
 public:
  explicit TTableWidgetItemName(const QString& text);

  bool operator<(const QTableWidgetItem& other) const override;
  // The order of two display texts, as two cells holding them sort.
  static bool Less(const QString& a, const QString& b);
};
