#pragma once
// Reading the browser tables' cells.

#include <QString>

class QTableWidget;

namespace vl::tables {

// The text in the column of the table's current row; empty without a table, a current row or an
// item in that cell.
QString CurrentCellText(const QTableWidget* table, int column);

}  // namespace vl::tables
