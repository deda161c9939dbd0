// The custom-abutment reconstruction's step objects, contacts, groups and record; its step machine
// is in xCustomAbutmentSteps.cpp, its visibility table in xCustomAbutmentVisibility.cpp, the
// hand-over to the crowns-on-abutments child in xCustomAbutmentReconstructionChild.cpp.
#include "xCustomAbutmentReconstruction.h"

#include "xAbutmentParametric.h"
#include "xAbutmentShrink.h"
#include "xBottomSurface.h"
#include "xCADRuntime.h"
#include "xComputeContact.h"
#include "xContactPairs.h"
#include "xCrownBridgeAbutmentReconstruction.h"
#include "xDocument.h"
#include "xEmergencyProfile.h"
#include "xMeshLabel.h"
#include "xReconstructionLookups.h"
#include "xToothInfo.h"

#include <QCoreApplication>

#include <utility>

namespace {

constexpr int kAntagonistKind = 1;
// Serves both as the kind passed to FindObjectByType and as the area type GetActiveAreaType
// returns.
constexpr int kGingivaKind = 15;

}  // namespace

xCustomAbutmentReconstruction::xCustomAbutmentReconstruction()
    : xWaxupBridgeReconstruction(QStringLiteral("CustomAbutmentReconstruction")) {}

xCustomAbutmentReconstruction::xCustomAbutmentReconstruction(QString name, QString teethLibraryGuid, int kind)
    : xWaxupBridgeReconstruction(QStringLiteral("CustomAbutmentReconstruction")) {
  SetIdentity(std::move(name), std::move(teethLibraryGuid), kind);
}

// Takes the element name from the caller, so a record built on this one can have its own.
xCustomAbutmentReconstruction::xCustomAbutmentReconstruction(QString elementName)
    : xWaxupBridgeReconstruction(std::move(elementName)) {}

xCustomAbutmentReconstruction::~xCustomAbutmentReconstruction() = default;

// An entry without an abutment, or whose abutment has no mesh, adds nothing; the callers here use
// the pointers without testing them.
std::vector<xMeshLabel*> xCustomAbutmentReconstruction::GetAbutmentMeshes() const {
  std::vector<xMeshLabel*> meshes;
  for (const auto& entry : Abutments)
    if (xMeshLabel* mesh = entry.second ? entry.second->GetAbutmentMesh() : nullptr) meshes.push_back(mesh);
  return meshes;
}

// The step objects (what the freeform tools work on) by step; ids that resolve to nothing are
// left out.
xReconstruction::ObjectList xCustomAbutmentReconstruction::GetFreeformObjects() {
  // The order of these tests recurs in many methods here: a child in `delegate` answers first,
  // then the wax-up base when there is no own workflow, and only after both do the OwnStep()
  // numbers below apply. Testing the step earlier would read one workflow's number by another's
  // table.
  if (delegate) return delegate->GetFreeformObjects();
  if (!HasOwnWorkflow()) return xWaxupBridgeReconstruction::GetFreeformObjects();
  ObjectList objects;
  const auto Add = [&objects](int id) {
    if (xMeshLabel* mesh = FindDocumentMesh(id)) objects.push_back(mesh);
  };
  switch (OwnStep()) {
    case 6:
      for (const auto& entry : CrownMergedId) Add(entry.second);
      for (const auto& entry : GetBottoms())
        if (entry.second && entry.second->EmergencyProfile) Add(entry.second->EmergencyProfile->GetCreatedId());
      break;
    case 8:
      for (const std::int32_t id : BridgeMergedIds) Add(id);
      break;
    case 10:
    case 20:
    case 25:
      for (const std::int32_t id : UnitBridgeIds) Add(id);
      break;
    // The shrink hands out a mesh rather than an id, so the null test stands in for the one in
    // Add.
    case 13:
      for (const auto& entry : CrownShrinks)
        if (entry.second)
          if (xMeshLabel* mesh = entry.second->GetShrinkedMesh()) objects.push_back(mesh);
      break;
    case 17:
    case 18:
      for (xMeshLabel* mesh : GetAbutmentMeshes()) objects.push_back(mesh);
      break;
    // The one step that offers merged bridges and unit bridges together; step 8 has only the
    // first, steps 10, 20 and 25 only the second.
    case 22:
      for (const std::int32_t id : BridgeMergedIds) Add(id);
      for (const std::int32_t id : UnitBridgeIds) Add(id);
      break;
    default:
      break;
  }
  return objects;
}

// With an own workflow the call names xCrownBridgeReconstruction and so passes over the wax-up
// class's version. The qualified names matter: an unqualified call would be dispatched back to
// this override and never end. The overrides down to GetCrownMeshes choose in the same way.
bool xCustomAbutmentReconstruction::HasResult() {
  if (delegate) return delegate->HasResult();
  return HasOwnWorkflow() ? xCrownBridgeReconstruction::HasResult() : xWaxupBridgeReconstruction::HasResult();
}

// Answers for this record's own crowns even while a child exists, as do the merging, boundary and
// mesh-list overrides that follow.
bool xCustomAbutmentReconstruction::AreCrownsMerged() {
  return HasOwnWorkflow() ? xCrownBridgeReconstruction::AreCrownsMerged() : xWaxupBridgeReconstruction::AreCrownsMerged();
}

bool xCustomAbutmentReconstruction::MergeCrowns(float preservationIndex) {
  return HasOwnWorkflow() ? xCrownBridgeReconstruction::MergeCrowns(preservationIndex)
                          : xWaxupBridgeReconstruction::MergeCrowns(preservationIndex);
}

void xCustomAbutmentReconstruction::ProtectMergedBoundaries() {
  if (HasOwnWorkflow())
    xCrownBridgeReconstruction::ProtectMergedBoundaries();
  else
    xWaxupBridgeReconstruction::ProtectMergedBoundaries();
}

std::vector<xMeshLabel*> xCustomAbutmentReconstruction::GetResultMeshes() {
  return HasOwnWorkflow() ? xCrownBridgeReconstruction::GetResultMeshes() : xWaxupBridgeReconstruction::GetResultMeshes();
}

void xCustomAbutmentReconstruction::GetCrownMeshes(ObjectList& out, int kind) {
  if (HasOwnWorkflow())
    xCrownBridgeReconstruction::GetCrownMeshes(out, kind);
  else
    xWaxupBridgeReconstruction::GetCrownMeshes(out, kind);
}

// There is no branch for the own workflow: without a child the wax-up base answers in both cases.
std::shared_ptr<xMeshLabel> xCustomAbutmentReconstruction::GetResultMesh() {
  return delegate ? delegate->GetResultMesh() : xWaxupBridgeReconstruction::GetResultMesh();
}

void xCustomAbutmentReconstruction::UpdateDisplay(int mode, int step) {
  if (!delegate) {
    xWaxupBridgeReconstruction::UpdateDisplay(mode, step);
    return;
  }
  // The child's visibility is applied between this record's own prepare and notify calls instead
  // of through the child's UpdateDisplay. That leaves room to show the abutments after the child
  // has set its table and before the notification goes out.
  PrepareStepDisplay(mode, true);
  // A negative step means the child's current one: -1 becomes its GetWizardStep(), while 3 is
  // passed on as 3.
  delegate->ApplyStepVisibility(step < 0 ? delegate->GetWizardStep() : step);
  // The crowns are designed on the abutments: these stay in sight at every step of the child.
  for (xMeshLabel* mesh : GetAbutmentMeshes()) SetObjectOpacityVisibility(mesh, 1.0, true);
  NotifyStepDisplay(mode);
}

void xCustomAbutmentReconstruction::ApplyStepVisibility(int step) {
  if (delegate) {
    // The step goes on as given; replacing a negative one is left to UpdateDisplay.
    delegate->ApplyStepVisibility(step);
    return;
  }
  if (!HasOwnWorkflow()) {
    xWaxupBridgeReconstruction::ApplyStepVisibility(step);
    return;
  }
  ApplyOwnStepVisibility(step);
}

bool xCustomAbutmentReconstruction::IsEmergencyProfileStep() {
  if (!HasOwnWorkflow()) return xWaxupBridgeReconstruction::IsEmergencyProfileStep();
  // A child makes this false even if this record's step is still 4 or 5, since the user is then
  // working in the child's steps.
  return !delegate && (OwnStep() == 4 || OwnStep() == 5);
}

bool xCustomAbutmentReconstruction::IsInsertDirectionStep() {
  if (!HasOwnWorkflow()) return xWaxupBridgeReconstruction::IsInsertDirectionStep();
  return !delegate && OwnStep() == 1;
}

int xCustomAbutmentReconstruction::GetActiveAreaType() const {
  if (!HasOwnWorkflow()) return xWaxupBridgeReconstruction::GetActiveAreaType();
  // The gingiva is the active area only if such an object is found; at step 4 without one the
  // result is 0.
  return (OwnStep() == 4 || OwnStep() == 5) && FindObjectByType(kGingivaKind, -1) ? kGingivaKind : 0;
}

// The groups come in a fixed order: imported objects, one group per tooth, the bridges under
// "Created", then the child's. "Created" is left out when no bridge was added to it.
xObjectsGroup::Entries xCustomAbutmentReconstruction::GetObjectGroups() const {
  xObjectsGroup::Entries groups;
  AppendImportedGroup(groups, 0);
  AppendToothGroups(groups);
  xObjectsGroup::Objects created;
  for (const std::int32_t id : BridgeMergedIds) AppendObjectById(created, id, 1);
  for (const std::int32_t id : UnitBridgeIds) AppendObjectById(created, id, 1);
  if (!created.empty())
    groups.push_back({QCoreApplication::translate("xCustomAbutmentReconstruction", "Created"), std::move(created)});
  // The child's groups follow this record's instead of replacing them, so the abutments stay
  // listed while crowns are designed on them.
  if (delegate) AppendGroups(groups, delegate->GetObjectGroups());
  return groups;
}

void xCustomAbutmentReconstruction::AppendToothGroups(xObjectsGroup::Entries& groups) const {
  const std::map<int, xReconstructionBottom*> bottoms = GetBottoms();
  for (const auto& tooth : GetTeeth()) {
    const int id = tooth->GetId();
    xObjectsGroup::Objects objects;
    // Looks the tooth up without inserting, so one that is missing from a map adds nothing.
    const auto AppendOf = [&objects, id](const std::map<int, int>& ids) {
      if (const auto found = ids.find(id); found != ids.end()) AppendObjectById(objects, found->second, 0);
    };
    AppendToothParts(id, objects);
    // The crown goes either before or after the bottom's objects. The flag is read once and tested
    // on both sides of them, so the crown's id is appended a single time.
    const bool crownFirst = ListsCrownBeforeBottom();
    if (crownFirst) AppendOf(CrownId);
    if (const auto found = bottoms.find(id); found != bottoms.end() && found->second) {
      const xReconstructionBottom* bottom = found->second;
      AppendObjectById(objects, bottom->CreatedId, 0);
      AppendObjectById(objects, bottom->MinimalThicknessId, 0);
      if (bottom->EmergencyProfile) AppendObjectById(objects, bottom->EmergencyProfile->GetCreatedId(), 0);
    }
    if (!crownFirst) AppendOf(CrownId);
    AppendOf(CrownMergedId);
    AppendOf(ScrewAccessIds);
    if (const auto shrink = CrownShrinks.find(id); shrink != CrownShrinks.end() && shrink->second)
      for (xMeshLabel* mesh : {shrink->second->GetCrownShrinkMesh(), shrink->second->GetScrewAccessMesh(),
                               shrink->second->GetShrinkedMesh()})
        if (mesh) AppendObjectById(objects, mesh->GetId(), 0);
    const auto abutment = Abutments.find(id);
    if (abutment != Abutments.end() && abutment->second) AppendObjectById(objects, abutment->second->GetObjectId(), 0);
    // A tooth with nothing to list gets no group, which avoids a bare heading.
    if (!objects.empty()) groups.push_back({tooth->GetFDIName(), std::move(objects)});
  }
}

void xCustomAbutmentReconstruction::UpdateContacts() {
  if (delegate) {
    delegate->UpdateContacts();
    return;
  }
  if (!HasOwnWorkflow()) {
    xWaxupBridgeReconstruction::UpdateContacts();
    return;
  }
  xDocument* document = GetDocument();
  auto* contact = document ? dynamic_cast<xComputeContact*>(document->GetComputeContact()) : nullptr;
  if (!contact) return;
  // The pairs are handed over at whatever step the record stands, and the next line then decides
  // whether contacts are on. At step 8 the source holds the merged bridges although the contact is
  // passed as disabled.
  contact->SetContactSource(GetContactPairs(), false);
  contact->SetEnabled(nullptr, OwnStep() == 3 || OwnStep() == 5 || OwnStep() == 6);
}

std::shared_ptr<xContactPairs> xCustomAbutmentReconstruction::GetContactPairs() {
  if (delegate) return delegate->GetContactPairs();
  if (!HasOwnWorkflow()) return xWaxupBridgeReconstruction::GetContactPairs();
  auto pairs = std::make_shared<xContactPairs>();
  // Looked up once and shared by the pairs below. It may be null, and a pair is still added then,
  // with the mesh alone.
  xVisualObject* antagonist = FindObjectByType(kAntagonistKind, -1);
  const auto Pair = [&pairs, antagonist](int id) {
    if (xMeshLabel* mesh = FindDocumentMesh(id)) pairs->AddPair(mesh, antagonist);
  };
  switch (OwnStep()) {
    case 3:
      for (const auto& entry : CrownId) Pair(entry.second);
      break;
    case 6: {
      for (const auto& entry : CrownMergedId) Pair(entry.second);
      // An emergence profile is measured against the gum and not against the antagonist. If there
      // is no gingiva object, one of kind 0 takes its place.
      xVisualObject* gum = FindObjectByType(kGingivaKind, -1);
      if (!gum) gum = FindObjectByType(0, -1);
      for (const auto& entry : GetBottoms())
        if (entry.second && entry.second->EmergencyProfile)
          if (xMeshLabel* profile = FindDocumentMesh(entry.second->EmergencyProfile->GetCreatedId()))
            pairs->AddPair(profile, gum);
      break;
    }
    case 7:
    case 9:
      for (const auto& entry : CrownMergedId) Pair(entry.second);
      break;
    case 8:
      for (const std::int32_t id : BridgeMergedIds) Pair(id);
      break;
    case 10:
    case 20:
    case 25:
      for (const std::int32_t id : UnitBridgeIds) Pair(id);
      break;
    // Step 11 pairs the shrink object itself, steps 12 and 13 the shrunk crown made from it.
    case 11:
    case 12:
    case 13:
      for (const auto& entry : CrownShrinks)
        if (entry.second)
          if (xMeshLabel* mesh = OwnStep() == 11 ? entry.second->GetCrownShrinkMesh() : entry.second->GetShrinkedMesh())
            pairs->AddPair(mesh, antagonist);
      break;
    default:
      break;
  }
  // A step without a case gives an empty set of pairs, not null.
  return pairs;
}

// At "Screw Access" the pillar panel's "Finish Work" is its merged-crowns way on (branch 2); on the
// freeform pages before milling (8, 10, 25) it ends the work, where Next would go on to milling.
bool xCustomAbutmentReconstruction::CanFinishWork() {
  if (delegate) return delegate->CanFinishWork();
  // Asked before the own workflow is checked, so this step passes whatever HasOwnWorkflow() says,
  // while steps 8, 10 and 25 count only within the own workflow.
  if (IsScrewAccessStep()) return true;
  const int step = OwnStep();
  return HasOwnWorkflow() && (step == 8 || step == 10 || step == 25);
}

bool xCustomAbutmentReconstruction::CanProceedWithConnectors() {
  if (delegate) return delegate->CanProceedWithConnectors();
  // A connector joins two crowns: with one entry in CrownMergedId the answer is false, with two it
  // is true.
  return IsScrewAccessStep() && CrownMergedId.size() > 1;
}

bool xCustomAbutmentReconstruction::CanProceedWithCrownAndBridge() {
  if (delegate) return delegate->CanProceedWithCrownAndBridge();
  if (!HasOwnWorkflow()) return xWaxupBridgeReconstruction::CanProceedWithCrownAndBridge();
  // Step 16 is enough by itself; step 15 also needs a telescopic abutment.
  return OwnStep() == 16 || (OwnStep() == 15 && HasTelescopicAbutment(*this));
}

xReconstruction::ObjectList xCustomAbutmentReconstruction::GetInsertDirectionObjects() {
  if (delegate) return delegate->GetInsertDirectionObjects(-1);
  if (!HasOwnWorkflow()) return xWaxupBridgeReconstruction::GetInsertDirectionObjects();
  // 14 and 23 are the screw-access steps of this workflow.
  return GetStepInsertDirectionObjects(14, 23);
}

// The caller names its two access steps, so a workflow that numbers them differently can share
// this code; steps 24 and 1 are fixed. Access steps give the screw-access objects, 24 just the
// first result mesh, 1 what the crown-bridge base offers, and other steps an empty list.
xReconstruction::ObjectList xCustomAbutmentReconstruction::GetStepInsertDirectionObjects(int accessStep,
                                                                                         int otherAccessStep) {
  ObjectList objects;
  if (OwnStep() == accessStep || OwnStep() == otherAccessStep) {
    for (xMeshLabel* label : GetScrewAccessObjects()) objects.push_back(label);
  } else if (OwnStep() == 24) {
    if (xMeshLabel* first = GetFirstResultMesh()) objects.push_back(first);
  } else if (OwnStep() == 1) {
    objects = xCrownBridgeReconstruction::GetInsertDirectionObjects();
  }
  return objects;
}

// The bone type matters only to a child; without one it is ignored and the plain form answers.
xReconstruction::ObjectList xCustomAbutmentReconstruction::GetInsertDirectionObjects(int boneType) {
  if (delegate) return delegate->GetInsertDirectionObjects(boneType);
  return GetInsertDirectionObjects();
}

bool xCustomAbutmentReconstruction::ShowUndercutPreview() {
  if (delegate) return delegate->ShowUndercutPreview();
  return HasOwnWorkflow() && OwnStep() == 1;
}

// Once the child is gone, the methods that ask it first answer from this record again, at the step
// where it stands. The abutments and their shrinks are left as they are.
void xCustomAbutmentReconstruction::DeleteAbutmentCrownsChild() { delegate.reset(); }

// The pointers stay owned by AbutmentShrinks, so they must not be deleted or kept beyond the life
// of their entries.
std::vector<xAbutmentShrink*> xCustomAbutmentReconstruction::GetAbutmentShrinks() const {
  std::vector<xAbutmentShrink*> list;
  for (const auto& entry : AbutmentShrinks) list.push_back(entry.second.get());
  return list;
}

// Sets the pillar of each shrink anew, to null where the tooth has none, so no shrink keeps a
// pointer from an earlier state. The pointers do not own the pillars, so this has to run again
// when pillars are replaced or removed.
void xCustomAbutmentReconstruction::LinkShrinksToPillars() {
  const std::map<int, xPillar*> pillars = GetPillarsByTooth();
  for (const auto& [tooth, shrink] : AbutmentShrinks) {
    const auto found = pillars.find(tooth);
    if (shrink) shrink->SetPillar(found == pillars.end() ? nullptr : found->second);
  }
}

xToothInfo* xCustomAbutmentReconstruction::FindToothOfShrink(const xAbutmentShrink* shrink) const {
  // Testing the argument keeps a null from matching an entry that holds no shrink.
  for (const auto& [tooth, held] : AbutmentShrinks)
    if (shrink && held.get() == shrink) return FindToothById(tooth);
  return nullptr;
}

void xCustomAbutmentReconstruction::AfterRead(xLoadProject* project) {
  // The shrinks are read before the bottoms they stand on are known.
  for (const auto& [tooth, shrink] : AbutmentShrinks)
    if (shrink) shrink->SetBottom(GetCrownBottom(tooth));
  // The base comes last, so that its own work after reading finds the shrinks already standing on
  // their bottoms.
  xWaxupBridgeReconstruction::AfterRead(project);
}

// Adds to the base's element an "AbutmentShrinks" holder, with each shrink's tooth in "Key", and
// then the child's element. Both are nested inside this record's element, where ReadData picks
// them up by tag; a changed tag or attribute name must be changed there too.
QDomElement xCustomAbutmentReconstruction::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = xWaxupBridgeReconstruction::WriteData(doc, parent, project);
  if (!AbutmentShrinks.empty()) {
    QDomElement holder = doc.createElement(QStringLiteral("AbutmentShrinks"));
    element.appendChild(holder);
    holder.setAttribute(QStringLiteral("Count"), int(AbutmentShrinks.size()));
    for (const auto& [tooth, shrink] : AbutmentShrinks)
      shrink->WriteData(doc, holder, project).setAttribute(QStringLiteral("Key"), tooth);
  }
  if (delegate) delegate->WriteData(doc, element, project);
  return element;
}

bool xCustomAbutmentReconstruction::ReadData(const QDomElement& element, xLoadProject* project) {
  // The child's keys are its own: descending into its element would overwrite this record's.
  if (element.tagName() == QLatin1String("CrownBridgeAbutmentReconstruction")) {
    auto child = std::make_unique<xCrownBridgeAbutmentReconstruction>();
    // The child is read completely before it is kept: if that fails, `delegate` remains as it was
    // and the failure is passed up.
    if (!ReadChildren(child.get(), element, project, true)) return false;
    delegate = std::move(child);
    return true;
  }
  // The holder has no object of its own, so its children are read with this record as the target
  // and each "AbutmentShrink" comes back to the branch below.
  if (element.tagName() == QLatin1String("AbutmentShrinks")) return ReadChildren(this, element, project, false);
  if (element.tagName() == QLatin1String("AbutmentShrink")) {
    bool numeric = false;
    int tooth = element.attribute(QStringLiteral("Key")).toInt(&numeric);
    // A missing or unreadable key files the shrink under tooth 0: "36" gives 36, "x" gives 0.
    if (!numeric) tooth = 0;
    const std::map<int, xPillar*> pillars = GetPillarsByTooth();
    const auto found = pillars.find(tooth);
    // The bottom starts as null and is set in AfterRead. The pillar is linked if its tooth is
    // already in the map, otherwise it too starts as null and LinkShrinksToPillars can supply it.
    auto shrink = std::make_shared<xAbutmentShrink>(nullptr, found == pillars.end() ? nullptr : found->second);
    if (!ReadChildren(shrink.get(), element, project, true)) return false;
    // Stored only after a successful read; a second element with the same key replaces the first.
    AbutmentShrinks[tooth] = std::move(shrink);
    return true;
  }
  return xWaxupBridgeReconstruction::ReadData(element, project);
}
