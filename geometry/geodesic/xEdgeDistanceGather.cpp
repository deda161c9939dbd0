#include "xEdgeDistanceGather.h"

#include <vtkCellArray.h>
#include <vtkLinearTransform.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <limits>

namespace {

constexpr double kUnreached = std::numeric_limits<double>::infinity();

void CollectEdges(vtkCellArray* cells, bool closed, std::vector<std::pair<vtkIdType, vtkIdType>>& edges) {
  if (!cells) return;
  vtkIdType count = 0;
  const vtkIdType* ids = nullptr;
  for (cells->InitTraversal(); cells->GetNextCell(count, ids);) {
    for (vtkIdType k = 0; k + 1 < count; ++k) edges.emplace_back(ids[k], ids[k + 1]);
    if (closed && count > 2) edges.emplace_back(ids[count - 1], ids[0]);
  }
}

}  // namespace

void xEdgeDistanceGather::Build(vtkPolyData* mesh, vtkLinearTransform* metric) {
  offsets.clear();
  neighbours.clear();
  lengths.clear();
  vtkIdType n = mesh && mesh->GetPoints() ? mesh->GetNumberOfPoints() : 0;
  // Ids are 32-bit here; a mesh beyond that is no scan a brush paints.
  if (n > vtkIdType(INT32_MAX) - 1) n = 0;
  std::vector<std::pair<vtkIdType, vtkIdType>> edges;
  if (n > 0) {
    CollectEdges(mesh->GetPolys(), true, edges);
    CollectEdges(mesh->GetLines(), false, edges);
  }
  // Both directions, sorted, each edge once.
  const size_t half = edges.size();
  for (size_t i = 0; i < half; ++i) edges.emplace_back(edges[i].second, edges[i].first);
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  std::vector<double> world(size_t(n) * 3);
  for (vtkIdType i = 0; i < n; ++i) {
    double* p = &world[size_t(i) * 3];
    mesh->GetPoint(i, p);
    if (metric) metric->TransformPoint(p, p);
  }
  offsets.assign(size_t(n) + 1, 0);
  neighbours.reserve(edges.size());
  lengths.reserve(edges.size());
  for (const auto& edge : edges) {
    if (edge.first == edge.second || edge.first < 0 || edge.second < 0 || edge.first >= n || edge.second >= n) continue;
    ++offsets[size_t(edge.first) + 1];
    neighbours.push_back(std::int32_t(edge.second));
    const double* a = &world[size_t(edge.first) * 3];
    const double* b = &world[size_t(edge.second) * 3];
    lengths.push_back(std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2])));
  }
  for (size_t i = 1; i < offsets.size(); ++i) offsets[i] += offsets[i - 1];
  distance.assign(size_t(n), kUnreached);
  touched.clear();
  heap.Clear();
}

void xEdgeDistanceGather::Gather(vtkIdType seed, double radius, std::vector<vtkIdType>& out) {
  out.clear();
  for (std::int32_t i : touched) distance[size_t(i)] = kUnreached;
  touched.clear();
  if (seed < 0 || seed >= GetNumberOfPoints()) return;
  heap.Clear();
  distance[size_t(seed)] = 0;
  heap.Push(0.0f, std::int32_t(seed));
  while (!heap.Empty()) {
    const std::int32_t point = heap.Pop();
    // An outdated entry, or one the single-precision keys popped again: settled points hold
    // their distance negated (the seed's as -0), so no second array is read per point.
    if (std::signbit(distance[size_t(point)])) continue;
    const double d = distance[size_t(point)];
    distance[size_t(point)] = -d;
    // Every point given a distance is queued and so settled before the queue runs dry: the
    // settled ones are all there is to reset next time.
    touched.push_back(point);
    out.push_back(point);
    for (std::int32_t k = offsets[size_t(point)]; k < offsets[size_t(point) + 1]; ++k) {
      const std::int32_t next = neighbours[size_t(k)];
      const double candidate = d + lengths[size_t(k)];
      // A settled neighbour's (negated) distance turns it away in the second test.
      if (candidate > radius || candidate >= distance[size_t(next)]) continue;
      distance[size_t(next)] = candidate;
      heap.Push(float(candidate), next);
    }
  }
}
