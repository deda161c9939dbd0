/*
 * Bends the base class's interpolation into a rounded column, using the lengths of v and u,
 * measured once in the constructor, to tell when there is nothing to bend.
 */
#include "xMillingToolInterpolation.h"

#include <algorithm>
#include <cmath>

xMillingToolInterpolation::xMillingToolInterpolation(const float* first, int startIndex, int firstCount,
                                                     const float* second, int endIndex, int secondCount,
                                                     const float* normal)
    : xFlatSurfaceInterpolation(first, startIndex, firstCount, second, endIndex, secondCount, normal),
      normalLength(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])),
      planeLength(std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2])) {}

void xMillingToolInterpolation::Evaluate(float t, float out[3]) const {
  // Both ends are copied exactly, so rounding cannot open a gap between the column and its curves.
  if (t == 0.0f) {
    std::copy(S, S + 3, out);
    return;
  }
  if (t == 1.0f) {
    std::copy(E, E + 3, out);
    return;
  }
  if (normalLength < 1.1920929e-7f) {
    for (int k = 0; k < 3; ++k) out[k] = S[k] + t * u[k];
    return;
  }
  // At t = 0.5 the factors are about 0.293 for u and 0.707 for v.
  const double a = double(t) * 1.5707963267948966;
  const float along = float(1.0 - std::cos(a)), up = float(std::sin(a));
  for (int k = 0; k < 3; ++k) out[k] = S[k] + along * u[k] + up * v[k];
}
