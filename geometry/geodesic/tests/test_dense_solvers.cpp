// The 1-based dense solvers of the curvature fit: the SVD least-squares solve against Eigen's
// complete orthogonal decomposition (minimum-norm least squares) on random and rank-deficient
// systems, and the Jacobi eigen-solver against Eigen's self-adjoint solver.

#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <algorithm>
#include <random>
#include <vector>

#include "Eigens.h"
#include "SvdSolve.h"

namespace {

// An m x n matrix in the solvers' 1-based row-pointer layout.
struct SolverMatrix {
  // One spare row and column make indices 1..m and 1..n valid, and leave a row 0 even when m is 0.
  // For 3 x 5 that is 4 * 6 = 24 doubles, with row 2 starting at offset 12. The row pointers refer
  // to this object's own data, so a copy would still point into the source's buffer.
  SolverMatrix(int m, int n) : data(std::size_t(m + 1) * (n + 1), 0.0), rows(std::size_t(m) + 1) {
    for (int i = 0; i <= m; ++i) rows[i] = data.data() + std::size_t(i) * (n + 1);
  }
  double** get() { return rows.data(); }
  std::vector<double> data;
  std::vector<double*> rows;
};

// The product of an m x rank and a rank x n factor cannot exceed the given rank, and random
// factors practically always reach it as long as rank is at most min(m, n).
Eigen::MatrixXd RandomMatrix(int m, int n, int rank, std::mt19937& rng) {
  std::uniform_real_distribution<double> u(-1, 1);
  Eigen::MatrixXd left(m, rank), right(rank, n);
  for (int i = 0; i < m; ++i)
    for (int k = 0; k < rank; ++k) left(i, k) = u(rng);
  for (int k = 0; k < rank; ++k)
    for (int j = 0; j < n; ++j) right(k, j) = u(rng);
  return left * right;
}

TEST(DenseSolvers, SvdLeastSquaresIsTheMinimumNormSolution) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-1, 1);
  struct Case { int m, n, rank; };
  // Tall, square, rank-deficient, wide and rank-one systems. They draw from one generator in turn,
  // so adding or reordering cases changes the numbers of those that follow.
  for (const Case& c : {Case{10, 7, 7}, Case{7, 7, 7}, Case{12, 7, 4}, Case{3, 5, 3},
                        Case{6, 4, 1}}) {
    SCOPED_TRACE(testing::Message() << c.m << "x" << c.n << " rank " << c.rank);
    const Eigen::MatrixXd matrix = RandomMatrix(c.m, c.n, c.rank, rng);
    Eigen::VectorXd rhs(c.m);
    for (int i = 0; i < c.m; ++i) rhs(i) = u(rng);
    SolverMatrix a(c.m, c.n), v(c.n, c.n);
    for (int i = 0; i < c.m; ++i)
      for (int j = 0; j < c.n; ++j) a.get()[i + 1][j + 1] = matrix(i, j);
    std::vector<double> w(c.n + 1), b(c.m + 1), x(c.n + 1);
    for (int i = 0; i < c.m; ++i) b[i + 1] = rhs(i);
    SvdSolve svd;
    // Decompose overwrites a with U, which is why the checks below compare with the separate
    // matrix.
    svd.Decompose(a.get(), c.m, c.n, w.data(), v.get());
    // U diag(w) V^T rebuilds the matrix.
    Eigen::MatrixXd rebuilt = Eigen::MatrixXd::Zero(c.m, c.n);
    double wmax = 0;
    for (int k = 1; k <= c.n; ++k) {
      EXPECT_GE(w[k], 0.0);
      // The largest value is searched for over all k, so nothing here relies on w being sorted.
      wmax = std::max(wmax, w[k]);
      for (int i = 0; i < c.m; ++i)
        for (int j = 0; j < c.n; ++j) rebuilt(i, j) += a.get()[i + 1][k] * w[k] * v.get()[j + 1][k];
    }
    EXPECT_LT((rebuilt - matrix).norm(), 1e-10);
    // Values that are only round-off are set to exactly zero, so that back-substitution leaves
    // their directions out. The 12 x 7 case of rank 4 has three of them; dividing by such values
    // would swamp the minimum-norm solution.
    for (int k = 1; k <= c.n; ++k)
      if (w[k] < 1e-10 * wmax) w[k] = 0;
    svd.BackSubstitute(a.get(), w.data(), v.get(), c.m, c.n, b.data(), x.data());
    // The minimum-norm least-squares solution is unique, so x can be compared entry by entry even
    // where the system is rank-deficient.
    const Eigen::VectorXd expected = matrix.completeOrthogonalDecomposition().solve(rhs);
    for (int j = 0; j < c.n; ++j) EXPECT_NEAR(x[j + 1], expected(j), 1e-9) << j;
  }
}

TEST(DenseSolvers, SvdWithoutRowsGivesZeroAndPythagAvoidsOverflow) {
  SolverMatrix a(0, 3), v(3, 3);
  // The 5s and 9s are there to be overwritten: the zeros expected below must have been written by
  // the solver.
  std::vector<double> w(4, 5.0), b(1), x(4, 9.0);
  SvdSolve svd;
  svd.Decompose(a.get(), 0, 3, w.data(), v.get());
  svd.BackSubstitute(a.get(), w.data(), v.get(), 0, 3, b.data(), x.data());
  for (int j = 1; j <= 3; ++j) {
    EXPECT_EQ(w[j], 0.0);
    EXPECT_EQ(x[j], 0.0);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(v.get()[j][k], j == k ? 1.0 : 0.0);
  }
  EXPECT_DOUBLE_EQ(SvdSolve::Pythag(3, 4), 5);
  EXPECT_DOUBLE_EQ(SvdSolve::Pythag(-4, 3), 5);
  EXPECT_EQ(SvdSolve::Pythag(0, 0), 0);
  // Squaring 3e200 directly would overflow a double to infinity, so this passes only if the
  // arguments are scaled first.
  EXPECT_DOUBLE_EQ(SvdSolve::Pythag(3e200, 4e200), 5e200);
}

TEST(DenseSolvers, JacobiMatchesSelfAdjointSolver) {
  std::mt19937 rng(11);
  for (const int n : {2, 3, 4, 7}) {
    SCOPED_TRACE(n);
    Eigen::MatrixXd m = RandomMatrix(n, n, n, rng);
    // Adding the transpose makes the matrix symmetric; eval() builds the sum in a temporary, since
    // m would otherwise be overwritten while its transpose is still being read.
    m = (m + m.transpose()).eval();
    SolverMatrix a(n, n), v(n, n);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) a.get()[i + 1][j + 1] = m(i, j);
    std::vector<double> d(n + 1);
    int rotations = -1;
    Eigens().Jacobi(a.get(), n, d.data(), v.get(), rotations);
    EXPECT_GT(rotations, 0);
    // A 2 x 2 symmetric matrix has a single off-diagonal pair, so one rotation makes it diagonal.
    if (n == 2) {
      EXPECT_EQ(rotations, 1);
    }
    // Eigen lists eigenvalues in ascending order, so a copy without the unused entry 0 is sorted.
    // d itself keeps its order, because d[k] must stay paired with column k of v.
    std::vector<double> ours(d.begin() + 1, d.end());
    std::sort(ours.begin(), ours.end());
    const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> peer(m);
    for (int k = 0; k < n; ++k) EXPECT_NEAR(ours[k], peer.eigenvalues()(k), 1e-10);
    // Each column of v is a unit eigenvector of its own value.
    for (int k = 1; k <= n; ++k) {
      Eigen::VectorXd col(n);
      for (int i = 0; i < n; ++i) col(i) = v.get()[i + 1][k];
      EXPECT_NEAR(col.norm(), 1.0, 1e-12);
      // The residual does not depend on an eigenvector's sign, which a direct comparison with
      // Eigen's vectors would.
      EXPECT_LT((m * col - d[k] * col).norm(), 1e-10);
    }
  }
}

TEST(DenseSolvers, JacobiOfDiagonalAndZeroMatricesRotatesNothing) {
  for (const double scale : {0.0, 1.0}) {
    SolverMatrix a(3, 3), v(3, 3);
    // Scale 0 gives the zero matrix and scale 1 gives diag(1, 2, 3). With no rotation applied,
    // values and vectors must come back exactly, in diagonal order.
    for (int i = 1; i <= 3; ++i) a.get()[i][i] = scale * i;
    std::vector<double> d(4);
    int rotations = -1;
    Eigens().Jacobi(a.get(), 3, d.data(), v.get(), rotations);
    EXPECT_EQ(rotations, 0);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(d[i], scale * i);
      for (int k = 1; k <= 3; ++k) EXPECT_EQ(v.get()[i][k], i == k ? 1.0 : 0.0);
    }
  }
}

}  // namespace
