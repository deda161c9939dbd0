/*
 * Clips by intersecting, axis by axis, the ranges of the line parameter s that lie within the
 * rectangle. On false the outputs are left unwritten.
 */
#include "xVectorMath.h"

#include <vtkMath.h>

#include <algorithm>
#include <cmath>
#include <limits>

bool ClipLineToRectangle(const double a[3], const double b[3], const int rectangle[4], double out0[3], double out1[3]) {
  constexpr double kTolerance = 1e-5;
  double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  if (std::fabs(d[0]) < kTolerance && std::fabs(d[1]) < kTolerance) return false;
  // Snapping to zero avoids dividing by a tiny step; the test above guarantees that one axis still
  // bounds s.
  if (std::fabs(d[0]) < kTolerance) d[0] = 0.0;
  if (std::fabs(d[1]) < kTolerance) d[1] = 0.0;
  // The rectangle's corners may come in either order.
  const double lo[2] = {double(std::min(rectangle[0], rectangle[2])), double(std::min(rectangle[1], rectangle[3]))};
  const double hi[2] = {double(std::max(rectangle[0], rectangle[2])), double(std::max(rectangle[1], rectangle[3]))};
  // Liang-Barsky over the infinite line a + s d.
  double sMin = -std::numeric_limits<double>::infinity();
  double sMax = std::numeric_limits<double>::infinity();
  for (int axis = 0; axis < 2; ++axis) {
    if (d[axis] == 0.0) {
      if (a[axis] < lo[axis] || a[axis] > hi[axis]) return false;
      continue;
    }
    double s0 = (lo[axis] - a[axis]) / d[axis];
    double s1 = (hi[axis] - a[axis]) / d[axis];
    if (s0 > s1) std::swap(s0, s1);
    // For a = (0, 0), b = (1, 2) and the rectangle (2, 2, 6, 6), x allows s from 2 to 6 and y from
    // 1 to 3, so the result runs from (2, 4) to (3, 6).
    sMin = std::max(sMin, s0);
    sMax = std::min(sMax, s1);
  }
  if (sMin > sMax) return false;
  for (int i = 0; i < 3; ++i) {
    // out0 must not be the same array as a, which is read again for out1.
    out0[i] = a[i] + sMin * d[i];
    out1[i] = a[i] + sMax * d[i];
  }
  // A vertical or horizontal line keeps the exact coordinate it runs along.
  if (d[0] == 0.0) out0[0] = out1[0] = a[0];
  if (d[1] == 0.0) out0[1] = out1[1] = a[1];
  return true;
}
