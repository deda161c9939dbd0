/*
 * Builds the vertex-to-polygon rows with a counting sort and answers edge queries from them, so
 * Build has to run before any query. An edge query tallies the polygon ids found in the rows of
 * both end points; an id met twice holds the edge. The id list version runs the vector version and
 * copies its result.
 */
#include "xMeshTopology.h"

#include "xIdCountMap.h"
#include "xTriangleCells.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkPolyData.h>

namespace {

// Grows a vector to size with the slack rule: reserve size + slack when it lacks capacity.
void SizeWithSlack(std::vector<std::int32_t>& values, size_t size, size_t slack) {
  if (values.capacity() < size) {
    values.reserve(size + slack);
  }
  values.resize(size);
}

}  // namespace

void xMeshTopology::Build(vtkPolyData* mesh) {
  vtkCellArray* polys = mesh->GetPolys();
  const vtkIdType n = polys ? polys->GetNumberOfCells() : 0;
  const vtkIdType points = mesh->GetNumberOfPoints();
  const vtkIdType incidences = polys ? polys->GetNumberOfConnectivityIds() : 0;
  SizeWithSlack(CellIds, static_cast<size_t>(incidences + 1), 10000);
  SizeWithSlack(Offsets, static_cast<size_t>(points + 1), 1000);
  CellIds[incidences] = static_cast<std::int32_t>(points);
  // Offsets left from an earlier Build would otherwise be added to the new counts.
  std::fill(Offsets.begin(), Offsets.end(), 0);
  if (n > 0) {
    xTriangleCells cells(polys);
    vtkCellArray* offsetsOwner = polys;
    const vtkIdType* conn = cells.Data();
    auto* cellOffsets = offsetsOwner->GetOffsetsArray64()->GetPointer(0);
    for (vtkIdType i = 0; i < incidences; ++i) {
      ++Offsets[conn[i]];
    }
    // Each entry becomes the end of its row. Triangles (0, 1, 2) and (0, 2, 3) count 2, 1, 2, 1,
    // which sum to 2, 3, 5, 6.
    for (vtkIdType v = 0; v < points; ++v) {
      Offsets[v + 1] += Offsets[v];
    }
    for (vtkIdType i = 0; i < n; ++i) {
      for (auto k = cellOffsets[i]; k < cellOffsets[i + 1]; ++k) {
        // Stepping back before writing leaves each offset at its row's start once all cells are
        // in: 2, 3, 5, 6 become 0, 2, 3, 5.
        CellIds[--Offsets[conn[k]]] = static_cast<std::int32_t>(i);
      }
    }
  }
  Offsets[points] = static_cast<std::int32_t>(incidences);
}

void GetEdgeTriangles(std::int32_t a, std::int32_t b, std::vector<vtkIdType>& out,
                      const xMeshTopology& topology) {
  const size_t total = static_cast<size_t>(topology.End(a) - topology.Begin(a)) +
                       static_cast<size_t>(topology.End(b) - topology.Begin(b));
  xIdCountMap counts(total);
  for (std::int32_t k = topology.Begin(a); k < topology.End(a); ++k) {
    counts.Add(topology.CellIds[k]);
  }
  for (std::int32_t k = topology.Begin(b); k < topology.End(b); ++k) {
    counts.Add(topology.CellIds[k]);
  }
  if (counts.Size() == 0) {
    return;
  }
  if (out.capacity() < counts.Size()) {
    out.reserve(counts.Size());
  }
  counts.ForEach([&out](vtkIdType id, std::uint32_t count) {
    // Two counts mean the id stood in both rows. With a == b every polygon of that vertex passes.
    if (count >= 2) {
      out.push_back(id);
    }
  });
}

void GetEdgeTrianglesIdList(std::int32_t a, std::int32_t b, vtkIdList* out,
                            const xMeshTopology& topology) {
  std::vector<vtkIdType> found;
  GetEdgeTriangles(a, b, found, topology);
  if (found.empty()) {
    return;
  }
  // Replaces earlier ids, where GetEdgeTriangles appends.
  out->SetNumberOfIds(static_cast<vtkIdType>(found.size()));
  for (size_t i = 0; i < found.size(); ++i) {
    out->SetId(static_cast<vtkIdType>(i), found[i]);
  }
}
