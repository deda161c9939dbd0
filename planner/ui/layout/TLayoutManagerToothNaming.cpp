// TLayoutManager: the current implant of the tooth-naming step.  The chart's click names the
// implant being named (`namingImplant`); this keeps that implant the selected one, moves on to
// the next implant without a number after each tooth and tells the panel.
#include "TLayoutManager.h"

#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TLayoutType.h"
#include "TVLMaxillaMandible.h"
#include "TVLSelectToothWidget.h"
#include "TRenderWindow.h"
#include "TfrmMainForm.h"
#include "xMarker.h"

TImplant* TLayoutManager::LiveNamingImplant() const {
  TItem3DCollection* items = frmmainform ? frmmainform->GetItem3DCollection() : nullptr;
  // The pointer is only compared until the collection says it still holds the implant.
  if (!items || !namingImplant || items->IndexOf(namingImplant) < 0 || namingImplant->IsDeleted()) return nullptr;
  return namingImplant;
}

void TLayoutManager::BeginToothNaming() {
  TItem3DCollection* items = frmmainform ? frmmainform->GetItem3DCollection() : nullptr;
  if (!items) return;
  // The implant chosen before stays current while it still lacks its number.
  TImplant* current = LiveNamingImplant();
  if (!current || current->GetToothNumber() != 0) current = items->NextImplantWithoutToothNumber(nullptr);
  if (current) SetNamingImplant(current);
  else ShowNamingState();
}

void TLayoutManager::SetNamingImplant(TImplant* implant) {
  TItem3DCollection* items = frmmainform ? frmmainform->GetItem3DCollection() : nullptr;
  if (!items || !implant || items->IndexOf(implant) < 0) return;
  // The current implant is the selected one: the views and the "Selected implant" box show it.
  if (!items->SelectItem(implant, 0)) frmmainform->ShowSelectedImplant();
  namingImplant = implant;
  if (maxillaMandible) maxillaMandible->RepaintChart();
  ShowNamingState();
}

void TLayoutManager::NameNextImplant() {
  TItem3DCollection* items = frmmainform ? frmmainform->GetItem3DCollection() : nullptr;
  if (!items) return;
  if (TImplant* next = items->NextImplantWithoutToothNumber(LiveNamingImplant())) {
    SetNamingImplant(next);
    return;
  }
  // Every implant has its tooth: a further chart click renames none until one is chosen again.
  namingImplant = nullptr;
  ShowNamingState();
}

void TLayoutManager::ShowNamingState() {
  if (!selectToothWidget || !frmmainform) return;
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  const TImplant* current = LiveNamingImplant();
  const bool allNamed = items && items->AllImplantsHaveToothNumbers();
  selectToothWidget->ShowCurrentImplant(current != nullptr, current ? current->GetName() : QString(), allNamed);
  // In the 3D view the current implant's number stands out from the others.
  bool changed = false;
  for (int i = 0; items && i < items->GetCount(); ++i) {
    auto* implant = dynamic_cast<TImplant*>(items->GetItem(i));
    xMarker* marker = implant ? implant->GetToothMarker() : nullptr;
    const bool emphasis = implant == current && currentLayoutType == _WIZARD_TOOTH_NUMBERS;
    if (!marker || marker->IsLabelEmphasised() == emphasis) continue;
    marker->SetLabelEmphasis(emphasis);
    changed = true;
  }
  if (changed)
    if (TRenderWindow* window = frmmainform->GetRenderWindow()) window->RequestRender(1);
}
