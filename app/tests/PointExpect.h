#pragma once
// Comparison helpers for tests on points given as double arrays.

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace vltest {

using P3 = std::array<double, 3>;
using P2 = std::array<double, 2>;

inline std::string Text(const double* p, int n) {
  std::string s = "(";
  for (int i = 0; i < n; ++i) s += (i ? ", " : "") + std::to_string(p[i]);
  return s + ")";
}

// Every component within tol; the message names both points.
inline void ExpectPointNear(const double* actual, const P3& expected, double tol = 1e-12) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(actual[i], expected[i], tol)
        << "component " << i << " of " << Text(actual, 3) << " vs " << Text(expected.data(), 3);
  }
}

inline void ExpectPointNear2(const double* actual, const P2& expected, double tol = 1e-12) {
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(actual[i], expected[i], tol)
        << "component " << i << " of " << Text(actual, 2) << " vs " << Text(expected.data(), 2);
  }
}

}  // namespace vltest
