// The crown-and-bridge step machine: the preconditions of leaving each step, the forward
// transitions that build the next step's objects and the backward ones that take exactly those
// objects away again.  While an overpress follow-up exists, it answers the workflow itself.
//
// Every forward and backward transition starts by switching the CAD tool off and ends by
// redrawing the views, also when the step has no row for the asked option.  A transition whose
// operation refuses (it has shown why) stays at its step, with what the transition did before
// the operation taken back as Back would, so that Next can be tried again once the cause is
// mended.
#include "xCrownBridgeReconstruction.h"

#include "xCrownBottom.h"

#include "xAbutmentParametric.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xOverpressReconstruction.h"
#include "xStepTransitions.h"
#include "xConnectorsRefusal.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <vtkMath.h>
#include <vtkTransform.h>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("xCrownBridgeReconstruction", text); }

// The tool goes first: a running tool may hold objects the step is about to replace.
xVisualObject* Find(int id) {
  xDocument* document = GetDocument();
  return document ? document->FindObject(id) : nullptr;
}

bool AskAnticipateMinimalThickness() {
  return ::AskAnticipateMinimalThickness(Tr("Do you want to anticipate minimal thickness?"), Tr("Minimal thickness"));
}

}  // namespace

bool xCrownBridgeReconstruction::CanGoNext(QString& message, int option) {
  if (Overpress) return Overpress->CanGoNext(message, option);
  const auto Refuse = [&message](const char* text) {
    message = Tr(text);
    return false;
  };
  switch (wizardStep) {
    case 0:
      return AreMarginLinesDefined(0) || Refuse(QT_TRANSLATE_NOOP("xCrownBridgeReconstruction", "Margin lines have to be defined first."));
    case 2:
      return AreCrownBottomsDone() || Refuse(QT_TRANSLATE_NOOP("xCrownBridgeReconstruction", "Crown bottoms have to be created first."));
    case 4:
      return AreCrownsMerged() || Refuse(QT_TRANSLATE_NOOP("xCrownBridgeReconstruction", "Crowns have to be merged first."));
    case 6:
    case 9:
      if (AreConnectorsDefined()) return true;
      message = WithModifyConnectorsHint(
          Tr(QT_TRANSLATE_NOOP("xCrownBridgeReconstruction", "Connectors have to be defined first.")));
      return false;
    case 8:
      return AreShrinksDone() || Refuse(QT_TRANSLATE_NOOP("xCrownBridgeReconstruction", "Shrunk crowns have to be defined first."));
    case 12:
      return option != 0 || AreMarginLinesDefined(1) ||
             Refuse(QT_TRANSLATE_NOOP("xCrownBridgeReconstruction", "Emergency profiles have to be defined first."));
    case 10:
    case 11:
    case 16:
    case 18:
      return false;
    default:
      return wizardStep <= 20;
  }
}

bool xCrownBridgeReconstruction::IsFinalStep() {
  if (Overpress) return Overpress->IsFinalStep();
  return wizardStep == 10 || wizardStep == 11 || wizardStep == 16 || wizardStep == 18;
}

void xCrownBridgeReconstruction::LeaveModelationStep(int option, bool trimBottomBorders) {
  // A crown that could not be closed onto its bottom (the user was told which and why) keeps
  // Modelation on every way on, where it can be mended: the next step would only fail on the open
  // crown in turn.  What the transition made is undone as Back undoes it.
  if (option == 0) {
    CreateCrownShrinks(trimBottomBorders);
    if (!BuildBottoms(false, false, trimBottomBorders).empty()) {
      RestoreMergedCrowns();
      DeleteShrinks();
      return;
    }
    wizardStep = 8;
  } else if (option == 1) {
    if (BuildBottoms(true, false, trimBottomBorders).empty() && InitializeConnectors(false))
      wizardStep = 6;
    else
      RestoreMergedCrowns();
  } else if (option == 2) {
    const std::set<int> refused = BuildBottoms(AskAnticipateMinimalThickness(), true, trimBottomBorders);
    if (MergeTouchingCrowns(false, refused))
      wizardStep = 5;
    else
      RestoreMergedCrowns();
  }
}

void xCrownBridgeReconstruction::LeaveShrinkingStep(int option) {
  // A crown that cannot be shrunk keeps the step (the reason has been shown): an unshrunk copy
  // would pass for its shrunk crown.  So does a crown the merge left open: its shrink is only
  // that open crown again.
  if (!ShrinkUnshrunkCrowns(true)) return;
  if (option != 0 || CrownShrinks.size() < 2) {
    wizardStep = 11;
    PostprocessShrinks();
    return;
  }
  PostprocessShrinks();
  if (InitializeConnectors(true))
    wizardStep = 9;
  else
    DeleteShrunkCrownObjects();
}

void xCrownBridgeReconstruction::NextStep(int option) {
  if (Overpress) {
    Overpress->NextStep(option);
    return;
  }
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
      wizardStep = 3;
      CreateCrownBottoms();
      PlaceLibraryTeeth(false);
      // A pontic crown has no stump to take its direction from: it is inserted along its own axis.
      for (const auto& entry : CrownId)
        if (xVisualObject* crown = Find(entry.second); crown && crown->IsPontic()) {
          double axis[3] = {0, 0, 1};
          crown->GetTransform()->TransformVector(axis, axis);
          if (vtkMath::Normalize(axis) > 0) crown->SetUndercutDir(axis);
        }
      for (xCrownBottom* bottom : GetCrownBottomList()) bottom->AlignToCrown();
      RebuildTeethChain();
      break;
    case 3:
      RecentreCrowns();
      for (xCrownBottom* bottom : GetCrownBottomList()) bottom->ClearMergeMeshes();
      if (option != 0) {
        wizardStep = 12;
      } else {
        wizardStep = 4;
        ResetAreaMasks();
      }
      break;
    case 4:
      LeaveModelationStep(option, false);
      break;
    case 6:
      if (CreateUnitBridges(false)) wizardStep = 7;
      break;
    case 8:
      LeaveShrinkingStep(option);
      break;
    case 9:
      if (CreateUnitBridges(true)) wizardStep = 20;
      break;
    case 12:
      ClearCurvature();
      if (option != 0) {
        wizardStep = 14;
        ResetAreaMasks();
        RemoveMarginLineOfAllTeeth(1);
      } else {
        wizardStep = 13;
        BuildEmergencyProfiles();
      }
      break;
    case 13:
      wizardStep = 14;
      CreateEmergencyProfiles();
      ResetAreaMasks();
      break;
    case 14:
      wizardStep = 15;
      CreateTelescopicAbutments();
      break;
    case 15:
      wizardStep = 16;
      CreateAbutmentObjects(true);
      break;
    case 17:
      wizardStep = 18;
      break;
    case 19:
      wizardStep = 17;
      SaveResultCopies();
      break;
    case 20:
      if (option == 1 || (option == 0 && !HasNestedCrownShrink())) {
        wizardStep = 21;
        InitializeCrowns();
      } else {
        wizardStep = 19;
        PrepareMillingDirection();
      }
      break;
    case 5:
    case 7:
      wizardStep = 19;
      PrepareMillingDirection();
      break;
    default:  // 10, 11, 16, 18, 21: the end of a path
      break;
  }
  UpdateCADViews();
}

void xCrownBridgeReconstruction::PreviousStep() {
  if (Overpress && Overpress->CanGoBack()) {
    Overpress->PreviousStep();
    return;
  }
  SwitchCADToolOff();
  if (GoBackFromBottomSteps()) {
    UpdateCADViews();
    return;
  }
  switch (wizardStep) {
    case 4:
      RemovePonticMarginLines();
      DeleteMergedCrowns();
      ClearBottomMergeMeshes();
      ClearAreaScalars();
      wizardStep = 3;
      break;
    case 5:
      RestoreMergedCrowns();
      DeleteMergedBridges();
      wizardStep = 4;
      break;
    case 6:
      RestoreMergedCrowns();
      ClearConnectors();
      wizardStep = 4;
      break;
    case 7:
      DeleteUnitBridges();
      wizardStep = 6;
      break;
    case 8:
      RestoreMergedCrowns();
      DeleteShrinks();
      wizardStep = 4;
      break;
    case 9:
      DeleteShrunkCrownObjects();
      ClearConnectors();
      wizardStep = 8;
      break;
    case 10:
    case 20:
      DeleteUnitBridges();
      wizardStep = 9;
      break;
    case 11:
      DeleteShrunkCrownObjects();
      wizardStep = 8;
      break;
    case 12:
      wizardStep = 3;
      ClearCurvature();
      RemoveMarginLineOfAllTeeth(1);
      break;
    case 13:
      wizardStep = 12;
      ClearEmergencyProfiles();
      break;
    case 14:
      wizardStep = AreMarginLinesDefined(1) ? 13 : 12;
      CopyCreatedDirections();
      break;
    case 15:
      wizardStep = 14;
      Abutments.clear();
      break;
    case 16:
      wizardStep = 15;
      for (const auto& entry : Abutments)
        if (entry.second) {
          DeleteObject(entry.second->GetObjectId());
          entry.second->SetObjectId(-1);
        }
      break;
    case 17:
      wizardStep = 19;
      RestoreResultCopies();
      break;
    case 18:
      wizardStep = 17;
      break;
    case 19:
      wizardStep = HasNestedCrownShrink() ? 20 : BridgeMergedIds.empty() ? 7 : 5;
      PrepareMillingDirection();
      break;
    case 21:
      wizardStep = 20;
      DeleteOverpress();
      break;
    default:  // 0: nothing to go back to
      break;
  }
  UpdateCADViews();
}

bool xCrownBridgeReconstruction::GoBackFromBottomSteps() {
  switch (wizardStep) {
    case 1:
      wizardStep = 0;
      ClearCrownBottoms();
      return true;
    case 2:
      wizardStep = 1;
      DeleteCrownBottomObjects();
      return true;
    case 3:
      wizardStep = 2;
      DeleteCrowns();
      DeleteCrownBottomObjects();
      return true;
    default:
      return false;
  }
}
