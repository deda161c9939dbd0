// What the digital waxup answers the freeform tools, the contact computation, the insert
// direction tool and the object tree, step by step.  Ids that no longer resolve are left out.
#include "xDigitalWaxupReconstruction.h"

#include "xContactPairs.h"
#include "xMeshLabel.h"

// The base is read from the member and not through GetDenture(), so asking at step 6 does not make
// a denture as a side effect. The crowns come first in the list and the base last; a missing base
// or merged waxup leaves no null entry.
xReconstruction::ObjectList xDigitalWaxupReconstruction::GetFreeformObjects() {
  ObjectList objects;
  if (GetWizardStep() == 6) {
    objects = ObjectsOf(CrownMergedId);
    if (xVisualObject* base = denture ? denture->GetDentureBase() : nullptr) objects.push_back(base);
  } else if (GetWizardStep() == 7) {
    if (xVisualObject* merged = GetMergedWaxup()) objects.push_back(merged);
  }
  return objects;
}

// The three steps exclude each other, so at most one of them fills the list; at other steps
// PairsWithAntagonist gets an empty one.
std::shared_ptr<xContactPairs> xDigitalWaxupReconstruction::GetContactPairs() {
  ObjectList objects;
  if (GetWizardStep() == 2) objects = ObjectsOf(CrownId);
  if (GetWizardStep() == 6) objects = ObjectsOf(CrownMergedId);
  if (GetWizardStep() == 7)
    if (xVisualObject* merged = GetMergedWaxup()) objects.push_back(merged);
  return PairsWithAntagonist(objects);
}

// Meshes are appended and what out already holds stays. Step 7 disregards kind, as one merged mesh
// stands for all crowns.
void xDigitalWaxupReconstruction::GetCrownMeshes(ObjectList& out, int kind) {
  if (GetWizardStep() == 6) return xCrownBridgeMockupReconstruction::GetCrownMeshes(out, kind);
  if (GetWizardStep() == 7)
    if (xVisualObject* merged = GetMergedWaxup()) out.push_back(merged);
}

xReconstruction::ObjectList xDigitalWaxupReconstruction::GetInsertDirectionObjects() {
  return GetWizardStep() == 4 ? ObjectsOf(CrownId) : ObjectList{};
}

// The denture's ids are handed on unchecked, which includes the -1 that DeleteDentureBase and
// PreviousStep leave behind.
xObjectsGroup::Entries xDigitalWaxupReconstruction::GetObjectGroups() const {
  std::vector<int> created{BlockoutSurfaceId, BlockoutModelId};
  std::vector<int> results;
  if (denture) {
    created.push_back(denture->GetDentureBaseId());
    results.push_back(denture->GetDigitalWaxupId());
  }
  return GroupsWith(created, results);
}
