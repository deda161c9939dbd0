#pragma once
// xLaplacianDeformer: Laplacian surface editing of a region of a triangle mesh.  Handle vertices
// move to given targets while the region keeps its surface detail; vertices outside the region
// keep their positions bit for bit.
//
// The region is the anchor list (its first handleCount entries are handles with targets, the
// rest fixed anchors held where they are) followed by the free list.  Uniform ("umbrella")
// Laplacian weights; two least-squares passes with every anchor as a soft constraint of weight
// 0.5: first each region vertex may apply its own linearised similarity to its Laplacian
// coordinate (rotation invariance), then the Laplacian coordinates of that result, rescaled to
// their undeformed lengths, are the right-hand side of the plain Laplacian system.  Both normal
// matrices are factorised once (sparse LDL^T with minimum-degree ordering), concurrently.
//
// A system that cannot be solved (a region part without any anchor, a failed or near-singular
// factorisation, a non-finite solution) and invalid lists leave every point where it was:
// Deform then answers false.  A ring of under three points has no similarity to fit and keeps
// its plain Laplacian row; a zero Laplacian coordinate after the first pass is kept as it is.
//
// The least-squares result meets the soft constraints only approximately: the caller puts the
// handles on their targets afterwards.  One solver per deformation, used by one thread.
// @warning The mesh must be a pure triangle mesh; it must outlive the solver.

#include <cstdint>
#include <memory>
#include <vector>

class vtkPoints;
class vtkPolyData;

class xLaplacianDeformer {
 public:
  explicit xLaplacianDeformer(vtkPolyData* mesh);
  ~xLaplacianDeformer();
  xLaplacianDeformer(const xLaplacianDeformer&) = delete;
  xLaplacianDeformer& operator=(const xLaplacianDeformer&) = delete;

  // output receives all points (region vertices solved, the others copied) and the input's
  // triangles in their order.  False when the system could not be solved or the lists are
  // invalid (an index outside the mesh, a vertex listed twice, too few targets): the output then
  // holds the input's points unchanged.
  [[nodiscard]] bool Deform(vtkPolyData* output, std::vector<std::int32_t> anchors, std::vector<std::int32_t> freeVertices,
                            int handleCount, vtkPoints* handleTargets);

 private:
  struct System;

  bool BuildSystem(const std::vector<std::int32_t>& triangles, const std::vector<double>& positions,
                   const std::vector<std::int32_t>& region, int anchorCount, const std::vector<double>& weights);
  bool Solve(const std::vector<double>& constraints, int anchorCount, std::vector<double>& positions,
             const std::vector<double>& weights, int handleCount);

  vtkPolyData* Input = nullptr;
  std::int64_t PointCount = 0;
  std::int64_t CellCount = 0;
  std::unique_ptr<System> Data;
};
