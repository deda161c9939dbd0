#pragma once
// Isotropic remeshing and uniform boundary-fixed smoothing of triangle meshes.  The remeshing is
// CGAL's, ten rounds of: split above 4/3 of the target, collapse below 4/5, valence flips,
// tangential relaxation, projection back onto the input.  The smoothing runs on an OpenMesh copy
// with double-precision points.  Only points (single precision) and triangles reach the output,
// which may be the input object: the input is read completely first.  Cells other than triangles
// are left out.
#include <cstdint>
#include <vector>

class vtkPolyData;

// output = input remeshed towards targetEdgeLength; the input is not changed.  A mesh that is no
// clean surface (non-manifold, collapsed or zero-area triangles, triangles crossing: a raw
// iso-surface's faults, on which the collapse of short edges does not end) is repaired first
// (RepairMeshB with the geometry fix); one the repair cannot clean is not remeshed: the output is
// the input, and the geometry log says why.  Degenerate triangles and shells smaller than a
// tetrahedron of the target edge are dropped before remeshing.
void RemeshWithOpenMesh(vtkPolyData* input, double targetEdgeLength, vtkPolyData* output);
// As above, with the points whose locked byte is non-zero never moved or removed and no edge at
// a locked point split.  A mask of another length than the point count locks nothing.
void RemeshWithOpenMeshLocked(vtkPolyData* input, double targetEdgeLength,
                              const std::vector<std::uint8_t>& locked, vtkPolyData* output);
// As above, with the points whose locked byte is non-zero kept exactly where they are (never
// moved or removed).  A mask of another length than the point count locks nothing.  The open
// rim's edges between locked points are neither split nor collapsed, so a locked rim comes back
// point for point.
void ConvertToOpenMesh(vtkPolyData* input, double targetEdgeLength,
                       const std::vector<std::uint8_t>& locked, vtkPolyData* output);
// output = input after `iterations` uniform Laplacian passes of Jacobi type: each point to the
// mean of its neighbours' positions at the start of the pass; points on an open rim and points
// without neighbours stay.  Zero or fewer iterations only convert.
void LaplaceSmoothOpenMesh(vtkPolyData* input, int iterations, vtkPolyData* output);
// LaplaceSmoothOpenMesh with a pass count (beyond the int range: as many as it holds).
void SmoothBoundaryOpenMesh(vtkPolyData* input, std::uint64_t passes, vtkPolyData* output);
