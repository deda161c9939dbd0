// Taking tooth names off implants in the tooth-naming step: the chart's click on an occupied
// tooth, or the panel's delete button for the selected implant.
#include "TfrmMainForm.h"

#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TRenderWindow.h"
#include "ToothNumbering.h"
#include "Ui_TfrmMainFormClass.h"

#include <QPushButton>

void TfrmMainForm::removeToothName(QString chartLabel) {
  if (!tItem3DCollection) return;
  bool changed = false;
  for (int i = 0; i < tItem3DCollection->GetCount(); ++i) {
    auto* implant = dynamic_cast<TImplant*>(tItem3DCollection->GetItem(i));
    if (!implant || implant->IsDeleted() || !implant->IsNamed()) continue;
    // The tooth clicked names its own implant, whichever one is selected; names written in
    // either numbering are compared as chart labels.
    const bool match = chartLabel.isEmpty() ? implant->IsSelected() != 0
                                            : ChartLabelFromToothName(implant->GetName()) == chartLabel;
    if (!match) continue;
    implant->SetNamed(false);
    implant->SetName(QString());
    implant->SetToothPosition(QString());
    implant->SetToothNumber(0);
    implant->SetToothMarker(0);
    changed = true;
  }
  if (changed) {
    if (TRenderWindow* window = GetRenderWindow()) window->Render();
  }
  if (tLayoutManager) tLayoutManager->MarkOccupiedTeeth();
  if (ui && ui->nextVLBtn) ui->nextVLBtn->setEnabled(tItem3DCollection->AllImplantsHaveToothNumbers());
}
