// The waxup bridge's step machine (steps 0-18).  Every transition switches the CAD tool off
// first and redraws the views last; Back takes away exactly what the matching Next made.  A
// transition whose job made nothing (refused, cancelled or failed) takes back what it made
// before the job, stays on its step and tells the user why, so that Next can be tried again.
#include "xWaxupBridgeReconstruction.h"

#include "MessageSink.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xReconstructionLookups.h"
#include "xStepTransitions.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace waxup_bridge_steps {

QString Tr(const char* text) { return QCoreApplication::translate("xWaxupBridgeReconstruction", text); }

void TellWhyNotTaken(const QString& text) {
  vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Waxup bridge error"), text);
}

bool AskAnticipateMinimalThickness() {
  return ::AskAnticipateMinimalThickness(Tr("Do you want to anticipate minimal thickness?"), Tr("Minimal thickness"));
}

}  // namespace waxup_bridge_steps

using namespace waxup_bridge_steps;

bool xWaxupBridgeReconstruction::CanGoNext(QString& message, int option) {
  if (!OwnWorkflow()) return xReconstructionRecord::CanGoNext(message, option);
  if (Child) return Child->CanGoNext(message, option);
  message.clear();
  const auto Refuse = [&message](const char* text) {
    message = Tr(text);
    return false;
  };
  switch (wizardStep) {
    case 0:
      return AreMarginLinesDefined(0) ||
             Refuse(QT_TRANSLATE_NOOP("xWaxupBridgeReconstruction", "Margin lines have to be defined first."));
    case 2:
      return AreCrownBottomsDone() ||
             Refuse(QT_TRANSLATE_NOOP("xWaxupBridgeReconstruction", "Crown bottoms have to be created first."));
    case 3:
      return AreMarginLinesDefined(1) ||
             Refuse(QT_TRANSLATE_NOOP("xWaxupBridgeReconstruction", "Emergency profiles have to be defined first."));
    case 5:
      return AreCrownsMerged() ||
             Refuse(QT_TRANSLATE_NOOP("xWaxupBridgeReconstruction", "Waxup has to be merged first."));
    case 9:
      return AreAbutmentsDone() ||
             Refuse(QT_TRANSLATE_NOOP("xWaxupBridgeReconstruction", "Shrinked abutments have to be defined first."));
    case 13:
      return AreCrownShrinksDefined() ||
             Refuse(QT_TRANSLATE_NOOP("xWaxupBridgeReconstruction", "Shrinked waxup has to be defined first."));
    case 12:  // the child's pages; without a child there is nowhere to go
    case 16:  // the final step
      return false;
    default:
      return wizardStep >= 0 && wizardStep <= 18;
  }
}

bool xWaxupBridgeReconstruction::IsFinalStep() {
  if (!OwnWorkflow()) return xReconstructionRecord::IsFinalStep();
  if (Child) return Child->IsFinalStep();
  return wizardStep == 16;
}

void xWaxupBridgeReconstruction::NextStep(int option) {
  if (!OwnWorkflow()) return;
  if (Child) {
    Child->NextStep(option);
    return;
  }
  QString message;
  if (!CanGoNext(message, option)) return;
  SwitchCADToolOff();
  const auto Stay = [](const QString& why) { TellWhyNotTaken(why); };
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
      if (CreateCrownBottoms())
        wizardStep = 3;
      else
        Stay(Tr("The crown bottoms could not be created."));
      break;
    case 3:
      wizardStep = 4;
      ClearCurvature();
      BuildEmergencyProfiles();
      break;
    case 4:
      wizardStep = 5;
      CreateEmergencyProfiles();
      ResetAreaMasks();
      break;
    case 5:
      wizardStep = 6;
      CreatePillars();
      break;
    case 6:
      if (option == 0) {
        CreateScrewAccessObjects();
        if (!StitchWaxup(AskAnticipateMinimalThickness(), false, true, true)) {
          DeleteScrewAccessObjects();
          Stay(Tr("The waxup could not be stitched onto the crown bottoms."));
          break;
        }
        wizardStep = 7;
        CutScrewAccesses(true);
      } else if (option == 1 || option == 2) {
        wizardStep = option == 1 ? 8 : 17;
        CreateScrewAccessObjects();
      } else {
        wizardStep = 13;
        CreateWaxupShrink();
      }
      break;
    case 7:
    case 14:
      wizardStep = 18;
      PrepareMillingDirection();
      break;
    case 8:
    case 17:
      if (CreateSiteAbutments(wizardStep == 17))
        wizardStep = 9;
      else
        Stay(Tr("No abutment could be placed: no implant site has a screw access."));
      break;
    case 9:
      if (!CreateAbutmentObjects(false)) {
        Stay(Tr("The abutments could not be shown."));
        break;
      }
      if (HasTelescopicAbutment(*this)) {
        wizardStep = 11;
        BuildAbutmentMeshes(false);
      } else {
        wizardStep = 10;
      }
      break;
    case 10:
      wizardStep = 11;
      BuildAbutmentMeshes(false);
      break;
    case 11:
      CutAbutmentScrewAccesses(true);
      if (CreateWaxupAbutmentChild(message)) {
        wizardStep = 12;
      } else {
        // The channels cut into the abutments go again: the step is as it was.
        RebuildAbutmentMeshes(false);
        Stay(message);
      }
      break;
    case 13:
      if (CreateWaxupShrinkResult(message))
        wizardStep = 14;
      else
        Stay(message);
      break;
    case 15:
      wizardStep = 16;
      break;
    case 18:
      wizardStep = 15;
      SaveResultCopies();
      break;
    default:
      break;
  }
  UpdateDisplay(0, -1);
  UpdateCADViews();
}

void xWaxupBridgeReconstruction::PreviousStep() {
  if (!OwnWorkflow()) return;
  if (Child && Child->CanGoBack()) {
    Child->PreviousStep();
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
      ClearCurvature();
      RemoveMarginLineOfAllTeeth(1);
      DeleteCrownBottomObjects();
      break;
    case 4:
      wizardStep = 3;
      ClearEmergencyProfiles();
      break;
    case 5:
      wizardStep = 4;
      DeleteEmergencyProfileObjects();
      DeleteWaxupMerged();
      ClearAreaScalars();
      break;
    case 6:
      wizardStep = 5;
      ClearPillarsAndScrewAccesses();
      break;
    case 7:
      wizardStep = 6;
      DeleteWaxupShrinked();
      DeleteScrewAccessObjects();
      break;
    case 8:
    case 17:
      wizardStep = 6;
      DeleteScrewAccessObjects();
      break;
    case 9:
      wizardStep = HasTelescopicAbutment(*this) ? 17 : 8;
      ClearAbutments();
      break;
    case 10:
      wizardStep = 9;
      DeleteAbutmentObjects();
      ResetAbutmentNotches();
      break;
    case 11:
      RestoreAbutmentMeshes();
      if (HasTelescopicAbutment(*this)) {
        wizardStep = 9;
        DeleteAbutmentObjects();
        ResetAbutmentNotches();
      } else {
        wizardStep = 10;
      }
      break;
    case 12:
      wizardStep = 11;
      DeleteWaxupAbutmentChild();
      RebuildAbutmentMeshes(false);
      break;
    case 13:
      wizardStep = 6;
      DeleteWaxupShrink();
      break;
    case 14:
      wizardStep = 13;
      DeleteWaxupShrinkResult();
      break;
    case 15:
      wizardStep = 18;
      RestoreResultCopies();
      break;
    case 16:
      wizardStep = 15;
      break;
    case 18:
      wizardStep = AreCrownShrinksDefined() ? 14 : 7;
      PrepareMillingDirection();
      break;
    default:  // 0, or past the last step: nothing to go back to
      break;
  }
  UpdateDisplay(0, -1);
  UpdateCADViews();
}
