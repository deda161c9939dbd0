#include "xTubeImprint.h"

#include "RunCarveBoolean.h"
#include "xRimFans.h"

#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStaticCellLocator.h>
#include <vtkStaticPointLocator.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

double Diagonal(vtkPolyData* mesh) {
  double b[6];
  mesh->GetBounds(b);
  return std::sqrt((b[1] - b[0]) * (b[1] - b[0]) + (b[3] - b[2]) * (b[3] - b[2]) + (b[5] - b[4]) * (b[5] - b[4]));
}

double TriangleArea(const double a[3], const double b[3], const double c[3]) {
  const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  return 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
}

// The patch of every triangle: triangles sharing an edge that no third triangle uses are one patch.
std::vector<std::size_t> PatchesBetweenCrossings(const std::vector<RimTriangle>& triangles) {
  std::map<std::pair<vtkIdType, vtkIdType>, std::vector<std::size_t>> edges;
  for (std::size_t i = 0; i < triangles.size(); ++i)
    for (int k = 0; k < 3; ++k) {
      const vtkIdType p = triangles[i][static_cast<std::size_t>(k)], q = triangles[i][static_cast<std::size_t>((k + 1) % 3)];
      edges[{std::min(p, q), std::max(p, q)}].push_back(i);
    }
  std::vector<std::size_t> parent(triangles.size());
  for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = i;
  const auto root = [&parent](std::size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  for (const auto& edge : edges)
    if (edge.second.size() == 2) parent[root(edge.second[0])] = root(edge.second[1]);
  for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = root(i);
  return parent;
}

// Triangles whose corner lies on their opposite edge, which the split's rounding leaves along a
// crossing that grazes a face (flat: they bound nothing, and a mesh boolean takes them for a
// self-intersection): each goes, and the triangle across that edge is split at the corner, so
// the surface stays closed and keeps its shape.  A pair of such triangles back to back goes
// together.
void SplitAcrossFlatTriangles(vtkPolyData* mesh) {
  std::vector<RimTriangle> triangles = MeshTriangles(mesh);
  vtkPoints* points = mesh->GetPoints();
  if (!points || triangles.empty()) return;
  bool changed = false;
  for (int pass = 0; pass < 8; ++pass) {
    std::map<std::pair<vtkIdType, vtkIdType>, std::vector<std::size_t>> edges;
    for (std::size_t i = 0; i < triangles.size(); ++i)
      for (std::size_t k = 0; k < 3; ++k) {
        const vtkIdType p = triangles[i][k], q = triangles[i][(k + 1) % 3];
        edges[{std::min(p, q), std::max(p, q)}].push_back(i);
      }
    std::vector<char> touched(triangles.size(), 0), removed(triangles.size(), 0);
    std::vector<RimTriangle> added;
    for (std::size_t i = 0; i < triangles.size(); ++i) {
      if (touched[i]) continue;
      for (std::size_t k = 0; k < 3 && !touched[i]; ++k) {
        const vtkIdType p = triangles[i][k], q = triangles[i][(k + 1) % 3], r = triangles[i][(k + 2) % 3];
        double a[3], b[3], c[3];
        points->GetPoint(p, a);
        points->GetPoint(q, b);
        points->GetPoint(r, c);
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const double uu = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
        if (uu == 0.0) continue;
        const double t = (u[0] * w[0] + u[1] * w[1] + u[2] * w[2]) / uu;
        if (t <= 0.0 || t >= 1.0) continue;
        const double off[3] = {w[0] - t * u[0], w[1] - t * u[1], w[2] - t * u[2]};
        // Flat but for the rounding of the products above.
        if (off[0] * off[0] + off[1] * off[1] + off[2] * off[2] > 1e-24 * uu) continue;
        const std::vector<std::size_t>& across = edges[{std::min(p, q), std::max(p, q)}];
        if (across.size() != 2) continue;
        const std::size_t j = across[0] == i ? across[1] : across[0];
        if (touched[j]) continue;
        // The triangle across as (x, y, d), its edge x to y being p and q; r goes between them.
        std::size_t first = 0;
        while (first < 3 && (triangles[j][(first + 2) % 3] == p || triangles[j][(first + 2) % 3] == q)) ++first;
        const vtkIdType x = triangles[j][first % 3], y = triangles[j][(first + 1) % 3], d = triangles[j][(first + 2) % 3];
        touched[i] = touched[j] = removed[i] = removed[j] = 1;
        if (d != r) {
          added.push_back({x, r, d});
          added.push_back({r, y, d});
        }
      }
    }
    if (added.empty() && std::find(removed.begin(), removed.end(), 1) == removed.end()) break;
    changed = true;
    std::vector<RimTriangle> next;
    for (std::size_t i = 0; i < triangles.size(); ++i)
      if (!removed[i]) next.push_back(triangles[i]);
    next.insert(next.end(), added.begin(), added.end());
    triangles.swap(next);
  }
  if (!changed) return;
  vtkNew<vtkCellArray> cells;
  for (const RimTriangle& t : triangles) cells->InsertNextCell({t[0], t[1], t[2]});
  mesh->SetPolys(cells);
}

// The kept pieces as one surface: each piece brings its own copy of the crossing's points, equal
// but for a float's rounding, which are joined within tolerance.  The body's own points (those
// the split left exactly where they were) stay apart however near each other they lie: where the
// body passes close by itself, a merge within tolerance would fold it into edges of four faces.
// Triangles that a join collapsed go, and so do the points no triangle uses.
void JoinPieces(vtkPolyData* pieces, const std::vector<RimTriangle>& kept, vtkPolyData* body, double tolerance,
                vtkPolyData* out) {
  vtkPoints* points = pieces->GetPoints();
  const vtkIdType count = points ? points->GetNumberOfPoints() : 0;
  std::vector<char> own(static_cast<std::size_t>(count), 0);
  if (body->GetNumberOfPoints() > 0) {
    vtkNew<vtkStaticPointLocator> bodyPoints;
    bodyPoints->SetDataSet(body);
    bodyPoints->BuildLocator();
    for (vtkIdType i = 0; i < count; ++i) {
      double p[3], q[3];
      points->GetPoint(i, p);
      const vtkIdType nearest = bodyPoints->FindClosestPoint(p);
      if (nearest < 0) continue;
      body->GetPoint(nearest, q);
      own[static_cast<std::size_t>(i)] = p[0] == q[0] && p[1] == q[1] && p[2] == q[2];
    }
  }
  std::vector<char> used(static_cast<std::size_t>(count), 0);
  for (const RimTriangle& t : kept)
    for (const vtkIdType id : t) used[static_cast<std::size_t>(id)] = 1;
  vtkNew<vtkPolyData> usedPoints;
  usedPoints->SetPoints(points);
  vtkNew<vtkStaticPointLocator> locator;
  std::vector<vtkIdType> target(static_cast<std::size_t>(count));
  for (vtkIdType i = 0; i < count; ++i) target[static_cast<std::size_t>(i)] = i;
  if (count > 0) {
    locator->SetDataSet(usedPoints);
    locator->BuildLocator();
  }
  vtkNew<vtkIdList> near;
  for (vtkIdType i = 0; i < count; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    if (own[k] || !used[k]) continue;
    double p[3];
    points->GetPoint(i, p);
    locator->FindPointsWithinRadius(tolerance, p, near);
    // Joined to the lowest point nearby that keeps its place: one of the body's own, or a copy of
    // the crossing met before and kept (never through a chain of joins, which could carry a point
    // further than the tolerance).
    vtkIdType to = i;
    for (vtkIdType n = 0; n < near->GetNumberOfIds(); ++n) {
      const vtkIdType j = near->GetId(n);
      const std::size_t m = static_cast<std::size_t>(j);
      if (j != i && used[m] && target[m] == j && (own[m] || j < i) && (to == i || j < to)) to = j;
    }
    target[k] = to;
  }
  std::vector<vtkIdType> index(static_cast<std::size_t>(count), -1);
  vtkNew<vtkPoints> joinedPoints;
  if (points) joinedPoints->SetDataType(points->GetDataType());
  vtkNew<vtkCellArray> cells;
  for (const RimTriangle& t : kept) {
    const vtkIdType a = target[static_cast<std::size_t>(t[0])], b = target[static_cast<std::size_t>(t[1])],
                    c = target[static_cast<std::size_t>(t[2])];
    if (a == b || b == c || c == a) continue;
    vtkIdType ids[3] = {a, b, c};
    for (vtkIdType& id : ids) {
      vtkIdType& at = index[static_cast<std::size_t>(id)];
      if (at < 0) at = joinedPoints->InsertNextPoint(points->GetPoint(id));
      id = at;
    }
    cells->InsertNextCell(3, ids);
  }
  out->Initialize();
  out->SetPoints(joinedPoints);
  out->SetPolys(cells);
}

}  // namespace

bool ImprintTube(vtkPolyData* body, vtkPolyData* tube, vtkPolyData* out, vtkPolyData* curve,
                 const std::string& title, std::string& message) {
  message.clear();
  if (!body || !tube || !out) return false;
  vtkNew<vtkPolyData> closed, pieces, edges;
  CloseRimsWithFans(body, closed);
  const BooleanResult outcome =
      RunCarveBoolean(closed, tube, pieces, curve ? edges.Get() : nullptr, 5, true, title, false, false, nullptr, true);
  if (!outcome.ok) {
    message = outcome.message;
    if (out != body) out->DeepCopy(body);
    return false;
  }
  // Pieces of the body lie on its surface, the tube's and the fans' off it (but for their edges).
  const double tolerance = std::max(1e-6 * Diagonal(body), 1e-9);
  vtkNew<vtkStaticCellLocator> bodyLocator, closedLocator;
  bodyLocator->SetDataSet(body);
  bodyLocator->BuildLocator();
  closedLocator->SetDataSet(closed);
  closedLocator->BuildLocator();
  const auto On = [tolerance](vtkStaticCellLocator* locator, const double p[3]) {
    double nearest[3], d2 = 0.0;
    vtkIdType cell = -1;
    int sub = 0;
    locator->FindClosestPoint(p, nearest, cell, sub, d2);
    return cell >= 0 && d2 <= tolerance * tolerance;
  };
  const auto OnBody = [&On, &bodyLocator](const double p[3]) { return On(bodyLocator, p); };
  // A triangle alone cannot tell: the split leaves slivers of the tube along the crossing whose
  // centres lie on the body although the tube's face does not (the tube's end just above the
  // floor of a channel cut into the body).  So the pieces are judged by patches, the triangles
  // joined across edges that two triangles share (the crossing edges, shared by four or held by
  // separate copies of their points, bound them), and a patch goes with where most of its area
  // lies.  The patches are judged against the closed body (the fans join the body's patches
  // along its rim); the fans then go triangle by triangle.
  const std::vector<RimTriangle> triangles = MeshTriangles(pieces);
  const std::vector<std::size_t> patch = PatchesBetweenCrossings(triangles);
  std::vector<double> onArea(triangles.size(), 0.0), offArea(triangles.size(), 0.0);
  std::vector<char> onBody(triangles.size(), 0);
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    const RimTriangle& t = triangles[i];
    double a[3], b[3], c[3];
    pieces->GetPoint(t[0], a);
    pieces->GetPoint(t[1], b);
    pieces->GetPoint(t[2], c);
    const double centre[3] = {(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3};
    (On(closedLocator, centre) ? onArea : offArea)[patch[i]] += TriangleArea(a, b, c);
    onBody[i] = OnBody(centre);
  }
  std::vector<RimTriangle> kept;
  for (std::size_t i = 0; i < triangles.size(); ++i)
    if (onBody[i] && onArea[patch[i]] > offArea[patch[i]]) kept.push_back(triangles[i]);
  // Drops the points only the tube and the fans used, and joins the pieces along the crossing.
  JoinPieces(pieces, kept, body, 1e-6 * std::max(1.0, Diagonal(body)), out);
  SplitAcrossFlatTriangles(out);
  if (curve && edges->GetNumberOfPoints() == 0) curve->Initialize();
  if (curve && edges->GetNumberOfPoints() > 0) {
    // The crossing on the fans is no part of the body.
    vtkNew<vtkCellArray> lines;
    vtkNew<vtkIdList> ids;
    vtkCellArray* source = edges->GetLines();
    if (source) {
      source->InitTraversal();
      while (source->GetNextCell(ids))
        for (vtkIdType k = 0; k + 1 < ids->GetNumberOfIds(); ++k) {
          double p[3], q[3];
          edges->GetPoint(ids->GetId(k), p);
          edges->GetPoint(ids->GetId(k + 1), q);
          const double middle[3] = {(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2};
          if (OnBody(middle)) lines->InsertNextCell({ids->GetId(k), ids->GetId(k + 1)});
        }
    }
    vtkNew<vtkPolyData> onBody;
    onBody->SetPoints(edges->GetPoints());
    onBody->SetLines(lines);
    vtkNew<vtkCleanPolyData> cleanCurve;
    cleanCurve->SetInputData(onBody);
    cleanCurve->PointMergingOn();
    cleanCurve->SetTolerance(0.0);
    cleanCurve->Update();
    curve->DeepCopy(cleanCurve->GetOutput());
  }
  return true;
}
