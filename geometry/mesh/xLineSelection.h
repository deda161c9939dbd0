#pragma once
// Choosing among the polylines of a line set.

class vtkPolyData;

// Keeps only the longest (or, with shortest, the shortest) polyline, over its own points; the
// first of equal lengths wins.  A closed polyline stays closed.  Meshes without points or lines
// are not touched.
void KeepLongestOrShortestLine(vtkPolyData* lines, bool shortest);
