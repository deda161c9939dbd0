#pragma once
// xMeshTopology: vertex-to-polygon adjacency in compressed rows, built by one counting pass and
// rebuilt in place (keeping its memory) whenever the mesh changes.  The triangles of vertex v
// are CellIds[Offsets[v]] .. CellIds[Offsets[v + 1] - 1], in decreasing polygon id.
//
// The record does not observe its mesh: rebuild it after any change of the polys or the point
// count.  Once built it is only read, so any number of threads may query it.

#include <vtkType.h>

#include <cstdint>
#include <memory>
#include <vector>

class vtkIdList;
class vtkPolyData;

class xMeshTopology {
 public:
  // One entry per point plus one; Offsets[P] is the number of incidences S.
  std::vector<std::int32_t> Offsets;
  // S + 1 entries; the last one holds the number of points.
  std::vector<std::int32_t> CellIds;

  // Fills both arrays from the mesh's polys (vertices, lines and strips are ignored).
  void Build(vtkPolyData* mesh);
  static void Delete(std::unique_ptr<xMeshTopology>& topology) { topology.reset(); }

  std::int32_t Begin(vtkIdType v) const { return Offsets[v]; }
  std::int32_t End(vtkIdType v) const { return Offsets[v + 1]; }
};

// Appends the polygons that hold both a and b (one for a boundary edge, two inside a manifold,
// none when they share none).  Earlier contents of out stay in front.
void GetEdgeTriangles(std::int32_t a, std::int32_t b, std::vector<vtkIdType>& out,
                      const xMeshTopology& topology);
// The same into an id list, which is left untouched when there is no such polygon.
void GetEdgeTrianglesIdList(std::int32_t a, std::int32_t b, vtkIdList* out,
                            const xMeshTopology& topology);
