#include "TVLTreeWidgetItem.h"

namespace {

// The millimetre value of a row, or false when its text is no number.
bool MillimetreValue(const QTreeWidgetItem& item, double* value) {
  QString text = item.data(0, TVLTreeWidgetItem::kSortRole).toString();
  text.remove(QStringLiteral("mm"));
  bool ok = false;
  *value = text.trimmed().toDouble(&ok);
  return ok;
}

}  // namespace

TVLTreeWidgetItem::TVLTreeWidgetItem(QTreeWidget* tree, int type) : QTreeWidgetItem(tree, type) {}

bool TVLTreeWidgetItem::operator<(const QTreeWidgetItem& other) const {
  double mine = 0;
  double theirs = 0;
  if (MillimetreValue(*this, &mine) && MillimetreValue(other, &theirs)) return mine < theirs;
  return QTreeWidgetItem::operator<(other);
}
