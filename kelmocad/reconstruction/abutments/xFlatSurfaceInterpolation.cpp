/*
 * Splits the chord between two curve samples at construction, so that evaluating a point is only a
 * weighted sum.
 */
#include "xFlatSurfaceInterpolation.h"

#include <algorithm>

namespace {

const float* CurvePoint(const float* curve, int index, int count) {
  const int n = std::max(1, count);
  // The second modulo lifts negative remainders: with n = 10, index -1 gives 9.
  const int k = ((index % n) + n) % n;
  return curve + 3 * k;
}

}  // namespace

xFlatSurfaceInterpolation::xFlatSurfaceInterpolation(const float* first, int startIndex, int firstCount,
                                                     const float* second, int endIndex, int secondCount,
                                                     const float* normal)
    : S(CurvePoint(first, startIndex, firstCount)), E(CurvePoint(second, endIndex, secondCount)), N(normal) {
  float d[3], nn = 0, dn = 0;
  for (int k = 0; k < 3; ++k) {
    d[k] = E[k] - S[k];
    nn += N[k] * N[k];
    dn += d[k] * N[k];
  }
  // A zero normal leaves everything in the plane part.
  const float scale = nn > 0 ? dn / nn : 0.0f;
  // N need not be of unit length: d = (1, 2, 3), N = (0, 0, 2) give scale 1.5, v = (0, 0, 3).
  for (int k = 0; k < 3; ++k) {
    v[k] = scale * N[k];
    u[k] = d[k] - v[k];
  }
}

void xFlatSurfaceInterpolation::Evaluate(float t, float out[3]) const {
  if (t == 0.0f) {
    std::copy(S, S + 3, out);
    return;
  }
  // Copied because S + u + v may miss E by rounding.
  if (t == 1.0f) {
    std::copy(E, E + 3, out);
    return;
  }
  for (int k = 0; k < 3; ++k) out[k] = S[k] + t * u[k] + t * v[k];
}
