#include "xTriangleSoupCheck.h"

#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <atomic>
#include <cstddef>
#include <utility>

namespace {


// The fan test over triangles of any container whose elements index like arrays of three; with
// `closed` every fan must be a cycle.
template <typename Triangles>
bool FansAreSingle(std::size_t pointCount, const Triangles& polygons, bool closed) {
  // The corners of every point in compressed rows: for triangle (a, b, c) the corner at a leaves
  // towards b and is entered from c.
  std::vector<std::size_t> start(pointCount + 1, 0);
  for (const auto& t : polygons) {
    if (t[0] == t[1] || t[1] == t[2] || t[2] == t[0]) return false;
    for (const std::size_t v : t) {
      if (v >= pointCount) return false;
      ++start[v + 1];
    }
  }
  for (std::size_t v = 0; v < pointCount; ++v) start[v + 1] += start[v];
  std::vector<std::pair<std::size_t, std::size_t>> corners(start[pointCount]);
  {
    std::vector<std::size_t> fill(start.begin(), start.end() - 1);
    for (const auto& t : polygons)
      for (int k = 0; k < 3; ++k) corners[fill[t[k]]++] = {t[(k + 1) % 3], t[(k + 2) % 3]};
  }
  std::atomic<bool> manifold{true};
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, pointCount), [&](const auto& range) {
    std::vector<std::pair<std::size_t, std::size_t>> fan;
    for (std::size_t v = range.begin(); v != range.end() && manifold.load(std::memory_order_relaxed); ++v) {
      fan.assign(corners.begin() + static_cast<std::ptrdiff_t>(start[v]),
                 corners.begin() + static_cast<std::ptrdiff_t>(start[v + 1]));
      const std::size_t d = fan.size();
      if (d == 0) continue;
      // Each edge leaving v once, and each edge entering it once.
      for (std::size_t i = 0; i < d; ++i)
        for (std::size_t j = i + 1; j < d; ++j)
          if (fan[i].first == fan[j].first || fan[i].second == fan[j].second) {
            manifold = false;
            return;
          }
      // One fan: walking from the corner no other corner leads into (any corner around a closed
      // fan) through "entered from" = "left towards" reaches every corner.
      std::size_t current = 0;
      for (std::size_t i = 0; i < d; ++i) {
        bool entered = false;
        for (std::size_t j = 0; j < d && !entered; ++j) entered = fan[j].first == fan[i].second;
        if (!entered) {
          if (closed) {
            manifold = false;
            return;
          }
          current = i;
          break;
        }
      }
      const std::size_t first = current;
      std::size_t visited = 1;
      while (visited < d) {
        std::size_t next = d;
        for (std::size_t j = 0; j < d; ++j)
          if (fan[j].second == fan[current].first) next = j;
        if (next == d || next == first) break;  // the path ends, or a smaller fan closed
        current = next;
        ++visited;
      }
      if (visited != d) {
        manifold = false;
        return;
      }
    }
  });
  return manifold;
}

}  // namespace

bool IsTriangleSoupAPolygonMesh(std::size_t pointCount,
                                const std::vector<std::vector<std::size_t>>& polygons) {
  for (const std::vector<std::size_t>& polygon : polygons)
    if (polygon.size() != 3) return CGAL::Polygon_mesh_processing::is_polygon_soup_a_polygon_mesh(polygons);
  return FansAreSingle(pointCount, polygons, false);
}

bool IsClosedOrientedTriangleMesh(std::size_t pointCount,
                                  const std::vector<std::array<std::size_t, 3>>& triangles) {
  return FansAreSingle(pointCount, triangles, true);
}
