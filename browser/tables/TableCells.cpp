/*
 * Checks each step from table to current row to item, since item() gives null for unset cells.
 */
#include "TableCells.h"

#include <QTableWidget>

namespace vl::tables {

QString CurrentCellText(const QTableWidget* table, int column) {
  if (!table || table->currentRow() < 0) return QString();
  const QTableWidgetItem* cell = table->item(table->currentRow(), column);
  return cell ? cell->text() : QString();
}

}  // namespace vl::tables
