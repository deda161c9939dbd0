/*
 * Lowers a marker relief towards a mask relief until no voxel above the floor can sink further,
 * and uses this to erase shallow basins. Two opposite raster scans carry low values across most of
 * the grid cheaply. The backward scan also queues the voxels whose neighbours could still sink,
 * and a FIFO finishes those. HMinimaFill supplies the source raised by h as marker and the source
 * itself as mask.
 */
#include "HMinimaFill.h"

#include <algorithm>

void ReconstructByErosion(std::vector<std::int16_t>& m, const std::vector<std::int16_t>& s, const ReliefGrid& g,
                          int floor) {
  const std::size_t n = g.Count();
  if (m.size() < n || s.size() < n || n == 0) return;
  const std::size_t si = g.StrideI(), sj = g.StrideJ();

  // Forward scan over the causal neighbours -i, -j, -k.
  std::size_t p = 0;
  for (int i = 0; i < g.nI; ++i)
    for (int j = 0; j < g.nJ; ++j)
      for (int k = 0; k < g.nK; ++k, ++p) {
        // Voxels at or below the floor keep their marker value, yet their neighbours still read
        // it.
        if (s[p] <= floor) continue;
        std::int16_t v = m[p];
        if (i >= 1) v = std::min(v, m[p - si]);
        if (j >= 1) v = std::min(v, m[p - sj]);
        if (k >= 1) v = std::min(v, m[p - 1]);
        // The maximum with the mask keeps the result from ever sinking below it.
        m[p] = std::max(v, s[p]);
      }

  // The FIFO is a vector read from a moving head: it starts with room for 0.5 % of the voxels.
  std::vector<std::size_t> fifo;
  fifo.reserve(std::size_t(0.005 * double(n)));
  // Backward scan over the anti-causal neighbours; a voxel that could still lower one of them
  // seeds the propagation.
  for (int i = g.nI - 1; i >= 0; --i)
    for (int j = g.nJ - 1; j >= 0; --j)
      for (int k = g.nK - 1; k >= 0; --k) {
        const std::size_t q = std::size_t(i) * si + std::size_t(j) * sj + std::size_t(k);
        if (s[q] <= floor) continue;
        std::int16_t v = m[q];
        const bool hasI = i + 1 <= g.nI - 1, hasJ = j + 1 <= g.nJ - 1, hasK = k + 1 <= g.nK - 1;
        if (hasI) v = std::min(v, m[q + si]);
        if (hasJ) v = std::min(v, m[q + sj]);
        if (hasK) v = std::min(v, m[q + 1]);
        v = std::max(v, s[q]);
        m[q] = v;
        // A neighbour can still sink if it lies above both this value and its own mask; one
        // already resting on its mask is final.
        const auto lowers = [&](std::size_t r) { return v < m[r] && s[r] < m[r]; };
        if ((hasI && lowers(q + si)) || (hasJ && lowers(q + sj)) || (hasK && lowers(q + 1))) fifo.push_back(q);
      }

  // The size is read again on every turn because visit appends to the queue. Values only fall and
  // are bounded by the mask, so the loop ends.
  for (std::size_t head = 0; head < fifo.size(); ++head) {
    const std::size_t q = fifo[head];
    const int k = int(q % std::size_t(g.nK));
    const int j = int((q / sj) % std::size_t(g.nJ));
    const int i = int(q / si);
    const std::int16_t v = m[q];
    const auto visit = [&](std::size_t r) {
      if (v < m[r] && m[r] != s[r]) {
        m[r] = std::max(v, s[r]);
        fifo.push_back(r);
      }
    };
    if (i >= 1) visit(q - si);
    if (i + 1 <= g.nI - 1) visit(q + si);
    if (j >= 1) visit(q - sj);
    if (j + 1 <= g.nJ - 1) visit(q + sj);
    if (k >= 1) visit(q - 1);
    if (k + 1 <= g.nK - 1) visit(q + 1);
  }
}

// For a row -200, 0, -50, 0 with h = 75 and a floor below -200, the marker is -125, 75, 25, 75 and
// the result -125, 0, 0, 0: the 50-deep basin is gone, the 200-deep one survives 75 shallower.
void HMinimaFill(const std::vector<std::int16_t>& source, std::vector<std::int16_t>& destination, std::int16_t h,
                 const ReliefGrid& grid, int floor) {
  const std::size_t n = std::min(grid.Count(), source.size());
  destination.assign(source.begin(), source.begin() + std::ptrdiff_t(n));
  for (std::int16_t& v : destination) v = std::int16_t(v + h);
  ReconstructByErosion(destination, source, grid, floor);
}
