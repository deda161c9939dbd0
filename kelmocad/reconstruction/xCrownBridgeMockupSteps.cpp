// The mock-up's step machine.  Steps 0-2 (blockout, landmarks, placement) are shared with the
// digital waxup; from "Modelation" on the crown-and-bridge operations work on the placed teeth
// as pontic crowns.  A transition whose operation refuses (it has said why) stays at its step,
// with what it did before taken back, so Next can be tried again once the cause is mended.
#include "xCrownBridgeMockupReconstruction.h"

#include "xLandmarkBlockout.h"
#include "xStepTransitions.h"
#include "xConnectorsRefusal.h"

#include <QCoreApplication>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("xCrownBridgeMockupReconstruction", text); }

bool Refuse(QString& message, const char* text) {
  message = Tr(text);
  return false;
}

}  // namespace

bool xCrownBridgeMockupReconstruction::CanLeaveSharedStep(int step, QString& message) {
  message.clear();
  if (step == 0) {
    if (GetBlockoutSurface()) return true;
    message = MissingBlockoutSurfaceMessage();
    return false;
  }
  if (step == 1) return CheckLandmarkStep(message);
  return step == 2;
}

bool xCrownBridgeMockupReconstruction::LeaveSharedStep(int from) {
  if (from == 0) {
    CreateBlockoutModel();
    return true;
  }
  if (from == 1) {
    PlaceLibraryTeeth(false);
    UpdateCrownsAfterPlacement();
    return true;
  }
  return false;
}

bool xCrownBridgeMockupReconstruction::ReturnFromSharedStep(int from) {
  if (from == 1) {
    // Back at "Blockout" the user builds the surface afresh; the model follows it on Next.
    RemoveBlockoutSurface();
    DeleteBlockoutModel();
    return true;
  }
  if (from == 2) {
    DeleteCrowns();
    return true;
  }
  return false;
}

bool xCrownBridgeMockupReconstruction::IsFinalStep() {
  const int step = GetWizardStep();
  return step == 4 || step == 6 || step == 9 || step == 10;
}

bool xCrownBridgeMockupReconstruction::CanGoNext(QString& message, int option) {
  (void)option;
  message.clear();
  switch (GetWizardStep()) {
    case 0:
    case 1:
    case 2:
      return CanLeaveSharedStep(GetWizardStep(), message);
    case 3:
      return AreCrownsMerged() || Refuse(message, QT_TRANSLATE_NOOP("xCrownBridgeMockupReconstruction", "Crowns have to be merged first."));
    case 5:
    case 8:
      if (AreConnectorsDefined()) return true;
      message = WithModifyConnectorsHint(
          Tr(QT_TRANSLATE_NOOP("xCrownBridgeMockupReconstruction", "Connectors have to be defined first.")));
      return false;
    case 7:
      return AreShrinksDone() ||
             Refuse(message, QT_TRANSLATE_NOOP("xCrownBridgeMockupReconstruction", "Shrinked crowns have to be defined first."));
    default:  // the final steps and anything past the workflow
      return false;
  }
}

void xCrownBridgeMockupReconstruction::NextStep(int option) {
  SwitchCADToolOff();
  const int from = GetWizardStep();
  switch (from) {
    case 0:
    case 1:
      wizardStep = from + 1;
      LeaveSharedStep(from);
      break;
    case 2:
      wizardStep = 3;
      RecentreCrowns();
      ResetAreaMasks();
      InitializeModelationCrowns();
      break;
    case 3:
      // Next merges the touching crowns into bridges; "Proceed With Connectors" joins them by
      // connectors instead.  A merge or set-up that fails leaves the modelation as it was.
      if (option == 0 && MergeTouchingCrowns(true)) wizardStep = 4;
      if (option == 1 && InitializeConnectors(false)) wizardStep = 5;
      break;
    case 5:
      if (CreateUnitBridges(false)) wizardStep = 6;
      break;
    case 7:
      // A crown its merge left open is named too: a shrink of it would pass for a shrunk crown.
      if (!ShrinkUnshrunkCrowns(true)) break;  // it has told why
      PostprocessShrinks();
      if (option != 0 || CrownShrinks.size() < 2)
        wizardStep = 10;
      else if (InitializeConnectors(true))
        wizardStep = 8;
      else
        DeleteShrunkCrownObjects();
      break;
    case 8:
      if (CreateUnitBridges(true)) wizardStep = 9;
      break;
    default:  // 4, 6, 9, 10: the end of a path
      break;
  }
  UpdateCADViews();
}

void xCrownBridgeMockupReconstruction::PreviousStep() {
  SwitchCADToolOff();
  const int from = GetWizardStep();
  switch (from) {
    case 1:
    case 2:
      wizardStep = from - 1;
      ReturnFromSharedStep(from);
      break;
    case 3:
      // The teeth keep their landmarks: they are the user's, and Back to "Teeth Landmark" and on
      // places the teeth on them again.
      wizardStep = 2;
      DeleteMergedCrowns();
      ClearAreaScalars();
      break;
    case 4:
      wizardStep = 3;
      DeleteMergedBridges();
      break;
    case 5:
      wizardStep = 3;
      ClearConnectors();
      break;
    case 6:
      wizardStep = 5;
      DeleteUnitBridges();
      break;
    case 7:
      wizardStep = 3;
      DeleteShrinks();
      break;
    case 8:
      wizardStep = 7;
      DeleteShrunkCrownObjects();
      ClearConnectors();
      break;
    case 9:
      wizardStep = 8;
      DeleteUnitBridges();
      break;
    case 10:
      wizardStep = 7;
      DeleteShrunkCrownObjects();
      break;
    default:  // 0: nothing to go back to
      break;
  }
  UpdateCADViews();
}
