/*
 * Places, shows and drags the 3D view's camera and its focal point from the 2D views. During a
 * placement the two control points hold the picks: the first press sets both, its release advances
 * the state, mouse moves carry point 1, and the next press hands both to the render window.
 * Outside a placement, drawing, hit tests and drags ask the render window for the camera each
 * time, so no second copy has to be kept in step. Drags render at interactive quality and the
 * release asks for high quality.
 */
#include "TFlyCamera.h"

#include "PlaneFunctions.h"
#include "TBitmap.h"
#include "TImageType.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TPresenterWindow.h"
#include "TRenderWindow.h"
#include "TWidget2D.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <cmath>

namespace {

constexpr int kCameraPoints = 2;

// One test covers three coordinates: a NaN or an infinity in any of them makes the sum non-finite,
// since even infinity plus minus infinity is NaN. A null pointer counts as not finite.
bool Finite3(const double* p) { return p && std::isfinite(p[0] + p[1] + p[2]); }

QString Hotspot(const char* name) {
  return QCoreApplication::applicationDirPath() + "/../Resources/hotspots/" + name;
}

}  // namespace

TFlyCamera::TFlyCamera() { TFlyCamera::Reset(); }

TFlyCamera::~TFlyCamera() = default;

void TFlyCamera::Reset() {
  TControl3D::Reset();
  pointCapacity = kCameraPoints;
  // Ends at two points or at the first failed allocation, so a failure cannot loop forever.
  while (pointCount < kCameraPoints && AllocatePoint()) {
  }
  type = _FLY_CAMERA;
  // Set directly, because SetEnabled(0) would also act on the render window and request renders.
  enabled = 0;
  placementView = nullptr;
}

TRenderWindow* TFlyCamera::Window() const { return PlannerServices().GetRenderWindow(); }

TWidget2D* TFlyCamera::GetPlacementView() const { return placementView; }

// Switching on merely stores the flag; FinishDrawing and SetCameraAndTarget start the flying once
// the camera stands. In parallel projection, or without a 3D view, switching off changes the flag
// and nothing else.
void TFlyCamera::SetEnabled(int value) {
  enabled = value;
  TRenderWindow* window = Window();
  if (value == 0 && window && !window->IsParallelProjection()) {
    window->SetFlyMode(false);
    window->RenderHighQuality();
    PlannerServices().Request3DPresenterRender();
  }
}

// ---- drawing and hit tests -------------------------------------------------------------------

void TFlyCamera::DrawCameraAndTarget(const double camera[2], const double target[2], TWidget2D* view) {
  TBitmap* bitmap = view->GetBitmap();
  if (!bitmap) return;
  bitmap->DrawTintedIcon(camera[0], camera[1], Hotspot("H02.png"), QColor(Qt::blue));
  bitmap->DrawTintedIcon(target[0], target[1], Hotspot("H04.png"), QColor(Qt::green));
  QColor line(Qt::green);
  line.setAlpha(50);
  bitmap->DrawLine(camera[0], camera[1], target[0], target[1], line, true, 1, Qt::SolidLine);
}

// The source of the two positions depends on the state: nothing is drawn before the first click is
// complete, the picked points are drawn while the target is chosen, and the render window's camera
// is drawn otherwise.
void TFlyCamera::Draw(TWidget2D* view, TPresenterWindow*) {
  if (!enabled || !view || !visible || interactionMode == kModeDrawing) return;
  double camera[2], target[2];
  if (interactionMode == kModeTarget) {
    // While the target is placed the picked points show in the views of the registered panes.
    TPresenterWindow* pane = WindowOf(view);
    if (!pane || !HasView(pane) || pane->GetWidget2D() != view) return;
    view->WorldToScreen(GetPointData(0), camera);
    view->WorldToScreen(GetPointData(1), target);
    DrawCameraAndTarget(camera, target, view);
    return;
  }
  TRenderWindow* window = Window();
  if (view->GetImageType() == IMAGE_3D || !window) return;
  double position[3], focal[3];
  window->GetCameraPosition(position);
  window->GetCameraFocalPoint(focal);
  view->WorldToScreen(position, camera);
  view->WorldToScreen(focal, target);
  DrawCameraAndTarget(camera, target, view);
}

// Uses the same world-to-screen projection as Draw, so the area that reacts is the icon the user
// sees.
bool TFlyCamera::HitCamera(const double pos[2], TWidget2D* view) {
  TRenderWindow* window = Window();
  if (!window) return false;
  double position[3], screen[2];
  window->GetCameraPosition(position);
  view->WorldToScreen(position, screen);
  return IsWithinPickDistance(pos, screen) != 0;
}

bool TFlyCamera::HitTarget(const double pos[2], TWidget2D* view) {
  TRenderWindow* window = Window();
  if (!window) return false;
  double focal[3], screen[2];
  window->GetCameraFocalPoint(focal);
  view->WorldToScreen(focal, screen);
  return IsWithinPickDistance(pos, screen) != 0;
}

int TFlyCamera::FindPoint(const double pos[2], TWidget2D* view) {
  if (!enabled || !pos || !view || view->GetImageType() == IMAGE_3D) return kNoHit;
  // Both icons give the same answer; MousePress repeats the two tests to learn which one was hit.
  return HitCamera(pos, view) || HitTarget(pos, view) ? 1 : kNoHit;
}

void TFlyCamera::ShowStatusText(int mode) {
  const char* text = nullptr;
  switch (mode) {
    case kModeMoveCamera: text = QT_TRANSLATE_NOOP("TFlyCamera", "Move the Camera"); break;
    case kModeMovePoint: text = QT_TRANSLATE_NOOP("TFlyCamera", "Move Target Point"); break;
    case kModeDrawing: text = QT_TRANSLATE_NOOP("TFlyCamera", "Select the Position of the Camera"); break;
    case kModeTarget: text = QT_TRANSLATE_NOOP("TFlyCamera", "Select the Target Point"); break;
    default: return;
  }
  // The literals above are just marked for translation; tr looks them up here. An unknown mode has
  // already returned and leaves the current message standing.
  PlannerServices().ShowStatusMessage(tr(text));
}

// ---- placing the camera ----------------------------------------------------------------------

void TFlyCamera::PlaceCamera(const double target[3], const double position[3]) {
  TRenderWindow* window = Window();
  // Comes before the window test, so the control is on even when there is no 3D view to aim.
  SetEnabled(1);
  if (!window) return;
  window->SetCameraFocalPoint(target);
  window->SetCameraPosition(position);
  window->RenderInteractive();
  // Set once more: the first render may have reset the clipping range from the old camera.
  window->SetCameraFocalPoint(target);
  window->SetCameraPosition(position);
}

void TFlyCamera::FinishDrawing() {
  TRenderWindow* window = Window();
  // The state tells whether the first click was completed, so it is read before the base class
  // ends the drawing.
  if (interactionMode == kModeDrawing) {
    // No point was given: the placement is cancelled.
    enabled = 0;
    TControl3D::FinishDrawing();
    placementView = nullptr;
  } else {
    // The camera is placed before fly mode is switched on below, so the high-quality render
    // already shows the new position.
    PlaceCamera(GetPointData(1), GetPointData(0));
    TControl3D::FinishDrawing();
    RedrawViews();
    placementView = nullptr;
    if (window) {
      window->SetFlyMode(true);
      window->RenderHighQuality();
      PlannerServices().Request3DPresenterRender();
    }
  }
  PlannerServices().RefreshVisibleWindows();
}

void TFlyCamera::SetCameraAndTarget(const double target[3], const double position[3]) {
  // Refused before anything is written: a bad coordinate leaves the points, the camera and a
  // running placement as they were.
  if (!Finite3(target) || !Finite3(position)) return;
  for (int k = 0; k < 3; ++k) {
    points[0][k] = position[k];
    points[1][k] = target[k];
  }
  PlaceCamera(target, position);
  TControl3D::FinishDrawing();
  placementView = nullptr;
  if (TRenderWindow* window = Window()) {
    window->SetFlyMode(true);
    PlannerServices().Request3DPresenterRender();
  }
  PlannerServices().RefreshVisibleWindows();
}

void TFlyCamera::LookAt(const double point[3], const double direction[3]) {
  TRenderWindow* window = Window();
  if (!window || !Finite3(point) || !Finite3(direction)) return;
  const double length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                                  direction[2] * direction[2]);
  // Written as a negated comparison so that a NaN length is refused along with a zero one.
  if (!(length > 1e-12)) return;
  // Read before the setters below change the camera. With a distance of 200, the point (0, 0, 10)
  // and the direction (0, 0, 2), the length is 2 and the camera goes to (0, 0, 210).
  const double distance = window->GetCameraDistance();
  double position[3];
  for (int k = 0; k < 3; ++k) position[k] = point[k] + distance * direction[k] / length;
  window->SetCameraFocalPoint(point);
  window->SetCameraPosition(position);
  window->RenderInteractive();
}

// ---- mouse -----------------------------------------------------------------------------------

int TFlyCamera::MousePress(QMouseEvent* event, TWidget2D* view) {
  if (!event || !enabled || !view || view->GetImageType() == IMAGE_3D) return 0;
  const double pos[2] = {event->localPos().x(), event->localPos().y()};
  mousePosition[0] = dragStart[0] = pos[0];
  mousePosition[1] = dragStart[1] = pos[1];
  switch (interactionMode) {
    case kModeDrawing:
      if (event->button() == Qt::RightButton) {
        // The state is still kModeDrawing here, so this takes the cancelling branch of
        // FinishDrawing.
        FinishDrawing();
        RedrawViews();
        return 0;
      }
      // Both points start on the click, so point 1 is valid before the first mouse move. The state
      // stays as it is until MouseUp, which keeps the target from following while the button is
      // held.
      SetPoint(pos, view, 0);
      SetPoint(pos, view, 1);
      placementView = view;
      RedrawViews();
      return 1;
    case kModeTarget:
      // Point 1 is not set from this press; the target is where the last mouse move put it.
      FinishDrawing();
      return 0;
    default:
      break;
  }
  // The camera is tested first, so it wins where the two icons overlap.
  if (HitCamera(pos, view)) {
    view->setCursor(Qt::SizeAllCursor);
    interactionMode = kModeMoveCamera;
  } else if (HitTarget(pos, view)) {
    view->setCursor(Qt::SizeAllCursor);
    interactionMode = kModeMovePoint;
  } else {
    interactionMode = kModeIdle;
    return 0;
  }
  return 1;
}

int TFlyCamera::MouseMove(QMouseEvent* event, TWidget2D* view) {
  if (!event || !enabled || !view || view->GetImageType() == IMAGE_3D) return 0;
  const double pos[2] = {event->localPos().x(), event->localPos().y()};
  mousePosition[0] = pos[0];
  mousePosition[1] = pos[1];
  const int mode = interactionMode;
  // No view has taken the first click yet, so the prompt keeps asking for the camera position and
  // no point is touched.
  if (!placementView && (mode == kModeTarget || mode == kModeDrawing)) {
    ShowStatusText(kModeDrawing);
    return 1;
  }
  TRenderWindow* window = Window();
  if (mode == kModeTarget) {
    SetPoint(pos, view, 1);
    ShowStatusText(kModeTarget);
    RedrawViews();
    return 1;
  }
  // Without a 3D view a drag falls through to the hover tests, which then miss, and the move is
  // reported as unhandled.
  if ((mode == kModeMoveCamera || mode == kModeMovePoint) && window) {
    double world[3], viewNormal[3], moved[3];
    view->ScreenToWorld(pos[0], pos[1], world);
    view->GetNormal(viewNormal);
    // The move still counts as handled, but the camera keeps its last good position.
    if (!Finite3(world)) return 1;
    if (mode == kModeMoveCamera) {
      // The camera keeps its depth relative to the view: only its in-plane position follows.
      double position[3];
      window->GetCameraPosition(position);
      // In a view with the normal (0, 0, 1), a camera at (0, 0, 50) and the mouse over (10, 20, 5)
      // give (10, 20, 50).
      ProjectPointOnPlane(world, moved, viewNormal, position);
      window->SetCameraPosition(moved);
    } else {
      double focal[3];
      window->GetCameraFocalPoint(focal);
      ProjectPointOnPlane(world, moved, viewNormal, focal);
      window->SetCameraFocalPoint(moved);
      // Aiming in this view also makes its normal the camera's up direction, so the 3D view stands
      // upright to the slice in which the target is dragged.
      window->SetCameraViewUp(viewNormal, true);
    }
    window->RenderInteractive();
    RedrawViews();
    ShowStatusText(mode);
    return 1;
  }
  if (HitCamera(pos, view)) {
    view->setCursor(Qt::SizeAllCursor);
    ShowStatusText(kModeMoveCamera);
  } else if (HitTarget(pos, view)) {
    view->setCursor(Qt::SizeAllCursor);
    ShowStatusText(kModeMovePoint);
  } else {
    return 0;
  }
  return 1;
}

int TFlyCamera::MouseUp(QMouseEvent*, TWidget2D* view) {
  switch (interactionMode) {
    case kModeIdle:
      if (view) view->setCursor(Qt::ArrowCursor);
      return 0;
    case kModeMovePoint:
    case kModeMoveCamera:
      interactionMode = kModeIdle;
      if (view) view->setCursor(Qt::ArrowCursor);
      // The drag rendered at interactive quality; this replaces its last image.
      if (TRenderWindow* window = Window()) window->RenderHighQuality();
      return 0;
    case kModeTarget:
      FinishDrawing();
      return 0;
    case kModeDrawing:
      // The release of the first click is what opens the target step; from here MouseMove carries
      // point 1.
      interactionMode = kModeTarget;
      return 1;
    default:
      return 0;
  }
}
