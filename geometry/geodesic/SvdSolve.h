#pragma once
// SvdSolve: the singular value decomposition of a small dense matrix and the least-squares solve
// on it, for the per-vertex fits of the curvature estimation.  Arrays are 1-based: a vector of n
// values is n + 1 doubles with element 0 unused; an m x n matrix is m + 1 row pointers (row 0
// unused), each row at least n + 1 doubles (element 0 unused).  The caller owns every array; the
// class has no data, so concurrent calls on separate arrays are safe.

class SvdSolve {
 public:
  virtual ~SvdSolve() = default;

  // a = U diag(w) V^T: a is replaced by U (m x n, orthonormal columns where w is not 0), w holds
  // the n singular values (>= 0, unsorted) and v the matrix V itself, not its transpose.
  void Decompose(double** a, int m, int n, double* w, double** v) const;
  // x = V diag(1/w) U^T b; a singular value of exactly 0 contributes 0.  Zero the singular values
  // to discard before calling: the result is then the minimum-norm least-squares solution.
  void BackSubstitute(double** u, const double* w, double** v, int m, int n, const double* b,
                      double* x) const;
  // sqrt(a^2 + b^2) without overflow of the squares.
  static double Pythag(double a, double b);
};
