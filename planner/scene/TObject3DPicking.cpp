// TObject3D: hit tests in widget pixels, moving points, the resize cursor and the shared helpers
// of the subclasses (slice proximity, axis handles).

#include "TObject3D.h"

#include "ErrorReporting.h"
#include "Geometry2D.h"
#include "T2DProvider.h"
#include "TImageType.h"
#include "TInfoBox.h"
#include "TWidget2D.h"
#include "VectorFunctions.h"
#include "ViewPointFunctions.h"

#include <QRect>

#include <cmath>

namespace {

// |n . p - n . o|: the distance of the point from the widget's slice plane.
double SliceDistance(TWidget2D* widget, const double point[3]) {
  double origin[3];
  double normal[3];
  widget->GetOrigin(origin);
  widget->GetNormal(normal);
  // This is a true distance only for a normal of unit length. With normal (0, 0, 1), an origin at
  // z = 10 and a point at z = 10.6 it gives 0.6, which is inside a tolerance of 1.0.
  return std::abs(Dot(normal, point) - Dot(normal, origin));
}

// Pixels between the widget border and the handles of a kind placed at the border.
bool HandleInset(int kind, double& inset) {
  // Kind 4 has no entry because GetAxisHandles places it before asking here. For a kind not
  // listed, inset keeps the caller's value.
  static constexpr struct {
    int kind;
    double inset;
  } kInsets[] = {{0, 0}, {1, 35}, {2, 0}, {3, 25}, {5, 120}, {6, 40}, {7, 50}, {8, 5}};
  for (const auto& entry : kInsets) {
    if (entry.kind == kind) {
      inset = entry.inset;
      return true;
    }
  }
  return false;
}

}  // namespace

// The pick area is an open square, not a circle: each axis is tested by itself, and an offset of
// exactly kPickDistance misses.
int TObject3D::IsWithinPickDistance(const double a[2], const double b[2]) {
  return std::abs(a[0] - b[0]) < kPickDistance && std::abs(a[1] - b[1]) < kPickDistance;
}

int TObject3D::IsPointAt(const double point[3], const double pos[2], TWidget2D* widget) {
  // Without a widget nothing is projected, so the point's x and y are compared with the mouse
  // position as they are.
  double screen[2] = {point[0], point[1]};
  if (widget) {
    if (T2DProvider* provider = widget->GetProvider()) provider->SnapToCurve(point);
    widget->WorldToScreen(point, screen);
  }
  return IsWithinPickDistance(screen, pos);
}

// The info box is asked first, so it wins over a point lying beneath it. Among the points the
// lowest index wins.
int TObject3D::FindPoint(const double pos[2], TWidget2D* widget) {
  if (tInfo && tInfo->HitTest(pos[0], pos[1], widget)) return kInfoBoxHit;
  for (int i = 0; i < pointCount; ++i) {
    if (IsPointNearScreenPos(points[static_cast<size_t>(i)].data(), pos, widget)) return i;
  }
  return kNoHit;
}

int TObject3D::HitTest(const double pos[2], TWidget2D* widget) {
  if (!widget) return 0;
  const int hit = FindPoint(pos, widget);
  // Must precede the sign test, so that an info box hit gives 3 and is never taken for a point
  // index. Points give 1, everything else 0.
  if (hit == kInfoBoxHit) return 3;
  return hit >= 0 ? 1 : 0;
}

int TObject3D::FindListPoint(const double pos[2], TWidget2D* widget, const double (*list)[3],
                             int count, int ignoreSlice) {
  // A list needs at least two points, so a single point is never hit.
  if (!list || count < 2) return kNoHit;
  // Without a widget there is no slice to be near: every point passes that test.
  const bool everySlice = ignoreSlice || !widget || widget->GetImageType() == CPR;
  for (int i = 0; i < count; ++i) {
    // The slice test comes before the projection, and a point exactly 1.0 away is already out.
    if (!everySlice && SliceDistance(widget, list[i]) >= 1.0) continue;
    if (IsPointAt(list[i], pos, widget)) return i;
  }
  return kNoHit;
}

// Goes from world to pixels, adds the offset and maps back. A point shown at (100, 40) with a
// delta of (3, -2) moves to the world position under (103, 38).
void TObject3D::MovePoint(const double delta[2], int index, TWidget2D* widget) {
  // A point moves by a pixel offset only through a view's mapping.
  if (index < 0 || index >= pointCount || !widget) return;
  double* point = points[static_cast<size_t>(index)].data();
  if (widget->GetImageType() == CPR) widget->ProjectToCPR(point);
  double screen[2];
  widget->WorldToScreen(point, screen);
  double world[3];
  widget->ScreenToWorld(screen[0] + delta[0], screen[1] + delta[1], world);
  SetPointChecked(point, world);
  SetModified(1);
}

// Projects the world origin and a tip 10 units along the direction, then picks the cursor from the
// slope between them. Only the difference of the two is used, so the view's offset cancels out.
void TObject3D::SetResizeCursor(TWidget2D* widget, const double direction[3]) {
  if (!widget || widget->GetImageType() == IMAGE_3D) return;
  const double origin[3] = {0, 0, 0};
  const double tip[3] = {10 * direction[0], 10 * direction[1], 10 * direction[2]};
  double p0[2];
  double p1[2];
  widget->WorldToScreen(origin, p0);
  widget->WorldToScreen(tip, p1);
  const double dy = p0[1] - p1[1];
  const double dx = p0[0] - p1[0];

  Qt::CursorShape shape = Qt::SizeBDiagCursor;
  // Tested first, so a direction pointing straight into the view, where both differences vanish,
  // gets the horizontal cursor.
  if (std::abs(dy) < 1e-5) {
    shape = Qt::SizeHorCursor;
  } else if (std::abs(dx) < 1e-5) {
    shape = Qt::SizeVerCursor;
  } else {
    // Half of a 45 degree sector, so the sectors meet without overlapping. A tip up and to the
    // right gives dy = 10 and dx = -10, an angle of 135 degrees, hence the "/" cursor. Since the
    // comparisons are strict, an angle exactly between two sectors keeps the initial shape.
    constexpr double t = 0.39269908175;  // pi / 8
    const double a = std::atan2(dy, dx);
    const double b = std::abs(a);
    if (std::abs(b - vl::kPi) < t || b < t) {
      shape = Qt::SizeHorCursor;
    } else if (std::abs(b - vl::kHalfPi) < t) {
      shape = Qt::SizeVerCursor;
    } else if (std::abs(a - 2.3561944905) < t || std::abs(a + 0.7853981635) < t) {
      shape = Qt::SizeBDiagCursor;
    } else if (std::abs(a + 2.3561944905) < t || std::abs(a - 0.7853981635) < t) {
      shape = Qt::SizeFDiagCursor;
    }
  }
  widget->setCursor(shape);
}

// A tolerance of -1 stands for the default of 1.0, and 0 switches the test off. A missing widget
// or a CPR view also accepts every point.
bool TObject3D::IsPointNearSlice(TWidget2D* widget, const double point[3], double tolerance) const {
  if (tolerance == -1.0) tolerance = 1.0;
  if (tolerance == 0.0) return true;
  if (!widget || widget->GetImageType() == CPR) return true;
  return SliceDistance(widget, point) < tolerance;
}

int TObject3D::GetAxisHandles(const double p[2], const double q[2], double out1[2], double out2[2],
                              TWidget2D* widget, int kind) {
  const double e[2] = {q[0] - p[0], q[1] - p[1]};
  // Written as a negated "greater than" so that a NaN length is caught here too; a plain "less or
  // equal" test would let it pass.
  if (!(std::hypot(e[0], e[1]) > 1e-6)) {
    CatchException(
        "Error: GetAxisHandles norm(e) = 0. Please make a screenshot and contact your support");
    return 0;
  }
  if (!widget) return 0;
  double a[2];
  double b[2];
  if (!ClipLineToRect(p, q, QRect(0, 0, widget->width(), widget->height()), a, b)) return 0;
  double d[2] = {b[0] - a[0], b[1] - a[1]};
  const double length = std::hypot(d[0], d[1]);
  // A line that only touches a corner can clip to a single point; this guards the division below.
  if (length < 1e-6) return 0;
  d[0] /= length;
  d[1] /= length;

  // Kind 4 is placed around q itself, 50 pixels to either side along the axis, and not measured
  // from the border.
  if (kind == 4) {
    for (int i = 0; i < 2; ++i) {
      out1[i] = q[i] + 50 * d[i];
      out2[i] = q[i] - 50 * d[i];
    }
    return 1;
  }
  double inset = 0;
  // out1 and out2 keep the caller's values here although the result is 1.
  if (!HandleInset(kind, inset)) return 1;  // an unknown kind places nothing
  for (int i = 0; i < 2; ++i) {
    // Both handles move inwards from the clipped ends. With a = (0, 50), b = (400, 50) and kind 1,
    // they land at (35, 50) and (365, 50).
    out1[i] = a[i] + inset * d[i];
    out2[i] = b[i] - inset * d[i];
  }
  return 1;
}
