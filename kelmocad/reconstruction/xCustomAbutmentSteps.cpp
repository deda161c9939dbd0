// The custom-abutment reconstruction's own step machine (steps 0-25 without the child): the
// preconditions of leaving each step, the forward transitions that build the next step's objects
// and the backward ones that take exactly those away again.  Every transition switches the CAD
// tool off first and redraws the views last.  A transition whose job made nothing (refused,
// cancelled or failed) takes back what the transition made before the job, stays on its step and
// tells the user why, so that Next can be tried again once the cause is mended.
#include "xCustomAbutmentReconstruction.h"

#include "MessageSink.h"
#include "xCrownBridgeAbutmentReconstruction.h"
#include "xReconstructionLookups.h"
#include "xStepTransitions.h"
#include "xConnectorsRefusal.h"

#include <QCoreApplication>

namespace custom_abutment_steps {

// The translation context is fixed here, so a text passed through QT_TRANSLATE_NOOP has to be
// marked with the same context or its translation is not found.
QString Tr(const char* text) { return QCoreApplication::translate("xCustomAbutmentReconstruction", text); }

void TellWhyNotTaken(const QString& text) {
  vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Custom abutment error"), text);
}

// The leading :: picks the global function of the same name. Without it, lookup would stop at this
// parameterless one and the two-argument call would not compile.
bool AskAnticipateMinimalThickness() {
  return ::AskAnticipateMinimalThickness(Tr("Do you want to anticipate minimal thickness?"), Tr("Minimal thickness"));
}

}  // namespace custom_abutment_steps

using namespace custom_abutment_steps;

// A child answers before the own table is looked at, since the step number stays at 19 while it
// exists. The table is read in OwnStep() numbers: with a StepOffset() of 1, wizard step 5 is
// checked as step 6 and needs merged crowns.
bool xCustomAbutmentReconstruction::CanGoNext(QString& message, int option) {
  if (delegate) return delegate->CanGoNext(message, option);
  if (!HasOwnWorkflow()) return xWaxupBridgeReconstruction::CanGoNext(message, option);
  message.clear();
  // Returns false after setting the message, so `done || Refuse(...)` sets a message just when the
  // check fails.
  const auto Refuse = [&message](const char* text) {
    message = Tr(text);
    return false;
  };
  switch (OwnStep()) {
    case 0:
    case 2:
    case 4:
      return PassesPreparationCheck(message);
    case 6:
      return AreCrownsMerged() ||
             Refuse(QT_TRANSLATE_NOOP("xCustomAbutmentReconstruction", "Crowns have to be merged first."));
    case 9:
    case 12:
      if (AreConnectorsDefined()) return true;
      message = WithModifyConnectorsHint(
          Tr(QT_TRANSLATE_NOOP("xCustomAbutmentReconstruction", "Connectors have to be defined first.")));
      return false;
    case 11:
      return AreShrinksDone() ||
             Refuse(QT_TRANSLATE_NOOP("xCustomAbutmentReconstruction", "Shrinked crowns have to be defined first."));
    case 15:
      return AreAbutmentsDone() ||
             Refuse(QT_TRANSLATE_NOOP("xCustomAbutmentReconstruction", "Abutments have to be defined first."));
    case 13:
    case 17:
    case 19:  // the child's pages: without a child (a damaged project) there is nowhere to go
    case 20:
    case 22:
      return false;
    default:
      // Steps without a check of their own may be left, but a number outside 0-25 is refused.
      return OwnStep() >= 0 && OwnStep() <= 25;
  }
}

bool xCustomAbutmentReconstruction::IsFinalStep() {
  if (delegate) return delegate->IsFinalStep();
  if (!HasOwnWorkflow()) return xWaxupBridgeReconstruction::IsFinalStep();
  const int step = OwnStep();
  // These are the ends of the paths, and CanGoNext() refuses each of them. Step 19 is refused
  // there too but is not final: it stands for the child's pages.
  return step == 13 || step == 17 || step == 20 || step == 22;
}

bool xCustomAbutmentReconstruction::CanGoBack() {
  if (!HasOwnWorkflow() && !delegate) return xWaxupBridgeReconstruction::CanGoBack();
  // With a child, Back is possible even on the child's first step, because PreviousStep() then
  // destroys the child. Without one, the kind's own number counts, not OwnStep(): a kind with an
  // offset of 1 can still go back at wizard step 1.
  return delegate != nullptr || wizardStep != 0;
}

void xCustomAbutmentReconstruction::NextStep(int option) {
  if (delegate) {
    delegate->NextStep(option);
    return;
  }
  if (HasOwnWorkflow()) RunNextFramed(option, [this, option] { RunNextTransition(option); });
}

void xCustomAbutmentReconstruction::RunNextFramed(int option, const std::function<void()>& transition) {
  QString message;
  // The check is made again here, so a caller that did not ask first cannot leave a step too
  // early. The reason is dropped; callers wanting it call CanGoNext() themselves.
  if (!CanGoNext(message, option)) return;
  RunFramed(transition);
}

void xCustomAbutmentReconstruction::RunNextTransition(int option) {
  // The return is needed because the preparation has already moved the step. Going from 4 to 5 and
  // then entering the switch would run case 5 as well, and one Next would land on step 6.
  if (RunPreparationNext(TellWhyNotTaken)) return;
  switch (OwnStep()) {
    case 5:
      SetOwnStep(6);
      CreateEmergencyProfiles();
      ClearSiteMergeMeshes();
      ResetAreaMasks();
      break;
    case 6:
      SetOwnStep(7);
      CreateSitePillars();
      break;
    case 7:
      LeaveScrewAccess(option);
      break;
    case 8:
    case 10:
    case 25:
      // Three pages lead to step 24 and none is recorded as the origin; Back from 24 works it out
      // from the objects that exist.
      SetOwnStep(24);
      PrepareMillingDirection();
      break;
    case 9:
      if (!CreateUnitBridges(false)) break;  // it has told why
      SetOwnStep(10);
      CutScrewAccesses(false);
      break;
    case 11: {
      // Connectors need two crowns to join. With three shrinks, option 0 leads to step 12 and
      // another option to 13; a single shrink goes to 13 whatever the option.
      const bool connectors = option == 0 && CrownShrinks.size() >= 2;
      // Tooth by tooth, a crown its merge left open included.
      if (!ShrinkUnshrunkCrowns(true)) break;  // it has told why
      if (!PostprocessShrinks()) {
        TellWhyNotTaken(Tr("The shrinked crowns could not be made."));
        break;
      }
      // The answer does not hold the step back: a tooth whose boolean failed keeps its uncut crown
      // and has been named to the user.
      CutShrinkScrewAccesses();
      if (connectors && !InitializeConnectors(true)) {
        DeleteShrunkCrownObjects();
        break;
      }
      SetOwnStep(connectors ? 12 : 13);
      break;
    }
    case 12:
      if (!CreateUnitBridges(true)) break;
      // Step 20 ends the path, while 25 still leads on to the milling direction.
      SetOwnStep(HasNestedCrownShrink() ? 25 : 20);
      break;
    case 14:
    case 23:
      // The step tells which kind to place, 23 meaning telescopic, so it has to be read before it
      // becomes 15.
      if (!CreateSiteAbutments(OwnStep() == 23)) {
        TellWhyNotTaken(Tr("No abutment could be placed: no implant site has a screw access."));
        break;
      }
      SetOwnStep(15);
      break;
    case 15:
      if (!CreateAbutmentObjects(false)) {
        TellWhyNotTaken(Tr("The abutments could not be shown."));
        break;
      }
      // Telescopic abutments have no notch: they go on as from the notch step.
      if (HasTelescopicAbutment(*this))
        LeaveAbutmentNotch(option);
      else
        SetOwnStep(16);
      break;
    case 16:
      LeaveAbutmentNotch(option);
      break;
    case 18: {
      CutAbutmentScrewAccesses(true);
      QString message;
      if (!CreateAbutmentCrownsChild(message)) {
        // The channels cut with the bottom merged go again: the step is as it was.
        RebuildAbutmentMeshes(false);
        TellWhyNotTaken(message);
        break;
      }
      SetOwnStep(19);
      break;
    }
    case 21:
      SetOwnStep(22);
      break;
    case 24:
      SetOwnStep(21);
      SaveResultCopies();
      break;
    default:  // 13, 17, 19, 20, 22: the end of a path
      break;
  }
}

void xCustomAbutmentReconstruction::LeaveScrewAccess(int option) {
  switch (option) {
    case 0:
      // The shrinks take the pillars over: the screw accesses come from them.
      if (!CreateCrownShrinks(false)) {
        TellWhyNotTaken(Tr("The crown shrinks could not be made."));
        return;
      }
      // This empties Pillars, so it waits until the shrinks exist: after a refusal above, step 7
      // still has its pillars for another try.
      AttachPillarsToShrinks();
      BuildBottoms(false, false, false);
      CreateScrewAccessObjects();
      SetOwnStep(11);
      return;
    case 1:
      CreateScrewAccessObjects();
      BuildBottoms(true, false, false);
      // A refusal undoes what Back from step 9 would, apart from the connectors, and step 7 stays.
      if (!InitializeConnectors(false)) {
        RestoreMergedCrowns();
        DeleteScrewAccessObjects();
        return;
      }
      SetOwnStep(9);
      return;
    case 2: {
      CreateScrewAccessObjects();
      // The teeth BuildBottoms() reports as refused are handed on to the merge.
      const std::set<int> refused = BuildBottoms(AskAnticipateMinimalThickness(), true, false);
      if (!MergeTouchingCrowns(false, refused)) {
        RestoreMergedCrowns();
        DeleteScrewAccessObjects();
        return;
      }
      SetOwnStep(8);
      CutScrewAccesses(true);
      return;
    }
    case 3:
    case 4:
      CreateScrewAccessObjects();
      SetOwnStep(option == 3 ? 14 : 23);
      return;
    default:  // a branch this step does not know
      return;
  }
}

// Also called from step 15 for telescopic abutments, which thus go from 15 straight to 17 or 18.
// Option 0 finishes at 17 with the screw channels cut at once; any other option goes to 18, where
// the cut waits until that step is left.
void xCustomAbutmentReconstruction::LeaveAbutmentNotch(int option) {
  if (option != 0) {
    SetOwnStep(18);
    BuildAbutmentMeshes(false);
  } else {
    SetOwnStep(17);
    BuildAbutmentMeshes(true);
    CutAbutmentScrewAccesses(false);
  }
}

void xCustomAbutmentReconstruction::PreviousStep() {
  // On its first step the child refuses to go back. Control then falls through to the own
  // transition, which finds step 19 and removes the child.
  if (delegate && delegate->CanGoBack()) {
    delegate->PreviousStep();
    return;
  }
  if (HasOwnWorkflow() || delegate) RunFramed([this] { RunBackTransition(); });
}

void xCustomAbutmentReconstruction::RunFramed(const std::function<void()>& transition) {
  SwitchCADToolOff();
  {
    // However many teeth the step's abutment work fails on, the step tells once.
    const AbutmentWarningScope warnings(*this);
    transition();
  }
  // Follows the transition, which may have replaced or moved the pillars, and precedes the redraw.
  LinkShrinksToPillars();
  UpdateDisplay(0, -1);
  UpdateCADViews();
}

void xCustomAbutmentReconstruction::RunBackTransition() {
  if (RunPreparationBack()) return;
  switch (OwnStep()) {
    case 6:
      SetOwnStep(5);
      DeleteMergedCrowns();
      ClearSiteMergeMeshes();
      DeleteEmergencyProfileObjects();
      ClearAreaScalars();
      break;
    case 7:
      SetOwnStep(6);
      ClearPillarsAndScrewAccesses();
      break;
    case 8:
      SetOwnStep(7);
      RestoreMergedCrowns();
      DeleteMergedBridges();
      DeleteScrewAccessObjects();
      break;
    case 9:
      SetOwnStep(7);
      RestoreMergedCrowns();
      ClearConnectors();
      DeleteScrewAccessObjects();
      break;
    case 10:
      SetOwnStep(9);
      DeleteUnitBridges();
      break;
    case 11:
      SetOwnStep(7);
      // Has to come before DeleteShrinks(): on this branch the shrinks are the pillars' only
      // holders, and step 7 needs the pillars back in Pillars.
      ReturnPillarsFromShrinks();
      DeleteScrewAccessObjects();
      DeleteShrinks();
      RestoreMergedCrowns();
      break;
    case 12:
      SetOwnStep(11);
      DeleteShrunkCrownObjects();
      ClearConnectors();
      break;
    case 13:
      SetOwnStep(11);
      DeleteShrunkCrownObjects();
      break;
    case 14:
    case 23:
      SetOwnStep(7);
      DeleteScrewAccessObjects();
      break;
    case 15:
      // The abutments themselves tell which page they came from, so the question is put before
      // ClearAbutments() removes them.
      SetOwnStep(HasTelescopicAbutment(*this) ? 23 : 14);
      ClearAbutments();
      break;
    case 16:
      SetOwnStep(15);
      DeleteAbutmentObjects();
      ResetAbutmentNotches();
      break;
    case 17:
    case 18:
      RestoreAbutmentMeshes();
      // Telescopic abutments skipped step 16, so this also does what Back from 16 does, landing on
      // 15.
      if (HasTelescopicAbutment(*this)) {
        SetOwnStep(15);
        DeleteAbutmentObjects();
        ResetAbutmentNotches();
      } else {
        SetOwnStep(16);
      }
      break;
    case 19:
      SetOwnStep(18);
      DeleteAbutmentCrownsChild();
      // The hand-over emptied the merged tops it used, so the abutment meshes are built anew for
      // step 18.
      RebuildAbutmentMeshes(false);
      break;
    case 20:
    case 25:
      SetOwnStep(12);
      DeleteUnitBridges();
      break;
    case 21:
      SetOwnStep(24);
      RestoreResultCopies();
      break;
    case 22:
      SetOwnStep(21);
      break;
    case 24:
      // The origin is read from the objects: a nested shrink means 25, otherwise merged bridges
      // mean 8, and neither means 10.
      SetOwnStep(HasNestedCrownShrink() ? 25 : BridgeMergedIds.empty() ? 10 : 8);
      PrepareMillingDirection();
      break;
    default:  // 0, or past the last step: nothing to go back to
      break;
  }
}

// True means the step was handled here, not that it advanced: when the bottoms fail at step 2 the
// answer is still true and the step stays 2.
bool xCustomAbutmentReconstruction::RunPreparationNext(const std::function<void(const QString&)>& tell) {
  switch (OwnStep()) {
    case 0:
      SetOwnStep(1);
      ClearCurvature();
      SetUpCrownBottoms();
      return true;
    case 1:
      SetOwnStep(2);
      return true;
    case 2:
      if (!CreateCrownBottoms()) {
        tell(Tr("The crown bottoms could not be created."));
        return true;
      }
      SetOwnStep(3);
      PlaceLibraryTeeth(true);
      RefreshCrownFrames();
      return true;
    case 3:
      SetOwnStep(4);
      RecentreCrowns();
      return true;
    case 4:
      SetOwnStep(5);
      ClearCurvature();
      BuildEmergencyProfiles();
      return true;
    default:
      return false;
  }
}

bool xCustomAbutmentReconstruction::RunPreparationBack() {
  if (GoBackFromBottomSteps()) return true;
  switch (OwnStep()) {
    case 4:
      SetOwnStep(3);
      ClearCurvature();
      RemoveMarginLineOfAllTeeth(1);
      return true;
    case 5:
      SetOwnStep(4);
      ClearEmergencyProfiles();
      return true;
    default:
      return false;
  }
}

bool xCustomAbutmentReconstruction::PassesPreparationCheck(QString& message) {
  const auto Check = [&message](bool passed, const char* text) {
    if (!passed) message = Tr(text);
    return passed;
  };
  switch (OwnStep()) {
    case 0:
      return Check(AreMarginLinesDefined(0),
                   QT_TRANSLATE_NOOP("xCustomAbutmentReconstruction", "Margin lines have to be defined first."));
    case 2:
      return Check(AreCrownBottomsDone(),
                   QT_TRANSLATE_NOOP("xCustomAbutmentReconstruction", "Crown bottoms have to be created first."));
    case 4:
      return Check(AreMarginLinesDefined(1),
                   QT_TRANSLATE_NOOP("xCustomAbutmentReconstruction", "Emergency profiles have to be defined first."));
    default:
      return true;
  }
}
