#pragma once
// Vertex rings and cell rings of triangle meshes, read off the vertex adjacency.
//
// The ring of a point holds every vertex within depth edge steps, the ring of a triangle every
// triangle within depth steps of shared corners; never the element itself, never an id twice,
// in breadth-first order (first met first).  Built in parallel, each element's ring by exactly
// one task, so the result does not depend on the thread count.
//
// Order of calls: build the topology, Init on an empty ring list, then Build with the same mesh.

#include "xMeshTopology.h"

#include <vtkType.h>

#include <cstdint>
#include <memory>
#include <vector>

class vtkPolyData;

using xRingList = std::vector<std::vector<vtkIdType>>;

void InitVertexRings(xRingList& rings, vtkPolyData* mesh);
void BuildVertexRings(xRingList& rings, vtkPolyData* mesh,
                      const std::unique_ptr<xMeshTopology>& topology, std::uint32_t depth);
void InitCellRings(xRingList& rings, vtkPolyData* mesh);
void BuildCellRings(xRingList& rings, vtkPolyData* mesh,
                    const std::unique_ptr<xMeshTopology>& topology, std::uint32_t depth);

// Appends the one-ring of vertex; ids already in out are not added again.  polys is the flat
// connectivity, three ids per triangle.
void GetVertexNeighbours(const vtkIdType* polys, const std::unique_ptr<xMeshTopology>& topology,
                         vtkIdType vertex, std::vector<vtkIdType>& out);
// Appends the triangles that share at least one corner with triangle.
void GetCellNeighbours(const vtkIdType* polys, const std::unique_ptr<xMeshTopology>& topology,
                       vtkIdType triangle, std::vector<vtkIdType>& out);
