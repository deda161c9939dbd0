#pragma once
// ComputeLoopSurfaceFrames: for every point of a closed loop lying on a mesh, the two unit
// vectors that offsets and bands along the loop turn with: an axis d (the loop's tangent, taken
// in the sense that runs against the winding of the triangles the loop lies on) and a direction
// e.  With normalDirections e is the surface normal, so that e turned by -90 degrees about d is
// the outward direction in the surface (beyond the rim for a boundary loop); without, e is that
// outward direction itself, and turning it by +90 degrees about d gives the normal.

#include <vector>

class vtkIdList;
class vtkPoints;
class vtkPolyData;

// loop: points in order, closed implicitly (a repeated closing point counts as a point); ids:
// the mesh point of each loop point, or null for the nearest ones.  axes and directions receive
// three floats per loop point, in the loop's own order; neither the loop nor the mesh (its point
// data included) is changed.  False, both emptied, for a loop under 3 points, a mesh without
// triangles, or ids that do not match the loop.
bool ComputeLoopSurfaceFrames(vtkPolyData* mesh, vtkPoints* loop, vtkIdList* ids, std::vector<float>& axes,
                              std::vector<float>& directions, bool normalDirections);
