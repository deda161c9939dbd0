#pragma once
// Solids that follow a closed loop: a cup (fan bottom and wall) from a widened loop, and fans
// that close every open rim of a mesh.  The tools subtract them from meshes to cut along a curve.
class vtkPoints;
class vtkPolyData;

// out = the fan of the loop widened radially by offset and moved by shift along direction, with
// a wall of half the reference mesh's z extent against the direction (rings about 0.2 apart; no
// wall below one ring).  A loop of fewer than three points leaves out as it was.
void BuildLoopPrism(vtkPolyData* reference, vtkPoints* loop, const float direction[3],
                    float offset, float shift, vtkPolyData* out);
// The cup starting one reference height above the loop and reaching one height below it.
void BuildLoopPrismThrough(vtkPolyData* reference, vtkPoints* loop, const float direction[3],
                           vtkPolyData* out);
// out (may be mesh) = mesh plus one fan per open rim around the rim's centroid, wound like
// loops seen clockwise from direction's tip.  A closed mesh is copied unchanged.
void CapBoundaryLoops(vtkPolyData* mesh, const float direction[3], vtkPolyData* out);
// Closes a mesh open along its longest rim into a solid: a wall of rings rows reaching distance
// past the rim away from the mesh (along direction or against it, whichever leads from the
// mesh's surface, by area, to its rim), its far rim closed by a fan round the centroid where that fan
// covers the rim once seen along direction, else by a triangulation as seen along direction.  Where the
// rim doubles back seen along direction, the wall's columns follow its simple outline (see ExtrudeLoop).
// The result faces outward.  A closed mesh, or a zero direction, leaves the mesh as it was.
void CloseRimAwayFromBody(vtkPolyData* mesh, float distance, const float direction[3], int rings);
