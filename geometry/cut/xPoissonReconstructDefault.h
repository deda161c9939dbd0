#pragma once
// PoissonReconstructDefault: the surface through an ordered ring of oriented points (the points
// of a loop with their normals), as the cut of a mesh by a projected loop asks for it.
//
// Method: the screened Poisson solver lives above the geometry library, so this stands in for
// it with what a Poisson surface of such a ring is: the ring is closed by a minimal-area
// triangulation of the polyline (CGAL's triangulate_hole_polyline), refined to the ring's
// spacing and faired as a membrane (CGAL's fair with uniform weights: each interior point the
// mean of its neighbours, the ring kept), and turned so that its triangles face along the
// points' normals.
//
// Threads: no shared state.

class vtkPolyData;

// Writes the surface (float points, triangles) into output, replacing its content; false, output
// emptied, for fewer than three points or a ring that cannot be triangulated.  Without normals
// (three components per point) the ring's own turning sense decides the facing.
bool PoissonReconstructDefault(vtkPolyData* points, vtkPolyData* output);
