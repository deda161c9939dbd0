// The bar on custom abutments' own step machine (steps 0-15 and 24): the preconditions of leaving
// each step, the forward transitions that build the next step's objects and the backward ones
// that take exactly those away again.  Every transition switches the CAD tool off first and
// redraws the views last.  A transition whose job made nothing takes back what it made before
// the job, stays on its step and tells the user why, so that Next can be tried again once the
// cause is mended.
#include "xBarCustomAbutmentReconstruction.h"

#include "MessageSink.h"
#include "xReconstructionLookups.h"

#include <QCoreApplication>

// Names of their own: the unity build puts the step files of several kinds into one unit.
namespace {

QString BarStepTr(const char* text) { return QCoreApplication::translate("xBarCustomAbutmentReconstruction", text); }

void TellWhyBarStepStays(const QString& text) { vl::ShowOkMessage(vl::MessageKind::Warning, BarStepTr("Bar error"), text); }

}  // namespace

bool xBarCustomAbutmentReconstruction::CanGoNext(QString& message, int option) {
  if (!HasBarWorkflow()) return xCustomAbutmentReconstruction::CanGoNext(message, option);
  message.clear();
  switch (wizardStep) {
    case 0:
    case 2:
    case 4:
      return PassesPreparationCheck(message);
    case 8:
      if (AreAbutmentsDone()) return true;
      message = BarStepTr(QT_TRANSLATE_NOOP("xBarCustomAbutmentReconstruction", "Abutments have to be defined first."));
      return false;
    case 13:  // the end of the workflow
      return false;
    default:  // 16-23 have no page: there is nowhere to go from them
      return wizardStep >= 0 && wizardStep <= 24 && (wizardStep < 16 || wizardStep > 23);
  }
}

bool xBarCustomAbutmentReconstruction::IsFinalStep() {
  if (!HasBarWorkflow()) return xCustomAbutmentReconstruction::IsFinalStep();
  return wizardStep == 13;
}

bool xBarCustomAbutmentReconstruction::CanGoBack() {
  if (!HasBarWorkflow()) return xCustomAbutmentReconstruction::CanGoBack();
  return wizardStep != 0;
}

void xBarCustomAbutmentReconstruction::NextStep(int option) {
  if (!HasBarWorkflow()) {
    xCustomAbutmentReconstruction::NextStep(option);
    return;
  }
  RunNextFramed(option, [this, option] { RunNextTransition(option); });
}

void xBarCustomAbutmentReconstruction::RunNextTransition(int option) {
  if (RunPreparationNext(TellWhyBarStepStays)) return;
  switch (wizardStep) {
    case 5:
      LeaveEmergencyProfile();
      break;
    case 6:
      // The plain Next leads to the waxup abutments, every button of the panel to telescopic ones.
      wizardStep = option == 0 ? 7 : 14;
      CreateScrewAccessObjects();
      break;
    case 7:
    case 14:
      if (!CreateSiteAbutments(wizardStep == 14)) {
        TellWhyBarStepStays(BarStepTr("No abutment could be placed: no implant site has a screw access."));
        break;
      }
      wizardStep = 8;
      break;
    case 8:
      wizardStep = 9;
      EnsureBar(true);
      break;
    case 9:
      LeaveBarConstruction();
      break;
    case 10:
      wizardStep = 15;
      break;
    case 15:
      // A failed boolean is told by the merge itself; the merged bar stands without it.
      wizardStep = 11;
      MergeBar();
      break;
    case 11:
      wizardStep = 24;
      PrepareMillingDirection();
      break;
    case 24:
      wizardStep = 12;
      SaveResultCopies();
      break;
    case 12:
      wizardStep = 13;
      break;
    default:  // 13 and the steps without a page
      break;
  }
}

void xBarCustomAbutmentReconstruction::LeaveEmergencyProfile() {
  CreateEmergencyProfiles();
  ClearBottomMergeMeshes();
  ResetAreaMasks();
  // Without a modelation step of its own the crowns are merged here; without them there is
  // nothing to stand the screw accesses on.
  if (!MergeCrowns(GetPreservationIndex())) {
    DeleteMergedCrowns();
    ClearBottomMergeMeshes();
    DeleteEmergencyProfileObjects();
    ClearAreaScalars();
    TellWhyBarStepStays(BarStepTr("The crowns could not be merged."));
    return;
  }
  wizardStep = 6;
  CreatePillars();
}

void xBarCustomAbutmentReconstruction::LeaveBarConstruction() {
  if (!CreateAbutmentObjects(false)) {
    TellWhyBarStepStays(BarStepTr("The abutments could not be shown."));
    return;
  }
  MergeAbutments();
  if (!CreateBarMesh()) {
    // A bar without a mesh (too thin, or not laid) could never be merged: the step stays.
    DeleteAbutmentObjects();
    TellWhyBarStepStays(BarStepTr("The bar has no mesh: give it at least two control points and a cross-section that is not "
                       "too thin."));
    return;
  }
  wizardStep = 10;
}

void xBarCustomAbutmentReconstruction::PreviousStep() {
  if (!HasBarWorkflow()) {
    xCustomAbutmentReconstruction::PreviousStep();
    return;
  }
  RunFramed([this] { RunBackTransition(); });
}

void xBarCustomAbutmentReconstruction::RunBackTransition() {
  if (RunPreparationBack()) return;
  switch (wizardStep) {
    case 6:
      wizardStep = 5;
      ClearPillarsAndScrewAccesses();
      DeleteMergedCrowns();
      ClearBottomMergeMeshes();
      DeleteEmergencyProfileObjects();
      ClearAreaScalars();
      break;
    case 7:
    case 14:
      wizardStep = 6;
      DeleteScrewAccessObjects();
      break;
    case 8:
      wizardStep = HasTelescopicAbutment(*this) ? 14 : 7;
      ClearAbutments();
      break;
    case 9:
      wizardStep = 8;
      DeleteBar();
      break;
    case 10:
      wizardStep = 9;
      DeleteAbutmentObjects();
      DeleteBarMesh();
      break;
    case 15:
      wizardStep = 10;
      ClearBarAttachments();
      break;
    case 11:
      wizardStep = 15;
      DeleteMergedBar();
      break;
    case 24:
      wizardStep = 11;
      PrepareMillingDirection();
      break;
    case 12:
      wizardStep = 24;
      RestoreResultCopies();
      break;
    case 13:
      wizardStep = 12;
      break;
    default:  // 0 and the steps without a page: nothing to go back to
      break;
  }
}

bool xBarCustomAbutmentReconstruction::CanProceedWithTelescopicAbutment() {
  if (!HasBarWorkflow()) return xCustomAbutmentReconstruction::CanProceedWithTelescopicAbutment();
  return wizardStep == 6;
}

bool xBarCustomAbutmentReconstruction::CanProceedWithAbutments() {
  return HasBarWorkflow() ? false : xCustomAbutmentReconstruction::CanProceedWithAbutments();
}

bool xBarCustomAbutmentReconstruction::CanProceedWithCrownAndBridge() {
  return HasBarWorkflow() ? false : xCustomAbutmentReconstruction::CanProceedWithCrownAndBridge();
}

bool xBarCustomAbutmentReconstruction::CanFinishWork() {
  return HasBarWorkflow() ? false : xCustomAbutmentReconstruction::CanFinishWork();
}
