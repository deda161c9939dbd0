/*
 * Finds the open rims of a triangle mesh by counting edge uses, chains the rim edges into loops
 * and closes each loop with a fan round one new centre point. The triangles are listed first,
 * since both the edge count and the output are built from that list.
 */
#include "xRimFans.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

std::vector<RimTriangle> MeshTriangles(vtkPolyData* mesh) {
  std::vector<RimTriangle> triangles;
  vtkCellArray* polys = mesh->GetPolys();
  if (!polys) return triangles;
  vtkNew<vtkIdList> ids;
  polys->InitTraversal();
  while (polys->GetNextCell(ids))
    if (ids->GetNumberOfIds() == 3) triangles.push_back({ids->GetId(0), ids->GetId(1), ids->GetId(2)});
  return triangles;
}

void CloseRimsWithFans(vtkPolyData* body, vtkPolyData* out, vtkPolyData* fans, double lift) {
  const std::vector<RimTriangle> triangles = MeshTriangles(body);
  // Keyed by the smaller id first, so both directions of an edge count together: 4 to 7 and 7 to 4
  // both fall under (4, 7). A count of 1 marks a rim.
  std::map<std::pair<vtkIdType, vtkIdType>, int> uses;
  for (const RimTriangle& t : triangles)
    for (int k = 0; k < 3; ++k) ++uses[{std::min(t[k], t[(k + 1) % 3]), std::max(t[k], t[(k + 1) % 3])}];
  std::map<vtkIdType, vtkIdType> next;  // rim edges as the body's triangles run them
  for (const RimTriangle& t : triangles)
    for (int k = 0; k < 3; ++k) {
      const vtkIdType u = t[k], v = t[(k + 1) % 3];
      if (uses[{std::min(u, v), std::max(u, v)}] == 1) next[u] = v;
    }
  vtkNew<vtkPoints> points;
  // A deep copy, so the centres appended below never reach the body's own points; the body's ids
  // stay valid.
  points->DeepCopy(body->GetPoints());
  vtkNew<vtkCellArray> polys, lids;
  for (const RimTriangle& t : triangles) polys->InsertNextCell({t[0], t[1], t[2]});
  std::map<vtkIdType, bool> done;
  for (const auto& start : next) {
    if (done[start.first]) continue;
    std::vector<vtkIdType> loop;
    // Follows the rim until it returns to a visited point or finds no successor; done also stops a
    // later start from walking the same loop again.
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
    if (lift > 0.0) {
      // The lid's outward normal (Newell's, over the loop against the body's run) and the mean radius.
      double normal[3] = {0, 0, 0}, radius = 0.0;
      for (size_t k = 0; k < loop.size(); ++k) {
        double p[3], q[3];
        points->GetPoint(loop[(k + 1) % loop.size()], p);
        points->GetPoint(loop[k], q);
        normal[0] += (p[1] - q[1]) * (p[2] + q[2]);
        normal[1] += (p[2] - q[2]) * (p[0] + q[0]);
        normal[2] += (p[0] - q[0]) * (p[1] + q[1]);
        radius += std::sqrt(vtkMath::Distance2BetweenPoints(p, centre)) / double(loop.size());
      }
      // Normalize returns the length before scaling; a loop with no area gives 0 and its centre
      // stays at the centroid. With lift 0.5 and mean radius 2 the centre rises by 1.
      if (vtkMath::Normalize(normal) > 0.0)
        for (int a = 0; a < 3; ++a) centre[a] += lift * radius * normal[a];
    }
    const vtkIdType c = points->InsertNextPoint(centre);
    for (const vtkIdType u : loop) {
      // A rim edge 4 to 7 gives the triangle (c, 7, 4).
      polys->InsertNextCell({c, next[u], u});
      lids->InsertNextCell({c, next[u], u});
    }
  }
  out->Initialize();
  out->SetPoints(points);
  out->SetPolys(polys);
  if (fans) {
    fans->Initialize();
    fans->SetPoints(points);
    fans->SetPolys(lids);
  }
}
