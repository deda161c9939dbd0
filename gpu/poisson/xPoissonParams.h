#pragma once
// xPoissonParams: the settings of a screened Poisson surface reconstruction (PoissonReconstruct),
// filled with the defaults the CAD module starts from; callers change single fields.  The fields
// keep the octree solver's vocabulary and order; which of them the solver in use honours is
// told in xPoissonBackend.h.

#include <cstdint>

struct xPoissonParams {
  bool ShowResidual = false;  // the solver prints its residual norms per level
  bool PolygonMesh = false;   // keep iso-polygons whole (only their first three corners are read)
  bool Confidence = false;    // a point weighs the length of its normal instead of 1
  bool NonManifold = false;   // false: a polygon touching itself is split around a centre vertex
  bool KeepDensity = false;   // hand the density estimate on to the surface extraction
  bool LinearFit = false;     // iso-vertices by linear interpolation instead of a non-linear fit
  bool Verbose = false;       // the solver prints depth, timings and node count per level
  std::int32_t Degree = 2;    // B-spline degree, 1 to 4
  std::int32_t Depth = 8;     // maximum octree depth
  std::int32_t CGDepth = 0;   // deepest level solved by conjugate gradients
  bool KernelDepthSet = false;
  std::int32_t KernelDepth = 0;  // density estimate depth; unset: Depth - 2; never above Depth
  std::int32_t AdaptiveExponent = 1;
  std::int32_t Iterations = 8;
  std::int32_t FullDepth = 5;
  std::int32_t BoundaryType = 3;  // 1 free, 2 Dirichlet, 3 Neumann
  bool MaxSolveDepthSet = false;
  std::int32_t MaxSolveDepth = 0;  // unset: the reconstruction writes Depth into it
  std::int32_t Threads = 1;
  float SamplesPerNode = 1.5f;
  float Scale = 1.1f;  // side of the reconstruction cube over the points' largest extent
  float CGAccuracy = 0.001f;
  float LowResIterMultiplier = 1.0f;
  float PointWeight = 16.0f;  // screening weight (times the total sample weight); <= 0: none
};
