#pragma once
// CurvatureData: the per-vertex result of the curvature estimation for a mesh of n vertices:
// principal curvatures kmax >= kmin (positive where the surface bends towards its normal),
// extremality coefficients emax and emin (each curvature's derivative along its own direction),
// and the principal directions and the normal as x, y, z triples, and the crest lines once they
// are traced.  Owned by the caller.

#include "CrestLines.h"

#include <cstdint>
#include <memory>
#include <vector>

class CurvatureData {
 public:
  explicit CurvatureData(std::int64_t n);
  virtual ~CurvatureData() = default;

  std::int64_t GetNumberOfVertices() const { return static_cast<std::int64_t>(kmax.size()); }
  // Zeroes every value (the state of a refused mesh).
  void Zero();
  // Frees the arrays and the lines.
  void Release();

  std::vector<double> kmax, kmin, emax, emin;
  std::vector<double> tmax, tmin, normal;
  // Ridges (kmax dominant, at a maximum along tmax) and valleys (kmin dominant, at a minimum
  // along tmin); null until lines are traced.
  std::unique_ptr<CrestLines> MaxLines, MinLines;
};
