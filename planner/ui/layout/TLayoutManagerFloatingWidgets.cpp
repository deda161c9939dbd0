// TLayoutManager: the object tool panel (the implant table strip and the implant tool box).
#include "TLayoutManager.h"

#include "TImplantToolBox.h"
#include "TImplantToolbar.h"
#include "TMainToolbar.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"

void TLayoutManager::CloseImplantOptions() {
  objectToolbarVisible = 0;
  // A strip the tool box docked into closes for good; one the implant layouts dock for their own
  // table is theirs to keep.
  if (!implantTableDockedByLayout) implantTableDocked = 0;
  if (frmmainform && frmmainform->ui && frmmainform->ui->pnlObjectToolbar) frmmainform->ui->pnlObjectToolbar->hide();
  if (!frmmainform) return;
  if (frmmainform->mainToolbar) TMainToolbar::SetCheckedSilently(frmmainform->mainToolbar->ObjectToolbarToggle(), false);
  // The tool box goes with the panel: a floating one would otherwise stay over a layout that
  // closed the object tables.
  if (frmmainform->implantToolBox) frmmainform->implantToolBox->Toolbar()->HideFloatingToolBox();
}
