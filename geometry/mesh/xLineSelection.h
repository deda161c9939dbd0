#pragma once
// Choosing among the polylines of a line set.

class vtkPolyData;
class vtkTransform;

// Keeps only the longest (or, with shortest, the shortest) polyline, over its own points; the
// first of equal lengths wins.  A closed polyline stays closed.  Meshes without points or lines
// are not touched.
void KeepLongestOrShortestLine(vtkPolyData* lines, bool shortest);

// Keeps only the polyline passing nearest to position (the first nearest vertex wins); a closed
// polyline stays closed over one point fewer.
void KeepLineNearestPoint(vtkPolyData* lines, const float position[3]);
// target = the polyline with that index, over its own points; a bad index leaves target alone.
void ExtractLine(vtkPolyData* lines, int index, vtkPolyData* target);
// Keeps the polyline holding the lowest point along the transform's frame z (highest with flip),
// stored as a closed loop.  transform may be null (identity).
void CollectLineSegments(vtkPolyData* lines, vtkTransform* transform, bool flip);
