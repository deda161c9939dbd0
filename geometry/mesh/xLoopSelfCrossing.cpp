#include "xLoopSelfCrossing.h"

#include <vtkMath.h>
#include <vtkPoints.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

namespace {

using Point2 = std::array<double, 2>;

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

}  // namespace

bool LoopCrossesItself(vtkPoints* loop) {
  if (!loop) return false;
  std::vector<std::array<double, 3>> points;
  for (vtkIdType i = 0; i < loop->GetNumberOfPoints(); ++i) {
    std::array<double, 3> p;
    loop->GetPoint(i, p.data());
    if (points.empty() || vtkMath::Distance2BetweenPoints(p.data(), points.back().data()) > 0) points.push_back(p);
  }
  while (points.size() > 1 && vtkMath::Distance2BetweenPoints(points.front().data(), points.back().data()) == 0)
    points.pop_back();
  const size_t n = points.size();
  if (n < 4) return false;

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

  std::vector<Point2> flat(n);
  double extent = 0;
  for (size_t i = 0; i < n; ++i) {
    const double d[3] = {points[i][0] - centre[0], points[i][1] - centre[1], points[i][2] - centre[2]};
    flat[i] = {vtkMath::Dot(d, u), vtkMath::Dot(d, v)};
    extent = std::max({extent, std::abs(flat[i][0]), std::abs(flat[i][1])});
  }
  const double eps = 1e-12 * extent * extent;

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
      if (SegmentsMeet(flat[s], flat[(s + 1) % n], flat[t], flat[(t + 1) % n], eps)) return true;
    }
  }
  return false;
}
