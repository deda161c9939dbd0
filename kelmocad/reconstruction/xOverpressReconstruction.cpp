/*
 * Keeps the closed crowns of an overpress follow-up, merges touching ones into bridges when the
 * modelation is left, and deletes those bridges on going back. CrownId maps a tooth's id to a
 * document mesh id and BridgeMergedIds lists the merged meshes; both hold ids, so the mesh queries
 * look each one up and skip what no longer resolves. Once BridgeMergedIds has entries, the result
 * and cut-tool queries turn from crowns to bridges, while GetStepMeshes goes by wizardStep
 * instead.
 */
#include "xOverpressReconstruction.h"

#include "xMeshLabel.h"
#include "xToothInfo.h"

#include <QCoreApplication>

namespace {

constexpr int kOverpressKind = 21;

}  // namespace

xOverpressReconstruction::xOverpressReconstruction()
    : xOverpressFollowUp(QStringLiteral("OverpressReconstruction"), kOverpressKind) {}

xOverpressReconstruction::xOverpressReconstruction(QString name_, QString guid, int type_)
    : xOverpressFollowUp(QStringLiteral("OverpressReconstruction"), type_) {
  name = std::move(name_);
  teethLibraryGuid = std::move(guid);
}

std::vector<xMeshLabel*> xOverpressReconstruction::GetOverpressCrowns() const {
  std::vector<xMeshLabel*> crowns;
  for (const auto& entry : CrownId)
    if (xMeshLabel* crown = FindDocumentMesh(entry.second)) crowns.push_back(crown);
  return crowns;
}

bool xOverpressReconstruction::CanLeaveBlockout(QString& message) {
  // Ids left in CrownId by deleted meshes do not count, because GetOverpressCrowns returns only
  // crowns that resolve. The message is written on refusal alone.
  if (!GetOverpressCrowns().empty()) return true;
  message = QCoreApplication::translate("xOverpressReconstruction", "Crowns have to be initialized first.");
  return false;
}

void xOverpressReconstruction::FinishModelation() {
  // The modelled crowns become the framework's bridges, which the freeform step finishes.
  MergeTouchingCrownsOf(CrownId, true);
}

void xOverpressReconstruction::UndoFinishModelation() {
  for (std::int32_t id : BridgeMergedIds)
    if (FindDocumentMesh(id)) DeleteObject(id);
  // Emptying the list matters as much as deleting the meshes: GetResultMeshes and GetCrownMeshes
  // test the ids, not the meshes, so leftover ids would keep them from returning to the closed
  // crowns.
  BridgeMergedIds.clear();
}

std::vector<xMeshLabel*> xOverpressReconstruction::GetMergedBridges() const {
  std::vector<xMeshLabel*> bridges;
  for (std::int32_t id : BridgeMergedIds)
    if (xMeshLabel* bridge = FindDocumentMesh(id)) bridges.push_back(bridge);
  return bridges;
}

std::vector<xMeshLabel*> xOverpressReconstruction::GetStepMeshes() const {
  return wizardStep == 2 ? GetMergedBridges() : GetOverpressCrowns();
}

void xOverpressReconstruction::GetCrownMeshes(ObjectList& out, int kind) {
  if (!BridgeMergedIds.empty() || !UnitBridgeIds.empty()) {
    xCrownBridgeReconstruction::GetCrownMeshes(out, kind);
    return;
  }
  for (const auto& tooth : GetTeeth()) {
    // For teeth 14, 15 and 16 with 15 a pontic, kind 0 gives the crown of 15, kind 2 those of 14
    // and 16, and another kind all three.
    if ((kind == 0 && !tooth->IsPontic()) || (kind == 2 && tooth->IsPontic())) continue;
    const auto found = CrownId.find(tooth->GetId());
    if (found == CrownId.end()) continue;
    if (xMeshLabel* crown = FindDocumentMesh(found->second)) out.push_back(crown);
  }
}

std::vector<xMeshLabel*> xOverpressReconstruction::GetResultMeshes() {
  if (!BridgeMergedIds.empty()) return GetMergedBridges();
  std::vector<xMeshLabel*> crowns;
  for (const auto& tooth : GetTeeth()) {
    const auto found = CrownId.find(tooth->GetId());
    if (found == CrownId.end()) continue;
    if (xMeshLabel* crown = FindDocumentMesh(found->second)) crowns.push_back(crown);
  }
  return crowns;
}

xObjectsGroup::Entries xOverpressReconstruction::GetObjectGroups() const {
  xObjectsGroup::Entries groups;
  AppendImportedGroup(groups, 0);
  for (const auto& tooth : GetTeeth()) {
    const auto found = CrownId.find(tooth->GetId());
    if (found == CrownId.end()) continue;
    xObjectsGroup::Objects objects;
    AppendObjectById(objects, found->second, 0);
    if (!objects.empty()) groups.push_back({tooth->GetFDIName() + QStringLiteral(" - Overpress"), std::move(objects)});
  }
  xObjectsGroup::Objects created;
  AppendObjectById(created, BlockoutSurfaceId, 0);
  AppendObjectById(created, BlockoutModelId, 0);
  for (std::int32_t id : BridgeMergedIds) AppendObjectById(created, id, 1);
  if (!created.empty())
    groups.push_back({QCoreApplication::translate("xOverpressReconstruction", "Created - Overpress"), std::move(created)});
  return groups;
}

void xOverpressReconstruction::ClearModelledObjects() {
  DeleteObjectsOfMap(CrownId);
  DeleteObjectsOfMap(CrownMergedId);
}
