/*
 * Computes, for every voxel, the exact squared Euclidean distance in voxel units to the nearest
 * feature voxel, and that voxel's index. The three axes are handled one after another, each pass
 * refining the result of the last. Within a pass, every grid line is solved independently as the
 * lower envelope of parabolas, which takes time linear in its length. MaskContour prepares a
 * surface mask that can serve as the feature input.
 */
#include "NearestFeatureTransform.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <cstddef>

namespace {

// One line of n samples f (squared distances so far, kNone where none) with their owners; on
// return f[q] = min_p f[p] + (q - p)^2 and owner[q] the owner of the winning p.  v, z, g, o are
// scratch of n (n + 1 for z).
void EnvelopeLine(int n, double* f, std::int64_t* owner, std::vector<int>& v, std::vector<double>& z,
                  std::vector<double>& g, std::vector<std::int64_t>& o) {
  // v holds the positions of the parabolas on the envelope, z the borders between them, and k is
  // the index of the last one, -1 while there is none.
  int k = -1;
  for (int q = 0; q < n; ++q) {
    // The inputs are copied because f and owner are overwritten below while earlier samples are
    // still needed.
    g[std::size_t(q)] = f[q];
    o[std::size_t(q)] = owner[q];
  }
  for (int q = 0; q < n; ++q) {
    if (g[std::size_t(q)] >= NearestFeatureTransform::kNone) continue;
    double s = 0.0;
    while (k >= 0) {
      const int p = v[std::size_t(k)];
      // The crossing point of the parabolas rooted at p and q: with p = 0, q = 4 and both heights
      // 0 it is 2; with height 9 at q it moves to 3.125.
      s = ((g[std::size_t(q)] + double(q) * q) - (g[std::size_t(p)] + double(p) * p)) / (2.0 * (q - p));
      // A crossing at or before the last parabola's own start means that it is lowest nowhere, so
      // it is dropped and the one before is tried.
      if (s > z[std::size_t(k)]) break;
      --k;
    }
    ++k;
    v[std::size_t(k)] = q;
    z[std::size_t(k)] = k == 0 ? -1e308 : s;
    // The upper sentinel stops the search below at the last parabola; it is why z needs n + 1
    // entries.
    z[std::size_t(k) + 1] = 1e308;
  }
  if (k < 0) return;  // no sample on this line: it stays empty
  // j never moves back, since borders and q both increase. On an exact border the earlier parabola
  // is kept.
  int j = 0;
  for (int q = 0; q < n; ++q) {
    while (z[std::size_t(j) + 1] < q) ++j;
    const int p = v[std::size_t(j)];
    f[q] = double(q - p) * double(q - p) + g[std::size_t(p)];
    owner[q] = o[std::size_t(p)];
  }
}

// Runs EnvelopeLine over every line along one axis: lines are the voxels with the axis
// coordinate 0, stepping by `stride`.
void EnvelopeAxis(NearestFeatureTransform& t, int n, std::size_t stride, const std::vector<std::size_t>& starts) {
  // Lines of one axis share no voxels, so the blocks can write to t without locks; the scratch
  // buffers are created per block.
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, starts.size()), [&](const tbb::blocked_range<std::size_t>& r) {
    const std::size_t len = std::size_t(n);
    std::vector<int> v(len);
    std::vector<double> z(len + 1), g(len), f(len);
    std::vector<std::int64_t> o(len), owner(len);
    for (std::size_t l = r.begin(); l != r.end(); ++l) {
      const std::size_t base = starts[l];
      for (int q = 0; q < n; ++q) {
        f[std::size_t(q)] = t.squaredDistance[base + std::size_t(q) * stride];
        owner[std::size_t(q)] = t.nearest[base + std::size_t(q) * stride];
      }
      EnvelopeLine(n, f.data(), owner.data(), v, z, g, o);
      for (int q = 0; q < n; ++q) {
        t.squaredDistance[base + std::size_t(q) * stride] = f[std::size_t(q)];
        t.nearest[base + std::size_t(q) * stride] = owner[std::size_t(q)];
      }
    }
  });
}

}  // namespace

NearestFeatureTransform ComputeNearestFeatures(const std::vector<std::uint8_t>& feature, int nx, int ny, int nz) {
  NearestFeatureTransform t;
  const std::size_t n = std::size_t(nx) * std::size_t(ny) * std::size_t(nz);
  t.squaredDistance.assign(n, NearestFeatureTransform::kNone);
  t.nearest.assign(n, -1);
  if (n == 0 || feature.size() < n) return t;
  for (std::size_t p = 0; p < n; ++p)
    if (feature[p] != 0) {
      // A feature voxel is its own nearest feature at distance 0.
      t.squaredDistance[p] = 0.0;
      t.nearest[p] = std::int64_t(p);
    }
  const std::size_t sx = 1, sy = std::size_t(nx), sz = std::size_t(nx) * std::size_t(ny);
  std::vector<std::size_t> starts;
  starts.reserve(std::size_t(ny) * std::size_t(nz));
  for (int z = 0; z < nz; ++z)
    for (int y = 0; y < ny; ++y) starts.push_back(std::size_t(y) * sy + std::size_t(z) * sz);
  // Each pass adds one squared offset. For a feature at (0,0,0), voxel (1,0,0) holds 1 after x,
  // (1,2,0) holds 5 after y, and (1,2,2) holds 9 after z, a distance of 3.
  EnvelopeAxis(t, nx, sx, starts);
  starts.clear();
  for (int z = 0; z < nz; ++z)
    for (int x = 0; x < nx; ++x) starts.push_back(std::size_t(x) + std::size_t(z) * sz);
  EnvelopeAxis(t, ny, sy, starts);
  starts.clear();
  for (int y = 0; y < ny; ++y)
    for (int x = 0; x < nx; ++x) starts.push_back(std::size_t(x) + std::size_t(y) * sy);
  EnvelopeAxis(t, nz, sz, starts);
  return t;
}

// Keeps the mask voxels that have a background voxel among their 26 neighbours. Outside the volume
// counts as background, so a mask cut off by the volume border gets a contour there too.
std::vector<std::uint8_t> MaskContour(const std::vector<std::uint8_t>& mask, int nx, int ny, int nz) {
  const std::size_t n = std::size_t(nx) * std::size_t(ny) * std::size_t(nz);
  std::vector<std::uint8_t> out(n, 0);
  if (mask.size() < n) return out;
  const std::size_t sy = std::size_t(nx), sz = sy * std::size_t(ny);
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, n), [&](const tbb::blocked_range<std::size_t>& r) {
    for (std::size_t p = r.begin(); p != r.end(); ++p) {
      if (mask[p] == 0) continue;
      const int x = int(p % sy), y = int((p / sy) % std::size_t(ny)), z = int(p / sz);
      bool edge = false;
      for (int dz = -1; dz <= 1 && !edge; ++dz)
        for (int dy = -1; dy <= 1 && !edge; ++dy)
          for (int dx = -1; dx <= 1 && !edge; ++dx) {
            const int qx = x + dx, qy = y + dy, qz = z + dz;
            // The range tests come first, so the mask is not read out of bounds.
            edge = qx < 0 || qy < 0 || qz < 0 || qx >= nx || qy >= ny || qz >= nz ||
                   mask[std::size_t(qx) + sy * std::size_t(qy) + sz * std::size_t(qz)] == 0;
          }
      out[p] = edge ? 1 : 0;
    }
  });
  return out;
}
