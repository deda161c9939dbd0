#pragma once
// The Poisson surface reconstruction driver: an oriented point set (a mesh's points with their
// point normals) in, the closed triangle surface of its Poisson reconstruction out, in the
// input's coordinates.  The solver itself is PoissonBackend's; the driver owns the parameters,
// the checks, the normals, the facing and the conversion back to VTK.
//
// Both entries run on the calling thread and share no state: the loop cuts of per-tooth tasks
// may reconstruct at once.
//
// What a call does to what it is handed: the input may gain cell and point normals (a mesh
// with polygons that lacks either kind gets both recomputed; a point set keeps the normals its
// caller attached); params.MaxSolveDepth becomes params.Depth unless MaxSolveDepthSet.  The output
// may be the input itself; its old content is replaced by float points and triangles only,
// facing along the input's normals.
//
// Returns false when nothing was reconstructed:
// - no input points, no point normals of three components, Degree outside 1..4 or BoundaryType
//   outside 1..3: the output stays as it was;
// - no usable normal (each of zero length or not finite), all points coincident, or a solve that
//   yields no triangles: the output is emptied.

#include <vector>

class vtkPolyData;
struct xPoissonParams;

bool PoissonReconstruct(vtkPolyData* input, xPoissonParams& params, vtkPolyData* output);

// Reconstructs with DefaultPoissonParams(number of input points).
bool PoissonReconstructDefault(vtkPolyData* input, vtkPolyData* output);

// The defaults with KernelDepthSet, Depth = floor(n^(1/4)) clamped to 1..6 (1 below 16 points,
// 2 from 16, 3 from 81, 4 from 256, 5 from 625, 6 from 1,296) and KernelDepth = Depth - 3
// (0 for depths 1 to 3).
xPoissonParams DefaultPoissonParams(long long pointCount);

// The steps, public for their tests.
// Makes sure of the input's normals (as told above), then checks Degree and BoundaryType.
bool PoissonDispatch(vtkPolyData* input, xPoissonParams& params, vtkPolyData* output);
// Six floats a point: position, then normal, raw from the input's points and point normals.
std::vector<float> ReadOrientedPoints(vtkPolyData* input);
