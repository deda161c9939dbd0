// What the scan abutment waxup (kind 7) shows at each step, what the contact computation pairs
// and which objects the picking and freeform tools work on.
#include "xScanAbutmentWaxupReconstruction.h"

#include "xBottomSurface.h"
#include "xContactPairs.h"
#include "xEmergencyProfile.h"
#include "xMeshLabel.h"
#include "xStepLook.h"

#include <QCoreApplication>

#include <array>
#include <cstring>

namespace scan_abutment_waxup_look {

constexpr int kScanMarkerKind = 66;
constexpr int kModelKind = 0;
constexpr int kWaxupKind = 12;

// One column of the display table: "-" leaves the object as it is, "h" hides it, "v" shows it;
// ".5" sets half opacity (else 1).
struct Cell {
  // When false, the look is ignored and the object keeps the opacity and visibility it already
  // has.
  bool change;
  xStepLook look;
};

// Looks at the first character and the length alone: "v" gives opacity 1 and shown, "v.5" gives
// 0.5 and shown, "h.5" gives 0.5 and hidden. The digits themselves are not parsed, so any longer
// suffix would also mean 0.5.
Cell Parse(const char* cell) {
  if (cell[0] == '-') return {false, {1, false}};
  return {true, {std::strlen(cell) > 1 ? 0.5 : 1.0, cell[0] == 'v'}};
}

// Antagonist, gingiva, model, scan marker, waxup; each support bottom's bottom, minimal-thickness
// and emergence-profile object; the merged and the stitched (or shrunk) waxup; the screw
// accesses; the abutments.
enum Column { kA, kG, kM, kS, kW, kB, kT, kE, kWM, kWS, kSC, kAB, kColumns };
using Row = std::array<const char*, kColumns>;

// The display table by step (the model's row at step 3 is settled by the gingiva, see below).
Row RowOf(int step) {
  // The cells of a row follow the order of Column. A row written with too few cells still
  // compiles, but leaves null pointers at its end that Parse would dereference, so a new column
  // needs a cell in all rows.
  switch (step) {
    case 0: return {"h", "h", "h", "v", "h", "-", "-", "-", "-", "-", "-", "-"};
    case 1: return {"h", "h", "h", "h", "h", "-", "-", "-", "-", "-", "-", "-"};
    case 2: return {"h", "v", "v", "h", "h", "v", "v.5", "-", "-", "-", "-", "-"};
    case 3: return {"h", "v.5", "h", "h", "h", "v", "v.5", "-", "-", "-", "-", "-"};
    case 4: return {"v", "v.5", "v", "h", "h", "v", "v.5", "v", "v", "-", "-", "-"};
    case 5: return {"h", "h", "h", "h", "h", "v", "h.5", "v.5", "v.5", "-", "-", "-"};
    case 7:
    case 8:
    case 16: return {"h", "h", "h", "h", "h", "v", "h.5", "v.5", "v.5", "-", "v.5", "-"};
    case 9: return {"h", "h", "h", "h", "h", "v", "h.5", "v.5", "h", "-", "v.5", "v"};
    case 10: return {"h", "h", "h", "h", "h", "v", "h.5", "v", "h", "-", "v.5", "v"};
    case 12: return {"h", "v.5", "v", "h", "h", "v", "v.5", "v", "v.5", "-", "h.5", "-"};
    case 6:
    case 13:
    case 14:
    case 15:
    case 17: return {"h", "h", "v", "h", "h", "h", "h.5", "h", "h", "v", "h", "-"};
    default: return {"-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"};  // 11 and beyond
  }
}

}  // namespace scan_abutment_waxup_look

namespace look = scan_abutment_waxup_look;

// Works from the step passed in, not from wizardStep, in two passes: first the per-tooth objects,
// by fixed rules, then the shared objects and the support bottoms, by the row of the table.
void xScanAbutmentWaxupReconstruction::ApplyStepVisibility(int step) {
  if (!IsScanAbutmentWaxupKind()) {
    xBarScanAbutmentReconstruction::ApplyStepVisibility(step);
    return;
  }
  // These five calls come before the range check, so they take effect even for a step outside 0 to
  // 17. The implant parts' supports are shown at step 1 alone; the other four are hidden
  // throughout.
  SetObjectsOpacityVisibility(CrownId, 1, false);
  SetObjectsOpacityVisibility(MarkerId, 1, false);
  SetObjectsOpacityVisibility(ImplantId, 1, false);
  SetObjectsOpacityVisibility(ScrewId, 1, false);
  SetObjectsOpacityVisibility(SupportId, 1, step == 1);
  if (step < 0 || step > kLastStep) return;
  const look::Row row = look::RowOf(step);
  xVisualObject* gingiva = FindObjectByType(kStepGingivaKind, -1);
  const auto Apply = [&row](look::Column column, xVisualObject* object) {
    const look::Cell cell = look::Parse(row[column]);
    if (cell.change) SetObjectOpacityVisibility(object, cell.look.opacity, cell.look.shown);
  };
  // The same as Apply for objects known by document id, as the support bottoms keep theirs.
  const auto ApplyId = [&row](look::Column column, int id) {
    const look::Cell cell = look::Parse(row[column]);
    if (cell.change) SetObjectOpacityVisibilityById(id, cell.look.opacity, cell.look.shown);
  };
  Apply(look::kA, FindObjectByType(kStepAntagonistKind, -1));
  Apply(look::kG, gingiva);
  // Without a gingiva the model stands in for it while the profiles are edited.
  if (step == 3 && !gingiva)
    SetObjectOpacityVisibility(FindObjectByType(look::kModelKind, -1), 0.5, true);
  else
    Apply(look::kM, FindObjectByType(look::kModelKind, -1));
  Apply(look::kS, FindObjectByType(look::kScanMarkerKind, -1));
  Apply(look::kW, FindObjectByType(look::kWaxupKind, -1));
  for (const auto& entry : SupportBottoms) {
    // A tooth entry may hold no support bottom, and a bottom may have no emergence profile yet;
    // both are passed over.
    if (!entry.second) continue;
    ApplyId(look::kB, entry.second->CreatedId);
    ApplyId(look::kT, entry.second->MinimalThicknessId);
    if (entry.second->EmergencyProfile) ApplyId(look::kE, entry.second->EmergencyProfile->GetCreatedId());
  }
  Apply(look::kWM, GetWaxupMerged());
  // The stitched and the shrunk waxup are reached through the same getter, so one column serves
  // step 6 as well as steps 13 to 17.
  Apply(look::kWS, GetWaxupShrinked());
  // The screw accesses are handled as one id list, so their cell is parsed here once rather than
  // through Apply.
  const look::Cell screwAccess = look::Parse(row[look::kSC]);
  if (screwAccess.change) SetObjectsOpacityVisibility(ScrewAccessIds, screwAccess.look.opacity, screwAccess.look.shown);
  // Steps 9 and 10 alone have a "v" in this column; at the others the abutments stay as they were
  // last set.
  for (xMeshLabel* abutment : GetAbutmentMeshes()) Apply(look::kAB, abutment);
}

// For this kind without a child the result is never null: a step with nothing to compare returns
// an empty set of pairs.
std::shared_ptr<xContactPairs> xScanAbutmentWaxupReconstruction::GetContactPairs() {
  if (!IsScanAbutmentWaxupKind()) return xBarScanAbutmentReconstruction::GetContactPairs();
  if (Child) return Child->GetContactPairs();
  auto pairs = std::make_shared<xContactPairs>();
  // Drops a pair when either side is missing, so the callers below can pass lookups that found
  // nothing.
  const auto PairWith = [&pairs](xVisualObject* a, xVisualObject* b) {
    if (a && b) pairs->AddPair(a, b);
  };
  xVisualObject* antagonist = FindObjectByType(kStepAntagonistKind, -1);
  if (wizardStep == 4 || wizardStep == 5) PairWith(GetWaxupMerged(), antagonist);
  if (wizardStep == 6 || wizardStep == 13) PairWith(GetWaxupShrinked(), antagonist);
  if (wizardStep == 4) {
    xVisualObject* gingiva = FindObjectByType(kStepGingivaKind, -1);
    // The model replaces a missing gingiva here as it does in the display of step 3; with neither,
    // no profile is paired.
    if (!gingiva) gingiva = FindObjectByType(look::kModelKind, -1);
    for (const auto& entry : SupportBottoms)
      if (entry.second && entry.second->EmergencyProfile)
        PairWith(FindDocumentMesh(entry.second->EmergencyProfile->GetCreatedId()), gingiva);
  }
  return pairs;
}

void xScanAbutmentWaxupReconstruction::UpdateContacts() {
  if (!IsScanAbutmentWaxupKind()) {
    xBarScanAbutmentReconstruction::UpdateContacts();
    return;
  }
  if (Child) {
    Child->UpdateContacts();
    return;
  }
  SetContacts(wizardStep == 3 || wizardStep == 4);
}

// Unlike the contact and freeform functions, this one does not ask the child: while a child
// exists, the base class answers.
int xScanAbutmentWaxupReconstruction::GetActiveAreaType() const {
  if (!IsScanAbutmentWaxupKind() || Child) return xBarScanAbutmentReconstruction::GetActiveAreaType();
  if (wizardStep != 2 && wizardStep != 3) return look::kScanMarkerKind;
  return FindObjectByType(kStepGingivaKind, -1) ? kStepGingivaKind : 0;
}

xReconstruction::ObjectList xScanAbutmentWaxupReconstruction::GetFreeformObjects() {
  if (!IsScanAbutmentWaxupKind()) return xBarScanAbutmentReconstruction::GetFreeformObjects();
  if (Child) return Child->GetFreeformObjects();
  ObjectList objects;
  // Leaves out null meshes, so an object that was not made or no longer exists simply shortens the
  // list.
  const auto Push = [&objects](xMeshLabel* mesh) {
    if (mesh) objects.push_back(mesh);
  };
  switch (wizardStep) {
    case 4:
      Push(GetWaxupMerged());
      for (const auto& entry : SupportBottoms)
        if (entry.second && entry.second->EmergencyProfile)
          Push(FindDocumentMesh(entry.second->EmergencyProfile->GetCreatedId()));
      break;
    case 6:
    case 13:
    // Step 15. The freeform pages 6, 13 and 15 edit the same mesh, whichever job produced it.
    case kFinalStep:
      Push(GetWaxupShrinked());
      break;
    case 10:
      for (xMeshLabel* abutment : GetAbutmentMeshes()) Push(abutment);
      break;
    default:
      break;
  }
  return objects;
}

xReconstruction::ObjectList xScanAbutmentWaxupReconstruction::GetInsertDirectionObjects() {
  if (!IsScanAbutmentWaxupKind()) return xBarScanAbutmentReconstruction::GetInsertDirectionObjects();
  if (Child) return Child->GetInsertDirectionObjects();
  ObjectList objects;
  if (wizardStep == 7 || wizardStep == 16) {
    for (xMeshLabel* label : GetScrewAccessObjects()) objects.push_back(label);
  } else if (wizardStep == kLastStep) {
    if (xMeshLabel* first = GetFirstResultMesh()) objects.push_back(first);
  } else {
    // The qualified name calls the crown and bridge version directly, without virtual dispatch and
    // past any override in the immediate base class. Dropping the qualifier would make this
    // function call itself without end.
    objects = xCrownBridgeReconstruction::GetInsertDirectionObjects();
  }
  return objects;
}

// This kind chooses its objects by step, so boneType has no influence on the result.
xReconstruction::ObjectList xScanAbutmentWaxupReconstruction::GetInsertDirectionObjects(int boneType) {
  if (!IsScanAbutmentWaxupKind()) return xBarScanAbutmentReconstruction::GetInsertDirectionObjects(boneType);
  return GetInsertDirectionObjects();
}

// The order of the calls is the order of the groups. The child's groups are added behind this
// kind's own instead of replacing them, since the objects made before the child started still
// belong to the list.
xObjectsGroup::Entries xScanAbutmentWaxupReconstruction::GetObjectGroups() const {
  if (!IsScanAbutmentWaxupKind()) return xBarScanAbutmentReconstruction::GetObjectGroups();
  xObjectsGroup::Entries groups;
  AppendImportedGroup(groups, 0);
  AppendToothGroups(groups);
  xObjectsGroup::Objects created;
  AppendObjectById(created, WaxupMergedId, 0);
  AppendObjectById(created, WaxupShrinkedId, 0);
  // Checked so that no empty "Created" group appears before either waxup exists. The objects are
  // moved out, so the local list must not be used after this.
  if (!created.empty())
    groups.push_back({QCoreApplication::translate("xScanAbutmentWaxupReconstruction", "Created"), std::move(created)});
  if (Child) AppendGroups(groups, Child->GetObjectGroups());
  return groups;
}
