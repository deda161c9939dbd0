#pragma once
// A cell showing an int that sorts by value: both display texts read as decimal integers (a text
// that is not a number counts as 0).  The other cell may be of any class.

#include <QTableWidgetItem>

class TTableWidgetItemNumber : public QTableWidgetItem {
 public:
  explicit TTableWidgetItemNumber(int value);

  bool operator<(const QTableWidgetItem& other) const override;

  // The value of a display text: its decimal integer, 0 when it is not one.
  static long long ValueOf(const QString& text);
};
