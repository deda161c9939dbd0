/*
 * Computes, per voxel, the nearest triangle with its distance, and the surface crossings that
 * later decide the sign. Part1Cpu runs over the triangles in parallel and writes shared voxel
 * words and counters, so it relies on atomic updates; Part2Cpu then runs over the voxels and
 * passes triangle indices from neighbour to neighbour, measuring each one afresh. The caller owns
 * both tables and must have filled them with the empty word and zero before Part1Cpu. Part2Cpu
 * reads no crossings and can be called repeatedly, once per pass and direction.
 */
#include "xDistanceMapKernels.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>

namespace dmap {
namespace {

// Needs n of at least 1; with 0 the upper bound would be -1.
inline int Clamp(int v, int n) { return v < 0 ? 0 : (v > n - 1 ? n - 1 : v); }

inline Float3 Point(const KernelGrid& g, std::int64_t id) {
  const float* p = g.points + 3 * id;
  return {p[0], p[1], p[2]};
}

// Both parts take their centres from here, so a given voxel and triangle yield the same distance
// in either. Part2Cpu relies on that when it skips a neighbour holding the same triangle.
inline Float3 VoxelCentre(const KernelGrid& g, int i, int j, int k) {
  return {static_cast<float>(static_cast<double>(static_cast<float>(i) * g.spacing) + g.origin[0]),
          static_cast<float>(static_cast<double>(static_cast<float>(j) * g.spacing) + g.origin[1]),
          static_cast<float>(static_cast<double>(static_cast<float>(k) * g.spacing) + g.origin[2])};
}

// Gives voxel units, in double: x = 12.5 with origin 10 and spacing 0.5 is 5.0. A corner shared by
// two triangles gets identical values in both, which the tie-break of ProjectedContains depends
// on.
inline void GridCoordinates(const KernelGrid& g, Float3 p, double out[3]) {
  out[0] = (static_cast<double>(p.x) - g.origin[0]) / static_cast<double>(g.spacing);
  out[1] = (static_cast<double>(p.y) - g.origin[1]) / static_cast<double>(g.spacing);
  out[2] = (static_cast<double>(p.z) - g.origin[2]) / static_cast<double>(g.spacing);
}

// Lowers the voxel's word to the candidate's when that is smaller.
inline void AtomicMin(std::atomic<std::uint64_t>& word, std::uint64_t candidate) {
  // A failed exchange reloads current, so the loop tests again and ends once another thread has
  // stored something smaller. Non-negative floats order like their bits, and at equal distance the
  // lower triangle index wins, whatever the thread timing.
  std::uint64_t current = word.load(std::memory_order_relaxed);
  while (candidate < current && !word.compare_exchange_weak(current, candidate, std::memory_order_relaxed)) {
  }
}

// A coordinate far outside the int range (a point far from the grid) saturates instead of
// overflowing the conversion.
inline int ToInt(double v) {
  // Not a number fails this test too and takes the lower limit.
  if (!(v > -1.0e9)) return -1000000000;
  if (!(v < 1.0e9)) return 1000000000;
  return static_cast<int>(v);
}

void Part1Triangle(const KernelGrid& g, int band, std::int64_t t, std::atomic<std::uint64_t>* state,
                   std::atomic<std::int32_t>* crossings) {
  const vtkIdType* ids = g.triangles + 3 * t;
  const Float3 A = Point(g, ids[0]), B = Point(g, ids[1]), C = Point(g, ids[2]);
  double ga[3], gb[3], gc[3];
  GridCoordinates(g, A, ga);
  GridCoordinates(g, B, gb);
  GridCoordinates(g, C, gc);
  const int n[3] = {g.nx, g.ny, g.nz};
  int lo[3], hi[3];
  for (int a = 0; a < 3; ++a) {
    const double mn = std::min({ga[a], gb[a], gc[a]}), mx = std::max({ga[a], gb[a], gc[a]});
    // With band 1, corners spanning 4.3 to 6.8 give voxels 3 to 8. A triangle wholly off the grid
    // collapses onto the border layer, which still receives its true distance.
    lo[a] = Clamp(ToInt(std::trunc(mn)) - band, n[a]);
    hi[a] = Clamp(ToInt(std::trunc(mx)) + band + 1, n[a]);
  }
  const std::int64_t sx = static_cast<std::int64_t>(g.ny) * g.nz, sy = g.nz;
  const std::int32_t id = static_cast<std::int32_t>(t);
  for (int k = lo[2]; k <= hi[2]; ++k)
    for (int j = lo[1]; j <= hi[1]; ++j)
      for (int i = lo[0]; i <= hi[0]; ++i) {
        const float d = TriangleDistance(VoxelCentre(g, i, j, k), A, B, C);
        AtomicMin(state[i * sx + j * sy + k], PackVoxel(d, id));
      }

  // Only grid lines inside the projected box can cross: 2.3 to 4.9 gives 3 and 4. Clamping may add
  // a border line outside the triangle, which ProjectedContains then rejects.
  const int j0 = Clamp(ToInt(std::ceil(std::min({ga[1], gb[1], gc[1]}))), g.ny);
  const int j1 = Clamp(ToInt(std::floor(std::max({ga[1], gb[1], gc[1]}))), g.ny);
  const int k0 = Clamp(ToInt(std::ceil(std::min({ga[2], gb[2], gc[2]}))), g.nz);
  const int k1 = Clamp(ToInt(std::floor(std::max({ga[2], gb[2], gc[2]}))), g.nz);
  for (int k = k0; k <= k1; ++k)
    for (int j = j0; j <= j1; ++j) {
      double wa, wb, wc;
      if (!ProjectedContains(j, k, ga[1], ga[2], gb[1], gb[2], gc[1], gc[2], wa, wb, wc)) continue;
      // The weights interpolate the crossing's x, rounded up to the first voxel at or beyond it:
      // 3.2 counts at voxel 4, exactly 3.0 at voxel 3.
      const int xi = ToInt(std::ceil(wa * ga[0] + wb * gb[0] + wc * gc[0]));
      if (xi >= g.nx) continue;
      crossings[(xi < 0 ? 0 : xi) * sx + j * sy + k].fetch_add(1, std::memory_order_relaxed);
    }
}

}  // namespace

void Part1Cpu(const KernelGrid& grid, int band, std::atomic<std::uint64_t>* state,
              std::atomic<std::int32_t>* crossings) {
  tbb::parallel_for(std::int64_t(0), grid.triangleCount,
                    [&](std::int64_t t) { Part1Triangle(grid, band, t, state, crossings); });
}

void Part2Cpu(int pass, const KernelGrid& g, int dx, int dy, int dz, std::atomic<std::uint64_t>* state) {
  // The neighbour's offsets back along the direction, by pass.
  const bool back[3] = {(pass & 1) != 0, (pass & 2) != 0, (pass & 4) != 0};
  const int n[3] = {g.nx, g.ny, g.nz};
  const int d[3] = {dx, dy, dz};
  int start[3], count[3];
  for (int a = 0; a < 3; ++a) {
    // The first plane on the upstream side is left out, having no neighbour further back: for n =
    // 10 a positive direction visits 1 to 9, a negative one 8 down to 0.
    start[a] = d[a] > 0 ? 1 : n[a] - 2;
    count[a] = n[a] > 1 ? n[a] - 1 : 0;
  }
  if (count[0] == 0 || count[1] == 0 || count[2] == 0) return;
  const std::int64_t stride[3] = {static_cast<std::int64_t>(g.ny) * g.nz, g.nz, 1};
  // With ny = 4, nz = 5, pass 3 and direction (1, -1, 1), the offset is 20 - 5 = 15, so v - 15 is
  // voxel (i - 1, j + 1, k).
  std::int64_t offset = 0;
  for (int a = 0; a < 3; ++a)
    if (back[a]) offset += d[a] * stride[a];
  // The planes across the first axis the neighbour lies back along run one after the other, so
  // every neighbour read is final and the result does not depend on the threads' timing; the
  // voxels of a plane run in parallel.
  const int seq = back[0] ? 0 : (back[1] ? 1 : 2), u = seq == 0 ? 1 : 0, w = seq == 2 ? 1 : 2;
  for (int p = 0; p < count[seq]; ++p) {
    const std::int64_t planeBase = (start[seq] + d[seq] * p) * stride[seq];
    tbb::parallel_for(tbb::blocked_range<int>(0, count[u]), [&](const tbb::blocked_range<int>& range) {
      for (int a = range.begin(); a != range.end(); ++a) {
        const int cu = start[u] + d[u] * a;
        for (int b = 0; b < count[w]; ++b) {
          const int cw = start[w] + d[w] * b;
          const std::int64_t v = planeBase + cu * stride[u] + cw * stride[w];
          const std::uint64_t neighbour = state[v - offset].load(std::memory_order_relaxed);
          const std::int32_t tn = VoxelTriangle(neighbour);
          if (tn < 0) continue;
          const std::uint64_t own = state[v].load(std::memory_order_relaxed);
          // The same triangle gives the same distance: nothing to take over.
          if (VoxelTriangle(own) == tn) continue;
          int c[3];
          c[seq] = start[seq] + d[seq] * p, c[u] = cu, c[w] = cw;
          const vtkIdType* ids = g.triangles + 3 * static_cast<std::int64_t>(tn);
          const float delta = TriangleDistance(VoxelCentre(g, c[0], c[1], c[2]), Point(g, ids[0]), Point(g, ids[1]),
                                               Point(g, ids[2]));
          // Strictly closer only, so a tie keeps the voxel's own triangle. A plain store is
          // enough: within a plane each voxel is written by one task.
          if (delta < VoxelDistance(own)) state[v].store(PackVoxel(delta, tn), std::memory_order_relaxed);
        }
      }
    });
  }
}

}  // namespace dmap
