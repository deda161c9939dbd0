// The waxup crowns on abutments: the step machine (steps 0-9, all but the bottoms' page the
// waxup kinds' shared walk, xWaxupStepTable), its contacts and its step visibility.  Every
// transition switches the CAD tool off first and redraws the views last; Back takes away what
// the matching Next made.  A transition whose job made nothing (the stitch, the
// shrink's result or the overpress refused or failed) stays on its step and tells the user why.
#include "xCrownBridgeWaxupAbutmentReconstruction.h"

#include "xCADRuntime.h"
#include "xComputeContact.h"
#include "xContactPairs.h"
#include "xCrownBottom.h"
#include "xDocument.h"
#include "xMeshLabel.h"
#include "xOverpressWaxupReconstruction.h"
#include "xWaxupStepTable.h"

#include <QCoreApplication>

namespace {

constexpr int kModelKind = 0;
constexpr int kAntagonistKind = 1;
constexpr int kImportedWaxupKind = 12;
constexpr int kGingivaKind = 15;

const xWaxupStepTable& Steps() {
  static const xWaxupStepTable table = [] {
    xWaxupStepTable t;
    t.directions = 0;
    t.bottoms = 1;
    t.merge = 2;
    t.modelation = 2;
    t.afterBottoms = 1;
    t.stitched = 3;
    t.shrink = 4;
    t.shrinkResult = 5;
    t.result = 6;
    t.final = 7;
    t.milling = 8;
    t.overpress = 9;
    t.context = "xCrownBridgeWaxupAbutmentReconstruction";
    t.errorTitle = "Crown and bridge waxup error";
    return t;
  }();
  return table;
}

}  // namespace

bool xCrownBridgeWaxupAbutmentReconstruction::CanGoNext(QString& message, int option) {
  if (OverpressWaxup) return OverpressWaxup->CanGoNext(message, option);
  message.clear();
  if (!PassesSharedChecks(Steps(), message, option)) return false;
  // Past 8 nowhere: 7 is the end, and 9 without its follow-up.
  return wizardStep >= 0 && wizardStep <= 8 && wizardStep != 7;
}

bool xCrownBridgeWaxupAbutmentReconstruction::IsFinalStep() {
  if (OverpressWaxup) return OverpressWaxup->IsFinalStep();
  return wizardStep == 7;
}

void xCrownBridgeWaxupAbutmentReconstruction::NextStep(int option) {
  if (OverpressTakesNext(option)) return;
  // Only the bottoms' page is this kind's own: the bottoms are made as it is left.
  RunNextStep(Steps(), option, [this] {
    if (wizardStep != 1) return false;
    wizardStep = 2;
    CreateCrownBottoms();
    ResetAreaMasks();
    return true;
  });
}

void xCrownBridgeWaxupAbutmentReconstruction::PreviousStep() {
  if (OverpressTakesBack()) return;
  // The bottoms are the bridge's hand-over: going back from them takes only what was made from
  // them (the shared walk's Back from the bottoms).
  RunPreviousStep(Steps(), nullptr);
}

void xCrownBridgeWaxupAbutmentReconstruction::UpdateContacts() {
  if (OverpressWaxup) {
    OverpressWaxup->UpdateContacts();
    return;
  }
  xDocument* document = GetDocument();
  auto* contact = document ? dynamic_cast<xComputeContact*>(document->GetComputeContact()) : nullptr;
  if (!contact) return;
  contact->SetContactSource(GetContactPairs(), false);
  contact->SetEnabled(nullptr, wizardStep == 2);
}

std::shared_ptr<xContactPairs> xCrownBridgeWaxupAbutmentReconstruction::GetContactPairs() {
  if (OverpressWaxup) return OverpressWaxup->GetContactPairs();
  auto pairs = std::make_shared<xContactPairs>();
  xMeshLabel* antagonist = FindObjectByType(kAntagonistKind, -1);
  xMeshLabel* object = wizardStep == 2                       ? GetWaxupMerged()
                       : (wizardStep == 3 || wizardStep == 5) ? GetWaxupShrinked()
                                                              : nullptr;
  if (object && antagonist) pairs->AddPair(object, antagonist);
  return pairs;
}

void xCrownBridgeWaxupAbutmentReconstruction::ApplyStepVisibility(int step) {
  // Step 9 without the follow-up shows what the step before left.
  if (step < 0 || step > 8) return;
  struct Look {
    double opacity;
    bool shown;
  };
  struct Row {
    Look antagonist, gingiva, waxup, model;
    bool others;  // the merged waxup, the bottoms and the stitched waxup are set
    Look merged, created, thickness, stitched;
  };
  static const Row kMakeAndMerge = {{1, false}, {1, false}, {1, false}, {1, true}, false, {}, {}, {}, {}};
  static const Row kModelation = {{1, true},  {0.5, true}, {1, false}, {1, true}, true,
                                  {1, true},  {1, true},   {0.5, true}, {-1, false}};
  static const Row kShrink = {{1, false}, {0.5, true}, {1, false}, {1, true}, true,
                              {0.5, true}, {1, true},  {0.5, true}, {-1, false}};
  static const Row kResult = {{1, false}, {0.5, false}, {1, false}, {1, true}, true,
                              {1, false}, {1, false},   {1, false}, {1, true}};
  const Row& row = step <= 1 ? kMakeAndMerge : step == 2 ? kModelation : step == 4 ? kShrink : kResult;
  const auto Set = [](xVisualObject* object, const Look& look) {
    SetObjectOpacityVisibility(object, look.opacity, look.shown);
  };
  Set(FindObjectByType(kAntagonistKind, -1), row.antagonist);
  Set(FindObjectByType(kGingivaKind, -1), row.gingiva);
  Set(FindObjectByType(kImportedWaxupKind, -1), row.waxup);
  Set(FindObjectByType(kModelKind, -1), row.model);
  if (!row.others) return;
  SetObjectOpacityVisibilityById(WaxupMergedId, row.merged.opacity, row.merged.shown);
  for (const auto& entry : CrownBottoms)
    if (entry.second) {
      SetObjectOpacityVisibilityById(entry.second->CreatedId, row.created.opacity, row.created.shown);
      SetObjectOpacityVisibilityById(entry.second->MinimalThicknessId, row.thickness.opacity, row.thickness.shown);
    }
  // A negative opacity: the row leaves the stitched waxup as it was.
  if (row.stitched.opacity >= 0) SetObjectOpacityVisibilityById(WaxupShrinkedId, row.stitched.opacity, row.stitched.shown);
}
