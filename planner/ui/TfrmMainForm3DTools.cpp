// The tool modes of the 3D view: the 3D distance (or angle) measurement.
//
// While "3D Measurement" or "3D Angle" is checked, a left click on the volume or an object picks
// the next point of the measurement (a complete measurement starts over with its first point), and
// a left press on one of its point spheres drags that point over the scene.  The spheres and
// labels follow the camera at the start of every render of the 3D view.

#include "TfrmMainForm.h"

#include "T3DMeasurement.h"
#include "T3DMeasurementActors.h"
#include "TRenderWindow.h"
#include "TWidget3D.h"
#include "TfrmMainFormVolumeState.h"

#include <QAction>
#include <QMouseEvent>

#include <vtkActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkProp.h>
#include <vtkRenderer.h>
#include <vtkWorldPointPicker.h>

namespace {

// Labels and sphere sizes follow the camera: called at the start of every render.
void FollowCamera(vtkObject*, unsigned long, void* clientData, void*) {
  auto* measurement = static_cast<T3DMeasurement*>(clientData);
  measurement->UpdateView();
}

bool IsPlainLeft(Qt::MouseButton button, Qt::MouseButtons buttons,
                 Qt::KeyboardModifiers modifiers) {
  return button == Qt::LeftButton && buttons == Qt::LeftButton &&
         !(modifiers & (Qt::AltModifier | Qt::ControlModifier));
}

}  // namespace

// ---- state --------------------------------------------------------------------------------------

TfrmMainForm::VolumeMenuState::~VolumeMenuState() { DropMeasurement(); }

void TfrmMainForm::VolumeMenuStateDeleter::operator()(VolumeMenuState* state) const {
  delete state;
}

bool TfrmMainForm::VolumeMenuState::Measuring() const {
  return (measure3D && measure3D->isChecked()) || (angle3D && angle3D->isChecked());
}

void TfrmMainForm::VolumeMenuState::WithdrawPickProps() {
  if (pickWindow) {
    if (vtkWorldPointPicker* picker = pickWindow->GetWorldPointPicker()) {
      for (const auto& prop : pickProps) picker->DeletePickList(prop);
    }
  }
  pickProps.clear();
}

void TfrmMainForm::VolumeMenuState::SyncPickProps(TRenderWindow* window) {
  WithdrawPickProps();
  pickWindow = window;
  vtkWorldPointPicker* picker = window ? window->GetWorldPointPicker() : nullptr;
  if (!picker || !measurement) return;
  // Every change rebuilds the actors: the list takes the spheres there are now.
  for (int i = 0; i < 3; ++i) {
    if (vtkActor* sphere = measurement->GetActors()->GetSphereActor(i)) {
      picker->AddPickList(sphere);
      pickProps.emplace_back(sphere);
    }
  }
}

T3DMeasurement* TfrmMainForm::VolumeMenuState::NewMeasurement(TRenderWindow* window) {
  DropMeasurement();
  measurement = std::make_unique<T3DMeasurement>();
  T3DMeasurementActors* actors = measurement->GetActors();
  actors->SetMode(angle3D && angle3D->isChecked() ? T3DMeasurementActors::kAngleMode
                                                  : T3DMeasurementActors::kDistanceMode);
  renderer = actors->GetRenderer();
  if (renderer) {
    vtkNew<vtkCallbackCommand> follow;
    follow->SetCallback(&FollowCamera);
    follow->SetClientData(measurement.get());
    renderObserver = renderer->AddObserver(vtkCommand::StartEvent, follow);
  }
  pickWindow = window;
  return measurement.get();
}

void TfrmMainForm::VolumeMenuState::DropMeasurement() {
  dragPoint = -1;
  WithdrawPickProps();
  if (renderer && renderObserver) renderer->RemoveObserver(renderObserver);
  renderObserver = 0;
  // The actors leave the renderer, which is still held here.
  measurement.reset();
  renderer = nullptr;
}

// ---- the window's side -------------------------------------------------------------------------

T3DMeasurement* TfrmMainForm::Get3DMeasurement() const {
  return volumeMenu_ ? volumeMenu_->measurement.get() : nullptr;
}

void TfrmMainForm::Start3DMeasurement(bool) {
  VolumeMenuState* state = volumeMenu_.get();
  if (!state) return;
  const bool on = state->Measuring();
  if (view3D_) {
    if (on) {
      view3D_->setCursor(Qt::CrossCursor);
    } else {
      view3D_->unsetCursor();
    }
  }
  if (!on) {
    // The mode ends: its measurement goes with it.
    Clear3DMeasurement();
    return;
  }
  if (state->measurement) {
    // Switching between distance and angle keeps the points.
    state->measurement->GetActors()->SetMode(state->angle3D->isChecked()
                                                 ? T3DMeasurementActors::kAngleMode
                                                 : T3DMeasurementActors::kDistanceMode);
    state->SyncPickProps(GetRenderWindow());
    if (TRenderWindow* view = GetRenderWindow()) view->RenderInteractive();
  }
}

void TfrmMainForm::Clear3DMeasurement() {
  VolumeMenuState* state = volumeMenu_.get();
  if (!state || !state->measurement) return;
  state->DropMeasurement();
  if (TRenderWindow* view = GetRenderWindow()) view->RenderProgressive();
}

void TfrmMainForm::Add3DMeasurementPoint(const double point[3]) {
  VolumeMenuState* state = volumeMenu_.get();
  TRenderWindow* view = GetRenderWindow();
  if (!state || !view) return;
  T3DMeasurement* measurement = state->measurement.get();
  // A complete measurement makes way for a new one.
  if (!measurement || measurement->GetActors()->GetNextPoint() == 0) {
    measurement = state->NewMeasurement(view);
  }
  const int next = measurement->GetActors()->GetNextPoint();
  if (next > 0) measurement->SetPoint(point, next - 1);
  state->SyncPickProps(view);
  view->RenderInteractive();
}

// ---- hooks of the 3D view ----------------------------------------------------------------------

bool TfrmMainForm::Tool3DPress(const TWidget3DPress& press) {
  VolumeMenuState* state = volumeMenu_.get();
  if (!state || !state->Measuring() || !IsPlainLeft(press.button, press.buttons, press.modifiers))
    return false;
  if (state->measurement && press.prop) {
    const int sphere = state->measurement->GetActors()->FindPointActor(press.prop);
    if (sphere >= 0) {
      state->dragPoint = sphere;
      return true;
    }
  }
  if (!press.picked) return false;
  Add3DMeasurementPoint(press.point.data());
  return true;
}

bool TfrmMainForm::Tool3DDrag(QMouseEvent* event) {
  VolumeMenuState* state = volumeMenu_.get();
  if (!state || state->dragPoint < 0 || !state->measurement || !(event->buttons() & Qt::LeftButton))
    return false;
  TRenderWindow* view = GetRenderWindow();
  if (!view || !view3D_) return true;
  int x = 0, y = 0;
  view3D_->WidgetToDisplay(event->pos(), x, y);
  // The dragged sphere lies under the pointer: the pick looks past the measurement's own spheres.
  state->WithdrawPickProps();
  double point[3] = {0.0, 0.0, 0.0};
  vtkProp* prop = nullptr;
  const bool hit = view->Pick(x, y, point, &prop, 0) > 0;
  if (hit) state->measurement->SetPoint(point, state->dragPoint);
  state->SyncPickProps(view);
  if (hit) view->RenderInteractive();
  return true;
}

void TfrmMainForm::Tool3DHover(QMouseEvent*) {
  VolumeMenuState* state = volumeMenu_.get();
  if (state && state->Measuring() && view3D_ && view3D_->cursor().shape() != Qt::CrossCursor)
    view3D_->setCursor(Qt::CrossCursor);
}

bool TfrmMainForm::Tool3DRelease(QMouseEvent* event) {
  VolumeMenuState* state = volumeMenu_.get();
  if (!state || state->dragPoint < 0 || event->button() != Qt::LeftButton) return false;
  state->dragPoint = -1;
  if (TRenderWindow* view = GetRenderWindow()) view->RenderProgressive();
  return true;
}
