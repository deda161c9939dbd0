// TfrmMainForm: the main window's side of a layout switch: its follow-up after every switch and
// the state the switch sets on it (model mode, the sculpting panel).
#include "TfrmMainForm.h"

#include "TImageType.h"
#include "TLayoutManager.h"
#include "TMainFormExportSeriesHost.h"
#include "TMainToolbar.h"
#include "TSculptingWidget.h"

#include "TControl3DCollection.h"
#include "TItem3DCollection.h"
#include "TPresenter3D.h"

void TfrmMainForm::AfterLayoutChange() {
  if (tControl3DCollection) tControl3DCollection->ConnectAllToViews();
  if (tItem3DCollection) tItem3DCollection->ConnectAllToViews();
  // The toolbar's toggles follow what the layout shows.
  if (mainToolbar && tLayoutManager) {
    TMainToolbar::SetCheckedSilently(mainToolbar->Show3DToggle(),
                                     tLayoutManager->GetPresenterWindow(IMAGE_3D, false) != nullptr);
    TMainToolbar::SetCheckedSilently(mainToolbar->ObjectToolbarToggle(), tLayoutManager->objectToolbarVisible != 0);
  }
  if (presenter3D_) presenter3D_->HideMarkers();
  UpdateGuideMarkerPages();
  FollowLayoutWithFloatingWidgets();
  TMainFormExportSeriesHost::ConnectPanelToViews(this);
}

void TfrmMainForm::SetModelMode(int value) { modelMode_ = value; }

TSculptingWidget* TfrmMainForm::EnsureSculptingWidget() {
  if (!sculptingWidget_) sculptingWidget_.reset(new TSculptingWidget);
  return sculptingWidget_.get();
}

void TfrmMainForm::DeleteSculptingWidget() { sculptingWidget_.reset(); }
