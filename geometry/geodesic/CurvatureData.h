#pragma once
// CurvatureData: the per-vertex result of the curvature estimation for a mesh of n vertices:
// principal curvatures kmax >= kmin (positive where the surface bends towards its normal),
// extremality coefficients emax and emin (each curvature's derivative along its own direction),
// and the principal directions and the normal as x, y, z triples.  Owned by the caller.

#include <cstdint>
#include <vector>

class CurvatureData {
 public:
  explicit CurvatureData(std::int64_t n);
  virtual ~CurvatureData() = default;

  std::int64_t GetNumberOfVertices() const { return static_cast<std::int64_t>(kmax.size()); }
  // Zeroes every value (the state of a refused mesh).
  void Zero();
  // Frees the arrays.
  void Release();

  std::vector<double> kmax, kmin, emax, emin;
  std::vector<double> tmax, tmin, normal;
};
