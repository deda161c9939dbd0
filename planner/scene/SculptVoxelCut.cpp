// SculptVoxelCut: the one-voxel-thick sculpting cut, decided once per voxel.

#include "SculptVoxelCut.h"

#include "TRawData.h"

#include <algorithm>
#include <cmath>

namespace {

// A landing point this close to a voxel boundary (in voxels) is recomputed exactly; the affine
// map differs from the exact computation by rounding many orders of magnitude smaller.
constexpr double kRounding = 1e-6;
// The nearest ray of a voxel lands at most this far from its centre along either axis (half the
// pixel's extent there), for the method to fit.
constexpr double kNearestReach = 0.45;
// How far (pixels) the mask of pixels near a selected one may reach.
constexpr int kMaxSpread = 64;

bool AllFinite(const double* v, int n) {
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(v[i])) return false;
  }
  return true;
}

}  // namespace

void SculptVoxelCut::PixelPoint(const Rays& rays, int x, int y, double point[3]) {
  // Display coordinates count y upward.
  const double up = rays.height - y;
  for (int c = 0; c < 3; ++c) point[c] = rays.origin[c] + x * rays.perX[c] + up * rays.perY[c];
}

SculptVoxelCut::SculptVoxelCut(const TRawData& volume_, const Rays& rays_)
    : volume(volume_), rays(rays_) {
  std::copy(volume.GetDims(), volume.GetDims() + 3, dims);
  const int axis = rays.axis;
  if (axis < 0 || axis > 2 || rays.width <= 0 || rays.height <= 0 || !(rays.component > 1e-6) ||
      !AllFinite(rays.origin, 3) || !AllFinite(rays.perX, 3) || !AllFinite(rays.perY, 3) ||
      !AllFinite(rays.direction, 3) || !(std::fabs(rays.direction[axis]) > 1e-6)) {
    return;
  }
  o0 = axis == 0 ? 1 : 0;
  o1 = axis == 2 ? 1 : 2;
  const int other[2] = {o0, o1};
  const double da = rays.direction[axis];
  // The intercept of a ray (where it meets step 0) is linear in its point.
  const auto intercept = [&](const double p[3], int c) {
    return p[other[c]] - p[axis] / da * rays.direction[other[c]];
  };
  for (int c = 0; c < 2; ++c) {
    slope[c] = rays.direction[other[c]] / da;
    base[c] = intercept(rays.origin, c);
    perPixel[c][0] = intercept(rays.perX, c);
    perPixel[c][1] = intercept(rays.perY, c);
  }
  const double det = perPixel[0][0] * perPixel[1][1] - perPixel[0][1] * perPixel[1][0];
  if (!std::isfinite(det) || !(std::fabs(det) > 1e-12)) return;
  inverse[0][0] = perPixel[1][1] / det;
  inverse[0][1] = -perPixel[0][1] / det;
  inverse[1][0] = -perPixel[1][0] / det;
  inverse[1][1] = perPixel[0][0] / det;
  for (int c = 0; c < 2; ++c) {
    if (0.5 * (std::fabs(perPixel[c][0]) + std::fabs(perPixel[c][1])) > kNearestReach) return;
  }

  // The voxel and its two lower neighbours, seen from the voxel's centre, lie within
  // [-1.5, 0.5] on both axes; generously widened against rounding.
  const double low = -1.5 - 0.01, high = 0.5 + 0.01;
  aroundLow[0] = aroundLow[1] = HUGE_VAL;
  aroundHigh[0] = aroundHigh[1] = -HUGE_VAL;
  for (const double cu : {low, high}) {
    for (const double cv : {low, high}) {
      for (int p = 0; p < 2; ++p) {
        const double offset = inverse[p][0] * cu + inverse[p][1] * cv;
        aroundLow[p] = std::min(aroundLow[p], offset);
        aroundHigh[p] = std::max(aroundHigh[p], offset);
      }
    }
  }
  // From the pixel nearest a voxel's pixel point (half a pixel away at most) to every pixel
  // around it.
  const double reach[2] = {std::max(-aroundLow[0], aroundHigh[0]) + 0.5,
                           std::max(-aroundLow[1], aroundHigh[1]) + 0.5};
  if (!(reach[0] < kMaxSpread - 1) || !(reach[1] < kMaxSpread - 1)) return;
  spreadX = static_cast<int>(std::ceil(reach[0])) + 1;
  spreadY = static_cast<int>(std::ceil(reach[1])) + 1;
  usable = true;
}

void SculptVoxelCut::Allocate() {
  paddedWidth = rays.width + 2 * spreadX;
  paddedHeight = rays.height + 2 * spreadY;
  screen.assign(static_cast<std::size_t>(paddedWidth) * paddedHeight, 0);
  rowNear.assign(static_cast<std::size_t>(paddedWidth) * rays.height, 0);
  if (rays.limited) {
    first.assign(static_cast<std::size_t>(rays.width) * rays.height, 0);
    last.assign(static_cast<std::size_t>(rays.width) * rays.height, 0);
  }
}

void SculptVoxelCut::SetRay(int x, int y, int firstStep, int lastStep) {
  screen[ScreenIndex(x, rays.height - y)] = 1;
  if (rays.limited) {
    const std::size_t at = static_cast<std::size_t>(y) * rays.width + x;
    first[at] = firstStep;
    last[at] = lastStep;
  }
}

void SculptVoxelCut::SpreadRows(int y0, int y1) {
  const int w = paddedWidth;
  for (int y = y0; y < y1; ++y) {
    const unsigned char* from = screen.data() + static_cast<std::size_t>(y + spreadY) * w;
    unsigned char* to = rowNear.data() + static_cast<std::size_t>(y) * w;
    // A window of 2 spreadX + 1 pixels slides along the row, counting the selected ones.
    int count = 0;
    for (int x = 0; x < std::min(spreadX, w); ++x) count += from[x] & 1;
    for (int x = 0; x < w; ++x) {
      if (x + spreadX < w) count += from[x + spreadX] & 1;
      if (x - spreadX - 1 >= 0) count -= from[x - spreadX - 1] & 1;
      to[x] = count > 0 ? 1 : 0;
    }
  }
}

void SculptVoxelCut::SpreadColumns(int y0, int y1) {
  if (y0 >= y1) return;
  const int w = paddedWidth;
  // Padded row `row` is view row row - spreadY; its neighbours reach spreadY further: view rows
  // row - 2 spreadY .. row.  A window of those rows slides down, counting per column.
  std::vector<unsigned short> count(static_cast<std::size_t>(w), 0);
  const auto add = [&](int y, int sign) {
    if (y < 0 || y >= rays.height) return;
    const unsigned char* nearRow = rowNear.data() + static_cast<std::size_t>(y) * w;
    for (int x = 0; x < w; ++x) count[x] = static_cast<unsigned short>(count[x] + sign * nearRow[x]);
  };
  for (int y = y0 - 2 * spreadY; y < y0; ++y) add(y, 1);
  for (int row = y0; row < y1; ++row) {
    add(row, 1);
    add(row - 2 * spreadY - 1, -1);
    unsigned char* to = screen.data() + static_cast<std::size_t>(row) * w;
    for (int x = 0; x < w; ++x) to[x] |= count[x] != 0 ? 2 : 0;
  }
}

bool SculptVoxelCut::Landed(int u, int v, int g, int x, int up, int threadIndex) const {
  // The ray as PrepareSculptRay prepares it, and its step g as the ray walk takes it.
  double point[3];
  PixelPoint(rays, x, rays.height - up, point);
  TRawData::SculptRay ray;
  if (!volume.PrepareSculptRay(point, rays.direction, rays.axis, rays.component, threadIndex,
                               ray)) {
    return false;
  }
  if (g < ray.first || g >= ray.last) return false;
  const double along0 = g * slope[0];
  const double along1 = g * slope[1];
  const double uf = along0 + ray.intercept[0];
  const double vf = along1 + ray.intercept[1];
  if (!(uf >= 0.0 && uf < dims[o0] && vf >= 0.0 && vf < dims[o1])) return false;
  const int lu = static_cast<int>(uf);
  const int lv = static_cast<int>(vf);
  return (lv == v && (lu == u || lu == u - 1)) || (lu == u && lv == v - 1);
}

bool SculptVoxelCut::CutFromAround(int u, int v, int g, double px, double pup,
                                   int threadIndex) const {
  const int x0 = std::max(0, static_cast<int>(std::ceil(px + aroundLow[0])));
  const int x1 = std::min(rays.width - 1, static_cast<int>(std::floor(px + aroundHigh[0])));
  // Rows y = height - up of the view: up from 1 to height.
  const int up0 = std::max(1, static_cast<int>(std::ceil(pup + aroundLow[1])));
  const int up1 = std::min(rays.height, static_cast<int>(std::floor(pup + aroundHigh[1])));
  for (int up = up0; up <= up1; ++up) {
    const std::size_t row = ScreenIndex(0, up);
    const std::size_t pixelRow = static_cast<std::size_t>(rays.height - up) * rays.width;
    for (int x = x0; x <= x1; ++x) {
      if (!(screen[row + x] & 1)) continue;
      if (rays.limited && (g < first[pixelRow + x] || g >= last[pixelRow + x])) continue;
      const double dx = x - px, dup = up - pup;
      // Where the ray lands, relative to the lower corner of voxel (u, v).
      const double fu = perPixel[0][0] * dx + perPixel[0][1] * dup + 0.5;
      const double fv = perPixel[1][0] * dx + perPixel[1][1] * dup + 0.5;
      const double cu = std::floor(fu), cv = std::floor(fv);
      if (fu - cu < kRounding || cu + 1 - fu < kRounding || fv - cv < kRounding ||
          cv + 1 - fv < kRounding) {
        if (Landed(u, v, g, x, up, threadIndex)) return true;
        continue;
      }
      const bool neighbour = (cv == 0 && (cu == 0 || cu == -1)) || (cu == 0 && cv == -1);
      if (neighbour && u + cu >= 0 && v + cv >= 0) return true;
    }
  }
  return false;
}

void SculptVoxelCut::CutSlices(short* voxels, int k0, int k1, short value,
                               int threadIndex) const {
  if (!usable || !voxels) return;
  const int axis = rays.axis;
  // The pixel point (x, up) whose ray lands on the centre of voxel (u, v) at step g.
  const auto pixelPoint = [&](int u, int v, int g, double p[2]) {
    const double du = u + 0.5 - g * slope[0] - base[0];
    const double dv = v + 0.5 - g * slope[1] - base[1];
    p[0] = inverse[0][0] * du + inverse[0][1] * dv;
    p[1] = inverse[1][0] * du + inverse[1][1] * dv;
  };
  // Its change per voxel along the buffer's fastest axis (the dominant axis or the first other).
  double stepI[2];
  if (axis == 0) {
    stepI[0] = -(inverse[0][0] * slope[0] + inverse[0][1] * slope[1]);
    stepI[1] = -(inverse[1][0] * slope[0] + inverse[1][1] * slope[1]);
  } else {
    stepI[0] = inverse[0][0];
    stepI[1] = inverse[1][0];
  }
  const double padX = spreadX + 0.5;
  const double padUp = spreadY - 0.5;  // floor(up + 0.5) + spreadY - 1 indexes from the top row
  const double width = paddedWidth, height = paddedHeight;
  const unsigned char* mask = screen.data();
  const long slice = static_cast<long>(dims[0]) * dims[1];
  for (int k = k0; k < k1; ++k) {
    for (int j = 0; j < dims[1]; ++j) {
      short* row = voxels + k * slice + static_cast<long>(j) * dims[0];
      int c[3] = {0, j, k};
      double p[2];
      pixelPoint(c[o0], c[o1], c[axis], p);
      for (int i = 0; i < dims[0]; ++i, p[0] += stepI[0], p[1] += stepI[1]) {
        const double tx = p[0] + padX;
        const double ty = p[1] + padUp;
        if (!(tx >= 0.0 && tx < width && ty >= 0.0 && ty < height)) continue;
        const int ix = static_cast<int>(tx);
        const int iy = static_cast<int>(ty);
        const unsigned char bits = mask[static_cast<std::size_t>(paddedHeight - 1 - iy) *
                                            paddedWidth + ix];
        if (!(bits & 2)) continue;
        c[0] = i;
        // The nearest pixel's ray lands inside this voxel: at most half a pixel from the
        // pixel point, so (Usable) at most kNearestReach from the centre along either axis.
        bool cut = false;
        if (bits & 1) {
          if (!rays.limited) {
            row[i] = value;
            continue;
          }
          const int x = ix - spreadX;
          const int up = iy - spreadY + 1;
          const std::size_t at = static_cast<std::size_t>(rays.height - up) * rays.width + x;
          cut = c[axis] >= first[at] && c[axis] < last[at];
        }
        if (!cut) cut = CutFromAround(c[o0], c[o1], c[axis], p[0], p[1], threadIndex);
        if (cut) row[i] = value;
      }
    }
  }
}
