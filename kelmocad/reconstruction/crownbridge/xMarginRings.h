#pragma once
// xMarginRings: the two margin-line services the crown shrink needs on an open surface: a ring of
// triangles added beyond a rim (the extension band that lets a distance map reach past the
// margin), and a margin loop moved a little onto the surface (the line a shrunk crown is trimmed
// along).

class vtkPolyData;
class vtkPoints;

namespace xMarginRings {

// Adds one ring of width beyond the rim of mesh that loop runs along (loop: a polyline whose
// points lie on mesh points; a closed one may repeat its first point).  Without guide the ring
// continues the surface outward; with one it goes along the guide, the sense that leads away
// from the surface.  The ring is smoothed along itself by passes passes of a window of
// halfWindow points each side.  The new points are appended and the band's triangles wind as
// the mesh's.  False, mesh unchanged, for a loop of fewer than 3 points on the mesh.
bool ExtendMeshAtLoop(vtkPolyData* mesh, vtkPolyData* loop, float width, const float* guide, int passes,
                      int halfWindow);

// The loop's points moved distance onto the surface (negative: away from the rim into the
// surface, positive: beyond it along the surface's tangent), across the loop, then snapped onto
// the surface; the order is kept and a repeated closing point dropped.
void OffsetLoopOnSurface(vtkPolyData* surface, vtkPolyData* loop, float distance, vtkPoints* out);

}  // namespace xMarginRings
