// TLayoutManager: leaving a layout (steps 7 to 18 of the switch) and the panel and window resets
// the switch shares with its callers (SetPanelsVisible, ResetFilters, RestoreWindowOrder).
#include "TLayoutManager.h"

#include "TArrangePass.h"
#include "TfrmMainForm.h"
#include "TLayoutType.h"
#include "Ui_TfrmMainFormClass.h"

#include "TControl3DCollection.h"
#include "TImageType.h"
#include "TItem3DCollection.h"
#include "TObject3D.h"
#include "TObjectType.h"
#include "TPresenterWindow2D.h"
#include "TPresenterWindow3D.h"

#include "TCreateModelWidget.h"
#include "TMainToolbar.h"
#include "TVLViewerToolbar.h"
#include "TCreateTrayWidget.h"
#include "TWidget3D.h"
#include "xKelmoCAD.h"
#include "xUndercut.h"
#include "TOrientationWidget.h"
#include "TImplantToolBox.h"
#include "TImplantToolbar.h"
#include "TThreeDWidget.h"
#include "TVLSelectToothWidget.h"
#include "TNerve.h"

#include <QWidget>

#include <algorithm>

void TLayoutManager::DropImplantImages() {
  TItem3DCollection* items = frmmainform ? frmmainform->GetItem3DCollection() : nullptr;
  if (!items) return;
  // An implant's cached picture belongs to the views of the layout it was drawn in.
  items->DropImplantScreenshots();
}

void TLayoutManager::LeaveLayout(int old, int type, bool keepFullScreen, bool oldWasWizard) {
  using vl::layout::IsImplantLayout;
  if (!keepFullScreen) fullScreenWindow = nullptr;
  for (TPresenterWindow* window : presenterWindows) {
    const int imageType = WindowImageType(window);
    if (imageType != IMAGE_3D && imageType != CPR) window->ClearCrossSections();
  }
  TControl3DCollection* controls = frmmainform->GetControl3DCollection();
  if (controls) {
    controls->EnableCPRCrossSectionIndicator(false);
    controls->EnableCrossSectionIndicator(false);
  }
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  if (!(IsImplantLayout(old) && IsImplantLayout(type) && !sleeveStage)) {
    frmmainform->ModifyImplants(false, false, 0);
    frmmainform->ModifyImplants(false, false, 1);
    if (frmmainform->viewerToolbar)
      TMainToolbar::SetCheckedSilently(frmmainform->viewerToolbar->ThinSlabAction(), false);
    if (frmmainform->mainToolbar) TMainToolbar::SetCheckedSilently(frmmainform->mainToolbar->ThinSlabToggle(), false);
    // The panoramic slab the entry switched on ends with it; left on, the next layout's 3D view
    // stayed clipped to a slab no entry showed.
    if (items) {
      items->SetCPRThinSlab(0);
      items->SetMPRThinSlabs(false);
    }
  }
  if (items) items->SetMode(0);
  frmmainform->ClearUndoStack();
  if (old == _LAYOUT_CEPHALOMETRY) ResetFilters();
  if (old == _WIZARD_FINISH && type != _WIZARD_FINISH) ShowAgainAfterFinishPage();
  // The model page's region curve ends with the page.
  // So does the guide step's region, drawn there without the CAD module.
  if (old == _WIZARD_CREATE_GUIDE && type != _WIZARD_CREATE_GUIDE && !xKelmoCAD::Instance().RunsGuideTools()) {
    if (TWidget3D* view = frmmainform->Get3DView()) view->SetSelectionCurve(false);
  }
  if (old == _WIZARD_CREATE_MODEL && type != _WIZARD_CREATE_MODEL) {
    if (TWidget3D* view = frmmainform->Get3DView()) view->SetSelectionCurve(false);
    if (createModelWidget) createModelWidget->GetDrawRegionButton()->setChecked(false);
    // Its undercut arrow too (the direction it gave stays): left in the view, it would go on
    // taking presses on its tip in every other layout.
    undercutObject = nullptr;
  }
  if (old == _WIZARD_DENTAL_NERVE && items) {
    items->DeleteInvalidItems();
    if (TObject3D* nerve = items->GetWizardNerve()) nerve->SetEnabled(0);
  }
  if (items) {
    // Library teeth only take the mouse in the teeth-library step.
    if (type == _WIZARD_TEETH_LIBRARY) {
      items->EnableTeeth(true);
    } else {
      for (int i = 0; i < items->GetCount(); ++i) {
        TObject3D* item = items->GetItem(i);
        if (item && item->GetType() == _TOOTH) item->SetEnabled(0);
      }
    }
  }

  currentLayoutType = type;
  if (type == _LAYOUT_TMJ) CreateTMJGroup();
  if (type == _WIZARD_STL_REGISTRATION) {
    StartRegistrationViews();
  } else {
    EndRegistrationViews();
    currentScanFile.clear();
  }
  LeaveObjectToolPanel(type);
  if (items) {
    if (IsImplantLayout(type) && !IsImplantLayout(old)) {
      if (TObject3D* slab = items->FindItemOfType(_THIN_SLAB)) slab->SetEnabled(0);
    }
    if (TObject3D* camera = items->FindItemOfType(_FLY_CAMERA)) camera->SetEnabled(0);
  }
  SetPanelsVisible(false);
  // Distance colouring belongs to the step that switched it on: a new mode starts uncoloured.
  // The window's first layout is no change of mode; the switch keeps the colouring it starts with.
  if (Ui_TfrmMainFormClass* ui = frmmainform->ui; ui && ui->btnShowColorDifference && !firstLayoutPending)
    ui->btnShowColorDifference->setChecked(false);
  if (oldWasWizard && !firstLayoutPending) {
    ResetFilters();
    if (items) {
      items->SetCPRThinSlab(0);
      items->SetMPRThinSlabs(false);
    }
  }
  RestoreWindowOrder();
}

void TLayoutManager::LeaveObjectToolPanel(int type) {
  const bool hidingLayout = type == _LAYOUT_AIRWAYS || type == _WIZARD_AIRWAYS ||
                            (type >= _LAYOUT_TMJ && type <= _WIZARD_TEETH) || type == _WIZARD_GENERATE_SURFACE;
  const bool ownPanelLayout = type == _WIZARD_SORBELIX_MARKERS || type == _WIZARD_SORBELIX_PINS;
  if (!hidingLayout && !ownPanelLayout) {
    if (frmmainform && frmmainform->mainToolbar)
      TMainToolbar::SetCheckedSilently(frmmainform->mainToolbar->ObjectToolbarToggle(), false);
    if (objectToolbarHiddenByLayout) {
      objectToolbarHiddenByLayout = false;
      if (type != _LAYOUT_IMPLANT_SLIDES) CloseImplantOptions();
    }
    return;
  }
  if (ownPanelLayout) {
    CloseImplantOptions();
    if (frmmainform && frmmainform->implantToolBox) frmmainform->implantToolBox->Toolbar()->setObjectsPageSlot();
    return;
  }
  if (objectToolbarVisible) {
    CloseImplantOptions();
    objectToolbarHiddenByLayout = true;
  } else {
    objectToolbarHiddenByLayout = false;
  }
}

void TLayoutManager::SetPanelsVisible(bool visible) {
  Ui_TfrmMainFormClass* ui = frmmainform ? frmmainform->ui : nullptr;
  if (ui) {
    QWidget* panels[] = {ui->pnlVLToolbar, ui->pnlVLWizardToolbar, ui->pnlSettings, ui->pnlVL2DSlides,
                         ui->vl2DPnl, ui->vl3DPnl, ui->implantPreviewOuterPnl, ui->fullScreen2DSlidesPnl,
                         ui->sectionSettingsNormalPnl, ui->superpositionControlViewPnl,
                         ui->refAndMatchingScan3DPnl, ui->selectPanoBrightnessPnl, ui->selectPanoContrastPnl,
                         ui->finishPnl, ui->wizardExplanationLbl, ui->freeModellationPnl};
    for (QWidget* panel : panels) {
      if (panel) panel->setVisible(visible);
    }
    // Never part of a layout's first look: the layout's own steps show them.
    // The sculpting steps' panel and the surface step's "Generate STL" page with its slice views'
    // panel float over the views: left up, they covered the next layout's views.
    QWidget* alwaysHidden[] = {ui->freeModellationPnl, ui->sculptingBtn, ui->showHideVolume3DWidget,
                               ui->vl3DPnlButtons, ui->hideCPRBtn, ui->showCSBtn, ui->hideCSBtn,
                               ui->additionalSculptingPnl, ui->pnlGenerateSurface, ui->generateSrfcPnl,
                               ui->specialModePnl};
    for (QWidget* widget : alwaysHidden) {
      if (widget) widget->hide();
    }
    // The matching, block-out and guide steps' panels float over the side panel: left up after
    // their step, they lay over the next step's panel (the matching panel took its clicks).
    using vl::layout::TArrangedWidgets;
    for (QWidget* panel : {TArrangedWidgets::MatchingPanel(frmmainform), TArrangedWidgets::UndercutPanel(frmmainform),
                           TArrangedWidgets::GuidePanel(frmmainform)})
      if (panel) panel->hide();
    // The side pages of the wizard steps (volume, pano layer, panoramic curve, nerves): only their
    // own step shows one, so a page left in the settings host never stands under the next one.
    for (QWidget* page : {static_cast<QWidget*>(ui->settings3DLabel), static_cast<QWidget*>(ui->selectPanoLbl),
                          ui->pnlWizardDrawCPR, ui->pnlWizardDrawNervesOuter})
      if (page) page->hide();
  }
  QWidget* own[] = {selectToothWidget, teethLibraryHost, createModelWidget, createTrayWidget,
                    threeDWidget, orientationWidget};
  for (QWidget* widget : own) {
    if (widget) widget->setVisible(visible);
  }
  for (QLabel* label : crossSectionLabels) {
    if (label) label->setVisible(visible);
  }
  for (int type = _CAD_PROJECT_SETUP; type <= _CAD_TOOTH_SEGMENTATION; ++type) {
    if (QWidget* wizard = CADWizardWidget(type)) wizard->setVisible(visible);
  }
  const bool with3D = currentLayoutType >= _WIZARD_DENTAL_PANORAMIC && currentLayoutType <= _WIZARD_DENTAL_NERVE;
  for (TPresenterWindow* window : presenterWindows) {
    if (WindowImageType(window) == IMAGE_3D && !with3D) continue;
    window->setVisible(visible);
  }
}

void TLayoutManager::ResetFilters() {
  for (TPresenterWindow* window : presenterWindows) {
    if (WindowImageType(window) == CPR) continue;
    if (auto* pane = dynamic_cast<TPresenterWindow2D*>(window)) pane->SetFilterMode(0, 0.0);
  }
}

void TLayoutManager::RestoreWindowOrder() {
  // Only the first group: the TMJ group keeps its own order behind it.
  const int count = layoutGroupStart >= 0 ? std::min<int>(layoutGroupStart, presenterWindows.size())
                                          : static_cast<int>(presenterWindows.size());
  for (int imageType = AXIAL; imageType <= CPR && imageType < count; ++imageType) {
    for (int i = 0; i < count; ++i) {
      if (WindowImageType(presenterWindows[i]) == imageType) {
        if (i != imageType) std::swap(presenterWindows[i], presenterWindows[imageType]);
        break;
      }
    }
  }
}
