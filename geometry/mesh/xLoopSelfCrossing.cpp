#include "xLoopSelfCrossing.h"

#include <vtkMath.h>
#include <vtkPoints.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <vector>

namespace {

using Point2 = std::array<double, 2>;
using Point3 = std::array<double, 3>;

double Cross(const Point2& o, const Point2& a, const Point2& b) {
  return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
}

// Whether the closed segments ab and cd share a point (touching counts: a loop that touches
// itself folds just the same).
bool SegmentsMeet(const Point2& a, const Point2& b, const Point2& c, const Point2& d, double eps) {
  const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  if (((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps)) && ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps)))
    return true;
  const auto onSegment = [eps](const Point2& p, const Point2& q, const Point2& r, double side) {
    return std::abs(side) <= eps && r[0] >= std::min(p[0], q[0]) - eps && r[0] <= std::max(p[0], q[0]) + eps &&
           r[1] >= std::min(p[1], q[1]) - eps && r[1] <= std::max(p[1], q[1]) + eps;
  };
  return onSegment(c, d, a, d1) || onSegment(c, d, b, d2) || onSegment(a, b, c, d3) || onSegment(a, b, d, d4);
}

// The loop's points without repeats of a point just before (and of the first at the end).
std::vector<Point3> DistinctPoints(vtkPoints* loop) {
  std::vector<Point3> points;
  for (vtkIdType i = 0; i < loop->GetNumberOfPoints(); ++i) {
    Point3 p;
    loop->GetPoint(i, p.data());
    if (points.empty() || vtkMath::Distance2BetweenPoints(p.data(), points.back().data()) > 0) points.push_back(p);
  }
  while (points.size() > 1 && vtkMath::Distance2BetweenPoints(points.front().data(), points.back().data()) == 0)
    points.pop_back();
  return points;
}

// The loop seen across its plane of least spread, with the tolerance of the crossing tests.
struct FlatLoop {
  std::vector<Point2> flat;
  double eps = 0;
};

FlatLoop Flatten(const std::vector<Point3>& points) {
  const size_t n = points.size();
  // The plane of least spread: the covariance's eigenvector of the smallest eigenvalue is its
  // normal, the other two span it.
  double centre[3] = {0, 0, 0};
  for (const auto& p : points)
    for (int k = 0; k < 3; ++k) centre[k] += p[size_t(k)] / double(n);
  double row0[3] = {0, 0, 0}, row1[3] = {0, 0, 0}, row2[3] = {0, 0, 0};
  double* covariance[3] = {row0, row1, row2};
  for (const auto& p : points)
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) covariance[r][c] += (p[size_t(r)] - centre[r]) * (p[size_t(c)] - centre[c]);
  double values[3], v0[3], v1[3], v2[3];
  double* vectors[3] = {v0, v1, v2};
  vtkMath::Jacobi(covariance, values, vectors);  // eigenvalues descending, vectors in columns
  const double u[3] = {vectors[0][0], vectors[1][0], vectors[2][0]};
  const double v[3] = {vectors[0][1], vectors[1][1], vectors[2][1]};

  FlatLoop result;
  result.flat.resize(n);
  double extent = 0;
  for (size_t i = 0; i < n; ++i) {
    const double d[3] = {points[i][0] - centre[0], points[i][1] - centre[1], points[i][2] - centre[2]};
    result.flat[i] = {vtkMath::Dot(d, u), vtkMath::Dot(d, v)};
    extent = std::max({extent, std::abs(result.flat[i][0]), std::abs(result.flat[i][1])});
  }
  result.eps = 1e-12 * extent * extent;
  return result;
}

// Calls found(s, t), s < t, for the pairs of segments (segment s runs from point s to the next)
// that are not neighbours and meet, until it returns true; returns whether it did.
template <class Found>
bool ForEachCrossing(const FlatLoop& loop, Found&& found) {
  const std::vector<Point2>& flat = loop.flat;
  const size_t n = flat.size();
  // Segments sorted by their smallest x; each is tested only against those whose x range
  // overlaps its own.
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), size_t(0));
  const auto low = [&](size_t s) { return std::min(flat[s][0], flat[(s + 1) % n][0]); };
  const auto high = [&](size_t s) { return std::max(flat[s][0], flat[(s + 1) % n][0]); };
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return low(a) < low(b); });
  for (size_t i = 0; i < n; ++i) {
    const size_t s = order[i];
    for (size_t j = i + 1; j < n && low(order[j]) <= high(s); ++j) {
      const size_t t = order[j];
      const size_t gap = s > t ? s - t : t - s;
      if (gap <= 1 || gap == n - 1) continue;  // neighbours share a point by construction
      if (SegmentsMeet(flat[s], flat[(s + 1) % n], flat[t], flat[(t + 1) % n], loop.eps) &&
          found(std::min(s, t), std::max(s, t)))
        return true;
    }
  }
  return false;
}

// The place on segment s where segment t meets it (its nearest end when they only touch
// lengthwise).
Point3 CrossingPoint(const std::vector<Point3>& points, const FlatLoop& loop, size_t s, size_t t) {
  const size_t n = points.size();
  const Point2 &a = loop.flat[s], &b = loop.flat[(s + 1) % n], &c = loop.flat[t], &d = loop.flat[(t + 1) % n];
  const double ab[2] = {b[0] - a[0], b[1] - a[1]}, cd[2] = {d[0] - c[0], d[1] - c[1]}, ac[2] = {c[0] - a[0], c[1] - a[1]};
  const double denominator = ab[0] * cd[1] - ab[1] * cd[0];
  double along = 0;
  if (std::abs(denominator) > loop.eps)
    along = (ac[0] * cd[1] - ac[1] * cd[0]) / denominator;
  else if (const double length2 = ab[0] * ab[0] + ab[1] * ab[1]; length2 > 0)
    along = (ac[0] * ab[0] + ac[1] * ab[1]) / length2;
  along = std::clamp(along, 0.0, 1.0);
  const Point3 &p = points[s], &q = points[(s + 1) % n];
  return {p[0] + along * (q[0] - p[0]), p[1] + along * (q[1] - p[1]), p[2] + along * (q[2] - p[2])};
}

// The area `count` flat points from `first` on (round the loop) enclose as a loop of their own.
double EnclosedArea(const std::vector<Point2>& flat, size_t first, size_t count) {
  double twiceArea = 0;
  for (size_t k = 0; k < count; ++k) {
    const Point2& p = flat[(first + k) % flat.size()];
    const Point2& q = flat[(first + (k + 1) % count) % flat.size()];
    twiceArea += p[0] * q[1] - q[0] * p[1];
  }
  return std::abs(twiceArea) / 2;
}

}  // namespace

bool LoopCrossesItself(vtkPoints* loop) { return LoopCrossesItself(loop, nullptr); }

bool LoopCrossesItself(vtkPoints* loop, double where[3]) {
  if (!loop) return false;
  const std::vector<Point3> points = DistinctPoints(loop);
  if (points.size() < 4) return false;
  const FlatLoop flat = Flatten(points);
  size_t first = 0, second = 0;
  if (!ForEachCrossing(flat, [&](size_t s, size_t t) { return first = s, second = t, true; })) return false;
  if (where) {
    const Point3 place = CrossingPoint(points, flat, first, second);
    std::copy(place.begin(), place.end(), where);
  }
  return true;
}

int RemoveSmallLoopFolds(vtkPoints* loop, double largestShare) {
  if (!loop || !(largestShare > 0)) return 0;
  std::vector<Point3> points = DistinctPoints(loop);
  int cut = 0;
  // Each round cuts one fold, the smallest, and looks again: cutting changes the others' sides.
  while (points.size() >= 4) {
    const size_t n = points.size();
    const FlatLoop flat = Flatten(points);
    bool found = false, inner = false;
    size_t bestS = 0, bestT = 0;
    double bestShare = largestShare;
    ForEachCrossing(flat, [&](size_t s, size_t t) {
      // The points between the crossing segments, inner (s+1 .. t) or outer (t+1 .. s round).
      const size_t innerCount = t - s, outerCount = n - innerCount;
      const bool takeInner = innerCount <= outerCount;
      const size_t count = takeInner ? innerCount : outerCount;
      if (2 * count >= n) return false;
      const double fold = EnclosedArea(flat.flat, takeInner ? s + 1 : (t + 1) % n, count);
      const double rest = EnclosedArea(flat.flat, takeInner ? (t + 1) % n : s + 1, n - count);
      if (fold <= bestShare * rest) found = true, inner = takeInner, bestS = s, bestT = t, bestShare = rest > 0 ? fold / rest : 0;
      return false;
    });
    if (!found) break;
    const Point3 place = CrossingPoint(points, flat, bestS, bestT);
    std::vector<Point3> kept;
    kept.reserve(n);
    if (inner) {
      kept.assign(points.begin(), points.begin() + std::ptrdiff_t(bestS + 1));
      kept.push_back(place);
      kept.insert(kept.end(), points.begin() + std::ptrdiff_t(bestT + 1), points.end());
    } else {
      kept.push_back(place);
      kept.insert(kept.end(), points.begin() + std::ptrdiff_t(bestS + 1), points.begin() + std::ptrdiff_t(bestT + 1));
    }
    points.swap(kept);
    ++cut;
  }
  if (cut == 0) return 0;
  loop->SetNumberOfPoints(vtkIdType(points.size()));
  for (size_t i = 0; i < points.size(); ++i) loop->SetPoint(vtkIdType(i), points[i].data());
  loop->Modified();
  return cut;
}
