// What the bar on custom abutments shows at each of its own steps, what the freeform and insert
// direction tools work on there, which contacts are computed, and its object groups.  Objects a
// step does not name are left as they are; objects that no longer resolve are skipped.
#include "xBarCustomAbutmentReconstruction.h"

#include "xAbutmentParametric.h"
#include "xBottomSurface.h"
#include "xCADRuntime.h"
#include "xComputeContact.h"
#include "xContactPairs.h"
#include "xDocument.h"
#include "xEmergencyProfile.h"
#include "xMeshLabel.h"
#include "xStepLook.h"

#include <QCoreApplication>

#include <optional>

// Named: the unity build puts the display files of several kinds into one unit.
namespace bar_display {

using Look = xStepLook;
using Maybe = std::optional<Look>;

// A hidden look still carries an opacity, and both are passed on, so hiding an object also sets
// the opacity it is left with.
const Look kHidden{1, false}, kShown{1, true}, kHalf{0.5, true}, kHalfHidden{0.5, false}, kFaint{0.1, true},
    kFaintHidden{0.1, false};

// One row of the step display: the imported objects, each crown bottom's three objects (created,
// minimal thickness, emergence profile; none: left as they are) and the step's own objects
// (none: left as they are).
struct StepRow {
  // The rows below are filled by position and neighbouring looks share a type, so a changed field
  // order would still compile and dress the wrong objects. These three are set by each row; a row
  // that stops early leaves the rest alone.
  Look antagonist, gingiva, model;
  Maybe created = std::nullopt, thickness = std::nullopt, profile = std::nullopt;
  Maybe crowns = std::nullopt, modelation = std::nullopt, accesses = std::nullopt;
  Maybe abutments = std::nullopt, bar = std::nullopt, merged = std::nullopt;
};

// The model at step 5 depends on the gingiva: hidden behind it, else half seen.
std::optional<StepRow> RowOf(int step, bool hasGingiva) {
  // Shared by steps 9, 10 and 15: the abutments half seen, crowns and screw accesses hidden. The
  // looks of the bar and the merged bar are empty, so step 9 touches neither, while steps 10 and
  // 15 fill in the bar on a copy of the row.
  const StepRow onAbutments{kHidden, kHalf, kHalf, kHalf, kHalfHidden, kHalf,
                            kHidden, kFaintHidden, kHidden, kHalf, std::nullopt, std::nullopt};
  // Only the model and the merged bar stay in sight; the bar that was merged is hidden.
  const StepRow merged{kHidden, kHidden, kShown, kHidden, kHalfHidden, kHalfHidden,
                       kHidden, kFaintHidden, kHidden, kHidden, kHidden, kShown};
  switch (step) {
    case 0:
    case 1:
    case 2:
      return StepRow{kHidden, kHidden, kShown};
    case 3:
      return StepRow{kShown, kHalf, kHalf, kShown, kHalf, std::nullopt, kShown};
    case 4:
      return StepRow{kHidden, kShown, kShown, kShown, kHalf, std::nullopt, kHidden};
    case 5:
      return StepRow{kHidden, kHalf, hasGingiva ? kHidden : kHalf, kShown, kHalf, std::nullopt, kHidden};
    case 6:
      return StepRow{kHidden, kHidden, kHidden, kShown, kHidden, kHalf, kHidden, kHalf};
    case 7:
    case 14:
      return StepRow{kHidden, kHidden, kHidden, kShown, kHalfHidden, kHalf, kHidden, kHalf, kShown};
    case 8:
      return StepRow{kHidden, kHidden, kHidden, kShown, kHalfHidden, kHalf, kHidden, kFaint, kHidden};
    case 9:
      return onAbutments;
    case 10: {
      StepRow row = onAbutments;
      row.antagonist = kShown;
      row.model = kShown;
      row.bar = kShown;
      return row;
    }
    case 15: {
      StepRow row = onAbutments;
      row.bar = kShown;
      return row;
    }
    case 11:
    case 12:
    case 13:
    case 24:
      return merged;
    default:  // the steps without a page change nothing
      return std::nullopt;
  }
}

}  // namespace bar_display

xMeshLabel* xBarCustomAbutmentReconstruction::FindBarObject() const { return bar ? bar->GetBarMesh() : nullptr; }

// A negative id means that there is no merged bar; DeleteMergedBar puts it back to -1.
xMeshLabel* xBarCustomAbutmentReconstruction::FindMergedBar() const {
  return BarMergedId >= 0 ? FindDocumentMesh(BarMergedId) : nullptr;
}

// Takes the row of the step and gives the objects it names their looks. Kinds without the bar
// workflow keep the base class's display, a split that most methods below repeat.
void xBarCustomAbutmentReconstruction::ApplyStepVisibility(int step) {
  if (!HasBarWorkflow()) {
    xCustomAbutmentReconstruction::ApplyStepVisibility(step);
    return;
  }
  xVisualObject* gingiva = FindObjectByType(kStepGingivaKind, -1);
  const std::optional<bar_display::StepRow> found = bar_display::RowOf(step, gingiva != nullptr);
  if (!found) return;
  const bar_display::StepRow& row = *found;
  // The three setters differ in how they reach their objects: by pointer, by id or through a map
  // of ids. An empty look ends each of them before any object is touched.
  const auto Set = [](xVisualObject* object, const bar_display::Maybe& look) {
    if (look) SetObjectOpacityVisibility(object, look->opacity, look->shown);
  };
  const auto SetId = [](int id, const bar_display::Maybe& look) {
    if (look) SetObjectOpacityVisibilityById(id, look->opacity, look->shown);
  };
  const auto SetMap = [](const std::map<int, int>& ids, const bar_display::Maybe& look) {
    if (look) SetObjectsOpacityVisibility(ids, look->opacity, look->shown);
  };
  Set(FindObjectByType(kStepAntagonistKind, -1), row.antagonist);
  Set(gingiva, row.gingiva);
  Set(FindObjectByType(0, -1), row.model);
  for (const auto& entry : CrownBottoms) {
    if (!entry.second) continue;
    SetId(entry.second->CreatedId, row.created);
    SetId(entry.second->MinimalThicknessId, row.thickness);
    // The profile's id lives in an object of its own that a bottom may lack, while the other two
    // ids belong to the bottom itself.
    if (entry.second->EmergencyProfile) SetId(entry.second->EmergencyProfile->GetCreatedId(), row.profile);
  }
  SetMap(CrownId, row.crowns);
  SetMap(CrownMergedId, row.modelation);
  SetMap(ScrewAccessIds, row.accesses);
  for (xMeshLabel* mesh : GetAbutmentMeshes()) Set(mesh, row.abutments);
  Set(FindBarObject(), row.bar);
  Set(FindMergedBar(), row.merged);
}

// Step 10 shapes the bar before its merge, steps 11 and 13 the merged one. Step 12 shows the
// merged bar too but offers nothing to shape. A missing object gives an empty list, not a list
// holding null.
xReconstruction::ObjectList xBarCustomAbutmentReconstruction::GetFreeformObjects() {
  if (!HasBarWorkflow()) return xCustomAbutmentReconstruction::GetFreeformObjects();
  xMeshLabel* object = nullptr;
  if (wizardStep == 10)
    object = FindBarObject();
  else if (wizardStep == 11 || wizardStep == 13)
    object = FindMergedBar();
  return object ? ObjectList{object} : ObjectList{};
}

xObjectsGroup::Entries xBarCustomAbutmentReconstruction::GetObjectGroups() const {
  if (!HasBarWorkflow()) return xCustomAbutmentReconstruction::GetObjectGroups();
  xObjectsGroup::Entries groups;
  AppendImportedGroup(groups, 0);
  AppendToothGroups(groups);
  xObjectsGroup::Objects created;
  // The bar keeps its own id, so it must exist to be asked, while the merged bar's id is held by
  // the reconstruction and outlives the bar.
  if (bar) AppendObjectById(created, bar->BarId, 0);
  AppendObjectById(created, BarMergedId, 0);
  if (!created.empty())
    groups.push_back({QCoreApplication::translate("xBarCustomAbutmentReconstruction", "Created"), std::move(created)});
  return groups;
}

void xBarCustomAbutmentReconstruction::UpdateContacts() {
  if (!HasBarWorkflow()) {
    xCustomAbutmentReconstruction::UpdateContacts();
    return;
  }
  xDocument* document = GetDocument();
  auto* contact = document ? dynamic_cast<xComputeContact*>(document->GetComputeContact()) : nullptr;
  if (!contact) return;
  contact->SetContactSource(GetContactPairs(), false);
  contact->SetEnabled(nullptr, wizardStep == 3 || wizardStep == 5);
}

// Pairs the objects of the step with the antagonist. At step 3 two crowns that resolve give two
// pairs, and an id without a mesh adds none. Steps other than 3, 6 and 10 get an empty set, not
// null.
std::shared_ptr<xContactPairs> xBarCustomAbutmentReconstruction::GetContactPairs() {
  if (!HasBarWorkflow()) return xCustomAbutmentReconstruction::GetContactPairs();
  auto pairs = std::make_shared<xContactPairs>();
  xVisualObject* antagonist = FindObjectByType(kStepAntagonistKind, -1);
  const auto PairAll = [&pairs, antagonist](const std::map<int, int>& ids) {
    for (const auto& entry : ids)
      if (xMeshLabel* mesh = FindDocumentMesh(entry.second)) pairs->AddPair(mesh, antagonist);
  };
  if (wizardStep == 3) PairAll(CrownId);
  if (wizardStep == 6) PairAll(CrownMergedId);
  if (wizardStep == 10)
    if (xMeshLabel* mesh = FindBarObject()) pairs->AddPair(mesh, antagonist);
  return pairs;
}

xReconstruction::ObjectList xBarCustomAbutmentReconstruction::GetInsertDirectionObjects() {
  if (!HasBarWorkflow()) return xCustomAbutmentReconstruction::GetInsertDirectionObjects();
  return GetStepInsertDirectionObjects(7, 14);
}

// The bone type matters only to the base class; in the bar workflow any value gives the same list.
xReconstruction::ObjectList xBarCustomAbutmentReconstruction::GetInsertDirectionObjects(int boneType) {
  if (!HasBarWorkflow()) return xCustomAbutmentReconstruction::GetInsertDirectionObjects(boneType);
  return GetInsertDirectionObjects();
}

bool xBarCustomAbutmentReconstruction::IsInsertDirectionStep() {
  return HasBarWorkflow() ? wizardStep == 1 : xCustomAbutmentReconstruction::IsInsertDirectionStep();
}

bool xBarCustomAbutmentReconstruction::ShowUndercutPreview() {
  return HasBarWorkflow() ? wizardStep == 1 : xCustomAbutmentReconstruction::ShowUndercutPreview();
}

bool xBarCustomAbutmentReconstruction::IsEmergencyProfileStep() {
  if (!HasBarWorkflow()) return xCustomAbutmentReconstruction::IsEmergencyProfileStep();
  return wizardStep == 4 || wizardStep == 5;
}

// Kind 0 is the model, as in ApplyStepVisibility. At steps 4 and 5 a gingiva takes its place when
// there is one; without it the answer falls back to the model.
int xBarCustomAbutmentReconstruction::GetActiveAreaType() const {
  if (!HasBarWorkflow()) return xCustomAbutmentReconstruction::GetActiveAreaType();
  return (wizardStep == 4 || wizardStep == 5) && FindObjectByType(kStepGingivaKind, -1) ? kStepGingivaKind : 0;
}

// The qualified call goes past xCustomAbutmentReconstruction straight to
// xCrownBridgeReconstruction. MergeCrowns and ProtectMergedBoundaries make the same choice, and
// the three must agree, or crowns merged in one class's way would be checked or protected in the
// other's.
bool xBarCustomAbutmentReconstruction::AreCrownsMerged() {
  return HasBarWorkflow() ? xCrownBridgeReconstruction::AreCrownsMerged()
                          : xCustomAbutmentReconstruction::AreCrownsMerged();
}

bool xBarCustomAbutmentReconstruction::MergeCrowns(float preservationIndex) {
  return HasBarWorkflow() ? xCrownBridgeReconstruction::MergeCrowns(preservationIndex)
                          : xCustomAbutmentReconstruction::MergeCrowns(preservationIndex);
}

void xBarCustomAbutmentReconstruction::ProtectMergedBoundaries() {
  if (HasBarWorkflow())
    xCrownBridgeReconstruction::ProtectMergedBoundaries();
  else
    xCustomAbutmentReconstruction::ProtectMergedBoundaries();
}

// The bar stands in for the crowns here, and `kind` is not looked at in the bar workflow.
void xBarCustomAbutmentReconstruction::GetCrownMeshes(ObjectList& out, int kind) {
  if (!HasBarWorkflow()) {
    xCustomAbutmentReconstruction::GetCrownMeshes(out, kind);
    return;
  }
  AppendBarCrownMeshes(out);
}

// The merged bar starts as a copy of the bar, so adding both would give the same body twice; the
// plain bar counts only while no merged one is found. With neither, `out` stays as it was.
void xBarCustomAbutmentReconstruction::AppendBarCrownMeshes(ObjectList& out) const {
  if (xMeshLabel* merged = FindMergedBar())
    out.push_back(merged);
  else if (xMeshLabel* barObject = FindBarObject())
    out.push_back(barObject);
}
