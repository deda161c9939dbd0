// TLayoutManager: the selected-implant panel of the implant layouts.
#include "TLayoutManager.h"

#include "TImplant.h"
#include "TImplantPreview.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"

#include <QLabel>

void TLayoutManager::UpdateImplantPanel(TImplant* implant) {
  // The panel shows the implant: the preview fills company, model and size, and the titles read
  // as for an implant (a sleeve shown before relabels them).  The sleeve and guide-tool pages of
  // the panel come with the implant commands.
  if (!implant || !frmmainform) return;
  if (frmmainform->implantPreview) frmmainform->implantPreview->ShowImplant(implant);
  Ui_TfrmMainFormClass* ui = frmmainform->ui;
  if (!ui || !ui->selectedImplantLbl) return;
  ui->selectedImplantLbl->setText(tr("Selected implant"));
  ui->companyTitle->setText(tr("Company:"));
  ui->implantTitle->setText(tr("Implant:"));
  ui->sizeTitle->setText(tr("Size:"));
  ui->measurementLbl->show();
  ui->implantInfoLbl->show();
}
