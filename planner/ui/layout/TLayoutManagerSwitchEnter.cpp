// TLayoutManager: entering the new layout (steps 19 to 36 of the switch) and the end of the
// switch (step 37).  The set-up of each layout type is TLayoutManagerSwitchSetup.cpp.
#include "TLayoutManager.h"

#include "TMainToolbar.h"
#include "TfrmMainForm.h"
#include "TLayoutType.h"
#include "Ui_TfrmMainFormClass.h"
#include "xKelmoCAD.h"

#include "GlobalSettings.h"
#include "TSimpleLogger.h"

#include "TControl3DCollection.h"
#include "TCoordinateSystem.h"
#include "TImageType.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TPresenterWindow2D.h"
#include "TPresenterWindow3D.h"
#include "TWidget3D.h"

#include <vtkMatrix4x4.h>

void TLayoutManager::EnterLayout(int old, int type, bool keepFullScreen) {
  const bool cadWasActive = SwitchCADModule(type);

  if (!keepFullScreen) {
    const int stored = ReadSettingInt(QStringLiteral("LayoutSettings"),
                                      QStringLiteral("Layout_FullScreen_%1").arg(type), -1);
    if (stored >= 0) fullScreenWindow = GetPresenterWindow(stored, true);
  }

  GlobalLog(QStringLiteral("TLayoutManager::SetLayoutType()-> ArrangeWindows Start"));
  ArrangeWindows();
  GlobalLog(QStringLiteral("TLayoutManager::SetLayoutType()->ArrangeWindows End"));
  AttachItemsToViews();
  for (int imageType : {AXIAL, CORONAL, SAGITTAL, CPR, IMAGE_3D}) {
    if (TPresenterWindow* window = GetPresenterWindow(imageType, false)) window->HideToolbars();
  }
  ApplyScoutDisplay(type);
  SelectCoordinateControl(type);
  DressWizardButtons(type);
  frmmainform->Set3DButtonsVisibility(1, 1);
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  if (items) items->ShowSleeves(false);
  if (frmmainform->ui && frmmainform->ui->nextVLBtn && type == _WIZARD_TOOTH_NUMBERS && items) {
    frmmainform->ui->nextVLBtn->setEnabled(items->AllImplantsHaveToothNumbers());
  }
  if (items) items->SetToothMarkers(type == _WIZARD_TOOTH_NUMBERS);
  if (type == _WIZARD_TOOTH_NUMBERS) BeginToothNaming();
  // Only Next from the naming goes on to the report it was started for (it starts the report
  // before the switch); any other way out gives the report up.
  if (old == _WIZARD_TOOTH_NUMBERS && type != old) reportAfterNaming = 0;
  SelectTMJControls(type);

  const bool keepSculpting = SetUpLayoutType(old, type, cadWasActive);
  if (keepSculpting) UpdateSculptingWidget(type);

  if (TWidget3D* view = frmmainform->Get3DView()) view->DeleteSleeveAnnotation();
  AttachItemsToViews();
  if (TPresenterWindow* cpr = GetPresenterWindow(CPR, false)) cpr->RefreshViews();
  FocusViews(old, type);
  if (firstLayoutPending) {
    ApplyCrossSectionSize();
    firstLayoutPending = false;
  }
  if (type == _LAYOUT_IMPLANT_SLIDES) {
    if (auto* pane = dynamic_cast<TPresenterWindow2D*>(GetPresenterWindow(CORONAL, true))) {
      const bool maximised = fullScreenWindow == pane;
      ShowCrossSections(pane, maximised ? crossSectionCount : 1, maximised ? 1 : crossSectionCount);
    }
  } else if (type == _WIZARD_SORBELIX_PINS || type == _WIZARD_SORBELIX_MARKERS) {
    // The marker step places on the one current section; the pins step shows three around it.
    if (auto* pane = dynamic_cast<TPresenterWindow2D*>(GetPresenterWindow(CORONAL, true))) {
      if (type == _WIZARD_SORBELIX_PINS)
        ShowCrossSections(pane, 3, 1);
      else
        ShowCrossSections(pane, 1, 1);
    }
  } else if (type == _WIZARD_TRIM_VOLUME) {
    SetTrimMode();
  }
  RefreshVisibleWindows();
  if (savedUserMatrix && userMatrix) savedUserMatrix->DeepCopy(userMatrix);
  if (type == _WIZARD_STL_REGISTRATION && !keepPositionMark) OfferMatchingChoice();
}

void TLayoutManager::FinishSwitch(const std::function<void()>& restoreCursor) {
  GlobalLog(QStringLiteral("TLayoutManager::SetLayoutType()->Draw"));
  Draw();
  frmmainform->OnChangeItemCount(1);
  restoreCursor();
  GlobalLog(QStringLiteral("TLayoutManager::SetLayoutType()->AfterLayoutChange"));
  frmmainform->AfterLayoutChange();
}

namespace {

// The scan the guide and tray steps are built on (chosen now when none is yet); null without one.
TPolyObjectVTK* BlockOutScanMesh() {
  if (!frmmainform || !frmmainform->CheckScanSource()) return nullptr;
  auto* source = dynamic_cast<TImplant*>(qobject_cast<TObject3D*>(frmmainform->GetGuideSourceObject()));
  return source && !source->IsDeleted() ? source->GetImplantMesh() : nullptr;
}

}  // namespace

bool TLayoutManager::SwitchCADModule(int type) {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  const int mode = xKelmoCAD::GetModeForLayout(type);
  if (xKelmoCAD::StartsInLayout(type)) {
    // A step of the same mode keeps the running module and its objects.
    if (cad.IsCreated() && cad.GetMode() == mode) {
      cad.SetGuideLayout(type);
      cad.SetTool(0);
      return true;
    }
    cad.StopModule();
    if (TItem3DCollection* items = frmmainform->GetItem3DCollection()) items->ShowGuideParts(true, false);
    cad.StartModule(parentWidget, frmmainform, type);
    // The guide and tray steps work on the planner's scene: its models and results come over.
    // The block-out starts on the scan the guide is built on, selected for the undercut tool.
    if (mode == 1) cad.LoadGuideObjects(type == _WIZARD_CREATE_UNDERCUT ? BlockOutScanMesh() : nullptr, trayMode);
    cad.ResetCamera();
    cad.LoadStoredProject();
    return false;
  }
  if (cad.IsCreated()) cad.StopModule();
  return false;
}

void TLayoutManager::AttachItemsToViews() {
  if (TControl3DCollection* controls = frmmainform->GetControl3DCollection()) controls->ConnectAllToViews();
  if (TItem3DCollection* items = frmmainform->GetItem3DCollection()) items->ConnectAllToViews();
}

void TLayoutManager::ApplyScoutDisplay(int type) {
  TPresenterWindow* window = GetPresenterWindow(IMAGE_3D, false);
  auto* pane = dynamic_cast<TPresenterWindow3D*>(window);
  TWidget3D* view = pane ? pane->GetView3D() : nullptr;
  if (!view) return;
  switch (type) {
    case _WIZARD_DENTAL_VOLUME:
    case _WIZARD_STL_REGISTRATION:
    case _WIZARD_GENERATE_SURFACE:
    case _WIZARD_FINISH:
    case _WIZARD_CREATE_UNDERCUT:
    case _WIZARD_CREATE_GUIDE:
    case _WIZARD_CUT_SCAN:
    case _WIZARD_CREATE_MODEL:
    case _WIZARD_DESIGN_TRAY:
    case _WIZARD_CREATE_TRAY:
      view->SetScoutMode(0);
      break;
    default:
      view->SetScoutMode(ReadSettingInt(QStringLiteral("Volume"), QStringLiteral("ScoutMode"), 0));
  }
}

void TLayoutManager::SelectCoordinateControl(int type) {
  TControl3DCollection* controls = frmmainform->GetControl3DCollection();
  if (!controls) return;
  if (vl::layout::HasCPRView(type)) {
    controls->EnableDentalControl();
    if (TControl3D* frame = controls->GetControl(_DENTAL_CONTROL)) frame->SetLayoutType(type);
  } else {
    controls->EnableCursorCross();
    if (TControl3D* cross = controls->GetControl(_CURSOR_CROSS)) {
      cross->SetLayoutType(type);
      // The cross's receivers are the panes of this layout only.
      cross->ConnectToViews();
    }
  }
}

void TLayoutManager::SelectTMJControls(int type) {
  TControl3DCollection* controls = frmmainform->GetControl3DCollection();
  // The TMJ layout's own cursor cross carries the sub type of its second slab (28).
  TControl3D* tmjCross = controls ? controls->GetControl(_CURSOR_CROSS, _SECOND_THIN_SLAB) : nullptr;
  if (type == _LAYOUT_TMJ) {
    ResetFilters();
    if (tmjCross) {
      tmjCross->SetEnabled(1);
      tmjCross->SetLayoutType(type);
      tmjCross->ConnectToViews();
    }
    return;
  }
  if (TItem3DCollection* items = frmmainform->GetItem3DCollection()) {
    if (TObject3D* slab = items->FindItemOfKind(_THIN_SLAB, 0)) slab->SetEnabled(0);
    if (TObject3D* slab = items->FindItemOfKind(_THIN_SLAB, _SECOND_THIN_SLAB)) slab->SetEnabled(0);
  }
  if (tmjCross) tmjCross->SetEnabled(0);
}

void TLayoutManager::FocusViews(int old, int type) {
  using vl::layout::IsImplantLayout;
  // Not while the main window is still coming up: its first show focuses the views itself.
  if (type == _WIZARD_DENTAL_PANORAMIC || !frmmainform->isVisible()) return;
  if (old == _LAYOUT_REBUILD || (IsImplantLayout(old) && IsImplantLayout(type))) return;
  // With the clipping planes on the user has placed the views; they stay where they are.
  if (!frmmainform->mainToolbar || frmmainform->mainToolbar->ClippingPlanesToggle()->isChecked()) return;
  TControl3DCollection* controls = frmmainform->GetControl3DCollection();
  if (!controls) return;
  if (vl::layout::HasCPRView(type)) {
    TItem3DCollection* items = frmmainform->GetItem3DCollection();
    TObject3D* implant = items ? items->FindSelectedItem(_IMPLANT, 0) : nullptr;
    if (!implant && items) implant = items->FindItemOfType(_IMPLANT);
    TWidget3D* view = frmmainform->Get3DView();
    if (implant && view) {
      view->SelectObjectIn3D(implant, 0);
    } else if (auto* frame = dynamic_cast<TCoordinateSystem*>(controls->GetControl(_DENTAL_CONTROL))) {
      frame->RefreshReceivers();
    }
    return;
  }
  if (auto* cross = dynamic_cast<TCoordinateSystem*>(controls->GetControl(_CURSOR_CROSS))) cross->RefreshReceivers();
}

void TLayoutManager::UpdateSculptingWidget(int type) {
  if (type == _WIZARD_DENTAL_VOLUME || type == _WIZARD_CUT_SCAN) {
    if (!frmmainform->GetSculptingWidget()) {
      frmmainform->EnsureSculptingWidget();
      ArrangeWindows();
    }
    return;
  }
  frmmainform->DeleteSculptingWidget();
}
