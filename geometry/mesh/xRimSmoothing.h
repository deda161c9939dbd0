#pragma once
// A surface cut along a loop by clipping a selection field keeps a rim that follows the field's
// zero level through the surface's triangles: it wobbles at their scale, and where those
// triangles are small and steep (a sharp cavity edge) it runs a few hundredths of a millimetre
// forward, back and forward again.  The mesh is sound, but a band stitched outward from such a
// rim fans over the back-running edges and folds, so every boolean made later on a surface that
// holds the band finds it crossing itself.
//
// SmoothRimLoops moves each rim point of a simple rim (two rim neighbours) towards the middle of
// its two rim neighbours, and each point of the rows rows inside the rim towards the middle of
// all its neighbours, passes times, one point after the other, every move along the surface (in
// the plane normal to the surface round the point).  A move that would turn a triangle round the
// point by more than about 60 degrees, or take the point farther than reach from where it was,
// is halved until it passes or dropped.  Points where the rim is pinched stay.  The mesh keeps
// its points and triangles; a rim that runs smoothly moves by no more than its curvature over
// one edge.  For triangle meshes (a mesh with other cells is left alone).  Returns the largest
// distance a point moved.

class vtkPolyData;

double SmoothRimLoops(vtkPolyData* mesh, int passes, double reach, int rows);
