/*
 * Factors a copy of the matrix into L and U, one column at a time, then solves by forward and back
 * substitution. The row swaps of the factoring are kept in perm and replayed on the right-hand
 * side.
 */
#include "GW_Maths.h"

#include "GW_Config.h"

#include <cmath>
#include <vector>

namespace GW {

bool GW_Maths::LinearSolve(int n, const double* A, const double* b, double* x) {
  std::vector<double> a(A, A + n * n);
  std::vector<double> scale(static_cast<size_t>(n));
  std::vector<int> perm(static_cast<size_t>(n));
  bool regular = true;
  for (int i = 0; i < n; ++i) {
    double big = 0.0;
    for (int j = 0; j < n; ++j) big = std::max(big, std::fabs(a[i * n + j]));
    GW_ASSERT(big != 0.0);  // a row of zeros
    scale[i] = big != 0.0 ? 1.0 / big : 1.0;
  }
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < j; ++i) {
      double s = a[i * n + j];
      for (int k = 0; k < i; ++k) s -= a[i * n + k] * a[k * n + j];
      a[i * n + j] = s;
    }
    double big = 0.0;
    int imax = j;
    for (int i = j; i < n; ++i) {
      double s = a[i * n + j];
      for (int k = 0; k < j; ++k) s -= a[i * n + k] * a[k * n + j];
      a[i * n + j] = s;
      const double mag = scale[i] * std::fabs(s);
      if (mag >= big) {
        big = mag;
        imax = i;
      }
    }
    if (j != imax) {
      for (int k = 0; k < n; ++k) std::swap(a[imax * n + k], a[j * n + k]);
      // scale[j] is not read again once column j is done, so a one-way copy is enough.
      scale[imax] = scale[j];
    }
    perm[j] = imax;
    // Judged on the scaled pivot before a zero is replaced below; the replacement only keeps the
    // divisions finite.
    if (big < 1e-12) regular = false;
    if (a[j * n + j] == 0.0) a[j * n + j] = 1e-9;
    const double inv = 1.0 / a[j * n + j];
    for (int i = j + 1; i < n; ++i) a[i * n + j] *= inv;
  }
  for (int i = 0; i < n; ++i) x[i] = b[i];
  // first marks the first nonzero entry of the permuted right-hand side; the sums can skip the
  // zeros before it.
  int first = -1;
  for (int i = 0; i < n; ++i) {
    const int ip = perm[i];
    double s = x[ip];
    x[ip] = x[i];
    if (first >= 0) {
      for (int k = first; k < i; ++k) s -= a[i * n + k] * x[k];
    } else if (s != 0.0) {
      first = i;
    }
    x[i] = s;
  }
  for (int i = n - 1; i >= 0; --i) {
    double s = x[i];
    for (int k = i + 1; k < n; ++k) s -= a[i * n + k] * x[k];
    x[i] = s / a[i * n + i];
  }
  return regular;
}

}  // namespace GW
