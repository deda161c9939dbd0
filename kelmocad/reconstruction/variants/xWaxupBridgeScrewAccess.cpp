// The waxup bridge's pillars, screw-access objects and channel cuts, its abutments' walks and the
// waxup-on-abutments child.
#include "xWaxupBridgeReconstruction.h"

#include "MessageSink.h"
#include "RunCarveBoolean.h"
#include "xAbutmentTelescopic.h"
#include "xAbutmentWaxup.h"
#include "xBooleanOperandNames.h"
#include "xBottomSurface.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xCrownBridgeWaxupAbutmentReconstruction.h"
#include "xDocument.h"
#include "xDocumentProject.h"
#include "xDocumentState.h"
#include "xMarginLine.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xPillar.h"
#include "xPointSequences.h"
#include "xPolyData.h"
#include "xToothInfo.h"

#include <QCoreApplication>

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

namespace waxup_bridge_access {

// How near the channels and the bottoms the cut target's points are kept from sculpting.
constexpr double kBottomProtection = 1e-4;
// The float literal widened to double is about 0.00999999978, a hair under 0.01, so points at the
// very edge of the distance compare against that value.
constexpr double kChannelProtection = static_cast<double>(0.01f);

// The translation context is the class name, although this is a free function, so the texts are
// looked up together with those of the class.
QString Tr(const char* text) { return QCoreApplication::translate("xWaxupBridgeReconstruction", text); }

// Without a log the text is dropped silently, so callers may log at any time.
void Log(const QString& text) {
  if (xCADLog* log = GetCADLog()) log->Write(("WaxupBridgeReconstruction: " + text).toStdString());
}

// The pillar's channel (inclined or straight) moved into the world by the pillar's transform.
vtkSmartPointer<vtkPolyData> WorldChannel(const xPillar& pillar) {
  vtkNew<vtkPolyData> local;
  // Both slot meshes come in the pillar's own frame. The choice has to match the one in
  // CreateScrewAccessObjects, or the cut channel and the displayed screw-access object would
  // differ in shape.
  if (pillar.IsInclined())
    pillar.GetInclinedSlotMesh(local);
  else
    pillar.GetStraightSlotMesh(local);
  vtkNew<vtkTransformPolyDataFilter> move;
  move->SetInputData(local);
  move->SetTransform(pillar.GetTransform());
  move->Update();
  auto world = vtkSmartPointer<vtkPolyData>::New();
  // The deep copy detaches the result from the filter, which ends with this function.
  world->DeepCopy(move->GetOutput());
  return world;
}

}  // namespace waxup_bridge_access

using namespace waxup_bridge_access;

// Walks CrownBottoms itself, not GetBottoms as the later steps do. Only teeth with a bottom are
// written: a pillar whose tooth has no bottom now stays in the map unless
// ClearPillarsAndScrewAccesses ran before.
void xWaxupBridgeReconstruction::CreatePillars() {
  for (const auto& entry : CrownBottoms)
    if (entry.second) Pillars[entry.first] = entry.second->CreatePillar();
}

// DeleteScrewAccessObjects finds its objects through ScrewAccessIds, so it has to run before this.
// Afterwards the objects would still be in the document with no id here leading to them.
void xWaxupBridgeReconstruction::ClearPillarsAndScrewAccesses() {
  Pillars.clear();
  ScrewAccessIds.clear();
}

void xWaxupBridgeReconstruction::CreateScrewAccessObjects() {
  xDocument* document = GetDocument();
  if (!document) return;
  // The labels are gathered first and added in one go below. Until then the ids already written to
  // the maps do not resolve in the document.
  std::vector<std::shared_ptr<xVisualObject>> made;
  // The label: a copy of `source` under a new id holding the pillar's channel in the pillar's frame.
  const auto Make = [&](const xMeshLabel& source, const xPillar& pillar) {
    vtkNew<vtkPolyData> body;
    if (pillar.IsInclined())
      pillar.GetInclinedSlotMesh(body);
    else
      pillar.GetStraightSlotMesh(body);
    vtkTransform* frame = pillar.GetTransform();
    // The pillar's z axis and origin in world coordinates. A frame that only moves by (5, 2, 0)
    // gives the axis (0, 0, 1) and the origin (5, 2, 0); a vector ignores the translation, a point
    // takes it.
    double axis[3] = {0, 0, 1}, origin[3] = {0, 0, 0};
    frame->TransformVector(axis, axis);
    frame->TransformPoint(origin, origin);
    auto label = std::make_shared<xMeshLabel>(source, document->NextObjectId());
    label->SetKind(kScrewAccessKind);
    label->ResetColor(false);
    // The mesh stays in the pillar's frame and the matrix places it, so GetWorldMesh on this label
    // gives the same body as WorldChannel on the pillar.
    label->SetTransform(frame->GetMatrix());
    label->SetMesh(body, false);
    label->SetUndercutDir(axis);
    label->SetUndercutOrigin(origin);
    made.push_back(label);
    return label->GetId();
  };
  if (!Pillars.empty()) {
    // The kinds on scan bodies stand their pillars on support bottoms: the bottoms they walk.
    const std::map<int, xReconstructionBottom*> bottoms = GetBottoms();
    // A pillar passed over here gets no ScrewAccessIds entry, so GetBottomsByTooth leaves its
    // tooth out and no abutment is made there. Its channel is still cut, because ChannelBodies
    // reads the pillars themselves.
    for (const auto& entry : Pillars) {
      const auto bottom = bottoms.find(entry.first);
      if (!entry.second || bottom == bottoms.end() || !bottom->second) continue;
      const xMeshLabel* created = FindDocumentMesh(bottom->second->CreatedId);
      if (!created) continue;
      // Overwrites the tooth's earlier id without deleting that object, so earlier screw accesses
      // have to be deleted first.
      ScrewAccessIds[entry.first] = Make(*created, *entry.second);
    }
  } else {
    // On this way the id is kept on the crown shrink and ScrewAccessIds stays as it was.
    // DeleteScrewAccessObjects chooses its branch by whether that map is empty.
    for (const auto& entry : CrownShrinks) {
      if (!entry.second) continue;
      const xMeshLabel* shrink = entry.second->GetCrownShrinkMesh();
      const xPillar* root = entry.second->GetRootPillar();
      if (shrink && root) entry.second->ScrewAccessId = Make(*shrink, *root);
    }
  }
  if (made.empty()) return;
  AddObjectsAndSelect(made);
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
}

void xWaxupBridgeReconstruction::DeleteScrewAccessObjects() {
  if (!ScrewAccessIds.empty()) {
    DeleteObjectsOfMap(ScrewAccessIds);
  } else {
    for (const auto& entry : CrownShrinks)
      if (entry.second && entry.second->ScrewAccessId != -1) {
        DeleteObject(entry.second->ScrewAccessId);
        // Back to -1, so that a second call does not try to delete the same id again.
        entry.second->ScrewAccessId = -1;
      }
  }
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
}

// Ids that no longer resolve are passed over, so the list can be shorter than the map.
// ChannelBodies treats the same case as a failure.
std::vector<xMeshLabel*> xWaxupBridgeReconstruction::GetScrewAccessObjects() const {
  std::vector<xMeshLabel*> labels;
  for (const auto& entry : ScrewAccessIds)
    if (xMeshLabel* label = FindDocumentMesh(entry.second)) labels.push_back(label);
  return labels;
}

bool xWaxupBridgeReconstruction::ChannelBodies(std::vector<vtkSmartPointer<vtkPolyData>>& bodies) const {
  // Pillars take precedence: their channels are built afresh from the current parameters, and the
  // state of the screw-access objects does not matter then.
  if (!Pillars.empty()) {
    for (const auto& entry : Pillars)
      if (entry.second) bodies.push_back(WorldChannel(*entry.second));
    return true;
  }
  for (const auto& entry : ScrewAccessIds) {
    const xMeshLabel* label = FindDocumentMesh(entry.second);
    // The bodies gathered so far stay in the vector, so a caller must not use it after false.
    if (!label) return false;
    auto world = vtkSmartPointer<vtkPolyData>::New();
    label->GetWorldMesh(world);
    bodies.push_back(world);
  }
  return true;
}

// True means that no boolean failed, not that something was cut: an unresolved id such as -1 and a
// missing screw-access object both return true with the target unchanged.
bool xWaxupBridgeReconstruction::CutScrewAccess(int id) {
  xMeshLabel* target = FindDocumentMesh(id);
  if (!target) return true;
  std::vector<vtkSmartPointer<vtkPolyData>> bodies;
  if (!ChannelBodies(bodies)) {
    Log(QStringLiteral("a screw-access object is missing: object %1 is not cut").arg(id));
    return true;
  }
  auto work = vtkSmartPointer<vtkPolyData>::New();
  // Target and channels have to share one coordinate system for the booleans, so the work is done
  // in world coordinates.
  target->GetWorldMesh(work);
  bool ok = true;
  const std::string title = "Screw Access";
  for (const auto& body : bodies) {
    // The result goes back into the first operand, so each channel is cut from what the earlier
    // ones left. If the second of three fails, the third is still tried and the function returns
    // false.
    const BooleanResult outcome = RunCarveBoolean(work, body, work, nullptr, 2, true, title, false, false, nullptr, true);
    if (outcome.ok) continue;
    // The part would go on without this channel unnoticed: say so, keep what was cut so far.
    ok = false;
    Log(QStringLiteral("\"%1\": the boolean failed on object %2: %3")
            .arg(QString::fromStdString(title))
            .arg(id)
            .arg(QString::fromStdString(outcome.message)));
    vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Screw Access"),
                      Tr("A screw channel could not be cut: the boolean failed.\n%1")
                          .arg(WithOperandsNamed(UserTextOfBooleanMessage(outcome.message), target->GetName(),
                                                 Tr("The screw channel"))));
  }
  // The new mesh has to be in place before the protection below, which is meant for the points of
  // the cut surface.
  target->SetMesh(work, true);
  for (const auto& entry : GetBottoms()) {
    vtkNew<vtkPolyData> surface;
    entry.second->BuildSurface(surface);
    if (surface->GetNumberOfPoints() > 0) target->ProtectNearMesh(surface, true, kBottomProtection);
  }
  // Covers the channels whose boolean failed as well, since the bodies are not filtered by
  // outcome.
  for (const auto& body : bodies) target->ProtectNearMesh(body, true, kChannelProtection);
  return ok;
}

bool xWaxupBridgeReconstruction::CutScrewAccesses(bool mergedResults) {
  if (Pillars.empty() && ScrewAccessIds.empty()) return true;
  bool ok = true;
  if (mergedResults) {
    // The call stands before "&& ok" on purpose of order: turned round, the first failure would
    // short-circuit and leave the remaining objects uncut.
    ok = CutScrewAccess(WaxupShrinkedId) && ok;
    for (const std::int32_t id : BridgeMergedIds) ok = CutScrewAccess(id) && ok;
  } else {
    for (const std::int32_t id : UnitBridgeIds) ok = CutScrewAccess(id) && ok;
  }
  return ok;
}

std::map<int, xCrownBridgeReconstruction::BottomEntry> xWaxupBridgeReconstruction::GetBottomsByTooth() const {
  // The bottoms the record walks (the support bottoms in the kinds on scan bodies); the merged
  // object is the merged waxup, else (the egg shell's crowns) the bottom's own merged crown.
  std::map<int, BottomEntry> bottoms;
  // An id of 0 counts as a merged waxup, only negative ones do not. With WaxupMergedId 42 every
  // entry names 42; with -1 a bottom whose MergedId is 7 names 7.
  for (const auto& entry : GetBottoms()) {
    const auto access = ScrewAccessIds.find(entry.first);
    if (entry.second && access != ScrewAccessIds.end())
      bottoms[entry.first] = {WaxupMergedId >= 0 ? WaxupMergedId : entry.second->MergedId, access->second,
                              entry.second};
  }
  return bottoms;
}

bool xWaxupBridgeReconstruction::CreateSiteAbutments(bool telescopic) {
  const auto sites = GetBottomsByTooth();
  // Only the teeth of the sites are written. Abutments on other teeth stay, and with no site the
  // map is left untouched.
  for (const auto& site : sites) {
    std::unique_ptr<xAbutmentParametric> abutment;
    if (telescopic)
      abutment = std::make_unique<xAbutmentTelescopic>(site.second.bottom, -1, site.second.mergedId, site.second.mergedId);
    else
      abutment = std::make_unique<xAbutmentWaxup>(site.second.bottom, -1, site.second.mergedId, site.second.mergedId);
    abutment->SetScrewAccessId(site.second.secondId);
    abutment->InitializeShape();
    Abutments[site.first] = std::move(abutment);
  }
  if (sites.empty()) Log(QStringLiteral("no implant site with a screw access: no abutment"));
  return !sites.empty();
}

void xWaxupBridgeReconstruction::ResetAbutmentNotches() {
  for (const auto& entry : Abutments)
    if (entry.second) entry.second->ResetNotch();
}

namespace waxup_bridge_access {

// Runs `step` on every abutment in the order of the teeth with the tooth's pillar (or none).
template <typename Step>
bool WalkAbutments(const xWaxupBridgeReconstruction& record, Step step) {
  const std::map<int, xPillar*> pillars = record.GetPillarsByTooth();
  bool ok = true;
  // The record's teeth lead the walk, so an abutment whose id belongs to no tooth is not visited.
  for (const auto& tooth : record.GetTeeth()) {
    const auto abutment = record.Abutments.find(tooth->GetId());
    if (abutment == record.Abutments.end() || !abutment->second) continue;
    const auto pillar = pillars.find(tooth->GetId());
    // The step runs before "&& ok" is looked at, so one failing abutment does not keep the
    // following ones from being worked on.
    ok = step(*abutment->second, pillar == pillars.end() ? nullptr : pillar->second) && ok;
  }
  return ok;
}

}  // namespace waxup_bridge_access

bool xWaxupBridgeReconstruction::BuildAbutmentMeshes(bool merge) {
  // The scope needs its name: it then lives until the walk in the return statement is done, while
  // an unnamed temporary would end at this line.
  const AbutmentWarningScope warnings(*this);
  return WalkAbutments(*this, [merge](xAbutmentBase& a, xPillar* p) { return a.BuildAbutmentMesh(p, merge); });
}

bool xWaxupBridgeReconstruction::CutAbutmentScrewAccesses(bool merge) {
  const AbutmentWarningScope warnings(*this);
  return WalkAbutments(*this, [merge](xAbutmentBase& a, xPillar* p) { return a.CutScrewAccess(p, merge); });
}

bool xWaxupBridgeReconstruction::RebuildAbutmentMeshes(bool merge) {
  const AbutmentWarningScope warnings(*this);
  return WalkAbutments(*this, [merge](xAbutmentBase& a, xPillar* p) { return a.RestoreAndBuild(p, merge); });
}

void xWaxupBridgeReconstruction::RestoreAbutmentMeshes() {
  WalkAbutments(*this, [](xAbutmentBase& a, xPillar*) {
    a.RestoreShrinkedMesh();
    return true;
  });
}

// Works on copies until the child is known to have a bottom. Only then are the tops emptied and
// Child replaced, so a failure leaves the abutments and an earlier child as they were.
bool xWaxupBridgeReconstruction::CreateWaxupAbutmentChild(QString& message) {
  // Each abutment with its screw-access object hands its merged top, along the access's undercut.
  std::map<int, xCrownBridgeWaxupAbutmentReconstruction::AbutmentSite> sites;
  for (const auto& entry : Abutments) {
    if (!entry.second) continue;
    const xMeshLabel* access = entry.second->GetScrewAccessMesh();
    vtkPolyData* top = entry.second->GetMergedTopMesh();
    if (!access || !top) continue;
    xCrownBridgeWaxupAbutmentReconstruction::AbutmentSite site;
    vtkNew<vtkPolyData> copy;
    // The abutment's own top is emptied further down, so the site needs its own copy of the
    // points.
    copy->DeepCopy(top);
    site.mesh = copy.Get();
    // For objects made by CreateScrewAccessObjects this is the pillar's z axis in world
    // coordinates.
    access->GetUndercutDir(site.direction.data());
    if (entry.second->GetNotch()) site.notchCurve = entry.second->GetNotchIntersectionCurve();
    sites[entry.first] = site;
  }
  std::unique_ptr<xCrownBridgeWaxupAbutmentReconstruction> child =
      xCrownBridgeWaxupAbutmentReconstruction::CreateFromParent(*this, sites, WaxupMergedId);
  // The child can take fewer sites than were offered, so its bottoms are asked and not the sites.
  // The same bottoms decide below which tops are emptied.
  if (child->CrownBottoms.empty()) {
    message = Tr("The crowns on the abutments cannot be designed: no abutment has a screw access and an open top.");
    Log(QStringLiteral("no abutment site to hand over: no child"));
    return false;
  }
  // The handed tops now belong to the child's bottoms.
  for (const auto& bottom : child->CrownBottoms)
    if (const auto abutment = Abutments.find(bottom.first); abutment != Abutments.end())
      abutment->second->GetMergedTopMesh()->Initialize();
  // An earlier child is destroyed here, after the new one has been completed.
  Child = std::move(child);
  return true;
}

// Does not refill the merged tops that CreateWaxupAbutmentChild emptied. Without a child this does
// nothing.
void xWaxupBridgeReconstruction::DeleteWaxupAbutmentChild() { Child.reset(); }
