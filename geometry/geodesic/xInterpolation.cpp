/*
 * Splits the way from start to end into a part along the direction and a remainder, which Evaluate
 * copies afresh for the derived shape to rescale.
 */
#include "xInterpolation.h"

#include <algorithm>

xInterpolation::xInterpolation(const float s[3], const float e[3], const float d[3]) {
  std::copy(s, s + 3, start);
  std::copy(e, e + 3, end);
  float diff[3], dd = 0, dotDiff = 0;
  for (int c = 0; c < 3; ++c) {
    diff[c] = end[c] - start[c];
    dd += d[c] * d[c];
    dotDiff += diff[c] * d[c];
  }
  // A zero direction leaves everything in B: the curve then moves along end - start only.
  const float k = dd > 0 ? dotDiff / dd : 0.0f;
  // The direction need not have unit length: diff (3,4,0) with d (2,0,0) gives k = 6 / 4 = 1.5, A
  // (3,0,0) and B (0,4,0).
  for (int c = 0; c < 3; ++c) {
    A[c] = k * d[c];
    B[c] = diff[c] - A[c];
  }
}

void xInterpolation::Evaluate(float t, float out[3]) {
  if (t == 0.0f) {
    std::copy(start, start + 3, out);
    return;
  }
  if (t == 1.0f) {
    std::copy(end, end + 3, out);
    return;
  }
  std::copy(A, A + 3, W1);
  std::copy(B, B + 3, W2);
  ApplyProfile(t);
  for (int c = 0; c < 3; ++c) out[c] = start[c] + W1[c] + W2[c];
}

void xInterpolation::GetStart(float out[3]) const { std::copy(start, start + 3, out); }

void xInterpolation::GetEnd(float out[3]) const { std::copy(end, end + 3, out); }
