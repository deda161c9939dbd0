/*
 * Holds the steps the object tables share: refilling, column set-up and the bracket around a new
 * row. RefillRows drives the virtual BuildTable, SetRowsLocked and AddRow, while derived classes
 * call the other helpers from their own overrides.
 */
#include "TTabContent.h"

#include "BusyCursor.h"
#include "TItem3DCollection.h"
#include "TObject3D.h"

#include <QHeaderView>
#include <QTableWidget>

void TTabContent::RefillRows(const std::function<bool(TObject3D*)>& listed, bool finishRow) {
  BusyCursor busy;
  if (!table) BuildTable();
  // The refill renumbers the rows: a multi-row selection ends, its objects enabled again.
  SetRowsLocked(lockedRows, true);
  // Cleared only after the unlocking above, which needs these row numbers while the old rows still
  // exist.
  lockedRows.clear();
  selectedRows.clear();
  multiSelection = false;
  // EndObjectRow switches updates on again after a row, so hiding is what keeps a half-filled
  // table off the screen.
  table->hide();
  table->setUpdatesEnabled(false);
  RemoveAllRows();
  TObject3D* lastSelected = nullptr;
  if (TItem3DCollection* items = Items()) {
    for (int i = 0; i < items->GetCount(); ++i) {
      TObject3D* item = items->GetItem(i);
      if (!item || item->IsDeleted() || !listed(item)) continue;
      AddRow(item, finishRow);
      // With several objects selected, the last in collection order gets the mark.
      if (item->IsSelected()) lastSelected = item;
    }
  }
  for (int row = table->rowCount() - 1; row >= 0; --row) {
    // The radio marks the row; a table whose radio carries no object is read by its first cell.
    TObject3D* shown = ObjectOf(WidgetAt(row, radioColumn, 0));
    if (!shown) shown = ObjectAtRow(row);
    const bool selected = lastSelected && shown == lastSelected;
    if (selected) table->selectRow(row);
    setSelectedButtonState(row, selected);
  }
  if (!lastSelected) table->clearSelection();
  table->setUpdatesEnabled(true);
  table->show();
}

void TTabContent::SetUpFiveColumns(const QStringList& headers, const int (&widths)[5], bool multiSelect) {
  // Qualified on purpose: a virtual call would re-enter the derived BuildTable without end.
  TTabContent::BuildTable();
  table->setColumnCount(5);
  table->setHorizontalHeaderLabels(headers);
  for (int column = 0; column < 5; ++column) table->setColumnWidth(column, widths[column]);
  buttonColumn = 3;
  radioColumn = 4;
  // Only the display order changes; the radio cell is still addressed as column 4.
  table->horizontalHeader()->moveSection(4, 0);
  table->horizontalHeader()->setStretchLastSection(true);
  if (multiSelect) table->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

int TTabContent::BeginObjectRow(TObject3D* object) {
  if (!table) BuildTable();
  table->setUpdatesEnabled(false);
  TTabContent::AddRow(object, false);
  // A sorted table could move the row while its cells are being filled.
  table->setSortingEnabled(false);
  return table->rowCount() - 1;
}

void TTabContent::EndObjectRow() {
  table->setSortingEnabled(true);
  table->setUpdatesEnabled(true);
}
