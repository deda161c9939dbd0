// Readiness checks, the clear and delete operations each backward step runs, and the small record
// operations the steps and the variants share.  Every operation deletes only objects whose ids
// the record keeps, skips ids that no longer resolve, and looks the per-tooth maps up without
// adding entries: an entry made by a lookup would carry id 0, which a later rollback would delete.
#include "xCrownBridgeReconstruction.h"

#include "xCrownBottom.h"

#include "xAbutmentParametric.h"
#include "xCADRuntime.h"
#include "xMarginPathTracer.h"
#include "xDocument.h"
#include "xMeshLabel.h"
#include "xOverpressReconstruction.h"

namespace {

xVisualObject* Find(int id) {
  xDocument* document = GetDocument();
  return document ? document->FindObject(id) : nullptr;
}

}  // namespace

bool xCrownBridgeReconstruction::AreCrownBottomsDone() {
  if (CrownBottoms.empty()) return false;
  for (const auto& entry : CrownBottoms)
    if (!entry.second || !entry.second->IsBuilt()) return false;
  return true;
}

bool xCrownBridgeReconstruction::AreShrinksDone() {
  if (CrownShrinks.empty()) return false;
  for (const auto& entry : CrownShrinks)
    if (!entry.second || !entry.second->IsDone()) return false;
  return true;
}

bool xCrownBridgeReconstruction::AreConnectorsDefined() {
  if (ConnectorsModify) return true;
  for (const auto& connector : Connectors)
    if (connector && connector->IsEnabled()) return false;
  return true;
}

void xCrownBridgeReconstruction::ClearEmergencyProfiles() {
  for (const auto& entry : CrownBottoms)
    if (entry.second) entry.second->SetEmergencyProfile(nullptr);
}

void xCrownBridgeReconstruction::DeleteEmergencyProfileObjects() {
  for (const auto& entry : CrownBottoms) {
    if (!entry.second || !entry.second->EmergencyProfile) continue;
    xEmergencyProfile& profile = *entry.second->EmergencyProfile;
    DeleteObject(profile.GetCreatedId());
    profile.SetCreatedId(-1);
  }
}

void xCrownBridgeReconstruction::ClearAreaScalars() { AreaScalars.clear(); }

void xCrownBridgeReconstruction::DeleteUnitBridges() {
  for (std::int32_t id : UnitBridgeIds) DeleteObject(id);
  UnitBridgeIds.clear();
}

void xCrownBridgeReconstruction::DeleteMergedBridges() {
  for (std::int32_t id : BridgeMergedIds) DeleteObject(id);
  BridgeMergedIds.clear();
}

void xCrownBridgeReconstruction::ClearConnectors() {
  Connectors.clear();
  ConnectorsModify = false;
}

void xCrownBridgeReconstruction::DeleteCrownBottomObjects() {
  for (const auto& entry : CrownBottoms) {
    if (!entry.second) continue;
    xCrownBottom& bottom = *entry.second;
    DeleteObject(bottom.CreatedId);
    DeleteObject(bottom.MinimalThicknessId);
    bottom.MinimalThicknessId = -1;
    bottom.CreatedId = -1;
    bottom.ResetWorkMeshes();
  }
}

void xCrownBridgeReconstruction::DeleteShrunkCrownObjects() {
  for (const auto& tooth : GetTeeth()) {
    const auto found = CrownShrinks.find(tooth->GetId());
    if (found == CrownShrinks.end() || !found->second) continue;
    DeleteObject(found->second->ShrinkedId);
    found->second->ShrinkedId = -1;
  }
}

void xCrownBridgeReconstruction::ClearBottomMergeMeshes() {
  for (const auto& entry : CrownBottoms)
    if (entry.second) entry.second->ClearMergeMeshes();
}

void xCrownBridgeReconstruction::DeleteMergedCrowns() {
  for (const auto& entry : GetCrownBottoms())
    if (entry.second) entry.second->MergedId = -1;
  DeleteObjectsOfMap(CrownMergedId);
}

void xCrownBridgeReconstruction::DeleteShrinks() {
  for (const auto& entry : CrownShrinks)
    if (entry.second) DeleteObject(entry.second->CrownShrinkId);
  CrownShrinks.clear();
}

void xCrownBridgeReconstruction::ClearCrownBottoms() {
  for (const auto& entry : CrownBottoms)
    if (entry.second) entry.second->ReleaseBottomData();
  CrownBottoms.clear();
}

void xCrownBridgeReconstruction::ClearCurvature() { curvature.reset(); }

void xCrownBridgeReconstruction::DeleteOverpress() {
  if (!Overpress) return;
  Overpress->ClearObjects();
  Overpress.reset();
}

void xCrownBridgeReconstruction::DeleteCrowns() {
  DeleteTeethChain();
  for (const auto& entry : CrownBottoms)
    if (entry.second) entry.second->CrownId = -1;
  DeleteObjectsOfMap(CrownId);
}

void xCrownBridgeReconstruction::RemovePonticMarginLines() {
  for (const auto& tooth : GetTeeth())
    if (tooth->IsPontic()) tooth->RemoveMarginLine(0);
}

void xCrownBridgeReconstruction::RecentreCrowns() {
  for (const auto& entry : CrownId)
    if (auto* crown = dynamic_cast<xMeshLabel*>(Find(entry.second))) crown->ResetPivot();
}

void xCrownBridgeReconstruction::TakeCrownBottoms(std::map<int, std::shared_ptr<xCrownBottom>>& bottoms) {
  for (auto& entry : bottoms) CrownBottoms[entry.first] = std::move(entry.second);
}

std::set<int> xCrownBridgeReconstruction::BuildBottoms(bool anticipate, bool booleanMerge, bool removeBoundary) {
  std::set<int> refused;
  for (const auto& entry : GetCrownBottoms())
    if (!entry.second->Merge(anticipate, booleanMerge, removeBoundary) && entry.second->MergeRefusalTold())
      refused.insert(entry.first);
  return refused;
}

void xCrownBridgeReconstruction::RestoreMergedCrowns() {
  for (const auto& entry : GetCrownBottoms()) entry.second->RefreshMergedLabel();
}

void xCrownBridgeReconstruction::SaveResultCopies() {
  for (xMeshLabel* result : GetResultMeshes()) result->StoreRestorePoint();
}

void xCrownBridgeReconstruction::RestoreResultCopies() {
  for (xMeshLabel* result : GetResultMeshes()) result->RevertToRestorePoint();
}

void xCrownBridgeReconstruction::CopyCreatedDirections() {
  for (const auto& entry : CrownBottoms)
    if (entry.second) entry.second->CopyInsertDirectionToMinimalThickness();
}
