#pragma once
// BuildRibbonAlongLoop: a closed ribbon standing across a surface along a closed loop on it, the
// cutting sheet that lays the loop into the surface's edges (the boolean job's split of a mesh by
// an open second operand).
//
// Every loop point takes the normal of the surface's triangle nearest to it; these normals are
// smoothed along the loop (a cyclic mean over three neighbours, ten passes).  A polyline through
// the loop with these normals goes through vtkRibbonFilter (the given half width, turned by 90
// degrees so that the ribbon spans along the normals, through the surface) and
// vtkTriangleFilter; two triangles joining the last pair of ribbon points to the first pair close
// the band.
//
// Threads: no shared state.

class vtkDataArray;
class vtkPoints;
class vtkPolyData;

// The ribbon itself: a polyline through the points (in order, not closed) with the normals as its
// point normals goes through vtkRibbonFilter (half width, angle 90 degrees) and
// vtkTriangleFilter into out; with 4 points or more the last pair of ribbon points is joined to
// the first pair by two triangles, which closes the band.  Returns whether it was closed.
bool RibbonAlongPolyline(vtkPoints* points, vtkDataArray* normals, float width, vtkPolyData* out);

// out gets the ribbon (float points, triangles), replacing its content.  loop is open (its last
// point not repeating the first) and is only read.  A loop under 3 points, a surface without
// triangles or a width that is not above 0 empties out.
void BuildRibbonAlongLoop(vtkPolyData* surface, vtkPoints* loop, vtkPolyData* out, float width);
