// Crest::ExtractLines: crest lines from the per-vertex curvatures.  A crest point lies on a mesh
// edge where the extremality of the dominant curvature changes sign as at an extremum, or at the
// centre of a face whose three edges all carry one; the raw graph is then cleaned, split into
// lines and measured.

#include "Crest.h"
#include "CrestCreases.h"
#include "CrestFeatures.h"
#include "CurvatureData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace {

double Dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Crest points of one kind by the mesh edge they lie on, whichever way round the edge is named.
class EdgePoints {
 public:
  int Find(int a, int b) const {
    const auto at = ids.find(Key(a, b));
    return at == ids.end() ? -1 : at->second;
  }
  void Add(int a, int b, int id) { ids.emplace(Key(a, b), id); }

 private:
  static std::uint64_t Key(int a, int b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t(std::uint32_t(a)) << 32) | std::uint32_t(b);
  }
  std::unordered_map<std::uint64_t, int> ids;
};

struct Kind {
  bool maximum;
  const std::vector<double>& k;
  const std::vector<double>& e;
  const std::vector<double>& t;
  EdgePoints points;
  CrestFeatures features;
};

}  // namespace

void Crest::ExtractLines(CurvatureData& data) {
  data.MaxLines = std::make_unique<CrestLines>();
  data.MinLines = std::make_unique<CrestLines>();
  const int n = int(positions.size() / 3);
  if (n == 0 || data.GetNumberOfVertices() != n || int(neighbours.size()) != n) return;

  Kind kinds[2] = {{true, data.kmax, data.emax, data.tmax, {}, {}},
                   {false, data.kmin, data.emin, data.tmin, {}, {}}};
  const auto p = [&](int v) { return &positions[3 * std::size_t(v)]; };

  // Whether the extremality changes sign along (a, b) as at a maximum (minimum) of the curvature.
  const auto crosses = [&](const Kind& kind, int a, int b) {
    const double* ta = &kind.t[3 * std::size_t(a)];
    double tb[3] = {kind.t[3 * b], kind.t[3 * b + 1], kind.t[3 * b + 2]};
    double eb = kind.e[b];
    if (Dot3(ta, tb) < 0) {
      for (double& c : tb) c = -c;
      eb = -eb;
    }
    const double ea = kind.e[a];
    if (ea * eb > 0) return false;
    const double ab[3] = {p(b)[0] - p(a)[0], p(b)[1] - p(a)[1], p(b)[2] - p(a)[2]};
    const double ba[3] = {-ab[0], -ab[1], -ab[2]};
    const double first = Dot3(ab, ta) * ea, second = Dot3(ba, tb) * eb;
    return kind.maximum ? (first > 0 || second > 0) : (first < 0 || second < 0);
  };
  const auto crestPoint = [&](Kind& kind, int a, int b) {
    const int found = kind.points.Find(a, b);
    if (found >= 0) return found;
    const double wa = std::fabs(kind.e[a]), wb = std::fabs(kind.e[b]);
    double x[3];
    for (int c = 0; c < 3; ++c)
      x[c] = wa + wb > 0 ? (wa * p(b)[c] + wb * p(a)[c]) / (wa + wb) : (p(a)[c] + p(b)[c]) / 2;
    const int id = kind.features.AddPoint(x, a, b, wa, wb);
    kind.points.Add(a, b, id);
    return id;
  };

  std::vector<CreaseEdge> creases[2];
  if (CreaseAngle > 0) FindCreases(positions, faces, CreaseAngle * M_PI / 180, creases);
  std::vector<char> onCrease[2];
  for (int index = 0; index < 2; ++index) {
    onCrease[index].assign(std::size_t(n), 0);
    for (const CreaseEdge& e : creases[index]) onCrease[index][e.a] = onCrease[index][e.b] = 1;
  }

  for (int f = 0; f < int(faces.size()); ++f) {
    const auto& v = faces[f];
    for (int index = 0; index < 2; ++index) {
      Kind& kind = kinds[index];
      // The crease is traced on its own edges; fitted points beside it would only echo it.
      if (onCrease[index][v[0]] || onCrease[index][v[1]] || onCrease[index][v[2]]) continue;
      bool dominant = true;
      for (const int i : v)
        dominant = dominant && (kind.maximum ? data.kmax[i] > std::fabs(data.kmin[i])
                                             : data.kmin[i] < -std::fabs(data.kmax[i]));
      if (!dominant) continue;
      const bool xy = crosses(kind, v[0], v[1]), yz = crosses(kind, v[1], v[2]), zx = crosses(kind, v[2], v[0]);
      if (int(xy) + int(yz) + int(zx) < 2) continue;
      int first, second;
      if (xy) {
        first = crestPoint(kind, v[0], v[1]);
        second = yz ? crestPoint(kind, v[1], v[2]) : crestPoint(kind, v[2], v[0]);
      } else {
        first = crestPoint(kind, v[1], v[2]);
        second = crestPoint(kind, v[2], v[0]);
      }
      kind.features.AddEdge(first, second, f);
    }
  }

  for (int index = 0; index < 2; ++index) {
    if (creases[index].empty()) continue;
    // One point per crease vertex, its curvature the mean across its crease edges unless the
    // fit found more.
    std::vector<double> sum(std::size_t(n), 0.0);
    std::vector<int> count(std::size_t(n), 0), id(std::size_t(n), -1);
    for (const CreaseEdge& e : creases[index])
      for (const int v : {e.a, e.b}) {
        sum[v] += e.curvature;
        ++count[v];
      }
    Kind& kind = kinds[index];
    for (int v = 0; v < n; ++v)
      if (count[v] > 0) id[v] = kind.features.AddCreasePoint(p(v), v, std::max(std::fabs(kind.k[v]), sum[v] / count[v]));
    for (const CreaseEdge& e : creases[index]) kind.features.AddEdge(id[e.a], id[e.b], e.face);
  }

  for (Kind& kind : kinds) kind.features.BuildAdjacency();
  for (Kind& kind : kinds) {
    bool junctions = false;
    for (int f = 0; f < int(faces.size()); ++f) {
      const auto& v = faces[f];
      const int h = kind.points.Find(v[0], v[1]), g = kind.points.Find(v[1], v[2]), c = kind.points.Find(v[2], v[0]);
      if (h < 0 || g < 0 || c < 0) continue;
      double centre[3];
      for (int k = 0; k < 3; ++k) centre[k] = (p(v[0])[k] + p(v[1])[k] + p(v[2])[k]) / 3;
      kind.features.AddCentrePoint(h, g, c, centre, f);
      junctions = true;
    }
    if (junctions) kind.features.Renumber();
  }

  std::vector<double> cylindricity(n), extremality(n);
  for (int i = 0; i < n; ++i) {
    const double kmax = data.kmax[i], kmin = data.kmin[i];
    double cyl = 0;
    if (kmax - kmin > 1e-13) {
      const double s = std::fabs(2 / M_PI * std::atan((kmax + kmin) / (kmax - kmin)));
      cyl = s <= 0.5 ? 2 * s : 2 - 2 * s;
    }
    cylindricity[i] = cyl;
    extremality[i] = std::sqrt(data.emax[i] * data.emax[i] + data.emin[i] * data.emin[i]);
  }

  for (Kind& kind : kinds) {
    CrestFeatures& features = kind.features;
    features.PruneShortEnds(1e-7);
    features.JoinEndpointsAtVertex(positions);
    features.JoinEndpointsAcross(M_PI / 2, M_PI / 3, positions, neighbours);
    features.MergeClosePoints(1e-6);
    features.LabelLines();
    features.ComputeLineMeasures(kind.k, cylindricity, extremality, faces);
  }
  kinds[0].features.Export(*data.MaxLines);
  kinds[1].features.Export(*data.MinLines);
}
