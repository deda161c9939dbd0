#pragma once
// Eigens: the eigenvalues and eigenvectors of a small symmetric matrix by cyclic Jacobi rotations
// with a threshold, for the curvature tensor of the curvature estimation.  Arrays are 1-based as
// in SvdSolve.  The class has no data, so concurrent calls on separate arrays are safe.

class Eigens {
 public:
  virtual ~Eigens() = default;

  // Eigenvalues into d (unsorted), unit eigenvectors into the columns of v (column k belongs to
  // d[k]); rotations receives the number of rotations applied.  The off-diagonal elements of a are
  // overwritten.  After 50 sweeps without convergence a line is printed and the values reached are
  // returned.
  void Jacobi(double** a, int n, double* d, double** v, int& rotations) const;
};
