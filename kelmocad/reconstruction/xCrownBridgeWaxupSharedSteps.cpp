// The transitions every waxup kind walks alike (xWaxupStepTable), and the frame of one
// transition: the follow-up first while it exists, CanGoNext asked, the CAD tool switched off
// before the step's work and the views redrawn after it.  A kind's own transition comes before
// the shared one, so a kind that does a step its own way keeps it.
#include "xCrownBridgeWaxupReconstruction.h"

#include "xOverpressWaxupReconstruction.h"
#include "xStepTransitions.h"
#include "xWaxupStepTable.h"

// True whenever the follow-up exists, even if its NextStep stays where it is, so the caller's own
// walk never runs beside it.
bool xCrownBridgeWaxupReconstruction::OverpressTakesNext(int option) {
  if (!OverpressWaxup) return false;
  OverpressWaxup->NextStep(option);
  return true;
}

bool xCrownBridgeWaxupReconstruction::OverpressTakesBack() {
  if (!OverpressWaxup || !OverpressWaxup->CanGoBack()) return false;
  OverpressWaxup->PreviousStep();
  return true;
}

// own returns true once it has dealt with the step; on false it must have left wizardStep alone,
// because NextSharedStep reads it next. In the crown-and-bridge waxup, own takes step 7 with
// option 1 to 9, while option 0 falls through to the shared move to 8.
void xCrownBridgeWaxupReconstruction::RunNextStep(const xWaxupStepTable& table, int option,
                                                   const std::function<bool()>& own) {
  QString message;
  if (!CanGoNext(message, option)) return;
  SwitchCADToolOff();
  if (!(own && own())) NextSharedStep(table, option);
  UpdateDisplay(0, -1);
  UpdateCADViews();
}

void xCrownBridgeWaxupReconstruction::RunPreviousStep(const xWaxupStepTable& table, const std::function<bool()>& own) {
  SwitchCADToolOff();
  if (!(own && own())) PreviousSharedStep(table);
  UpdateDisplay(0, -1);
  UpdateCADViews();
}

bool xCrownBridgeWaxupReconstruction::PassesSharedChecks(const xWaxupStepTable& t, QString& message, int option) {
  const int step = wizardStep;
  // Table entries can be negative for a page the kind lacks, so a negative step must not be
  // compared with them.
  if (step < 0) return true;
  if (step == t.margins)
    return AreMarginLinesDefined(0) || t.Refuse(message, "Margin lines have to be defined first.");
  if (step == t.bottoms) return AreCrownBottomsDone() || t.Refuse(message, "Crown bottoms have to be created first.");
  if (step == t.profiles)
    return (t.profilesSkippable && option != 0) || AreMarginLinesDefined(1) ||
           t.Refuse(message, "Emergency profiles have to be defined first.");
  if (step == t.merge) return AreCrownsMerged() || t.Refuse(message, "Waxup has to be merged first.");
  if (step == t.shrink) return AreCrownShrinksDefined() || t.Refuse(message, t.shrinkMissing);
  return true;
}

// Returns whether the step was handled here, not whether it moved: a failed stitch, shrink result
// or overpress start also gives true. Those three set wizardStep only after success.
bool xCrownBridgeWaxupReconstruction::NextSharedStep(const xWaxupStepTable& t, int option) {
  const int step = wizardStep;
  if (step < 0) return false;
  QString message;
  if (step == t.margins) {
    wizardStep = t.directions;
    ClearCurvature();
    SetUpCrownBottoms();
  } else if (step == t.directions) {
    wizardStep = t.bottoms;
  } else if (step == t.profiles) {
    wizardStep = t.profilesBuilt;
    ClearCurvature();
    BuildEmergencyProfiles();
  } else if (step == t.profilesBuilt) {
    wizardStep = t.profilesDone;
    CreateEmergencyProfiles();
    ResetAreaMasks();
  } else if (step == t.modelation) {
    if (option != 0) {
      wizardStep = t.shrink;
      // Gives no result to test here; a shrink without a work mesh is stopped by
      // PassesSharedChecks at the following Next.
      CreateWaxupShrink();
    } else if (StitchWaxup(t.AskAnticipateMinimalThickness(), true, true, true)) {
      wizardStep = t.stitched;
    } else {
      t.TellWhyNotTaken(t.Tr("The waxup could not be stitched onto the crown bottoms."));
    }
  } else if (step == t.shrink) {
    if (CreateWaxupShrinkResult(message))
      wizardStep = t.shrinkResult;
    else
      t.TellWhyNotTaken(message);
  } else if (step == t.shrinkResult && option == 1 && t.overpress >= 0) {
    if (InitializeOverpressWaxup())
      wizardStep = t.overpress;
    else
      t.TellWhyNotTaken(t.Tr("The overpress waxup could not be initialized from the shrunk waxup."));
  } else if (step == t.stitched || step == t.shrinkResult) {
    // The overpress branch has to be tested before this one, which also matches t.shrinkResult.
    // With the crown-and-bridge numbers, option 1 leads from 6 to 15 and option 0 from 6 to 14.
    wizardStep = t.milling;
    PrepareMillingDirection();
  } else if (step == t.milling) {
    wizardStep = t.result;
    SaveResultCopies();
  } else if (step == t.result) {
    // Step numbers do not rise along the walk (14, 12, 13 in the crown-and-bridge table), so their
    // size says nothing about order.
    wizardStep = t.final;
  } else {
    return false;
  }
  return true;
}

bool xCrownBridgeWaxupReconstruction::PreviousSharedStep(const xWaxupStepTable& t) {
  const int step = wizardStep;
  if (step < 0) return false;
  // Without the test on t.margins, a kind lacking that page would be sent to a negative step,
  // which both shared walks refuse.
  if (step == t.directions && t.margins >= 0) {
    wizardStep = t.margins;
    ClearCrownBottoms();
  } else if (step == t.bottoms) {
    wizardStep = t.directions;
    DeleteCrownBottomObjects();
  } else if (step == t.profilesBuilt) {
    wizardStep = t.profiles;
    ClearEmergencyProfiles();
  } else if (step == t.modelation && t.afterBottoms >= 0) {
    wizardStep = t.afterBottoms;
    DeleteWaxupMerged();
    DeleteCrownBottomObjects();
    ClearAreaScalars();
  } else if (step == t.stitched) {
    wizardStep = t.modelation;
    DeleteWaxupShrinked();
  } else if (step == t.shrink) {
    wizardStep = t.modelation;
    DeleteWaxupShrink();
  } else if (step == t.shrinkResult) {
    wizardStep = t.shrink;
    DeleteWaxupShrinkResult();
  } else if (step == t.milling) {
    // Two paths lead into milling, and the shrink tells which one was walked. With
    // millingBackNeedsShrunk a work mesh alone is not enough: without the shrunk waxup, Back goes
    // to t.stitched.
    const bool shrunk = AreCrownShrinksDefined() && (!t.millingBackNeedsShrunk || GetWaxupShrinked());
    wizardStep = shrunk ? t.shrinkResult : t.stitched;
    PrepareMillingDirection();
  } else if (step == t.result) {
    wizardStep = t.milling;
    RestoreResultCopies();
  } else if (step == t.final) {
    wizardStep = t.result;
  } else if (step == t.overpress) {
    wizardStep = t.shrinkResult;
    RemoveOverpressWaxup();
  } else {
    return false;
  }
  return true;
}
