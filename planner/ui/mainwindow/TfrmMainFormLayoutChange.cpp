// TfrmMainForm: the main window's side of a layout switch: its follow-up after every switch and
// the state the switch sets on it (model mode, the sculpting panel).
#include "TfrmMainForm.h"

#include "TSculptingWidget.h"

#include "TControl3DCollection.h"
#include "TItem3DCollection.h"
#include "TPresenter3D.h"

void TfrmMainForm::AfterLayoutChange() {
  if (tControl3DCollection) tControl3DCollection->ConnectAllToViews();
  if (tItem3DCollection) tItem3DCollection->ConnectAllToViews();
  if (presenter3D_) presenter3D_->HideMarkers();
}

void TfrmMainForm::SetModelMode(int value) { modelMode_ = value; }

TSculptingWidget* TfrmMainForm::EnsureSculptingWidget() {
  if (!sculptingWidget_) sculptingWidget_.reset(new TSculptingWidget);
  return sculptingWidget_.get();
}

void TfrmMainForm::DeleteSculptingWidget() { sculptingWidget_.reset(); }
