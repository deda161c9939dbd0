// What the scan-abutment reconstructions show and group at their first steps: the implant parts
// at "Teeth Placement" (the supports also at "Bottom Margin"), the scan with the scan bodies while
// the markers are registered, then the model, gingiva and support bottoms as the emergence
// profiles are found; kind 4's later steps are in xScanAbutmentSharedStepVisibility.cpp.  Objects
// a step does not name are left as they are; ids that no longer resolve are skipped.
#include "xScanAbutmentReconstruction.h"

#include "xBottomSurface.h"
#include "xCADRuntime.h"
#include "xComputeContact.h"
#include "xContactPairs.h"
#include "xDocument.h"
#include "xMeshLabel.h"
#include "xStepLook.h"

namespace {

constexpr int kScanMarkerKind = 66;

}  // namespace

void xScanAbutmentReconstruction::ApplyImplantPartsVisibility(int step) {
  const bool placement = step == 1;
  for (const std::map<int, int>* ids : {&CrownId, &MarkerId, &ImplantId, &ScrewId})
    SetObjectsOpacityVisibility(*ids, 1, placement);
  SetObjectsOpacityVisibility(SupportId, 1, step == 1 || step == 2);
}

void xScanAbutmentReconstruction::ApplyScanAbutmentStepVisibility(int step) {
  xVisualObject* gingiva = FindObjectByType(kStepGingivaKind, -1);
  xVisualObject* model = FindObjectByType(0, -1);
  const auto Imported = [&](xStepLook antagonist, xStepLook gum, xStepLook jaw, bool scan) {
    SetObjectOpacityVisibility(FindObjectByType(kStepAntagonistKind, -1), antagonist.opacity, antagonist.shown);
    SetObjectOpacityVisibility(gingiva, gum.opacity, gum.shown);
    SetObjectOpacityVisibility(model, jaw.opacity, jaw.shown);
    SetObjectOpacityVisibility(FindObjectByType(kScanMarkerKind, -1), 1, scan);
  };
  const auto Bottoms = [this] {
    for (const auto& entry : SupportBottoms)
      if (entry.second) {
        SetObjectOpacityVisibilityById(entry.second->CreatedId, 1, true);
        SetObjectOpacityVisibilityById(entry.second->MinimalThicknessId, 0.5, true);
      }
  };
  const xStepLook hidden{1, false}, shown{1, true}, half{0.5, true};
  switch (step) {
    case 0:
      Imported(hidden, hidden, hidden, true);
      break;
    case 1:
      Imported(shown, half, half, false);
      break;
    case 2:
      Imported(hidden, hidden, hidden, false);
      break;
    case 3:
      Imported(hidden, shown, shown, false);
      Bottoms();
      break;
    case 4:
      // Without a gingiva the model stands in for it.
      Imported(hidden, half, gingiva ? hidden : half, false);
      Bottoms();
      break;
    default:
      break;
  }
}

void xScanAbutmentReconstruction::ApplyStepVisibility(int step) {
  if (!IsScanAbutmentKind() || GetDelegate()) {
    xBarCustomAbutmentReconstruction::ApplyStepVisibility(step);
    return;
  }
  ApplyImplantPartsVisibility(step);
  if (step <= kFirstSharedStep)
    ApplyScanAbutmentStepVisibility(step);
  else
    ApplySharedStepVisibility(step);
}

void xScanAbutmentReconstruction::AppendToothParts(int toothId, xObjectsGroup::Objects& objects) const {
  for (const std::map<int, int>* ids : {&MarkerId, &ScrewId, &SupportId, &ImplantId})
    if (const auto found = ids->find(toothId); found != ids->end()) AppendObjectById(objects, found->second, 0);
}

int xScanAbutmentReconstruction::GetActiveAreaType() const {
  if (!IsScanAbutmentKind() || GetDelegate()) return xBarCustomAbutmentReconstruction::GetActiveAreaType();
  if (wizardStep != 3 && wizardStep != 4) return kScanMarkerKind;
  return FindObjectByType(kStepGingivaKind, -1) ? kStepGingivaKind : 0;
}

bool xScanAbutmentReconstruction::IsEmergencyProfileStep() {
  return IsScanAbutmentKind() ? false : xBarCustomAbutmentReconstruction::IsEmergencyProfileStep();
}

void xScanAbutmentReconstruction::PairWithAntagonist(xContactPairs& pairs, const std::vector<int>& ids) const {
  // A missing antagonist pairs nothing; ids that do not resolve are skipped.
  xVisualObject* antagonist = FindObjectByType(kStepAntagonistKind, -1);
  if (!antagonist) return;
  for (const int id : ids)
    if (xMeshLabel* mesh = FindDocumentMesh(id)) pairs.AddPair(mesh, antagonist);
}

std::vector<int> xScanAbutmentReconstruction::IdsOf(const std::map<int, int>& map) {
  std::vector<int> ids;
  for (const auto& entry : map) ids.push_back(entry.second);
  return ids;
}

void xScanAbutmentReconstruction::SetContacts(bool enabled) {
  xDocument* document = GetDocument();
  auto* contact = document ? dynamic_cast<xComputeContact*>(document->GetComputeContact()) : nullptr;
  if (!contact) return;
  contact->SetContactSource(GetContactPairs(), false);
  contact->SetEnabled(nullptr, enabled);
}

std::shared_ptr<xContactPairs> xScanAbutmentReconstruction::GetContactPairs() {
  if (!IsScanAbutmentKind() || HasOwnWorkflow()) return xBarCustomAbutmentReconstruction::GetContactPairs();
  auto pairs = std::make_shared<xContactPairs>();
  // The placed library teeth against the antagonist.
  if (wizardStep == 1) PairWithAntagonist(*pairs, IdsOf(CrownId));
  return pairs;
}

void xScanAbutmentReconstruction::UpdateContacts() {
  if (!IsScanAbutmentKind() || HasOwnWorkflow()) {
    xBarCustomAbutmentReconstruction::UpdateContacts();
    return;
  }
  SetContacts(wizardStep == 1);
}
