// The waxup crowns on abutments: the hand-over from the waxup bridge, the waxup they start from,
// and what the tools and the object tree are given per step.
#include "xCrownBridgeWaxupAbutmentReconstruction.h"

#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xCrownBottom.h"
#include "xEmergencyProfile.h"
#include "xLineSelection.h"
#include "xMarginLine.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xOverpressWaxupReconstruction.h"
#include "xPointSequences.h"
#include "xToothInfo.h"

#include <QCoreApplication>

#include <vtkNew.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// The kind alone does not pick out the hand-over: GetWaxupObject also compares ids, since the
// record's own merged waxup may carry the same kind.
constexpr int kMergedWaxupKind = 67;

void Log(const QString& text) {
  if (xCADLog* log = GetCADLog()) log->Write(("CrownBridgeWaxupAbutmentReconstruction: " + text).toStdString());
}

// The site's longest rim as margin points (none for a closed site).
std::vector<Vec3f> RimOf(vtkPolyData* mesh) {
  vtkNew<vtkPolyData> loops;
  ExtractBoundaryLoops(mesh, loops);
  std::vector<Vec3f> rim;
  if (loops->GetNumberOfLines() == 0) return rim;
  // A site with several openings gives several loops; a margin is one curve, so just one loop may
  // stay.
  KeepLongestOrShortestLine(loops, false);
  // The points are taken in storage order, not through the line's cell, so the order the two
  // helpers leave is the order the margin will follow.
  for (vtkIdType i = 0; i < loops->GetNumberOfPoints(); ++i) {
    double p[3];
    loops->GetPoint(i, p);
    rim.push_back({static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])});
  }
  return rim;
}

}  // namespace

xCrownBridgeWaxupAbutmentReconstruction::xCrownBridgeWaxupAbutmentReconstruction()
    : xCrownBridgeWaxupReconstruction(QStringLiteral("CrownBridgeWaxupAbutmentReconstruction"), kKind) {}

// The base constructor takes just the element tag and the kind, so the name and the library GUID
// are set afterwards.
xCrownBridgeWaxupAbutmentReconstruction::xCrownBridgeWaxupAbutmentReconstruction(QString name_, QString guid, int type_)
    : xCrownBridgeWaxupReconstruction(QStringLiteral("CrownBridgeWaxupAbutmentReconstruction"), type_) {
  name = std::move(name_);
  teethLibraryGuid = std::move(guid);
}

// The bottoms are gathered in a local map and handed to the child in one call after the last
// tooth. A tooth that a check passes over has no entry, so callers must expect GetCrownBottom to
// give null for it, as GetObjectGroups does.
std::unique_ptr<xCrownBridgeWaxupAbutmentReconstruction> xCrownBridgeWaxupAbutmentReconstruction::CreateFromParent(
    const xCrownBridgeReconstruction& parent, const std::map<int, AbutmentSite>& sites, int mergedWaxupId) {
  // The child works on copies of the teeth: going back from it leaves the parent's margins as they were.
  auto child = std::make_unique<xCrownBridgeWaxupAbutmentReconstruction>(parent.GetName(), parent.GetTeethLibraryGuid(), kKind);
  child->AddTeeth(parent.CopyTeeth());
  const std::map<int, int>& merged = parent.CrownMergedId;
  std::map<int, std::shared_ptr<xCrownBottom>> bottoms;
  for (const auto& tooth : child->GetTeeth()) {
    const auto site = sites.find(tooth->GetId());
    // A tooth without a usable site is passed over silently; a missing rim is logged further down.
    if (site == sites.end() || !site->second.mesh || site->second.mesh->GetNumberOfPolys() == 0) continue;
    // Normalised on a copy, because the sites are const: (0, 0, 2) has length 2 and becomes (0, 0,
    // 1). A zero vector cannot be scaled to length 1 and falls back to +z.
    std::array<double, 3> direction = site->second.direction;
    const double length =
        std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
    if (length > 0.0)
      for (double& c : direction) c /= length;
    else
      direction = {0.0, 0.0, 1.0};
    // A closed site has no rim for a margin to follow: no bottom rather than one without margin.
    const std::vector<Vec3f> rim = RimOf(site->second.mesh);
    if (rim.size() < 3) {
      Log(QStringLiteral("the abutment of tooth %1 has no open rim: no crown bottom").arg(tooth->GetFDIName()));
      continue;
    }
    // The copy's margin line 0 becomes the abutment's rim; the bottom keeps that copy by pointer.
    xMarginLine* margin = tooth->GetMarginLine(0);
    // This comes before the bottom is constructed from the tooth, so the bottom starts with the
    // abutment's rim and not with the margin copied from the parent.
    margin->SetLinePoints(rim);
    float centre[3] = {0.f, 0.f, 0.f};
    // The centre is taken from the margin's own line, not from the raw rim; without a line the
    // undercut origin stays at (0, 0, 0).
    if (margin->GetLine()) ComputePointsCentroid(margin->GetLine()->GetPoints(), centre);
    auto bottom = std::make_shared<xCrownBottom>(site->second.mesh, tooth.get(), parent.GetStitchingOffset());
    if (xMeshLabel* label = bottom->GetBottomLabel()) {
      label->SetUndercutDir(direction.data());
      const double origin[3] = {centre[0], centre[1], centre[2]};
      label->SetUndercutOrigin(origin);
    }
    // A tooth without a merged crown has none: -1, never an id that may name another object.
    const auto crown = merged.find(tooth->GetId());
    bottom->SetCrownId(crown != merged.end() && crown->second >= 0 ? crown->second : -1);
    bottom->DecimateBeforeMilling = false;
    // The abutment's top is the inner surface already: the bottom is complete at once.
    bottom->BuildInitialBottom();
    if (site->second.notchCurve && site->second.notchCurve->GetNumberOfPoints() > 0)
      bottom->SetExternalMillingPath(site->second.notchCurve);
    // The local pointer is empty after this move, so anything more to be set on the bottom belongs
    // above it.
    bottoms[tooth->GetId()] = std::move(bottom);
  }
  child->TakeCrownBottoms(bottoms);
  // Negative ids are dropped: {11: 42, 12: -1} becomes {11: 42}. Tooth 12 then has no entry here,
  // while its bottom stores -1.
  std::map<int, int> crownIds;
  for (const auto& entry : merged)
    if (entry.second >= 0) crownIds[entry.first] = entry.second;
  child->SetCrownIds(crownIds);
  for (std::int32_t id : parent.GetObjectIds()) child->AddObjectId(id);
  // The parent's list may already hold the merged waxup, so it is searched after the copy to keep
  // the id from being entered twice. With ids {5, 8}, a mergedWaxupId of 8 adds nothing and 9 is
  // appended.
  const std::vector<std::int32_t>& own = child->GetObjectIds();
  if (mergedWaxupId >= 0 && std::find(own.begin(), own.end(), mergedWaxupId) == own.end())
    child->AddObjectId(mergedWaxupId);
  return child;
}

// The first match among the imported objects wins, null without one. Without the id test the
// record's own merged waxup could come back as the waxup to start from.
xMeshLabel* xCrownBridgeWaxupAbutmentReconstruction::GetWaxupObject() const {
  for (xVisualObject* object : GetImportedObjects()) {
    auto* label = dynamic_cast<xMeshLabel*>(object);
    if (label && label->GetKind() == kMergedWaxupKind && label->GetId() != WaxupMergedId) return label;
  }
  return nullptr;
}

// The follow-up is asked first, as it has its own objects to shape. A waxup that does not exist
// yet gives an empty list, not a null entry.
xReconstruction::ObjectList xCrownBridgeWaxupAbutmentReconstruction::GetFreeformObjects() {
  if (OverpressWaxup) return OverpressWaxup->GetFreeformObjects();
  ObjectList objects;
  xMeshLabel* object = wizardStep == 2 ? GetWaxupMerged()
                       : (wizardStep == 3 || wizardStep == 5 || wizardStep == 7) ? GetWaxupShrinked()
                                                                                  : nullptr;
  if (object) objects.push_back(object);
  return objects;
}

// Unlike the freeform objects, these are not passed on to the follow-up: at step 9 the list is
// empty.
xReconstruction::ObjectList xCrownBridgeWaxupAbutmentReconstruction::GetInsertDirectionObjects() {
  ObjectList objects;
  if (wizardStep == 0) {
    for (xMeshLabel* label : GetBottomLabels()) objects.push_back(label);
  } else if (wizardStep == 8) {
    if (xMeshLabel* first = GetFirstResultMesh()) objects.push_back(first);
  }
  return objects;
}

xObjectsGroup::Entries xCrownBridgeWaxupAbutmentReconstruction::GetObjectGroups() const {
  xObjectsGroup::Entries groups;
  for (const auto& tooth : GetTeeth()) {
    const xCrownBottom* bottom = GetCrownBottom(tooth->GetId());
    if (!bottom) continue;
    xObjectsGroup::Objects objects;
    AppendObjectById(objects, bottom->CreatedId, 0);
    AppendObjectById(objects, bottom->MinimalThicknessId, 0);
    if (bottom->EmergencyProfile) AppendObjectById(objects, bottom->EmergencyProfile->GetCreatedId(), 0);
    // A tooth whose bottom has no objects yet gets no heading instead of an empty group.
    if (!objects.empty()) groups.push_back({tooth->GetFDIName() + QStringLiteral(" - C & B"), std::move(objects)});
  }
  xObjectsGroup::Objects created;
  AppendObjectById(created, WaxupMergedId, 0);
  AppendObjectById(created, WaxupShrinkedId, 0);
  if (!created.empty())
    groups.push_back(
        {QCoreApplication::translate("xCrownBridgeWaxupAbutmentReconstruction", "Created - C & B"), std::move(created)});
  if (OverpressWaxup) AppendGroups(groups, OverpressWaxup->GetObjectGroups());
  return groups;
}
