#include "TTableWidgetItemName.h"

TTableWidgetItemName::TTableWidgetItemName(const QString& text) : QTableWidgetItem(text, QTableWidgetItem::Type) {}

bool TTableWidgetItemName::operator<(const QTableWidgetItem& other) const {
  // QString's operator< compares UTF-16 code units, the shorter text first on a common prefix.
  return text().toUpper() < other.text().toUpper();
}
