#pragma once
// Screened Poisson surface reconstruction of oriented points, on CGAL's Poisson reconstruction
// (an implicit function solved on a Delaunay refinement of the points, then meshed by surface
// Delaunay refinement) rather than an octree solver.
//
// How the octree settings map: the octree's finest cell, extent * Scale / 2^Depth (the extent
// being the longest side of the points' bounding box), is the smallest feature size the mesher
// is asked to resolve.  It meets the points' own average spacing (to their six nearest
// neighbours): the larger of the two sets the mesher's spacing, and the triangles are bounded by
// 30 of these spacings in radius and by 0.375 of one in distance to the implicit surface, with a
// minimum angle of 20 degrees.  Depth 12 (the mesh labels' setting) gives a finest cell of about
// 1/4000 of the extent, below the spacing of any scan it meets, so the scan's own density decides:
// as fine as the points carry detail, as the octree at depth 12 is.  Degree, iterations, solver
// depth and accuracy, full and kernel depth, samples per node, the point weight and the
// boundary type have no counterpart: CGAL's solver adapts to the points and screens nothing.
// The thread count is not used (the solve runs on the calling thread).

class vtkPolyData;
struct xPoissonParams;

// Writes the closed Poisson surface of mesh's points and point normals into output (float
// points, triangles), replacing its content.  Returns false, output untouched, when the mesh has
// fewer than three points or no point normals of three components, or the solve fails.
bool PoissonReconstruct(vtkPolyData* mesh, const xPoissonParams& params, vtkPolyData* output);
