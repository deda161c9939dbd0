// The crown-and-bridge waxup's step machine (steps 0-15) and its step visibility.  Every
// transition switches the CAD tool off first and redraws the views last; Back takes away exactly
// what the matching Next made.  A transition whose job made nothing (the merge, stitch or shrink
// refused, cancelled or failed) stays on its step, tells the user why, and leaves nothing behind,
// so that Next can be tried again.
#include "xCrownBridgeWaxupReconstruction.h"

#include "MessageSink.h"
#include "xAbutmentParametric.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xEmergencyProfile.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xOverpressWaxupReconstruction.h"
#include "xWaxupShrink.h"
#include "xStepTransitions.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {

constexpr int kAntagonistKind = 1;
constexpr int kGingivaKind = 15;
constexpr int kImportedWaxupKind = 12;
constexpr int kMergedWaxupKind = 67;

QString Tr(const char* text) { return QCoreApplication::translate("xCrownBridgeWaxupReconstruction", text); }

void TellWhyNotTaken(const QString& text) {
  vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Crown and bridge waxup error"), text);
}

bool AskAnticipateMinimalThickness() {
  return ::AskAnticipateMinimalThickness(Tr("Do you want to anticipate minimal thickness?"), Tr("Minimal thickness"));
}

}  // namespace

bool xCrownBridgeWaxupReconstruction::CanGoNext(QString& message, int option) {
  if (OverpressWaxup) return OverpressWaxup->CanGoNext(message, option);
  message.clear();
  const auto Refuse = [&message](const char* text) {
    message = Tr(text);
    return false;
  };
  switch (wizardStep) {
    case 0:
      return AreMarginLinesDefined(0) ||
             Refuse(QT_TRANSLATE_NOOP("xCrownBridgeWaxupReconstruction", "Margin lines have to be defined first."));
    case 2:
      return AreCrownBottomsDone() ||
             Refuse(QT_TRANSLATE_NOOP("xCrownBridgeWaxupReconstruction", "Crown bottoms have to be created first."));
    case 3:
      return AreCrownsMerged() ||
             Refuse(QT_TRANSLATE_NOOP("xCrownBridgeWaxupReconstruction", "Waxup has to be merged first."));
    case 5:
      return AreCrownShrinksDefined() ||
             Refuse(QT_TRANSLATE_NOOP("xCrownBridgeWaxupReconstruction", "Shrunk waxup has to be defined first."));
    case 6:
      return option != 1 || GetWaxupShrinked() ||
             Refuse(QT_TRANSLATE_NOOP("xCrownBridgeWaxupReconstruction", "Shrunk waxup has to be defined first."));
    case 7:
      return option != 0 || AreMarginLinesDefined(1) ||
             Refuse(QT_TRANSLATE_NOOP("xCrownBridgeWaxupReconstruction", "Emergency profiles have to be defined first."));
    default:
      return wizardStep < 15 && !IsFinalStep();
  }
}

bool xCrownBridgeWaxupReconstruction::IsFinalStep() {
  if (OverpressWaxup) return OverpressWaxup->IsFinalStep();
  return wizardStep == 11 || wizardStep == 13;
}

void xCrownBridgeWaxupReconstruction::NextStep(int option) {
  if (OverpressWaxup) {
    OverpressWaxup->NextStep(option);
    return;
  }
  QString message;
  if (!CanGoNext(message, option)) return;
  SwitchCADToolOff();
  switch (wizardStep) {
    case 0:
      wizardStep = 1;
      ClearCurvature();
      SetUpCrownBottoms();
      break;
    case 1:
      wizardStep = 2;
      break;
    case 2:
      CreateCrownBottoms();
      if (option == 0) {
        wizardStep = 3;
        ResetAreaMasks();
        SaveInitialWaxup();
      } else {
        wizardStep = 7;
      }
      break;
    case 3:
      if (option == 0) {
        if (StitchWaxup(AskAnticipateMinimalThickness(), true, true, true))
          wizardStep = 4;
        else
          TellWhyNotTaken(Tr("The waxup could not be stitched onto the crown bottoms."));
      } else {
        wizardStep = 5;
        CreateWaxupShrink();
      }
      break;
    case 4:
    case 6:
      if (wizardStep == 6 && option == 1) {
        if (InitializeOverpressWaxup())
          wizardStep = 15;
        else
          TellWhyNotTaken(Tr("The overpress waxup could not be initialized from the shrunk waxup."));
      } else {
        wizardStep = 14;
        PrepareMillingDirection();
      }
      break;
    case 5:
      if (CreateWaxupShrinkResult(message))
        wizardStep = 6;
      else
        TellWhyNotTaken(message);
      break;
    case 7:
      ClearCurvature();
      if (option != 0) {
        wizardStep = 9;
        ResetAreaMasks();
        RemoveMarginLineOfAllTeeth(1);
      } else {
        wizardStep = 8;
        BuildEmergencyProfiles();
      }
      break;
    case 8:
      wizardStep = 9;
      CreateEmergencyProfiles();
      ResetAreaMasks();
      break;
    case 9:
      wizardStep = 10;
      CreateTelescopicAbutments();
      break;
    case 10:
      wizardStep = 11;
      CreateAbutmentObjects(true);
      break;
    case 12:
      wizardStep = 13;
      break;
    case 14:
      wizardStep = 12;
      SaveResultCopies();
      break;
    default:  // 11, 13: the end of a path
      break;
  }
  UpdateDisplay(0, -1);
  UpdateCADViews();
}

void xCrownBridgeWaxupReconstruction::PreviousStep() {
  if (OverpressWaxup && OverpressWaxup->CanGoBack()) {
    OverpressWaxup->PreviousStep();
    return;
  }
  SwitchCADToolOff();
  switch (wizardStep) {
    case 1:
      wizardStep = 0;
      ClearCrownBottoms();
      break;
    case 2:
      wizardStep = 1;
      DeleteCrownBottomObjects();
      break;
    case 3:
      wizardStep = 2;
      DeleteWaxupMerged();
      DeleteCrownBottomObjects();
      ClearAreaScalars();
      break;
    case 4:
      wizardStep = 3;
      DeleteWaxupShrinked();
      break;
    case 5:
      wizardStep = 3;
      DeleteWaxupShrink();
      break;
    case 6:
      wizardStep = 5;
      DeleteWaxupShrinkResult();
      break;
    case 7:
      wizardStep = 2;
      DeleteCrownBottomObjects();
      ClearAreaScalars();
      ClearCurvature();
      RemoveMarginLineOfAllTeeth(1);
      break;
    case 8:
      wizardStep = 7;
      ClearEmergencyProfiles();
      break;
    case 9:
      wizardStep = AreMarginLinesDefined(1) ? 8 : 7;
      CopyCreatedDirections();
      break;
    case 10:
      wizardStep = 9;
      ClearAbutments();
      break;
    case 11:
      wizardStep = 10;
      DeleteAbutmentObjects();
      break;
    case 12:
      wizardStep = 14;
      RestoreResultCopies();
      break;
    case 13:
      wizardStep = 12;
      break;
    case 14:
      wizardStep = AreCrownShrinksDefined() && GetWaxupShrinked() ? 6 : 4;
      PrepareMillingDirection();
      break;
    case 15:
      wizardStep = 6;
      RemoveOverpressWaxup();
      break;
    default:  // 0: nothing to go back to
      break;
  }
  UpdateDisplay(0, -1);
  UpdateCADViews();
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
