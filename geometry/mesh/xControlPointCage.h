#pragma once
// The 26-point box cage of the control-point deformation and the mean value coordinates that tie a
// mesh to it.  The cage lies on the bounding box (x0, x1, y0, y1, z0, z1) with midpoints xm, ym,
// zm: points 0-8 on z0 (centre, then the eight rim points from (x0, y0) counter-clockwise seen
// from +z, ending at (x0, ym)), 9-16 the same rim at zm, 17-24 the rim at z1 and 25 the top
// centre; 48 triangles close the box with outward normals.  Weights hold one row of 26 mean value
// coordinates per mesh point (vtkMeanValueCoordinatesInterpolator); a mesh point is then the
// weighted sum of the control points.  Both loops run on vtkMultiThreader's default thread count,
// thread t of T handling points t, t + T, ..., each with its own copy of the cage's triangles.

#include <vtkType.h>

class vtkDoubleArray;
class vtkPoints;
class vtkPolyData;

constexpr int kCageControlPoints = 26;

// The cage of `bounds` into `cage` (points as doubles, 48 triangles); replaces what it held.
void BuildBoxCage(const double bounds[6], vtkPolyData* cage);

// weights := 26 components, one tuple per point of `points`, row i the mean value coordinates of
// point i with respect to the cage.
void ComputeCageWeights(vtkPoints* points, vtkPolyData* cage, vtkDoubleArray* weights);

// Every point i := sum over j of weights(i, j) * cage point j.  A weight table of another size
// (rows or columns) changes nothing and returns false.  Marks the points modified.
bool ApplyCageWeights(vtkDoubleArray* weights, vtkPolyData* cage, vtkPoints* points);
