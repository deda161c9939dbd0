// The mouse buttons of the 3D view: picking at the press, the tools' hooks, the middle-button
// commands and the translation of the Qt buttons into the camera's VTK events.
#include "TWidget3D.h"

#include "TPresenter3D.h"

#include <QColor>
#include <QMouseEvent>

#include <vtkBoxWidget2.h>
#include <vtkCommand.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkRenderWindowInteractor.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kOpaqueVolumeLimit = 0.6;
constexpr double kTransparentVolume = 0.5;
// The modifiers that tell the window drag (Control alone) from the camera's dolly (Control and
// Shift) and the Alt pan.
constexpr Qt::KeyboardModifiers kContrastModifiers =
    Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;

}  // namespace

// ---- helpers ------------------------------------------------------------------------------------

vtkRenderWindowInteractor* TWidget3D::ActiveInteractor() const {
  if (!tPresenter3D) return nullptr;
  vtkRenderWindowInteractor* interactor = GetRenderWindow()->GetInteractor();
  return interactor && interactor->GetEnabled() ? interactor : nullptr;
}

bool TWidget3D::IsParallel() const { return !tPresenter3D || tPresenter3D->IsParallelProjection(); }

void TWidget3D::WidgetToDisplay(const QPoint& position, int& x, int& y) const {
  const double ratio = devicePixelRatioF();
  const int* size = GetRenderWindow()->GetSize();
  const int height = size[1] > 0 ? size[1] : int(std::lround(this->height() * ratio));
  x = int(std::lround(position.x() * ratio));
  y = height - int(std::lround(position.y() * ratio)) - 1;
}

void TWidget3D::WorldAt(const QPoint& position, double world[3]) const {
  world[0] = world[1] = world[2] = 0.0;
  if (!tPresenter3D) return;
  int x = 0, y = 0;
  WidgetToDisplay(position, x, y);
  const double display[3] = {double(x), double(y), 0.0};
  tPresenter3D->DisplayPointToWorld(display, world);
}

void TWidget3D::SetEventInformation(vtkRenderWindowInteractor* interactor,
                                    const QMouseEvent* event) const {
  int x = 0, y = 0;
  WidgetToDisplay(event->pos(), x, y);
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  interactor->SetEventInformation(x, y, modifiers & Qt::ControlModifier ? 1 : 0,
                                  modifiers & Qt::ShiftModifier ? 1 : 0, 0, 0);
  interactor->SetAltKey(modifiers & Qt::AltModifier ? 1 : 0);
}

TWidget3DPress TWidget3D::PickAt(QMouseEvent* event) {
  TWidget3DPress press;
  press.button = event->button();
  press.buttons = event->buttons();
  press.modifiers = event->modifiers();
  press.position = event->pos();
  press.globalPosition = event->globalPos();
  if (!tPresenter3D) return press;
  int x = 0, y = 0;
  WidgetToDisplay(event->pos(), x, y);
  double point[3] = {0.0, 0.0, 0.0};
  press.picked = tPresenter3D->Pick(x, y, point, &press.prop, 0) > 0;
  if (!press.picked) press.prop = nullptr;
  for (int i = 0; i < 3; ++i) press.point[size_t(i)] = point[i];
  return press;
}

// ---- press --------------------------------------------------------------------------------------

void TWidget3D::mousePressEvent(QMouseEvent* event) {
  // A view whose presenter is gone has nothing to pick or to move.
  if (!tPresenter3D) return;
  // A left press on a face handle of the shown crop box drags that face and nothing else.
  if (event->button() == Qt::LeftButton && PressCropBox(event)) return;
  const Qt::MouseButton button = event->button();
  const Qt::MouseButtons buttons = event->buttons();
  pressX = event->pos().x();
  pressY = event->pos().y();
  WorldAt(event->pos(), pressWorld);
  for (int i = 0; i < 3; ++i) lastWorld[i] = pressWorld[i];

  // A right press only picks for the contrast drag (Control, no other button).
  const bool picks = button != Qt::RightButton ||
                     (buttons == Qt::RightButton && event->modifiers() == Qt::ControlModifier);
  if (picks) {
    lastPress = PickAt(event);
  } else {
    lastPress = TWidget3DPress();
    lastPress.button = button;
    lastPress.buttons = buttons;
    lastPress.modifiers = event->modifiers();
    lastPress.position = event->pos();
    lastPress.globalPosition = event->globalPos();
  }

  contrastDrag = false;
  if (buttons == Qt::MiddleButton) {
    if (!(hooks.middleCommand && hooks.middleCommand(lastPress))) RunMiddleCommand(lastPress);
  } else if (!(hooks.press && hooks.press(lastPress))) {
    // Control and the right button on anything but an object (the hook grabs objects) drag the
    // volume's window and level instead of the camera.
    if (IsContrastPress(event)) {
      contrastDrag = true;
    } else if (SendCameraPress(event)) {
      UpdateAfterInteraction();
    }
  }

  rightPressed = button == Qt::RightButton;
  lastX = event->pos().x();
  lastY = event->pos().y();
}

bool TWidget3D::IsContrastPress(const QMouseEvent* event) const {
  return event->buttons() == Qt::RightButton &&
         (event->modifiers() & kContrastModifiers) == Qt::ControlModifier && tPresenter3D &&
         tPresenter3D->IsVolumeVisible();
}

bool TWidget3D::ContrastDrag(QMouseEvent* event) {
  if (!contrastDrag) return false;
  if (!IsContrastPress(event)) return true;  // Control let go: the drag pauses, the camera waits
  ShiftVolumeTransfer(event->pos().x() - lastX, event->pos().y() - lastY);
  tPresenter3D->RequestRender(1);
  RenderAfterChange(false);
  return true;
}

bool TWidget3D::SendCameraPress(QMouseEvent* event) {
  vtkRenderWindowInteractor* interactor = ActiveInteractor();
  if (!interactor) return false;
  SetEventInformation(interactor, event);
  const Qt::MouseButton button = event->button();
  const Qt::MouseButtons buttons = event->buttons();
  const bool both = (buttons & Qt::LeftButton) && (buttons & Qt::RightButton);
  if (both) {
    // Whatever the first button started ends; both buttons pan.
    interactor->InvokeEvent(vtkCommand::LeftButtonReleaseEvent, nullptr);
    interactor->InvokeEvent(vtkCommand::RightButtonReleaseEvent, nullptr);
    interactor->InvokeEvent(vtkCommand::MiddleButtonPressEvent, nullptr);
  } else if (button == Qt::MiddleButton) {
    // The motion the other button started ends first, or the style would go on with it.
    interactor->InvokeEvent(vtkCommand::LeftButtonReleaseEvent, nullptr);
    interactor->InvokeEvent(vtkCommand::MiddleButtonPressEvent, nullptr);
  } else if (button == Qt::LeftButton && (event->modifiers() & Qt::AltModifier)) {
    interactor->InvokeEvent(vtkCommand::MiddleButtonPressEvent, nullptr);
  } else if (button == Qt::LeftButton) {
    // Ignored by the trackball style: the left button is kept for objects.
    interactor->InvokeEvent(vtkCommand::RightButtonPressEvent, nullptr);
  } else if (button == Qt::RightButton) {
    // The rotation's VTK left press would make the shown crop box grab the face under the
    // pointer: the box sits this press out, and so never takes the drag that follows.
    const bool pauseBox = boxWidget && IsCropBoxHandleAt(event->pos());
    if (pauseBox) boxWidget->ProcessEventsOff();
    interactor->InvokeEvent(vtkCommand::LeftButtonPressEvent, nullptr);
    if (pauseBox) boxWidget->ProcessEventsOn();
  } else {
    return false;
  }
  if (!IsParallel()) {
    tPresenter3D->SetFlyTimerActive(true);
    if (both) tPresenter3D->SetFlightMotionDisabled(true);
  }
  return true;
}

void TWidget3D::RunMiddleCommand(const TWidget3DPress& press) {
  if (!press.picked) return;
  if (press.modifiers & Qt::ShiftModifier) {
    // Shift on the volume: it turns half transparent, or opaque again.
    if (press.prop) return;
    const double opacity = tPresenter3D->GetVolumeOpacity();
    tPresenter3D->SetVolumeOpacity(opacity > kOpaqueVolumeLimit ? kTransparentVolume : 1.0);
    tPresenter3D->RenderProgressive();
    return;
  }
  if (press.modifiers != Qt::NoModifier) return;
  // The camera turns about the point under the pointer from now on.
  tPresenter3D->ShowMarker(press.point.data(), QString(), QColor(Qt::green), kMarkerSize);
  tPresenter3D->SetCameraFocalPoint(press.point.data());
  tPresenter3D->ResetCameraClippingRange();
  if (clippingMode) SetClippingMode(true);
  tPresenter3D->RenderInteractive();
  StartHighResTimer();
}

// ---- move ---------------------------------------------------------------------------------------

void TWidget3D::mouseMoveEvent(QMouseEvent* event) {
  if (tPresenter3D) {
    const Qt::MouseButtons buttons = event->buttons();
    // With the middle button the base already handed the move to the camera.
    if (!(buttons & Qt::MiddleButton)) {
      if (ContrastDrag(event)) {
        // The volume's window followed the pointer; nothing else sees the move.
      } else if (buttons != Qt::NoButton) {
        tPresenter3D->ApplyVolumeClipping();
        highResTimer.stop();
        const bool taken = hooks.drag && hooks.drag(event);
        const bool shiftRight =
            buttons == Qt::RightButton && (event->modifiers() & Qt::ShiftModifier);
        // The base handed the move to VTK before this handler; the camera has moved already.
        if (!taken && !shiftRight && IsParallel()) {
          cameraDragState = 4;
          UpdateAfterInteraction();
        }
      } else {
        HoverFeedback(event);
        if (hooks.hover) hooks.hover(event);
        if (tPresenter3D->IsRenderPending()) tPresenter3D->RenderInteractive();
      }
    }
  }
  lastX = event->pos().x();
  lastY = event->pos().y();
}

// ---- release ------------------------------------------------------------------------------------

void TWidget3D::mouseReleaseEvent(QMouseEvent* event) {
  const Qt::MouseButton button = event->button();
  const Qt::MouseButtons buttons = event->buttons();
  if (!tPresenter3D) {
    rightPressed = false;
    cameraDragState = 0;
    return;
  }
  // Fly mode: whatever took the press, the flight stops with the last button and may move again.
  if (!IsParallel()) {
    if (buttons == Qt::NoButton) tPresenter3D->SetFlyTimerActive(false);
    tPresenter3D->SetFlightMotionDisabled(false);
  }

  const bool taken = hooks.release && hooks.release(event);
  // The window drag ends with its button; the still frame follows as after any drag.
  if (contrastDrag && button == Qt::RightButton) contrastDrag = false;

  const bool click = std::abs(event->pos().x() - pressX) <= 1 &&
                     std::abs(event->pos().y() - pressY) <= 1;
  if (!taken && click && rightPressed && button == Qt::RightButton &&
      event->modifiers() == Qt::NoModifier && cameraDragState == 0 && IsParallel() &&
      !(buttons & Qt::LeftButton) && hooks.rightClick) {
    hooks.rightClick(PickAt(event));
  }

  if (button != Qt::MiddleButton) {
    cameraDragState = 0;
    if (vtkRenderWindowInteractor* interactor = ActiveInteractor()) {
      SetEventInformation(interactor, event);
      if (button == Qt::LeftButton && (event->modifiers() & Qt::AltModifier)) {
        interactor->InvokeEvent(vtkCommand::MiddleButtonReleaseEvent, nullptr);
      } else if (button == Qt::LeftButton || button == Qt::RightButton) {
        interactor->InvokeEvent(vtkCommand::LeftButtonReleaseEvent, nullptr);
      }
      if (!taken && tPresenter3D->GetVolumeMapper()) StartHighResTimer();
      UpdateAfterInteraction();
    }
  } else if (tPresenter3D->IsMarkerVisible()) {
    tPresenter3D->HideMarkers();
    tPresenter3D->RenderProgressive();
  }

  rightPressed = false;
  lastX = event->pos().x();
  lastY = event->pos().y();
}

void TWidget3D::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!tPresenter3D || event->button() != Qt::LeftButton || !hooks.doubleClick) return;
  hooks.doubleClick(PickAt(event));
}
