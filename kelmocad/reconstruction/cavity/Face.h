#pragma once
// Face: one triangle record of the light teeth-extraction mesh (Mesh): its corners a, b, c in the
// order of the input cell and its normal (p_a - p_b) x (p_c - p_b), normalised, zero when the
// triangle is degenerate.  For a triangle that runs counter-clockwise seen from outside, that
// normal points inward.

#include <cstdint>

struct Face {
  std::int32_t Corners[3] = {0, 0, 0};
  float Normal[3] = {0.0f, 0.0f, 0.0f};
};
