// What the mock-up, digital waxup and denture show at each step: the imported antagonist, gingiva
// and model, the blockout surface and blockout model, the placed teeth and the denture's meshes.
// Objects a step does not name are left as they are; objects that no longer resolve are skipped.
// A jaw without a blockout model (a project saved before it was kept) shows its model where the
// blockout model would be, as its landmarks lie on it.
#include "xCADRuntime.h"
#include "xCrownBridgeMockupReconstruction.h"
#include "xDentureReconstruction.h"
#include "xDigitalWaxupReconstruction.h"
#include "xDocument.h"
#include "xLandmarkBlockout.h"
#include "xMeshLabel.h"
#include "xStepLook.h"
#include "xToothInfo.h"
#include "xVolumeLabel.h"

namespace {

constexpr int kAntagonistKind = kStepAntagonistKind;
constexpr int kGingivaKind = kStepGingivaKind;
using Look = xStepLook;

constexpr Look kShown{1.0, true};
constexpr Look kHidden{1.0, false};

void Apply(xVisualObject* object, Look look) { xReconstruction::SetObjectOpacityVisibility(object, look.opacity, look.shown); }

// The jaw's model, its blockout surface and its blockout model (or the model in its stead).
void ApplyJaw(xVisualObject* model, xBlockoutReconstruction* blockout, Look modelLook, Look surface, const Look* bm) {
  xMeshLabel* blocked = blockout ? FindBlockoutModel(*blockout) : nullptr;
  Apply(model, bm && !blocked ? *bm : modelLook);
  if (!blockout) return;
  Apply(blockout->GetBlockoutSurface(), surface);
  if (bm) Apply(blocked, *bm);
}

}  // namespace

void xCrownBridgeMockupReconstruction::ApplyLandmarkStepLooks(int step, double teethOpacity) {
  xVisualObject* antagonist = FindObjectByType(kAntagonistKind, -1);
  xVisualObject* gingiva = FindObjectByType(kGingivaKind, -1);
  xVisualObject* model = FindObjectByType(0, -1);
  if (step == 0) {
    Apply(antagonist, kHidden);
    Apply(gingiva, kHidden);
    ApplyJaw(model, this, kShown, kShown, nullptr);
  } else if (step == 1) {
    Apply(antagonist, kHidden);
    Apply(gingiva, kHidden);
    ApplyJaw(model, this, kHidden, kHidden, &kShown);
  } else {
    Apply(antagonist, kShown);
    Apply(gingiva, {0.5, true});
    ApplyJaw(model, this, {0.5, false}, kHidden, &kShown);
    SetObjectsOpacityVisibility(CrownId, teethOpacity, true);
  }
}

void xCrownBridgeMockupReconstruction::ApplyStepVisibility(int step) {
  if (step < 0 || step > 10) return;
  if (step <= 2) return ApplyLandmarkStepLooks(step, 1.0);
  // From "Modelation" on the work stands on the blockout model; the crowns give way to their
  // modelation crowns, these to the bridges or shrinks made from them.
  xVisualObject* antagonist = FindObjectByType(kAntagonistKind, -1);
  xVisualObject* gingiva = FindObjectByType(kGingivaKind, -1);
  if (step == 3) {
    Apply(antagonist, kShown);
    Apply(gingiva, {0.5, true});
  } else {
    Apply(antagonist, kHidden);
    Apply(gingiva, kHidden);
  }
  ApplyJaw(FindObjectByType(0, -1), this, kHidden, kHidden, &kShown);
  SetObjectsOpacityVisibility(CrownId, 1.0, false);
  SetObjectsOpacityVisibility(CrownMergedId, 1.0, step == 3 || step == 5);
  if (step == 4) SetIdListOpacityVisibility(BridgeMergedIds, 1.0, true);
  if (step == 6 || step == 9) SetIdListOpacityVisibility(UnitBridgeIds, 1.0, true);
  if (step < 7) return;
  for (const xCrownShrink* shrink : GetCrownShrinkList()) {
    SetObjectOpacityVisibilityById(shrink->CrownShrinkId, 1.0, step == 7);
    SetObjectOpacityVisibilityById(shrink->ShrinkedId, 1.0, step == 8 || step == 10);
  }
}

void xDigitalWaxupReconstruction::ApplyStepVisibility(int step) {
  if (step < 0 || step > 7) return;
  if (step <= 2) return ApplyLandmarkStepLooks(step, 1.0);
  xVisualObject* base = denture ? denture->GetDentureBase() : nullptr;
  if (step <= 6) {
    // Steps 3-5 keep the antagonist's place in the scene without hiding the teeth behind it.
    ApplyLandmarkStepLooks(2, step == 3 ? 0.5 : 1.0);
    if (step != 6) Apply(FindObjectByType(kAntagonistKind, -1), {0.0, true});
    // The modelation works on the modelation crowns, which stand where the placed teeth stood.
    if (step == 6) {
      SetObjectsOpacityVisibility(CrownId, 1.0, false);
      SetObjectsOpacityVisibility(CrownMergedId, 1.0, true);
    }
    Apply(base, kShown);
    return;
  }
  Apply(FindObjectByType(kAntagonistKind, -1), kHidden);
  Apply(FindObjectByType(kGingivaKind, -1), kHidden);
  ApplyJaw(FindObjectByType(0, -1), this, kHidden, kHidden, &kShown);
  SetObjectsOpacityVisibility(CrownId, 1.0, false);
  SetObjectsOpacityVisibility(CrownMergedId, 1.0, false);
  Apply(base, kHidden);
  Apply(denture ? denture->GetDigitalWaxup() : nullptr, kShown);
}

void xDentureReconstruction::ApplyStepVisibility(int step) {
  if (step < 0 || step > 8) return;
  for (int jaw : {0, 1}) {
    xVisualObject* model = FindObjectByType(0, jaw);
    if (step == 0)
      ApplyJaw(model, GetBlockout(jaw), kShown, kShown, nullptr);
    else
      ApplyJaw(model, GetBlockout(jaw), kHidden, kHidden, &kShown);
  }
  if (step >= 3)
    for (const auto& entry : dentures) {
      Apply(entry.second->GetDentureBase(), kShown);
      if (step == 8) SetObjectOpacityVisibilityById(entry.second->GetDentureCopedId(), 1.0, false);
    }
  if (step < 2) return;
  if (step != 8) return SetObjectsOpacityVisibility(GetToothMeshIds(), step == 3 ? 0.5 : 1.0, true);
  // The finished denture shows each tooth's reduced crown in place of the tooth.
  for (const auto& tooth : GetTeeth()) {
    const auto placed = GetToothMeshIds().find(tooth->GetId());
    if (placed == GetToothMeshIds().end()) continue;
    const auto found = dentures.find(tooth->IsMaxilla() ? 1 : 0);
    const int reduced = found == dentures.end() ? -1 : found->second->GetReducedCrownIds().value(tooth->GetId(), -1);
    if (reduced >= 0 && GetDocument() && GetDocument()->FindObject(reduced)) {
      SetObjectOpacityVisibilityById(reduced, 1.0, true);
      SetObjectOpacityVisibilityById(placed->second, 1.0, false);
    } else {
      SetObjectOpacityVisibilityById(placed->second, 1.0, true);
    }
  }
}
