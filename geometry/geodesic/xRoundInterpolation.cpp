/*
 * Maps t to an angle and the angle to a point on a path of leg, rounded corner and leg. The
 * constructor fixes the radius and the angles at which the corner begins and ends, and
 * ApplyProfile relies on them in each call.
 */
#include "xRoundInterpolation.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kHalfPi = 1.5707963267948966;

float ProfileLength(const float v[3]) {
  return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// Multiplies v by length / |v|; a zero vector stays zero.
void ScaleToLength(float v[3], double length) {
  const float l = ProfileLength(v);
  if (l == 0.0f) return;
  const float k = float(length / l);
  for (int c = 0; c < 3; ++c) v[c] *= k;
}

}  // namespace

xRoundInterpolation::xRoundInterpolation(const float s[3], const float e[3], const float d[3],
                                         float radius)
    : xInterpolation(s, e, d) {
  const float a = ProfileLength(A), b = ProfileLength(B);
  r = std::min({radius, b - 0.05f, a - 0.05f});
  // With a = 4, b = 3 and r = 1 the corner spans atan2(3, 3) = 45 degrees to atan2(4, 2), about
  // 63.4 degrees.
  alpha1 = float(std::atan2(double(a - r), double(b)));
  alpha2 = float(std::atan2(double(a), double(b - r)));
}

void xRoundInterpolation::ApplyProfile(float t) {
  const double a1 = alpha1, a2 = alpha2, td = t;
  double angle;
  if (td < 0.25)
    angle = 4 * td * a1;
  else if (td > 0.75)
    angle = a2 + 4 * (td - 0.75) * (kHalfPi - a2);
  else
    angle = a1 + 2 * (td - 0.25) * (a2 - a1);
  const double la = ProfileLength(A), lb = ProfileLength(B);
  if (angle < a1) {
    ScaleToLength(W1, (la - r) * angle / a1);
    std::fill(W2, W2 + 3, 0.0f);
  } else if (angle > a2) {
    ScaleToLength(W2, r + (lb - r) * (angle - a2) / (kHalfPi - a2));
  } else {
    // A radius of zero makes both angles equal, and theta is then set to 0 instead of dividing by
    // zero. Theta 0 gives the lengths la - r and 0, and a right angle gives la and r, so the
    // corner meets both legs without a jump.
    const double theta = a2 == a1 ? 0.0 : kHalfPi * (angle - a1) / (a2 - a1);
    ScaleToLength(W1, la - r + r * std::sin(theta));
    ScaleToLength(W2, r - r * std::cos(theta));
  }
}
