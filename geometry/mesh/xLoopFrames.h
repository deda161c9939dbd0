#pragma once
// Loop frames on a mesh and the chaining of line cells.
//
// ComputeLoopFrames gives every point of a closed loop lying on a mesh a smooth unit tangent and
// a unit surface normal perpendicular to it, turning the loop first, when needed, so that it
// runs against the winding of the triangles it lies on.  ChainLineCells reorders and reorients
// the line cells of a polydata so that they follow each other by nearness of their end ids.

#include "xMeshTopology.h"

#include <vector>

class vtkIdList;
class vtkPoints;
class vtkPolyData;

// Whether the directed edge from ids[0] to ids[1] runs along the winding of the first triangle
// holding both; false without polys, for fewer than two ids, or when no triangle holds both.
bool IsEdgeAlongWinding(vtkPolyData* mesh, vtkIdList* ids, const xMeshTopology& topology);

// loop: float points, closed implicitly; ids: the mesh point of each loop point, or null (then
// the nearest mesh points).  tangents and normals receive 3 floats per loop point.  May reverse
// the loop (and ids) keeping the first point; refreshes the mesh's normals (smoothed with
// smoothNormals).  Nothing for a loop under 3 points, a mesh without triangles, or ids that do
// not match the loop.
void ComputeLoopFrames(vtkPolyData* mesh, vtkPoints* loop, vtkIdList* ids,
                       std::vector<float>& tangents, std::vector<float>& normals,
                       bool smoothNormals);

// Reorders the line cells in place (see above); nothing without points or with one line.
void ChainLineCells(vtkPolyData* lines);
