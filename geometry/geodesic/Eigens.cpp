/*
 * Diagonalises a symmetric matrix by sweeping over the pairs above the diagonal and rotating each
 * to zero, while v collects the same rotations. Only the diagonal and the upper triangle of a are
 * read, and d carries the current diagonal from the start, so a's own diagonal goes stale.
 */
#include "Eigens.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// One pairwise step of a rotation with sine s and tau = s / (1 + c).
void RotatePair(double& x, double& y, double s, double tau) {
  const double g = x, h = y;
  x = g - s * (h + g * tau);
  y = h + s * (g - h * tau);
}

}  // namespace

void Eigens::Jacobi(double** a, int n, double* d, double** v, int& rotations) const {
  std::vector<double> b(std::size_t(n) + 1), z(std::size_t(n) + 1, 0.0);
  for (int p = 1; p <= n; ++p) {
    for (int q = 1; q <= n; ++q) v[p][q] = p == q ? 1.0 : 0.0;
    b[p] = d[p] = a[p][p];
  }
  rotations = 0;
  for (int sweep = 1; sweep <= 50; ++sweep) {
    double sm = 0;
    for (int p = 1; p < n; ++p)
      for (int q = p + 1; q <= n; ++q) sm += std::fabs(a[p][q]);
    if (sm == 0.0) return;
    // The first three sweeps pass over small elements and spend rotations on the large ones: n = 3
    // and sm = 0.9 give 0.2 * 0.9 / 9 = 0.02.
    const double tresh = sweep < 4 ? 0.2 * sm / (double(n) * n) : 0.0;
    for (int p = 1; p < n; ++p) {
      for (int q = p + 1; q <= n; ++q) {
        const double g = 100.0 * std::fabs(a[p][q]);
        // Late in the iteration an element too small to change either diagonal entry is dropped.
        if (sweep > 4 && std::fabs(d[p]) + g == std::fabs(d[p]) &&
            std::fabs(d[q]) + g == std::fabs(d[q])) {
          a[p][q] = 0.0;
          continue;
        }
        if (std::fabs(a[p][q]) <= tresh) continue;
        double h = d[q] - d[p];
        double t;
        if (std::fabs(h) + g == std::fabs(h)) {
          // theta is so large here that t equals 1 / (2 * theta) to rounding, and its square need
          // not be formed.
          t = a[p][q] / h;
        } else {
          // Taking the smaller root keeps the angle within 45 degrees: diagonal 2, 2 with
          // off-diagonal 1 gives theta = 0, t = 1 and the eigenvalues 1 and 3.
          const double theta = 0.5 * h / a[p][q];
          t = 1.0 / (std::fabs(theta) + std::sqrt(1.0 + theta * theta));
          if (theta < 0.0) t = -t;
        }
        const double c = 1.0 / std::sqrt(1 + t * t), s = t * c, tau = s / (1.0 + c);
        h = t * a[p][q];
        z[p] -= h;
        z[q] += h;
        d[p] -= h;
        d[q] += h;
        a[p][q] = 0.0;
        for (int j = 1; j < p; ++j) RotatePair(a[j][p], a[j][q], s, tau);
        for (int j = p + 1; j < q; ++j) RotatePair(a[p][j], a[j][q], s, tau);
        for (int j = q + 1; j <= n; ++j) RotatePair(a[p][j], a[q][j], s, tau);
        for (int j = 1; j <= n; ++j) RotatePair(v[j][p], v[j][q], s, tau);
        ++rotations;
      }
    }
    for (int p = 1; p <= n; ++p) {
      // Rebuilding d from the sweep's summed corrections gathers less rounding error than keeping
      // the many single updates.
      b[p] += z[p];
      d[p] = b[p];
      z[p] = 0.0;
    }
  }
  std::fputs("Too many iterations in routine jacobi\n", stdout);
}
