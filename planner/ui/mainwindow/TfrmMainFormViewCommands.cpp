// TfrmMainForm: the view commands the layout switch calls.
#include "TfrmMainForm.h"

#include "Ui_TfrmMainFormClass.h"

void TfrmMainForm::Set3DButtonsVisibility(int visible, int /*showTools*/) {
  // The buttons' tools come with the view commands; the strip itself shows or hides here.
  if (ui && ui->vl3DPnlButtons) ui->vl3DPnlButtons->setVisible(visible != 0);
}
