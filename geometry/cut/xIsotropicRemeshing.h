#pragma once
// Isotropic remeshing and uniform boundary-fixed smoothing of triangle meshes.  The remeshing is
// CGAL's (split above 4/3 of the target, collapse below 4/5, valence flips, tangential
// relaxation, projection back onto the input); the smoothing runs on an OpenMesh copy.
#include <cstdint>
#include <vector>

class vtkPolyData;

// output = input remeshed towards targetEdgeLength; the input is not changed.
void RemeshWithOpenMesh(vtkPolyData* input, double targetEdgeLength, vtkPolyData* output);
// As above, with the points whose locked byte is non-zero kept exactly where they are (never
// moved or removed).  A mask of another length than the point count locks nothing.  The open
// rim's edges between locked points are neither split nor collapsed, so a locked rim comes back
// point for point.
void ConvertToOpenMesh(vtkPolyData* input, double targetEdgeLength,
                       const std::vector<std::uint8_t>& locked, vtkPolyData* output);
// output = input after passes uniform Laplacian passes (each interior point to the mean of its
// neighbours of the previous pass); open-rim points stay.
void SmoothBoundaryOpenMesh(vtkPolyData* input, std::uint64_t passes, vtkPolyData* output);
