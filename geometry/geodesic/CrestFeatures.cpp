/*
 * Keeps points and edges in flat lists, with an adjacency table derived from them that the
 * cleaning steps read to find line ends. Edges added later stay out of that table until
 * BuildAdjacency or Renumber runs, while removal only sets a flag until Renumber compacts the
 * lists. After the raw graph is built, short ends are pruned, facing ends joined and close points
 * merged. Only then can lines be labelled and measured, because labels and measures are stored by
 * the final point and line numbers. Export writes out the result.
 */
#include "CrestFeatures.h"

#include "CrestLines.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

namespace {

double Dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Coincident points leave a zero vector, which Angle then reports as 90 degrees from everything.
void Unit(const double* from, const double* to, double out[3]) {
  for (int c = 0; c < 3; ++c) out[c] = to[c] - from[c];
  const double l = std::sqrt(Dot3(out, out));
  if (l > 0)
    for (int c = 0; c < 3; ++c) out[c] /= l;
}

// Rounding can push the dot product of two unit vectors just past 1, where acos would return NaN.
double Angle(const double* a, const double* b) { return std::acos(std::clamp(Dot3(a, b), -1.0, 1.0)); }

}  // namespace

// The weights belong to the ends they are named after, but blend crosswise: the point lies nearer
// the end with the smaller weight. The returned id holds only until the next Renumber.
int CrestFeatures::AddPoint(const double p[3], int V, int W, double wV, double wW) {
  Point point;
  std::copy(p, p + 3, point.x);
  point.V = V, point.W = W, point.wV = wV, point.wW = wW;
  points.push_back(point);
  return int(points.size()) - 1;
}

int CrestFeatures::AddCreasePoint(const double p[3], int v, double curvature) {
  // With both ends on the same vertex and zero weights, later blending yields that vertex's own
  // values, and the nearer vertex is v itself.
  const int id = AddPoint(p, v, v, 0, 0);
  points[id].crease = curvature;
  return id;
}

void CrestFeatures::AddEdge(int a, int b, int face) {
  edges.push_back({a, b, face, false});
  ++edgeCount;
}

bool CrestFeatures::Adjacent(int a, int b) const {
  // A point added since the last BuildAdjacency has an id past the end of the table and counts as
  // having no neighbours.
  if (a < 0 || a >= int(adjacency.size())) return false;
  return std::find(adjacency[a].begin(), adjacency[a].end(), b) != adjacency[a].end();
}

// Replaces the links among the three edge points of a face with a star around its centre, so that
// three branches meet in one point instead of cutting a corner. The new links enter the adjacency
// only at the next Renumber.
void CrestFeatures::AddCentrePoint(int h, int g, int c, const double p[3], int face) {
  Point point;
  std::copy(p, p + 3, point.x);
  point.face = face;
  point.isFacePoint = true;
  points.push_back(point);
  const int centre = int(points.size()) - 1;
  if (Adjacent(h, g)) RemoveEdge(h, g);
  if (Adjacent(g, c)) RemoveEdge(g, c);
  if (Adjacent(c, h)) RemoveEdge(c, h);
  AddEdge(centre, h, face);
  AddEdge(centre, g, face);
  AddEdge(centre, c, face);
}

void CrestFeatures::RemoveEdge(int a, int b) {
  for (Edge& e : edges) {
    if (e.removed || !((e.a == a && e.b == b) || (e.a == b && e.b == a))) continue;
    e.removed = true;
    --edgeCount;
    break;
  }
  // One entry is dropped per side, matching the single edge removed above, so a doubled edge would
  // keep its other entry.
  const auto dropOne = [&](int from, int value) {
    if (from < 0 || from >= int(adjacency.size())) return;
    auto& list = adjacency[from];
    const auto at = std::find(list.begin(), list.end(), value);
    if (at != list.end()) list.erase(at);
  };
  dropOne(a, b);
  dropOne(b, a);
}

void CrestFeatures::BuildAdjacency() {
  adjacency.assign(points.size(), {});
  for (const Edge& e : edges) {
    if (e.removed) continue;
    adjacency[e.a].push_back(e.b);
    adjacency[e.b].push_back(e.a);
  }
}

// Compacts both lists and rebuilds the adjacency. Point ids held outside go stale, as do line
// labels, so lookups by id must be finished before this runs.
void CrestFeatures::Renumber() {
  if (points.empty()) return;
  std::vector<int> newId(points.size(), -1);
  std::vector<Point> kept;
  kept.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i)
    if (!points[i].removed) {
      newId[i] = int(kept.size());
      kept.push_back(points[i]);
    }
  points = std::move(kept);
  std::vector<Edge> keptEdges;
  keptEdges.reserve(edges.size());
  for (const Edge& e : edges) {
    // An edge can only lose an end through the cleaning steps, which delete it first.
    if (e.removed || newId[e.a] < 0 || newId[e.b] < 0) continue;
    keptEdges.push_back({newId[e.a], newId[e.b], e.face, false});
  }
  edges = std::move(keptEdges);
  edgeCount = int(edges.size());
  BuildAdjacency();
}

double CrestFeatures::Distance(int a, int b) const {
  const double d[3] = {points[a].x[0] - points[b].x[0], points[a].x[1] - points[b].x[1],
                       points[a].x[2] - points[b].x[2]};
  return std::sqrt(Dot3(d, d));
}

// Eats short edges inwards from each free end and stops at the first edge of at least the
// tolerance, whose near point becomes the new end. With edges of 1e-8, 1e-8 and 0.5 and a
// tolerance of 1e-7, the first two points go and the last two stay; a chain made only of short
// edges vanishes whole. Degrees are those from before the pass, since the adjacency is rebuilt
// only at the end.
void CrestFeatures::PruneShortEnds(double tolerance) {
  if (points.empty()) return;
  bool any = false;
  const auto remove = [&](int i) {
    points[i].removed = true;
    any = true;
  };
  const auto degree = [&](int i) { return int(adjacency[i].size()); };
  for (int i = 0; i < int(points.size()); ++i) {
    if (points[i].removed || degree(i) != 1) continue;
    const int n = adjacency[i][0];
    if (Distance(i, n) >= tolerance) continue;
    remove(i);
    if (degree(n) == 1) {
      remove(n);
      continue;
    }
    int previous = i, current = n;
    // Each step removes a point, so a walk round a closed loop of short edges ends.
    while (!points[current].removed && degree(current) >= 2) {
      const int next = adjacency[current][0] != previous ? adjacency[current][0] : adjacency[current][1];
      if (points[next].removed || Distance(current, next) >= tolerance) break;
      remove(current);
      if (degree(next) == 1) {
        remove(next);
        break;
      }
      previous = current;
      current = next;
    }
  }
  if (!any) return;
  for (Edge& e : edges)
    if (!e.removed && (points[e.a].removed || points[e.b].removed)) {
      e.removed = true;
      --edgeCount;
    }
  Renumber();
}

// Needs an edge point, as a face point has no V or W to index with. At equal distances W is taken.
int CrestFeatures::NearerVertex(int i, const std::vector<double>& vertexPositions, double* distance) const {
  const Point& p = points[i];
  const auto to = [&](int v) {
    const double d[3] = {p.x[0] - vertexPositions[3 * v], p.x[1] - vertexPositions[3 * v + 1],
                         p.x[2] - vertexPositions[3 * v + 2]};
    return std::sqrt(Dot3(d, d));
  };
  const double dV = to(p.V), dW = to(p.W);
  *distance = dV < dW ? dV : dW;
  return dV < dW ? p.V : p.W;
}

// Closes gaps where two lines stop near the same mesh vertex: each end is filed under its nearer
// vertex, and a vertex holding two ends links them.
void CrestFeatures::JoinEndpointsAtVertex(const std::vector<double>& vertexPositions) {
  if (points.empty()) return;
  struct Slot {
    int end = -1;
    double distance = 0;
  };
  std::vector<std::array<Slot, 2>> vertexEnds(vertexPositions.size() / 3);
  for (int i = 0; i < int(points.size()); ++i) {
    // A face point has no mesh edge, so no nearer vertex: it is never joined here.
    if (adjacency[i].size() != 1 || points[i].isFacePoint) continue;
    double distance = 0;
    auto& slot = vertexEnds[NearerVertex(i, vertexPositions, &distance)];
    if (slot[0].end < 0) {
      slot[0] = {i, distance};
    } else if (slot[1].end < 0) {
      slot[1] = {i, distance};
    } else {
      // A third end: the vertex keeps the two ends nearest to it.
      Slot& farther = slot[0].distance >= slot[1].distance ? slot[0] : slot[1];
      if (distance < farther.distance) farther = {i, distance};
    }
  }
  bool any = false;
  for (const auto& slot : vertexEnds) {
    if (slot[0].end < 0 || slot[1].end < 0) continue;
    any = true;
    const int e = slot[0].end, f = slot[1].end;
    const int ne = adjacency[e][0], nf = adjacency[f][0];
    // Ends already linked, or sharing their only neighbour, are left alone: a link would double an
    // edge or close a tiny triangle. Face -1 marks a link that lies in no single face.
    if (f != ne && e != nf && ne != nf) AddEdge(e, f, -1);
  }
  if (any) Renumber();
}

// Links ends filed under neighbouring mesh vertices when they point at each other. Each vertex
// holds one end, the highest-numbered, and its candidate is the neighbouring end whose outward
// direction is most opposed to its own.
void CrestFeatures::JoinEndpointsAcross(double angleLimit, double deviationLimit,
                                        const std::vector<double>& vertexPositions,
                                        const std::vector<std::vector<int>>& meshNeighbours) {
  if (points.empty()) return;
  std::vector<int> slot(vertexPositions.size() / 3, -1);
  for (int i = 0; i < int(points.size()); ++i) {
    if (adjacency[i].size() != 1 || points[i].isFacePoint) continue;
    double distance = 0;
    slot[NearerVertex(i, vertexPositions, &distance)] = i;
  }
  const auto outward = [&](int end, double d[3]) { Unit(points[adjacency[end][0]].x, points[end].x, d); };
  for (int v = 0; v < int(slot.size()); ++v) {
    const int e = slot[v];
    if (e < 0) continue;
    double de[3], df[3] = {0, 0, 0};
    outward(e, de);
    int f = -1;
    double best = std::numeric_limits<double>::infinity();
    for (const int w : meshNeighbours[v]) {
      if (slot[w] < 0) continue;
      double d[3];
      outward(slot[w], d);
      const double dot = Dot3(de, d);
      if (dot < best) {
        best = dot;
        f = slot[w];
        std::copy(d, d + 3, df);
      }
    }
    if (f < 0) continue;
    double ef[3], fe[3];
    Unit(points[e].x, points[f].x, ef);
    Unit(points[f].x, points[e].x, fe);
    // The ends must point apart by at least angleLimit, and the gap must leave each within
    // deviationLimit of its direction. Two ends facing along one straight line give 180 degrees
    // and two deviations of 0.
    if (Angle(de, df) >= angleLimit && Angle(de, ef) <= deviationLimit && Angle(df, fe) <= deviationLimit) {
      const int ne = adjacency[e][0], nf = adjacency[f][0];
      if (f != ne && e != nf && ne != nf) AddEdge(e, f, -1);
      // Cleared so that a later vertex cannot choose this end again.
      slot[v] = -1;
    }
  }
  Renumber();
}

// Collapses edges no longer than the tolerance in one pass, keeping the position of the surviving
// end. With edges (0, 1) and (1, 2) both short, 0 goes to 1 and 1 to 2, so anything on 0 ends at
// 2. Once something merges, points without an edge are dropped too.
bool CrestFeatures::MergeClosePoints(double tolerance) {
  if (edgeCount == 0) return false;
  // Each merged point is redirected to the point it collapsed onto; edge ends follow the chain.
  std::vector<int> target(points.size(), -1);
  const auto resolve = [&](int i) {
    while (target[i] >= 0) i = target[i];
    return i;
  };
  bool any = false;
  for (Edge& e : edges) {
    if (e.removed) continue;
    e.a = resolve(e.a), e.b = resolve(e.b);
    if (Distance(e.a, e.b) > tolerance) continue;
    e.removed = true;
    --edgeCount;
    // Both ends are already resolved to surviving points, so redirecting one to the other cannot
    // form a cycle.
    if (e.a != e.b) target[e.a] = e.b;
    any = true;
  }
  if (!any) return false;
  std::vector<bool> used(points.size(), false);
  for (Edge& e : edges) {
    if (e.removed) continue;
    e.a = resolve(e.a), e.b = resolve(e.b);
    // An edge whose two ends collapsed onto one point would be a loop on it.
    if (e.a == e.b) {
      e.removed = true;
      --edgeCount;
      continue;
    }
    used[e.a] = used[e.b] = true;
  }
  for (std::size_t i = 0; i < points.size(); ++i)
    if (!used[i]) points[i].removed = true;
  Renumber();
  return true;
}

// Numbers the connected components breadth first. A point without edges becomes a line of its own.
void CrestFeatures::LabelLines() {
  if (points.empty()) return;
  lineIds.assign(points.size(), -1);
  lineCount = 0;
  std::deque<int> queue;
  for (int i = 0; i < int(points.size()); ++i) {
    if (lineIds[i] >= 0) continue;
    lineIds[i] = lineCount;
    queue.push_back(i);
    while (!queue.empty()) {
      const int p = queue.front();
      queue.pop_front();
      for (const int q : adjacency[p])
        if (lineIds[q] < 0) {
          // Labelled when queued, not when taken out, so no point enters the queue twice.
          lineIds[q] = lineCount;
          queue.push_back(q);
        }
    }
    ++lineCount;
  }
}

void CrestFeatures::ComputeLineMeasures(const std::vector<double>& k, const std::vector<double>& cylindricity,
                                        const std::vector<double>& extremality,
                                        const std::vector<std::array<int, 3>>& faces) {
  if (lineCount == 0) return;
  for (Point& p : points) {
    if (p.isFacePoint) {
      const auto& f = faces[p.face];
      p.k = std::fabs(k[f[0]] + k[f[1]] + k[f[2]]) / 3;
      p.cylindricity = (cylindricity[f[0]] + cylindricity[f[1]] + cylindricity[f[2]]) / 3;
      p.extremality = (extremality[f[0]] + extremality[f[1]] + extremality[f[2]]) / 3;
    } else {
      const double sum = p.wV + p.wW;
      // Both ends at zero extremality: the point was placed midway.
      const double wV = sum > 0 ? p.wV : 1, wW = sum > 0 ? p.wW : 1, total = wV + wW;
      // Weights 1 at V and 3 at W put the point a quarter of the way from V to W, so V's curvature
      // counts three quarters.
      p.k = std::fabs(wV * k[p.W] + wW * k[p.V]) / total;
      p.cylindricity = (wV * cylindricity[p.W] + wW * cylindricity[p.V]) / total;
      p.extremality = (wV * extremality[p.W] + wW * extremality[p.V]) / total;
    }
    if (p.crease >= 0) p.k = p.crease;
  }
  std::vector<double> strength(lineCount, 0), cylinders(lineCount, 0), extremes(lineCount, 0),
      length(lineCount, 0), count(lineCount, 0);
  for (const Edge& e : edges) {
    if (e.removed) continue;
    const Point &a = points[e.a], &b = points[e.b];
    const double L = Distance(e.a, e.b);
    // Labels spread along edges, so either end names the line.
    const int line = lineIds[e.a];
    // Strength and extremality are summed by length: an edge of 2 between curvatures 1 and 3 adds
    // 4. Cylindricity is a plain mean over edges.
    strength[line] += L * (a.k + b.k) / 2;
    cylinders[line] += (a.cylindricity + b.cylindricity) / 2;
    extremes[line] += L * (a.extremality + b.extremality) / 2;
    length[line] += L;
    count[line] += 1;
  }
  measures.assign(3 * std::size_t(lineCount), 0.0);
  for (int l = 0; l < lineCount; ++l) {
    measures[3 * l] = strength[l];
    // A lone point has no edges, and the guard avoids dividing by zero.
    measures[3 * l + 1] = count[l] > 0 ? cylinders[l] / count[l] : 0.0;
    measures[3 * l + 2] = extremes[l] * length[l];
  }
}

// Writes point indices as they stand, so removed points must have been compacted away first.
void CrestFeatures::Export(CrestLines& lines) const {
  lines.NumberOfPoints = std::int64_t(points.size());
  lines.NumberOfEdges = edgeCount;
  lines.NumberOfLines = lineCount;
  lines.Points.clear();
  lines.LineIds.clear();
  for (std::size_t i = 0; i < points.size(); ++i) {
    for (int c = 0; c < 3; ++c) lines.Points.push_back(float(points[i].x[c]));
    lines.LineIds.push_back(i < lineIds.size() ? lineIds[i] : 0);
  }
  lines.LineMeasures.assign(measures.begin(), measures.end());
  lines.Edges.clear();
  for (const Edge& e : edges)
    if (!e.removed) lines.Edges.insert(lines.Edges.end(), {e.a, e.b, e.face});
}
