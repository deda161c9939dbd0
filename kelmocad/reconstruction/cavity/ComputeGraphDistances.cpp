/*
 * Finds the shortest edge-path length from flagged source vertices to the other vertices by
 * relaxing them from a first-in, first-out queue. ComputeGraphDistances copies a Mesh into flat
 * arrays and passes pointers to GraphDistancesOver, which sets up the first ring, spreads the
 * distances and sorts the result. The pointers are borrowed, so the arrays must live until that
 * call returns.
 */
#include "ComputeGraphDistances.h"

#include "Mesh.h"

#include <algorithm>
#include <cmath>

namespace {

float EdgeLength(const float* positions, std::int32_t a, std::int32_t b) {
  const float* p = positions + 3 * std::size_t(a);
  const float* q = positions + 3 * std::size_t(b);
  const float dx = p[0] - q[0], dy = p[1] - q[1], dz = p[2] - q[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

GraphDistanceList GraphDistancesOver(const GraphDistanceInput& input) {
  const auto& neighbours = *input.Neighbours;
  const auto& sources = *input.Sources;
  const auto& ring = input.RingSources ? *input.RingSources : sources;
  const std::size_t n = neighbours.size();
  const float* xyz = input.Positions;
  const bool limited = input.Limit >= 0.0f;
  std::vector<float> d(n, UnreachedGraphDistance);
  for (std::size_t v = 0; v < n; ++v)
    if (sources[v]) d[v] = 0.0f;
  for (std::size_t s = 0; s < n; ++s) {
    // A ring flag on a vertex that is not a source has no effect.
    if (!sources[s] || !ring[s]) continue;
    for (std::int32_t v : neighbours[s]) {
      if (sources[std::size_t(v)]) continue;
      const float length = EdgeLength(xyz, std::int32_t(s), v);
      if (input.DropBeyondLimit && limited && length > input.Limit) continue;
      d[std::size_t(v)] = std::min(d[std::size_t(v)], length);
    }
  }
  // Either bound also keeps unreached vertices out of the starting queue, since they carry about
  // 3.4e38.
  const float initialBound = input.Limit > 0.0f ? input.Limit : 100000.0f;
  std::vector<std::int32_t> queue;
  queue.reserve(n);
  for (std::size_t v = 0; v < n; ++v)
    if (d[v] > 0.0f && d[v] <= initialBound) queue.push_back(std::int32_t(v));
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const std::int32_t u = queue[head];
    const float du = d[std::size_t(u)];
    for (std::int32_t v : neighbours[std::size_t(u)]) {
      if (sources[std::size_t(v)]) continue;
      const float candidate = du + EdgeLength(xyz, u, v);
      // Requeueing only after a strict decrease lets the loop end. If a starts at 2, b at 1 and
      // the edge between them is 0.5, b lowers a to 1.5 and a is queued again.
      if (!(d[std::size_t(v)] > candidate)) continue;
      const bool within = !limited || candidate <= input.Limit;
      // With a limit of 15, a vertex at 14 and an edge of 2 give 16: dropped here when asked,
      // otherwise stored but not queued.
      if (!within && input.DropBeyondLimit) continue;
      d[std::size_t(v)] = candidate;
      if (within) queue.push_back(v);
    }
  }
  GraphDistanceList out;
  for (std::size_t v = 0; v < n; ++v)
    if (d[v] > 0.0f) out.emplace_back(float(v), d[v]);
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  return out;
}

GraphDistanceList ComputeGraphDistances(std::shared_ptr<Mesh> mesh, const std::vector<bool>& sources, float limit) {
  if (!mesh) return {};
  const std::int32_t n = mesh->NumberOfVertices();
  std::vector<float> xyz(3 * std::size_t(n));
  std::vector<std::uint8_t> flags(std::size_t(n), 0);
  for (std::int32_t v = 0; v < n; ++v) {
    std::copy_n(mesh->VertexAt(v).Position, 3, xyz.data() + 3 * std::size_t(v));
    flags[std::size_t(v)] = std::size_t(v) < sources.size() && sources[std::size_t(v)];
  }
  GraphDistanceInput input;
  input.Neighbours = &mesh->Neighbours();
  input.Positions = xyz.data();
  input.Sources = &flags;
  input.Limit = limit;
  return GraphDistancesOver(input);
}
