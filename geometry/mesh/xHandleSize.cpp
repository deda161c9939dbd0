/*
 * Clamps the half extent first, then derives both outputs from that clamped value.
 */
#include "xHandleSize.h"

#include <algorithm>
#include <cmath>

void ComputeHandleSize(double& radius, double& scale) {
  const double a = std::max(radius, 1.5);
  scale = std::max(5.1007 - 33.1444 * std::log(a) / (a * a), 0.5);
  radius = std::max(a + 5.0269 - 69.5411 * std::log(a) / std::pow(a, 2.6), a);
}
