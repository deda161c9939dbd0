/*
 * Wraps Eigen's Jacobi SVD for 1-based row-pointer arrays and solves least-squares systems from
 * the stored factors. Decompose overwrites a with U, and BackSubstitute takes that U with w and v,
 * so one decomposition serves many right-hand sides.
 */
#include "SvdSolve.h"

#include <Eigen/SVD>

#include <cmath>
#include <vector>

void SvdSolve::Decompose(double** a, int m, int n, double* w, double** v) const {
  if (n < 1) return;
  // These defaults are the whole result for a matrix without rows.
  for (int j = 1; j <= n; ++j) {
    w[j] = 0;
    for (int k = 1; k <= n; ++k) v[j][k] = j == k ? 1.0 : 0.0;
  }
  if (m < 1) return;
  Eigen::MatrixXd matrix(m, n);
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < n; ++j) matrix(i, j) = a[i + 1][j + 1];
  // Full V, thin U: with m < n the columns of U past m are zero, as are their singular values.
  const Eigen::JacobiSVD<Eigen::MatrixXd> svd(matrix, Eigen::ComputeThinU | Eigen::ComputeFullV);
  const Eigen::VectorXd& values = svd.singularValues();
  const Eigen::MatrixXd& u = svd.matrixU();
  const Eigen::MatrixXd& vv = svd.matrixV();
  // r is min(m, n): with m = 2 and n = 3, w[3] and the third column of a become 0, while v still
  // gets three columns.
  const int r = int(values.size());
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < n; ++j) a[i + 1][j + 1] = j < r ? u(i, j) : 0.0;
  for (int j = 0; j < n; ++j) {
    w[j + 1] = j < r ? values(j) : 0.0;
    for (int k = 0; k < n; ++k) v[j + 1][k + 1] = vv(j, k);
  }
}

void SvdSolve::BackSubstitute(double** u, const double* w, double** v, int m, int n,
                              const double* b, double* x) const {
  std::vector<double> tmp(std::size_t(n) + 1, 0.0);
  for (int j = 1; j <= n; ++j) {
    if (w[j] == 0.0) continue;
    double s = 0;
    for (int i = 1; i <= m; ++i) s += u[i][j] * b[i];
    tmp[j] = s / w[j];
  }
  for (int j = 1; j <= n; ++j) {
    double s = 0;
    for (int k = 1; k <= n; ++k) s += v[j][k] * tmp[k];
    x[j] = s;
  }
}

double SvdSolve::Pythag(double a, double b) {
  const double absa = std::fabs(a), absb = std::fabs(b);
  if (absa > absb) {
    const double q = absb / absa;
    return absa * std::sqrt(1.0 + q * q);
  }
  // absb is the larger value here, so zero means both are zero and the division below would be 0 /
  // 0.
  if (absb == 0.0) return 0.0;
  // For 3 and 4, q = 0.75 and the result is 4 * 1.25 = 5.
  const double q = absa / absb;
  return absb * std::sqrt(1.0 + q * q);
}
