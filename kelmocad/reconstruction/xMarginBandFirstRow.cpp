#include "xMarginBandFirstRow.h"

#include <vtkMath.h>
#include <vtkPoints.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using V3 = std::array<double, 3>;

V3 Get(vtkPoints* points, vtkIdType i) {
  V3 p;
  points->GetPoint(i, p.data());
  return p;
}

V3 Unit(V3 v) {
  vtkMath::Normalize(v.data());
  return v;
}

V3 Cross(const V3& a, const V3& b) {
  V3 c;
  vtkMath::Cross(a.data(), b.data(), c.data());
  return c;
}

}  // namespace

MarginPockets CloseMarginPockets(vtkPoints* loop, const float direction[3], double reach) {
  const vtkIdType m = loop->GetNumberOfPoints();
  MarginPockets pockets;
  // The plane across the direction.
  V3 d{direction[0], direction[1], direction[2]};
  d = Unit(d);
  V3 u = Cross(d, std::fabs(d[0]) < 0.9 ? V3{1, 0, 0} : V3{0, 1, 0});
  u = Unit(u);
  const V3 v = Cross(d, u);
  std::vector<std::array<double, 2>> q(static_cast<size_t>(m));
  double area = 0.0;
  for (vtkIdType i = 0; i < m; ++i) {
    const V3 p = Get(loop, i);
    q[size_t(i)] = {vtkMath::Dot(p.data(), u.data()), vtkMath::Dot(p.data(), v.data())};
  }
  for (vtkIdType i = 0; i < m; ++i) {
    const auto& a = q[size_t(i)];
    const auto& b = q[size_t((i + 1) % m)];
    area += a[0] * b[1] - a[1] * b[0];
  }
  const double sense = area >= 0.0 ? 1.0 : -1.0;  // the inside lies to the left of a positive loop
  const auto turn = [&](vtkIdType a, vtkIdType b, vtkIdType c) {
    const auto &pa = q[size_t(a)], &pb = q[size_t(b)], &pc = q[size_t(c)];
    return sense * ((pb[0] - pa[0]) * (pc[1] - pa[1]) - (pb[1] - pa[1]) * (pc[0] - pa[0]));
  };
  std::vector<vtkIdType> next(static_cast<size_t>(m)), prev(static_cast<size_t>(m));
  for (vtkIdType i = 0; i < m; ++i) {
    next[size_t(i)] = (i + 1) % m;
    prev[size_t(i)] = (i + m - 1) % m;
  }
  // The pockets that close on themselves: a stretch of the margin that leaves and comes back
  // to within a quarter of its own length (and within reach) of where it left, wound against
  // the margin, so that it opens outward.  Only the points inside such a stretch are cut off.
  std::vector<char> inPocket(static_cast<size_t>(m), 0);
  constexpr int deepest = 40;
  for (vtkIdType a = 0; a < m; ++a) {
    double path = 0.0, pocketArea = 0.0;
    vtkIdType mouth = -1;
    for (vtkIdType k = 1; k <= deepest && k < m - 1; ++k) {
      const vtkIdType b = (a + k - 1) % m, c = (a + k) % m;
      path += std::sqrt(vtkMath::Distance2BetweenPoints(Get(loop, b).data(), Get(loop, c).data()));
      pocketArea += q[size_t(b)][0] * q[size_t(c)][1] - q[size_t(b)][1] * q[size_t(c)][0];
      const double chord = std::sqrt(vtkMath::Distance2BetweenPoints(Get(loop, a).data(), Get(loop, c).data()));
      const double closing = q[size_t(c)][0] * q[size_t(a)][1] - q[size_t(c)][1] * q[size_t(a)][0];
      if (k >= 2 && chord < 0.25 * path && chord < reach && sense * (pocketArea + closing) < 0.0) mouth = k;
    }
    for (vtkIdType k = 1; k < mouth; ++k) inPocket[size_t((a + k) % m)] = 1;
  }
  std::vector<char> alive(static_cast<size_t>(m), 1);
  vtkIdType left = m;
  const double reach2 = reach * reach;
  // Some 40 margin points on either side: a pocket is a few points deep, and a part of the
  // margin further along that comes within reach of it would be a margin touching itself.
  constexpr int look = 40;
  std::vector<vtkIdType> work;
  for (vtkIdType i = m - 1; i > 0; --i) work.push_back(i);
  while (!work.empty() && left > 3) {
    const vtkIdType b = work.back();
    work.pop_back();
    if (!alive[size_t(b)] || !inPocket[size_t(b)]) continue;
    const vtkIdType a = prev[size_t(b)], c = next[size_t(b)];
    const double dx = q[size_t(c)][0] - q[size_t(a)][0], dy = q[size_t(c)][1] - q[size_t(a)][1];
    // Only a point where the margin turns inward, between neighbours within reach; a spike
    // (no area) is left to the fan.
    const double t = turn(a, b, c);
    if (!(t < -1e-12) || dx * dx + dy * dy > reach2) continue;
    // No other margin point inside the ear (it would be cut off the margin).
    bool empty = true;
    for (int side = 0; side < 2 && empty; ++side) {
      vtkIdType w = side == 0 ? next[size_t(c)] : prev[size_t(a)];
      for (int k = 0; k < look && empty && w != a && w != c; ++k) {
        if (turn(c, b, w) >= 0.0 && turn(b, a, w) >= 0.0 && turn(a, c, w) >= 0.0) empty = false;
        w = side == 0 ? next[size_t(w)] : prev[size_t(w)];
      }
    }
    if (!empty) continue;
    pockets.ears.push_back({c, b, a});
    alive[size_t(b)] = 0;
    next[size_t(a)] = c;
    prev[size_t(c)] = a;
    --left;
    if (a != 0) work.push_back(a);
    if (c != 0) work.push_back(c);
  }
  for (vtkIdType i = 0;;) {
    pockets.kept.push_back(i);
    i = next[size_t(i)];
    if (i == 0) break;
  }
  return pockets;
}

// The row is the loft's: every point of the longer row is matched to the nearest point of the
// shorter one, searched forward only, at most 50 points ahead of the last match.  Where the
// margin climbs steeply it also jogs inward for a point or two; seen from the ring point it was
// matched to, that jog runs backwards, and its triangle folds over its neighbours and through
// the tight band, while from the next ring point it runs forwards.  So each step along the ring
// is moved (a few margin points at most, between its neighbours) to where the fewest of the
// triangles it touches turn over seen along the direction.
std::vector<std::array<vtkIdType, 3>> ZipFromMargin(vtkPoints* loop, const std::vector<vtkIdType>& kept,
                                                    vtkPoints* ring, const float direction[3]) {
  const vtkIdType m = loop->GetNumberOfPoints(), n = ring->GetNumberOfPoints();
  const vtkIdType k = static_cast<vtkIdType>(kept.size());
  std::vector<V3> M(static_cast<size_t>(k)), R(static_cast<size_t>(n));
  for (vtkIdType i = 0; i < k; ++i) M[size_t(i)] = Get(loop, kept[size_t(i)]);
  for (vtkIdType j = 0; j < n; ++j) R[size_t(j)] = Get(ring, j);
  // The loft's matching, as a path of steps: true along the margin, false along the ring.
  const bool marginLonger = k > n;
  const std::vector<V3>& longRow = marginLonger ? M : R;
  const std::vector<V3>& shortRow = marginLonger ? R : M;
  const vtkIdType N = static_cast<vtkIdType>(longRow.size()), E = static_cast<vtkIdType>(shortRow.size());
  std::vector<char> steps;
  steps.reserve(static_cast<size_t>(N + E));
  constexpr vtkIdType window = 50;
  vtkIdType reached = 0, h = 0;
  for (vtkIdType l = 1; l < N; ++l) {
    double best = 1e300;
    vtkIdType match = h;
    for (vtkIdType s = reached; s < std::min(reached + window, E); ++s) {
      const double d2 = vtkMath::Distance2BetweenPoints(longRow[size_t(l)].data(), shortRow[size_t(s)].data());
      if (d2 < best) {
        best = d2;
        match = s;
      }
    }
    reached = std::max(reached, match);
    for (; h < match; ++h) steps.push_back(!marginLonger);
    steps.push_back(marginLonger);
  }
  for (; h < E; ++h) steps.push_back(!marginLonger);
  steps.push_back(marginLonger);

  V3 d = Unit(V3{direction[0], direction[1], direction[2]});
  const V3 u = Unit(Cross(d, std::fabs(d[0]) < 0.9 ? V3{1, 0, 0} : V3{0, 1, 0}));
  const V3 v = Cross(d, u);
  const auto flat = [&](const V3& p) {
    return std::array<double, 2>{vtkMath::Dot(p.data(), u.data()), vtkMath::Dot(p.data(), v.data())};
  };
  double area = 0.0;
  for (vtkIdType i = 0; i < k; ++i) {
    const auto a = flat(M[size_t(i)]), b = flat(M[size_t((i + 1) % k)]);
    area += a[0] * b[1] - a[1] * b[0];
  }
  const double sense = area >= 0.0 ? 1.0 : -1.0;
  // The triangle of a step taken from (i, j), and whether it turns over.
  const auto turned = [&](bool alongMargin, vtkIdType i, vtkIdType j) {
    const V3& mi = M[size_t(i % k)];
    const V3& rj = R[size_t(j % n)];
    const V3& a = alongMargin ? rj : mi;
    const V3& b = alongMargin ? M[size_t((i + 1) % k)] : rj;
    const V3& c = alongMargin ? mi : R[size_t((j + 1) % n)];
    const auto pa = flat(a), pb = flat(b), pc = flat(c);
    return sense * ((pb[0] - pa[0]) * (pc[1] - pa[1]) - (pb[1] - pa[1]) * (pc[0] - pa[0])) <= 0.0;
  };
  // The path as the margin steps taken before each ring step; each ring step is moved, a few
  // margin points at most and between its neighbours, to where the fewest of the triangles it
  // touches turn over (staying where it is on a tie).
  std::vector<vtkIdType> before;
  before.reserve(static_cast<size_t>(n));
  {
    vtkIdType i = 0;
    for (const char step : steps) step ? void(++i) : before.push_back(i);
  }
  constexpr vtkIdType shift = 8;
  for (int pass = 0; pass < 4; ++pass) {
    bool changed = false;
    for (vtkIdType j = 0; j < n; ++j) {
      const vtkIdType lo = j > 0 ? before[size_t(j - 1)] : 0;
      const vtkIdType hi = j + 1 < n ? before[size_t(j + 1)] : k;
      const vtkIdType at = before[size_t(j)];
      const vtkIdType from = std::max(lo, at - shift), to = std::min(hi, at + shift);
      const auto cost = [&](vtkIdType x) {
        int c = int(turned(false, x, j));
        for (vtkIdType i = from; i < to; ++i) c += int(turned(true, i, i < x ? j : j + 1));
        return c;
      };
      vtkIdType best = at;
      int least = cost(at);
      for (vtkIdType x = from; x <= to; ++x) {
        const int c = cost(x);
        if (c < least || (c == least && std::llabs(x - at) < std::llabs(best - at))) {
          least = c;
          best = x;
        }
      }
      if (best != at) {
        before[size_t(j)] = best;
        changed = true;
      }
    }
    if (!changed) break;
  }
  steps.clear();
  {
    vtkIdType i = 0;
    for (vtkIdType j = 0; j < n; ++j) {
      for (; i < before[size_t(j)]; ++i) steps.push_back(1);
      steps.push_back(0);
    }
    for (; i < k; ++i) steps.push_back(1);
  }
  const std::size_t count = steps.size();
  std::vector<std::array<vtkIdType, 3>> triangles;
  triangles.reserve(count);
  vtkIdType i = 0, j = 0;
  for (const char step : steps) {
    if (step) {
      triangles.push_back({m + j % n, kept[size_t((i + 1) % k)], kept[size_t(i % k)]});
      ++i;
    } else {
      triangles.push_back({kept[size_t(i % k)], m + j % n, m + (j + 1) % n});
      ++j;
    }
  }
  return triangles;
}
