#include "xEdgeDistanceGather.h"

#include <vtkCellArray.h>
#include <vtkLinearTransform.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <functional>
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
  settled.assign(size_t(n), 0);
  touched.clear();
  heap.clear();
}

void xEdgeDistanceGather::Gather(vtkIdType seed, double radius, std::vector<vtkIdType>& out) {
  out.clear();
  for (std::int32_t i : touched) {
    distance[size_t(i)] = kUnreached;
    settled[size_t(i)] = 0;
  }
  touched.clear();
  if (seed < 0 || seed >= GetNumberOfPoints()) return;
  heap.clear();
  const auto later = std::greater<std::pair<float, std::int32_t>>();
  distance[size_t(seed)] = 0;
  touched.push_back(std::int32_t(seed));
  heap.emplace_back(0.0f, std::int32_t(seed));
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), later);
    const std::int32_t point = heap.back().second;
    heap.pop_back();
    // An outdated entry, or one the single-precision keys popped again.
    if (settled[size_t(point)]) continue;
    settled[size_t(point)] = 1;
    const double d = distance[size_t(point)];
    out.push_back(point);
    for (std::int32_t k = offsets[size_t(point)]; k < offsets[size_t(point) + 1]; ++k) {
      const std::int32_t next = neighbours[size_t(k)];
      const double candidate = d + lengths[size_t(k)];
      if (candidate > radius || candidate >= distance[size_t(next)] || settled[size_t(next)]) continue;
      if (distance[size_t(next)] == kUnreached) touched.push_back(next);
      distance[size_t(next)] = candidate;
      heap.emplace_back(float(candidate), next);
      std::push_heap(heap.begin(), heap.end(), later);
    }
  }
}
