// TfrmMainForm: the CAD menu's "Tooth Segmentation": the CAD module's project page (the module
// starts with it when it is not running) shows the slice views with the tooth tool, whose
// settings and buttons the page's active-tool panel lists.
#include "TfrmMainForm.h"

#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "xKelmoCAD.h"

#include <QMessageBox>

void TfrmMainForm::StartToothSegmentation() {
  if (!tLayoutManager) return;
  xKelmoCAD& cad = xKelmoCAD::Instance();
  if (tLayoutManager->GetLayoutType() != _CAD_PROJECT_SETUP || !cad.IsCreated())
    tLayoutManager->SetLayoutType(_CAD_PROJECT_SETUP);
  if (!cad.StartToothSegmentation())
    QMessageBox::information(this, tr("Tooth Segmentation"),
                             tr("Tooth segmentation needs a CT volume in the CAD module. Load a CT first."));
}
