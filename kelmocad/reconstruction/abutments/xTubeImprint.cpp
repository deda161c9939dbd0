#include "xTubeImprint.h"

#include "RunCarveBoolean.h"

#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStaticCellLocator.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

using Triangle = std::array<vtkIdType, 3>;

std::vector<Triangle> Triangles(vtkPolyData* mesh) {
  std::vector<Triangle> triangles;
  vtkCellArray* polys = mesh->GetPolys();
  if (!polys) return triangles;
  vtkNew<vtkIdList> ids;
  polys->InitTraversal();
  while (polys->GetNextCell(ids))
    if (ids->GetNumberOfIds() == 3) triangles.push_back({ids->GetId(0), ids->GetId(1), ids->GetId(2)});
  return triangles;
}

// The body with a fan over each of its rims (a rim edge u -> v of the body gives the fan's v -> u,
// so the whole stays consistently oriented); the body itself when it has no rim.
void CloseRims(vtkPolyData* body, vtkPolyData* out) {
  const std::vector<Triangle> triangles = Triangles(body);
  std::map<std::pair<vtkIdType, vtkIdType>, int> uses;
  for (const Triangle& t : triangles)
    for (int k = 0; k < 3; ++k) ++uses[{std::min(t[k], t[(k + 1) % 3]), std::max(t[k], t[(k + 1) % 3])}];
  std::map<vtkIdType, vtkIdType> next;  // rim edges as the body's triangles run them
  for (const Triangle& t : triangles)
    for (int k = 0; k < 3; ++k) {
      const vtkIdType u = t[k], v = t[(k + 1) % 3];
      if (uses[{std::min(u, v), std::max(u, v)}] == 1) next[u] = v;
    }
  vtkNew<vtkPoints> points;
  points->DeepCopy(body->GetPoints());
  vtkNew<vtkCellArray> polys;
  for (const Triangle& t : triangles) polys->InsertNextCell({t[0], t[1], t[2]});
  std::map<vtkIdType, bool> done;
  for (const auto& start : next) {
    if (done[start.first]) continue;
    std::vector<vtkIdType> loop;
    for (vtkIdType u = start.first; !done[u] && next.count(u); u = next[u]) {
      done[u] = true;
      loop.push_back(u);
    }
    if (loop.size() < 3) continue;
    double centre[3] = {0, 0, 0};
    for (const vtkIdType id : loop) {
      double p[3];
      points->GetPoint(id, p);
      for (int a = 0; a < 3; ++a) centre[a] += p[a] / double(loop.size());
    }
    const vtkIdType c = points->InsertNextPoint(centre);
    for (const vtkIdType u : loop) polys->InsertNextCell({c, next[u], u});
  }
  out->Initialize();
  out->SetPoints(points);
  out->SetPolys(polys);
}

double Diagonal(vtkPolyData* mesh) {
  double b[6];
  mesh->GetBounds(b);
  return std::sqrt((b[1] - b[0]) * (b[1] - b[0]) + (b[3] - b[2]) * (b[3] - b[2]) + (b[5] - b[4]) * (b[5] - b[4]));
}

}  // namespace

bool ImprintTube(vtkPolyData* body, vtkPolyData* tube, vtkPolyData* out, vtkPolyData* curve,
                 const std::string& title, std::string& message) {
  message.clear();
  if (!body || !tube || !out) return false;
  vtkNew<vtkPolyData> closed, pieces, edges;
  CloseRims(body, closed);
  const BooleanResult outcome =
      RunCarveBoolean(closed, tube, pieces, curve ? edges.Get() : nullptr, 5, true, title, false, false, nullptr, true);
  if (!outcome.ok) {
    message = outcome.message;
    if (out != body) out->DeepCopy(body);
    return false;
  }
  // Pieces of the body lie on its surface, the tube's and the fans' off it (but for their edges).
  vtkNew<vtkStaticCellLocator> locator;
  locator->SetDataSet(body);
  locator->BuildLocator();
  const double tolerance = std::max(1e-6 * Diagonal(body), 1e-9);
  const auto OnBody = [&locator, tolerance](const double p[3]) {
    double nearest[3], d2 = 0.0;
    vtkIdType cell = -1;
    int sub = 0;
    locator->FindClosestPoint(p, nearest, cell, sub, d2);
    return cell >= 0 && d2 <= tolerance * tolerance;
  };
  vtkNew<vtkCellArray> kept;
  for (const Triangle& t : Triangles(pieces)) {
    double a[3], b[3], c[3];
    pieces->GetPoint(t[0], a);
    pieces->GetPoint(t[1], b);
    pieces->GetPoint(t[2], c);
    const double centre[3] = {(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3};
    if (OnBody(centre)) kept->InsertNextCell({t[0], t[1], t[2]});
  }
  vtkNew<vtkPolyData> split;
  split->SetPoints(pieces->GetPoints());
  split->SetPolys(kept);
  // Drops the points only the tube and the fans used, and joins the pieces along the crossing:
  // each piece brings its own copy of the crossing's points, equal but for a float's rounding.
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputData(split);
  clean->PointMergingOn();
  clean->ToleranceIsAbsoluteOn();
  clean->SetAbsoluteTolerance(1e-6 * std::max(1.0, Diagonal(body)));
  clean->ConvertPolysToLinesOff();
  clean->ConvertLinesToPointsOff();
  clean->Update();
  out->DeepCopy(clean->GetOutput());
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
