/*
 * Scales the inherited W1 by t and W2 by t^gamma in place: t 0.5 with gamma 2 gives factors 0.5
 * and 0.25.
 */
#include "xGammaInterpolation.h"

#include <cmath>

xGammaInterpolation::xGammaInterpolation(const float s[3], const float e[3], const float d[3],
                                         float g)
    : xInterpolation(s, e, d), gamma(g) {}

void xGammaInterpolation::ApplyProfile(float t) {
  const float tg = std::pow(t, gamma);
  for (int c = 0; c < 3; ++c) {
    W1[c] *= t;
    W2[c] *= tg;
  }
}
