// TfrmMainForm: the implant tool box, opened by the Objects button (and its entry), docked
// into the implant table strip or floating, and the planning objects' calls that reach its tables.
#include "TfrmMainForm.h"

#include "TImplantToolBox.h"
#include "TImplantToolbar.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TMainToolbar.h"
#include "TTabContentImplant.h"
#include "TVLViewerToolbar.h"
#include "Ui_TfrmMainFormClass.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

TImplantToolBox* TfrmMainForm::OpenImplantToolBox() {
  if (!implantToolBox) {
    implantToolBox = new TImplantToolBox(this);
    implantToolBox->hide();
    // Opening only shows: the sleeves are applied when the user asks for it, not on the way in.
    implantToolBox->showImplants(false);
  }
  TImplantToolbar* bar = implantToolBox->Toolbar();
  const bool docked = bar->PinButton()->isChecked() || (!implantToolBox->isVisible() && TImplantToolbar::StoredDocked());
  bar->PinButton()->setChecked(docked);
  bar->pinButtonSlot(docked);
  return implantToolBox;
}

void TfrmMainForm::SetImplantToolBoxDocked(bool docked) {
  if (!ui || !tLayoutManager) return;
  QWidget* strip = ui->pnlObjectToolbar;
  // The tool box has an implant page of its own; the layout's table would only repeat it.
  for (TTabContentImplant* table : strip ? strip->findChildren<TTabContentImplant*>(QString(), Qt::FindDirectChildrenOnly)
                                         : QList<TTabContentImplant*>())
    table->setVisible(!docked);
  if (docked) {
    tLayoutManager->objectToolbarVisible = 1;
    tLayoutManager->implantTableDocked = 1;
  } else {
    tLayoutManager->objectToolbarVisible = 0;
    if (!tLayoutManager->implantTableDockedByLayout) {
      tLayoutManager->implantTableDocked = 0;
      if (strip) strip->hide();
    }
  }
  tLayoutManager->ArrangeWindows();
}

// One entry, in the plan toolbar after the planning tools and in the mode toolbar's Extras menu.
void TfrmMainForm::ConnectObjectsEntry() {
  if (findChild<QAction*>("objectsAction")) return;
  auto* entry = new QAction(tr("Objects"), this);
  entry->setObjectName("objectsAction");
  entry->setToolTip(tr("Objects (Implants, Nerves,...)"));
  if (planBar_) {
    const QList<QAction*> actions = planBar_->actions();
    const int tools = actions.indexOf(toothAction_);
    planBar_->insertAction(tools >= 0 ? actions.value(tools + 1) : nullptr, entry);
  }
  if (viewerToolbar && viewerToolbar->extrasMenu) {
    QMenu* menu = viewerToolbar->extrasMenu;
    menu->insertAction(menu->actions().value(0), entry);
  }
  connect(entry, &QAction::triggered, this, [this] {
    // The button keeps the checked state (checked while the tool box floats), so the entry works
    // it as a click would.
    if (mainToolbar && mainToolbar->ObjectToolbarToggle())
      mainToolbar->ObjectToolbarToggle()->click();
    else
      ShowImplantOptions(!implantToolBox);
  });
}

void TfrmMainForm::RefreshImplantTable() {
  if (implantToolBox) implantToolBox->RefreshVisiblePage();
  // The implant table strip of the implant layouts follows as well.
  if (tLayoutManager) tLayoutManager->RefreshMadeImplantTables();
}

void TfrmMainForm::UpdateObjectRow(TObject3D* object) {
  if (implantToolBox) implantToolBox->RefreshObject(object);
  if (tLayoutManager) tLayoutManager->RefreshMadeImplantTables();
}

void TfrmMainForm::startNerveWizard() {
  if (tLayoutManager) tLayoutManager->StartSideWizard(_WIZARD_DENTAL_NERVE);
}
