// The inlay/onlay step machine.  Steps 0-3 work on the cavity bottoms; from "Modelation" on the
// crown-and-bridge operations run on the merged crowns, reaching the cavity bottoms through
// GetCrownBottoms.  Every move first ends the CAD tool and redraws the views after.  A
// transition whose operation refuses (it has said why) stays at its step, with what it did
// before taken back, so that Next can be tried again once the cause is mended.
#include "xInlayOnlayReconstruction.h"

#include "xCavityBottom.h"
#include "xMeshLabel.h"
#include "xStepTransitions.h"
#include "xConnectorsRefusal.h"

#include <QCoreApplication>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("xInlayOnlayReconstruction", text); }

bool Refuse(QString& message, const char* text) {
  message = Tr(text);
  return false;
}

}  // namespace

bool xInlayOnlayReconstruction::IsFinalStep() {
  const int step = GetWizardStep();
  return step == 5 || step == 7 || step == 10 || step == 11;
}

bool xInlayOnlayReconstruction::CanGoNext(QString& message, int option) {
  (void)option;
  message.clear();
  switch (GetWizardStep()) {
    case 0:
      return AreMarginLinesDefined(0) ||
             Refuse(message, QT_TRANSLATE_NOOP("xInlayOnlayReconstruction", "Margin lines have to be defined first."));
    case 1:
    case 3:
      return true;
    case 2:
      return AreCrownBottomsDone() ||
             Refuse(message, QT_TRANSLATE_NOOP("xInlayOnlayReconstruction", "Bottoms have to be created first."));
    case 4:
      return AreCrownsMerged() ||
             Refuse(message, QT_TRANSLATE_NOOP("xInlayOnlayReconstruction", "Crowns have to be merged first."));
    case 6:
    case 9:
      if (AreConnectorsDefined()) return true;
      message = WithModifyConnectorsHint(
          Tr(QT_TRANSLATE_NOOP("xInlayOnlayReconstruction", "Connectors have to be defined first.")));
      return false;
    case 8:
      return AreShrinksDone() ||
             Refuse(message, QT_TRANSLATE_NOOP("xInlayOnlayReconstruction", "Shrunk crowns have to be defined first."));
    default:  // the final steps and anything past the workflow
      return false;
  }
}

void xInlayOnlayReconstruction::NextStep(int option) {
  SwitchCADToolOff();
  switch (GetWizardStep()) {
    case 0: {
      wizardStep = 1;
      ClearCurvature();
      // Without a model no bottoms are made; "Inside Parts" then cannot be left.
      const xMeshLabel* model = FindObjectByType(0, -1);
      if (model) CreateCavityBottoms(model->GetId());
      break;
    }
    case 1:
      wizardStep = 2;
      PreprocessCavities();
      break;
    case 2:
      wizardStep = 3;
      CreateBottoms();
      ReleaseCavityWorkMeshes();
      SegmentCrowns();
      PlaceLibraryTeeth(false);
      RefineCrownPlacement();
      RefreshCrownFrames();
      break;
    case 3:
      wizardStep = 4;
      RecentreCrowns();
      for (const auto& entry : GetCrownBottoms()) entry.second->ClearMergeMeshes();
      ResetAreaMasks();
      break;
    case 4:
      // The cavity bottoms' rims are open: their boundary triangles go before the joins.
      LeaveModelationStep(option, true);
      break;
    case 6:
      if (CreateUnitBridges(false)) wizardStep = 7;
      break;
    case 8:
      LeaveShrinkingStep(option);
      break;
    case 9:
      if (CreateUnitBridges(true)) wizardStep = 10;
      break;
    default:  // 5, 7, 10, 11: the end of a path
      break;
  }
  UpdateCADViews();
}

void xInlayOnlayReconstruction::PreviousStep() {
  SwitchCADToolOff();
  switch (GetWizardStep()) {
    case 1:
      wizardStep = 0;
      DeleteCavityBottoms();
      break;
    case 2:
      wizardStep = 1;
      ReleaseCavityWorkMeshes();
      for (const auto& entry : GetCavityBottoms()) entry.second->ClearUndercut();
      break;
    case 3:
      wizardStep = 2;
      DeleteBottomObjects();
      for (const auto& entry : GetCavityBottoms()) entry.second->ClearSegmentation();
      DeleteCrowns();
      for (const auto& entry : GetCavityBottoms()) entry.second->CrownId = -1;
      break;
    case 4:
      wizardStep = 3;
      DeleteMergedCrowns();
      for (const auto& entry : GetCavityBottoms()) {
        entry.second->MergedId = -1;
        entry.second->ClearMergeMeshes();
      }
      ClearAreaScalars();
      break;
    case 5:
      wizardStep = 4;
      RestoreMergedCrowns();
      DeleteMergedBridges();
      break;
    case 6:
      wizardStep = 4;
      RestoreMergedCrowns();
      ClearConnectors();
      break;
    case 7:
      wizardStep = 6;
      DeleteUnitBridges();
      break;
    case 8:
      wizardStep = 4;
      RestoreMergedCrowns();
      DeleteShrinks();
      break;
    case 9:
      wizardStep = 8;
      DeleteShrunkCrownObjects();
      ClearConnectors();
      break;
    case 10:
      wizardStep = 9;
      DeleteUnitBridges();
      break;
    case 11:
      wizardStep = 8;
      DeleteShrunkCrownObjects();
      break;
    default:  // 0: nothing to go back to
      break;
  }
  UpdateCADViews();
}
