#pragma once
// PoissonBackend: the solver behind PoissonReconstruct, CGAL's Poisson reconstruction (an
// implicit function solved on a Delaunay refinement of the points, then meshed by surface
// Delaunay refinement) rather than an octree solver.  Its headers stay in this one translation
// unit.  Open3D's octree solver (0.16) was measured for this place and not taken: on an open
// hemisphere scan and on a noisy sphere its surfaces are neither closed nor free of
// self-intersections, and the waxup volume and the mesh label need closed ones.
//
// How the octree settings map: the octree's finest cell, extent * Scale / 2^Depth (the extent
// being the longest side of the points' bounding box), is the
// smallest feature size the mesher is asked to resolve.  It meets the points' own average
// spacing (to their six nearest neighbours): the larger of the two sets the mesher's spacing,
// and the triangles are bounded by 30 of these spacings in radius and by 0.375 of one in
// distance to the implicit surface, with a minimum angle of 20 degrees.  Depth 12 (the mesh
// labels' setting) gives a finest cell of about 1/4000 of the extent, below the spacing of any
// scan it meets, so the scan's own density decides, as the octree at depth 12 would.  The other
// fields (degree, boundary, iterations, solver depths and accuracy, kernel depth, samples per
// node, the screening weight, confidence, the fit, threads) have no counterpart: CGAL's solver
// adapts to the points, screens nothing and runs on the calling thread.  It works in the points'
// own coordinates: its results are not invariant under scaling, so the points are not moved
// into a unit cube first.  Its surface mesher draws from a fixed seed, so the same points give
// the same surface.

#include <vector>

struct xPoissonParams;

struct xPoissonMesh {
  std::vector<float> points;   // x, y, z a vertex
  std::vector<int> triangles;  // three vertex indices a triangle
};

class PoissonBackend {
 public:
  // oriented: six floats a point (position, unit normal).  False, the mesh
  // empty, when the solver fails or the points lie in one plane (no volume to solve in).
  static bool Reconstruct(const std::vector<float>& oriented, const xPoissonParams& params,
                          xPoissonMesh& mesh);
};
