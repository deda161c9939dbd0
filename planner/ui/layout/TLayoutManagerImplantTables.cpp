// TLayoutManager: the object tables of the implant layouts.  The implant table fills the implant
// table strip (`pnlObjectToolbar`), which the implant layouts dock above their 3D view; the
// abutment table stays hidden and serves abutment controls that carry their implant the way
// table rows do.
#include "TLayoutManager.h"

#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TTabContentAbutment.h"
#include "TTabContentImplant.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"

#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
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

// A row whose name field no longer reads its implant's name (renumbered, or named on the tooth
// chart): the rows are sorted by name, so the table is filled again.
bool NamesInStep(TTabContentImplant* table) {
  QTableWidget* grid = table->GetTable();
  for (int row = 0; grid && row < grid->rowCount(); ++row) {
    TObject3D* object = table->ObjectAtRow(row);
    auto* field = qobject_cast<QLineEdit*>(table->WidgetAt(row, 0, 0));
    if (object && field && field->text() != object->GetName()) return false;
  }
  return true;
}

void BringInStep(TTabContentImplant* table) {
  QTableWidget* grid = table->GetTable();
  std::set<const TObject3D*> shown;
  for (int row = 0; grid && row < grid->rowCount(); ++row) shown.insert(table->ObjectAtRow(row));
  if (!grid || shown != ListedImplants() || !NamesInStep(table)) {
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
  QWidget* strip = frmmainform->ui->pnlObjectToolbar;
  tabContentImplant = new TTabContentImplant(strip);
  tabContentImplant->setObjectName("tabContentImplant");
  tabContentImplant->FillTable(false);
  if (strip && strip->layout()) strip->layout()->addWidget(tabContentImplant);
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

void TLayoutManager::RefreshMadeImplantTables() {
  if (tabContentImplant) RefreshImplantTables();
}

void TLayoutManager::DockImplantTableForLayout() {
  const bool wanted = IsImplantLayout(0) && !fullScreenWindow;
  if (wanted && !implantTableDocked) {
    implantTableDocked = 1;
    implantTableDockedByLayout = true;
  } else if (!wanted && implantTableDockedByLayout) {
    implantTableDocked = 0;
    implantTableDockedByLayout = false;
    if (frmmainform && frmmainform->ui && frmmainform->ui->pnlObjectToolbar) frmmainform->ui->pnlObjectToolbar->hide();
  }
  if (implantTableDockedByLayout) RefreshImplantTables();
}

void TLayoutManager::FitDockedImplantTable() {
  if (!implantTableDocked || !frmmainform || !frmmainform->ui) return;
  Ui_TfrmMainFormClass& ui = *frmmainform->ui;
  QWidget* strip = ui.pnlObjectToolbar;
  QWidget* parent = strip ? strip->parentWidget() : nullptr;
  if (!parent || strip->isHidden()) return;
  const auto inParent = [parent](const QWidget* w) { return QRect(w->mapTo(parent, QPoint(0, 0)), w->size()); };
  QRect r = strip->geometry();
  constexpr int kGap = 5;
  if (ui.pnlVLWizardToolbar && ui.pnlVLWizardToolbar->isVisible())
    r.setLeft(std::max(r.left(), inParent(ui.pnlVLWizardToolbar).right() + 1 + kGap));
  if (ui.pnlVL2DSlides && ui.pnlVL2DSlides->isVisible())
    r.setRight(std::min(r.right(), inParent(ui.pnlVL2DSlides).left() - 1 - kGap));
  if (r.width() > 0) strip->setGeometry(r);
  strip->raise();
}
