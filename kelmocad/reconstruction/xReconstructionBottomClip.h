#pragma once
// The cut a crown merge gets before it is joined to its bottom: a band along the bottom's rim,
// lifted by the stitching offset along the insertion direction, and the part of a mesh that lies
// beyond that band when looked at along the direction.  Following the rim (rather than a plane
// above its highest point) keeps the same room for the joining band all round a tilted or wavy
// margin.  Free functions on their arguments only: several bottoms may call them at once.

class vtkPoints;
class vtkPolyData;

// out := the band across the rim (a closed loop on surface, points in order) from width inside
// the rim over the surface to width beyond it, moved offset along direction (unit).  Nothing for a
// surface without triangles or a rim of fewer than three points.
void BuildRimOffsetBand(vtkPolyData* surface, vtkPoints* rim, float offset, float width, const float direction[3],
                        vtkPolyData* out);

// out := the part of mesh on the far side of band along direction (unit; the near side with
// insideOut), moved by offset along the direction first.  The side of a point is read on the line
// through it along the direction: its nearest crossing with band, or the nearest point of band
// where the line misses it.  Triangles across the band are cut; out holds triangles only.  An
// empty band leaves a copy of mesh.  With keepEnclosed a patch of the far side that holds none of
// mesh's open border is kept: on an open crown that ends at its margin, such a patch is a dip of
// the top below the margin's high side, read against the band across the crown, and cutting it
// would leave a hole.
void ClipMeshBySurfaceAlongDirection(vtkPolyData* mesh, vtkPolyData* band, const float direction[3], bool insideOut,
                                     float offset, bool keepEnclosed, vtkPolyData* out);
