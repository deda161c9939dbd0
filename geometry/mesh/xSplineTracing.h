#pragma once
// Tracing a closed spline on a mesh: a spline drawn through mesh points leaves the surface
// between them, while the geodesic path through the same points stays on it but has corners.
// TraceSplineOnMesh walks the spline section by section and pulls every sample towards that
// section's geodesic path and onto the surface, carrying half of each sample's offset on to the
// next sample so that the traced line stays smooth.

#include <vtkType.h>

#include <vector>

class vtkPoints;
class vtkPolyData;

// controlIds describe a closed curve through mesh points: the last entry repeats the first and
// is not a control point.  The spline through the control points is closed and parameterised by
// point index, of kind splineType (0 S-curve, 1 cardinal, else Kochanek).  Every section between
// consecutive control ids appends max(3, its geodesic length / spacing) surface points to result,
// from its start up to just before its end.  Fewer than two ids, or a spacing that is not
// positive, leave result unchanged; a section without a geodesic path (equal ids, parts of the
// mesh that do not meet) adds nothing.
void TraceSplineOnMesh(vtkPolyData* mesh, const std::vector<vtkIdType>& controlIds,
                       vtkPoints* result, int splineType, float spacing);

// The closed surface path of the cut tools: the traced spline through the closed list of vertex
// ids (first id repeated at the end), sampled about step apart, appended to path.
void SplineGeodesicPath(vtkPolyData* mesh, const std::vector<vtkIdType>& closedIds, vtkPoints* path,
                        int splineType, double step);
