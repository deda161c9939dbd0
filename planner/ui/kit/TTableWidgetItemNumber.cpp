/*
 * Compares the integers parsed from two cells' texts, so 9 sorts before 10.
 */
#include "TTableWidgetItemNumber.h"

TTableWidgetItemNumber::TTableWidgetItemNumber(int value)
    : QTableWidgetItem(QString::number(value), QTableWidgetItem::Type) {}

long long TTableWidgetItemNumber::ValueOf(const QString& text) {
  bool ok = false;
  // The whole text must parse: "12 mm" gives 0, not 12.
  const long long value = text.trimmed().toLongLong(&ok, 10);
  return ok ? value : 0;
}

bool TTableWidgetItemNumber::operator<(const QTableWidgetItem& other) const {
  return ValueOf(text()) < ValueOf(other.text());
}
