// What the egg shells show, pair for contacts, group and hand the tools at each of their own
// steps (in kind 12's step numbers; kind 18's merged waxup stands where kind 12 has its merged
// crowns, and its waxup scan stays hidden).  Objects a step does not name are left as they are;
// ids that no longer resolve are skipped.  With the shell delegate its answers hold, and the
// abutments the shells sit on stay in sight.
#include "xEggShellReconstruction.h"

#include "xAbutmentParametric.h"
#include "xBottomSurface.h"
#include "xCADRuntime.h"
#include "xComputeContact.h"
#include "xContactPairs.h"
#include "xDocument.h"
#include "xEmergencyProfile.h"
#include "xMeshLabel.h"
#include "xToothInfo.h"

namespace {

constexpr int kAntagonistKind = 1;
constexpr int kGingivaKind = 15;
constexpr int kWaxupScanKind = 12;

// -1 leaves the object as it is, 0 hides it, 1 shows it; with the opacity set.
struct Look {
  // With -1, Apply, ApplyById and ApplyToMap make no call at all, so opacity is then ignored and
  // the object keeps both its opacity and its visibility.
  int shown = -1;
  double opacity = 1;
};
// A hidden look still carries an opacity, which is passed along with the hiding: kHalfHidden sends
// 0.5 and false, kHidden sends 1 and false.
constexpr Look kSame{-1, 1}, kHidden{0, 1}, kShown{1, 1}, kHalf{1, 0.5}, kHalfHidden{0, 0.5}, kTenth{1, 0.1},
    kTenthHidden{0, 0.1};

// One row of the table: antagonist, gingiva, model (kHalfWithoutGingiva: hidden, half shown
// without a gingiva), bottoms' created, minimal-thickness and profile objects, merged crowns,
// screw accesses, abutments, blockout surface.
struct Row {
  // RowOf fills these by position, so their order is part of the table: moving or inserting a
  // field shifts the looks in each row that lists values, and it still compiles because all ten
  // have the same type.
  Look antagonist, gingiva, model, created, thickness, profile, merged, access, abutment, surface;
  bool modelHalfWithoutGingiva = false;
};

// Takes a Step, not a wizard number: a number has to go through StepOf first, as
// ApplyStepVisibility does, or kind 18 would get the row of a neighbouring step.
Row RowOf(int step) {
  using S = xEggShellReconstruction;
  switch (step) {
    case S::kMarginLines:
    case S::kBottomMargin:
      return {kHidden, kHidden, kHidden, kSame, kSame, kSame, kSame, kSame, kSame, kSame};
    case S::kTeethPlacement:
      return {kShown, kHalf, kHalf, kSame, kSame, kSame, kSame, kSame, kSame, kSame};
    case S::kDetectProfile:
      return {kHidden, kShown, kShown, kShown, kHalf, kSame, kSame, kSame, kSame, kSame};
    case S::kEditProfile:
      return {kHidden, kHalf, kHidden, kShown, kHalf, kSame, kSame, kSame, kSame, kSame, true};
    case S::kModelation:
      return {kShown, kHalf, kShown, kShown, kHalf, kShown, kShown, kSame, kSame, kSame};
    case S::kScrewAccess:
      return {kHidden, kHidden, kHidden, kShown, kHalfHidden, kHalf, kHalf, kSame, kSame, kSame};
    case S::kInsertDirection:
    case S::kTelescopicInsertDirection:
      return {kHidden, kHidden, kHidden, kShown, kHalfHidden, kHalf, kHalf, kShown, kSame, kSame};
    case S::kAbutments:
      return {kHidden, kHidden, kHidden, kShown, kHalfHidden, kHalf, kTenth, kHidden, kSame, kSame};
    case S::kAbutmentNotch:
      return {kHidden, kHidden, kHidden, kShown, kHalfHidden, kHalf, kTenthHidden, kHalf, kShown, kSame};
    case S::kAbutmentFreeform:
      return {kHidden, kHidden, kShown, kShown, kHalfHidden, kShown, kHidden, kHalf, kShown, kSame};
    // The only row that sets the blockout surface; the others leave it as it was.
    case S::kBlockout:
      return {kHidden, kHidden, kHidden, kHidden, kHalfHidden, kHidden, kHidden, kHalfHidden, kShown, kShown};
    default:  // the shell phase, or past the last step
      // An empty Row holds the default Look everywhere, so nothing the table covers is changed.
      return {};
  }
}

void Apply(xVisualObject* object, Look look) {
  if (look.shown >= 0) xReconstruction::SetObjectOpacityVisibility(object, look.opacity, look.shown == 1);
}

void ApplyById(int id, Look look) {
  if (look.shown >= 0) xReconstruction::SetObjectOpacityVisibilityById(id, look.opacity, look.shown == 1);
}

void ApplyToMap(const std::map<int, int>& ids, Look look) {
  if (look.shown >= 0) xReconstruction::SetObjectsOpacityVisibility(ids, look.opacity, look.shown == 1);
}

}  // namespace

// Asks the shell first while there is one. The qualified calls below name the base version to run
// instead of dispatching virtually, so IsWaxupKind alone decides between the waxup and the crown
// result. GetResultMesh takes the same branches and has to stay in line with this.
bool xEggShellReconstruction::HasResult() {
  if (shell) return shell->HasResult();
  return IsWaxupKind() ? xWaxupBridgeReconstruction::HasResult() : xCrownBridgeReconstruction::HasResult();
}

std::shared_ptr<xMeshLabel> xEggShellReconstruction::GetResultMesh() {
  if (shell) return shell->GetResultMesh();
  return IsWaxupKind() ? xWaxupBridgeReconstruction::GetResultMesh() : xCrownBridgeReconstruction::GetResultMesh();
}

// Without a shell the general record display does the whole job. With one, the order matters: the
// shell's visibility is applied first and the abutments are shown after it, so that nothing the
// shell sets for them lasts, and the notification goes out once the display is complete.
void xEggShellReconstruction::UpdateDisplay(int mode, int step) {
  if (!shell) {
    xReconstructionRecord::UpdateDisplay(mode, step);
    return;
  }
  PrepareStepDisplay(mode, true);
  // A negative step means the shell's current wizard step; any other value is handed over
  // unchanged and so counts in the shell's own numbering, not in the egg shell's.
  shell->ApplyStepVisibility(step < 0 ? shell->GetWizardStep() : step);
  for (xMeshLabel* mesh : GetAbutmentMeshes()) SetObjectOpacityVisibility(mesh, 1.0, true);
  NotifyStepDisplay(mode);
}

void xEggShellReconstruction::ApplyStepVisibility(int step) {
  if (shell) {
    shell->ApplyStepVisibility(step);
    return;
  }
  // StepOf turns the wizard number into a Step, or -1 for a number this kind does not use, and
  // then nothing is touched. In kind 18, for example, number 3 becomes Step 4, while 13 gives -1.
  const int row = StepOf(step);
  if (row >= 0) ApplyOwnStepVisibility(static_cast<Step>(row));
}

// Works in two parts: the planner and library objects are set by direct conditions on the step,
// then everything in the table gets its look from RowOf. The first part also runs for steps whose
// row is empty, so there the planner and library objects still change.
void xEggShellReconstruction::ApplyOwnStepVisibility(Step step) {
  // The parts brought in from the planner: the scan bodies at the markers' step only.
  ApplyToMap(IPScanAbutmentId, step == kMarginLines ? kShown : kHidden);
  ApplyToMap(IPSecondaryScanAbutmentId, step == kMarginLines ? kShown : kHidden);
  // These three are hidden whatever the step is.
  for (const std::map<int, int>* ids : {&IPAbutmentId, &IPSecondaryAbutmentId, &IPImplantId}) ApplyToMap(*ids, kHidden);
  // The library teeth and the implant parts at "Teeth Placement" (the waxup kind has none of
  // that step), the supports also at "Bottom Margin".
  for (const std::map<int, int>* ids : {&CrownId, &MarkerId, &ImplantId, &ScrewId})
    ApplyToMap(*ids, step == kTeethPlacement ? kShown : kHidden);
  ApplyToMap(SupportId, step == kBottomMargin || step == kTeethPlacement ? kShown : kHidden);
  // At kShell the scan is left as it is, in keeping with the empty table row for that phase.
  if (IsWaxupKind() && step != kShell) Apply(FindObjectByType(kWaxupScanKind, -1), kHidden);

  const Row row = RowOf(step);
  // Looked up once because it is needed twice: for its own look, and to decide how the model is
  // shown when there is no gingiva.
  xVisualObject* gingiva = FindObjectByType(kGingivaKind, -1);
  Apply(FindObjectByType(kAntagonistKind, -1), row.antagonist);
  Apply(gingiva, row.gingiva);
  // At kEditProfile, with a gingiva, the model takes kHidden from the row; without one it is shown
  // at 0.5, so the profiles still have a surface around them.
  Apply(FindObjectByType(0, -1), row.modelHalfWithoutGingiva && !gingiva ? kHalf : row.model);
  // A tooth may have an entry with no bottom, and a bottom may have no emergency profile; both are
  // tested before their ids are read.
  for (const auto& entry : SupportBottoms) {
    if (!entry.second) continue;
    ApplyById(entry.second->CreatedId, row.created);
    ApplyById(entry.second->MinimalThicknessId, row.thickness);
    if (entry.second->EmergencyProfile) ApplyById(entry.second->EmergencyProfile->GetCreatedId(), row.profile);
  }
  // The merged waxup is one object with a single id, the merged crowns are a map of ids, hence the
  // two calls.
  if (IsWaxupKind())
    ApplyById(WaxupMergedId, row.merged);
  else
    ApplyToMap(CrownMergedId, row.merged);
  ApplyToMap(ScrewAccessIds, row.access);
  for (xMeshLabel* mesh : GetAbutmentMeshes()) Apply(mesh, row.abutment);
  ApplyById(BlockoutSurfaceId, row.surface);
}

// Pairs for the current wizardStep. When there is no shell the result is never null: a step
// without contacts gives an empty set.
std::shared_ptr<xContactPairs> xEggShellReconstruction::GetContactPairs() {
  if (shell) return shell->GetContactPairs();
  auto pairs = std::make_shared<xContactPairs>();
  xVisualObject* antagonist = FindObjectByType(kAntagonistKind, -1);
  // Drops the pair when either side is missing, so an absent antagonist or an id that finds no
  // mesh needs no check at the calls below.
  const auto Pair = [&pairs](xVisualObject* a, xVisualObject* b) {
    if (a && b) pairs->AddPair(a, b);
  };
  const auto Merged = [&] {
    if (IsWaxupKind())
      Pair(FindDocumentMesh(WaxupMergedId), antagonist);
    else
      for (const auto& entry : CrownMergedId) Pair(FindDocumentMesh(entry.second), antagonist);
  };
  switch (StepOf(wizardStep)) {
    case kTeethPlacement:
      for (const auto& entry : CrownId) Pair(FindDocumentMesh(entry.second), antagonist);
      break;
    case kModelation: {
      Merged();
      // Without a gingiva the emergency profiles are paired with the type 0 object, the one the
      // display treats as the model.
      xVisualObject* gum = FindObjectByType(kGingivaKind, -1);
      if (!gum) gum = FindObjectByType(0, -1);
      for (xEmergencyProfile* profile : GetEmergencyProfiles()) Pair(FindDocumentMesh(profile->GetCreatedId()), gum);
      break;
    }
    case kScrewAccess:
      Merged();
      break;
    default:
      break;
  }
  return pairs;
}

// Does nothing without a document or when its contact object is not an xComputeContact. Otherwise
// the pairs are replaced first and the switch set afterwards, from the same wizardStep.
void xEggShellReconstruction::UpdateContacts() {
  if (shell) {
    shell->UpdateContacts();
    return;
  }
  xDocument* document = GetDocument();
  auto* contact = document ? dynamic_cast<xComputeContact*>(document->GetComputeContact()) : nullptr;
  if (!contact) return;
  contact->SetContactSource(GetContactPairs(), false);
  const int step = StepOf(wizardStep);
  // Having pairs and being switched on are separate: kScrewAccess hands over the merged crowns'
  // pairs with the switch off, and kEditProfile switches on with an empty set.
  contact->SetEnabled(nullptr, step == kTeethPlacement || step == kEditProfile || step == kModelation);
}

// Builds the imported group, one group per tooth, the "Created" group and last the shell's groups.
// A tooth or "Created" group that ends up empty is left out.
xObjectsGroup::Entries xEggShellReconstruction::GetObjectGroups() const {
  xObjectsGroup::Entries groups;
  AppendImportedGroup(groups, 0);
  // Uses find rather than operator[], which would not compile on these const maps and would
  // otherwise add an entry for each tooth asked about.
  const auto Append = [](xObjectsGroup::Objects& objects, const std::map<int, int>& ids, int tooth) {
    if (const auto found = ids.find(tooth); found != ids.end()) AppendObjectById(objects, found->second, 0);
  };
  for (const auto& tooth : GetTeeth()) {
    const int id = tooth->GetId();
    xObjectsGroup::Objects objects;
    for (const std::map<int, int>* ids :
         {&IPImplantId, &IPAbutmentId, &IPSecondaryAbutmentId, &IPScanAbutmentId, &IPSecondaryScanAbutmentId})
      Append(objects, *ids, id);
    for (const std::map<int, int>* ids : {&MarkerId, &ScrewId, &SupportId, &ImplantId}) Append(objects, *ids, id);
    if (!IsWaxupKind()) Append(objects, CrownId, id);
    if (const xSupportBottom* bottom = GetSupportBottom(tooth.get())) {
      AppendObjectById(objects, bottom->CreatedId, 0);
      AppendObjectById(objects, bottom->MinimalThicknessId, 0);
      if (bottom->EmergencyProfile) AppendObjectById(objects, bottom->EmergencyProfile->GetCreatedId(), 0);
    }
    // The merged waxup has no tooth of its own, so kind 18 lists it under "Created" further down
    // instead of here.
    if (!IsWaxupKind()) Append(objects, CrownMergedId, id);
    Append(objects, ScrewAccessIds, id);
    if (const auto abutment = Abutments.find(id); abutment != Abutments.end() && abutment->second)
      AppendObjectById(objects, abutment->second->GetObjectId(), 0);
    if (!objects.empty()) groups.push_back({tooth->GetFDIName(), std::move(objects)});
  }
  xObjectsGroup::Objects created;
  AppendObjectById(created, BlockoutSurfaceId, 0);
  AppendObjectById(created, BlockoutModelId, 0);
  if (IsWaxupKind()) AppendObjectById(created, WaxupMergedId, 0);
  if (!created.empty()) groups.push_back({QStringLiteral("Created"), std::move(created)});
  if (shell) AppendGroups(groups, shell->GetObjectGroups());
  return groups;
}

// The meshes the freeform tools may work on at the current step; ids that find no mesh are left
// out, and steps not named here give an empty list.
xReconstruction::ObjectList xEggShellReconstruction::GetFreeformObjects() {
  if (shell) return shell->GetFreeformObjects();
  ObjectList objects;
  switch (StepOf(wizardStep)) {
    case kModelation:
      if (IsWaxupKind()) {
        if (xMeshLabel* waxup = FindDocumentMesh(WaxupMergedId)) objects.push_back(waxup);
      } else {
        for (const auto& entry : CrownMergedId)
          if (xMeshLabel* crown = FindDocumentMesh(entry.second)) objects.push_back(crown);
      }
      for (xEmergencyProfile* profile : GetEmergencyProfiles())
        if (xMeshLabel* mesh = FindDocumentMesh(profile->GetCreatedId())) objects.push_back(mesh);
      break;
    case kAbutmentFreeform:
      for (xMeshLabel* mesh : GetAbutmentMeshes()) objects.push_back(mesh);
      break;
    default:
      break;
  }
  return objects;
}

// Offers the screw accesses at the two insert direction steps only, and an empty list elsewhere.
xReconstruction::ObjectList xEggShellReconstruction::GetInsertDirectionObjects() {
  if (shell) return shell->GetInsertDirectionObjects();
  ObjectList objects;
  const int step = StepOf(wizardStep);
  if (step == kInsertDirection || step == kTelescopicInsertDirection)
    for (xMeshLabel* access : GetScrewAccessObjects()) objects.push_back(access);
  return objects;
}

// The argument is ignored: the answer depends on wizardStep alone.
xReconstruction::ObjectList xEggShellReconstruction::GetInsertDirectionObjects(int) { return GetInsertDirectionObjects(); }
