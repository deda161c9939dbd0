// What the panes' navigation columns and the 3D bar's volume measurement ask of the main window:
// slice moves through the view controls, the panoramic curve's offset and fly direction, the
// settings dialog's navigation-bar switch and the measured-range highlight of the plane views.

#include "TfrmMainForm.h"

#include "TControl3DCollection.h"
#include "TCoordinateSystem.h"
#include "TDentalCoordinate.h"
#include "T3DToolbar.h"
#include "TImageType.h"
#include "TLayoutManager.h"
#include "TMPRProvider.h"
#include "TPresenterWindow2D.h"
#include "TPresenterWindow3D.h"
#include "TWidget2D.h"

void TfrmMainForm::SetViewSlicePosition(TWidget2D* view, double position) {
  if (!tControl3DCollection || !view) return;
  if (TCoordinateSystem* system = tControl3DCollection->GetCoordinateSystem(view))
    system->SetSlicePosition(position, view);
}

void TfrmMainForm::SetFrameSlicePosition(TWidget2D* view, double position) {
  TDentalCoordinate* frame = GetDentalFrame();
  if (!frame || !view || tControl3DCollection->GetCoordinateSystem(nullptr) != frame) return;
  frame->SetSlicePosition(position, view);
}

void TfrmMainForm::StepPanoramicOffset(int direction) {
  // One model unit (the smallest voxel spacing) a press; the frame keeps the offset within its
  // limit and moves the panel's offset slider through offsetChanged.
  if (TDentalCoordinate* frame = GetDentalFrame(); frame && direction != 0) frame->ShiftCurve(direction > 0 ? 1 : -1);
}

void TfrmMainForm::SetFlyDirection(int direction) {
  if (!tControl3DCollection) return;
  if (auto* frame = qobject_cast<TDentalCoordinate*>(tControl3DCollection->GetCoordinateSystem(nullptr)))
    frame->SetFlyDirection(direction);
}

void TfrmMainForm::SetVolumeHighlight(int mode) {
  for (int type : {AXIAL, CORONAL, SAGITTAL}) {
    TPresenterWindow* pane = GetPresenterWindow(type, 0);
    TWidget2D* view = pane ? pane->GetWidget2D() : nullptr;
    if (auto* provider = view ? dynamic_cast<TMPRProvider*>(view->GetProvider()) : nullptr)
      provider->SetHighlight(mode, nullptr);
  }
  // Only the pictures change: the slices stay where they are and the 3D volume is not rebuilt.
  RedrawAllViews();
}

void TfrmMainForm::SetShowZappers(bool show) {
  if (tLayoutManager) tLayoutManager->SetShowZappers(show);
  if (crossSectionPane_) {
    crossSectionPane_->SetShowZappers(show);
    crossSectionPane_->RebuildZapperToolbars();
  }
}

void TfrmMainForm::StartVolumeMeasurement() {
  constexpr int k3DLayout = 2;
  auto* pane = qobject_cast<TPresenterWindow3D*>(GetPresenterWindow(IMAGE_3D, 0));
  if (!pane && tLayoutManager) {
    tLayoutManager->SetLayoutType(k3DLayout);
    pane = qobject_cast<TPresenterWindow3D*>(GetPresenterWindow(IMAGE_3D, 0));
  }
  T3DToolbar* bar = pane ? pane->Get3DToolbar() : nullptr;
  if (!bar) return;
  // The result line lives on the bar: it shows even while the bar was switched off.
  bar->show();
  bar->raise();
  bar->DisplayVolumeMeasurement();
}
