// The crown-and-bridge waxup's step machine (steps 0-15) and its step visibility: its own steps
// here, the steps every waxup kind walks alike in its step table (xWaxupStepTable).  Every
// transition switches the CAD tool off first and redraws the views last; Back takes away exactly
// what the matching Next made.  A transition whose job made nothing (the merge, stitch or shrink
// refused, cancelled or failed) stays on its step, tells the user why, and leaves nothing behind,
// so that Next can be tried again.
#include "xCrownBridgeWaxupReconstruction.h"

#include "xAbutmentParametric.h"
#include "xEmergencyProfile.h"
#include "xMeshLabel.h"
#include "xOverpressWaxupReconstruction.h"
#include "xWaxupShrink.h"
#include "xWaxupStepTable.h"

#include <QCoreApplication>

namespace {

constexpr int kAntagonistKind = 1;
constexpr int kGingivaKind = 15;
constexpr int kImportedWaxupKind = 12;
constexpr int kMergedWaxupKind = 67;

const xWaxupStepTable& Steps() {
  static const xWaxupStepTable table = [] {
    xWaxupStepTable t;
    t.margins = 0;
    t.directions = 1;
    t.bottoms = 2;
    t.merge = 3;
    t.modelation = 3;
    t.afterBottoms = 2;
    t.stitched = 4;
    t.shrink = 5;
    t.shrinkResult = 6;
    t.profiles = 7;
    t.profilesBuilt = 8;
    t.profilesDone = 9;
    t.result = 12;
    t.final = 13;
    t.milling = 14;
    t.overpress = 15;
    t.millingBackNeedsShrunk = true;
    t.profilesSkippable = true;
    t.context = "xCrownBridgeWaxupReconstruction";
    t.errorTitle = "Crown and bridge waxup error";
    return t;
  }();
  return table;
}

}  // namespace

bool xCrownBridgeWaxupReconstruction::CanGoNext(QString& message, int option) {
  if (OverpressWaxup) return OverpressWaxup->CanGoNext(message, option);
  message.clear();
  const xWaxupStepTable& t = Steps();
  if (!PassesSharedChecks(t, message, option)) return false;
  // The overpress branch of the shrunk result's page needs the shrunk waxup.
  if (wizardStep == 6 && option == 1 && !GetWaxupShrinked()) return t.Refuse(message, t.shrinkMissing);
  return wizardStep < 15 && !IsFinalStep();
}

bool xCrownBridgeWaxupReconstruction::IsFinalStep() {
  if (OverpressWaxup) return OverpressWaxup->IsFinalStep();
  return wizardStep == 11 || wizardStep == 13;
}

void xCrownBridgeWaxupReconstruction::NextStep(int option) {
  if (OverpressTakesNext(option)) return;
  // The bottoms' page chooses the path, the emergence margins' page may skip the profiles, and
  // the emergence path's abutments; the rest is the waxup kinds' shared walk.
  RunNextStep(Steps(), option, [this, option] {
    switch (wizardStep) {
      case 2:
        CreateCrownBottoms();
        if (option == 0) {
          wizardStep = 3;
          ResetAreaMasks();
          SaveInitialWaxup();
        } else {
          wizardStep = 7;
        }
        return true;
      case 7:
        if (option == 0) return false;
        ClearCurvature();
        wizardStep = 9;
        ResetAreaMasks();
        RemoveMarginLineOfAllTeeth(1);
        return true;
      case 9:
        wizardStep = 10;
        CreateTelescopicAbutments();
        return true;
      case 10:
        wizardStep = 11;
        CreateAbutmentObjects(true);
        return true;
      default:
        return false;
    }
  });
}

void xCrownBridgeWaxupReconstruction::PreviousStep() {
  if (OverpressTakesBack()) return;
  RunPreviousStep(Steps(), [this] {
    switch (wizardStep) {
      case 7:
        wizardStep = 2;
        DeleteCrownBottomObjects();
        ClearAreaScalars();
        ClearCurvature();
        RemoveMarginLineOfAllTeeth(1);
        return true;
      case 9:
        wizardStep = AreMarginLinesDefined(1) ? 8 : 7;
        CopyCreatedDirections();
        return true;
      case 10:
        wizardStep = 9;
        ClearAbutments();
        return true;
      case 11:
        wizardStep = 10;
        DeleteAbutmentObjects();
        return true;
      default:
        return false;
    }
  });
}

void xCrownBridgeWaxupReconstruction::ApplyStepVisibility(int step) {
  if (step == 15) return;
  const auto Set = [](xVisualObject* object, double opacity, bool visible) {
    SetObjectOpacityVisibility(object, opacity, visible);
  };
  xVisualObject* antagonist = FindObjectByType(kAntagonistKind, -1);
  xVisualObject* gingiva = FindObjectByType(kGingivaKind, -1);
  xVisualObject* model = FindObjectByType(0, -1);
  Set(FindObjectByType(kImportedWaxupKind, -1), 1, false);
  const bool shownAntagonist = step == 3;
  Set(antagonist, 1, shownAntagonist);
  const auto Bottoms = [this](double created, bool shownCreated, double thickness, bool shownThickness) {
    for (const auto& entry : CrownBottoms)
      if (entry.second) {
        SetObjectOpacityVisibilityById(entry.second->CreatedId, created, shownCreated);
        SetObjectOpacityVisibilityById(entry.second->MinimalThicknessId, thickness, shownThickness);
      }
  };
  const auto Profiles = [this](double opacity, bool shown) {
    for (const auto& entry : CrownBottoms)
      if (entry.second && entry.second->EmergencyProfile)
        SetObjectOpacityVisibilityById(entry.second->EmergencyProfile->GetCreatedId(), opacity, shown);
  };
  switch (step) {
    case 3:
    case 5:
      Set(gingiva, 0.5, true);
      Set(FindObjectByType(kMergedWaxupKind, -1), 1, false);
      Set(model, 1, true);
      SetObjectOpacityVisibilityById(WaxupMergedId, step == 3 ? 1 : 0.5, true);
      Bottoms(1, true, 0.5, true);
      break;
    case 7:
      Set(gingiva, 1, true);
      Set(model, 1, true);
      Bottoms(1, true, 0.5, true);
      break;
    case 8:
      Set(gingiva, 0.5, true);
      Set(model, gingiva ? 1 : 0.5, gingiva == nullptr);
      Bottoms(1, true, 0.5, true);
      break;
    case 9:
    case 10:
      Set(gingiva, 1, false);
      Set(model, 1, false);
      Bottoms(1, true, 0.5, false);
      Profiles(0.5, true);
      break;
    case 11:
      Set(gingiva, 1, false);
      Set(model, 1, true);
      Bottoms(1, false, 0.5, false);
      Profiles(1, false);
      for (const auto& entry : Abutments)
        if (entry.second) Set(entry.second->GetAbutmentMesh(), 1, true);
      break;
    case 4:
    case 6:
    case 12:
    case 13:
    case 14:
      Set(gingiva, 0.5, false);
      Set(model, 1, true);
      Bottoms(1, false, 1, false);
      SetObjectOpacityVisibilityById(WaxupMergedId, 1, false);
      SetObjectOpacityVisibilityById(WaxupShrinkedId, 1, true);
      break;
    default:  // 0, 1, 2
      Set(gingiva, 1, false);
      Set(FindObjectByType(kMergedWaxupKind, -1), 1, false);
      Set(model, 1, true);
      break;
  }
}
