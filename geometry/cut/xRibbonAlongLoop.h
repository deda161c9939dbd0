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

class vtkPoints;
class vtkPolyData;

// out gets the ribbon (float points, triangles), replacing its content.  loop is open (its last
// point not repeating the first) and is only read.  A loop under 3 points, a surface without
// triangles or a width that is not above 0 empties out.
void BuildRibbonAlongLoop(vtkPolyData* surface, vtkPoints* loop, vtkPolyData* out, float width);
