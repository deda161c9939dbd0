// TLayoutManager: what each layout type sets up when it is entered (step 29 of the switch): its
// panoramic curve, nerve, frames, filters and wizard buttons.
#include "TLayoutManager.h"

#include "TWidget2D.h"

#include "TfrmMainForm.h"
#include "TLayoutType.h"
#include "Ui_TfrmMainFormClass.h"
#include "xDocument.h"
#include "xKelmoCAD.h"
#include "xVolumeLabel.h"

#include "GlobalSettings.h"
#include "MessageSink.h"
#include "ResourcePaths.h"

#include "TCPRCurve.h"
#include "TCreateModelWidget.h"
#include "TCreateTrayWidget.h"
#include "TObject3D.h"
#include "TWidget3D.h"
#include "TControl3DCollection.h"
#include "TCoordinateSystem.h"
#include "TFreeModellation.h"
#include "TImageType.h"
#include "TItem3DCollection.h"
#include "TNerve.h"
#include "TObjectType.h"
#include "TPresenterWindow2D.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "TUndercutColouringRow.h"
#include "TVLButton.h"
#include "Ui_modelUndercutFrm.h"
#include "TModalRunner.h"

#include <QAbstractButton>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

namespace {

TItem3DCollection* Items() { return frmmainform->GetItem3DCollection(); }

void SetChecked(QAbstractButton* button, bool on) {
  if (button) button->setChecked(on);
}

// The panoramic curve of the sub type (not deleted); null.
TCPRCurve* CurveOfSubType(int subType) {
  TItem3DCollection* items = Items();
  return items ? dynamic_cast<TCPRCurve*>(items->FindItemOfKind(_CPR_CURVE, subType)) : nullptr;
}

// Makes the curve current, ends its editing and tells it the layout.
void TakeCurve(TCPRCurve* curve, int type) {
  if (!curve) return;
  Items()->SetCurrentCPR(curve);
  curve->FinishDrawing();
  curve->SetOwnerLayout(type);
}

void SetFrameColours(TLayoutManager& manager) {
  const QColor colours[] = {Qt::yellow, QColor(0, 150, 255), Qt::red};
  for (int imageType : {AXIAL, CORONAL, SAGITTAL}) {
    if (auto* pane = dynamic_cast<TPresenterWindow2D*>(manager.GetPresenterWindow(imageType, true))) {
      pane->SetPaneColour(colours[imageType]);
    }
  }
}

void FitAndMode4(TLayoutManager& manager, std::initializer_list<int> imageTypes) {
  for (int imageType : imageTypes) {
    if (TPresenterWindow* pane = manager.GetPresenterWindow(imageType, true)) pane->FitViews();
    if (TWidget2D* view = manager.GetWidget2D(imageType)) view->SetDisplayMode(4, 0.0);
  }
}

// The guide, tray and model steps whose volume template, applied from code, hides the volume so
// that their scans show alone.
bool StepHidesVolume(int type) {
  return type == _WIZARD_CREATE_UNDERCUT || type == _WIZARD_CREATE_GUIDE || type == _WIZARD_CREATE_MODEL ||
         type == _WIZARD_DESIGN_TRAY || type == _WIZARD_CREATE_TRAY;
}

// True when no volume preset is chosen: the volume is hidden by a step, not by a picked template.
bool NoVolumePresetChosen(const Ui_TfrmMainFormClass* ui) {
  if (!ui) return false;
  for (const QAbstractButton* preset : {ui->xRayBtn, ui->bonesBtn, ui->softTissueBtn, ui->teethBtn})
    if (!preset || preset->isChecked()) return false;
  return true;
}

void ResliceWithCursorCross() {
  TControl3DCollection* controls = frmmainform->GetControl3DCollection();
  if (!controls) return;
  if (auto* cross = dynamic_cast<TCoordinateSystem*>(controls->GetControl(_CURSOR_CROSS))) cross->RefreshReceivers();
}

}  // namespace

bool TLayoutManager::SetUpLayoutType(int old, int type, bool cadWasActive) {
  using vl::layout::IsImplantLayout;
  TItem3DCollection* items = Items();
  Ui_TfrmMainFormClass* ui = frmmainform->ui;
  if (!items) return true;
  // Leaving those steps for a page of the planner brings the volume back: the page would
  // otherwise show none, since only a step's own set-up applies a template.
  if (StepHidesVolume(old) && !StepHidesVolume(type) && NoVolumePresetChosen(ui)) {
    if (TRenderWindow* window = frmmainform->GetRenderWindow(); window && !window->IsVolumeVisible())
      frmmainform->Wizard3DVolumeTemplateClick();
  }
  switch (type) {
    case _LAYOUT_CEPHALOMETRY:
      ResliceWithCursorCross();
      FitAndMode4(*this, {SAGITTAL, CORONAL});
      break;
    case _LAYOUT_IMPLANT_SLIDES:
    case _LAYOUT_IMPLANT_ORTHO:
      if (!IsImplantLayout(old)) frmmainform->Wizard3DVolumeTemplateClick();
      if (old != _LAYOUT_REBUILD) TakeCurve(CurveOfSubType(_DENTAL_CPR_CURVE), type);
      if (type == _LAYOUT_IMPLANT_ORTHO) SetFrameColours(*this);
      if (IsImplantLayout(old) && ui && ui->addImplantBtn && ui->addImplantBtn->isChecked()) {
        items->SetMode(TObject3DCollection::kModeImplantPlacement);
      }
      if (!IsImplantLayout(old)) frmmainform->ModifyImplants(false, false, 0);
      if (sleeveStage) {
        UpdateImplantPanel(nullptr);
        items->ShowSleeves(true);
        items->CheckCollisions(nullptr, 0);
      }
      break;
    case _LAYOUT_DENTAL_CPR:
    case _WIZARD_SORBELIX_MARKERS:
      ResetFilters();
      if (TCPRCurve* curve = CurveOfSubType(_DENTAL_CPR_CURVE)) items->SetCurrentCPR(curve);
      break;
    case _LAYOUT_AIRWAYS:
      ResetFilters();
      if (TCPRCurve* curve = CurveOfSubType(_SAGITTAL_CPR_CURVE)) {
        TakeCurve(curve, type);
      } else if (TCPRCurve* created = items->CreateCPRCurve(QStringLiteral("AirWays"))) {
        created->SetSubType(_SAGITTAL_CPR_CURVE);
        items->SetMode(5);
      }
      break;
    case _WIZARD_AIRWAYS:
      ResetFilters();
      if (TCPRCurve* created = items->CreateCPRCurve(QStringLiteral("AirWays_Wizard"))) {
        created->SetSubType(_SAGITTAL_CPR_CURVE);
      }
      items->SetMode(5);
      FitAndMode4(*this, {AXIAL});
      frmmainform->EnableCPShapeIndicator(0);
      break;
    case _WIZARD_DENTAL_VOLUME:
      frmmainform->Wizard3DVolumeTemplateClick();
      if (ui && ui->backVLBtn) ui->backVLBtn->setEnabled(false);
      break;
    case _WIZARD_DENTAL_PANORAMIC:
      SetUpDentalPanoramic();
      return false;
    case _WIZARD_DENTAL_EDIT_CPR:
      SetUpDentalEditCPR();
      break;
    case _WIZARD_DENTAL_NERVE:
      SetUpDentalNerve();
      break;
    case _WIZARD_TEETH:
      items->SetToothMarkersVisible(true);
      AskTreatRegion(type);
      break;
    case _WIZARD_STL_REGISTRATION:
      items->ShowImplantsOnly(true, true);
      SetFrameColours(*this);
      frmmainform->Wizard3DVolumeTemplateClick();
      break;
    case _WIZARD_GENERATE_SURFACE:
      // Only what is generated from now on is the step's own work.
      frmmainform->ForgetSurfacesMadeInStep();
      frmmainform->Wizard3DVolumeTemplateClick();
      break;
    case _WIZARD_FINISH:
      finishReached = true;
      frmmainform->ModifyImplants(false, false, 0);
      HideForFinishPage();
      if (ui && ui->nextVLBtn) ui->nextVLBtn->setEnabled(false);
      if (ui && ui->exportAsGroupBtn) {
        ui->exportAsGroupBtn->setEnabled(items->FindItemByName(QStringLiteral("Surgical Guide")) != nullptr);
      }
      if (ui && ui->showHideVolume3DWidget) ui->showHideVolume3DWidget->hide();
      break;
    case _WIZARD_CREATE_UNDERCUT:
    case _WIZARD_CREATE_GUIDE:
    case _WIZARD_CREATE_TRAY:
      SetUpGuideStep(type, cadWasActive);
      break;
    case _WIZARD_CREATE_MODEL:
      items->ShowImplantsOnly(true, true);
      frmmainform->SetModelMode(1);
      frmmainform->Wizard3DVolumeTemplateClick();
      if (frmmainform->CheckScanSource()) {
        items->SetImplantsAndNervesVisible(false);
        // An imported scan is a mesh object too: the source shows again on its own.
        if (auto* source = qobject_cast<TObject3D*>(frmmainform->GetGuideSourceObject())) source->SetVisible(1);
        // The region is drawn on the scan at once.
        if (createModelWidget) createModelWidget->GetDrawRegionButton()->setChecked(true);
        if (TWidget3D* view = frmmainform->Get3DView()) view->SetSelectionCurve(true);
      }
      break;
    case _WIZARD_DESIGN_TRAY: {
      xKelmoCAD& cad = xKelmoCAD::Instance();
      if (freeModellation) freeModellation->SetPageTag(QStringLiteral("_Tray"));
      // The step started the module: its tray tools do the work.
      if (cad.RunsGuideTools()) {
        cad.SetTool(0);
        cad.SetUndercutLabelMode(0);
        cad.SetVolumeLabelMode(true);
        cad.ClearUndo();
        for (int tool : {34, 37, 38}) cad.SetToolState(tool, 0);
        cad.SelectObjectsOfKind(26);
        cad.ShowObjectsOfKind(26);
        if (!cad.HasObjectOfKind(28)) {
          if (createTrayWidget) createTrayWidget->ApplyTraySettings();
          cad.SetTool(36);
        } else if (createTrayWidget) {
          // No tool change came when tool 0 ran already (the tray opened for editing and walked
          // back here): the panel follows the step itself, with Delete for the tray that is there
          // and the values it was made with.
          createTrayWidget->OnCADToolChanged(nullptr, 0);
          createTrayWidget->ShowTrayValues();
        }
        // The module's start framed its objects before the CAD view had its place in the step.
        cad.ResetCamera();
      }
      break;
    }
    default:
      break;
  }
  return true;
}

void TLayoutManager::SetUpGuideStep(int type, bool cadWasActive) {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  // The free-modelling panel keeps its stored sizes per kind of page.
  if (freeModellation) {
    freeModellation->SetPageTag(type == _WIZARD_CREATE_TRAY ? QStringLiteral("_TrayFreeform") : QStringLiteral("_Surgical"));
    // The block-out pages have no holes; only the tray's free modelling adds holders.
    const bool blockOut = type == _WIZARD_CREATE_UNDERCUT;
    freeModellation->BeginPage(!blockOut, type == _WIZARD_CREATE_TRAY, !blockOut);
  }
  if (type == _WIZARD_CREATE_UNDERCUT) {
    cad.Log(QStringLiteral("Start Undercut %1").arg(cadWasActive ? 1 : 0));
    // The block-out panel serves the guide and the tray: only the tray has regions to show.
    if (frmmainform->modelUndercutForm && frmmainform->modelUndercutForm->modelUndercutPnl)
      if (auto* colourings = frmmainform->modelUndercutForm->modelUndercutPnl->findChild<TUndercutColouringRow*>())
        colourings->OfferTrayRegions(trayMode);
  }
  // The tools made from here on start from the stored brush settings and the window's block-out
  // and guide defaults, on every page of the workflow: a guide opened for editing straight from
  // the project manager starts its drawing and brushes from the same values as a new one.
  if (freeModellation) freeModellation->ApplyToolSettings();
  frmmainform->LoadDefaultValues();
  if (cadWasActive) {
    if (type == _WIZARD_CREATE_UNDERCUT) {
      cad.SetTool(0);
      // The panel follows the step, also when no tool ran before (a tray or guide opened for
      // editing and walked back here): Delete for the block-out that is there, and rows that
      // show the values just loaded, not those of an earlier step or of the panel's making.
      frmmainform->OnCADToolChanged(0);
      frmmainform->ShowBlockOutStartValues();
      cad.ClearUndo();
      cad.DeleteObjectsOfKind(trayMode ? 28 : 27);
      if (trayMode) cad.SetVolumeLabelMode(false);
      for (int tool : {34, 37, 38}) cad.SetToolState(tool, 0);
      cad.SelectObjectsOfKind(trayMode ? 26 : 25);
      cad.ShowObjectsOfKind(trayMode ? 26 : 25);
      SetModellingToolsEnabled(true);
    } else if (type == _WIZARD_CREATE_GUIDE) {
      StartGuideDrawing();
    } else if (type == _WIZARD_CREATE_TRAY && cad.RunsGuideTools()) {
      StartTrayModelling();
    } else {
      cad.SetVolumeLabelMode(false);
      frmmainform->Wizard3DVolumeTemplateClick();
      SetModellingToolsEnabled(true);
    }
    return;
  }
  // The CAD module starts on the scan the guide or tray is built on.
  const bool source = frmmainform->CheckScanSource();
  // Entering the step started the module (SwitchCADModule): its tools do the work.
  const bool cadTools = cad.RunsGuideTools();
  if (type == _WIZARD_CREATE_UNDERCUT) {
    if (source && cadTools) {
      cad.SetTool(trayMode ? 32 : 31);
      // The module's start framed its objects before the CAD view had its place in the step, so
      // the camera looked at nothing and the scan was not to be seen or clicked: frame it now,
      // with the tool's preview standing in for the scan.
      cad.ResetCamera();
    }
    SetModellingToolsEnabled(false);
    return;
  }
  if (type == _WIZARD_CREATE_GUIDE && source && cadTools) {
    if (cad.HasObjectOfKind(27)) {
      // A guide opened for editing ("Edit existing Guide"): the module loaded it, selected. No
      // tool runs, so that the user picks one, and the modelling tools work on the guide; the
      // panels are told at once, as no tool change follows when tool 0 ran already.
      cad.SetTool(0);
      frmmainform->OnCADToolChanged(0);
      SetModellingToolsEnabled(true);
      cad.ResetCamera();
      return;
    }
    // The module has just loaded the planner's block-out: the contour is drawn on it at once.
    StartGuideDrawing();
    return;
  }
  if (type == _WIZARD_CREATE_TRAY && source && cadTools) {
    StartTrayModelling();
    return;
  }
  if (source) SetModellingToolsEnabled(true);
  // Without the module the region is drawn on the scan in the 3D view at once, unless a guide
  // is there already (it is edited, or deleted first).
  if (type == _WIZARD_CREATE_GUIDE && source && !trayMode)
    frmmainform->DrawPlannerGuideRegion(!frmmainform->FindObjectMesh(QStringLiteral("Surgical Guide")));
}

void TLayoutManager::StartGuideDrawing() {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  cad.SetUndercutLabelMode(0);
  cad.ClearUndo();
  // The drawing tool works on the selected undercut; the load selects the guide when one came.
  cad.SelectObjectsOfKind(25);
  cad.SetTool(35);
  SetModellingToolsEnabled(false);
  // The module's start framed its objects before the CAD view had its place in the step.
  cad.ResetCamera();
}

void TLayoutManager::StartTrayModelling() {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  cad.SetTool(0);
  cad.SetVolumeLabelMode(false);
  // The handle tools work on the selected volume: the tray alone, so that a handle never lands on
  // the undercut under it.
  if (xVolumeLabel* tray = cad.FindVolumeLabelOfKind(28)) {
    cad.GetDocument()->SetSelection({tray}, nullptr, false);
    cad.ShowObjectsOfKind(28);
  }
  frmmainform->Wizard3DVolumeTemplateClick();
  SetModellingToolsEnabled(true);
  cad.ResetCamera();
}

void TLayoutManager::SetUpDentalPanoramic() {
  TItem3DCollection* items = Items();
  for (int subType : {_LEFT_NERVE, _RIGHT_NERVE}) {
    if (TObject3D* nerve = items->FindItemOfKind(_NERVE, subType)) items->DeleteItemByPointer(nerve);
  }
  if (items->GetCurrentCPR() && items->DeleteCurrentCPR(true) == 1) {
    vl::ShowOkMessage(vl::MessageKind::Information, QStringLiteral("Information"),
                      QObject::tr("Warninig: Next CPR curve Selected."));
  }
  items->SetImplantsAndNervesVisible(false);
  items->DeleteInvalidItems();
  TControl3DCollection* controls = frmmainform->GetControl3DCollection();
  TRawData* volume = frmmainform->RawData();
  if (controls && volume) {
    if (auto* cross = dynamic_cast<TCoordinateSystem*>(controls->GetControl(_CURSOR_CROSS))) {
      double extent[3] = {0, 0, 0};
      volume->GetModelExtent(extent);
      const double centre[3] = {extent[0] / 2, extent[1] / 2, extent[2] / 2};
      cross->MoveCenterTo(centre);
      cross->RefreshReceivers();
    }
  }
  if (TPresenterWindow* axial = GetPresenterWindow(AXIAL, true)) axial->FitViews();
  FitAndMode4(*this, {SAGITTAL, CORONAL});
  frmmainform->DeleteSculptingWidget();
}

void TLayoutManager::SetUpDentalEditCPR() {
  TItem3DCollection* items = Items();
  Ui_TfrmMainFormClass* ui = frmmainform->ui;
  TCPRCurve* curve = items->GetCurrentCPR();
  if (curve) {
    if (TPresenterWindow* cpr = GetPresenterWindow(CPR, true)) cpr->FitViews();
    curve->StartDrawing();
  } else {
    curve = items->CreateCPRCurve(QStringLiteral("manual"));
  }
  items->SetMode(5);
  FitAndMode4(*this, {AXIAL});
  frmmainform->EnableCPShapeIndicator(0);
  if (ui) {
    SetChecked(ui->btnDrawAuto, false);
    SetChecked(ui->btnDrawManual, true);
  }
  if (!curve) return;
  curve->SetEnabled(1);
  const int jaw = curve->GetJaw();
  if (jaw == 1 || jaw == -1) {
    wizardJaw = jaw == 1 ? 1 : 0;
  } else {
    curve->SetJaw(0);
    wizardJaw = -1;
  }
  if (ui) {
    SetChecked(ui->btnMandible, wizardJaw == 1);
    SetChecked(ui->btnMaxilla, wizardJaw == 0);
  }
}

void TLayoutManager::SetUpDentalNerve() {
  TItem3DCollection* items = Items();
  Ui_TfrmMainFormClass* ui = frmmainform->ui;
  TObject3D* right = items->FindItemOfKind(_NERVE, _RIGHT_NERVE);
  TObject3D* left = items->FindItemOfKind(_NERVE, _LEFT_NERVE);
  TObject3D* nerve = (right && (right->IsEnabled() || !left)) || !left ? right : left;
  if (!right && !nerve) {
    if (TObject3D* created = items->AddObject(_NERVE, _RIGHT_NERVE)) items->SetActiveItem(created);
  } else if (nerve) {
    nerve->SetEnabled(1);
    nerve->StartDrawing();
    items->SetActiveItem(nerve);
  }
  const bool leftChosen = nerve && nerve == left;
  if (ui) {
    SetChecked(ui->btnRightNerve, !leftChosen);
    SetChecked(ui->btnLeftNerve, leftChosen);
  }
}

void TLayoutManager::AskTreatRegion(int type) {
  if (!sideTripActive || type == returnLayoutType || treatRegion != -1) return;
  QMessageBox box(QMessageBox::Question, QObject::tr("Orientation"),
                  QObject::tr("Please select the region to treat."), QMessageBox::NoButton, frmmainform);
  QPushButton* mandible = box.addButton(QObject::tr("Mandible"), QMessageBox::AcceptRole);
  box.addButton(QObject::tr("Maxilla"), QMessageBox::RejectRole);
  TModalRunner::ExecDialog(box);
  treatRegion = box.clickedButton() == mandible ? 1 : 0;
}

void TLayoutManager::DressWizardButtons(int type) {
  Ui_TfrmMainFormClass* ui = frmmainform->ui;
  if (!ui || !ui->nextVLBtn || !ui->backVLBtn) return;
  const QString kit = ResourceVLFolder();
  const bool applyFace = type == _WIZARD_STL_REGISTRATION || type == _WIZARD_GENERATE_SURFACE ||
                         type == _WIZARD_CUT_SCAN || type == _WIZARD_TEETH_LIBRARY;
  TVLButton* next = ui->nextVLBtn;
  TVLButton* back = ui->backVLBtn;
  next->setEnabled(true);
  back->setEnabled(true);
  if (applyFace) {
    next->SetTextWithTrailingIcon(QString(), QString());
    next->SetText(QObject::tr("Apply"), Qt::ToolButtonTextBesideIcon);
    next->SetIcon(QStringLiteral("ok.png"), true);
    back->SetText(QObject::tr("Cancel"), Qt::ToolButtonTextBesideIcon);
    back->SetIcon(QStringLiteral("cancel.png"), true);
  } else {
    next->SetText(QString(), Qt::ToolButtonTextBesideIcon);
    next->SetTextWithTrailingIcon(QObject::tr("Next"), kit + QStringLiteral("next.png"));
    back->SetText(QObject::tr("Back"), Qt::ToolButtonTextBesideIcon);
    back->SetIcon(QStringLiteral("back.png"), true);
  }
  for (TVLButton* button : {next, back}) {
    button->setToolTip(QString());
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->ApplyStyle();
  }
  // The kit style replaced the sheet: the caption keeps its room before the trailing icon.
  if (next->HasTrailingIcon()) next->setStyleSheet(next->styleSheet() + kNextButtonPadding);
}
