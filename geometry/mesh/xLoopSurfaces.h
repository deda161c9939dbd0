#pragma once
// Surfaces built from closed loops (float vtkPoints in order, the first point not repeated):
// walls that follow a loop along a direction, fans towards the centre, flat triangulations carried back onto the loops, extrusions of a
// mesh's rim and refinement of a mesh along a loop.
class vtkPoints;
class vtkPolyData;

// A wall along the loop held by loopMesh's points: the loop, resampled to count points and moved
// shift along direction (unit length), is the wall's middle row L; U is L offset across the
// direction by upperHeight (outwards for a positive value) and D is L offset by -lowerDepth (to
// the other side), both with the loop projector (xLoopProjector.h, samples points each) and
// resampled to count points.  out = the band U-L and the band L-D, with the fan closing D unless
// noCap, merged and cleaned; with extrusion non-zero its rim (the shortest one with noCap) is
// then extruded by extrusion against direction.  Returns false, out left as it was, for a loop
// of fewer than three points, count or samples below 3, a zero direction or an offset loop that
// vanishes.
bool BuildLoopWall(vtkPolyData* loopMesh, vtkPolyData* out, float shift, float lowerDepth,
                   float upperHeight, float extrusion, const float direction[3], int count,
                   bool noCap, int samples);

// out = n * (2 * rings - 1) triangles from the loop towards its centroid (point 0); loop point i
// ring j is point 1 + i * rings + j.  rings 0 counts as 1 (a plain fan).  A loop of fewer than
// three points leaves out as it was.
void FillLoopToCentroid(vtkPoints* loop, vtkPolyData* out, unsigned rings);

// Triangulates the closed polylines of mesh in their best-fit plane and puts the triangles back
// on the loops' own 3D points.  out is left as it was when mesh has no lines.
void TriangulateLoopsInBestPlane(vtkPolyData* mesh, vtkPolyData* out);
// out = the one closed polyline of mesh triangulated as seen along direction, on the loop's own
// 3D points (out gets all of mesh's points): a cap that rises and falls with the loop but never
// folds over, as long as the loop's outline seen along direction is simple.  Ears are clipped
// without tolerance, so near-coincident corners cannot fold the cap.  out is left as it was for
// a zero direction, a mesh with no or several lines, or an outline that is not simple.
void TriangulateLoopAcross(vtkPolyData* mesh, const float direction[3], vtkPolyData* out);

// Adds a band of rings rows from the mesh points nearest to the loop points, the last row
// distance along direction (against it with negate).  Point and cell data are dropped.  An
// empty mesh or loop, or rings below 1, changes nothing.  Consecutive loop points on one line
// along the direction share one column, from the one farthest along the extrusion, so that the
// wall has no triangle without area.  With followOutline, where the loop doubles back seen
// along the direction (its outline crosses itself or turns straight back), the points round
// the fold share one column at the crossing, level with the one farthest along the extrusion:
// the columns' outline is simple, so the wall does not fold through itself.
void ExtrudeLoop(vtkPolyData* mesh, vtkPoints* loop, float distance, const float direction[3],
                 bool negate, int rings, bool followOutline = false);

// ExtrudeLoop on the mesh's longest (shortest) open rim, then a consistent orientation.  A
// closed mesh is not changed.
void ExtrudeBoundary(vtkPolyData* mesh, float distance, const float direction[3], bool negate,
                     bool shortest, int rings, bool followOutline = false);

// Splits, for every open-loop segment longer than twice maxLength, the mesh triangle on the
// edge between the segment ends' nearest mesh points into a fan through points along the
// segment; keeps the largest connected part.  Segments whose end points share no triangle add
// nothing; without any segment to refine the mesh is unchanged.
void RefineMeshAlongLoop(vtkPoints* loop, vtkPolyData* mesh, float maxLength);
