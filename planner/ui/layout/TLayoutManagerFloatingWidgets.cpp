// TLayoutManager: the floating object tool panel.
#include "TLayoutManager.h"

#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"

void TLayoutManager::CloseImplantOptions() {
  objectToolbarVisible = 0;
  if (frmmainform && frmmainform->ui && frmmainform->ui->pnlObjectToolbar) frmmainform->ui->pnlObjectToolbar->hide();
}
