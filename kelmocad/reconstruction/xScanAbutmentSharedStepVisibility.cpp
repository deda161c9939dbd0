// What kind 4 shows from "Modelation" (5) on, where it walks the custom abutments' work on its
// support bottoms.  The rows follow the custom abutments' looks at the same work, but the scan
// with the scan bodies stays hidden, the minimal-thickness objects keep half opacity while
// hidden, the screw accesses show beside the abutment notch and the abutment freeform, and the
// model stays in sight under the finished abutments.  One row per step: a look for every object
// the row names; objects it leaves out (and ids that no longer resolve) keep their looks.
#include "xScanAbutmentReconstruction.h"

#include "xAbutmentParametric.h"
#include "xEmergencyProfile.h"
#include "xMeshLabel.h"
#include "xStepLook.h"

#include <array>
#include <optional>

namespace {

constexpr int kScanMarkerKind = 66;

using Look = std::optional<xStepLook>;

// The three meshes of a crown shrink: the shrink, its screw access and the shrunk crown.
struct ShrinkLooks {
  Look shrink, access, shrunk;
};

struct SharedStepRow {
  std::array<int, 5> steps;  // unused places are 0, a step no row is for
  Look antagonist, gingiva, model, scan;
  Look bottom, thickness, profile;
  Look merged, accesses;
  ShrinkLooks shrinks;
  Look abutments, unitBridges, mergedBridges;
};

// Shown, hidden, half (0.5) and faint (0.1) opacity; Keep leaves the object as it is.
constexpr xStepLook V{1, true}, H{1, false}, V5{0.5, true}, H5{0.5, false}, V1{0.1, true}, H1{0.1, false};
const Look Keep;

// Columns: antagonist, gingiva, model, scan; each support bottom's bottom, minimal-thickness and
// profile objects; merged crowns, screw accesses; the crown shrinks' meshes; abutments, unit
// bridges, merged bridges.  Step 18 (the crowns on the abutments) is no row: it changes nothing.
const SharedStepRow kRows[] = {
    {{5}, V, V5, V, H, V, V5, V, V, Keep, {}, Keep, Keep, Keep},
    {{6}, H, H, H, H, V, H5, V5, V5, Keep, {}, Keep, Keep, Keep},
    {{8}, H, H, V, H, H, H5, H, V, H, {}, Keep, Keep, Keep},
    {{10}, H, H, V, H, V, V5, V, H, H, {V, H, Keep}, Keep, Keep, Keep},
    {{11, 12}, H, H, V, H, H, H5, H, H, H, {H, H, V}, Keep, Keep, Keep},
    {{13, 22}, H, H, H, H, V, H5, V5, V5, V, {}, Keep, Keep, Keep},
    {{14}, H, H, H, H, V, H5, V5, V1, H, {}, Keep, Keep, Keep},
    {{15}, H, H, H, H, V, H5, V5, H1, V5, {}, V, Keep, Keep},
    {{16}, H, H, V, H, H, H5, H5, H1, H, {}, V, Keep, Keep},
    {{17}, H, H, V, H, V, H5, V, H, V5, {}, V, Keep, Keep},
    {{19, 24}, H, H, V, H, H, V5, H, H, H, {H, H, H}, Keep, V, Keep},
    {{7, 9, 20, 21, 23}, H, H, V, H, H, H5, H, H, H, {}, Keep, V, V},
};

const SharedStepRow* RowOf(int step) {
  for (const SharedStepRow& row : kRows)
    for (const int listed : row.steps)
      if (listed == step) return &row;
  return nullptr;
}

}  // namespace

void xScanAbutmentReconstruction::ApplySharedStepVisibility(int step) {
  const SharedStepRow* row = RowOf(step);
  if (!row) return;
  const auto Set = [](xVisualObject* object, const Look& look) {
    if (look) SetObjectOpacityVisibility(object, look->opacity, look->shown);
  };
  const auto SetId = [](int id, const Look& look) {
    if (look) SetObjectOpacityVisibilityById(id, look->opacity, look->shown);
  };
  const auto SetMap = [](const std::map<int, int>& ids, const Look& look) {
    if (look) SetObjectsOpacityVisibility(ids, look->opacity, look->shown);
  };
  const auto SetList = [&SetId](const std::vector<std::int32_t>& ids, const Look& look) {
    for (const std::int32_t id : ids) SetId(id, look);
  };
  Set(FindObjectByType(kStepAntagonistKind, -1), row->antagonist);
  Set(FindObjectByType(kStepGingivaKind, -1), row->gingiva);
  Set(FindObjectByType(0, -1), row->model);
  Set(FindObjectByType(kScanMarkerKind, -1), row->scan);
  for (const auto& entry : SupportBottoms) {
    if (!entry.second) continue;
    SetId(entry.second->CreatedId, row->bottom);
    SetId(entry.second->MinimalThicknessId, row->thickness);
    if (entry.second->EmergencyProfile) SetId(entry.second->EmergencyProfile->GetCreatedId(), row->profile);
  }
  SetMap(CrownMergedId, row->merged);
  SetMap(ScrewAccessIds, row->accesses);
  for (const auto& entry : CrownShrinks) {
    if (!entry.second) continue;
    Set(entry.second->GetCrownShrinkMesh(), row->shrinks.shrink);
    Set(entry.second->GetScrewAccessMesh(), row->shrinks.access);
    Set(entry.second->GetShrinkedMesh(), row->shrinks.shrunk);
  }
  for (xMeshLabel* mesh : GetAbutmentMeshes()) Set(mesh, row->abutments);
  SetList(UnitBridgeIds, row->unitBridges);
  SetList(BridgeMergedIds, row->mergedBridges);
}
