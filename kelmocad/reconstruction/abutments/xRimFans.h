#pragma once
// Temporary lids for a body that is open along its rims, so that the booleans (which take only
// closed operands) can work on it: a fan from each rim's centroid, oriented with the body.

#include <array>
#include <vector>

#include <vtkType.h>

class vtkPolyData;

using RimTriangle = std::array<vtkIdType, 3>;

// The triangles of the mesh's polys, in order (other cells left out).
std::vector<RimTriangle> MeshTriangles(vtkPolyData* mesh);

// out := the body with a fan over each of its rims (a rim edge u -> v of the body gives the fan's
// v -> u, so the whole stays consistently oriented); the body itself when it has no rim.  fans,
// when given, receives the fans alone (on out's points).  With lift above 0 each fan's centre
// is raised off the rim's centroid, out of the body, by lift times the rim's mean radius: a
// body whose faces along the rim lie in the rim's plane would otherwise overlap its own lid.
void CloseRimsWithFans(vtkPolyData* body, vtkPolyData* out, vtkPolyData* fans = nullptr, double lift = 0.0);
