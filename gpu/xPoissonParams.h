#pragma once
// xPoissonParams: the settings of a screened Poisson surface reconstruction (PoissonReconstruct),
// with the defaults the CAD module starts from.  The record keeps the octree solver's vocabulary;
// how the values reach the Delaunay-refinement solver used here is described in
// xPoissonReconstruct.h.

struct xPoissonParams {
  enum class Boundary { Free, Dirichlet, Neumann };

  int Degree = 2;
  int Depth = 8;
  int SolverDepth = 0;
  int KernelDepth = 0;
  bool KernelDepthSet = false;  // KernelDepth counts only when set
  float AdaptiveExponent = 1.0f;
  int Iterations = 8;
  int FullDepth = 5;
  Boundary BoundaryType = Boundary::Neumann;
  int Threads = 1;
  float SamplesPerNode = 1.5f;
  float Scale = 1.1f;
  float SolverAccuracy = 0.001f;
  float LowResIterationMultiplier = 1.0f;
  float PointWeight = 16.0f;
};
