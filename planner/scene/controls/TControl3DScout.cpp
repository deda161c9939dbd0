// TControl3D: the scout-line geometry shared by the view controls.  Everything is recomputed from
// the panes' current planes on every call; nothing is cached.

#include "TControl3D.h"

#include "TImageType.h"
#include "TPresenterWindow.h"
#include "TViewServices.h"
#include "TWidget2D.h"

#include <cmath>

namespace {

// Model units either side of the plane's point, enough for the line to leave any view.
constexpr double kLineHalfLength = 150.0;

// Red, green and blue on QColor's scale of 0 to 255, used by GetLineColour when the other view's
// frame colour does not apply.
constexpr double kFrameOrange[3] = {246, 170, 51};

// The result is perpendicular to both inputs: (1,0,0) and (0,1,0) give (0,0,1). out must not be
// the same array as a or b, because it is written while they are still being read.
void CrossProduct(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

double Length3(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Pixels run from 0 to the size minus 1: in a view 400 wide, x = 399 is inside and x = 400 is not.
// The slack admits border points that are off by rounding.
bool InsideView(const double p[2], const TWidget2D* view) {
  constexpr double kSlack = 1e-6;
  return p[0] >= -kSlack && p[1] >= -kSlack && p[0] <= view->width() - 1 + kSlack &&
         p[1] <= view->height() - 1 + kSlack;
}

}  // namespace

// The cut of two planes runs along the cross product of their normals. Two points, 150 either way
// from the plane's point along that direction, are projected to the screen. p1 and p2 are written
// only when the result is true.
bool TControl3D::GetPlaneLine2D(double p1[2], double p2[2], TWidget2D* view, const double planeOrigin[3],
                                const double planeNormal[3], double thickness, int side) {
  if (!view || !planeOrigin || !planeNormal) return false;
  double viewNormal[3];
  view->GetNormal(viewNormal);
  const double viewLength = Length3(viewNormal);
  const QString invalidNormal = QStringLiteral("Invalid Normal");
  // Negated so that a NaN length counts as invalid too. This test only reports; a zero or NaN
  // normal is stopped by the cross product test below.
  if (!(viewLength >= 1e-5 && viewLength <= 1000)) {
    ReportOnce(invalidNormal);
  } else {
    EndReport(invalidNormal);
  }
  double e[3];
  CrossProduct(planeNormal, viewNormal, e);
  const double length = Length3(e);
  const QString parallel = QStringLiteral("Vector product fail");
  // A plane parallel to the view does not cut it: there is no line to draw or to grab.
  if (!(length > 1e-5)) {
    ReportOnce(parallel);
    return false;
  }
  EndReport(parallel);
  double c[3], a[3], b[3];
  for (int i = 0; i < 3; ++i) {
    e[i] /= length;
    // side picks a face of a slab: with thickness 4 and a unit normal, side 1 moves the point by 2
    // along the normal, -1 by 2 against it, and 0 leaves it. planeNormal is not normalised here,
    // so its length scales the shift.
    c[i] = planeOrigin[i] + side * (thickness / 2) * planeNormal[i];
    a[i] = c[i] + kLineHalfLength * e[i];
    b[i] = c[i] - kLineHalfLength * e[i];
  }
  view->WorldToScreen(a, p1);
  view->WorldToScreen(b, p2);
  return true;
}

int TControl3D::ControlAxisHandles(const double a[2], const double b[2], TWidget2D* view, int kind,
                                   double out1[2], double out2[2]) {
  if (!view) return 0;
  const QString degenerate =
      QStringLiteral("Error: GetAxisHandles norm(e) = 0. Please make a screenshot and contact your support");
  if (!(std::hypot(b[0] - a[0], b[1] - a[1]) > 1e-6)) {
    ReportOnce(degenerate);
    return 0;
  }
  EndReport(degenerate);
  double e1[2], e2[2];
  // A trial run with kind 0 into local arrays, so out1 and out2 stay untouched when the line
  // misses the view. Only after that is the caller's kind asked for.
  if (!GetAxisHandles(a, b, e1, e2, view, 0)) return 0;
  // The border clip answers a horizontal or vertical line with the border points even when the
  // line passes beside the view; such a line misses it.
  if (!InsideView(e1, view) || !InsideView(e2, view)) return 0;
  return GetAxisHandles(a, b, out1, out2, view, kind);
}

// The line of otherView's plane as seen in view. DrawScout takes its two views in the opposite
// order, so check the arguments when moving code between them. Zero means no line, and p1 and p2
// are then not to be used.
int TControl3D::GetScoutLine(TWidget2D* view, TWidget2D* otherView, double p1[2], double p2[2], int kind) {
  if (!view || !otherView || view->GetImageType() == IMAGE_3D) return 0;
  double normal[3], origin[3], a[2], b[2];
  otherView->GetNormal(normal);
  otherView->GetOrigin(origin);
  bool line = false;
  if (view->GetImageType() == CPR) {
    double implantOrigin[3], up[3];
    // up is read only when this is true; otherwise it may not have been filled.
    const bool implant = !noImplantAlignment && ViewServices().GetSelectedImplantFrame(implantOrigin, up);
    if (std::fabs(crossSectionAngle) > 1e-5 && implant && otherView->GetImageType() == CORONAL) {
      double viewNormal[3], d[3];
      view->GetNormal(viewNormal);
      // Using d as the plane normal makes the line follow up within the view. With view normal
      // (0,0,1) and up (0,1,0), d is (-1,0,0), and its cross product with the view normal is
      // (0,1,0) again.
      CrossProduct(viewNormal, up, d);
      // An up direction along the view normal has no direction within the view, so no line can
      // follow it.
      if (!(Length3(d) > 1e-5)) return 0;
      line = GetPlaneLine2D(a, b, view, origin, d, 0, 0);
    } else {
      line = GetPlaneLine2D(a, b, view, origin, normal, 0, 0);
    }
  } else {
    line = GetPlaneLine2D(a, b, view, origin, normal, 0, 0);
  }
  if (!line) return 0;
  return ControlAxisHandles(a, b, view, kind, p1, p2);
}

QColor TControl3D::GetLineColour(TWidget2D* otherView) const {
  if (otherView && TWidget2D::IsColouredLayout(layoutType)) return otherView->GetFrameColour();
  return QColor(kFrameOrange[0], kFrameOrange[1], kFrameOrange[2]);
}

void TControl3D::DrawScout(TWidget2D* otherView, TWidget2D* view) {
  if (!view || !otherView) return;
  TPresenterWindow* pane = WindowOf(otherView);
  // The pane's colour comes first; GetLineColour is used only when the other view has no pane.
  const QColor colour = pane ? pane->GetPaneColour() : GetLineColour(otherView);
  double origin[3], normal[3], a[2], b[2];
  otherView->GetOrigin(origin);
  otherView->GetNormal(normal);
  if (!GetPlaneLine2D(a, b, view, origin, normal, 0, 0)) return;
  double outer1[2], outer2[2], inner1[2], inner2[2];
  const QString first = QStringLiteral("DrawScout (1) failed");
  const QString second = QStringLiteral("DrawScout (2) failed");
  if (!ControlAxisHandles(a, b, view, 0, outer1, outer2)) {
    ReportOnce(first);
    return;
  }
  EndReport(first);
  if (!ControlAxisHandles(a, b, view, 7, inner1, inner2)) {
    ReportOnce(second);
    return;
  }
  EndReport(second);
  // Two pieces run inwards from the border and leave the middle open. This relies on both calls
  // above returning their ends in the same order; swapped ends would draw across the gap.
  view->DrawScreenLine(outer1[0], outer1[1], inner1[0], inner1[1], colour, 1);
  view->DrawScreenLine(inner2[0], inner2[1], outer2[0], outer2[1], colour, 1);
}

void TControl3D::DrawScoutLine(TWidget2D* view, TWidget2D* otherView, int style) {
  if (!view || !otherView || !otherView->HasImage() || !view->isVisible()) return;
  double a[2], b[2];
  if (!GetScoutLine(view, otherView, a, b, 0)) return;
  const QColor colour = GetLineColour(otherView);
  // Style 1 draws the whole line. Styles 3 and 6 take their inner ends from kind 1 and style 7
  // from kind 5; any other style leaves -1 and draws nothing.
  int inner = -1;
  if (style == 1) {
    view->DrawScreenLine(a[0], a[1], b[0], b[1], colour, 1);
    return;
  }
  if (style == 3 || style == 6) inner = 1;
  if (style == 7) inner = 5;
  if (inner < 0) return;
  double c[2], d[2];
  if (!GetScoutLine(view, otherView, c, d, inner)) return;
  view->DrawScreenLine(a[0], a[1], c[0], c[1], colour, 1);
  view->DrawScreenLine(d[0], d[1], b[0], b[1], colour, 1);
}

bool TControl3D::GetCentralAxis2D(double p1[2], double p2[2], TWidget2D* view, const double centre[3],
                                  const double planeNormal[3], int kind) {
  if (!view || !centre || !planeNormal) return false;
  // A copy, because ProjectToCPR works on the array it is given and centre is const.
  double c[3] = {centre[0], centre[1], centre[2]};
  if (view->GetImageType() == CPR) view->ProjectToCPR(c);
  double viewNormal[3], e[3];
  view->GetNormal(viewNormal);
  CrossProduct(planeNormal, viewNormal, e);
  const double length = Length3(e);
  // Parallel normals skip the division by nearly zero. When e is exactly zero, a and b both fall
  // on c, and the screen length test below ends the call.
  if (length > 1e-5)
    for (double& v : e) v /= length;
  double a[3], b[3], s1[2], s2[2], s[2];
  for (int i = 0; i < 3; ++i) {
    a[i] = c[i] + kLineHalfLength * e[i];
    b[i] = c[i] - kLineHalfLength * e[i];
  }
  view->WorldToScreen(a, s1);
  view->WorldToScreen(b, s2);
  view->WorldToScreen(c, s);
  // s1 and s2 serve only for the direction on the screen; the result is anchored at s.
  double q[2] = {s2[0] - s1[0], s2[1] - s1[1]};
  const double qLength = std::hypot(q[0], q[1]);
  const QString degenerate = QStringLiteral("Error: GetCentralAxis2D norm(e2D) = 0");
  if (!(qLength > 1e-6)) {
    ReportOnce(degenerate);
    return false;
  }
  EndReport(degenerate);
  // Any kind but 8 returns false with p1 and p2 untouched.
  if (kind != 8) return false;
  for (int i = 0; i < 2; ++i) {
    // The distance is 50 screen units whatever the zoom: with s = (200,100) and q = (0,30), p1 is
    // (200,150) and p2 is (200,50).
    p1[i] = s[i] + 50 * q[i] / qLength;
    p2[i] = s[i] - 50 * q[i] / qLength;
  }
  return true;
}
