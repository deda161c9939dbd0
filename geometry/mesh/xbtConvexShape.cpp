/*
 * Copies a mesh's points into a Bullet hull and builds, once, a graph of the hull's vertices that
 * support queries then walk. The constructor fills a flat coordinate array, makes the hull from
 * it, sets the transform and last builds the graph from the same array. GetSupport picks its
 * method by whether vertices is empty, so a graph build that gives up has to leave that vector
 * empty. Queries change nothing but lastSupport, the next climb's starting index.
 */
#include "xbtConvexShape.h"

#include "xBulletTransform.h"

#include <LinearMath/btConvexHullComputer.h>

#include <vtkPointSet.h>
#include <vtkPoints.h>

#include <vector>

xbtConvexShape::xbtConvexShape(vtkPointSet* mesh, vtkLinearTransform* transform) {
  std::vector<btScalar> xyz;
  if (mesh && mesh->GetPoints()) {
    vtkPoints* points = mesh->GetPoints();
    xyz.resize(size_t(3 * points->GetNumberOfPoints()));
    for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
      double p[3];
      points->GetPoint(i, p);
      for (int a = 0; a < 3; ++a) xyz[size_t(3 * i + a)] = btScalar(p[a]);
    }
  }
  hull = std::make_unique<btConvexHullShape>(xyz.data(), int(xyz.size() / 3), int(3 * sizeof(btScalar)));
  // With margin 0 the fallback in GetSupport returns a hull point itself; a positive margin would
  // push that result outwards, away from what the climb returns.
  hull->setMargin(0);
  SetTransform(transform);
  BuildVertexGraph(xyz);
}

void xbtConvexShape::BuildVertexGraph(const std::vector<btScalar>& xyz) {
  const int count = int(xyz.size() / 3);
  if (count < 4) return;
  btConvexHullComputer computer;
  if (computer.compute(xyz.data(), int(3 * sizeof(btScalar)), count, 0, 0) < 0) return;
  const int n = computer.vertices.size();
  if (n < 3 || computer.original_vertex_index.size() != n) return;
  vertices.resize(size_t(n));
  for (int v = 0; v < n; ++v) {
    const int i = computer.original_vertex_index[v];
    if (i < 0 || i >= count) {
      // Vertices without offsets would send GetSupport into a graph that was never built, so a
      // partial fill is undone.
      vertices.clear();
      return;
    }
    vertices[size_t(v)] = btVector3(xyz[size_t(3 * i)], xyz[size_t(3 * i + 1)], xyz[size_t(3 * i + 2)]);
  }
  std::vector<std::vector<int>> neighbours(static_cast<size_t>(n));
  for (int e = 0; e < computer.edges.size(); ++e) {
    const btConvexHullComputer::Edge& edge = computer.edges[e];
    const int from = edge.getSourceVertex(), to = edge.getTargetVertex();
    if (from >= 0 && from < n && to >= 0 && to < n && from != to) neighbours[size_t(from)].push_back(to);
  }
  // For a tetrahedron, with three neighbours per vertex, offsets becomes 0, 3, 6, 9, 12 and
  // adjacency holds 12 entries. The extra last offset closes the final vertex's row.
  offsets.assign(size_t(n) + 1, 0);
  for (int v = 0; v < n; ++v) offsets[size_t(v) + 1] = offsets[size_t(v)] + int(neighbours[size_t(v)].size());
  adjacency.reserve(size_t(offsets.back()));
  for (const std::vector<int>& list : neighbours) adjacency.insert(adjacency.end(), list.begin(), list.end());
}

void xbtConvexShape::SetTransform(vtkLinearTransform* transform) { worldTransform = ToBulletTransform(transform); }

btVector3 xbtConvexShape::GetSupport(const btVector3& direction) const {
  if (vertices.empty()) return hull->localGetSupportingVertex(direction);
  // Relaxed order is enough, since the index announces no other data: the graph is not altered
  // after construction.
  int best = lastSupport.load(std::memory_order_relaxed);
  if (best < 0 || best >= int(vertices.size())) best = 0;
  btScalar bestDot = vertices[size_t(best)].dot(direction);
  // Each step moves to a strictly better neighbour, so the climb ends (at most once per vertex).
  for (bool moved = true; moved;) {
    moved = false;
    // Keeping from fixed while best changes lets the whole row be compared, so the climb takes the
    // neighbour with the largest dot product.
    const int from = best;
    for (int k = offsets[size_t(from)]; k < offsets[size_t(from) + 1]; ++k) {
      const int v = adjacency[size_t(k)];
      const btScalar dot = vertices[size_t(v)].dot(direction);
      if (dot > bestDot) {
        bestDot = dot;
        best = v;
        moved = true;
      }
    }
  }
  lastSupport.store(best, std::memory_order_relaxed);
  return vertices[size_t(best)];
}
