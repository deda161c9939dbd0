/*
 * Grows marker labels over a relief, deepest level first. WatershedFromMarkers clamps the relief,
 * counts its levels and lays out the queue. QueueMarkerBorders then seeds it, and FloodLevels
 * drains it level by level. Histogram, seeding and flooding must all use the same clamped relief,
 * or pushes would miss the bucket layout.
 */
#include "MarkerFlooding.h"

#include <algorithm>

namespace {

// Calls f(q) for each in-grid 6-neighbour q of p in the order -i, +i, -j, +j, -k, +k; stops at the
// first f that answers true and reports whether one did.
template <typename F>
bool ForNeighbours(const ReliefGrid& g, std::size_t p, F&& f) {
  const std::size_t si = g.StrideI(), sj = g.StrideJ();
  const int k = int(p % std::size_t(g.nK));
  const int j = int((p / sj) % std::size_t(g.nJ));
  const int i = int(p / si);
  if (i >= 1 && f(p - si)) return true;
  if (i + 1 <= g.nI - 1 && f(p + si)) return true;
  if (j >= 1 && f(p - sj)) return true;
  if (j + 1 <= g.nJ - 1 && f(p + sj)) return true;
  if (k >= 1 && f(p - 1)) return true;
  if (k + 1 <= g.nK - 1 && f(p + 1)) return true;
  return false;
}

}  // namespace

void QueueMarkerBorders(LevelQueue& queue, const std::vector<std::uint32_t>& markers,
                        std::vector<std::uint32_t>& labels, const std::vector<std::int16_t>& relief,
                        const ReliefGrid& grid) {
  const std::size_t n = grid.Count();
  labels.assign(markers.begin(), markers.begin() + std::ptrdiff_t(std::min(n, markers.size())));
  for (std::size_t p = 0; p < labels.size(); ++p) {
    if (markers[p] == 0) continue;
    // Marker voxels enclosed by marked ones have no one to hand a label to, so they are not
    // queued.
    if (!ForNeighbours(grid, p, [&](std::size_t q) { return markers[q] == 0; })) continue;
    const int level = -int(relief[p]);
    // Flooding starts at the highest level seeded here.
    queue.currentLevel = std::max(queue.currentLevel, std::int32_t(level));
    queue.Push(level, std::int32_t(p));
  }
}

void FloodLevels(LevelQueue& queue, std::vector<std::uint32_t>& labels, const std::vector<std::int16_t>& relief,
                 const ReliefGrid& grid) {
  int c = queue.currentLevel;
  while (c >= 0) {
    while (!queue.Empty(c)) {
      const std::size_t p = std::size_t(queue.Pop(c));
      ForNeighbours(grid, p, [&](std::size_t q) {
        if (labels[q] == 0) {
          // Labelling before the push keeps a voxel from being queued twice, and makes the first
          // arrival win.
          labels[q] = labels[p];
          // A voxel deeper than the current level joins the current bucket, as higher levels are
          // already drained: at c = 300, relief -450 goes to 300 and relief -120 to 120. A bucket
          // may thus outgrow its share, but it runs into slots of higher levels that have been
          // read.
          queue.Push(std::min(c, -int(relief[q])), std::int32_t(q));
        }
        // Answering false makes the helper go on to the remaining neighbours.
        return false;
      });
    }
    --c;
    while (c >= 0 && queue.Empty(c)) --c;
    queue.currentLevel = c;
  }
}

void WatershedFromMarkers(const std::vector<std::uint32_t>& markers, std::vector<std::uint32_t>& labels,
                          const std::vector<std::int16_t>& relief, const ReliefGrid& grid, int levels) {
  const std::size_t n = grid.Count();
  labels.assign(n, 0);
  // Unusable input leaves all labels at 0.
  if (n == 0 || levels < 1 || markers.size() < n || relief.size() < n) return;
  // Out-of-range values would index past the buckets: they are clamped to the nearest level.
  std::vector<std::int16_t> clamped(relief.begin(), relief.begin() + std::ptrdiff_t(n));
  // With 2001 levels, -2500 becomes -2000 and 5 becomes 0.
  for (std::int16_t& v : clamped) v = std::int16_t(std::clamp(int(v), -(levels - 1), 0));
  std::vector<std::int32_t> histogram(std::size_t(levels), 0);
  for (std::int16_t v : clamped) ++histogram[std::size_t(-int(v))];
  LevelQueue queue(histogram, n);
  QueueMarkerBorders(queue, markers, labels, clamped, grid);
  FloodLevels(queue, labels, clamped, grid);
}
