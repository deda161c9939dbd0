#pragma once
// JoinRimOnBorder: closes an open mesh onto a surface along a rim of the mesh that already lies on
// the surface's open border (a waxup bent down onto its bottom's margin), without a band.  A band
// between two nearly equal curves sampled differently is all slivers that lie on or cross the
// surface next to them; here each line takes the other's points instead (a rim point goes onto
// the border where it lies, or onto the border's point when it is that close to it), the border
// triangles of both are fanned from the points put into their edge, and the two meshes share the
// border's points and edges: the join is exact, and no triangle lies across the gap.

class vtkPolyData;

// joined := mesh and surface as one mesh, closed along the surface's longest open border and the
// mesh's rim that lies on it: every rim point within tolerance of that border, the rim going round
// it once and forwards (a point stepping back is put between its neighbours, when that is near).  false, joined as it was, when there is no such rim (or either border is
// not a simple loop of triangles): the caller joins the two another way.  mesh and surface are not
// changed.
bool JoinRimOnBorder(vtkPolyData* mesh, vtkPolyData* surface, double tolerance, vtkPolyData* joined);
