/*
 * Routes the mouse, wheel and key events of a view to the cursor, active and pick widgets, and
 * turns what they leave unconsumed into camera motion. A button handler calls Begin to stop the
 * hold timer and find the renderer, ends the running camera motion, offers the event to the
 * widgets and closes with Finish, which redraws. The button flags carry state between events and
 * decide which camera motion a combination of buttons gives. In a standalone view the widgets are
 * not sent these events.
 */
#include "xInteractorStyle.h"

#include "xCADRuntime.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xViewWidget.h"
#include "xWidget.h"

#include <QTimer>

#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkMath.h>
#include <vtkObjectFactory.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <cmath>

vtkStandardNewMacro(xInteractorStyle);

namespace {

constexpr int kHeldButtonInterval = 50;

// p projected onto the plane through `origin` with unit normal n.
void ProjectOntoPlane(const double p[3], const double origin[3], const double n[3], double out[3]) {
  // The dot product is the signed distance from the plane only if n has length 1. With p =
  // (1,2,5), origin (0,0,0) and n = (0,0,1) it is 5, and out becomes (1,2,0).
  const double d[3] = {p[0] - origin[0], p[1] - origin[1], p[2] - origin[2]};
  const double along = vtkMath::Dot(d, n);
  for (int i = 0; i < 3; ++i) out[i] = p[i] - along * n[i];
}

// One step of at most 5 pixels towards the centre, never past it.
int StepTowards(double delta, double length) {
  // The length must not be 0. A delta of 30 at length 50 gives a step of 3; a delta of 2 at length
  // 2 would give 5 and is cut to 2.
  int step = int(std::trunc(delta / length * 5.0));
  if (std::fabs(delta) < std::abs(step)) step = int(delta);
  return step;
}

}  // namespace

xInteractorStyle::xInteractorStyle() : heldButtonTimer(std::make_unique<QTimer>()) {
  // The handlers reset the clipping range through the view, so VTK's automatic adjustment is
  // switched off.
  AutoAdjustCameraClippingRangeOff();
  // The lambda captures a raw this; the timer is owned by the style, so the connection cannot
  // outlive it.
  QObject::connect(heldButtonTimer.get(), &QTimer::timeout, [this] { HeldButtonTick(); });
}

xInteractorStyle::~xInteractorStyle() = default;

bool xInteractorStyle::IsHeldButtonTimerActive() const { return heldButtonTimer->isActive(); }

xWidget* xInteractorStyle::ActiveTool() {
  xInputMode* mode = GetInputMode();
  return mode ? mode->GetActiveWidget() : nullptr;
}

xWidget* xInteractorStyle::PickTool() {
  xInputMode* mode = GetInputMode();
  return mode ? mode->GetPickWidget() : nullptr;
}

xWidget* xInteractorStyle::CursorTool() {
  xInputMode* mode = GetInputMode();
  return mode ? mode->GetCursorWidget() : nullptr;
}

bool xInteractorStyle::Standalone() const { return view && view->IsStandalone(); }

int xInteractorStyle::Modifiers() const {
  if (!Interactor) return 0;
  // The weights keep the combinations apart: Shift 1, Ctrl 3, Shift+Ctrl 4, Alt 5, Shift+Alt 6,
  // Ctrl+Alt 8 and all three 9. Zero means no modifier, which the handlers require before they
  // start a camera motion.
  return (Interactor->GetShiftKey() ? 1 : 0) + (Interactor->GetControlKey() ? 3 : 0) +
         (Interactor->GetAltKey() ? 5 : 0);
}

xInteractorStyle::EventInfo xInteractorStyle::GetEventInfo() {
  EventInfo info;
  // Without a view, an interactor or a renderer under the pointer the caller gets a default
  // EventInfo.
  if (!view || !Interactor) return info;
  const int* p = Interactor->GetEventPosition();
  FindPokedRenderer(p[0], p[1]);
  if (!CurrentRenderer) return info;
  const int* last = Interactor->GetLastEventPosition();
  info.x = p[0];
  info.y = p[1];
  info.previousX = last[0];
  info.previousY = last[1];
  info.modifiers = Modifiers();
  return info;
}

// After a true result view, Interactor and CurrentRenderer are all set, and the handlers use them
// unchecked. After a false one the handler returns at once, with the hold timer stopped.
bool xInteractorStyle::Begin() {
  heldButtonTimer->stop();
  if (!view || !Interactor) return false;
  const int* p = Interactor->GetEventPosition();
  FindPokedRenderer(p[0], p[1]);
  return CurrentRenderer != nullptr;
}

// Needs a successful Begin, since view is not tested here. Begin stopped the timer, so the 50 ms
// wait starts anew after each event that ends here with a button still down.
void xInteractorStyle::Finish() {
  view->SetBusy(false);
  view->ResetClippingRange();
  view->update();
  if (AnyButtonHeld()) heldButtonTimer->start(kHeldButtonInterval);
}

void xInteractorStyle::PickAt(int x, int y) {
  if (xWidget* pick = PickTool()) pick->PickAt(x, y, view);
}

void xInteractorStyle::PickPoint(int x, int y, double out[3]) {
  if (xWidget* pick = PickTool()) {
    pick->PickPoint(x, y, out, view);
    return;
  }
  // Without a pick widget: the world point of the pixel on the focal plane.
  double focal[3], display[3];
  CurrentRenderer->GetActiveCamera()->GetFocalPoint(focal);
  view->WorldToDisplay(focal, display);
  // Only the depth of the projected focal point is used; its x and y give way to the pixel's.
  const double at[3] = {double(x), double(y), display[2]};
  view->DisplayToWorld(at, out);
}

void xInteractorStyle::FireInteractorStart() {
  if (xInputMode* mode = GetInputMode()) mode->FireInteractorStart(view);
}

void xInteractorStyle::FireInteractorEnd() {
  if (xInputMode* mode = GetInputMode()) mode->FireInteractorEnd(view);
}

void xInteractorStyle::RenderAllViews() {
  if (xDocumentState* state = GetDocumentState()) {
    state->RenderAndNotifyScene();
  } else {
    view->update();
  }
}

// VTK starts a motion only from its idle state, so a caller must have ended the previous one. The
// state set here is what OnMouseMove later reads to choose between Rotate, Pan and Dolly, and the
// grabbed focus is given back in EndCameraMotion.
void xInteractorStyle::StartCamera(Motion motion) {
  FireInteractorStart();
  GrabFocus(EventCallbackCommand);
  switch (motion) {
    case Motion::Rotate: StartRotate(); break;
    case Motion::Pan: StartPan(); break;
    case Motion::Dolly: StartDolly(); break;
  }
}

void xInteractorStyle::EndCameraMotion() {
  // The state is copied first because the End calls reset it. Listeners hear the interactor end
  // even if no camera motion was running.
  const int state = GetState();
  if (state == VTKIS_ROTATE || state == VTKIS_PAN || state == VTKIS_DOLLY) {
    if (state == VTKIS_ROTATE) EndRotate();
    if (state == VTKIS_PAN) EndPan();
    if (state == VTKIS_DOLLY) EndDolly();
    ReleaseFocus();
  }
  if (view) FireInteractorEnd();
}

// ---- left ------------------------------------------------------------------------------------

void xInteractorStyle::OnLeftButtonDown() {
  if (!Begin()) return;
  const int* p = Interactor->GetEventPosition();
  leftDown = true;
  movedSincePress = false;
  // With the right button held a rotation may be running; it has to end here before the pan below
  // can start.
  EndCameraMotion();
  const int m = Modifiers();
  view->SetBusy(true);
  const bool S = Standalone();
  if (!S) PickAt(p[0], p[1]);
  if (m == 0 && cameraEnabled && rightDown && !middleDown) {
    StartCamera(Motion::Pan);
  } else if (!S) {
    // The cursor widget sees the press first, so a press on a slice-indicator hotspot starts
    // its drag (and is not a tool's press).
    xWidget* cursor = CursorTool();
    xWidget* active = ActiveTool();
    const bool cursorTook = cursor && cursor->OnLeftButtonDown(p[0], p[1], m, view);
    // The short circuit keeps a press the cursor widget took away from the active tool. The pick
    // widget gets the press only if both declined it.
    if (cursorTook || (active && active->OnLeftButtonDown(p[0], p[1], m, view))) {
      GrabFocus(EventCallbackCommand);
      InvokeEvent(vtkCommand::StartInteractionEvent, nullptr);
    } else if (xWidget* pick = PickTool()) {
      pick->OnLeftButtonDown(p[0], p[1], m, view);
    }
  }
  Finish();
}

void xInteractorStyle::OnLeftButtonUp() {
  if (!Begin()) return;
  const int* p = Interactor->GetEventPosition();
  leftDown = false;
  EndCameraMotion();
  const int m = Modifiers();
  view->SetBusy(true);
  const bool S = Standalone();
  if (!S) {
    // Nothing records which widget took the press, so all three are told of the release, whatever
    // the others answer.
    if (xWidget* active = ActiveTool()) active->OnLeftButtonUp(p[0], p[1], m, view);
    if (xWidget* pick = PickTool()) pick->OnLeftButtonUp(p[0], p[1], m, view);
    if (xWidget* cursor = CursorTool()) cursor->OnLeftButtonUp(p[0], p[1], m, view);
  }
  if (m == 0 && cameraEnabled && rightDown && !middleDown) {
    // Letting go of the left button while the right one stays down turns the pan back into a
    // rotation.
    StartCamera(Motion::Rotate);
  } else {
    ReleaseFocus();
    InvokeEvent(vtkCommand::EndInteractionEvent, nullptr);
    FireInteractorEnd();
  }
  // A requested end destroys the active widget, so it waits until the widget's own release call
  // has returned.
  if (!S)
    if (xInputMode* mode = GetInputMode()) mode->EndToolIfRequested();
  Finish();
}

// ---- right -----------------------------------------------------------------------------------

void xInteractorStyle::OnRightButtonDown() {
  if (!Begin()) return;
  const int* p = Interactor->GetEventPosition();
  rightDown = true;
  movedSincePress = false;
  EndCameraMotion();
  const bool S = Standalone();
  if (!S) PickAt(p[0], p[1]);
  const int m = Modifiers();
  view->SetBusy(true);
  bool consumed = false;
  if (!S) {
    xWidget* active = ActiveTool();
    consumed = active && active->OnRightButtonDown(p[0], p[1], m, view);
    if (!consumed)
      if (xWidget* pick = PickTool()) pick->OnRightButtonDown(p[0], p[1], m, view);
  }
  if (consumed) {
    GrabFocus(EventCallbackCommand);
    InvokeEvent(vtkCommand::StartInteractionEvent, nullptr);
  } else if (m == 0 && cameraEnabled && !middleDown) {
    // Together with the left handler this gives a pan for left plus right in either order of
    // pressing.
    StartCamera(leftDown ? Motion::Pan : Motion::Rotate);
  }
  Finish();
}

void xInteractorStyle::OnRightButtonUp() {
  if (!Begin()) return;
  const int* p = Interactor->GetEventPosition();
  rightDown = false;
  EndCameraMotion();
  const int m = Modifiers();
  view->SetBusy(true);
  const bool S = Standalone();
  xWidget* active = S ? nullptr : ActiveTool();
  bool consumed = active && active->OnRightButtonUp(p[0], p[1], m, view);
  // A release without motion since the last press counts as a click, and only then is the pick
  // widget asked. The active tool has already seen the release, click or drag.
  if (!movedSincePress && !leftDown) {
    if (!consumed && !S)
      if (xWidget* pick = PickTool()) consumed = pick->OnRightButtonUp(p[0], p[1], m, view);
    // A click a tool took (a context menu, say) may swallow the other releases.
    if (consumed) ReleaseAllButtons();
  }
  Finish();
}

void xInteractorStyle::ReleaseAllButtons() {
  if (!view || !Interactor) return;
  const int* p = Interactor->GetEventPosition();
  FindPokedRenderer(p[0], p[1]);
  if (!CurrentRenderer) return;
  view->SetBusy(true);
  const int m = Modifiers();
  const bool motion = GetState() != VTKIS_NONE;
  // During a camera motion the tools get no releases; EndCameraMotion below closes the motion
  // instead. When OnRightButtonUp calls this, rightDown is already false, so no tool receives the
  // right release twice.
  if (!motion && !Standalone()) {
    xWidget* tools[2] = {ActiveTool(), PickTool()};
    for (xWidget* tool : tools) {
      if (!tool) continue;
      if (leftDown) tool->OnLeftButtonUp(p[0], p[1], m, view);
      if (rightDown) tool->OnRightButtonUp(p[0], p[1], m, view);
      if (middleDown) tool->OnMiddleButtonUp(p[0], p[1], m, view);
    }
  }
  leftDown = rightDown = middleDown = movedSincePress = false;
  EndCameraMotion();
  view->SetBusy(false);
  view->ResetClippingRange();
  view->update();
  InvokeEvent(vtkCommand::EndInteractionEvent, nullptr);
}

// ---- middle ----------------------------------------------------------------------------------

void xInteractorStyle::OnMiddleButtonDown() {
  if (!Begin()) return;
  const int* p = Interactor->GetEventPosition();
  middleDown = true;
  movedSincePress = false;
  rotationCentreShown = false;
  EndCameraMotion();
  const bool S = Standalone();
  if (!S) PickAt(p[0], p[1]);
  const int m = Modifiers();
  view->SetBusy(true);
  bool consumed = false;
  if (!S) {
    // The order is the reverse of the right button's: the pick widget is asked first, and the
    // active tool only if it declines.
    xWidget* pick = PickTool();
    consumed = pick && pick->OnMiddleButtonDown(p[0], p[1], m, view);
    if (!consumed)
      if (xWidget* active = ActiveTool()) consumed = active->OnMiddleButtonDown(p[0], p[1], m, view);
  }
  if (consumed) {
    GrabFocus(EventCallbackCommand);
    InvokeEvent(vtkCommand::StartInteractionEvent, nullptr);
  } else if (m == 0 && cameraEnabled && !leftDown && !rightDown) {
    SetRotationCentre(p[0], p[1]);
  }
  Finish();
}

void xInteractorStyle::SetRotationCentre(int x, int y) {
  PickPoint(x, y, rotationCentre);
  rotationCentreShown = true;
  FireInteractorStart();
  // Focus is grabbed and released within this call and no VTK motion state is set, so later moves
  // with the middle button down still go to the widgets.
  GrabFocus(EventCallbackCommand);
  vtkCamera* camera = view->GetRenderer()->GetActiveCamera();
  double focal[3], position[3];
  camera->GetFocalPoint(focal);
  camera->GetPosition(position);
  // The camera is translated: its direction and distance stay.
  camera->SetFocalPoint(rotationCentre);
  // The old focal point and position were read before the focal point was replaced. With focal
  // (0,0,0), position (0,0,10) and centre (2,1,0) the camera goes to (2,1,10).
  camera->SetPosition(position[0] - focal[0] + rotationCentre[0], position[1] - focal[1] + rotationCentre[1],
                      position[2] - focal[2] + rotationCentre[2]);
  view->ShowCursorSphere(rotationCentre);
  ReleaseFocus();
  FireInteractorEnd();
  view->ResetClippingRangeAndUpdate();
}

void xInteractorStyle::OnMiddleButtonUp() {
  if (!Begin()) return;
  const int* p = Interactor->GetEventPosition();
  middleDown = false;
  EndCameraMotion();
  const int m = Modifiers();
  view->SetBusy(true);
  bool consumed = false;
  if (!Standalone()) {
    if (xWidget* active = ActiveTool()) consumed = active->OnMiddleButtonUp(p[0], p[1], m, view);
    // The call stands left of the || so that the pick widget gets the release even when the active
    // tool consumed it.
    if (xWidget* pick = PickTool()) consumed = pick->OnMiddleButtonUp(p[0], p[1], m, view) || consumed;
  }
  if (m == 0 && !consumed && rotationCentreShown) {
    rotationCentreShown = false;
    view->HideCursorSphere();
    view->ResetClippingRangeAndUpdate();
  }
  Finish();
}

// ---- move ------------------------------------------------------------------------------------

void xInteractorStyle::OnMouseMove() {
  if (!Begin()) return;
  const int* p = Interactor->GetEventPosition();
  const int* last = Interactor->GetLastEventPosition();
  // The pointers lead into the interactor's own arrays, which later events overwrite, so the
  // values are copied before any widget runs.
  const int x = p[0], y = p[1], px = last[0], py = last[1];
  const int state = GetState();
  if (state == VTKIS_ROTATE || state == VTKIS_PAN || state == VTKIS_DOLLY) {
    const int m = Modifiers();
    // A modifier pressed during a camera motion ends it (Alt alone may be held while panning).
    if (m != 0 && !(m == 5 && state == VTKIS_PAN)) {
      view->setCursor(Qt::ArrowCursor);
      EndCameraMotion();
    } else if (cameraEnabled) {
      if (state == VTKIS_ROTATE) Rotate();
      if (state == VTKIS_PAN) Pan();
      if (state == VTKIS_DOLLY) Dolly();
      view->ResetClippingRange();
    }
  } else {
    cursorConsumedMove = false;
    view->SetBusy(true);
    bool consumed = false;
    const int m = Modifiers();
    if (!Standalone()) {
      PickAt(x, y);
      if (xWidget* cursor = CursorTool()) cursorConsumedMove = cursor->OnMouseMove(x, y, px, py, m, view, nullptr);
      consumed = cursorConsumedMove;
      // A move the cursor widget took reaches neither of the others. The pick widget's answer is
      // ignored, so only the cursor widget and the active tool can consume a move.
      if (!cursorConsumedMove) {
        if (xWidget* active = ActiveTool()) consumed = active->OnMouseMove(x, y, px, py, m, view, nullptr);
        if (xWidget* pick = PickTool()) pick->OnMouseMove(x, y, px, py, m, view, nullptr);
      }
    }
    if (consumed) InvokeEvent(vtkCommand::InteractionEvent, nullptr);
    if (view->cursor().shape() != Qt::ArrowCursor) view->setCursor(Qt::ArrowCursor);
    const int kind = view->GetKind();
    // For view kinds 1 to 5 a left drag that nobody consumed redraws all views, not just this one.
    if (cameraEnabled && !consumed && leftDown && kind >= 1 && kind <= 5) {
      view->SetBusy(false);
      view->ResetClippingRange();
      RenderAllViews();
      return;
    }
    view->SetBusy(false);
    view->update();
  }
  movedSincePress = true;
  if (AnyButtonHeld()) heldButtonTimer->start(kHeldButtonInterval);
}

// ---- wheel -----------------------------------------------------------------------------------

void xInteractorStyle::OnWheel(int sign) {
  if (!Begin()) return;
  const int m = Modifiers();
  // The tools get the signed wheel motion factor itself, so a fine wheel setting reaches them.
  const double delta = sign * GetMouseWheelMotionFactor();
  bool consumed = false;
  if (!Standalone()) {
    if (xWidget* active = ActiveTool()) consumed = active->OnMouseWheel(delta, m, view);
    // As with the middle release, the pick widget is called whatever the active tool answered.
    if (xWidget* pick = PickTool()) consumed = pick->OnMouseWheel(delta, m, view) || consumed;
  }
  if (m == 0 && !consumed && cameraEnabled && !AnyButtonHeld()) {
    const int kind = view->GetKind();
    if (kind == 0) {
      StartCamera(Motion::Dolly);
      // With VTK's default motion factors of 10 and 1, a sign of 1 gives 2 steps, a zoom of 1.1
      // squared = 1.21; a sign of -1 gives 1/1.21.
      ZoomAtPointer(sign * MotionFactor * 0.2 * GetMouseWheelMotionFactor());
      EndDolly();
      ReleaseFocus();
      FireInteractorEnd();
    } else if (kind >= 1 && kind <= 5) {
      view->SetBusy(false);
      view->ResetClippingRange();
      RenderAllViews();
      // No button is held on this path, so skipping Finish leaves out no timer restart.
      return;
    }
  }
  Finish();
}

// Zooms, then shifts the camera so that the point A under the pointer follows the pointer as it
// moves up to 5 pixels towards the view's centre. Repeated wheel steps thus bring that point to
// the middle.
void xInteractorStyle::ZoomAtPointer(double steps) {
  if (!view || !Interactor || !CurrentRenderer) return;
  const int* p = Interactor->GetEventPosition();
  const int x = p[0], y = p[1];
  double A[3];
  PickPoint(x, y, A);
  vtkCamera* camera = CurrentRenderer->GetActiveCamera();
  const double factor = std::pow(1.1, steps);
  if (camera->GetParallelProjection()) {
    // The parallel scale is half the visible height in world units, so dividing it magnifies: 121
    // at a factor of 1.21 becomes 100. In perspective Dolly divides the distance to the focal
    // point instead.
    camera->SetParallelScale(camera->GetParallelScale() / factor);
  } else {
    camera->Dolly(factor);
  }
  // A was picked before the zoom and B is picked after it, so the zoomed image is drawn in
  // between.
  Interactor->Render();

  const double* centre = CurrentRenderer->GetCenter();
  const double dx = centre[0] - x, dy = centre[1] - y;
  // A pointer exactly on the centre needs no shift, and going on would divide by a length of 0.
  if (dx == 0 && dy == 0) return;
  const double length = std::hypot(dx, dy);
  const int sx = StepTowards(dx, length), sy = StepTowards(dy, length);
  double B[3];
  PickPoint(x + sx, y + sy, B);

  double focal[3], position[3], E[3], n[3];
  camera->GetFocalPoint(focal);
  camera->GetPosition(position);
  // E keeps the camera's offset from its focal point, so that adding it back at the end preserves
  // direction and distance; n is the same vector made unit length for the projections.
  for (int i = 0; i < 3; ++i) E[i] = n[i] = position[i] - focal[i];
  vtkMath::Normalize(n);
  double Bp[3], shiftedFocal[3], newFocal[3];
  ProjectOntoPlane(B, A, n, Bp);
  // With A = (0,0,0), Bp = (3,0,0) and focal (10,0,0) the focal point moves to (7,0,0). In
  // parallel projection the pixel that showed Bp then shows A.
  for (int i = 0; i < 3; ++i) shiftedFocal[i] = focal[i] - (Bp[i] - A[i]);
  // Bp lies in the plane through A facing the camera, so this also brings the focal point to the
  // depth of A.
  ProjectOntoPlane(shiftedFocal, Bp, n, newFocal);
  camera->SetFocalPoint(newFocal);
  camera->SetPosition(newFocal[0] + E[0], newFocal[1] + E[1], newFocal[2] + E[2]);
  // Display y runs up, screen y down.
  xViewWidget::MoveCursorBy(sx, -sy);
}

// ---- held button and keys --------------------------------------------------------------------

void xInteractorStyle::HeldButtonTick() {
  // The timer repeats until Begin stops it, so a tick can arrive during a camera motion, when the
  // tool must not act. Only the active tool is told of a hold.
  if (!view || !Interactor || GetState() != VTKIS_NONE || Standalone()) return;
  const int* p = Interactor->GetEventPosition();
  FindPokedRenderer(p[0], p[1]);
  if (!CurrentRenderer) return;
  view->SetBusy(true);
  if (xWidget* active = ActiveTool()) active->OnMouseHold(p[0], p[1], Modifiers(), view);
  view->SetBusy(false);
  view->update();
}

void xInteractorStyle::OnKeyPress() { OnKey(true); }

void xInteractorStyle::OnKeyRelease() { OnKey(false); }

void xInteractorStyle::OnKey(bool press) {
  // Keys do without Begin, so a key press neither stops the hold timer nor looks up the renderer.
  if (!view || !Interactor) return;
  view->SetBusy(true);
  if (!Standalone()) {
    const char* key = Interactor->GetKeySym();
    const int m = Modifiers();
    const auto deliver = [&](xWidget* tool) {
      return tool && (press ? tool->OnKeyPress(key, m, view) : tool->OnKeyRelease(key, m, view));
    };
    // The pick widget gets the key only when there is no active tool or it did not consume the
    // key.
    if (!deliver(ActiveTool())) deliver(PickTool());
  }
  view->SetBusy(false);
  view->ResetClippingRange();
  view->update();
}
