/*
 * Fills cavities in labelled bones by deciding region by region, not voxel by voxel. Two distance
 * fields give each voxel a depth relative to the bone surface and a score for its distance from
 * the far background. Their combination yields markers, and a watershed of the depth grows these
 * into regions. Mean brightness, depth, score and nearest-bone shares per region then select
 * candidates, which border contacts confirm or reject. A last pass labels background pieces that
 * contain no volume corner. The phases must run in this order, since each reads arrays finished by
 * the one before.
 */
#include "FillBones.h"

#include "FaceComponents.h"
#include "HMinimaFill.h"
#include "MarkerFlooding.h"
#include "NearestFeatureTransform.h"

// TBB names a member `emit`: it comes before Qt's keyword macros.
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// One level for each depth value from 0 down to -2000, the range Phase A produces.
constexpr int kLevels = 2001;

// Round half away from zero.
double RoundAway(double x) { return x >= 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5); }

// Clamping comes before the cast because converting an out-of-range double to a 16-bit integer is
// undefined.
std::int16_t ClampShort(double v) {
  return std::int16_t(std::clamp(v, double(std::numeric_limits<std::int16_t>::min()),
                                 double(std::numeric_limits<std::int16_t>::max())));
}

// f runs concurrently and in no fixed order, so a callback may write nothing but data belonging to
// its own index i.
template <typename F>
void ParallelVoxels(std::size_t n, F&& f) {
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, n), [&](const tbb::blocked_range<std::size_t>& r) {
    for (std::size_t i = r.begin(); i != r.end(); ++i) f(i);
  });
}

// Calls f(q) for each in-volume face neighbour q of voxel p.
template <typename F>
void ForFaceNeighbours(const BoneFillVolume& v, std::size_t p, F&& f) {
  const std::size_t sy = std::size_t(v.nx), sz = sy * std::size_t(v.ny);
  const std::size_t x = p % sy, y = (p / sy) % std::size_t(v.ny), z = p / sz;
  if (x >= 1) f(p - 1);
  if (x + 1 < std::size_t(v.nx)) f(p + 1);
  if (y >= 1) f(p - sy);
  if (y + 1 < std::size_t(v.ny)) f(p + sy);
  if (z >= 1) f(p - sz);
  if (z + 1 < std::size_t(v.nz)) f(p + sz);
}

}  // namespace

// Distance 0 gives -1000, 1500 (7.5 mm) gives 500, and the 1e30 used for "no far background" gives
// 32767.
std::int16_t FarBackgroundScore(double distance) { return ClampShort(distance - 1000.0); }

// Works in two steps: flags are computed in parallel, one slot per voxel, then summed serially
// because many voxels add to the same region counter. The totals are added to what edge and touch
// already hold, so the caller passes them zeroed.
void CountRegionContacts(const std::vector<std::uint32_t>& ws, const std::vector<std::int16_t>& r,
                         const std::vector<std::uint8_t>& b, const BoneFillVolume& v, std::vector<int>& edge,
                         std::vector<int>& touch) {
  const std::size_t n = v.Count();
  std::vector<std::uint8_t> edgeFlag(n, 0), touchFlag(n, 0);
  ParallelVoxels(n, [&](std::size_t p) {
    bool isEdge = false, sameR = true;
    ForFaceNeighbours(v, p, [&](std::size_t q) {
      isEdge = isEdge || ws[q] != ws[p];
      sameR = sameR && r[q] == r[p];
    });
    if (!isEdge) return;
    edgeFlag[p] = 1;
    // A border voxel that is not bone counts as touching when it and all its face neighbours are
    // candidates, meaning that the region across the border is a candidate too.
    touchFlag[p] = (b[p] != 0 || (r[p] > 0 && sameR)) ? 1 : 0;
  });
  for (std::size_t p = 0; p < n; ++p) {
    const std::size_t region = ws[p];
    if (region >= edge.size() || region >= touch.size()) continue;
    edge[region] += edgeFlag[p];
    touch[region] += touchFlag[p];
  }
}

std::vector<std::int16_t> FillBones(const std::vector<std::int16_t>& l, const std::vector<std::int16_t>& c,
                                    const BoneFillVolume& vol, int boneCount) {
  const std::size_t n = vol.Count();
  if (l.size() != n || c.size() != n || !(vol.largestSpacing > 0.0))
    throw std::invalid_argument("bone filling: the label, CT and grid sizes differ");
  const int nb = std::max(0, boneCount);
  // Distances come back in voxels, and dividing by k turns them into half millimetres: at 0.5 mm
  // spacing k is 1, so 3 voxels (1.5 mm) become 3 and are stored as 300 after the factor 100.
  const double k = 0.5 / vol.largestSpacing;
  const ReliefGrid grid{vol.nz, vol.ny, vol.nx};

  // Phase A: the bone mask and the depth below or above its surface (V, saturating at 10 mm).
  std::vector<std::uint8_t> bone(n);
  for (std::size_t i = 0; i < n; ++i) bone[i] = (l[i] >= 1 && l[i] <= 10000) ? 1 : 0;
  std::vector<std::int16_t> depth(n);
  {
    // Measuring to the contour instead of the whole mask gives voxels inside the bone a nonzero
    // distance as well; both sides get negative depths.
    const NearestFeatureTransform surface = ComputeNearestFeatures(MaskContour(bone, vol.nx, vol.ny, vol.nz), vol.nx, vol.ny, vol.nz);
    ParallelVoxels(n, [&](std::size_t i) {
      const double d2 = surface.squaredDistance[i];
      const double d = d2 >= NearestFeatureTransform::kNone ? 1e30 : std::sqrt(d2);
      depth[i] = std::int16_t(RoundAway(100.0 * std::max(-20.0, -d / k)));
    });
  }
  // The far background: non-bone voxels 10 mm or more from any bone surface; S is the distance
  // from it.  Beyond about 168 mm S would wrap past 16 bits: it is clamped instead.
  std::vector<std::uint8_t> far(n);
  // Thick bone can also reach -2000 at its core, hence the extra test against the mask.
  for (std::size_t i = 0; i < n; ++i) far[i] = (depth[i] <= -2000 && bone[i] == 0) ? 1 : 0;
  std::vector<std::int16_t> fromFar(n), relief(n);
  {
    const NearestFeatureTransform f = ComputeNearestFeatures(far, vol.nx, vol.ny, vol.nz);
    ParallelVoxels(n, [&](std::size_t i) {
      const double d2 = f.squaredDistance[i];
      const double b = far[i] ? 0.0 : (d2 >= NearestFeatureTransform::kNone ? 1e30 : RoundAway(100.0 * std::sqrt(d2) / k));
      fromFar[i] = FarBackgroundScore(b);
      // Voxels less than 7.5 mm (1500 units) from the far background are flattened to -2000, so
      // open space forms one lowest plateau instead of many small basins. The others keep their
      // depth.
      relief[i] = b - 1000.0 >= 500.0 ? depth[i] : std::int16_t(-2000);
    });
  }

  // Phase B: markers from two h-minima fills, then the watershed of V from them.
  std::vector<std::int16_t> t1, w2;
  // Basins shallower than 75 units (0.375 mm) vanish here, which prevents a marker for every
  // ripple. The flattened voxels sit at the floor and come out at -1925, which is why the second
  // fill uses that floor.
  HMinimaFill(relief, t1, 75, grid, -2000);
  HMinimaFill(t1, w2, 1, grid, -1925);
  // Filling by 1 raises just the flat bottoms of t1, so the difference is 1 on each regional
  // minimum and 0 elsewhere. The connected pieces of these voxels become the markers.
  for (std::size_t i = 0; i < n; ++i) relief[i] = std::int16_t(w2[i] - t1[i]);
  // Both volumes are released before the labelling and the watershed allocate their own.
  t1.clear();
  t1.shrink_to_fit();
  w2.clear();
  w2.shrink_to_fit();
  const FaceComponents<std::uint32_t> markers = LabelFaceComponents<std::uint32_t>(relief, vol.nx, vol.ny, vol.nz);
  const std::size_t km = markers.count;
  std::vector<std::uint32_t> ws;
  // The flooding runs on the unflattened depth; relief by now holds nothing but the marker mask.
  WatershedFromMarkers(markers.labels, ws, depth, grid, kLevels);

  // Phase C: the nearest bone of every voxel and the statistics of every region.
  std::vector<std::int16_t> nearestBone(n, 0);
  {
    std::vector<std::uint8_t> labelled(n);
    for (std::size_t i = 0; i < n; ++i) labelled[i] = l[i] != 0 ? 1 : 0;
    const NearestFeatureTransform t = ComputeNearestFeatures(labelled, vol.nx, vol.ny, vol.nz);
    ParallelVoxels(n, [&](std::size_t i) {
      // A negative index means that no voxel is labelled at all; nearestBone then stays 0.
      if (t.nearest[i] >= 0) nearestBone[i] = l[std::size_t(t.nearest[i])];
    });
  }
  // Slot 0 is for voxels that no marker reached, slots 1 to km for the watershed regions.
  const std::size_t regions = km + 1;
  std::vector<double> sumCt(regions, 0.0), sumV(regions, 0.0), sumS(regions, 0.0), dominance(regions, 0.0),
      ratio(regions, 0.0);
  std::vector<int> count(regions, 0);
  std::vector<std::vector<double>> hist(regions, std::vector<double>(std::size_t(nb) + 1, 0.0));
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t r = std::min<std::size_t>(ws[i], km);
    sumCt[r] += c[i];
    sumV[r] += depth[i] / 100.0;
    sumS[r] += fromFar[i] / 100.0;
    const int label = nearestBone[i];
    if (label >= 0 && label <= nb) hist[r][std::size_t(label)] += 1.0;
    count[r] += 1;
  }
  std::vector<double> ctN(regions), vN(regions), sN(regions);
  // Each iteration touches its own region's slots alone. Empty regions get a zero factor instead
  // of a division by zero.
  tbb::parallel_for(std::size_t(0), regions, [&](std::size_t r) {
    const double inv = count[r] > 0 ? 1.0 / count[r] : 0.0;
    sumCt[r] *= inv;
    sumV[r] *= inv;
    sumS[r] *= inv;
    for (double& h : hist[r]) h *= inv;
    // Three scores from 0 to 1: a mean CT value of 0 gives 0.5; a mean depth of 2 mm or less gives
    // 1 and of 4 mm or more gives 0; a mean distance from the far background rises from 0 at 7.5
    // mm to 1 at 12.5 mm.
    ctN[r] = (std::clamp(sumCt[r], -1000.0, 1000.0) + 1000.0) / 2000.0;
    vN[r] = (std::clamp(sumV[r], -8.0, -4.0) + 8.0) * 0.25;
    sN[r] = (std::clamp(sumS[r], 5.0, 15.0) - 5.0) / 10.0;
    dominance[r] = 0.0;
    // Dominance is the share of the region's voxels whose nearest bone is the most frequent one.
    for (double h : hist[r]) dominance[r] = std::max(dominance[r], h);
  });

  // Phase D: candidate regions, their contacts, the intensity bar and the decision.
  std::vector<std::int16_t> result(n, 0);
  double inSum = 0.0, outSum = 0.0;
  std::size_t inCount = 0, outCount = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t r = ws[i];
    // The scores must total more than 2 of 3, for example 0.6 + 0.9 + 0.6 = 2.1, so a weak one can
    // be offset by the others. Here result is a candidate mask, the same for every voxel of a
    // region.
    result[i] = (vN[r] + ctN[r] + sN[r] > 2.0 && dominance[r] > 0.9) ? 1 : 0;
    if (bone[i]) {
      inSum += ctN[r];
      ++inCount;
    } else {
      outSum += ctN[r];
      ++outCount;
    }
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inMean = inCount ? inSum / double(inCount) : nan;
  const double outMean = outCount ? outSum / double(outCount) : nan;
  std::vector<int> edge(regions, 0), touch(regions, 0);
  // Must run while result still holds the candidate mask, before the decision below overwrites it.
  CountRegionContacts(ws, result, bone, vol, edge, touch);
  tbb::parallel_for(std::size_t(0), regions, [&](std::size_t r) {
    // A region without border voxels gets ratio 0 and is not filled in this phase.
    const double t = edge[r] >= 1 ? double(touch[r]) / edge[r] : 0.0;
    ratio[r] = t <= 0.0 ? 0.0 : std::min(1.0, t);
  });
  double barSum = 0.0;
  std::size_t barCount = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double v = ctN[ws[i]];
    // The mean is taken per voxel, so large regions weigh more; a NaN mean makes the test false
    // for every voxel.
    if (outMean < v && v < inMean) {
      barSum += v;
      ++barCount;
    }
  }
  // No voxel between the means: the bar is not a number and only the 0.85 rule fires.
  const double thr = barCount ? 1.1 * barSum / double(barCount) : nan;
  ParallelVoxels(n, [&](std::size_t i) {
    const std::size_t r = ws[i];
    if (bone[i]) {
      result[i] = 1;
    } else {
      // A ratio of 0.9 suffices alone, 0.8 also needs brightness above the bar, and 0.7 or less
      // fails.
      result[i] = (result[i] > 0 && (ratio[r] > 0.85 || (ratio[r] > 0.7 && ctN[r] > thr))) ? 1 : 0;
    }
  });

  // Phase E: the nearest bone's label, then the background pieces that reach no corner.
  if (nb > 1) ParallelVoxels(n, [&](std::size_t i) { result[i] = std::int16_t(result[i] * nearestBone[i]); });
  try {
    std::vector<std::uint8_t> open(n);
    for (std::size_t i = 0; i < n; ++i) open[i] = result[i] == 0 ? 1 : 0;
    // More than 65535 pieces throw here, before result is touched, so the handler below leaves the
    // labels decided so far in place.
    const FaceComponents<std::uint16_t> pieces = LabelFaceComponents<std::uint16_t>(open, vol.nx, vol.ny, vol.nz);
    // Pieces are filled unless a corner clears their flag. Slot 0 stands for the already filled
    // voxels, which are simply given their nearest bone's label again.
    std::vector<std::uint16_t> keep(pieces.count + 1, 1);
    bool cornerLabelled = false;
    for (int cz : {0, vol.nz - 1})
      for (int cy : {0, vol.ny - 1})
        for (int cx : {0, vol.nx - 1}) {
          const std::uint16_t g = pieces.labels[std::size_t(cx) + std::size_t(vol.nx) * (std::size_t(cy) + std::size_t(vol.ny) * std::size_t(cz))];
          if (g != 0) {
            keep[g] = 0;
            cornerLabelled = true;
          }
        }
    // If every corner is filled, no piece can be recognised as outside, and the step is skipped so
    // that the entire background is not filled.
    if (cornerLabelled)
      ParallelVoxels(n, [&](std::size_t i) {
        if (keep[pieces.labels[i]] != 0) result[i] = nearestBone[i];
      });
  } catch (const std::exception& e) {
    qDebug() << "Bone filling - connected components fill holes failed:";
    qDebug() << e.what();
  }
  return result;
}
