#pragma once
// A direction made unit length, for the callers that take a direction from outside (a click pair,
// a caller's vector) and must not turn a zero or broken vector into NaN.

#include "VectorFunctions.h"

#include <cmath>

// The direction made unit length into out; false, out untouched, for a missing direction or
// one too short (or not finite) to have one.
inline bool UnitCopy(const double* in, double out[3]) {
  if (!in) return false;
  const double length = Norm(in);
  if (!(length > 1e-9) || !std::isfinite(length)) return false;
  PointScale(in, 1.0 / length, out);
  return true;
}
