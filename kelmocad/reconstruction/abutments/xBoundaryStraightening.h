#pragma once
// Straightening an open border of a mesh in place, as the boundary-straightening tool does it to
// a label: the ears of the border (two border edges on one triangle) get their inner edge split,
// then the band within the smoothing distance of the border is relaxed `iterations` passes.
// The border is the one passing nearest to nearPoint, or the first border without a point.

class vtkPolyData;

// False (mesh unchanged) for a missing mesh, a mesh without triangles or open border, a border of
// fewer than 3 points, or a straightening that would leave no triangle.
bool StraightenBoundaryEdges(vtkPolyData* mesh, const double* nearPoint, double smoothDistance, int iterations);
