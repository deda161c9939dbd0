#pragma once
// Whole-mesh measures and point masks: average edge length, triangle centroids, the rim mask,
// mask inversion and the concatenated triangle records of several meshes.

#include <cstdint>
#include <vector>

class vtkIdTypeArray;
class vtkPoints;
class vtkPolyData;

// Mean edge length: over distinct edges with uniqueEdges, else over all triangle sides (inner
// edges twice).  0 without triangles.  The same value at every thread count.
float ComputeAverageEdgeLength(vtkPolyData* mesh, bool uniqueEdges);
// One point per triangle; out is untouched without triangles.
void ComputeTriangleCentroids(vtkPolyData* mesh, vtkPoints* out);
// Sets the entries of the open rim's points to 1; a mask of another length is resized first
// (kept entries keep their values, new ones are 0).
void MarkBoundaryPoints(vtkPolyData* mesh, std::vector<std::uint8_t>& mask);
void InvertMask(std::vector<std::uint8_t>& mask);
// Records (3, a, b, c) of every mesh's triangles in list order, ids not renumbered; out is
// untouched when there are no triangles.
void ConcatenateTriangleIds(const std::vector<vtkPolyData*>& meshes, vtkIdTypeArray* out);
