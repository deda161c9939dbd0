// Taking tooth names off implants in the tooth-naming step: the chart's click on an occupied
// tooth, or the panel's delete button for the selected implant; and choosing the implant to name
// by a click on its number in the 3D view.
#include "TfrmMainForm.h"

#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TRenderWindow.h"
#include "ToothNumbering.h"
#include "TWidget3D.h"
#include "Ui_TfrmMainFormClass.h"

#include <QPushButton>

void TfrmMainForm::removeToothName(QString chartLabel) {
  if (!tItem3DCollection) return;
  bool changed = false;
  TImplant* freed = nullptr;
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
    freed = implant;
  }
  if (changed) {
    RefreshImplantTable();
    if (TRenderWindow* window = GetRenderWindow()) window->Render();
  }
  if (tLayoutManager) tLayoutManager->MarkOccupiedTeeth();
  if (ui && ui->nextVLBtn) ui->nextVLBtn->setEnabled(tItem3DCollection->AllImplantsHaveToothNumbers());
  // The implant freed has no number left to click in the 3D view: it is the current one, and
  // the next tooth clicked names it again.
  if (freed && tLayoutManager && GetLayoutType() == _WIZARD_TOOTH_NUMBERS) tLayoutManager->SetNamingImplant(freed);
}

bool TfrmMainForm::PressToothNumberLabel(const TWidget3DPress& press) {
  if (!tLayoutManager || !tItem3DCollection || !view3D_ || GetLayoutType() != _WIZARD_TOOTH_NUMBERS) return false;
  int x = 0, y = 0;
  view3D_->WidgetToDisplay(press.position, x, y);
  TImplant* implant = tItem3DCollection->FindImplantByToothLabel(x, y);
  if (!implant) return false;
  SelectSceneObject(implant, 0);
  if (TRenderWindow* window = GetRenderWindow()) window->Render();
  return true;
}
