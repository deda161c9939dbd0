/*
 * Sizes, clears and frees the per-vertex arrays; the vertex count is read from kmax, so it drops
 * to 0 after Release but survives Zero, which leaves traced lines in place.
 */
#include "CurvatureData.h"

#include <algorithm>

CurvatureData::CurvatureData(std::int64_t n)
    : kmax(n, 0.0),
      kmin(n, 0.0),
      emax(n, 0.0),
      emin(n, 0.0),
      tmax(3 * n, 0.0),
      tmin(3 * n, 0.0),
      normal(3 * n, 0.0) {}

void CurvatureData::Zero() {
  for (auto* values : {&kmax, &kmin, &emax, &emin, &tmax, &tmin, &normal})
    std::fill(values->begin(), values->end(), 0.0);
}

void CurvatureData::Release() {
  for (auto* values : {&kmax, &kmin, &emax, &emin, &tmax, &tmin, &normal}) {
    values->clear();
    values->shrink_to_fit();
  }
  MaxLines.reset();
  MinLines.reset();
}
