#pragma once
// Smoothing one open border of a mesh in place, as the cut tools do to the border a cut leaves:
// the border's ears (two border edges on one triangle) get their inner edge split, then the
// border and the band within `strength` of it (along the edges) are relaxed `passes` times.  The
// border is the one passing nearest to `point`, or the longest one without a point; the other
// borders and everything farther from the border stay where they are.

class vtkPolyData;

// A missing mesh, a mesh without triangles or a mesh without an open border is left unchanged.
void SmoothBoundaryLoop(vtkPolyData* mesh, const double* point, float strength, int passes);
