#include "xRimOnBorderJoin.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace {

using Triangle = std::array<vtkIdType, 3>;

// The mesh's triangles; false when it holds any other cell among its polygons.
bool Triangles(vtkPolyData* mesh, std::vector<Triangle>& out) {
  out.clear();
  vtkCellArray* polys = mesh->GetPolys();
  if (!polys) return false;
  vtkNew<vtkIdList> ids;
  for (polys->InitTraversal(); polys->GetNextCell(ids);) {
    if (ids->GetNumberOfIds() != 3) return false;
    out.push_back({ids->GetId(0), ids->GetId(1), ids->GetId(2)});
  }
  return !out.empty();
}

// The open borders as loops of point ids, each in the order of its triangles' edges; false when a
// border point starts two border edges (borders touching there).  border maps each border edge
// (from, to) to its triangle.
bool BorderLoops(const std::vector<Triangle>& triangles, std::vector<std::vector<vtkIdType>>& loops,
                 std::map<std::pair<vtkIdType, vtkIdType>, size_t>& border) {
  std::map<std::pair<vtkIdType, vtkIdType>, int> undirected;
  for (const Triangle& t : triangles)
    for (int k = 0; k < 3; ++k) ++undirected[{std::min(t[k], t[(k + 1) % 3]), std::max(t[k], t[(k + 1) % 3])}];
  border.clear();
  std::map<vtkIdType, vtkIdType> next;
  for (size_t c = 0; c < triangles.size(); ++c)
    for (int k = 0; k < 3; ++k) {
      const vtkIdType a = triangles[c][k];
      const vtkIdType b = triangles[c][(k + 1) % 3];
      if (undirected[{std::min(a, b), std::max(a, b)}] != 1) continue;
      if (!next.emplace(a, b).second) return false;
      border[{a, b}] = c;
    }
  loops.clear();
  std::map<vtkIdType, bool> used;
  for (const auto& [first, unused] : next) {
    if (used[first]) continue;
    std::vector<vtkIdType> loop;
    for (vtkIdType id = first; !used[id];) {
      used[id] = true;
      loop.push_back(id);
      const auto it = next.find(id);
      if (it == next.end()) return false;
      id = it->second;
      if (id != first && used[id]) return false;
    }
    loops.push_back(std::move(loop));
  }
  return true;
}

// Where p lies along the closed polyline (its arc length from the first point, in [0, length)),
// its foot on it and its distance to it.
struct Foot {
  double along = 0.0;
  double distance = std::numeric_limits<double>::max();
  double point[3] = {0, 0, 0};
};

class Polyline {
 public:
  explicit Polyline(std::vector<std::array<double, 3>> corners) : points(std::move(corners)) {
    arc.assign(points.size() + 1, 0.0);
    for (size_t i = 0; i < points.size(); ++i)
      arc[i + 1] = arc[i] + std::sqrt(vtkMath::Distance2BetweenPoints(points[i].data(), points[(i + 1) % points.size()].data()));
  }
  double Length() const { return arc.back(); }
  // The point at arc length along (in [0, length)).
  void PointAt(double along, double out[3]) const {
    const size_t i = std::min<size_t>(points.size() - 1,
                                      static_cast<size_t>(std::upper_bound(arc.begin(), arc.end(), along) - arc.begin()) - 1);
    const double span = arc[i + 1] - arc[i];
    const double t = span > 0.0 ? std::clamp((along - arc[i]) / span, 0.0, 1.0) : 0.0;
    const auto& a = points[i];
    const auto& b = points[(i + 1) % points.size()];
    for (int k = 0; k < 3; ++k) out[k] = a[k] + t * (b[k] - a[k]);
  }
  double At(size_t i) const { return arc[i]; }
  Foot Project(const double p[3]) const {
    Foot best;
    for (size_t i = 0; i < points.size(); ++i) {
      const double* a = points[i].data();
      const double* b = points[(i + 1) % points.size()].data();
      const double ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
      const double ap[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
      const double span = vtkMath::Dot(ab, ab);
      const double t = span > 0.0 ? std::clamp(vtkMath::Dot(ap, ab) / span, 0.0, 1.0) : 0.0;
      double q[3];
      for (int k = 0; k < 3; ++k) q[k] = a[k] + t * ab[k];
      const double d = std::sqrt(vtkMath::Distance2BetweenPoints(p, q));
      if (d < best.distance) {
        best.distance = d;
        best.along = arc[i] + t * (arc[i + 1] - arc[i]);
        if (best.along >= Length()) best.along -= Length();
        for (int k = 0; k < 3; ++k) best.point[k] = q[k];
      }
    }
    return best;
  }

 private:
  std::vector<std::array<double, 3>> points;
  std::vector<double> arc;
};

std::vector<std::array<double, 3>> Corners(vtkPolyData* mesh, const std::vector<vtkIdType>& loop) {
  std::vector<std::array<double, 3>> out;
  for (vtkIdType id : loop) {
    std::array<double, 3> p;
    mesh->GetPoint(id, p.data());
    out.push_back(p);
  }
  return out;
}

// The triangle split along its edge from a to b by the points between them, in order from a:
// each new triangle keeps the corner opposite the edge and the triangle's winding.
void Fan(const Triangle& t, vtkIdType a, vtkIdType b, const std::vector<vtkIdType>& between,
         std::vector<Triangle>& out) {
  int k = 0;
  while (!(t[k] == a && t[(k + 1) % 3] == b)) ++k;
  const vtkIdType apex = t[(k + 2) % 3];
  vtkIdType from = a;
  for (vtkIdType id : between) {
    out.push_back({from, id, apex});
    from = id;
  }
  out.push_back({from, b, apex});
}

}  // namespace

bool JoinRimOnBorder(vtkPolyData* mesh, vtkPolyData* surface, double tolerance, vtkPolyData* joined) {
  if (!mesh || !surface || !joined || !mesh->GetPoints() || !surface->GetPoints()) return false;
  std::vector<Triangle> meshCells, surfaceCells;
  if (!Triangles(mesh, meshCells) || !Triangles(surface, surfaceCells)) return false;
  std::vector<std::vector<vtkIdType>> meshLoops, surfaceLoops;
  std::map<std::pair<vtkIdType, vtkIdType>, size_t> meshBorder, surfaceBorder;
  if (!BorderLoops(meshCells, meshLoops, meshBorder) || !BorderLoops(surfaceCells, surfaceLoops, surfaceBorder))
    return false;
  // The surface's longest border.
  const std::vector<vtkIdType>* margin = nullptr;
  double longest = 0.0;
  for (const auto& loop : surfaceLoops) {
    if (loop.size() < 3) continue;
    const double length = Polyline(Corners(surface, loop)).Length();
    if (length > longest) longest = length, margin = &loop;
  }
  if (!margin) return false;
  const Polyline line(Corners(surface, *margin));
  const double length = line.Length();
  // The mesh's rim on it: the one lying nearest, every point within tolerance.
  const std::vector<vtkIdType>* rim = nullptr;
  std::vector<Foot> feet;
  double nearest = std::numeric_limits<double>::max();
  for (const auto& loop : meshLoops) {
    if (loop.size() < 3) continue;
    std::vector<Foot> f;
    double farthest = 0.0;
    for (vtkIdType id : loop) {
      f.push_back(line.Project(mesh->GetPoint(id)));
      farthest = std::max(farthest, f.back().distance);
    }
    if (farthest < nearest) nearest = farthest, rim = &loop, feet = std::move(f);
  }
  if (!rim || nearest > tolerance || length <= 0.0) return false;
  // The rim has to go round the border once, every step forwards, one way or the other.
  const size_t n = rim->size();
  auto Step = [&](size_t i) {
    double d = feet[(i + 1) % n].along - feet[i].along;
    if (d > 0.5 * length) d -= length;
    if (d < -0.5 * length) d += length;
    return d;
  };
  double turn = 0.0;
  for (size_t i = 0; i < n; ++i) turn += Step(i);
  const double sense = turn < 0.0 ? -1.0 : 1.0;
  if (std::abs(std::abs(turn) - length) > 1e-6 * length) return false;
  // A rim point that steps back along the border (a rim bent on by angle about the centre, over a
  // border that zigzags) goes halfway between its neighbours along it, if that is within one mean
  // border edge of where it lies: the rim then runs forwards, and its triangles hardly move.
  const double reach = length / static_cast<double>(margin->size());
  for (size_t i = 0; i < n; ++i) {
    const size_t before = (i + n - 1) % n, after = (i + 1) % n;
    if (sense * Step(before) > 0.0 && sense * Step(i) > 0.0) continue;
    double span = feet[after].along - feet[before].along;
    if (span > 0.5 * length) span -= length;
    if (span < -0.5 * length) span += length;
    if (sense * span <= 0.0) return false;
    double along = feet[before].along + 0.5 * span;
    if (along < 0.0) along += length;
    if (along >= length) along -= length;
    double q[3];
    line.PointAt(along, q);
    if (vtkMath::Distance2BetweenPoints(q, feet[i].point) > reach * reach) return false;
    feet[i].along = along;
    for (int k = 0; k < 3; ++k) feet[i].point[k] = q[k];
  }
  double shortest = std::numeric_limits<double>::max();
  for (size_t i = 0; i < n; ++i) {
    if (sense * Step(i) <= 0.0) return false;
    shortest = std::min(shortest, sense * Step(i));
  }
  for (size_t j = 0; j < margin->size(); ++j) shortest = std::min(shortest, line.At(j + 1) - line.At(j));
  // Rim points this close to a border point (along the border) are that point.
  const double snap = 0.1 * shortest;

  // One id space: the mesh's points, then the surface's; a border point that a rim point is
  // snapped to takes the rim point's id (and the rim point the border point's place).
  const vtkIdType offset = mesh->GetNumberOfPoints();
  vtkNew<vtkPoints> points;
  points->SetDataType(mesh->GetPoints()->GetDataType());
  points->SetNumberOfPoints(offset + surface->GetNumberOfPoints());
  for (vtkIdType i = 0; i < offset; ++i) points->SetPoint(i, mesh->GetPoint(i));
  for (vtkIdType i = 0; i < surface->GetNumberOfPoints(); ++i) points->SetPoint(offset + i, surface->GetPoint(i));
  std::vector<vtkIdType> surfaceId(static_cast<size_t>(surface->GetNumberOfPoints()));
  for (size_t i = 0; i < surfaceId.size(); ++i) surfaceId[i] = offset + static_cast<vtkIdType>(i);
  std::vector<std::pair<double, vtkIdType>> rimPoints;
  for (size_t i = 0; i < n; ++i) {
    const vtkIdType id = (*rim)[i];
    // The border point nearest along it (the border's first point also at its full length).
    size_t best = 0;
    double gap = std::numeric_limits<double>::max();
    for (size_t j = 0; j <= margin->size(); ++j) {
      const double d = std::abs(feet[i].along - line.At(j));
      if (d < gap) gap = d, best = j % margin->size();
    }
    if (gap <= snap) {
      const vtkIdType border = (*margin)[best];
      if (surfaceId[static_cast<size_t>(border)] != offset + border) return false;  // two rim points on one
      surfaceId[static_cast<size_t>(border)] = id;
      points->SetPoint(id, surface->GetPoint(border));
    } else {
      points->SetPoint(id, feet[i].point);
      rimPoints.emplace_back(feet[i].along, id);
    }
  }
  // The joint line: every point of both, by its place along the border.
  std::vector<std::pair<double, vtkIdType>> joint;
  for (size_t j = 0; j < margin->size(); ++j) joint.emplace_back(line.At(j), surfaceId[static_cast<size_t>((*margin)[j])]);
  joint.insert(joint.end(), rimPoints.begin(), rimPoints.end());
  std::sort(joint.begin(), joint.end());
  std::map<vtkIdType, size_t> place;
  for (size_t k = 0; k < joint.size(); ++k) place[joint[k].second] = k;
  const size_t m = joint.size();
  // The joint points strictly between a and b, in order from a (the short way round).
  auto Between = [&](vtkIdType a, vtkIdType b) {
    std::vector<vtkIdType> out;
    const size_t pa = place.at(a), pb = place.at(b);
    const size_t forward = (pb + m - pa) % m, backward = (pa + m - pb) % m;
    if (forward <= backward)
      for (size_t k = 1; k < forward; ++k) out.push_back(joint[(pa + k) % m].second);
    else
      for (size_t k = 1; k < backward; ++k) out.push_back(joint[(pa + m - k) % m].second);
    return out;
  };

  // Each border triangle of both, split by the joint points in its border edges.  One border
  // edge with points in it is fanned from the opposite corner; a triangle with points in two (a
  // corner of the border) is fanned from a point at its centre instead, as every corner of it
  // has points on one of its own edges.
  std::vector<Triangle> cells;
  auto Split = [&](const std::vector<Triangle>& from, const std::vector<vtkIdType>& loop,
                   const std::map<std::pair<vtkIdType, vtkIdType>, size_t>& edges, auto&& Id) {
    std::map<size_t, std::vector<std::pair<vtkIdType, vtkIdType>>> byCell;
    for (size_t i = 0; i < loop.size(); ++i) {
      const vtkIdType a = loop[i], b = loop[(i + 1) % loop.size()];
      const auto edge = edges.find({a, b});
      if (edge == edges.end()) return false;
      if (!Between(Id(a), Id(b)).empty()) byCell[edge->second].emplace_back(Id(a), Id(b));
    }
    for (size_t c = 0; c < from.size(); ++c) {
      Triangle t = from[c];
      for (vtkIdType& id : t) id = Id(id);
      const auto split = byCell.find(c);
      if (split == byCell.end()) {
        cells.push_back(t);
      } else if (split->second.size() == 1) {
        Fan(t, split->second[0].first, split->second[0].second, Between(split->second[0].first, split->second[0].second),
            cells);
      } else {
        std::vector<vtkIdType> ring;
        double centre[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
          ring.push_back(t[k]);
          const double* p = points->GetPoint(t[k]);
          for (int j = 0; j < 3; ++j) centre[j] += p[j] / 3.0;
          const std::pair<vtkIdType, vtkIdType> edge{t[k], t[(k + 1) % 3]};
          if (std::find(split->second.begin(), split->second.end(), edge) == split->second.end()) continue;
          for (vtkIdType id : Between(edge.first, edge.second)) ring.push_back(id);
        }
        const vtkIdType middle = points->InsertNextPoint(centre);
        for (size_t k = 0; k < ring.size(); ++k) cells.push_back({ring[k], ring[(k + 1) % ring.size()], middle});
      }
    }
    return true;
  };
  if (!Split(meshCells, *rim, meshBorder, [](vtkIdType id) { return id; }) ||
      !Split(surfaceCells, *margin, surfaceBorder, [&surfaceId](vtkIdType id) { return surfaceId[static_cast<size_t>(id)]; }))
    return false;
  // The surface's points a rim point took over are left out.
  std::vector<vtkIdType> renumber(static_cast<size_t>(points->GetNumberOfPoints()), -1);
  vtkNew<vtkPoints> kept;
  kept->SetDataType(points->GetDataType());
  vtkNew<vtkCellArray> polys;
  for (const Triangle& t : cells) {
    vtkIdType ids[3];
    for (int k = 0; k < 3; ++k) {
      vtkIdType& r = renumber[static_cast<size_t>(t[k])];
      if (r < 0) r = kept->InsertNextPoint(points->GetPoint(t[k]));
      ids[k] = r;
    }
    polys->InsertNextCell(3, ids);
  }
  joined->Initialize();
  joined->SetPoints(kept);
  joined->SetPolys(polys);
  return true;
}
