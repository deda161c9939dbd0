#pragma once
// The plane that best fits a cloud of points.

class vtkPoints;

// Least-squares plane: origin at the centroid, normal along the direction of least spread, so
// the same points always give the same plane and exactly planar input gives that plane.  Fewer
// than three points give the default plane (origin 0, normal +Z).
void FitPlaneRansac(vtkPoints* points, float normal[3], float origin[3]);
