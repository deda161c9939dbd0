/*
 * Shows the clipping box of the 3D window as two vertical and two horizontal lines in the 2D views
 * and lets the user drag them. The box itself lives in the render window and is read from there
 * for each drawing, hit test and drag step. FindPoint records which line was hit in handleAxis and
 * dragMaxCorner, and DragBoxEdge relies on both. Changes go through ForEachWindow, so a second
 * window follows the main one.
 */
#include "TClippPlanes.h"

#include "IndicatorViews.h"
#include "PlannerGlobals.h"
#include "TImageType.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "TWidget2D.h"
#include "VectorFunctions.h"

#include <QMouseEvent>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPick = 8.0;

// Without a loaded volume the extent is zero, and the box corners are then clamped to the origin.
void ModelExtent(double extent[3]) {
  extent[0] = extent[1] = extent[2] = 0;
  if (xRawDataGlobal) xRawDataGlobal->GetModelExtent(extent);
}

}  // namespace

TClippPlanes::TClippPlanes() { TClippPlanes::Reset(); }

TClippPlanes::~TClippPlanes() = default;

void TClippPlanes::Reset() {
  TControl3D::Reset();
  type = _CLIPPING_PLANES;
  name = "Clipping Planes";
  dragMaxCorner = 0;
  handleAxis = 0;
  secondWindow = nullptr;
}

// Asks for the 3D pane first; without one there is no box to work on, and drawing, picking and
// dragging all do nothing.
TRenderWindow* TClippPlanes::GetBoxWindow() const {
  TPlannerServices& services = PlannerServices();
  return services.Get3DPresenterWindow() ? services.GetRenderWindow() : nullptr;
}

void TClippPlanes::ForEachWindow(const std::function<void(TRenderWindow*)>& apply) {
  TRenderWindow* main = GetBoxWindow();
  if (main) apply(main);
  // The comparison keeps a window registered as both main and second from being changed and
  // rendered twice.
  if (secondWindow && secondWindow != main) apply(secondWindow);
}

int TClippPlanes::ActiveIn(TWidget2D* view) { return indicators::IsActiveIn(*this, view) ? 1 : 0; }

// The names refer to the box corners, not to screen order: depending on the view's axes, screenMax
// may lie left of or above screenMin. In a volume 100 long, a box from -5 to 120 is shown from 0
// to 100. The clamping works on local copies and leaves the window's box alone.
bool TClippPlanes::ProjectedCorners(TWidget2D* view, double screenMax[2], double screenMin[2]) const {
  TRenderWindow* window = GetBoxWindow();
  if (!window || !view) return false;
  double boxMin[3], boxMax[3], extent[3];
  window->GetClippingBox(boxMin, boxMax);
  ModelExtent(extent);
  // A corner outside the volume shows at the volume's border.
  for (int k = 0; k < 3; ++k) {
    boxMin[k] = std::clamp(boxMin[k], 0.0, extent[k]);
    boxMax[k] = std::clamp(boxMax[k], 0.0, extent[k]);
  }
  view->WorldToScreen(boxMax, screenMax);
  view->WorldToScreen(boxMin, screenMin);
  return true;
}

void TClippPlanes::Draw(TWidget2D* widget, TPresenterWindow*) { DrawSender(widget); }

void TClippPlanes::DrawSender(TWidget2D* view) {
  if (!ActiveIn(view) || view->GetImageType() == CPR) return;
  double sMax[2], sMin[2];
  if (!ProjectedCorners(view, sMax, sMin)) return;
  const double w = view->width(), h = view->height();
  view->DrawScreenLine(0, sMax[1], w, sMax[1], color, 1);
  view->DrawScreenLine(0, sMin[1], w, sMin[1], color, 1);
  view->DrawScreenLine(sMax[0], 0, sMax[0], h, color, 1);
  view->DrawScreenLine(sMin[0], 0, sMin[0], h, color, 1);
  // The fill, clipped to the view.
  const auto clampX = [&](double x) { return std::clamp(x, 0.0, w - 1); };
  // The lines may lie outside the view, but the fill must end at its border, so each corner is
  // limited to the last pixel.
  const auto clampY = [&](double y) { return std::clamp(y, 0.0, h - 1); };
  QPolygonF fill;
  fill << QPointF(clampX(sMax[0]), clampY(sMax[1])) << QPointF(clampX(sMin[0]), clampY(sMax[1]))
       << QPointF(clampX(sMin[0]), clampY(sMin[1])) << QPointF(clampX(sMax[0]), clampY(sMin[1]));
  QColor translucent = color;
  // Integer division: an opaque colour with alpha 255 gives a fill with alpha 25.
  translucent.setAlpha(color.alpha() / 10);
  view->DrawPolygon(fill, 0, true, false, translucent, false);
}

int TClippPlanes::FindPoint(const double pos[2], TWidget2D* widget) {
  if (!pos || !ActiveIn(widget) || widget->GetImageType() == CPR) return kNoHit;
  double sMax[2], sMin[2];
  if (!ProjectedCorners(widget, sMax, sMin)) return kNoHit;
  const struct {
    int axis;
    int maxCorner;
    double distance;
  } tests[] = {{1, 1, std::abs(pos[0] - sMax[0])},
               {1, 0, std::abs(pos[0] - sMin[0])},
               {2, 1, std::abs(pos[1] - sMax[1])},
               {2, 0, std::abs(pos[1] - sMin[1])}};
  for (const auto& test : tests) {
    if (test.distance < kPick) {
      handleAxis = test.axis;
      dragMaxCorner = test.maxCorner;
      return test.axis;
    }
  }
  return kNoHit;
}

// Answers just yes or no. The even entries of the list belong to the maximum corner, which is how
// dragMaxCorner follows from the index; handleAxis is left as it was.
int TClippPlanes::HitTest(const double pos[2], TWidget2D* widget) {
  if (!pos || !ActiveIn(widget)) return 0;
  double sMax[2], sMin[2];
  if (!ProjectedCorners(widget, sMax, sMin)) return 0;
  const double distances[4] = {std::abs(pos[0] - sMax[0]), std::abs(pos[0] - sMin[0]),
                               std::abs(pos[1] - sMax[1]), std::abs(pos[1] - sMin[1])};
  for (int i = 0; i < 4; ++i) {
    if (distances[i] < kPick) {
      dragMaxCorner = i % 2 == 0 ? 1 : 0;
      return 1;
    }
  }
  return 0;
}

void TClippPlanes::StartDrawing() { interactionMode = kModeDrawing; }

void TClippPlanes::FinishDrawing() { interactionMode = kModeIdle; }

int TClippPlanes::MousePress(QMouseEvent* event, TWidget2D* widget) {
  if (!event || !enabled || !widget || widget->GetImageType() == IMAGE_3D) return 0;
  dragStart[0] = mousePosition[0] = std::round(event->localPos().x());
  dragStart[1] = mousePosition[1] = std::round(event->localPos().y());
  if (FindPoint(mousePosition, widget) > 0) {
    interactionMode = kDragEdge;
    return 1;
  }
  // A press away from the lines also ends whatever mode was set before, including the one from
  // StartDrawing.
  interactionMode = kModeIdle;
  return 0;
}

int TClippPlanes::MouseMove(QMouseEvent* event, TWidget2D* widget) {
  if (!event || !enabled || !widget || widget->GetImageType() == IMAGE_3D || widget->GetImageType() == CPR)
    return 0;
  mousePosition[0] = std::round(event->localPos().x());
  mousePosition[1] = std::round(event->localPos().y());
  // While dragging, FindPoint is not called, so the grabbed line stays the same even when the
  // mouse crosses another one.
  if (interactionMode == kDragEdge) {
    DragBoxEdge(mousePosition, widget);
    ShowStatusText(kDragEdge);
    UpdateViewWidgets();
    return 1;
  }
  const int hit = FindPoint(mousePosition, widget);
  if (hit == 1) {
    widget->setCursor(Qt::SizeHorCursor);
  } else if (hit == 2) {
    widget->setCursor(Qt::SizeVerCursor);
  } else {
    return 0;
  }
  ShowStatusText(kDragEdge);
  return 1;
}

int TClippPlanes::MouseUp(QMouseEvent*, TWidget2D* widget) {
  if (!enabled || !widget || widget->GetImageType() == IMAGE_3D || widget->GetImageType() == CPR) return 0;
  if (!GetBoxWindow() || interactionMode != kDragEdge) return 0;
  interactionMode = kModeIdle;
  // The drag steps used interactive renders; the end of the drag replaces them with a high-quality
  // one in each window.
  ForEachWindow([](TRenderWindow* window) { window->RenderHighQuality(); });
  return 1;
}

void TClippPlanes::DragBoxEdge(const double pos[2], TWidget2D* view) {
  TRenderWindow* window = GetBoxWindow();
  if (!window || !view || !pos) return;
  double extent[3];
  ModelExtent(extent);
  double now[3], before[3];
  view->ScreenToWorld(pos[0], pos[1], now);
  view->ScreenToWorld(dragStart[0], dragStart[1], before);
  // The drag works in steps: each call moves the box by the way since the last one. The old
  // position must be converted before it is overwritten here, or the motion would always be zero.
  dragStart[0] = pos[0];
  dragStart[1] = pos[1];
  // A vertical line moves along the view's X axis: the motion without its part along Y.
  double across[3];
  if (handleAxis == 1) {
    view->GetYAxis(across);
  } else {
    view->GetXAxis(across);
  }
  const double lengthAcross = Norm(across);
  // Written as a negated comparison so that a NaN length is refused too, before it is used as a
  // divisor.
  if (!(lengthAcross > 1e-9)) return;
  double motion[3];
  for (int k = 0; k < 3; ++k) motion[k] = now[k] - before[k];
  // Dividing by the squared length makes the projection right for an axis that is not unit length.
  // For a vertical line with the Y axis (0, 2, 0) and a motion of (3, 4, 0), along is 2 and (3, 0,
  // 0) remains.
  const double along = Dot(motion, across) / (lengthAcross * lengthAcross);
  for (int k = 0; k < 3; ++k) motion[k] -= along * across[k];
  if (!(Norm(motion) > 1e-5)) return;

  double boxMin[3], boxMax[3];
  window->GetClippingBox(boxMin, boxMax);
  for (int k = 0; k < 3; ++k) {
    if (dragMaxCorner) {
      // The moved corner stops at the opposite corner and at the volume's border, so the box
      // cannot turn inside out. With the minimum at 20, the maximum at 50 and an extent of 100, a
      // motion of -40 ends at 20 and one of +80 at 100. All three components are handled because
      // an oblique view's axis can have a part in each.
      const double v = std::max({boxMin[k], boxMax[k] + motion[k], 0.0});
      boxMax[k] = std::min(v, extent[k]);
    } else {
      const double v = std::max(std::min(boxMax[k], boxMin[k] + motion[k]), 0.0);
      boxMin[k] = std::min(v, extent[k]);
    }
  }
  // The new box was computed from the main window's box and is written to both windows, which
  // brings the second one into line with the main one.
  ForEachWindow([&](TRenderWindow* target) {
    target->SetClippingBox(1, boxMin, boxMax);
    target->RenderInteractive();
  });
}

// Sets the box to the whole volume, from the origin to the model extent, and passes the switch as
// on. It requests no render itself.
void TClippPlanes::ResetViews() {
  if (!GetBoxWindow()) return;
  double extent[3];
  ModelExtent(extent);
  const double origin[3] = {0, 0, 0};
  ForEachWindow([&](TRenderWindow* window) { window->SetClippingBox(1, origin, extent); });
}

void TClippPlanes::SetEnabled(int value) {
  // Only a switch of the control switches the box: a box the 3D view's own crop widget turned
  // on stays on while the control stays off.
  const bool changed = (value != 0) != (enabled != 0);
  TControl3D::SetEnabled(value);
  if (!changed) return;
  ForEachWindow([value](TRenderWindow* window) {
    window->SetClippingBox(value, nullptr, nullptr);
    window->RenderProgressive();
  });
}

void TClippPlanes::ShowStatusText(int mode) {
  if (mode == kDragEdge) PlannerServices().ShowStatusMessage(tr("Clip planes object move"));
}
