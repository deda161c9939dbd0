#pragma once
// BuildBrushCircle: the outline of a brush on a mesh label, a closed polyline of `segments`
// segments and radius `radius` (world units) in the plane through the vertex's world position
// perpendicular to its world normal.  `out` is emptied first; an invalid vertex or a label without
// points leaves it empty.  Points are world coordinates.
//
// @warning GUI thread only (reads the label's normals).

#include <vtkType.h>

class vtkPolyData;
class xMeshLabel;

void BuildBrushCircle(xMeshLabel& label, vtkIdType vertex, double radius, vtkPolyData* out, int segments = 100);
