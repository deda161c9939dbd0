#pragma once
// Smoothing of mesh points, point normals and cell normals over vertex and cell rings.  Every
// pass reads a copy and writes the live array (a simultaneous update), so the result does not
// depend on the thread split.  A protection mask (one byte per point) is used only when its
// length equals the point count.

#include "xMeshTopology.h"
#include "xVertexRings.h"

#include <cstdint>
#include <memory>
#include <vector>

class vtkPolyData;

struct xMeshRings {
  std::unique_ptr<xMeshTopology> Topology;
  xRingList PointRings;
  xRingList CellRings;  // empty when cell normals are not smoothed
};

void SmoothMesh(vtkPolyData* mesh, bool smoothPoints, bool smoothPointNormals,
                bool smoothCellNormals, int passes, std::uint32_t ringDepth,
                const std::vector<std::uint8_t>& mask);
void SmoothMeshWithRings(vtkPolyData* mesh, const xMeshRings& rings, bool smoothPoints,
                         bool smoothPointNormals, bool smoothCellNormals, int passes,
                         const std::vector<std::uint8_t>& mask);
// Point normals only: the points shape the weights (moving in a private copy between passes) but
// stay where they are.  mask may be null; a point whose byte is 1 keeps its normal.
void SmoothPointNormals(const float* points, float* normals, const xRingList& rings,
                        const std::uint8_t* mask, vtkIdType count, int passes, bool normalise);
