/*
 * Files a mesh's triangles in a uniform grid and finds the mesh point nearest to a query by
 * searching that grid outward. The constructor copies the corners out of the mesh, sizes the grid
 * from their extent and lists each triangle in every bin its bounding box touches. Closest picks
 * its first bin with the same BinOf that filed the triangles, then widens shell by shell, leaving
 * the exact test to ClosestOnTriangle. A mesh without triangles leaves the lists empty, which
 * Closest checks before it uses the grid.
 */
#include "SurfaceClosestPoints.h"

#include <vtkCellArray.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vl::registration {

namespace {

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

double Distance2(const double a[3], const double b[3]) {
  const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  return Dot(d, d);
}

// The point of segment a-b closest to p.
void ClosestOnSegment(const double p[3], const double a[3], const double b[3], double out[3]) {
  const double ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double ap[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
  const double length2 = Dot(ab, ab);
  // A segment whose ends coincide would divide zero by zero, so t stays 0 and the answer is a.
  const double t = length2 > 0 ? std::clamp(Dot(ap, ab) / length2, 0.0, 1.0) : 0.0;
  for (int i = 0; i < 3; ++i) out[i] = a[i] + t * ab[i];
}

// The point of triangle a-b-c closest to p, by the triangle's Voronoi regions: a corner, a point
// on an edge, or the projection into the face.
void ClosestOnTriangle(const double p[3], const double a[3], const double b[3], const double c[3], double out[3]) {
  const double ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double ac[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  const double ap[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
  const auto set = [out](const double q[3]) { std::copy(q, q + 3, out); };
  const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return set(a);
  const double bp[3] = {p[0] - b[0], p[1] - b[1], p[2] - b[2]};
  const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return set(b);
  // vc, vb and va are unscaled barycentric weights; one that is not positive puts the projection
  // of p on or beyond the edge opposite that corner. With a (0,0,0), b (4,0,0), c (0,4,0) and p
  // (1,-2,0), d1 is 4, d3 is -12 and vc is -128, so v is 4 / 16 and the answer is (1,0,0).
  const double vc = d1 * d4 - d3 * d2;
  // d1 - d3 equals the squared length of edge a-b, so the last condition keeps a zero-length edge
  // out of the division. The other two edge tests guard their divisors likewise.
  if (vc <= 0 && d1 >= 0 && d3 <= 0 && d1 - d3 > 0) {
    const double v = d1 / (d1 - d3);
    for (int i = 0; i < 3; ++i) out[i] = a[i] + v * ab[i];
    return;
  }
  const double cp[3] = {p[0] - c[0], p[1] - c[1], p[2] - c[2]};
  const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return set(c);
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0 && d2 - d6 > 0) {
    const double w = d2 / (d2 - d6);
    for (int i = 0; i < 3; ++i) out[i] = a[i] + w * ac[i];
    return;
  }
  const double va = d3 * d6 - d5 * d4;
  if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0 && (d4 - d3) + (d5 - d6) > 0) {
    const double w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
    for (int i = 0; i < 3; ++i) out[i] = b[i] + w * (c[i] - b[i]);
    return;
  }
  const double sum = va + vb + vc;
  // The weights add up to the squared length of the cross product of ab and ac. That is zero for a
  // collapsed triangle, which therefore goes on to the edge comparison, as does a sum that
  // overflowed.
  if (sum > 0 && std::isfinite(sum)) {
    const double v = vb / sum, w = vc / sum;
    for (int i = 0; i < 3; ++i) out[i] = a[i] + v * ab[i] + w * ac[i];
    return;
  }
  // A triangle without area: the nearest of its edges.
  double best[3], other[3];
  ClosestOnSegment(p, a, b, best);
  for (const auto& edge : {std::make_pair(b, c), std::make_pair(c, a)}) {
    ClosestOnSegment(p, edge.first, edge.second, other);
    if (Distance2(p, other) < Distance2(p, best)) std::copy(other, other + 3, best);
  }
  set(best);
}

}  // namespace

SurfaceClosestPoints::SurfaceClosestPoints(vtkPolyData* surface) {
  if (!surface || !surface->GetPolys() || !surface->GetPoints()) return;
  vtkCellArray* polys = surface->GetPolys();
  const vtkIdType pointCount = surface->GetNumberOfPoints();
  std::vector<double> points(3 * static_cast<size_t>(pointCount));
  for (vtkIdType i = 0; i < pointCount; ++i) surface->GetPoint(i, &points[3 * static_cast<size_t>(i)]);
  const auto corner = [&points](vtkIdType id) { return &points[3 * static_cast<size_t>(id)]; };
  corners.reserve(9 * static_cast<size_t>(polys->GetNumberOfCells()));
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  for (polys->InitTraversal(); polys->GetNextCell(n, ids);) {
    // Corners 0,1,2,3 give triangles 0,1,2 and 0,2,3; a cell of fewer than three corners gives
    // none.
    for (vtkIdType k = 2; k < n; ++k) {
      for (const vtkIdType id : {ids[0], ids[k - 1], ids[k]}) corners.insert(corners.end(), corner(id), corner(id) + 3);
    }
  }
  const int count = static_cast<int>(corners.size() / 9);
  if (count == 0) return;

  double high[3];
  for (int i = 0; i < 3; ++i) {
    low[i] = std::numeric_limits<double>::max();
    high[i] = std::numeric_limits<double>::lowest();
  }
  for (size_t c = 0; c < corners.size(); c += 3)
    for (int i = 0; i < 3; ++i) {
      low[i] = std::min(low[i], corners[c + i]);
      high[i] = std::max(high[i], corners[c + i]);
    }
  // Cubic bins, about one triangle each over the box (at most 128 a side).
  double extent[3], volume = 1.0;
  // An axis without extent is left out of both the volume and the root, since it would make the
  // product zero. A flat 10 by 20 patch of 50 triangles gets side sqrt(200 / 50) = 2, hence 5 by
  // 10 by 1 bins.
  int flat = 0;
  for (int i = 0; i < 3; ++i) {
    extent[i] = high[i] - low[i];
    if (extent[i] > 0) volume *= extent[i]; else ++flat;
  }
  const double side = (flat == 3 ? 1.0 : std::pow(volume / count, 1.0 / (3 - flat)));
  for (int i = 0; i < 3; ++i) {
    dims[i] = extent[i] > 0 && side > 0 ? std::clamp(static_cast<int>(std::ceil(extent[i] / side)), 1, 128) : 1;
    // The size is derived again from the rounded count so that the bins span the extent; 1.0 on a
    // flat axis keeps BinOf from dividing by zero.
    binSize[i] = extent[i] > 0 ? extent[i] / dims[i] : 1.0;
  }

  // Two passes: the count of each bin, then the triangles in place.
  const size_t bins = static_cast<size_t>(dims[0]) * dims[1] * dims[2];
  std::vector<int> reach(6 * static_cast<size_t>(count));
  std::vector<int> fill(bins + 1, 0);
  for (int t = 0; t < count; ++t) {
    const double* v = &corners[9 * static_cast<size_t>(t)];
    int* r = &reach[6 * static_cast<size_t>(t)];
    for (int i = 0; i < 3; ++i) {
      r[2 * i] = BinOf(std::min({v[i], v[3 + i], v[6 + i]}), i);
      r[2 * i + 1] = BinOf(std::max({v[i], v[3 + i], v[6 + i]}), i);
    }
    for (int z = r[4]; z <= r[5]; ++z)
      for (int y = r[2]; y <= r[3]; ++y)
        for (int x = r[0]; x <= r[1]; ++x) ++fill[(static_cast<size_t>(z) * dims[1] + y) * dims[0] + x + 1];
  }
  boxes.resize(6 * static_cast<size_t>(count));
  for (int t = 0; t < count; ++t) {
    const double* v = &corners[9 * static_cast<size_t>(t)];
    for (int i = 0; i < 3; ++i) {
      boxes[6 * static_cast<size_t>(t) + 2 * i] = std::min({v[i], v[3 + i], v[6 + i]});
      boxes[6 * static_cast<size_t>(t) + 2 * i + 1] = std::max({v[i], v[3 + i], v[6 + i]});
    }
  }
  for (size_t b = 0; b < bins; ++b) fill[b + 1] += fill[b];
  // Counts were stored one slot past their bin, so the running sum yields starts directly: 2, 0
  // and 3 become 0, 2, 2 and the end 5. The copy is taken now because the next pass advances fill
  // as its write position.
  binStart = fill;
  triangles.resize(static_cast<size_t>(fill[bins]));
  for (int t = 0; t < count; ++t) {
    const int* r = &reach[6 * static_cast<size_t>(t)];
    for (int z = r[4]; z <= r[5]; ++z)
      for (int y = r[2]; y <= r[3]; ++y)
        for (int x = r[0]; x <= r[1]; ++x)
          triangles[static_cast<size_t>(fill[(static_cast<size_t>(z) * dims[1] + y) * dims[0] + x]++)] = t;
  }
}

// Coordinates outside the grid land in its border bins, so a query may lie anywhere. With low 0,
// bins of 2 and dims 5, the upper face at 10 gives 5 and is pulled back to bin 4. Comparing before
// the cast keeps a value too large for an int from being converted.
int SurfaceClosestPoints::BinOf(double coordinate, int axis) const {
  const double at = std::floor((coordinate - low[axis]) / binSize[axis]);
  if (!(at > 0)) return 0;
  return at >= dims[axis] - 1 ? dims[axis] - 1 : static_cast<int>(at);
}

double SurfaceClosestPoints::Closest(const double p[3], double closest[3]) const {
  std::copy(p, p + 3, closest);
  if (triangles.empty()) return -1.0;
  const int centre[3] = {BinOf(p[0], 0), BinOf(p[1], 1), BinOf(p[2], 2)};
  double best = std::numeric_limits<double>::max();
  double candidate[3];
  for (int ring = 0;; ++ring) {
    int from[3], to[3];
    for (int i = 0; i < 3; ++i) {
      from[i] = std::max(0, centre[i] - ring);
      to[i] = std::min(dims[i] - 1, centre[i] + ring);
    }
    // The bins of this shell: those `ring` bins away from the centre along some axis.
    for (int z = from[2]; z <= to[2]; ++z)
      for (int y = from[1]; y <= to[1]; ++y) {
        const bool edge = std::abs(z - centre[2]) == ring || std::abs(y - centre[1]) == ring;
        // Rows inside the shell need just their two end bins, so x jumps between them: centre 5
        // and ring 2 visit 3 and 7. An end cut off by the grid may belong to an earlier shell; the
        // check below skips it.
        for (int x = from[0]; x <= to[0]; x += edge || to[0] == from[0] ? 1 : std::max(1, to[0] - from[0])) {
          if (!edge && std::abs(x - centre[0]) != ring) continue;
          const size_t bin = (static_cast<size_t>(z) * dims[1] + y) * dims[0] + x;
          for (int k = binStart[bin]; k < binStart[bin + 1]; ++k) {
            const size_t t = static_cast<size_t>(triangles[static_cast<size_t>(k)]);
            // A triangle whose box is no nearer than the best is passed over.
            const double* box = &boxes[6 * t];
            double boxGap2 = 0.0;
            for (int i = 0; i < 3; ++i) {
              const double g = std::max({box[2 * i] - p[i], p[i] - box[2 * i + 1], 0.0});
              boxGap2 += g * g;
            }
            if (boxGap2 >= best) continue;
            const double* v = &corners[9 * t];
            ClosestOnTriangle(p, v, v + 3, v + 6, candidate);
            const double d2 = Distance2(p, candidate);
            if (d2 < best) {
              best = d2;
              std::copy(candidate, candidate + 3, closest);
            }
          }
        }
      }
    // Every bin not yet visited lies beyond a face of the visited box that the grid goes past:
    // done when the nearest such face is farther than the best triangle, or none is left.
    double gap = std::numeric_limits<double>::max();
    // A triangle not tested yet lies wholly in unvisited bins, since it is listed in every bin its
    // box reaches, so gap is a lower bound for its distance.
    bool more = false;
    for (int i = 0; i < 3; ++i) {
      if (from[i] > 0) {
        more = true;
        gap = std::min(gap, std::max(0.0, p[i] - (low[i] + from[i] * binSize[i])));
      }
      if (to[i] < dims[i] - 1) {
        more = true;
        gap = std::min(gap, std::max(0.0, low[i] + (to[i] + 1) * binSize[i] - p[i]));
      }
    }
    // gap is a length and best a square: with best 4, a gap of 1.5 asks for another ring and 2.5
    // ends the search. The visited box finally covers the whole grid, which bounds the loop.
    if (!more || (best < std::numeric_limits<double>::max() && gap * gap > best)) return best;
  }
}

}  // namespace vl::registration
