/*
 * Marks thick-slab views in the other plane views and lets the user drag a slab's thickness there.
 * Drawing and hit testing both go through FacePieces, which cuts the viewing plane with one slab
 * face and returns the pieces near the view's borders, so what is drawn is also what can be
 * grabbed. FindPoint remembers the slab view and pane it hit; the press and the hover cursor rely
 * on that memory, and the drag changes that view alone. The release passes the thickness on to the
 * pane and renders the 2D panes at full quality.
 */
#include "TMIPIndicator.h"

#include "Geometry2D.h"
#include "IndicatorViews.h"
#include "T2DProvider.h"
#include "TBitmap.h"
#include "TFilterMode.h"
#include "TImageType.h"
#include "TObjectType.h"
#include "TPresenterWindow.h"
#include "TPresenterWindow2D.h"
#include "TWidget2D.h"
#include "VectorFunctions.h"

#include <QMouseEvent>
#include <QPolygonF>

#include <cmath>
#include <vector>

namespace {

// Whether the segments p1-p2 and q1-q2 cross within both.
bool SegmentsCross(const double p1[2], const double p2[2], const double q1[2], const double q2[2]) {
  const double r[2] = {p2[0] - p1[0], p2[1] - p1[1]};
  const double s[2] = {q2[0] - q1[0], q2[1] - q1[1]};
  // Solves p1 + t r = q1 + u s with 2D cross products. For (0,0)-(4,4) and (0,4)-(4,0) the
  // denominator is -32 and t = u = 0.5, so they cross in the middle.
  const double denominator = r[0] * s[1] - r[1] * s[0];
  // Parallel segments, overlapping ones included, and segments of no length count as not crossing;
  // this also keeps the divisions below from a zero denominator.
  if (std::abs(denominator) < 1e-12) return false;
  const double d[2] = {q1[0] - p1[0], q1[1] - p1[1]};
  const double t = (d[0] * s[1] - d[1] * s[0]) / denominator;
  const double u = (d[0] * r[1] - d[1] * r[0]) / denominator;
  return t >= 0 && t <= 1 && u >= 0 && u <= 1;
}

QPointF At(const double p[2]) { return QPointF(p[0], p[1]); }

}  // namespace

TMIPIndicator::TMIPIndicator() { TMIPIndicator::Reset(); }

TMIPIndicator::~TMIPIndicator() = default;

void TMIPIndicator::Reset() {
  TControl3D::Reset();
  type = _MPR_MIP_INDICATOR;
  name = "MPRMIPIndicator";
  color = QColor(Qt::blue);
  slabView = nullptr;
  slabPane = nullptr;
}

double TMIPIndicator::GetSlabThickness(const TWidget2D* view) {
  const T2DProvider* provider = view ? view->GetProvider() : nullptr;
  // Zero stands for no view or no provider, so callers need no null test.
  return provider ? provider->GetThickness() : 0.0;
}

void TMIPIndicator::Draw(TWidget2D* widget, TPresenterWindow*) { DrawSender(widget); }

void TMIPIndicator::DrawSender(TWidget2D* view) {
  if (!indicators::IsActiveIn(*this, view)) return;
  std::vector<int> receivers;
  GetReceiverIndices(receivers, view);
  const std::vector<TPresenterWindow*> panes = GetViews();
  for (int index : receivers) {
    if (index >= static_cast<int>(panes.size())) continue;
    TWidget2D* slab = indicators::CurrentView(panes[static_cast<size_t>(index)]);
    if (!slab) continue;
    // The filter mode picks the mark: a centre line for FILTER_SCT, nothing for the plain slice,
    // and the two faces for the other modes.
    const int mode = slab->GetFilterMode();
    if (mode == FILTER_SCT) {
      DrawScout(slab, view);
    } else if (mode != FILTER_MPR) {
      DrawSlabFaces(slab, view);
    }
  }
}

void TMIPIndicator::DrawScout(TWidget2D* otherView, TWidget2D* view) {
  // The base's drawing, which reports nothing when the line misses.
  TControl3D::DrawScout(otherView, view);
}

bool TMIPIndicator::FacePieces(TWidget2D* slab, TWidget2D* view, int side, double a1[2], double a2[2],
                               double b1[2], double b2[2]) {
  double origin[3], normal[3], p1[2], p2[2];
  slab->GetOrigin(origin);
  slab->GetNormal(normal);
  // On false the four output points must not be read; both callers skip the face.
  if (!GetPlaneLine2D(p1, p2, view, origin, normal, GetSlabThickness(slab), side)) return false;
  return GetBorderPieces(p1, p2, view, 7, a1, a2, b1, b2);
}

void TMIPIndicator::DrawSlabFaces(TWidget2D* slab, TWidget2D* view) {
  if (!slab || !view || slab->GetFilterMode() == FILTER_MPR) return;
  const QColor frame = slab->GetFrameColour();
  // [0] face +1, [1] face -1.
  double a1[2][2], a2[2][2], b1[2][2], b2[2][2];
  // The faces are found independently: a face that misses the view does not stop the other one's
  // lines, but the fill further down needs both.
  bool found[2] = {false, false};
  for (int f = 0; f < 2; ++f) {
    found[f] = FacePieces(slab, view, f == 0 ? 1 : -1, a1[f], a2[f], b1[f], b2[f]);
    if (!found[f]) continue;
    view->DrawScreenLine(a1[f][0], a1[f][1], b1[f][0], b1[f][1], frame, 1);
    view->DrawScreenLine(a2[f][0], a2[f][1], b2[f][0], b2[f][1], frame, 1);
  }
  TBitmap* bitmap = view->GetBitmap();
  if (!found[0] || !found[1] || !bitmap) return;
  // The faces' border points may come in opposite orders; then the quads join crosswise.
  QPolygonF first, second;
  // Tests the link between the faces' b points against the link between their a points. Say face
  // +1 has its first piece at the left, (0,0)-(50,0), and face -1 has its first at the right,
  // (500,20)-(450,20). The links cross at (250,10), so the left quad must take the second piece of
  // face -1.
  if (SegmentsCross(b1[0], b1[1], a1[1], a1[0])) {
    first << At(a1[0]) << At(b1[0]) << At(b2[1]) << At(a2[1]);
    second << At(a2[0]) << At(b2[0]) << At(b1[1]) << At(a1[1]);
  } else {
    first << At(a1[0]) << At(b1[0]) << At(b1[1]) << At(a1[1]);
    second << At(a2[0]) << At(b2[0]) << At(b2[1]) << At(a2[1]);
  }
  QColor fill = frame;
  fill.setAlpha(50);
  bitmap->DrawPolygon(first, 1, true, fill, false, true);
  bitmap->DrawPolygon(second, 1, true, fill, false, true);
}

bool TMIPIndicator::HitSlabFaces(const double point[2], TWidget2D* slab, TWidget2D* view) {
  if (!point || !slab || !view || slab->GetFilterMode() == FILTER_MPR) return false;
  for (int side : {1, -1}) {
    double a1[2], a2[2], b1[2], b2[2];
    if (!FacePieces(slab, view, side, a1, a2, b1, b2)) continue;
    // Just the two border pieces react; the stretch between them, where no line is drawn, does
    // not.
    if (PointNearSegment2D(a1, b1, point) || PointNearSegment2D(a2, b2, point)) return true;
  }
  return false;
}

int TMIPIndicator::FindPoint(const double pos[2], TWidget2D* widget) {
  // The collection asks with the press position before any move reached this control.
  const double* at = pos ? pos : mousePosition;
  if (!indicators::IsActiveIn(*this, widget)) return kNoHit;
  std::vector<int> receivers;
  if (GetReceiverIndices(receivers, widget) != 2) return kNoHit;
  const std::vector<TPresenterWindow*> panes = GetViews();
  for (int index : receivers) {
    TPresenterWindow* pane = panes[static_cast<size_t>(index)];
    TWidget2D* slab = indicators::CurrentView(pane);
    if (slab && HitSlabFaces(at, slab, widget)) {
      // Stored on a hit and left alone on a miss, so a drag or a hover can use them after
      // FindPoint succeeds. The first receiver that is hit wins.
      slabPane = pane;
      slabView = slab;
      return 1;
    }
  }
  return kNoHit;
}

int TMIPIndicator::MousePress(QMouseEvent* event, TWidget2D* widget) {
  if (!event) return 0;
  dragStart[0] = mousePosition[0] = std::round(event->localPos().x());
  dragStart[1] = mousePosition[1] = std::round(event->localPos().y());
  // Besides the hit test, this call chooses the slab view that the drag will change.
  if (FindPoint(mousePosition, widget) < 0) return 0;
  interactionMode = kDragThickness;
  // Stays in force for the whole drag; MouseUp takes it back with SetLowResolution(0).
  SetLowResolution(1);
  return 1;
}

int TMIPIndicator::MouseMove(QMouseEvent* event, TWidget2D* widget) {
  if (!event || !widget) return 0;
  mousePosition[0] = std::round(event->localPos().x());
  mousePosition[1] = std::round(event->localPos().y());
  if (interactionMode == kDragThickness) {
    // The guarded pointer turns null if the view is destroyed during the drag; the moves are then
    // swallowed until the release.
    if (!slabView) return 1;
    double point[3], origin[3], normal[3];
    widget->ScreenToWorld(mousePosition[0], mousePosition[1], point);
    slabView->GetOrigin(origin);
    slabView->GetNormal(normal);
    double d[3];
    for (int k = 0; k < 3; ++k) d[k] = point[k] - origin[k];
    // The slab is centred on the slice plane, so half the thickness is the mouse point's distance
    // along the normal. With the normal (0,0,1), the origin at z = 40 and the mouse at z = 46.5
    // the thickness is 13; at z = 33.5 it is 13 too.
    const double thickness = 2 * std::abs(Dot(normal, d));
    // A face dragged onto the slice plane leaves a slab of one step, never an empty one.
    if (thickness > 0 && std::isfinite(thickness)) {
      slabView->SetThickness(thickness);
      slabView->Render();
    }
    UpdateViewWidgets();
    return 1;
  }
  // No drag is running: this is the hover test, and a hit also sets the slab view whose normal
  // orients the cursor.
  if (FindPoint(mousePosition, widget) < 0 || !slabView) return 0;
  double normal[3];
  slabView->GetNormal(normal);
  SetResizeCursor(widget, normal);
  return 1;
}

int TMIPIndicator::MouseUp(QMouseEvent*, TWidget2D* widget) {
  if (interactionMode != kDragThickness) return 0;
  interactionMode = kModeIdle;
  if (widget) widget->unsetCursor();
  SetLowResolution(0);
  // The thickness is read back from the slab view instead of being computed from the release
  // position, so the pane gets what the last drag step left there. A pane of another class, or one
  // that is gone, is skipped.
  if (auto* pane = qobject_cast<TPresenterWindow2D*>(slabPane.data()); pane && slabView)
    pane->SetThickness(GetSlabThickness(slabView));
  for (TPresenterWindow* pane : GetViews())
    if (pane->isVisible() && pane->GetImageType() != IMAGE_3D) pane->RenderFullQuality();
  UpdateViewWidgets();
  return 1;
}
