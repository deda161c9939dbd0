#pragma once
// OffsetLoopInPlane: moves a closed outline outward within the plane perpendicular to a direction
// (the guide's insertion border).
//
// The points are turned so that `direction` becomes +z about their centroid, put on the plane
// through the lowest point along `direction`, scaled by `scale` and truncated to integers; the
// 2D polygon is offset outward by `distance` with round joins (Clipper: miter limit 2, arc
// tolerance 0.25) and the first resulting polygon, carried back to 3D, replaces the points (no
// repeated closing point).  The offset outline lies in that plane: every point keeps the lowest
// point's height along `direction`.  An offset that yields nothing leaves the points empty;
// fewer than three points, a zero direction or a scale that is not positive leave them as they
// were.  Larger scales keep more digits; the planner passes 100.

class vtkPoints;

void OffsetLoopInPlane(vtkPoints* points, const double direction[3], double distance, double scale = 100.0);
