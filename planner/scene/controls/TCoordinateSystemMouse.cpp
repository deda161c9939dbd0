// TCoordinateSystem: hit tests and the mouse (the state machine of the header).

#include "TCoordinateSystem.h"

#include "Geometry2D.h"
#include "PlannerGlobals.h"
#include "T2DProvider.h"
#include "TImageType.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TPresenter2D.h"
#include "TPresenterWindow.h"
#include "TPresenterWindow2D.h"
#include "TRawData.h"
#include "TSimpleLogger.h"
#include "TViewServices.h"
#include "TWidget2D.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QWheelEvent>

#include <cmath>

namespace {

// In this layout the lines themselves can be grabbed: HitTestLineStub works in no other, and
// HitTestRotationHandle refuses this one.
constexpr int kLayoutLines = 19;

// Compares each axis on its own, so the pick area is a square around the point and not a circle.
bool Near(const double a[2], const double b[2]) {
  return std::fabs(a[0] - b[0]) < TObject3D::kPickDistance && std::fabs(a[1] - b[1]) < TObject3D::kPickDistance;
}

// The hot spot is the middle of the picture. If the picture cannot be loaded, a standard cross
// cursor takes its place.
QCursor RotateCursor() {
  const QPixmap picture(QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources/cursors/CURSOR-03a.png"));
  if (picture.isNull()) return QCursor(Qt::CrossCursor);
  return QCursor(picture, picture.width() / 2, picture.height() / 2);
}

// The cast gives null for a missing pane or one of another class, and nothing is reset then.
void ResetCoronalSlider() {
  if (auto* coronal = qobject_cast<TPresenterWindow2D*>(PlannerServices().GetPresenterWindow(CORONAL, 1)))
    coronal->resetImplantLayoutSlider(0);
}

// Limits the placing gesture and StepWheel to the three orthogonal views with an image; CPR and 3D
// views are refused.
bool IsPlaneView(const TWidget2D* widget) {
  if (!widget || !widget->HasImage()) return false;
  const int type = widget->GetImageType();
  return type == AXIAL || type == CORONAL || type == SAGITTAL;
}

}  // namespace

void TCoordinateSystem::WorldAt(TWidget2D* view, const double pos[2], double out[3]) {
  view->ScreenToWorld(pos[0], pos[1], out);
}

// ---- hit tests -------------------------------------------------------------------------------------

bool TCoordinateSystem::HitTestCenter(const double[2], TWidget2D*) { return false; }

// This implementation has no extra grab point. The callers take a value of 0 or more as a hit.
int TCoordinateSystem::HitTestExtra(const double[2], TWidget2D*) { return -1; }

// Returns the handle as 2 * receiver + end, or -1. The far end of the second receiver's line is 2
// * 1 + 1 = 3. GetRotationHandlePoint, GetRotationStartPoint and DrawRotationArc take this code
// apart again, so the numbering must stay the same in all of them.
int TCoordinateSystem::HitTestRotationHandle(const double pos[2], TWidget2D* view) {
  if (!IsActiveIn(view) || layoutType == kLayoutLines) return -1;
  TWidget2D* receivers[2];
  if (GetReceivers(receivers, view) != 2) return -1;
  for (int r = 0; r < 2; ++r) {
    if (!receivers[r] || receivers[r]->GetFilterMode() == 4) continue;
    double a[2], b[2];
    if (!GetScoutLine(view, receivers[r], a, b, kRotationKind)) continue;
    if (Near(pos, a)) return 2 * r;
    if (Near(pos, b)) return 2 * r + 1;
  }
  return -1;
}

// Returns the receiver whose line ends at the position, not the view under the mouse. Where ends
// of both lines overlap, the first receiver wins.
TWidget2D* TCoordinateSystem::HitTestLineHandle(const double pos[2], TWidget2D* view) {
  if (!IsActiveIn(view)) return nullptr;
  TWidget2D* receivers[2];
  if (GetReceivers(receivers, view) != 2) return nullptr;
  for (TWidget2D* receiver : receivers) {
    if (!receiver || receiver->GetFilterMode() == 4) continue;
    double a[2], b[2];
    if (GetScoutLine(view, receiver, a, b, kBorderKind) && (Near(pos, a) || Near(pos, b))) return receiver;
  }
  return nullptr;
}

// Finds the plane whose line runs under the mouse, between its two rotation points. It also
// changes state: each call rewrites hoveredLine and hoverChanged, so a call that finds nothing, or
// one with Control held, clears the highlight.
TWidget2D* TCoordinateSystem::HitTestLineStub(const double pos[2], TWidget2D* view, bool controlHeld) {
  const int before = hoveredLine;
  hoveredLine = 0;
  hoverChanged = false;
  TWidget2D* hit = nullptr;
  if (view && layoutType == kLayoutLines && !controlHeld) {
    // For each view the two other planes, in a fixed order; the hovered-line code names the plane.
    int order[2] = {CORONAL, SAGITTAL};
    // An axial view tests coronal then sagittal, a coronal view axial then sagittal, a sagittal
    // view axial then coronal. Where the lines cross, the first in this order wins.
    if (view->GetImageType() == CORONAL) order[0] = AXIAL;
    if (view->GetImageType() == SAGITTAL) order[0] = AXIAL, order[1] = CORONAL;
    for (int imageType : order) {
      TWidget2D* other = CurrentWidget(PaneOfType(imageType));
      double a[2], b[2];
      if (!other || other == view || !GetScoutLine(view, other, a, b, kRotationKind)) continue;
      if (PointNearSegment2D(a, b, pos)) {
        hoveredLine = imageType == CORONAL ? 1 : imageType == SAGITTAL ? 2 : 3;
        hit = other;
        break;
      }
    }
  }
  // Compared after the search, so that moving along the same line reports no change and MouseMove
  // can skip the repaint.
  hoverChanged = hoveredLine != before;
  return hit;
}

// Turns a handle code back into a screen point; handle 3 is end b of the second receiver. The kind
// chooses between the rotation points and the border points of that line. The point is left
// untouched on failure.
bool TCoordinateSystem::GetRotationHandlePoint(TWidget2D* view, double point[2], int handle, int kind) {
  if (handle < 0 || handle > 3) return false;
  TWidget2D* receivers[2];
  if (GetReceivers(receivers, view) != 2) return false;
  double a[2], b[2];
  if (!GetScoutLine(view, receivers[handle / 2], a, b, kind)) return false;
  const double* chosen = handle % 2 == 0 ? a : b;
  point[0] = chosen[0];
  point[1] = chosen[1];
  return true;
}

// Finds the end of the rotating line that is nearer to the mouse now, since the end grabbed at the
// press need not be the nearer one after a turn. The receiver stays the same: with rotationHandle
// 3 and the mouse nearer to end a, the result is 2. A tie goes to end a.
int TCoordinateSystem::GetRotationStartPoint(TWidget2D* view, double point[2]) {
  if (rotationHandle < 0 || rotationHandle > 3) return -1;
  TWidget2D* receivers[2];
  if (GetReceivers(receivers, view) != 2) return -1;
  double a[2], b[2];
  if (!GetScoutLine(view, receivers[rotationHandle / 2], a, b, kRotationKind)) return -1;
  const double da = std::hypot(a[0] - mousePosition[0], a[1] - mousePosition[1]);
  const double db = std::hypot(b[0] - mousePosition[0], b[1] - mousePosition[1]);
  const bool first = da <= db;
  point[0] = first ? a[0] : b[0];
  point[1] = first ? a[1] : b[1];
  return (rotationHandle / 2) * 2 + (first ? 0 : 1);
}

// Line ends are tested before rotation handles, so they win where both are in reach. The lines
// themselves are not tested here; MousePress looks for them.
int TCoordinateSystem::FindPoint(const double pos[2], TWidget2D* widget) {
  if (!IsActiveIn(widget) || (layoutType == 15 && widget->GetImageType() == AXIAL)) return kNoHit;
  if (HitTestExtra(pos, widget) >= 0) return 1;
  if (HitTestLineHandle(pos, widget)) return 2;
  if (HitTestRotationHandle(pos, widget) >= 0) return 3;
  return kNoHit;
}

// ---- the mouse -------------------------------------------------------------------------------------

int TCoordinateSystem::MousePress(QMouseEvent* event, TWidget2D* widget) {
  if (!event || !IsActiveIn(widget)) return 0;
  const double pos[2] = {static_cast<double>(event->pos().x()), static_cast<double>(event->pos().y())};
  dragStart[0] = mousePosition[0] = pos[0];
  dragStart[1] = mousePosition[1] = pos[1];
  if (HitTestCenter(pos, widget)) {
    widget->setCursor(Qt::SizeAllCursor);
    ShowStatusText(kStateMoveCentre);
    SetState(kStateMoveCentre);
    centreDrag = true;
    return 1;
  }
  centreDrag = false;
  // A double click does not return here: a handle or line found below still replaces this state.
  if (event->type() == QEvent::MouseButtonDblClick) SetState(kStateMoveCentre);
  GlobalLog(QStringLiteral("START TCoordinateSystem::MousePress"));
  if (interactionMode == kStateRotationArmed) {
    // ArmRotation sets the armed state itself, so the rotating state has to be set after it. This
    // path needs no handle under the mouse.
    ArmRotation(pos, widget);
    SetState(kStateRotating);
    rotatingView = widget;
    SetLowResolution(1);
    return 1;
  }
  rotationHandle = HitTestRotationHandle(pos, widget);
  if (rotationHandle >= 0) {
    // Keeps the handle's place at the press as the fixed side of the arc that DrawRotationArc
    // paints.
    GetRotationHandlePoint(widget, rotationStart, rotationHandle, kRotationKind);
    SetState(kStateRotating);
    rotatingView = widget;
    crossSectionAngle = 0;
    SetLowResolution(1);
    return 1;
  }
  grabbedView = HitTestLineStub(pos, widget, event->modifiers() & Qt::ControlModifier);
  // Tested before the grabbed line, so a left press in a CPR view moves the centre whatever line
  // lies under it.
  if (event->button() == Qt::LeftButton && widget->GetImageType() == CPR) {
    widget->setCursor(Qt::SizeAllCursor);
    ShowStatusText(kStateMoveCentre);
    SetState(kStateMoveCentre);
    centreDrag = true;
    return 1;
  }
  if (grabbedView) {
    PrepareSliceDrag(widget);
    SetLowResolution(1);
    SetState(kStateDragSlice);
    crossSectionAngle = 0;
    return 1;
  }
  // Nothing was hit, so the press is reported as not taken and the centre stays where it is.
  if (HitTestExtra(pos, widget) < 0) {
    GlobalLog(QStringLiteral("END TCoordinateSystem::MousePress NULL"));
    return 0;
  }
  double point[3];
  WorldAt(widget, pos, point);
  SetCenterPoint(point, widget);
  SetLowResolution(1);
  SetState(kStateMoveCentre);
  RedrawPanes();
  return 1;
}

// Continues the drag of the current state. In any other state it treats the move as hovering, and
// sets the cursor and the highlighted line.
int TCoordinateSystem::MouseMove(QMouseEvent* event, TWidget2D* widget) {
  if (!event || !IsActiveIn(widget)) return 0;
  const double pos[2] = {static_cast<double>(event->pos().x()), static_cast<double>(event->pos().y())};
  mousePosition[0] = pos[0];
  mousePosition[1] = pos[1];
  // Moving the centre may destroy the widget; the guarded pointer turns null then and is checked
  // before the widget is used again.
  const QPointer<TWidget2D> alive(widget);
  switch (interactionMode) {
    case kStateRotating: {
      // Without the left button the cross does not turn, but dragStart still follows the mouse, so
      // a later drag begins from the latest position and does not jump.
      if (event->buttons() & Qt::LeftButton) {
        double p0[3], p1[3];
        WorldAt(widget, dragStart, p0);
        WorldAt(widget, pos, p1);
        RotateByDrag(p0, p1, widget);
      }
      dragStart[0] = pos[0];
      dragStart[1] = pos[1];
      ShowStatusText(kStateRotating);
      RedrawPanes();
      return 1;
    }
    case kStateScrollSlice:
      // The drag is applied in increments of whole pixels. From y = 100 to y = 107 the step is 7,
      // and dragStart then moves to 107 so that these pixels are not counted twice.
      ScrollSlice(static_cast<int>(pos[1] - dragStart[1]), widget);
      dragStart[0] = pos[0];
      dragStart[1] = pos[1];
      ShowStatusText(kStateScrollSlice);
      RedrawPanes();
      return 1;
    case kStateDragSlice:
      DragSlice(pos, widget);
      dragStart[0] = pos[0];
      dragStart[1] = pos[1];
      ShowStatusText(kStateDragSlice);
      RedrawPanes();
      return 1;
    case kStateMoveCentre: {
      double point[3];
      WorldAt(widget, pos, point);
      SetCenterPoint(point, widget);
      if (alive && ViewServices().HasCPRView()) {
        KeepCenterVisible(widget);
        RecenterViews();
      }
      RedrawPanes();
      return 1;
    }
    default:
      break;
  }
  // Hovering tests the rotation handles first, as MousePress does, so the cursor announces the
  // drag that a press would start.
  if (HitTestRotationHandle(pos, widget) >= 0) {
    widget->setCursor(RotateCursor());
    ShowStatusText(kStateRotating);
    return 1;
  }
  if (TWidget2D* receiver = HitTestLineHandle(pos, widget)) {
    // The resize cursor follows the normal of the plane whose line is under the mouse, the
    // direction in which that plane is moved.
    double normal[3];
    receiver->GetNormal(normal);
    SetResizeCursor(widget, normal);
    ShowStatusText(kStateScrollSlice);
    return 1;
  }
  if (HitTestExtra(pos, widget) >= 0 || HitTestCenter(pos, widget)) {
    widget->setCursor(Qt::SizeAllCursor);
    ShowStatusText(kStateMoveCentre);
    // These returns come before HitTestLineStub, which would otherwise clear the highlight, so it
    // is cleared by hand.
    if (hoveredLine) ClearHoverLine();
    return 1;
  }
  // Off the lines and without Control the state falls back to idle, which also ends an armed
  // rotation. With Control held the state is kept, so a rotation armed by MouseUp survives until
  // the next press.
  const bool control = event->modifiers() & Qt::ControlModifier;
  if (!HitTestLineStub(pos, widget, control) && !control) {
    dragStart[0] = pos[0];
    dragStart[1] = pos[1];
    SetState(kStateIdle);
  }
  // Set by the HitTestLineStub call above. A repaint is needed just when another line, or none, is
  // highlighted.
  if (!hoverChanged) return 0;
  RedrawPanes();
  return 1;
}

int TCoordinateSystem::MouseUp(QMouseEvent* event, TWidget2D* widget) {
  GlobalLog(QStringLiteral("START TCoordinateSystem::MouseUp"));
  if (!event || !IsActiveIn(widget)) return 0;
  const double pos[2] = {static_cast<double>(event->pos().x()), static_cast<double>(event->pos().y())};
  mousePosition[0] = pos[0];
  mousePosition[1] = pos[1];
  switch (interactionMode) {
    case kStateRotating: {
      double p0[3], p1[3];
      WorldAt(widget, dragStart, p0);
      WorldAt(widget, pos, p1);
      // Applies the remaining turn from the last move to the release point.
      RotateByDrag(p0, p1, widget);
      dragStart[0] = pos[0];
      dragStart[1] = pos[1];
      SetLowResolution(0);
      // Releasing with Control held arms the next rotation. This case returns by itself because
      // the shared end below would set the state to idle again.
      SetState(event->modifiers() & Qt::ControlModifier ? kStateRotationArmed : kStateIdle);
      rotatingView = nullptr;
      rotationHandle = -1;
      RenderThreeD();
      RedrawPanes();
      return 1;
    }
    case kStateDragSlice:
    case kStateScrollSlice:
      dragStart[0] = pos[0];
      dragStart[1] = pos[1];
      SetLowResolution(0);
      rotationHandle = -1;
      break;
    case kStateMoveCentre: {
      SetLowResolution(0);
      if (TItem3DCollection* items = PlannerServices().GetItem3DCollection()) {
        // Moving the centre drops the selected item, and the selection change is announced just
        // when there was one.
        if (items->GetSelectedIndex() >= 0) {
          items->DeselectAll();
          PlannerServices().onSelectionChange();
        }
      }
      ResetCoronalSlider();
      double point[3];
      WorldAt(widget, pos, point);
      // Guards against the widget being destroyed by SetCenterPoint. Layout 10 passes the guarded
      // pointer on, which is null in that case.
      const QPointer<TWidget2D> alive(widget);
      SetCenterPoint(point, widget);
      if (layoutType == 10) {
        KeepCenterVisible(alive);
        RecenterViews();
      } else if (ViewServices().HasCPRView()) {
        KeepCenterVisible(nullptr);
        RecenterViews();
      }
      break;
    }
    default:
      // No drag was running, so the release is not taken and nothing is redrawn.
      return 0;
  }
  // Shared end of the slice and centre drags: the state is idle before the 3D view and the panes
  // are drawn.
  SetState(kStateIdle);
  RenderThreeD();
  RedrawPanes();
  return 1;
}

int TCoordinateSystem::MouseWheel(QWheelEvent* event, TWidget2D* widget) {
  if (!event || !IsActiveIn(widget)) return 0;
  const int delta = event->angleDelta().y();
  // Just the direction of the wheel counts: 120 and 240 both give 1, and -120 gives -1. A zero
  // delta scrolls by 0 and is still reported as taken.
  ScrollSlice((delta > 0) - (delta < 0), widget);
  return 1;
}

// Prepares a centre drag without moving the centre yet; MouseMove and MouseUp do that. A left
// press on a strip is also reported as taken, though it changes no state.
int TCoordinateSystem::DefaultMousePress(QMouseEvent* event, TWidget2D* widget) {
  if (!event || !IsActiveIn(widget)) return 0;
  GlobalLog(QStringLiteral("START TCoordinateSystem::DefaultMousePress"));
  // The other buttons stay the view's (zoom, pan, menus).
  if (event->button() != Qt::LeftButton) return 0;
  TPresenterWindow* pane = WindowOf(widget);
  // A strip of sections does not move the centre from a plain press.
  if (pane && pane->GetWidget2DCount() == 1) {
    const double pos[2] = {static_cast<double>(event->pos().x()), static_cast<double>(event->pos().y())};
    dragStart[0] = mousePosition[0] = pos[0];
    dragStart[1] = mousePosition[1] = pos[1];
    rotationHandle = HitTestRotationHandle(pos, widget);
    SetLowResolution(1);
    ResetCoronalSlider();
    SetState(kStateMoveCentre);
  }
  GlobalLog(QStringLiteral("END TCoordinateSystem::DefaultMousePress"));
  return 1;
}

// Shows the position and intensity under the mouse in the status line, and scrolls first if a
// scroll drag is running.
int TCoordinateSystem::DefaultMouseMove(QMouseEvent* event, TWidget2D* widget) {
  if (!event || !IsActiveIn(widget)) return 0;
  const double pos[2] = {static_cast<double>(event->pos().x()), static_cast<double>(event->pos().y())};
  if (interactionMode == kStateScrollSlice) {
    ScrollSlice(static_cast<int>(pos[1] - dragStart[1]), widget);
    dragStart[0] = mousePosition[0] = pos[0];
    dragStart[1] = mousePosition[1] = pos[1];
  }
  QString text = QStringLiteral("Out of image");
  TPresenter2D* presenter = widget->GetPresenter();
  T2DProvider* provider = widget->GetProvider();
  if (presenter && provider) {
    const double value = presenter->GetValueAt(pos);
    // A value one above the volume maximum marks a point without data. With a maximum of 4095, a
    // result of 4096 keeps the text "Out of image".
    if (value != provider->GetVolumeMaximum() + 1) {
      double model[3], world[3];
      WorldAt(widget, pos, model);
      // The model coordinates are copied first, so they are shown unchanged when no raw data is
      // there to convert them.
      for (int i = 0; i < 3; ++i) world[i] = model[i];
      if (xRawDataGlobal) xRawDataGlobal->ModelToWorld(model, world);
      text = QStringLiteral("Intensity at (%1,%2,%3)=%4")
                 .arg(world[0], 0, 'f', 1)
                 .arg(world[1], 0, 'f', 1)
                 .arg(world[2], 0, 'f', 1)
                 .arg(value, 0, 'g', 6);
    }
  }
  widget->setCursor(Qt::ArrowCursor);
  TPlannerServices& services = PlannerServices();
  services.ShowStatusMessage(QStringLiteral("Left button=Change MPR origin, Right button=Zoom, Middle button=Pan"));
  services.ShowStatusMessage(text);
  // Not taken: hovering must not make the cross the collection's active control.
  return 0;
}

// ---- the plain placing gestures (the panoramic frame builds on them) ------------------------------------

int TCoordinateSystem::PlacePress(QMouseEvent* event, TWidget2D* widget) {
  // The comparison asks for the left button alone; a second held button or one of the three
  // modifiers refuses the gesture.
  if (!event || !IsPlaneView(widget) || event->buttons() != Qt::LeftButton ||
      event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) {
    return 0;
  }
  dragStart[0] = mousePosition[0] = event->localPos().x();
  dragStart[1] = mousePosition[1] = event->localPos().y();
  dragMode = kDragPlace;
  interactionMode = kDragPlace;
  return 1;
}

// Just records the mouse. The position is set once, on release, by PlaceUp.
int TCoordinateSystem::PlaceMove(QMouseEvent* event, TWidget2D*) {
  if (!event || dragMode == 0) return 0;
  mousePosition[0] = event->localPos().x();
  mousePosition[1] = event->localPos().y();
  return 1;
}

int TCoordinateSystem::PlaceUp(QMouseEvent* event, TWidget2D* widget) {
  if (dragMode == 0) return 0;
  // Read before ClearDrag, which runs first so that the gesture ends even when the event or the
  // widget is missing and no position can be set.
  const int ended = dragMode;
  ClearDrag();
  if (ended == kDragPlace && event && widget) {
    double point[3];
    widget->ScreenToWorld(event->localPos().x(), event->localPos().y(), point);
    // SetPosition may destroy the widget, so it is redrawn through this check.
    const QPointer<TWidget2D> alive(widget);
    SetPosition(point, widget);
    if (alive) widget->Draw(0);
  }
  return 1;
}

int TCoordinateSystem::StepWheel(QWheelEvent* event, TWidget2D* widget) {
  if (!event || !IsPlaneView(widget)) return 0;
  const int delta = event->angleDelta().y();
  const int sign = (delta > 0) - (delta < 0);
  // Unlike MouseWheel, a zero delta is not taken here.
  if (sign == 0) return 0;
  double normal[3];
  widget->GetNormal(normal);
  // The step length belongs to the volume and depends on the view's normal; without a volume it is
  // 1.0. With a step of 0.5, a wheel delta of -120 moves the slice by -0.5.
  const double step = xRawDataGlobal ? xRawDataGlobal->DirectionStepLength(normal) : 1.0;
  MoveSlice(sign * step, widget);
  return 1;
}

// ---- rotation mode ---------------------------------------------------------------------------------------

void TCoordinateSystem::ArmRotation(const double screenPos[2], TWidget2D* view) {
  // The drag points are stored even without a view, but arming needs one for its cursor and
  // redraw.
  dragStart[0] = mousePosition[0] = screenPos[0];
  dragStart[1] = mousePosition[1] = screenPos[1];
  if (!view) return;
  view->setCursor(RotateCursor());
  SetState(kStateRotationArmed);
  view->Draw(0);
}

void TCoordinateSystem::EnterRotationMode(const QPoint& position, TWidget2D* widget) {
  const double pos[2] = {static_cast<double>(position.x()), static_cast<double>(position.y())};
  ArmRotation(pos, widget);
}

// Moves just the mouse position; dragStart keeps its last value.
void TCoordinateSystem::LeaveRotationMode(const QPoint& position, TWidget2D*) {
  mousePosition[0] = position.x();
  mousePosition[1] = position.y();
  ClearDrag();
}

// Ends a gesture completely, with the view and handle it used, so that no arc or grabbed line
// outlives it.
void TCoordinateSystem::ClearDrag() {
  SetState(kStateIdle);
  rotatingView = nullptr;
  grabbedView = nullptr;
  rotationHandle = -1;
}

// Puts both drag points at the given position and returns to idle, but unlike ClearDrag keeps
// rotatingView, grabbedView and rotationHandle.
void TCoordinateSystem::CancelDrag(const double screenPos[2]) {
  dragStart[0] = mousePosition[0] = screenPos[0];
  dragStart[1] = mousePosition[1] = screenPos[1];
  SetState(kStateIdle);
}
