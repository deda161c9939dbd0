// TDentalCoordinate: what the frame draws into each view by layout, the scout lines (the trace of
// one view's plane in another) and grabbing them with the mouse.

#include "TDentalCoordinate.h"

#include "Geometry2D.h"
#include "MessageBoxes.h"
#include "T2DProvider.h"
#include "TBitmap.h"
#include "TCPRCurve.h"
#include "TCurveSource.h"
#include "TImageType.h"
#include "TPresenter2D.h"
#include "TPresenterWindow.h"
#include "TSimpleLogger.h"
#include "TWidget2D.h"

#include <QRect>

#include <array>
#include <cmath>
#include <vector>

namespace {

double Dot3(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The layouts whose views show the plain frame: the section's trace in the axial view, the
// column line and buttons in the panorama.
bool IsPlainFrameLayout(int layout) {
  return layout == 4 || layout == 5 || layout == 9 || layout == 18 || layout == 20 || layout == 21;
}

}  // namespace

bool TDentalCoordinate::GetScoutSegment(TWidget2D* of, TWidget2D* in, double a[2], double b[2]) const {
  if (!of || !in || of == in || !in->GetPresenter()) return false;
  double o1[3], n1[3], o2[3], n2[3];
  in->GetOrigin(o1);
  in->GetNormal(n1);
  of->GetOrigin(o2);
  of->GetNormal(n2);
  double d[3] = {n1[1] * n2[2] - n1[2] * n2[1], n1[2] * n2[0] - n1[0] * n2[2],
                 n1[0] * n2[1] - n1[1] * n2[0]};
  const double length = std::sqrt(Dot3(d, d));
  const double c = Dot3(n1, n2);
  if (!(length > 1e-9) || !(1 - c * c > 1e-12)) return false;
  // The point of the common line nearest to this view's origin.
  double offset[3] = {o2[0] - o1[0], o2[1] - o1[1], o2[2] - o1[2]};
  const double h = Dot3(offset, n2) / (1 - c * c);
  double p[3], q[3];
  for (int k = 0; k < 3; ++k) {
    p[k] = o1[k] + h * (n2[k] - c * n1[k]);
    q[k] = p[k] + 10.0 * d[k] / length;
  }
  double sp[2], sq[2];
  in->WorldToScreen(p, sp);
  in->WorldToScreen(q, sq);
  if (!std::isfinite(sp[0] + sp[1] + sq[0] + sq[1])) return false;
  if (std::hypot(sq[0] - sp[0], sq[1] - sp[1]) < 1e-6) return false;
  return ClipLineToRect(sp, sq, QRect(0, 0, in->width(), in->height()), a, b) == 1;
}

void TDentalCoordinate::DrawScoutLine(TWidget2D* of, TWidget2D* in, int width) {
  double a[2], b[2];
  if (of == panoramicView) return;  // the panorama is curved: it has no straight trace
  if (GetScoutSegment(of, in, a, b)) in->DrawScreenLine(a[0], a[1], b[0], b[1], of->GetFrameColour(), width);
}

void TDentalCoordinate::DrawPanoramicColumn(TWidget2D* widget, bool crossLine) {
  TPresenter2D* presenter = widget->GetPresenter();
  if (!presenter) return;
  SyncPanoramicColumn();
  const double column[2] = {double(GetCurrentIndex()), double(PanoramicMiddleRow())};
  double screen[2];
  presenter->ImageToScreen(column, screen);
  if (crossLine) {
    // The custom panoramic layout marks the point with a cross of green and red lines.
    widget->DrawScreenLine(screen[0], 0, screen[0], widget->height(), QColor(Qt::green), 1);
    widget->DrawScreenLine(0, screen[1], widget->width(), screen[1], QColor(Qt::red), 1);
    return;
  }
  const QColor colour = crossSectionView ? crossSectionView->GetFrameColour() : QColor(Qt::blue);
  const int width = GetLayoutType() == kLayoutColouredViews && activeLine == 1 ? 3 : 1;
  widget->DrawScreenLine(screen[0], 0, screen[0], widget->height(), colour, width);
}

void TDentalCoordinate::DrawAxialTrace(TWidget2D* widget) {
  // The trace of the cross section in the axial view, as long as the section is wide.
  double point[3], own[3], other[3];
  if (!GetCurveFrame(point, nullptr, nullptr, nullptr, -1)) return;
  widget->GetNormal(own);
  CentralSection()->GetNormal(other);
  double d[3] = {own[1] * other[2] - own[2] * other[1], own[2] * other[0] - own[0] * other[2],
                 own[0] * other[1] - own[1] * other[0]};
  const double length = std::sqrt(Dot3(d, d));
  if (!(length > 1e-9)) return;
  double half = 50;
  if (TPresenter2D* presenter = crossSectionView->GetPresenter()) {
    double size[2] = {0, 0};
    presenter->GetSourceSize(size);
    if (size[0] > 0) half = size[0] / 2;
  }
  double a[3], b[3];
  for (int i = 0; i < 3; ++i) {
    a[i] = point[i] - half * d[i] / length;
    b[i] = point[i] + half * d[i] / length;
  }
  widget->DrawLine(a, b, crossSectionView->GetFrameColour(), 1);
}

void TDentalCoordinate::DrawCustomPanoramic(TWidget2D* widget) {
  if (widget == panoramicView) {
    const TCurveSource* samples = Samples();
    if (samples && samples->GetSampleCount() > 1) DrawPanoramicColumn(widget, true);
    return;
  }
  TPresenterWindow* pane = WindowOf(widget);
  if (!pane || pane->GetWidget2DCount() == 0 || widget->GetImageType() == IMAGE_3D) return;
  std::vector<TWidget2D*> receivers;
  const QString receiverCount = QStringLiteral("Invalid receiver count in TCoordinateSystem");
  if (GetReceiverWidgets(receivers, widget) != 2) {
    // Logged once, not at every redraw of the view, until the views are as expected again: a
    // box raised in a paint handler would come back with every repaint.
    ReportOnce(receiverCount);
    return;
  }
  EndReport(receiverCount);
  // Each trace with its two rotation handles, a sixth of its length from either end.
  std::vector<std::array<double, 4>> traces;
  for (TWidget2D* receiver : receivers) {
    double a[2], b[2];
    if (receiver->GetFilterMode() == 4 || !GetScoutSegment(receiver, widget, a, b)) continue;
    const QColor colour = receiver->GetFrameColour();
    widget->DrawScreenLine(a[0], a[1], b[0], b[1], colour, 1);
    if (TBitmap* bitmap = widget->GetBitmap()) {
      for (double at : {1.0 / 6, 5.0 / 6})
        bitmap->DrawCircle(a[0] + at * (b[0] - a[0]), a[1] + at * (b[1] - a[1]), 8, colour, colour, true, 1.0);
    }
    traces.push_back({a[0], a[1], b[0], b[1]});
  }
  // Display mode 3: short ticks across both traces where they meet, the frame's centre.
  if (GetDisplayMode() != 3 || traces.size() != 2) return;
  const auto& s = traces[0];
  const auto& t = traces[1];
  const double d1[2] = {s[2] - s[0], s[3] - s[1]}, d2[2] = {t[2] - t[0], t[3] - t[1]};
  const double det = d1[0] * d2[1] - d1[1] * d2[0];
  if (std::fabs(det) < 1e-9) return;
  const double u = ((t[0] - s[0]) * d2[1] - (t[1] - s[1]) * d2[0]) / det;
  const double cx = s[0] + u * d1[0], cy = s[1] + u * d1[1];
  for (const double* d : {d1, d2}) {
    const double length = std::hypot(d[0], d[1]);
    if (length < 1e-9) continue;
    const double nx = -d[1] / length * 5, ny = d[0] / length * 5;
    for (double along : {-12.0, 12.0}) {
      const double px = cx + along * d[0] / length, py = cy + along * d[1] / length;
      widget->DrawScreenLine(px - nx, py - ny, px + nx, py + ny, GetColor(), 1);
    }
  }
}

void TDentalCoordinate::DrawColouredViews(TWidget2D* widget) {
  // The grabbed line first, three pixels wide, then every line of the view one pixel wide.
  TWidget2D* lines[4] = {nullptr, crossSectionView, tangentialView, axialView};
  std::vector<int> shown;
  if (widget == axialView) shown = {1, 2};
  else if (widget == crossSectionView) shown = {3, 2};
  else if (widget == tangentialView) shown = {3, 1};
  if (widget == panoramicView) {
    DrawPanoramicColumn(widget, false);
    return;
  }
  for (int line : shown)
    if (activeLine == line) DrawScoutLine(lines[line], widget, 3);
  for (int line : shown) DrawScoutLine(lines[line], widget, 1);
}

void TDentalCoordinate::Draw(TWidget2D* widget, TPresenterWindow* window) {
  DrawFrame(widget, window);
  // Turning, or over the centre: the view's cursor point shows as a disc in the frame's colour.
  if ((interactionMode == 7 || interactionMode == 8) && IsDrawnIn(widget) && widget->HasImage()) {
    const T2DProvider* provider = widget->GetProvider();
    const double* cursor = provider ? provider->GetCursorPoint() : nullptr;
    if (cursor && widget->GetBitmap()) {
      double screen[2];
      widget->WorldToScreen(cursor, screen);
      widget->GetBitmap()->DrawGradientCircle(screen[0], screen[1], 10, GetColor(), true);
    }
  }
}

void TDentalCoordinate::DrawFrame(TWidget2D* widget, TPresenterWindow*) {
  if (!IsDrawnIn(widget) || !widget->HasImage() || !HasView(WindowOf(widget))) return;
  const TCurveSource* samples = Samples();
  if (!samples) return;
  const int layout = GetLayoutType();
  if (layout == kLayoutCustomPanoramic) {
    DrawCustomPanoramic(widget);
    return;
  }
  if (layout == kLayoutColouredViews) {
    DrawColouredViews(widget);
    return;
  }
  if (widget == panoramicView) {
    DrawPanoramicColumn(widget, false);
    // The buttons step the cross sections: only while they are shown, and only in the layouts
    // of the plain frame.
    if ((IsPlainFrameLayout(layout) || layout == 0) && crossSectionView && crossSectionView->isVisible() &&
        crossSectionView->HasImage())
      PlaceCPRButtons(widget, crossSectionView);
    return;
  }
  if (layout == 7 || layout == kLayoutStraightSections) return;  // only the panorama shows the frame
  if (widget == axialView && crossSectionView) {
    DrawAxialTrace(widget);
  } else if (widget == tangentialView) {
    SyncPanoramicColumn();
    DrawScoutLine(axialView, widget, 1);
  } else if (widget == crossSectionView) {
    SyncPanoramicColumn();
  }
}

TWidget2D* TDentalCoordinate::HitScoutLine(const double point[2], TWidget2D* widget) {
  const int before = activeLine;
  activeLine = 0;
  TWidget2D* hit = nullptr;
  const int layout = GetLayoutType();
  if (widget && (layout == kLayoutImplant || layout == kLayoutColouredViews)) {
    auto near = [&](TWidget2D* of) {
      double a[2], b[2];
      return of && GetScoutSegment(of, widget, a, b) && PointNearSegment2D(a, b, point);
    };
    auto take = [&](TWidget2D* of, int line) {
      if (hit || !near(of)) return;
      hit = of;
      activeLine = line;
    };
    if (widget == axialView) {
      TCPRCurve* curve = Curve().curve;
      if (curve && curve->FindPoint(point, widget) >= 0) {
        hit = widget;
      } else {
        take(crossSectionView, 1);
        take(tangentialView, 2);
      }
    } else if (widget == crossSectionView) {
      take(axialView, 3);
      take(tangentialView, 2);
    } else if (widget == tangentialView) {
      take(axialView, 3);
      take(crossSectionView, 1);
    } else if (widget == panoramicView && crossSectionView) {
      // In the panorama the cross section is the column line.
      TPresenter2D* presenter = widget->GetPresenter();
      if (presenter) {
        const double column[2] = {double(GetCurrentIndex()), 0.0};
        double screen[2];
        presenter->ImageToScreen(column, screen);
        const double a[2] = {screen[0], 0.0};
        const double b[2] = {screen[0], double(widget->height())};
        if (PointNearSegment2D(a, b, point)) {
          hit = crossSectionView;
          activeLine = 1;
        }
      }
    }
  }
  activeLineChanged = activeLine != before;
  return hit;
}

void TDentalCoordinate::MoveAlongLine(const double point[2], TWidget2D* widget) {
  if (!widget || GetLayoutType() != kLayoutColouredViews) return;
  double origin[3], screen[2];
  widget->GetOrigin(origin);
  widget->WorldToScreen(origin, screen);
  // The origin slides along the grabbed line with the pointer.
  const double along = (point[0] - screen[0]) * lineDirection[0] + (point[1] - screen[1]) * lineDirection[1];
  double moved[3];
  widget->ScreenToWorld(screen[0] + along * lineDirection[0], screen[1] + along * lineDirection[1], moved);
  if (!std::isfinite(moved[0] + moved[1] + moved[2])) return;
  for (TWidget2D* view : {crossSectionView.data(), axialView.data(), tangentialView.data()})
    if (view && view != widget && view->HasImage()) view->SetOrigin(moved);
  widget->Draw(0);
}
