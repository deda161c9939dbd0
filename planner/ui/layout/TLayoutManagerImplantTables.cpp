// TLayoutManager: the object tables of the implant layouts' panel.  The implant table sits in the
// implant panel under its buttons; the abutment table stays hidden and serves abutment controls
// that carry their implant the way table rows do.
#include "TLayoutManager.h"

#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TTabContentAbutment.h"
#include "TTabContentImplant.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"

#include <QBoxLayout>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>

#include <set>

namespace {

// The implants the table lists, in collection order.
std::set<const TObject3D*> ListedImplants() {
  std::set<const TObject3D*> listed;
  TItem3DCollection* items = TTabContent::Items();
  for (int i = 0; items && i < items->GetCount(); ++i) {
    TObject3D* item = items->GetItem(i);
    if (item && item->GetType() == _IMPLANT && TTabContentImplant::RowImplant(item)) listed.insert(item);
  }
  return listed;
}

void BringInStep(TTabContentImplant* table) {
  QTableWidget* grid = table->GetTable();
  std::set<const TObject3D*> shown;
  for (int row = 0; grid && row < grid->rowCount(); ++row) shown.insert(table->ObjectAtRow(row));
  if (!grid || shown != ListedImplants()) {
    table->FillTable(false);
    return;
  }
  TItem3DCollection* items = TTabContent::Items();
  TObject3D* selected = items ? items->FindSelectedItem(_IMPLANT, 0) : nullptr;
  for (int row = grid->rowCount() - 1; row >= 0; --row) {
    TObject3D* object = table->ObjectAtRow(row);
    table->UpdateRow(object);
    table->setSelectedButtonState(row, object == selected);
    if (object == selected && !table->IsMultiSelection()) grid->selectRow(row);
  }
}

}  // namespace

void TLayoutManager::PrepareImplantTables() {
  if (tabContentImplant || !frmmainform || !frmmainform->ui) return;
  QWidget* panel = frmmainform->ui->addModifyImplantPnl;
  auto* outer = panel ? panel->layout() : nullptr;
  auto* column = outer && outer->count() > 0 ? qobject_cast<QBoxLayout*>(outer->itemAt(0)->layout()) : nullptr;
  tabContentImplant = new TTabContentImplant(panel);
  tabContentImplant->setObjectName("tabContentImplant");
  tabContentImplant->FillTable(false);
  // Under the pin buttons, taking the room the panel's closing spacer held.
  if (column) column->insertWidget(qMax(0, column->count() - 1), tabContentImplant, 1);
  tabContentAbutment = new TTabContentAbutment(parentWidget);
  tabContentAbutment->setObjectName("tabContentAbutment");
  tabContentAbutment->hide();
}

void TLayoutManager::RefreshImplantTables() {
  PrepareImplantTables();
  if (!tabContentImplant || tabContentImplant->property("refreshPending").toBool()) return;
  // After the current event: the selection may change inside a table's own click, whose row
  // widgets must outlive it.
  tabContentImplant->setProperty("refreshPending", true);
  QPointer<TTabContentImplant> table(tabContentImplant);
  QTimer::singleShot(0, tabContentImplant, [table] {
    if (!table) return;
    table->setProperty("refreshPending", false);
    BringInStep(table);
  });
}
