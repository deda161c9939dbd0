// The 3D view's input without mouse buttons: the wheel (zoom, view angle, the sculpting and tray
// brush sizes and the dental frame), the undo keys and the pointer feedback that tells what a
// click would do.
#include "TWidget3D.h"

#include "TPresenter3D.h"
#include "TViewServices.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <limits>

namespace {

using ToolSize = TViewServices::T3DToolSize;

// One notch of an ordinary wheel.
constexpr int kNotch = 120;
// The delta that counts as one step of the dental frame along the panoramic curve.
constexpr int kFrameStepDelta = 30;
// The sculpting brush grows by this many pixels a wheel event (object cutting, volume sculpting).
constexpr double kObjectBrushStep = 4.0;
constexpr double kVolumeBrushStep = 20.0;
constexpr double kMinSize = 1.0;
constexpr double kMinTraySize = 0.1;
constexpr double kNoMaximum = std::numeric_limits<double>::max();

constexpr int kLayoutTray = 33;
constexpr int kSurfaceView = 6;

constexpr Qt::KeyboardModifiers kKnownModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool IsImplantLayout(int layout) { return layout == 9 || layout == 10; }

int Sign(int value) { return (value > 0) - (value < 0); }

// The tool size moves by `step` and stays within [minimum, maximum]; false while the panel that
// holds it does not exist.
bool StepToolSize(ToolSize size, double step, double minimum, double maximum) {
  TViewServices& services = ViewServices();
  double value = 0.0;
  if (!services.Get3DToolSize(size, value)) return false;
  services.Set3DToolSize(size, std::clamp(value + step, minimum, maximum));
  return true;
}

}  // namespace

// ---- wheel --------------------------------------------------------------------------------------

void TWidget3D::wheelEvent(QWheelEvent* event) {
  event->accept();
  if (!tPresenter3D) return;
  const int delta = event->angleDelta().y();
  if (delta == 0) return;
  const Qt::KeyboardModifiers modifiers = event->modifiers() & kKnownModifiers;

  if (modifiers == Qt::NoModifier) {
    if (!tPresenter3D->IsParallelProjection()) {
      // Fly mode: the wheel widens (back) or narrows (forward) the view.
      const double step = delta < 0 ? kWheelAngleStep : -kWheelAngleStep;
      tPresenter3D->SetViewAngle(
          std::clamp(tPresenter3D->GetViewAngle() + step, kMinViewAngle, kMaxViewAngle));
      tPresenter3D->RenderHighQuality();
      return;
    }
    tPresenter3D->Zoom(delta > 0 ? kWheelZoomIn : kWheelZoomOut);
  } else if (!WheelTools(delta, modifiers)) {
    return;
  }
  tPresenter3D->RenderInteractive();
  StartHighResTimer();
}

bool TWidget3D::WheelTools(int delta, Qt::KeyboardModifiers modifiers) {
  TViewServices& services = ViewServices();
  const int layout = services.GetLayoutType();
  const int notches = delta / kNotch;
  const bool shift = modifiers & Qt::ShiftModifier;
  const bool control = modifiers & Qt::ControlModifier;

  // While the sculpting panel paints, Ctrl+wheel steps its brush, and Shift+wheel too, as it
  // steps the 3D view's other brushes; the wheel's other Ctrl uses wait until the panel is done.
  if (control || shift) {
    if (const int sculpting = services.GetSculptingState(); sculpting != 0) {
      const bool objectCutting = sculpting == 2;
      // A brush never shrinks to nothing: the next wheel turn must still be able to grow it.
      StepToolSize(ToolSize::SculptBrush,
                   Sign(delta) * (objectCutting ? kObjectBrushStep : kVolumeBrushStep), kMinSize,
                   kNoMaximum);
      if (objectCutting) HoverAtPointer(modifiers);
      return false;
    }
  }

  if (control && IsImplantLayout(layout)) {
    // The dental frame walks along the panoramic curve while the scouts show where it is.
    if (tPresenter3D->GetScoutMode() == 0) return false;
    return services.StepDentalFrame(Sign(delta / kFrameStepDelta));
  }
  if (!shift) return false;

  if (layout == kLayoutTray) {
    StepToolSize(ToolSize::TrayToolSize, notches, kMinTraySize, kNoMaximum);
    HoverAtPointer(modifiers);
    tPresenter3D->Render();
    return false;
  }
  if (IsImplantLayout(layout) && tPresenter3D->GetScoutMode() != 0) {
    return services.TiltDentalFrame(notches);
  }
  return false;
}

// ---- keys ---------------------------------------------------------------------------------------

void TWidget3D::keyPressEvent(QKeyEvent* event) {
  // Keys the view does not use go on to the window (a released view uses none).
  QVTKWidget3::keyPressEvent(event);
  if (!tPresenter3D) return;
  const int key = event->key();
  if (key == Qt::Key_Escape || (key == Qt::Key_Z && (event->modifiers() & Qt::ControlModifier))) {
    event->accept();
    ViewServices().Undo();
  }
}

// ---- pointer feedback ---------------------------------------------------------------------------

void TWidget3D::Hover(QMouseEvent* event) {
  if (!tPresenter3D || !event) return;
  HoverFeedback(event);
  if (imageType == kSurfaceView) return;
  if (hooks.hover) hooks.hover(event);
}

void TWidget3D::HoverFeedback(QMouseEvent* event) {
  if (!tPresenter3D || !event) return;
  // A press takes what the last hover found; until the planner's hover finds something, that is
  // nothing.
  SetPickedObject(nullptr);
  grabbedHandle = 0;
  if (tPresenter3D->IsMarkerVisible()) tPresenter3D->ShowMarker(nullptr, QString(), QColor(), 0.0);
  if (imageType == kSurfaceView) return;
  // A face of the crop box can be taken here.
  if (IsCropBoxHandleAt(event->pos())) setCursor(Qt::ArrowCursor);
}

void TWidget3D::HoverAtPointer(Qt::KeyboardModifiers modifiers) {
  const QPoint global = QCursor::pos();
  QMouseEvent move(QEvent::MouseMove, QPointF(mapFromGlobal(global)), QPointF(global), Qt::NoButton,
                   QGuiApplication::mouseButtons(), modifiers);
  Hover(&move);
}
