#include "xDigitalWaxupReconstruction.h"

#include "xMeshLabel.h"

xDenture* xDigitalWaxupReconstruction::GetDenture() {
  if (!denture && !GetTeeth().empty()) {
    denture = std::make_unique<xDenture>();
    // The model of the teeth's jaw, looked up at each call.
    denture->ModelProvider = [this] { return FindObjectByType(0, GetJaw()); };
  }
  return denture.get();
}

bool xDigitalWaxupReconstruction::HasDentureBase() {
  xDenture* held = GetDenture();
  return held && held->GetDentureBase();
}

bool xDigitalWaxupReconstruction::CreateDentureBase(const xDentureParameters& values, vtkPoints* outline) {
  xDenture* held = GetDenture();
  if (!held) return false;
  const std::shared_ptr<xMeshLabel> base = held->CreateDentureBase(values, outline);
  if (!base) return false;
  held->SetDentureBaseId(base->GetId());
  AddObjectAndSelect(base);
  return true;
}

void xDigitalWaxupReconstruction::DeleteDentureBase() {
  xDenture* held = GetDenture();
  if (!held) return;
  DeleteObject(held->GetDentureBaseId());
  held->SetDentureBaseId(-1);
  held->ResetVolumes();
}
