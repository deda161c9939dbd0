// The border pieces of a line in a view that the indicator controls draw and grab.

#include "TControl3D.h"

#include "TWidget2D.h"

#include <cmath>

bool TControl3D::GetBorderPieces(const double p1[2], const double p2[2], TWidget2D* view, int kind,
                                 double a1[2], double a2[2], double b1[2], double b2[2]) {
  // Coincident ends have no direction; GetAxisHandles would report them as an error from a paint.
  if (!view || !(std::hypot(p2[0] - p1[0], p2[1] - p1[1]) > 1e-6)) return false;
  return GetAxisHandles(p1, p2, a1, a2, view, 0) && GetAxisHandles(p1, p2, b1, b2, view, kind);
}
