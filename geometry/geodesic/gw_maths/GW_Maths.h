#pragma once
// GW_Maths: the dense solver of the quadratic and cubic interpolations.

namespace GW {

class GW_Maths {
 public:
  // Solves the n x n system A x = b (A row-major, n*n values) by an LU decomposition with
  // implicit row scaling and partial pivoting (the last row of equal scaled magnitude wins); a
  // zero pivot is replaced by 1e-9.  A and b are left unchanged; x gets n values.  Returns false
  // when the system is singular to working precision (a pivot below 1e-12 of its row's scale):
  // x then holds no meaningful solution.
  static bool LinearSolve(int n, const double* A, const double* b, double* x);
};

}  // namespace GW
