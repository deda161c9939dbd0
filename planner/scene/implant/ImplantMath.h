#pragma once
// Small helpers shared by the implant's source files: millimetre conversion through the planner's
// volume and the vector steps the placement code repeats.  Header-only, internal to the implant.

#include "PlannerGlobals.h"
#include "TRawData.h"

#include <cmath>

namespace implantmath {

// Millimetres to model units through the planner's volume; 1:1 while no volume is loaded.
inline double MmToModel(double mm) {
  return xRawDataGlobal ? xRawDataGlobal->MmToModel(mm) : mm;
}
// A point of a file (patient millimetres) to model coordinates, (p - o) / h; as given while no
// volume is loaded.  `out` may be `mm`.
inline void PatientMmToModel(const double mm[3], double out[3]) {
  if (xRawDataGlobal) {
    xRawDataGlobal->WorldToModel(mm, out);
  } else {
    for (int i = 0; i < 3; ++i) out[i] = mm[i];
  }
}
inline double ModelToMm(double model) {
  return xRawDataGlobal ? xRawDataGlobal->ModelToMm(model) : model;
}

inline double Dot(const double a[3], const double b[3]) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline void Cross(const double a[3], const double b[3], double out[3]) {
  const double x = a[1] * b[2] - a[2] * b[1];
  const double y = a[2] * b[0] - a[0] * b[2];
  const double z = a[0] * b[1] - a[1] * b[0];
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

// Normalises in place; false (vector unchanged) when its length is at most 1e-12 or not a
// number.
inline bool Normalise(double v[3]) {
  const double n = std::sqrt(Dot(v, v));
  if (!(n > 1e-12) || !std::isfinite(n)) return false;
  v[0] /= n;
  v[1] /= n;
  v[2] /= n;
  return true;
}

// out := p + s x d.
inline void Along(const double p[3], const double d[3], double s, double out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = p[i] + s * d[i];
}

// A unit vector perpendicular to the unit vector n, as close to `hint` as possible; any
// perpendicular when the hint is missing or parallel to n.
inline void Perpendicular(const double n[3], const double* hint, double out[3]) {
  if (hint) {
    const double d = Dot(hint, n);
    for (int i = 0; i < 3; ++i) out[i] = hint[i] - d * n[i];
    if (Normalise(out)) return;
  }
  // The coordinate axis least aligned with n.
  const double ax = std::fabs(n[0]), ay = std::fabs(n[1]), az = std::fabs(n[2]);
  double e[3] = {0, 0, 0};
  if (ax <= ay && ax <= az) {
    e[0] = 1;
  } else if (ay <= az) {
    e[1] = 1;
  } else {
    e[2] = 1;
  }
  const double d = Dot(e, n);
  for (int i = 0; i < 3; ++i) out[i] = e[i] - d * n[i];
  Normalise(out);
}

// Rotates v about the unit axis by the angle (radians), right-handed (Rodrigues).
inline void RotateAbout(const double v[3], const double axis[3], double angle, double out[3]) {
  const double c = std::cos(angle), s = std::sin(angle);
  double k[3];
  Cross(axis, v, k);
  const double d = Dot(axis, v);
  for (int i = 0; i < 3; ++i) out[i] = v[i] * c + k[i] * s + axis[i] * d * (1 - c);
}

}  // namespace implantmath
