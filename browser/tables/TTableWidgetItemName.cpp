#include "TTableWidgetItemName.h"

#include <algorithm>

TTableWidgetItemName::TTableWidgetItemName(const QString& text) : QTableWidgetItem(text, QTableWidgetItem::Type) {}

bool TTableWidgetItemName::operator<(const QTableWidgetItem& other) const { return Less(text(), other.text()); }

bool TTableWidgetItemName::Less(const QString& a, const QString& b) {
  // ASCII letters fold in place; sorting thousands of rows should not copy two texts per
  // comparison.  At the first non-ASCII code unit the full Unicode upper-casing decides (it may
  // change lengths, as "ß" becomes "SS").
  const int n = std::min(a.size(), b.size());
  const QChar* pa = a.constData();
  const QChar* pb = b.constData();
  for (int i = 0; i < n; ++i) {
    ushort ca = pa[i].unicode(), cb = pb[i].unicode();
    if (ca >= 0x80 || cb >= 0x80) return a.toUpper() < b.toUpper();
    if (ca >= 'a' && ca <= 'z') ca = ushort(ca - 32);
    if (cb >= 'a' && cb <= 'z') cb = ushort(cb - 32);
    if (ca != cb) return ca < cb;
  }
  return a.size() < b.size();
}
