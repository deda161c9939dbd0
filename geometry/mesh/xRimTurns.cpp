/*
 * Takes out the spots where a mesh rim doubles back, by collapsing one short rim edge at a time.
 * MergeRimTurns copies the cells into a plain triangle list. In each round RimNeighbours derives
 * the rim afresh from that list, and the first point to pass the tests goes to MergeInto, which
 * either rewrites the list or leaves it as it was. Points are neither moved nor deleted during the
 * rounds, so ids stay valid until the end. The mesh is written once, after the last round, and
 * only if something merged.
 */
#include "xRimTurns.h"

#include "xMeshMerging.h"

#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTriangle.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

using Triangle = std::array<vtkIdType, 3>;

// Puts the smaller id first, so both windings of an edge give the same map key.
std::pair<vtkIdType, vtkIdType> Undirected(vtkIdType a, vtkIdType b) { return {std::min(a, b), std::max(a, b)}; }

// The rim's way round: next[i] / previous[i] along each boundary edge as the triangles wind it,
// -1 where a point has none, -2 where it has more than one (the rim passes it twice).
void RimNeighbours(const std::vector<Triangle>& triangles, vtkIdType pointCount, std::vector<vtkIdType>& next,
                   std::vector<vtkIdType>& previous) {
  std::map<std::pair<vtkIdType, vtkIdType>, int> uses;
  for (const Triangle& t : triangles)
    for (int k = 0; k < 3; ++k) ++uses[Undirected(t[k], t[(k + 1) % 3])];
  next.assign(static_cast<size_t>(pointCount), -1);
  previous.assign(static_cast<size_t>(pointCount), -1);
  // The first value fills the slot, a second turns it into -2, and it stays there: -1, 7, -2, -2.
  const auto Set = [](vtkIdType& slot, vtkIdType value) { slot = slot == -1 ? value : -2; };
  for (const Triangle& t : triangles)
    for (int k = 0; k < 3; ++k) {
      const vtkIdType a = t[k], b = t[(k + 1) % 3];
      // Used by one triangle, an edge lies on the rim; used by two or more, it is inside the
      // surface.
      if (uses[Undirected(a, b)] != 1) continue;
      Set(next[static_cast<size_t>(a)], b);
      Set(previous[static_cast<size_t>(b)], a);
    }
}

// Merges v into n if that keeps the mesh sound: exactly one triangle over the edge, no other
// point joined to both (that would join the mesh across itself), no triangle turned over or
// collapsed.
bool MergeInto(std::vector<Triangle>& triangles, vtkPoints* points, vtkIdType v, vtkIdType n) {
  std::set<vtkIdType> aroundV, aroundN;
  int over = 0;
  vtkIdType opposite = -1;
  for (const Triangle& t : triangles) {
    const bool hasV = std::find(t.begin(), t.end(), v) != t.end();
    const bool hasN = std::find(t.begin(), t.end(), n) != t.end();
    if (hasV && hasN) {
      ++over;
      for (const vtkIdType c : t)
        if (c != v && c != n) opposite = c;
    }
    for (const vtkIdType c : t) {
      if (hasV && c != v) aroundV.insert(c);
      if (hasN && c != n) aroundN.insert(c);
    }
  }
  if (over != 1) return false;
  // After the merge the edges v-c and n-c become one. That is right for the third corner of the
  // triangle that goes, but any other shared c would tie two separate parts of the surface
  // together.
  for (const vtkIdType c : aroundV)
    if (c != n && c != opposite && aroundN.count(c)) return false;
  for (const Triangle& t : triangles) {
    // Only triangles that hold v without n change shape, so only they are tested.
    if (std::find(t.begin(), t.end(), v) == t.end() || std::find(t.begin(), t.end(), n) != t.end()) continue;
    double a[3], b[3], c[3], was[3], is[3];
    points->GetPoint(t[0], a);
    points->GetPoint(t[1], b);
    points->GetPoint(t[2], c);
    vtkTriangle::ComputeNormalDirection(a, b, c, was);
    Triangle moved = t;
    for (vtkIdType& id : moved)
      if (id == v) id = n;
    points->GetPoint(moved[0], a);
    points->GetPoint(moved[1], b);
    points->GetPoint(moved[2], c);
    vtkTriangle::ComputeNormalDirection(a, b, c, is);
    // The normals are not unit length, as only the sign counts: a turn of 90 degrees or more is
    // refused, and so is a triangle that had no area before.
    if (vtkMath::Dot(was, is) <= 0.0 || vtkMath::Norm(is) == 0.0) return false;
  }
  // Nothing has been changed up to here, so each refusal above leaves the list intact.
  std::vector<Triangle> kept;
  kept.reserve(triangles.size());
  for (Triangle t : triangles) {
    if (std::find(t.begin(), t.end(), v) != t.end() && std::find(t.begin(), t.end(), n) != t.end()) continue;
    for (vtkIdType& id : t)
      if (id == v) id = n;
    kept.push_back(t);
  }
  triangles.swap(kept);
  return true;
}

}  // namespace

int MergeRimTurns(vtkPolyData* mesh, double shortest, const std::function<bool(vtkIdType)>& protect) {
  if (!mesh || !mesh->GetPoints() || mesh->GetNumberOfPolys() == 0) return 0;
  std::vector<Triangle> triangles;
  vtkCellArray* polys = mesh->GetPolys();
  vtkIdType count = 0;
  const vtkIdType* ids = nullptr;
  for (polys->InitTraversal(); polys->GetNextCell(count, ids);) {
    if (count != 3) return 0;  // triangles only
    triangles.push_back({ids[0], ids[1], ids[2]});
  }
  vtkPoints* points = mesh->GetPoints();
  const vtkIdType pointCount = points->GetNumberOfPoints();
  const double shortest2 = shortest * shortest;
  // Points MergeInto turned down are not tried again in this call. A round therefore either
  // removes a triangle or is the last one.
  std::set<vtkIdType> refused;
  int merged = 0;
  // One merge per round: each changes the rim round the next candidate.
  for (bool changed = true; changed;) {
    changed = false;
    std::vector<vtkIdType> next, previous;
    RimNeighbours(triangles, pointCount, next, previous);
    for (vtkIdType v = 0; v < pointCount && !changed; ++v) {
      const vtkIdType a = previous[static_cast<size_t>(v)], b = next[static_cast<size_t>(v)];
      // Skips inner points and points already merged away (-1), and pinched ones (-2).
      if (a < 0 || b < 0 || a == b || refused.count(v)) continue;
      double p[3], pa[3], pb[3];
      points->GetPoint(v, p);
      points->GetPoint(a, pa);
      points->GetPoint(b, pb);
      const double toA[3] = {pa[0] - p[0], pa[1] - p[1], pa[2] - p[2]};
      const double toB[3] = {pb[0] - p[0], pb[1] - p[1], pb[2] - p[2]};
      // With toA = (1, 0, 0), a toB of (1, 0.2, 0) gives 1 and the rim turns back; (-1, 0, 0)
      // gives -1 and it runs straight on.
      if (vtkMath::Dot(toA, toB) <= 0.0) continue;  // the rim goes on here
      const double dA = vtkMath::Dot(toA, toA), dB = vtkMath::Dot(toB, toB);
      const vtkIdType nearer = dA <= dB ? a : b;
      // Lengths are compared squared. Only v is put to protect, because the neighbour it merges
      // into keeps its id and place.
      if (std::min(dA, dB) >= shortest2 || (protect && protect(v))) continue;
      if (MergeInto(triangles, points, v, nearer)) {
        ++merged;
        changed = true;
      } else {
        refused.insert(v);
      }
    }
  }
  if (merged == 0) return 0;
  vtkNew<vtkCellArray> cells;
  for (const Triangle& t : triangles) cells->InsertNextCell(3, t.data());
  mesh->SetPolys(cells);
  mesh->BuildCells();
  // The merged points are still in the point array here, though no triangle uses them.
  RemoveUnusedPoints(mesh);
  return merged;
}
