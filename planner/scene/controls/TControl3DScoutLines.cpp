// The line geometry the indicator controls share: receivers of a sender view, the screen line of
// a plane in a view, the short central axis and the border pieces of scout lines.

#include "TControl3D.h"

#include "TImageType.h"
#include "TPresenterWindow.h"
#include "TSimpleLogger.h"
#include "TWidget2D.h"
#include "VectorFunctions.h"

#include <cmath>

namespace {

// How far the meeting line of two planes reaches either way of its centre, in model units; far
// beyond any view, so clipping to the view gives its whole visible piece.
constexpr double kLineReach = 150.0;
constexpr double kParallelLimit = 1e-5;

// e = normal x viewNormal, normalised; false when the planes are (nearly) parallel.
bool MeetingDirection(const double normal[3], TWidget2D* view, double e[3]) {
  double viewNormal[3];
  view->GetNormal(viewNormal);
  const double n = Norm(viewNormal);
  if (!(n >= kParallelLimit && n <= 1000)) {
    GlobalLog("Invalid Normal");
    return false;
  }
  e[0] = normal[1] * viewNormal[2] - normal[2] * viewNormal[1];
  e[1] = normal[2] * viewNormal[0] - normal[0] * viewNormal[2];
  e[2] = normal[0] * viewNormal[1] - normal[1] * viewNormal[0];
  const double length = Norm(e);
  if (!(length > kParallelLimit)) return false;
  for (int i = 0; i < 3; ++i) e[i] /= length;
  return true;
}

}  // namespace

int TControl3D::GetReceiverIndices(std::vector<int>& indices, TWidget2D* sender) const {
  indices.clear();
  int position = 0;
  for (const QPointer<TPresenterWindow>& pane : views) {
    if (pane && pane->GetImageType() != IMAGE_3D && pane->IndexOfWidget(sender) == -1)
      indices.push_back(position);
    ++position;
  }
  return static_cast<int>(indices.size());
}

bool TControl3D::GetPlaneLine2D(double p1[2], double p2[2], TWidget2D* view, const double origin[3],
                                const double normal[3], double thickness, int side) const {
  if (!view || !origin || !normal) return false;
  double e[3];
  if (!MeetingDirection(normal, view, e)) return false;
  double c[3];
  for (int i = 0; i < 3; ++i) c[i] = origin[i] + side * (thickness / 2) * normal[i];
  double a[3], b[3];
  for (int i = 0; i < 3; ++i) {
    a[i] = c[i] + kLineReach * e[i];
    b[i] = c[i] - kLineReach * e[i];
  }
  view->WorldToScreen(a, p1);
  view->WorldToScreen(b, p2);
  return true;
}

bool TControl3D::GetCentralAxis2D(double p1[2], double p2[2], TWidget2D* view, const double centre[3],
                                  const double normal[3], int kind) {
  if (!view || !centre || !normal || kind != 8) return false;
  if (view->GetImageType() == CPR) view->ProjectToCPR(centre);
  double e[3];
  if (!MeetingDirection(normal, view, e)) return false;
  double a[3], b[3];
  for (int i = 0; i < 3; ++i) {
    a[i] = centre[i] + kLineReach * e[i];
    b[i] = centre[i] - kLineReach * e[i];
  }
  double s1[2], s2[2], c[2];
  view->WorldToScreen(a, s1);
  view->WorldToScreen(b, s2);
  view->WorldToScreen(centre, c);
  double q[2] = {s2[0] - s1[0], s2[1] - s1[1]};
  const double length = std::hypot(q[0], q[1]);
  if (!(length > 1e-6)) return false;
  q[0] /= length;
  q[1] /= length;
  for (int i = 0; i < 2; ++i) {
    p1[i] = c[i] + 50 * q[i];
    p2[i] = c[i] - 50 * q[i];
  }
  return true;
}

bool TControl3D::GetBorderPieces(const double p1[2], const double p2[2], TWidget2D* view, int kind,
                                 double a1[2], double a2[2], double b1[2], double b2[2]) {
  // Coincident ends have no direction; GetAxisHandles would report them as an error from a paint.
  if (!view || !(std::hypot(p2[0] - p1[0], p2[1] - p1[1]) > 1e-6)) return false;
  return GetAxisHandles(p1, p2, a1, a2, view, 0) && GetAxisHandles(p1, p2, b1, b2, view, kind);
}

void TControl3D::DrawScout(TWidget2D* otherView, TWidget2D* view) {
  if (!otherView || !view) return;
  double origin[3], normal[3], p1[2], p2[2];
  otherView->GetOrigin(origin);
  otherView->GetNormal(normal);
  if (!GetPlaneLine2D(p1, p2, view, origin, normal, 0, 0)) return;
  double a1[2], a2[2], b1[2], b2[2];
  if (!GetBorderPieces(p1, p2, view, 7, a1, a2, b1, b2)) return;
  const QColor colour = otherView->GetFrameColour();
  view->DrawScreenLine(a1[0], a1[1], b1[0], b1[1], colour, 1);
  view->DrawScreenLine(b2[0], b2[1], a2[0], a2[1], colour, 1);
}

void TControl3D::DrawScoutLine(TWidget2D* view, TWidget2D* otherView, int style) {
  if (!view || !otherView || !otherView->HasImage() || !view->isVisible()) return;
  int kind = 0;
  if (style == 3 || style == 6) {
    kind = 1;
  } else if (style == 7) {
    kind = 5;
  } else if (style != 1) {
    return;
  }
  double origin[3], normal[3], p1[2], p2[2];
  otherView->GetOrigin(origin);
  otherView->GetNormal(normal);
  if (!GetPlaneLine2D(p1, p2, view, origin, normal, 0, 0)) return;
  double a1[2], a2[2], b1[2], b2[2];
  if (!GetBorderPieces(p1, p2, view, kind == 0 ? 0 : kind, a1, a2, b1, b2)) return;
  const QColor colour = otherView->GetFrameColour();
  if (kind == 0) {
    view->DrawScreenLine(a1[0], a1[1], a2[0], a2[1], colour, 1);
    return;
  }
  view->DrawScreenLine(a1[0], a1[1], b1[0], b1[1], colour, 1);
  view->DrawScreenLine(b2[0], b2[1], a2[0], a2[1], colour, 1);
}
