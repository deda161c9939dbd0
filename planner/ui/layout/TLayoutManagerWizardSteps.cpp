// The step graph of the planner's guided workflows: what Next, Back and Exit of the wizard bar do
// in each layout type.  The dental wizard runs 14 (volume and sculpting), 15 (pano layer), 16
// (panoramic curve), 17 (nerves; mandible only), the implant layout, its sleeve stage and the
// finish page 26; side wizards return to where they were started (returnLayoutType).
//
// The CAD steps (27, 28, 33, 34 and the reconstruction wizards 35 to 52) need the CAD module's
// objects, which it does not make yet: Next there stays in the step.
#include "TLayoutManager.h"

#include "MessageSink.h"
#include "TCPRCurve.h"
#include "TItem3DCollection.h"
#include "TObject3D.h"
#include "TObjectType.h"
#include "TSimpleLogger.h"
#include "TfrmMainForm.h"


namespace {

TItem3DCollection* WizardItems() { return frmmainform ? frmmainform->GetItem3DCollection() : nullptr; }

// The nerve of one side ends drawing; one of fewer than two points is no nerve and goes.
void FinishNerve(TItem3DCollection* items, int subType) {
  TObject3D* nerve = items ? items->FindItemOfKind(_NERVE, subType) : nullptr;
  if (!nerve) return;
  nerve->FinishDrawing();
  if (nerve->GetPointCount() < 2) items->DeleteItemByPointer(nerve);
}

bool HasMandibleCurve(TItem3DCollection* items) {
  return items && items->FindItemByName(QStringLiteral("Mandible_CPR")) != nullptr;
}

}  // namespace

// The step a Next from the panoramic-curve step leads to; -1 when Next must stay (no curve, or a
// curve of fewer than two points, which the user is told about).
int TLayoutManager::NextFromPanoramicCurve() {
  TItem3DCollection* items = WizardItems();
  TCPRCurve* curve = items ? items->GetCurrentCPR() : nullptr;
  if (!curve) return -1;
  if (curve->GetPointCount() < 2) {
    vl::ShowOkMessage(vl::MessageKind::Information, QObject::tr("Pano warning"), QObject::tr("Please draw Pano first."));
    return -1;
  }
  if (curve->IsDrawing()) curve->FinishDrawing();
  items->SetMode(0);
  if (frmmainform) frmmainform->EnableCPShapeIndicator(0);
  if (HasMandibleCurve(items) && wizardJaw != 0) return _WIZARD_DENTAL_NERVE;
  sleeveStage = false;
  return implantLayoutType;
}

void TLayoutManager::WizardNext(int /*argument*/) {
  const int type = currentLayoutType;
  GlobalLog(QStringLiteral("TLayoutManager::WizardNext from %1").arg(type));
  TItem3DCollection* items = WizardItems();
  int target = -1;
  switch (type) {
    case _WIZARD_AIRWAYS:
      target = _LAYOUT_AIRWAYS;
      break;
    case _LAYOUT_IMPLANT_SLIDES:
    case _LAYOUT_IMPLANT_ORTHO:
      if (!sleeveStage) {
        // The same implant layout again, now choosing sleeves: the switch must not be skipped.
        sleeveStage = true;
        show3DForCPRLayouts = 1;
        if (items) items->ShowSleeves(true);
        currentLayoutType = _WIZARD_TEETH;
        target = implantLayoutType;
      } else {
        sleeveStage = false;
        target = _WIZARD_FINISH;
      }
      break;
    case _WIZARD_TRIM_VOLUME:
      target = sideTripActive ? returnLayoutType : _WIZARD_DENTAL_VOLUME;
      break;
    case _WIZARD_DENTAL_VOLUME:
      // Sculpting ends with its panel.
      if (frmmainform) frmmainform->DeleteSculptingWidget();
      target = _WIZARD_DENTAL_PANORAMIC;
      break;
    case _WIZARD_DENTAL_PANORAMIC:
      target = _WIZARD_DENTAL_EDIT_CPR;
      break;
    case _WIZARD_DENTAL_EDIT_CPR:
      target = NextFromPanoramicCurve();
      if (target < 0) {
        if (items && items->GetCurrentCPR()) return;  // told the user; the step stays as it is
        RefreshVisibleWindows();
        return;
      }
      break;
    case _WIZARD_DENTAL_NERVE:
      if (items) {
        if (TObject3D* active = items->GetActiveItem(); active && active->GetType() == _NERVE) active->FinishDrawing();
        FinishNerve(items, _RIGHT_NERVE);
        FinishNerve(items, _LEFT_NERVE);
      }
      sleeveStage = false;
      target = implantLayoutType;
      break;
    case _WIZARD_TEETH:
      sleeveStage = false;
      if (!sideTripActive) {
        target = implantLayoutType;
      } else if (returnLayoutType == type) {
        target = implantLayoutType;
      } else if (returnLayoutType == _WIZARD_TEETH) {
        target = outerReturnLayoutType != type ? outerReturnLayoutType : implantLayoutType;
      } else {
        target = returnLayoutType;
      }
      break;
    case _WIZARD_STL_REGISTRATION:
      if (sideTripActive) {
        sideTripActive = false;
        target = returnLayoutType;
      }
      break;
    case _WIZARD_TOOTH_NUMBERS:
      if (sideTripActive) {
        sideTripActive = false;
        target = returnLayoutType;
      }
      break;
    case _WIZARD_CREATE_UNDERCUT:
    case _WIZARD_CREATE_GUIDE:
    case _WIZARD_DESIGN_TRAY:
    case _WIZARD_CREATE_TRAY:
      // Each needs its CAD object, which only the CAD module makes.
      break;
    case _CAD_PROJECT_SETUP:
      break;
    case _CAD_EDIT_OBJECT:
      target = _CAD_PROJECT_SETUP;
      break;
    default:
      if (type >= _CAD_RECONSTRUCTION_SETUP && type <= _CAD_INLAY_ONLAY) break;
      target = GetDefaultLayoutType();
      break;
  }
  if (target >= 0 && target != currentLayoutType) SetLayoutType(target, false, true);
  RefreshVisibleWindows();
}

void TLayoutManager::WizardBack() {
  const int type = currentLayoutType;
  GlobalLog(QStringLiteral("TLayoutManager::WizardBack from %1").arg(type));
  TItem3DCollection* items = WizardItems();
  WizardExit(false);
  int target = -1;
  switch (type) {
    case _WIZARD_DENTAL_VOLUME:
    case _WIZARD_DENTAL_PANORAMIC:
      if (frmmainform) frmmainform->DeleteSculptingWidget();
      target = _WIZARD_DENTAL_VOLUME;
      break;
    case _WIZARD_DENTAL_EDIT_CPR:
      target = _WIZARD_DENTAL_PANORAMIC;
      break;
    case _WIZARD_DENTAL_NERVE:
      target = _WIZARD_DENTAL_EDIT_CPR;
      break;
    case _LAYOUT_IMPLANT_SLIDES:
    case _LAYOUT_IMPLANT_ORTHO:
      if (sleeveStage) {
        sleeveStage = false;
        currentLayoutType = _WIZARD_TEETH;
        target = implantLayoutType;
      } else {
        const TCPRCurve* curve = items ? items->GetCurrentCPR() : nullptr;
        target = !curve ? _WIZARD_DENTAL_PANORAMIC : curve->GetJaw() == 1 ? _WIZARD_DENTAL_NERVE : _WIZARD_DENTAL_EDIT_CPR;
      }
      break;
    case _WIZARD_TEETH:
    case _WIZARD_SORBELIX_MARKERS:
      target = HasMandibleCurve(items) && wizardJaw != 0 ? _WIZARD_DENTAL_NERVE : _WIZARD_DENTAL_EDIT_CPR;
      break;
    case _WIZARD_SORBELIX_PINS:
      target = _WIZARD_SORBELIX_MARKERS;
      break;
    case _WIZARD_FINISH:
      sleeveStage = false;
      target = implantLayoutType;
      break;
    case _WIZARD_CREATE_UNDERCUT:
      target = undercutReturnLayoutType;
      break;
    case _WIZARD_CREATE_GUIDE:
    case _WIZARD_DESIGN_TRAY:
      target = _WIZARD_CREATE_UNDERCUT;
      break;
    case _WIZARD_CREATE_TRAY:
      target = _WIZARD_DESIGN_TRAY;
      break;
    case _WIZARD_TOOTH_NUMBERS:
      if (sideTripActive) {
        target = returnLayoutType;
        sideTripActive = false;
        reportAfterNaming = 0;
      }
      break;
    case _CAD_PROJECT_SETUP:
    case _CAD_EDIT_OBJECT:
    case _CAD_RECONSTRUCTION_SETUP:
      target = _CAD_PROJECT_SETUP;
      break;
    default:
      if (type > _CAD_RECONSTRUCTION_SETUP && type <= _CAD_INLAY_ONLAY) break;
      if (sideTripActive) {
        target = returnLayoutType;
        sideTripActive = false;
      }
      break;
  }
  if (target < 0 || target == currentLayoutType) return;
  SetLayoutType(target, false, true);
  RefreshVisibleWindows();
}

void TLayoutManager::WizardExit(bool switchLayout) {
  const int type = currentLayoutType;
  TItem3DCollection* items = WizardItems();
  // The clean-up of the step that is left.
  if ((type == _WIZARD_AIRWAYS || type == _WIZARD_DENTAL_EDIT_CPR) && items) {
    if (items->GetCurrentCPR()) items->DeleteCurrentCPR(true);
    if (frmmainform) frmmainform->EnableCPShapeIndicator(0);
  }
  if (type == _WIZARD_DENTAL_VOLUME && frmmainform) frmmainform->CopyDefaultDentalTemplates();
  if (sideTripActive && switchLayout) {
    int target = returnLayoutType;
    if (target == _WIZARD_TEETH && type == _WIZARD_TEETH && outerReturnLayoutType != _WIZARD_TEETH)
      target = outerReturnLayoutType;
    if (target == type) target = GetDefaultLayoutType();
    SetLayoutType(target, false, true);
    sideTripActive = false;
  } else if (!sideTripActive && switchLayout) {
    SetLayoutType(GetDefaultLayoutType(), false, true);
  }
  RefreshVisibleWindows();
}
