// The step graph of the planner's guided workflows: what Next, Back and Exit of the wizard bar do
// in each layout type.  The dental wizard runs 14 (volume and sculpting), 15 (pano layer), 16
// (panoramic curve), 17 (nerves; mandible only), the implant layout, its sleeve stage and the
// finish page 26; side wizards return to where they were started (returnLayoutType).
//
// The guide and tray steps (27, 28, 33, 34) need the CAD module's objects; while the module does
// not run, the main window's stand-ins count (the scan taken as block-out, the "Surgical Guide" or
// "Tray" item); without them Next says what is missing and the step stays.  The
// reconstruction wizards (38 to 52) and the bone segmentation (53) are asked in a fixed order
// whether one of them is active.  The tooth segmentation (54) is one page: Next and Back leave it
// for the planner's default layout.
#include "TLayoutManager.h"

#include "BusyCursor.h"
#include "MessageSink.h"
#include "TButton.h"
#include "TCADWizard.h"
#include "TCPRCurve.h"
#include "TImplantPreview.h"
#include "TItem3DCollection.h"
#include "TObject3D.h"
#include "TObjectType.h"
#include "TSimpleLogger.h"
#include "TMainToolbar.h"
#include "TfrmMainForm.h"
#include "xKelmoCAD.h"

#include <QFileInfo>
#include <QMessageBox>

namespace {

// Leaving the scan registration, the 3D view's clipping planes take the main toolbar's Cropping
// switch again, whatever the matching did with them.
void ClippingPlanesFollowTheToolbar() {
  TMainToolbar* toolbar = frmmainform ? frmmainform->mainToolbar : nullptr;
  TButton* cropping = toolbar ? toolbar->ClippingPlanesToggle() : nullptr;
  if (!cropping) return;
  if (cropping->isChecked())
    toolbar->ClippingPlanesOn();
  else
    toolbar->ClippingPlanesOff();
}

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

// The CAD object kinds the guide and tray steps make: 25 guide undercut, 26 tray undercut, 27
// surgical guide, 28 tray.
constexpr int kGuideUndercutKind = 25;
constexpr int kTrayUndercutKind = 26;
constexpr int kSurgicalGuideKind = 27;
constexpr int kTrayKind = 28;

// The CAD module's current tool ends; the tool's widget it hands back is the caller's.
void EndCADTool() { xKelmoCAD::Instance().SetTool(0); }

void WarnMissing(const QString& text) {
  vl::ShowOkMessage(vl::MessageKind::Information, QObject::tr("Warning!"), text);
}

// The workflow wizards in the order their Next and Back hooks are asked (38 to 53).
TCADWizard* ReconstructionWizard(int code) {
  return frmmainform ? dynamic_cast<TCADWizard*>(frmmainform->GetCADWizardWidget(code)) : nullptr;
}

}  // namespace

// The step a Next from the panoramic-curve step leads to; -1 when Next must stay (no curve, or a
// curve of fewer than two points, which the user is told about).
int TLayoutManager::NextFromPanoramicCurve() {
  TItem3DCollection* items = WizardItems();
  TCPRCurve* curve = items ? items->GetCurrentCPR() : nullptr;
  if (!curve) return -1;
  if (curve->GetPointCount() < 2) {
    vl::MessageRequest request;
    request.kind = vl::MessageKind::Information;
    request.parent = frmmainform;
    request.title = QObject::tr("Pano warning");
    request.text = QObject::tr("Please draw Pano first.");
    vl::ShowMessage(request);
    return -1;
  }
  if (curve->IsDrawing()) curve->FinishDrawing();
  items->SetMode(0);
  if (frmmainform) frmmainform->EnableCPShapeIndicator(0);
  if (HasMandibleCurve(items) && wizardJaw != 0) return _WIZARD_DENTAL_NERVE;
  sleeveStage = false;
  return implantLayoutType;
}

int TLayoutManager::NextInCADStep(int type, int argument) {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  switch (type) {
    case _WIZARD_CREATE_UNDERCUT: {
      int target = -1;
      if ((cad.RunsGuideTools() && cad.HasObjectOfKind(trayMode ? kTrayUndercutKind : kGuideUndercutKind)) ||
          (frmmainform && frmmainform->HasWizardUndercut())) {
        EndCADTool();
        target = trayMode ? _WIZARD_DESIGN_TRAY : _WIZARD_CREATE_GUIDE;
      } else {
        WarnMissing(QObject::tr("Please create an undercut object."));
      }
      GlobalLog(QStringLiteral("_WIZARD_CREATE_UNDERCUT WizardNext End"));
      return target;
    }
    case _WIZARD_CREATE_GUIDE:
      if (!(cad.RunsGuideTools() && cad.HasObjectOfKind(kSurgicalGuideKind)) &&
          !(frmmainform && frmmainform->HasWizardGuide())) {
        WarnMissing(QObject::tr("Please create a surgical guide object."));
        return -1;
      }
      {
        // Handing the guide back cuts its drill channels and resamples its voxels: long work.
        const BusyCursor wait;
        EndCADTool();
        if (!cad.UpdateSurgicalGuide()) {
          // A guide without its drill channel is no finished guide: the page stays, the guide as
          // it was, so the user can mend it and go on.
          vl::ShowOkMessage(vl::MessageKind::Warning, QObject::tr("Warning!"),
                            QObject::tr("Sleeve Extrusion failed: the drill channel of an implant could not be "
                                        "cut out of the surgical guide. The guide was not handed on."));
          return -1;
        }
      }
      return _WIZARD_FINISH;
    case _WIZARD_DESIGN_TRAY:
      if (!(cad.RunsGuideTools() && cad.HasObjectOfKind(kTrayKind)) &&
          !(frmmainform && frmmainform->HasWizardGuide())) {
        WarnMissing(QObject::tr("Please create a tray object."));
        return -1;
      }
      EndCADTool();
      return _WIZARD_CREATE_TRAY;
    case _WIZARD_CREATE_TRAY: {
      GlobalLog(QStringLiteral("_WIZARD_CREATE_TRAY WizardNext Start"));
      const BusyCursor wait;
      EndCADTool();
      cad.UpdateTray();
      return _WIZARD_FINISH;
    }
    case _CAD_PROJECT_SETUP: {
      vl::MessageRequest request;
      request.kind = vl::MessageKind::Question;
      request.title = QObject::tr("Objects alignment");
      request.text = QObject::tr("Did you align the imported objects according to the annotation head?");
      request.buttons = QMessageBox::Yes | QMessageBox::No;
      return vl::ShowMessage(request) == QMessageBox::No ? -1 : _CAD_RECONSTRUCTION_SETUP;
    }
    case _CAD_EDIT_OBJECT:
      return _CAD_PROJECT_SETUP;
    case _CAD_TOOTH_SEGMENTATION:
      return GetDefaultLayoutType();
    case _CAD_RECONSTRUCTION_SETUP:
      // The page's Add made and selected the reconstruction; its wizard starts on it.
      if (frmmainform) frmmainform->StartReconstructionWizard();
      return -1;
    default:
      break;
  }
  for (int code = _CAD_CROWN_BRIDGE; code <= _CAD_BONE_SEGMENTATION; ++code) {
    TCADWizard* wizard = ReconstructionWizard(code);
    int page = code;
    if (wizard && wizard->Next(page, argument)) return page < 0 ? GetDefaultLayoutType() : page;
  }
  return -1;
}

int TLayoutManager::BackInReconstruction(int /*type*/) {
  for (int code = _CAD_CROWN_BRIDGE; code <= _CAD_BONE_SEGMENTATION; ++code) {
    TCADWizard* wizard = ReconstructionWizard(code);
    int page = code;
    if (wizard && wizard->Back(page)) return page < 0 ? GetDefaultLayoutType() : page;
  }
  return -1;
}

void TLayoutManager::WizardNext(int argument) {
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
      CropVolumeToClippingBox();
      if (sideTripActive) {
        target = returnLayoutType;
      } else {
        const bool whiteButtons = frmmainform && frmmainform->mainToolbar && frmmainform->mainToolbar->WhiteButtons();
        target = whiteButtons ? _WIZARD_DENTAL_PANORAMIC : _WIZARD_DENTAL_VOLUME;
      }
      break;
    case _WIZARD_DENTAL_VOLUME:
      // Sculpting ends with its panel.
      if (frmmainform) frmmainform->DeleteSculptingWidget();
      CropVolumeToClippingBox();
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
      CleanUpTeethStep();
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
      // A scan neither fitted nor placed was never imported: Next would leave without it.
      if (!ConfirmLeavingUnmatchedScan()) return;
      // The matched object keeps its new place; the implants go back to their normal display.
      FinishRegistration(true);
      if (frmmainform) frmmainform->ModifyImplants(false, true, 0);
      ClippingPlanesFollowTheToolbar();
      if (sideTripActive) {
        sideTripActive = false;
        target = returnLayoutType;
      }
      break;
    case _WIZARD_SORBELIX_MARKERS: {
      vl::MessageRequest request;
      request.kind = vl::MessageKind::Warning;
      request.title = QObject::tr("Confirmation");
      request.text = QObject::tr(
          "By clicking on OK, I certify, that all the marker positions have been checked and approved under my "
          "clinical responsibility.");
      request.buttons = QMessageBox::Ok | QMessageBox::Cancel;
      if (vl::ShowMessage(request) == QMessageBox::Ok) {
        SetLayoutType(_WIZARD_SORBELIX_PINS, false, true);
        CreateImplantsFromMarkers();
      }
      break;
    }
    case _WIZARD_GENERATE_SURFACE:
      if (frmmainform && !frmmainform->surfaceOutputPath.isEmpty()) {
        if (QFileInfo::exists(frmmainform->surfaceOutputPath)) {
          frmmainform->CloseAfterSurfaceExport();
          return;
        }
        vl::ShowOkMessage(vl::MessageKind::Information, QObject::tr("Information"),
                          QObject::tr("Please generate surface!"));
        break;
      }
      // Apply keeps the surfaces the step generated; with none there is nothing to keep, and
      // leaving would pass for success.
      if (frmmainform && frmmainform->SurfacesMadeInStepCount() == 0) {
        vl::ShowOkMessage(vl::MessageKind::Information, QObject::tr("Information"),
                          QObject::tr("No surface was generated. Please generate surface!"));
        break;
      }
      // The threshold tint of the step's slices ends with the step; the surfaces it made stay.
      if (frmmainform) {
        frmmainform->ClearThresholdHighlight();
        frmmainform->ForgetSurfacesMadeInStep();
      }
      ReloadSlices();
      if (sideTripActive) {
        sideTripActive = false;
        target = returnLayoutType;
      }
      break;
    case _WIZARD_TOOTH_NUMBERS:
      if (sideTripActive) {
        sideTripActive = false;
        if (reportAfterNaming == 1 && frmmainform && frmmainform->mainToolbar)
          frmmainform->mainToolbar->showImplantReport(true);
        reportAfterNaming = 0;
        target = returnLayoutType;
      }
      break;
    case _WIZARD_CUT_SCAN:
      SwitchOffScanColourCoding();
      target = GetDefaultLayoutType();
      break;
    default:
      if (xKelmoCAD::GetModeForLayout(type) != 0) {
        target = NextInCADStep(type, argument);
        break;
      }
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
  // Back from the registration keeps the matching as Next does; the exit's clean-up then finds
  // nothing to undo.
  if (type == _WIZARD_STL_REGISTRATION) {
    FinishRegistration(true);
    ClippingPlanesFollowTheToolbar();
  }
  WizardExit(false);
  // The surface-export run ended with the exit.
  if (frmmainform && !frmmainform->surfaceOutputPath.isEmpty()) return;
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
      EndCADTool();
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
    case _CAD_TOOTH_SEGMENTATION:
      target = GetDefaultLayoutType();
      break;
    default:
      if (const int mode = xKelmoCAD::GetModeForLayout(type); mode == 3 || mode == 4) {
        target = BackInReconstruction(type);
        break;
      }
      if (sideTripActive) {
        target = returnLayoutType;
        sideTripActive = false;
      }
      break;
  }
  if (target < 0 || target == currentLayoutType) return;
  SetLayoutType(target, false, true);
  if (type == _WIZARD_FINISH && frmmainform && frmmainform->implantPreview)
    UpdateImplantPanel(frmmainform->implantPreview->Implant());
  RefreshVisibleWindows();
}

void TLayoutManager::WizardExit(bool switchLayout) {
  const int type = currentLayoutType;
  CleanUpStepOnExit(type);
  if (EndSurfaceExportRun()) return;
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
