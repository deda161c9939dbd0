// The main window's side of the ruler panel: the toggle of the mode toolbar's Ruler button and
// the measuring toolbar's "Spacer" tool, the panel's place, the 3D measurement the panel drives,
// and the host through which the panel (in the tools library, below this window) reaches the
// window's collections and views.

#include "TfrmMainForm.h"

#include "ScaleToScreen.h"
#include "T3DMeasurement.h"
#include "T3DMeasurementActors.h"
#include "TItem2DCollection.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TMeasurementHost.h"
#include "TMeasurementToolbox.h"
#include "TRenderWindow.h"
#include "TSpacer.h"
#include "TGroupWidget.h"
#include "TVLButton.h"
#include "TWidget3D.h"
#include "TfrmMainFormVolumeState.h"

#include <QAction>

#include <algorithm>

namespace {

constexpr int kRulerDistance = 2;
constexpr int kRulerAngle = 3;
// The panel's design size (pixels on a 1920 x 1080 screen).
constexpr int kRulerWidth = 240;
constexpr int kRulerHeight = 450;

}  // namespace

class TfrmMainForm::RulerHost : public TMeasurementHost {
 public:
  explicit RulerHost(TfrmMainForm& window) : window(window) {}

  TItem2DCollection* Items2D() override { return window.tItem2DCollection.get(); }
  void SetMeasurementObject(const double* point, int subType, int index, const QString& name) override {
    window.Set3DMeasurementPoint(point, subType, index, name);
  }
  bool Has3DMeasurement() override { return window.Get3DMeasurement() != nullptr; }
  QString Measurement3DDistance() override {
    T3DMeasurement* measurement = window.Get3DMeasurement();
    return measurement ? measurement->GetActors()->GetLengthText() : QString();
  }
  QString Measurement3DAngle() override {
    T3DMeasurement* measurement = window.Get3DMeasurement();
    return measurement ? measurement->GetActors()->GetAngleText() : QString();
  }
  int Measurement3DNextPoint() override {
    T3DMeasurement* measurement = window.Get3DMeasurement();
    return measurement ? measurement->GetActors()->GetNextPoint() : 0;
  }
  int CountImplants() override {
    return window.tItem3DCollection ? window.tItem3DCollection->CountImplantMeshes(false) : 0;
  }
  void ShowImplantDistance() override {
    if (window.view3D_) window.view3D_->ShowImplantDistances(nullptr);
  }
  void ClearImplantDistance() override {
    if (window.view3D_) window.view3D_->ClearImplantDistances();
  }
  void RefreshAfterImplantDistance() override {
    window.UpdatePickList();
    if (TRenderWindow* view = window.GetRenderWindow()) view->RenderHighQuality();
  }
  void DrawViews() override {
    if (window.tLayoutManager) window.tLayoutManager->Draw(nullptr);
  }
  void MeasurementPanelClosed() override {
    window.measurementToolbox_ = nullptr;
    // The "Spacer" tool shows whether the panel is open.
    if (window.spacerAction_ && window.spacerAction_->isChecked()) {
      window.syncingSpacerTool_ = true;
      window.spacerAction_->setChecked(false);
      window.syncingSpacerTool_ = false;
    }
  }

 private:
  TfrmMainForm& window;
};

TMeasurementPanel* TfrmMainForm::GetMeasurementPanel() { return measurementToolbox_.data(); }

TMeasurementToolbox* TfrmMainForm::GetMeasurementToolbox() const { return measurementToolbox_.data(); }

void TfrmMainForm::showMeasurementWidget() {
  if (measurementToolbox_) {
    CloseMeasurementWidget();
    return;
  }
  if (!rulerHost_) rulerHost_ = std::make_shared<RulerHost>(*this);
  measurementToolbox_ = new TMeasurementToolbox(rulerHost_.get(), this);
  if (spacerAction_ && !spacerAction_->isChecked()) {
    syncingSpacerTool_ = true;
    spacerAction_->setChecked(true);
    syncingSpacerTool_ = false;
  }
  placeMeasurementWidget();
}

void TfrmMainForm::CloseMeasurementWidget() {
  TMeasurementToolbox* panel = measurementToolbox_.data();
  if (!panel) return;
  panel->closeWidget(true);
  // The frame owns the panel: deleting it deletes both.
  if (TVLStyleDialog* frame = panel->GetFrame()) {
    delete frame;
  } else {
    delete panel;
  }
}

void TfrmMainForm::placeMeasurementWidget() {
  TMeasurementToolbox* panel = measurementToolbox_.data();
  if (!panel) return;
  const auto sx = [](int v) { return ScaleToScreen(v, QStringLiteral("W")); };
  const auto sy = [](int v) { return ScaleToScreen(v, QStringLiteral("H")); };
  const int w = sx(kRulerWidth);
  const int h = sy(kRulerHeight);
  const QRect r = tLayoutManager ? tLayoutManager->GetThreeDWidgetGeometry() : QRect();
  if (r.isNull()) {
    // No 3D settings panel to stand by: at the right edge of the layout area, below its top.
    panel->ShowAt(std::max(0, width() - w - sx(20)), sy(110), w, h);
    return;
  }
  // Above the groups panel (or the 3D settings without one), left-aligned with the settings;
  // without room there, left of them, its bottom a little below the settings' bottom.
  int gx = r.left(), gy = r.top();
  if (TVLToolBoxWidget* group = GetGroupWidget()) {
    int gw = 0, gh = 0;
    group->GetFrameGeometry(gw, gh, gx, gy);
  }
  const int top = gy - h - sy(10);
  if (top > sy(110))
    panel->ShowAt(r.left(), top, w, h);
  else
    panel->ShowAt(gx - w - sx(10), r.bottom() - sy(10) - h + sy(60), w, h);
}

void TfrmMainForm::SelectRulerAngleMode() {
  if (TMeasurementToolbox* panel = measurementToolbox_.data()) panel->AngleButton()->click();
}

void TfrmMainForm::Set3DMeasurementPoint(const double* point, int subType, int index, const QString& name) {
  VolumeMenuState* state = volumeMenu_.get();
  TRenderWindow* view = GetRenderWindow();
  TMeasurementToolbox* panel = measurementToolbox_.data();
  // Mode 1 only re-places the ruler's display, with or without a point.
  if (subType == 1) {
    if (T3DMeasurement* measurement = Get3DMeasurement()) measurement->UpdateView();
    return;
  }
  if (point) {
    const bool fresh = Get3DMeasurement() == nullptr;
    SetMeasurementPoint(point, 0, index, name);
    T3DMeasurement* measurement = Get3DMeasurement();
    if (!measurement) return;
    if (fresh) {
      measurement->GetActors()->SetMode(panel && panel->getActiveMode() == 0 ? T3DMeasurementActors::kAngleMode
                                                                             : T3DMeasurementActors::kDistanceMode);
    }
    // The panel is told what the ruler still lacks: 1 its first point, 2 its second, 3 the third
    // of an angle, 0 nothing.
    if (panel) panel->UpdatePoints(measurement->GetActors()->GetNextPoint(), index, name);
    UpdatePickList();
    return;
  }
  if (subType == kRulerDistance || subType == kRulerAngle) {
    if (!state || !view) return;
    T3DMeasurement* measurement = state->measurement.get();
    if (!measurement) {
      for (QString& text : measurementLabels3D_) text.clear();
      measurement = state->NewMeasurement(view);
    }
    measurement->GetActors()->SetMode(subType == kRulerAngle ? T3DMeasurementActors::kAngleMode
                                                             : T3DMeasurementActors::kDistanceMode);
    if (TSpacer* spacer = tItem2DCollection ? tItem2DCollection->GetSpacer() : nullptr) spacer->SetSubType(subType);
    state->SyncPickProps(view);
    view->RenderInteractive();
    return;
  }
  SetMeasurementPoint(nullptr, 1, 0, QString());
}
