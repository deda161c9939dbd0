/*
 * Vertex and cell rings share one breadth-first search, BuildRings, which gets the function that
 * lists an element's direct neighbours as a pointer. Both neighbour functions read the adjacency
 * from vertices to triangles, so the topology must belong to the same mesh as the connectivity.
 * Parallel tasks write to separate entries of the ring list, which must have its full size
 * beforehand.
 */
#include "xVertexRings.h"

#include "xIdCountMap.h"
#include "xMeshAccess.h"

#include <vtkPolyData.h>
#include <vtkSMPTools.h>

#include <algorithm>

namespace {

// A linear search, which suits the short lists of a one-ring.
bool Contains(const std::vector<vtkIdType>& ids, vtkIdType id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

using OneRing = void (*)(const vtkIdType*, const std::unique_ptr<xMeshTopology>&, vtkIdType,
                         std::vector<vtkIdType>&);

// Shared by vertex and cell rings: count elements, reserve per unit of depth.
void BuildRings(xRingList& rings, vtkPolyData* mesh,
                const std::unique_ptr<xMeshTopology>& topology, std::uint32_t depth,
                vtkIdType count, size_t reservePerDepth, OneRing oneRing) {
  if (!HasPointsAndPolys(mesh) || !topology || count == 0) {
    return;
  }
  const vtkIdType* polys = GetPolysPointer(mesh);
  const size_t reserve = reservePerDepth * std::max<std::uint32_t>(depth, 1);
  // Limited by the ring list as well, so a list that was never sized gets no rings instead of
  // being written past its end.
  const vtkIdType elements = std::min<vtkIdType>(count, static_cast<vtkIdType>(rings.size()));
  // Depth 0 gives the same result as depth 1. The neighbour function appends straight to the ring
  // and drops repeats itself, so no visited set is needed.
  if (depth <= 1) {
    vtkSMPTools::For(0, elements, 1, [&](vtkIdType begin, vtkIdType end) {
      for (vtkIdType e = begin; e < end; ++e) {
        if (rings[e].capacity() < reserve) {
          rings[e].reserve(reserve);
        }
        oneRing(polys, topology, e, rings[e]);
      }
    });
    return;
  }
  const int slots = std::max(1, std::min(64, vtkSMPTools::GetEstimatedNumberOfThreads()));
  const vtkIdType grain = std::max<vtkIdType>(elements / slots + 1, 1);
  vtkSMPTools::For(0, elements, grain, [&](vtkIdType begin, vtkIdType end) {
    // These buffers belong to one range of elements and are reused within it, so tasks share no
    // working memory and allocate little.
    xIdCountMap visited(reserve);
    std::vector<std::int64_t> levels;
    std::vector<vtkIdType> scratch;
    levels.reserve(reserve);
    scratch.reserve(reserve);
    for (vtkIdType e = begin; e < end; ++e) {
      std::vector<vtkIdType>& ring = rings[e];
      const size_t start = ring.size();  // a ring handed in filled keeps its earlier members
      visited.Clear();
      levels.clear();
      if (ring.capacity() < reserve) {
        ring.reserve(reserve);
      }
      // Marking the element first keeps it out of its own ring, since its neighbours list it in
      // turn.
      visited.Insert(e);
      scratch.clear();
      oneRing(polys, topology, e, scratch);
      for (vtkIdType u : scratch) {
        if (visited.Insert(u)) {
          ring.push_back(u);
          levels.push_back(1);
        }
      }
      // The ring doubles as the search queue: levels[j] is the depth of ring[start + j], and the
      // loop's bound grows as entries are appended.
      for (size_t j = 0; j < levels.size(); ++j) {
        const std::int64_t level = levels[j];
        scratch.clear();
        oneRing(polys, topology, ring[start + j], scratch);
        for (vtkIdType u : scratch) {
          // With depth 2, neighbours of level 1 entries are added at level 2, while those of level
          // 2 entries fail the test 2 < 2. Such ids are marked visited without being added, which
          // loses nothing because levels never fall along the queue.
          if (visited.Insert(u) && level < static_cast<std::int64_t>(depth)) {
            ring.push_back(u);
            levels.push_back(level + 1);
          }
        }
      }
    }
  });
}

}  // namespace

void GetVertexNeighbours(const vtkIdType* polys, const std::unique_ptr<xMeshTopology>& topology,
                         vtkIdType vertex, std::vector<vtkIdType>& out) {
  if (out.capacity() < 50) {
    out.reserve(50);
  }
  const xMeshTopology& t = *topology;
  // For vertex 5 in triangles (5, 1, 2) and (5, 2, 3) this appends 1, 2, 3; vertex 2 is met twice
  // and kept once.
  for (std::int32_t k = t.Begin(vertex); k < t.End(vertex); ++k) {
    const vtkIdType* tri = polys + 3 * static_cast<vtkIdType>(t.CellIds[k]);
    for (int c = 0; c < 3; ++c) {
      if (tri[c] != vertex && !Contains(out, tri[c])) {
        out.push_back(tri[c]);
      }
    }
  }
}

void GetCellNeighbours(const vtkIdType* polys, const std::unique_ptr<xMeshTopology>& topology,
                       vtkIdType triangle, std::vector<vtkIdType>& out) {
  if (out.capacity() < 100) {
    out.reserve(100);
  }
  const xMeshTopology& t = *topology;
  const vtkIdType* tri = polys + 3 * triangle;
  // A triangle across an edge is met from both shared corners, and Contains drops the second
  // meeting.
  for (int c = 0; c < 3; ++c) {
    for (std::int32_t k = t.Begin(tri[c]); k < t.End(tri[c]); ++k) {
      const vtkIdType u = t.CellIds[k];
      if (u != triangle && !Contains(out, u)) {
        out.push_back(u);
      }
    }
  }
}

void InitVertexRings(xRingList& rings, vtkPolyData* mesh) {
  // Resizing keeps the members of rings that already exist, which is why the list should start
  // empty.
  rings.resize(static_cast<size_t>(mesh->GetNumberOfPoints()));
}

void BuildVertexRings(xRingList& rings, vtkPolyData* mesh,
                      const std::unique_ptr<xMeshTopology>& topology, std::uint32_t depth) {
  BuildRings(rings, mesh, topology, depth, mesh->GetNumberOfPoints(), 50, &GetVertexNeighbours);
}

void InitCellRings(xRingList& rings, vtkPolyData* mesh) {
  // Indexed by polygon, like the triangle ids in the adjacency, not by VTK cell id, which counts
  // vertices and lines first.
  rings.resize(static_cast<size_t>(mesh->GetNumberOfPolys()));
}

void BuildCellRings(xRingList& rings, vtkPolyData* mesh,
                    const std::unique_ptr<xMeshTopology>& topology, std::uint32_t depth) {
  BuildRings(rings, mesh, topology, depth, mesh->GetNumberOfPolys(), 100, &GetCellNeighbours);
}
