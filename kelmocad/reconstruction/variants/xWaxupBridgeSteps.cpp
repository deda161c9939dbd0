// The waxup bridge's step machine (steps 0-18): its own steps here, the steps every waxup kind
// walks alike in its step table (xWaxupStepTable).  Every transition switches the CAD tool off
// first and redraws the views last; Back takes away exactly what the matching Next made.  A
// transition whose job made nothing (refused, cancelled or failed) takes back what it made
// before the job, stays on its step and tells the user why, so that Next can be tried again.
#include "xWaxupBridgeReconstruction.h"

#include "xReconstructionLookups.h"
#include "xWaxupStepTable.h"

#include <QCoreApplication>

namespace {

const xWaxupStepTable& Steps() {
  static const xWaxupStepTable table = [] {
    xWaxupStepTable t;
    t.margins = 0;
    t.directions = 1;
    t.bottoms = 2;
    t.profiles = 3;
    t.profilesBuilt = 4;
    t.profilesDone = 5;
    t.merge = 5;
    t.modelation = 6;  // the pillars' page, whose branches are this kind's own
    t.stitched = 7;
    t.shrink = 13;
    t.shrinkResult = 14;
    t.result = 15;
    t.final = 16;
    t.milling = 18;
    t.shrinkMissing = "Shrinked waxup has to be defined first.";
    t.context = "xWaxupBridgeReconstruction";
    t.errorTitle = "Waxup and bridge error";
    return t;
  }();
  return table;
}

const xWaxupBridgeReconstruction::AbutmentSteps kWaxupBridgeAbutmentSteps = {
    6, 7, 8, 17, 13, 9, 10, 11, 12, false, "The waxup could not be stitched onto the crown bottoms."};

}  // namespace

bool xWaxupBridgeReconstruction::CanGoNext(QString& message, int option) {
  if (!OwnWorkflow()) return xReconstructionRecord::CanGoNext(message, option);
  if (Child) return Child->CanGoNext(message, option);
  message.clear();
  const xWaxupStepTable& t = Steps();
  if (!PassesSharedChecks(t, message, option)) return false;
  switch (wizardStep) {
    case 9:
      return AreAbutmentsDone() ||
             t.Refuse(message,
                      QT_TRANSLATE_NOOP("xWaxupBridgeReconstruction", "Shrinked abutments have to be defined first."));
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
  // The checked bottoms, the pillars and their branches (stitch with screw accesses, abutments,
  // shrink) and the abutments' child are this kind's own; the rest is the shared walk.
  RunNextStep(Steps(), option, [this, option] {
    const xWaxupStepTable& t = Steps();
    switch (wizardStep) {
      case 2:
        if (CreateCrownBottoms())
          wizardStep = 3;
        else
          t.TellWhyNotTaken(t.Tr("The crown bottoms could not be created."));
        return true;
      case 5:
        wizardStep = 6;
        CreatePillars();
        return true;
      default:
        return RunAbutmentStepNext(t, kWaxupBridgeAbutmentSteps, option);
    }
  });
}

void xWaxupBridgeReconstruction::PreviousStep() {
  if (!OwnWorkflow()) return;
  if (Child && Child->CanGoBack()) {
    Child->PreviousStep();
    return;
  }
  RunPreviousStep(Steps(), [this] {
    switch (wizardStep) {
      case 3:
        wizardStep = 2;
        ClearCurvature();
        RemoveMarginLineOfAllTeeth(1);
        DeleteCrownBottomObjects();
        return true;
      case 5:
        wizardStep = 4;
        DeleteEmergencyProfileObjects();
        DeleteWaxupMerged();
        ClearAreaScalars();
        return true;
      case 6:
        wizardStep = 5;
        ClearPillarsAndScrewAccesses();
        return true;
      default:
        return RunAbutmentStepBack(kWaxupBridgeAbutmentSteps);
    }
  });
}

bool xWaxupBridgeReconstruction::RunAbutmentStepNext(const xWaxupStepTable& t, const AbutmentSteps& s, int option) {
  // However many teeth the step's abutment work fails on, the step tells once.
  const AbutmentWarningScope warnings(*this);
  const int step = wizardStep;
  QString message;
  if (step == s.screwAccess) {
    if (option == 0) {
      CreateScrewAccessObjects();
      if (!StitchWaxup(t.AskAnticipateMinimalThickness(), s.protectBottoms, true, true)) {
        DeleteScrewAccessObjects();
        t.TellWhyNotTaken(t.Tr(s.stitchFailed));
        return true;
      }
      wizardStep = s.stitched;
      CutScrewAccesses(true);
    } else if (option == 1 || option == 2) {
      wizardStep = option == 1 ? s.directions : s.telescopicDirections;
      CreateScrewAccessObjects();
    } else {
      wizardStep = s.shrink;
      CreateWaxupShrink();
    }
  } else if (step == s.directions || step == s.telescopicDirections) {
    if (CreateSiteAbutments(step == s.telescopicDirections))
      wizardStep = s.abutments;
    else
      t.TellWhyNotTaken(t.Tr("No abutment could be placed: no implant site has a screw access."));
  } else if (step == s.abutments) {
    if (!CreateAbutmentObjects(false)) {
      t.TellWhyNotTaken(t.Tr("The abutments could not be shown."));
      return true;
    }
    // A telescopic abutment has no notch: its step is passed over.
    if (HasTelescopicAbutment(*this)) {
      wizardStep = s.abutmentFreeform;
      BuildAbutmentMeshes(false);
    } else {
      wizardStep = s.notch;
    }
  } else if (step == s.notch) {
    wizardStep = s.abutmentFreeform;
    BuildAbutmentMeshes(false);
  } else if (step == s.abutmentFreeform) {
    CutAbutmentScrewAccesses(true);
    if (CreateWaxupAbutmentChild(message)) {
      wizardStep = s.child;
    } else {
      // The channels cut into the abutments go again: the step is as it was.
      RebuildAbutmentMeshes(false);
      t.TellWhyNotTaken(message);
    }
  } else {
    return false;
  }
  return true;
}

bool xWaxupBridgeReconstruction::RunAbutmentStepBack(const AbutmentSteps& s) {
  const AbutmentWarningScope warnings(*this);
  const int step = wizardStep;
  if (step == s.stitched) {
    wizardStep = s.screwAccess;
    DeleteWaxupShrinked();
    DeleteScrewAccessObjects();
  } else if (step == s.directions || step == s.telescopicDirections) {
    wizardStep = s.screwAccess;
    DeleteScrewAccessObjects();
  } else if (step == s.abutments) {
    wizardStep = HasTelescopicAbutment(*this) ? s.telescopicDirections : s.directions;
    ClearAbutments();
  } else if (step == s.notch) {
    wizardStep = s.abutments;
    DeleteAbutmentObjects();
    ResetAbutmentNotches();
  } else if (step == s.abutmentFreeform) {
    RestoreAbutmentMeshes();
    if (HasTelescopicAbutment(*this)) {
      wizardStep = s.abutments;
      DeleteAbutmentObjects();
      ResetAbutmentNotches();
    } else {
      wizardStep = s.notch;
    }
  } else if (step == s.child) {
    wizardStep = s.abutmentFreeform;
    DeleteWaxupAbutmentChild();
    RebuildAbutmentMeshes(false);
  } else {
    return false;
  }
  return true;
}
