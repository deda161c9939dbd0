#include "xMillingSubtractionBands.h"

#include "xPointSequenceResampling.h"
#include "xPointSequences.h"

#include <polyclipping/clipper.hpp>

#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkIdTypeArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace xMillingSubtractionBands {
namespace {

using Vec = std::array<double, 3>;

double Distance2(const Vec& a, const Vec& b) {
  return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
}

// Collects the band builder's triangles, each with its own three points, into arrays sized
// once: a rebuild runs on every mouse move of a drag.
class TriangleSoup {
 public:
  explicit TriangleSoup(vtkIdType triangles) { xyz.reserve(static_cast<size_t>(9 * triangles)); }
  void Add(const Vec& a, const Vec& b, const Vec& c) {
    for (const Vec* p : {&a, &b, &c})
      for (int k = 0; k < 3; ++k) xyz.push_back(static_cast<float>((*p)[size_t(k)]));
  }
  vtkSmartPointer<vtkPolyData> Take() {
    const auto count = static_cast<vtkIdType>(xyz.size() / 9);
    vtkNew<vtkFloatArray> coordinates;
    coordinates->SetNumberOfComponents(3);
    coordinates->SetNumberOfTuples(3 * count);
    std::copy(xyz.begin(), xyz.end(), coordinates->GetPointer(0));
    vtkNew<vtkPoints> points;
    points->SetData(coordinates);
    vtkNew<vtkIdTypeArray> offsets, connectivity;
    offsets->SetNumberOfValues(count + 1);
    connectivity->SetNumberOfValues(3 * count);
    vtkIdType* o = offsets->GetPointer(0);
    vtkIdType* c = connectivity->GetPointer(0);
    for (vtkIdType i = 0; i <= count; ++i) o[i] = 3 * i;
    for (vtkIdType i = 0; i < 3 * count; ++i) c[i] = i;
    vtkNew<vtkCellArray> triangles;
    triangles->SetData(offsets, connectivity);
    auto mesh = vtkSmartPointer<vtkPolyData>::New();
    mesh->SetPoints(points);
    mesh->SetPolys(triangles);
    return mesh;
  }

 private:
  std::vector<float> xyz;
};

// c1 the later connection, c2 the earlier one; a segment band's two end at one X point, a fan
// band's two start at one Y point: the triangle that would have no area is left out.
void AddBand(TriangleSoup& soup, const std::vector<Vec>& c1, const std::vector<Vec>& c2, bool segment) {
  const int N = static_cast<int>(c1.size()) - 1;
  for (int i = 1; i <= N; ++i) {
    if (segment) {
      soup.Add(c1[size_t(i)], c1[size_t(i - 1)], c2[size_t(i - 1)]);
      if (i < N) soup.Add(c2[size_t(i)], c1[size_t(i)], c2[size_t(i - 1)]);
    } else {
      soup.Add(c2[size_t(i - 1)], c2[size_t(i)], c1[size_t(i)]);
      if (i > 1) soup.Add(c1[size_t(i)], c1[size_t(i - 1)], c2[size_t(i - 1)]);
    }
  }
}

// Row-major 3x3 rotation whose third row is the direction: it takes the direction onto +z.
std::array<Vec, 3> FrameOf(const double direction[3]) {
  Vec z{direction[0], direction[1], direction[2]};
  Vec x, y;
  vtkMath::Perpendiculars(z.data(), x.data(), y.data(), 0.0);
  vtkMath::Cross(z.data(), x.data(), y.data());
  return {x, y, z};
}

Vec Into(const std::array<Vec, 3>& frame, const Vec& p, const Vec& origin) {
  const Vec d{p[0] - origin[0], p[1] - origin[1], p[2] - origin[2]};
  return {vtkMath::Dot(frame[0].data(), d.data()), vtkMath::Dot(frame[1].data(), d.data()),
          vtkMath::Dot(frame[2].data(), d.data())};
}

Vec OutOf(const std::array<Vec, 3>& frame, const Vec& q, const Vec& origin) {
  Vec p = origin;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) p[size_t(c)] += frame[size_t(r)][size_t(c)] * q[size_t(r)];
  return p;
}

// The closed outline at distance around the open 2D polyline (z ignored), or empty.
std::vector<Vec> OffsetOpenPolyline(const std::vector<Vec>& curve, double distance, double scale) {
  Vec centre{0, 0, 0};
  for (const Vec& p : curve)
    for (int c = 0; c < 2; ++c) centre[size_t(c)] += p[size_t(c)] / double(curve.size());
  ClipperLib::Path path;
  for (const Vec& p : curve)
    path.emplace_back(static_cast<ClipperLib::cInt>((p[0] - centre[0]) * scale),
                      static_cast<ClipperLib::cInt>((p[1] - centre[1]) * scale));
  ClipperLib::ClipperOffset offset(2.0, 0.25);
  offset.AddPath(path, ClipperLib::jtRound, ClipperLib::etOpenRound);
  ClipperLib::Paths solution;
  offset.Execute(solution, distance * scale);
  std::vector<Vec> outline;
  if (solution.empty()) return outline;
  for (const ClipperLib::IntPoint& q : solution.front())
    outline.push_back({double(q.X) / scale + centre[0], double(q.Y) / scale + centre[1], 0.0});
  return outline;
}

double SignedArea2D(const std::vector<Vec>& loop) {
  double area = 0;
  for (size_t i = 0; i < loop.size(); ++i) {
    const Vec& a = loop[i];
    const Vec& b = loop[(i + 1) % loop.size()];
    area += a[0] * b[1] - b[0] * a[1];
  }
  return 0.5 * area;
}

size_t Nearest2D(const std::vector<Vec>& points, const Vec& p, double* distance) {
  size_t best = 0;
  double bestD = std::numeric_limits<double>::max();
  for (size_t i = 0; i < points.size(); ++i) {
    const double d = std::hypot(points[i][0] - p[0], points[i][1] - p[1]);
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  *distance = bestD;
  return best;
}

vtkSmartPointer<vtkPoints> ToPoints(const std::vector<Vec>& curve) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  for (const Vec& p : curve) points->InsertNextPoint(p.data());
  return points;
}

std::vector<Vec> FromPoints(vtkPoints* points) {
  std::vector<Vec> curve(static_cast<size_t>(points->GetNumberOfPoints()));
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) points->GetPoint(i, curve[size_t(i)].data());
  return curve;
}

// For every point of Y (but the first, matched to X0) the nearest point of X among the window
// from the previous match on.
std::vector<size_t> Matches(const Curve& X, const Curve& Y) {
  const size_t n = X.size(), m = Y.size();
  std::vector<size_t> match(m, 0);
  for (size_t j = 1; j < m; ++j) {
    const size_t from = match[j - 1], to = std::min(n - 1, from + size_t(kMatchWindow) - 1);
    double best = std::numeric_limits<double>::max();
    for (size_t k = from; k <= to; ++k) {
      const double d = Distance2(Y[j], X[k]);
      if (d < best) {
        best = d;
        match[j] = k;
      }
    }
  }
  return match;
}

using Segment2D = std::array<std::array<double, 2>, 2>;

double Orient2D(const std::array<double, 2>& a, const std::array<double, 2>& b, const std::array<double, 2>& c) {
  return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

// Where the segments cross inside both (not at an end, not along a common line): the fraction
// along the first.
std::optional<double> Crossing(const Segment2D& s, const Segment2D& t) {
  const double a = Orient2D(s[0], s[1], t[0]), b = Orient2D(s[0], s[1], t[1]);
  const double c = Orient2D(t[0], t[1], s[0]), d = Orient2D(t[0], t[1], s[1]);
  if (!((a > 0 && b < 0) || (a < 0 && b > 0)) || !((c > 0 && d < 0) || (c < 0 && d > 0))) return std::nullopt;
  return c / (c - d);
}

}  // namespace

Vec ConnectionPoint(const Vec& start, const Vec& end, double t, const double direction[3], Connection connection) {
  if (t <= 0) return start;
  if (t >= 1) return end;
  const Vec d{end[0] - start[0], end[1] - start[1], end[2] - start[2]};
  if (connection == Connection::Flat) return {start[0] + t * d[0], start[1] + t * d[1], start[2] + t * d[2]};
  const double along = vtkMath::Dot(d.data(), direction);
  const double a = std::sin(0.5 * vtkMath::Pi() * t), b = 1.0 - std::cos(0.5 * vtkMath::Pi() * t);
  Vec p;
  for (int c = 0; c < 3; ++c) {
    const double v1 = along * direction[c];
    p[size_t(c)] = start[size_t(c)] + a * v1 + b * (d[size_t(c)] - v1);
  }
  return p;
}

vtkSmartPointer<vtkPolyData> BuildBand(const Curve& X, const Curve& Y, int rows, const double direction[3],
                                       Connection connection) {
  const size_t n = X.size(), m = Y.size();
  if (n == 0 || m == 0 || rows < 1) return TriangleSoup(0).Take();
  TriangleSoup soup(static_cast<vtkIdType>(m - 1 + n - 1) * (2 * rows - 1));
  // The walk's connections come in a chain, each shared by two neighbouring bands: the later of
  // one band is the earlier of the next, evaluated once.
  std::vector<Vec> earlier(static_cast<size_t>(rows) + 1), later(earlier.size());
  const auto connect = [&](size_t y, size_t x, std::vector<Vec>& curve) {
    for (int i = 0; i <= rows; ++i)
      curve[size_t(i)] = ConnectionPoint(Y[y], X[x], double(i) / double(rows), direction, connection);
  };
  const std::vector<size_t> match = Matches(X, Y);
  // The chain: Y0-X0, fans from Y0 up to X k1, Y1-X k1, fans from Y1, ...; each band is laid
  // between the connection before it (earlier) and the one after it (later).
  size_t x = 0;
  connect(0, 0, earlier);
  const auto fans = [&](size_t y, size_t upTo) {
    for (; x < upTo; ++x) {
      connect(y, x + 1, later);
      AddBand(soup, later, earlier, false);
      std::swap(earlier, later);
    }
  };
  for (size_t j = 1; j < m; ++j) {
    fans(j - 1, match[j]);
    connect(j, match[j], later);
    AddBand(soup, later, earlier, true);
    std::swap(earlier, later);
  }
  fans(m - 1, n - 1);
  return soup.Take();
}

Curve BuildOuterCurve(const Curve& X, const double direction[3], double c, double scale, double spacing) {
  Curve none;
  const size_t n = X.size();
  if (n < 2 || !(c > 0) || !(scale > 0) || !(spacing > 0)) return none;
  const std::array<Vec, 3> frame = FrameOf(direction);
  Vec centroid{0, 0, 0};
  for (const Vec& p : X)
    for (int k = 0; k < 3; ++k) centroid[size_t(k)] += p[size_t(k)] / double(n);
  std::vector<Vec> local(n), projected(n);
  for (size_t i = 0; i < n; ++i) {
    local[i] = Into(frame, X[i], centroid);
    projected[i] = {local[i][0], local[i][1], 0.0};
  }
  std::vector<Vec> outline = OffsetOpenPolyline(projected, c, scale);
  if (outline.size() < 3) return none;
  // Clockwise seen from +z: the side of the side points, b x A, is walked from the curve's start
  // to its end backwards from the start's outline point.
  if (SignedArea2D(outline) > 0) std::reverse(outline.begin(), outline.end());

  const auto side = [&](size_t from, size_t to, size_t at) {
    Vec b{X[to][0] - X[from][0], X[to][1] - X[from][1], X[to][2] - X[from][2]}, s;
    vtkMath::Normalize(b.data());
    vtkMath::Cross(b.data(), direction, s.data());
    const Vec p{X[at][0] + s[0] * c, X[at][1] + s[1] * c, X[at][2] + s[2] * c};
    return Into(frame, p, centroid);
  };
  double d0 = 0, d1 = 0;
  const size_t N = outline.size();
  const size_t i0 = Nearest2D(outline, side(0, 1, 0), &d0);
  const size_t i1 = Nearest2D(outline, side(n - 2, n - 1, n - 1), &d1);
  // Measured across the direction: the heights of the curve do not count.
  if (d0 > 0.5 * c || d1 > 0.5 * c || i0 == i1) return none;

  // The shorter arc from i0 to i1, walked backwards in the clockwise outline.
  const size_t ahead = (i1 + N - i0) % N;
  const size_t behind = N - ahead;
  const bool backwards = behind <= ahead;
  const size_t M = std::min(ahead, behind) + 1;
  std::vector<Vec> kept;
  for (size_t s = 0; s < M; ++s) kept.push_back(outline[backwards ? (i0 + N - s) % N : (i0 + s) % N]);
  // The outline's straight runs hold only their ends: spaced out like the curve, so that every
  // curve point finds a point across from it.
  {
    vtkSmartPointer<vtkPoints> arc = ToPoints(kept);
    const int count = std::max(int(M), int(std::lround(PolylineLength(arc, false) / spacing)) + 1);
    vtkNew<vtkPoints> even;
    even->SetDataTypeToFloat();
    ResamplePolyline(arc, std::max(2, count), even, false);
    kept = FromPoints(even);
  }

  std::vector<Vec> matched;
  size_t previous = 0;
  for (size_t i = 0; i < n; ++i) {
    const size_t to = std::min(kept.size() - 1, previous + size_t(kOuterMatchWindow));
    double best = std::numeric_limits<double>::max();
    size_t found = previous;
    for (size_t k = previous; k <= to; ++k) {
      const double d = std::hypot(kept[k][0] - projected[i][0], kept[k][1] - projected[i][1]);
      if (d < best) {
        best = d;
        found = k;
      }
    }
    previous = found;
    const Vec q{kept[found][0], kept[found][1], local[i][2]};
    if (!matched.empty() && matched.back()[0] == q[0] && matched.back()[1] == q[1]) continue;
    matched.push_back(q);
  }
  if (matched.size() <= 2) return none;
  matched.pop_back();
  for (Vec& q : matched) q = OutOf(frame, q, centroid);
  vtkSmartPointer<vtkPoints> curve = ToPoints(matched);
  SmoothOpenPolyline(curve, 1, 20);
  SmoothOpenPolyline(curve, 3, 6);
  const int count = std::max(2, int(std::lround(PolylineLength(curve, false) / spacing)));
  vtkNew<vtkPoints> resampled;
  resampled->SetDataTypeToFloat();
  ResampleSpline(curve, count, resampled, false, 2);
  return FromPoints(resampled);
}

std::vector<std::pair<size_t, size_t>> BandConnections(const Curve& X, const Curve& Y) {
  std::vector<std::pair<size_t, size_t>> joins;
  const size_t n = X.size(), m = Y.size();
  if (n == 0 || m == 0) return joins;
  const std::vector<size_t> match = Matches(X, Y);
  size_t x = 0;
  joins.emplace_back(0, 0);
  for (size_t j = 1; j < m; ++j) {
    for (; x < match[j]; ++x) joins.emplace_back(j - 1, x + 1);
    joins.emplace_back(j, match[j]);
  }
  for (; x + 1 < n; ++x) joins.emplace_back(m - 1, x + 1);
  return joins;
}

bool FlatRowsCross(const Curve& O, const Curve& R, const double direction[3]) {
  if (O.empty() || R.empty()) return false;
  const std::array<Vec, 3> frame = FrameOf(direction);
  const Vec origin = R.front();
  const auto flat = [&](const Vec& p) {
    const Vec q = Into(frame, p, origin);
    return std::array<double, 2>{q[0], q[1]};
  };
  const std::vector<std::pair<size_t, size_t>> joins = BandConnections(O, R);
  std::vector<Segment2D> rows;
  rows.reserve(joins.size());
  for (const auto& [r, o] : joins) rows.push_back({flat(R[r]), flat(O[o])});
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t j = i + 1; j < rows.size(); ++j)
      if (joins[i].first != joins[j].first && joins[i].second != joins[j].second && Crossing(rows[i], rows[j]))
        return true;
  return false;
}

Curve BuildShortenedOuterCurve(const Curve& R, const Curve& Q, const Curve& C, const double direction[3],
                               double distance, double minimum) {
  Curve none;
  const size_t n = R.size();
  if (n < 2 || Q.size() != n || C.size() != n || !(distance > 0)) return none;
  const std::array<Vec, 3> frame = FrameOf(direction);
  const Vec origin = R.front();
  using Flat = std::array<double, 2>;
  const auto flat = [&](const Vec& p) {
    const Vec q = Into(frame, p, origin);
    return Flat{q[0], q[1]};
  };
  std::vector<Flat> tool(n), path(n), side(n);
  for (size_t k = 0; k < n; ++k) {
    tool[k] = flat(R[k]);
    path[k] = flat(C[k]);
    const Flat depth = flat(Q[k]);
    const double dx = tool[k][0] - depth[0], dy = tool[k][1] - depth[1], d = std::hypot(dx, dy);
    if (!(d > 0)) return none;
    side[k] = {dx / d, dy / d};
  }
  std::vector<double> length(n, distance);
  const auto end = [&](size_t k) {
    return Flat{tool[k][0] + length[k] * side[k][0], tool[k][1] + length[k] * side[k][1]};
  };
  const auto crosses = [&](const Segment2D& s, const Segment2D& t) { return Crossing(s, t).has_value(); };
  const auto span = [](const Segment2D& s) { return std::hypot(s[1][0] - s[0][0], s[1][1] - s[0][1]); };
  // How far along row k (its floor from the tool curve to its end) the first thing lies that it
  // runs into: the tool curve, the curve of the rows' ends, or another row's floor where row k
  // got there from farther away (of two crossing rows the one that came farther gives way); 1
  // for nothing.  Its lid, from the path to its end, must not cross the path, the ends' curve or
  // (again giving way when it came farther) another lid: a lid that does takes a fifth off the row.
  const auto reach = [&](size_t k) {
    const Segment2D floor{tool[k], end(k)}, lid{path[k], end(k)};
    double first = 1.0;
    const auto against = [&](const Segment2D& other) {
      if (const auto at = Crossing(floor, other)) first = std::min(first, *at);
    };
    const auto yields = [&](const Segment2D& mine, const Segment2D& theirs) -> std::optional<double> {
      const auto at = Crossing(mine, theirs);
      if (!at) return std::nullopt;
      const auto back = Crossing(theirs, mine);
      if (back && *back * span(theirs) > *at * span(mine)) return std::nullopt;
      return at;
    };
    for (size_t j = 0; j < n; ++j) {
      if (j == k) continue;
      if (const auto at = yields(floor, {tool[j], end(j)})) first = std::min(first, *at);
      if (yields(lid, {path[j], end(j)})) first = std::min(first, 0.8);
      if (j + 1 < n && j + 1 != k) {
        against({tool[j], tool[j + 1]});
        against({end(j), end(j + 1)});
        if (crosses(lid, {path[j], path[j + 1]}) || crosses(lid, {end(j), end(j + 1)})) first = std::min(first, 0.8);
      }
    }
    return first;
  };
  // A row that runs into something ends four fifths of the way there; rows only get shorter, so
  // what came apart stays apart.  False once a row is shorter than the minimum.
  const auto shorten = [&] {
    for (bool changed = true; changed;) {
      changed = false;
      for (size_t k = 0; k < n; ++k)
        if (const double first = reach(k); first < 1.0) {
          length[k] *= 0.8 * first;
          if (length[k] < minimum) return false;
          changed = true;
        }
    }
    return true;
  };
  if (!shorten()) return none;
  // Rows of one length: the ends' curve then follows the tool curve instead of zig-zagging
  // between rows cut short at different places.
  std::fill(length.begin(), length.end(), *std::min_element(length.begin(), length.end()));
  if (!shorten()) return none;
  for (size_t k = 0; k + 1 < n; ++k)
    for (size_t j = k + 2; j + 1 < n; ++j)
      if (crosses({end(k), end(k + 1)}, {end(j), end(j + 1)})) return none;
  Curve outer(n);
  for (size_t k = 0; k < n; ++k) {
    const Vec q = Into(frame, R[k], origin);
    const Flat e = end(k);
    outer[k] = OutOf(frame, {e[0], e[1], q[2]}, origin);
  }
  return outer;
}

vtkSmartPointer<vtkPolyData> BuildRowBand(const Curve& X, const Curve& Y, int rows) {
  const size_t n = std::min(X.size(), Y.size());
  if (n < 2 || rows < 1) return TriangleSoup(0).Take();
  TriangleSoup soup(static_cast<vtkIdType>(n - 1) * 2 * rows);
  const double straight[3] = {0, 0, 1};
  const auto connection = [&](size_t k, int i) {
    return ConnectionPoint(Y[k], X[k], double(i) / double(rows), straight, Connection::Flat);
  };
  for (size_t k = 0; k + 1 < n; ++k)
    for (int i = 0; i < rows; ++i) {
      const Vec p = connection(k, i), q = connection(k, i + 1), r = connection(k + 1, i + 1), s = connection(k + 1, i);
      soup.Add(p, q, r);
      soup.Add(p, r, s);
    }
  return soup.Take();
}

}  // namespace xMillingSubtractionBands
