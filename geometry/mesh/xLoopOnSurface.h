#pragma once
// Loops moved over a surface and the bands between them: OffsetLoopOnSurface moves every point
// of a closed loop lying on a mesh sideways over the surface (outward, beyond the rim, for a
// positive distance; into the surface, mapped back onto it, for a negative one); BuildLoopBand
// builds the triangle band between a loop and that offset, alone or joined to the mesh (the
// extension rings a distance map needs beyond a crown's margin).
//
// The sideways direction at a loop point is the loop's surface frame (xLoopSurfaceFrames.h): the
// surface normal turned by -90 degrees about the tangent.  A reference direction steers it where
// it points against the reference: projected into the plane across the tangent (negated for
// inward), a reference more than a right angle from the sideways direction replaces it, turned
// by -90 degrees (outward) or +90 degrees (inward) about the tangent.

class vtkPoints;
class vtkPolyData;

// out gets one point per loop point (loop: points in order, closed implicitly; a repeated
// closing point is dropped), out(i) =
// loop(i) + distance x sideways(i); then a negative distance maps the points back onto the mesh
// (passes rounds of one smoothing pass over a window of `window` points each side and a move to
// the nearest surface point), a non-negative one smooths them (passes passes, the same window).
// out stays empty for a mesh without triangles or a loop of fewer than three points.
void OffsetLoopOnSurface(vtkPolyData* mesh, vtkPoints* loop, vtkPoints* out, float distance, const float* reference,
                         bool inward, int passes, int window);

// The closed band between the loop and its offset (OffsetLoopOnSurface with the same
// arguments).  Without join, out is the band alone: the loop's points, then the offset's.  With
// join, out is the mesh's points followed by the offset's and the mesh's triangles followed by
// the band's, whose loop vertices are the mesh points the loop lies on.  The band faces as the
// mesh's triangles along the loop.  out may be the mesh itself; its point and cell data are
// dropped.  Nothing for an empty mesh or a loop of fewer than three points.
void BuildLoopBand(vtkPolyData* mesh, vtkPoints* loop, float distance, const float* reference, bool join, bool inward,
                   int passes, int window, vtkPolyData* out);

// The same with the loop as the first polyline of a polydata (boundary loops as they are
// extracted), or its points in order when it holds no lines.
void OffsetLoopOnSurface(vtkPolyData* mesh, vtkPolyData* loop, vtkPoints* out, float distance, const float* reference,
                         bool inward, int passes, int window);
void BuildLoopBand(vtkPolyData* mesh, vtkPolyData* loop, float distance, const float* reference, bool join,
                   bool inward, int passes, int window, vtkPolyData* out);
