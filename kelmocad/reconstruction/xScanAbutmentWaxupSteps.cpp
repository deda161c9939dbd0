// The scan abutment waxup's step machine (kind 7): the markers, the implant parts and support
// bottoms, the emergence profiles on them, then the waxup bridge's walk one step number lower
// (pillars and screw accesses, the stitch, abutments and their notches, the waxup-on-abutments
// child, the waxup shrink, milling).  The steps every waxup kind walks alike come from its step
// table.  Every transition switches the CAD tool off first and redraws the views last; Back takes
// away exactly what Next made; a job that made nothing keeps the step and says why.
#include "xScanAbutmentWaxupReconstruction.h"

#include "xMeshLabel.h"
#include "xStepTransitions.h"
#include "xWaxupStepTable.h"

#include <QCoreApplication>

namespace scan_abutment_waxup_steps {

const xWaxupStepTable& Steps() {
  static const xWaxupStepTable table = [] {
    xWaxupStepTable t;
    t.modelation = 5;  // "Screw Access", whose branches are this kind's own
    t.stitched = 6;
    t.shrink = 12;
    t.shrinkResult = 13;
    t.result = 14;
    t.final = xScanAbutmentWaxupReconstruction::kFinalStep;
    t.milling = 17;
    t.shrinkMissing = "Shrinked waxup has to be defined first.";
    t.context = "xScanAbutmentWaxupReconstruction";
    t.errorTitle = "Scan abutment waxup error";
    return t;
  }();
  return table;
}

constexpr int kWaxupKind = 12;

// The waxup bridge's steps from "Screw Access" on, one number lower; the stitch keeps the support
// bottoms' points.
const xWaxupBridgeReconstruction::AbutmentSteps kAbutmentSteps = {
    5, 6, 7, 16, 12, 8, 9, 10, xScanAbutmentWaxupReconstruction::kChildStep, true,
    "The waxup could not be stitched onto the support bottoms."};

}  // namespace scan_abutment_waxup_steps

namespace waxup_steps = scan_abutment_waxup_steps;

void xScanAbutmentWaxupReconstruction::AssignWaxupToSupportBottoms() {
  const xMeshLabel* waxup = FindObjectByType(scan_abutment_waxup_steps::kWaxupKind, -1);
  if (!waxup) return;
  for (const auto& entry : SupportBottoms)
    if (entry.second) entry.second->CrownId = waxup->GetId();
}

bool xScanAbutmentWaxupReconstruction::CanGoNext(QString& message, int option) {
  if (!IsScanAbutmentWaxupKind()) return xBarScanAbutmentReconstruction::CanGoNext(message, option);
  if (Child) return Child->CanGoNext(message, option);
  message.clear();
  const xWaxupStepTable& t = waxup_steps::Steps();
  if (!PassesSharedChecks(t, message, option)) return false;
  switch (wizardStep) {
    case 0:
      return AreMarkersRegistered() ||
             t.Refuse(message, QT_TRANSLATE_NOOP("xScanAbutmentWaxupReconstruction", "Markers have to be registered first."));
    case 2:
      // The registered marker of an implant site does not count as its line.
      return AreMarginLinesDrawn(0) ||
             t.Refuse(message,
                      QT_TRANSLATE_NOOP("xScanAbutmentWaxupReconstruction", "Emergency profiles have to be defined first."));
    case 4:
      return AreCrownsMerged() ||
             t.Refuse(message, QT_TRANSLATE_NOOP("xScanAbutmentWaxupReconstruction", "Crowns have to be merged first."));
    case 8:
      return AreAbutmentsDone() ||
             t.Refuse(message,
                      QT_TRANSLATE_NOOP("xScanAbutmentWaxupReconstruction", "Shrinked abutments have to be defined first."));
    case kChildStep:  // the child's pages; without the child there is nowhere to go
    case kFinalStep:
      return false;
    default:
      return wizardStep >= 0 && wizardStep <= kLastStep;
  }
}

bool xScanAbutmentWaxupReconstruction::IsFinalStep() {
  if (!IsScanAbutmentWaxupKind()) return xBarScanAbutmentReconstruction::IsFinalStep();
  return Child ? Child->IsFinalStep() : wizardStep == kFinalStep;
}

bool xScanAbutmentWaxupReconstruction::CanGoBack() {
  if (!IsScanAbutmentWaxupKind()) return xBarScanAbutmentReconstruction::CanGoBack();
  return Child != nullptr || wizardStep != 0;
}

bool xScanAbutmentWaxupReconstruction::CanFinishWork() {
  if (!IsScanAbutmentWaxupKind()) return xBarScanAbutmentReconstruction::CanFinishWork();
  // The freeform pages after the stitch (6) and after the shrink (13) may end the work before
  // milling; at the final freeform (15) Next itself ends it.
  return Child ? Child->CanFinishWork() : wizardStep == 6 || wizardStep == 13;
}

bool xScanAbutmentWaxupReconstruction::CanProceedWithConnectors() {
  // One waxup is the bridge: there are no connectors to set.
  return IsScanAbutmentWaxupKind() ? false : xBarScanAbutmentReconstruction::CanProceedWithConnectors();
}

bool xScanAbutmentWaxupReconstruction::CanProceedWithCrownAndBridge() {
  return IsScanAbutmentWaxupKind() ? false : xBarScanAbutmentReconstruction::CanProceedWithCrownAndBridge();
}

bool xScanAbutmentWaxupReconstruction::CanProceedWithOverpress() {
  return IsScanAbutmentWaxupKind() ? false : xBarScanAbutmentReconstruction::CanProceedWithOverpress();
}

bool xScanAbutmentWaxupReconstruction::ShowsPreservationIndex() {
  if (!IsScanAbutmentWaxupKind()) return xBarScanAbutmentReconstruction::ShowsPreservationIndex();
  // "Modelation" (4) cannot be left without the merged waxup, and its merge frame is the user's
  // one way to make it, with the index it merges at.
  return !Child && (wizardStep == 4 || wizardStep == 5);
}

bool xScanAbutmentWaxupReconstruction::ShowsMergePanel() {
  if (!IsScanAbutmentWaxupKind()) return xBarScanAbutmentReconstruction::ShowsMergePanel();
  return !Child && (wizardStep == 4 || wizardStep == 5);
}

bool xScanAbutmentWaxupReconstruction::IsInsertDirectionStep() {
  if (!IsScanAbutmentWaxupKind()) return xBarScanAbutmentReconstruction::IsInsertDirectionStep();
  return !Child && wizardStep == 1;
}

bool xScanAbutmentWaxupReconstruction::IsEmergencyProfileStep() {
  // As with the scan abutments, the profile steps on the support bottoms (2, 3) are not the
  // crowns' emergence-profile step: false throughout.
  return IsScanAbutmentWaxupKind() ? false : xBarScanAbutmentReconstruction::IsEmergencyProfileStep();
}

bool xScanAbutmentWaxupReconstruction::CanProceedWithAbutments() {
  if (!IsScanAbutmentWaxupKind()) return xBarScanAbutmentReconstruction::CanProceedWithAbutments();
  return !Child && wizardStep == 5;
}

bool xScanAbutmentWaxupReconstruction::CanProceedWithTelescopicAbutment() {
  if (!IsScanAbutmentWaxupKind()) return xBarScanAbutmentReconstruction::CanProceedWithTelescopicAbutment();
  return !Child && wizardStep == 5;
}

bool xScanAbutmentWaxupReconstruction::CanProceedWithShrink() {
  if (!IsScanAbutmentWaxupKind()) return xBarScanAbutmentReconstruction::CanProceedWithShrink();
  return !Child && wizardStep == 5;
}

void xScanAbutmentWaxupReconstruction::NextStep(int option) {
  if (!IsScanAbutmentWaxupKind()) {
    xBarScanAbutmentReconstruction::NextStep(option);
    return;
  }
  if (Child) {
    Child->NextStep(option);
    return;
  }
  RunNextStep(waxup_steps::Steps(), option, [this, option] { return RunOwnNextTransition(option); });
}

bool xScanAbutmentWaxupReconstruction::RunOwnNextTransition(int option) {
  const xWaxupStepTable& t = waxup_steps::Steps();
  switch (wizardStep) {
    case 0:
      wizardStep = 1;
      ClearCurvature();
      CreateImplantParts();
      BuildSupportBottoms(true);
      AssignWaxupToSupportBottoms();
      return true;
    case 1: {
      // Sites without a support part have no bottom: the later steps work on the others.  A
      // bottom that makes no object keeps the step.
      const QString why = MakeSupportBottomObjectsOrWhyNot();
      if (!why.isEmpty()) {
        t.TellWhyNotTaken(why);
        return true;
      }
      wizardStep = 2;
      return true;
    }
    case 2:
      wizardStep = 3;
      ClearCurvature();
      ResetBottoms();
      return true;
    case 3:
      wizardStep = 4;
      CreateEmergencyProfiles();
      ClearSupportBottomMergeMeshes();
      ResetAreaMasks();
      return true;
    case 4:
      wizardStep = 5;
      CreateSupportPillars();
      return true;
    default:
      return RunAbutmentStepNext(t, scan_abutment_waxup_steps::kAbutmentSteps, option);
  }
}

void xScanAbutmentWaxupReconstruction::PreviousStep() {
  if (!IsScanAbutmentWaxupKind()) {
    xBarScanAbutmentReconstruction::PreviousStep();
    return;
  }
  if (Child && Child->CanGoBack()) {
    Child->PreviousStep();
    return;
  }
  RunPreviousStep(waxup_steps::Steps(), [this] { return RunOwnBackTransition(); });
}

bool xScanAbutmentWaxupReconstruction::RunOwnBackTransition() {
  switch (wizardStep) {
    case 1:
      wizardStep = 0;
      ClearSupportBottoms();
      DeleteImplantParts();
      return true;
    case 2:
      wizardStep = 1;
      DeleteSupportBottomMeshes();
      ClearCurvature();
      RemoveMarginLineOfAllTeeth(0);
      return true;
    case 3:
      wizardStep = 2;
      ClearEmergencyProfiles();
      return true;
    case 4:
      wizardStep = 3;
      DeleteWaxupMerged();
      DeleteEmergencyProfileObjects();
      ClearAreaScalars();
      return true;
    case 5:
      wizardStep = 4;
      ClearPillarsAndScrewAccesses();
      return true;
    default:
      return RunAbutmentStepBack(scan_abutment_waxup_steps::kAbutmentSteps);
  }
}
