// TfrmMainForm: the view controls.  The window owns the control collection, offers it the mouse
// of the 2D views and answers the views' questions about the coordinate system.
//
// A view offers its events to its clients in order, the first that takes one ends the offer.
// The collection comes twice in that order: first, so that a release reaches the control that
// took the press before the items see it, and so that a control that is dragging keeps getting
// the moves; last, so that the items come before it for presses and hover, with the default
// press and move after everything else.  The views that carry the window's collections hand their
// press, move and release to the window's own dispatch instead (TfrmMainFormMouseDispatch2D.cpp);
// the two stages still draw the controls, take the modified wheel and the double click there.

#include "TfrmMainForm.h"

#include "TContrastControl.h"
#include "TControl3DCollection.h"
#include "TCoordinateSystem.h"
#include "TDentalCoordinate.h"
#include "TImageType.h"
#include "TItem2DCollection.h"
#include "TItem3DViewClient.h"
#include "TLayoutManager.h"
#include "TObjectType.h"
#include "TPresenterWindow.h"
#include "TPresenterWindow2D.h"
#include "TWidget2D.h"
#include "TWidget2DClient.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Layouts in which a left press nobody took is not offered as a default press.
constexpr int kLayoutColouredViews = 10;
constexpr int kLayoutItemRotation = 19;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

}  // namespace

class TfrmMainForm::ControlViewClient : public TWidget2DClient {
 public:
  enum class Stage { kFirst, kLast };

  ControlViewClient(TfrmMainForm& window, Stage stage) : window(window), stage(stage) {}

  bool MousePress(TWidget2D* widget, QMouseEvent* event) override {
    if (stage != Stage::kLast) return false;
    TControl3DCollection& controls = Controls();
    if (controls.ItemMousePress(event, widget, 0)) return true;
    const int layout = window.GetLayoutType();
    if (event->button() == Qt::LeftButton && (layout == kLayoutColouredViews || layout == kLayoutItemRotation))
      return false;
    return controls.DefaultMousePress(event, widget) != nullptr;
  }

  bool MouseMove(TWidget2D* widget, QMouseEvent* event) override {
    TControl3DCollection& controls = Controls();
    if (stage == Stage::kFirst) {
      offeredFirst = nullptr;
      if (!controls.GetActiveItem()) return false;
      if (controls.ItemMouseMove(event, widget)) return true;
      offeredFirst = event;
      return false;
    }
    // The active control refused this move already: only the default move is left.
    const bool offered = Partner().offeredFirst == event;
    Partner().offeredFirst = nullptr;
    if (!offered && controls.ItemMouseMove(event, widget)) return true;
    return controls.DefaultMouseMove(event, widget) != nullptr;
  }

  bool MouseRelease(TWidget2D* widget, QMouseEvent* event) override {
    if (stage != Stage::kFirst) return false;
    return Controls().ItemMouseUp(event, widget, 0) != nullptr;
  }

  bool MouseDoubleClick(TWidget2D* widget, QMouseEvent* event) override {
    if (stage != Stage::kLast) return false;
    return Controls().DefaultMousePress(event, widget) != nullptr;
  }

  bool MouseWheel(TWidget2D* widget, QWheelEvent* event) override {
    // A plain turn zooms the view; the modified ones step the slice.
    if (stage != Stage::kLast || event->modifiers() == Qt::NoModifier) return false;
    return window.ViewWheel2D(event, widget) != 0;
  }

  void DrawOverlays(TWidget2D* widget) override {
    if (stage == Stage::kLast) Controls().DrawAll(widget);
  }

 private:
  TControl3DCollection& Controls() { return *window.tControl3DCollection; }
  ControlViewClient& Partner() { return *window.controlsFirst_; }

  TfrmMainForm& window;
  Stage stage;
  // The move the first stage offered to the active control, which refused it.
  const QMouseEvent* offeredFirst = nullptr;
};

void TfrmMainForm::ControlsDeleter::operator()(TControl3DCollection* collection) const { delete collection; }

void TfrmMainForm::ControlsDeleter::operator()(ControlViewClient* client) const { delete client; }

void TfrmMainForm::BuildControlCollection() {
  tControl3DCollection.reset(new TControl3DCollection());
  const struct {
    TObjectType type;
    int subType;
  } controls[] = {{_CURSOR_CROSS, 0},
                  {_CURSOR_CROSS, TControl3DCollection::kSecondSubType},
                  {_WIZARD_CONTROL, 0},
                  {_DENTAL_CONTROL, 0},
                  {_CONTRAST_CONTROL, 0},
                  {_CLIPPING_PLANES, 0},
                  {_CLIPPING_PLANES, TControl3DCollection::kSecondSubType},
                  {_MPR_MIP_INDICATOR, 0},
                  {_CPR_MIP_INDICATOR, 0},
                  {_CROSS_SECTION_INDICATOR, 0},
                  {_EXPORT_CROSS_SECTION_INDICATOR, 0},
                  {_CPR_CROSS_SECTION_INDICATOR, 0}};
  for (const auto& control : controls) tControl3DCollection->AddObject(control.type, control.subType);

  controlsFirst_.reset(new ControlViewClient(*this, ControlViewClient::Stage::kFirst));
  controlsLast_.reset(new ControlViewClient(*this, ControlViewClient::Stage::kLast));
  tControl3DCollection->EnableCursorCross();
  AttachControlsToLayoutViews();
}

void TfrmMainForm::AttachControlsToLayoutViews() {
  // Every control works in the slices and the panorama of the layout manager (none before the
  // layouts exist); the cursor cross is the coordinate system.
  if (tLayoutManager) {
    for (int i = 0; i < tControl3DCollection->GetCount(); ++i) {
      TObject3D* control = tControl3DCollection->GetItem(i);
      for (int type : {AXIAL, CORONAL, SAGITTAL, CPR})
        if (TPresenterWindow* pane = tLayoutManager->GetPresenterWindow(type, true)) control->AddView(pane);
    }
  }
  BindDentalFrame();
  // Every view that offers its mouse to the planning items offers it to the controls too.
  const TWidget2DClient* items = tItem2DCollection.get();
  for (TWidget2D* view : findChildren<TWidget2D*>()) {
    const auto& clients = view->Clients();
    if (std::find(clients.begin(), clients.end(), items) != clients.end()) AttachControlsToView(view);
  }
}

void TfrmMainForm::AttachControlsToView(TWidget2D* view) {
  if (!view || !controlsFirst_ || !controlsLast_) return;
  std::vector<TWidget2DClient*> others;
  for (TWidget2DClient* client : view->Clients())
    if (client != controlsFirst_.get() && client != controlsLast_.get()) others.push_back(client);
  // A view adds clients at the end only: the others are registered again between the two stages.
  const std::vector<TWidget2DClient*> registered = view->Clients();
  for (TWidget2DClient* client : registered) view->RemoveClient(client);
  view->AddClient(controlsFirst_.get());
  for (TWidget2DClient* client : others) view->AddClient(client);
  view->AddClient(controlsLast_.get());
}

// ---- services of the views ------------------------------------------------------------------------

bool TfrmMainForm::IsDispatchedClient(const TWidget2DClient* client) {
  // The collections the window's own dispatch (TfrmMainFormMouseDispatch2D.cpp) offers events to.
  return client && (client == tItem2DCollection.get() || client == item3DClient_.get() ||
                    client == controlsFirst_.get() || client == controlsLast_.get());
}

void TfrmMainForm::DropActiveControlDrag() {
  if (!tControl3DCollection) return;
  if (auto* system = qobject_cast<TCoordinateSystem*>(tControl3DCollection->GetActiveItem())) {
    // The pan owns the press now: its release will not reach the control.
    system->ClearDrag();
    tControl3DCollection->SetActiveItem(nullptr);
  } else if (TCoordinateSystem* current = tControl3DCollection->GetCoordinateSystem(nullptr)) {
    current->ClearDrag();
  }
}

void TfrmMainForm::BeginControlRotation(TWidget2D* view, const QPoint& position) {
  if (!tControl3DCollection) return;
  if (TCoordinateSystem* system = tControl3DCollection->GetCoordinateSystem(view))
    system->EnterRotationMode(position, view);
}

void TfrmMainForm::EndControlRotation(TWidget2D* view, const QPoint& position) {
  if (!tControl3DCollection) return;
  if (TCoordinateSystem* system = tControl3DCollection->GetCoordinateSystem(view)) {
    system->LeaveRotationMode(position, view);
    if (view) view->Draw(0);
  }
}

bool TfrmMainForm::IsContrastControlActive() {
  if (!tControl3DCollection) return false;
  TControl3D* contrast = tControl3DCollection->GetControl(_CONTRAST_CONTROL);
  return contrast && contrast->IsEnabled() && contrast->GetDragMode() != 0;
}

bool TfrmMainForm::GetCoordinateSystemFrame(QWidget* view, double points[9][3]) {
  if (!tControl3DCollection || !points) return false;
  TCoordinateSystem* system = tControl3DCollection->GetCoordinateSystem(view);
  double frame[TControl3D::kFramePoints][3];
  if (!system || !system->GetOriginAndOrientation(frame)) return false;
  std::copy(&frame[0][0], &frame[0][0] + 3 * TControl3D::kFramePoints, &points[0][0]);
  return true;
}

void TfrmMainForm::CenterCoordinateSystemOn(TObject3D* object) {
  if (!tControl3DCollection || !object) return;
  if (TCoordinateSystem* system = tControl3DCollection->GetCoordinateSystem(nullptr)) system->SetCenter(object, nullptr);
}

TPresenterWindow* TfrmMainForm::GetLayoutWindow(int position) {
  return tLayoutManager ? tLayoutManager->GetLayoutWindow(position) : nullptr;
}

// ---- the panoramic frame ----------------------------------------------------------------------------

TDentalCoordinate* TfrmMainForm::GetDentalFrame() const {
  return tControl3DCollection ? qobject_cast<TDentalCoordinate*>(tControl3DCollection->GetControl(_DENTAL_CONTROL))
                              : nullptr;
}

TDentalCoordinate* TfrmMainForm::BindDentalFrame() {
  TDentalCoordinate* frame = GetDentalFrame();
  if (!frame) return nullptr;
  // The window's fixed panes: the panorama, the cross-section pane and the axial slice; it has no
  // tangential view.
  TWidget2D* panoramic = panoramicPane_ ? panoramicPane_->GetWidget2DAt(0) : nullptr;
  TWidget2D* section = crossSectionPane_ ? crossSectionPane_->GetWidget2DAt(0) : nullptr;
  TWidget2D* axial = GetSliceView(AXIAL);
  // Binding makes the frame's buttons on the panorama anew: only when something changed.
  if (frame->GetPanoramicView() != panoramic || frame->GetCrossSectionView() != section ||
      frame->GetAxialView() != axial)
    frame->BindViews(panoramic, section, nullptr, axial);
  return frame;
}

TDentalCoordinate* TfrmMainForm::ActiveDentalFrame() {
  TDentalCoordinate* frame = GetDentalFrame();
  if (!frame || !frame->IsEnabled() || tControl3DCollection->GetCoordinateSystem(nullptr) != frame) return nullptr;
  return BindDentalFrame();
}

bool TfrmMainForm::DriveCrossSectionsWithDentalFrame() {
  TDentalCoordinate* frame = ActiveDentalFrame();
  if (!frame) return false;
  // A curve of at least two samples (sample 1 exists) to stand the sections across.
  if (!frame->GetCurveFrame(nullptr, nullptr, nullptr, nullptr, 1)) return false;
  frame->UpdateCrossSections(frame->GetCurrentIndex(), false);
  return true;
}

bool TfrmMainForm::StepDentalFrame(int direction) {
  TDentalCoordinate* frame = ActiveDentalFrame();
  if (!frame) return false;
  if (direction != 0) frame->StepAlongCurve((direction > 0 ? 1 : -1) * frame->GetPanoStep(), frame->GetPanoramicView());
  return true;
}

bool TfrmMainForm::TiltDentalFrame(double degrees) {
  TDentalCoordinate* frame = ActiveDentalFrame();
  if (!frame) return false;
  if (std::isfinite(degrees)) frame->SetTiltAngle(frame->GetTilt() + degrees * kRadiansPerDegree);
  return true;
}
