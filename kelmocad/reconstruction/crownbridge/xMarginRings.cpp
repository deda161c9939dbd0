/*
 * Builds a band of triangles beyond a mesh rim, or shifts a margin loop sideways over a surface.
 * Both jobs first reduce the loop to an ordered, closed point list whose neighbours wrap round the
 * end, and both find the sideways direction as the cross product of the loop's tangent and a
 * surface normal. That product has an arbitrary sign, so each job settles it from the geometry:
 * the band by the triangles round the rim point, the shift by trying both senses. No state is kept
 * between calls; the band is written into the caller's mesh.
 */
#include "xMarginRings.h"

#include <vtkCellArray.h>
#include <vtkGenericCell.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStaticCellLocator.h>
#include <vtkStaticPointLocator.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using V3 = std::array<double, 3>;

V3 Sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// Leaves v untouched and returns false for a length of 1e-12 or less; the negated test also
// catches NaN.
bool Normalize(V3& v) {
  const double n = vtkMath::Norm(v.data());
  if (!(n > 1e-12)) return false;
  for (double& c : v) c /= n;
  return true;
}

// The points of the loop's first polyline in order, a repeated closing point dropped.
std::vector<V3> LoopPoints(vtkPolyData* loop) {
  std::vector<V3> points;
  if (!loop || !loop->GetPoints()) return points;
  vtkCellArray* lines = loop->GetLines();
  vtkNew<vtkIdList> ids;
  // Only the first line cell is read; without line cells the points are taken in their stored
  // order.
  if (lines && lines->GetNumberOfCells() > 0) {
    lines->InitTraversal();
    lines->GetNextCell(ids);
  } else {
    for (vtkIdType i = 0; i < loop->GetNumberOfPoints(); ++i) ids->InsertNextId(i);
  }
  for (vtkIdType i = 0; i < ids->GetNumberOfIds(); ++i) {
    V3 p;
    loop->GetPoint(ids->GetId(i), p.data());
    points.push_back(p);
  }
  // The limit is on the squared distance, so the end point counts as a repeat within 1e-9 units of
  // the first.
  if (points.size() > 1 && vtkMath::Distance2BetweenPoints(points.front().data(), points.back().data()) < 1e-18)
    points.pop_back();
  return points;
}

// The area-weighted normal of the triangles round point id.
V3 PointNormal(vtkPolyData* mesh, vtkIdType id) {
  // GetPointCells needs the mesh's links, so BuildLinks must have run.
  vtkNew<vtkIdList> cells;
  mesh->GetPointCells(id, cells);
  V3 n{0, 0, 0};
  for (vtkIdType c = 0; c < cells->GetNumberOfIds(); ++c) {
    vtkIdType count = 0;
    const vtkIdType* pts = nullptr;
    mesh->GetCellPoints(cells->GetId(c), count, pts);
    if (count < 3) continue;
    V3 a, b, d;
    mesh->GetPoint(pts[0], a.data());
    mesh->GetPoint(pts[1], b.data());
    mesh->GetPoint(pts[2], d.data());
    V3 cross;
    const V3 u = Sub(b, a), w = Sub(d, a);
    vtkMath::Cross(u.data(), w.data(), cross.data());
    // The cross product's length is twice the triangle's area, so adding it unnormalised gives
    // larger triangles more weight.
    for (int k = 0; k < 3; ++k) n[k] += cross[k];
  }
  return n;
}

// The centre of the triangles round point id.
V3 RoundCentre(vtkPolyData* mesh, vtkIdType id) {
  vtkNew<vtkIdList> cells;
  mesh->GetPointCells(id, cells);
  V3 centre{0, 0, 0};
  int n = 0;
  for (vtkIdType c = 0; c < cells->GetNumberOfIds(); ++c) {
    vtkIdType count = 0;
    const vtkIdType* pts = nullptr;
    mesh->GetCellPoints(cells->GetId(c), count, pts);
    for (vtkIdType k = 0; k < count; ++k) {
      V3 p;
      mesh->GetPoint(pts[k], p.data());
      for (int j = 0; j < 3; ++j) centre[j] += p[j];
      // A vertex shared by several triangles is counted once for each, which pulls the mean
      // towards id itself but still leaves it on the surface's side of a rim point.
      ++n;
    }
  }
  if (n > 0)
    for (double& c : centre) c /= n;
  return centre;
}

// Whether some triangle of the mesh runs from a to b.
bool HasDirectedEdge(vtkPolyData* mesh, vtkIdType a, vtkIdType b) {
  vtkNew<vtkIdList> cells;
  mesh->GetPointCells(a, cells);
  for (vtkIdType c = 0; c < cells->GetNumberOfIds(); ++c) {
    vtkIdType count = 0;
    const vtkIdType* pts = nullptr;
    mesh->GetCellPoints(cells->GetId(c), count, pts);
    for (vtkIdType k = 0; k < count; ++k)
      if (pts[k] == a && pts[(k + 1) % count] == b) return true;
  }
  return false;
}

// Replaces each point by the plain mean of 2 * halfWindow + 1 neighbours, reading from a copy so
// that points already moved in this pass do not feed into later ones.
void SmoothAlongLoop(std::vector<V3>& ring, int passes, int halfWindow) {
  const int n = static_cast<int>(ring.size());
  if (n < 3 || halfWindow < 1) return;
  for (int pass = 0; pass < passes; ++pass) {
    const std::vector<V3> copy = ring;
    for (int i = 0; i < n; ++i) {
      V3 sum{0, 0, 0};
      for (int k = -halfWindow; k <= halfWindow; ++k) {
        // C++'s remainder keeps the sign of the dividend, hence the second wrap: with n = 5, i = 0
        // and k = -2 the remainder is -2, and adding 5 gives index 3.
        const V3& q = copy[static_cast<size_t>(((i + k) % n + n) % n)];
        for (int j = 0; j < 3; ++j) sum[j] += q[j];
      }
      for (int j = 0; j < 3; ++j) ring[static_cast<size_t>(i)][j] = sum[j] / (2 * halfWindow + 1);
    }
  }
}

}  // namespace

namespace xMarginRings {

bool ExtendMeshAtLoop(vtkPolyData* mesh, vtkPolyData* loop, float width, const float* guide, int passes,
                      int halfWindow) {
  if (!mesh || !mesh->GetPoints() || mesh->GetNumberOfPolys() == 0) return false;
  const std::vector<V3> points = LoopPoints(loop);
  const int n = static_cast<int>(points.size());
  if (n < 3) return false;
  // The point-to-cell links serve PointNormal, RoundCentre and HasDirectedEdge below.
  mesh->BuildLinks();
  vtkNew<vtkStaticPointLocator> locator;
  locator->SetDataSet(mesh);
  locator->BuildLocator();
  std::vector<vtkIdType> ids(static_cast<size_t>(n));
  // The band is stitched to these vertex ids, while its outer ring is measured from the loop's own
  // points.
  for (int i = 0; i < n; ++i) ids[static_cast<size_t>(i)] = locator->FindClosestPoint(points[static_cast<size_t>(i)].data());

  // Outward across the rim, in the surface's tangent plane.
  std::vector<V3> outward(static_cast<size_t>(n));
  double guideSense = 0.0;
  for (int i = 0; i < n; ++i) {
    const V3& prev = points[static_cast<size_t>((i + n - 1) % n)];
    const V3& next = points[static_cast<size_t>((i + 1) % n)];
    V3 tangent = Sub(next, prev);
    V3 normal = PointNormal(mesh, ids[static_cast<size_t>(i)]);
    V3 o;
    vtkMath::Cross(tangent.data(), normal.data(), o.data());
    if (!Normalize(o)) o = {0, 0, 0};
    // The vector from the centre of the surrounding triangles to the rim point leads off the
    // surface. With a centre at (0.7, 0, 0) and the point at (1, 0, 0), an o of (-1, 0, 0) gives a
    // dot product of -0.3 and is flipped.
    const V3 away = Sub(points[static_cast<size_t>(i)], RoundCentre(mesh, ids[static_cast<size_t>(i)]));
    if (vtkMath::Dot(o.data(), away.data()) < 0)
      for (double& c : o) c = -c;
    outward[static_cast<size_t>(i)] = o;
    if (guide) guideSense += o[0] * guide[0] + o[1] * guide[1] + o[2] * guide[2];
  }
  // One sense is chosen for the whole ring by the summed vote of the outward directions, so it
  // cannot flip from point to point. A guide of (0, 0, 2) with outward z values summing to -80
  // gives -160, and the band goes along (0, 0, -1). A zero guide ends the call before any point is
  // appended.
  V3 along{0, 0, 0};
  if (guide) {
    along = {guide[0], guide[1], guide[2]};
    if (!Normalize(along)) return false;
    if (guideSense < 0)
      for (double& c : along) c = -c;
  }
  std::vector<V3> ring(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const V3& d = guide ? along : outward[static_cast<size_t>(i)];
    for (int j = 0; j < 3; ++j) ring[static_cast<size_t>(i)][j] = points[static_cast<size_t>(i)][j] + width * d[j];
  }
  // Only the new ring is smoothed; the rim vertices stay where they are, so the band still meets
  // the mesh.
  SmoothAlongLoop(ring, passes, halfWindow);

  // Neighbouring triangles wind alike when they run their shared edge in opposite directions. If
  // the mesh runs a to b, the band must run b to a. The first edge decides for the whole loop.
  const bool forward = HasDirectedEdge(mesh, ids[0], ids[1]);
  vtkPoints* meshPoints = mesh->GetPoints();
  // Taken before the insertion, this is the id of the first ring point: with 500 mesh points and a
  // loop of 20, the ring gets 500 to 519 and the last quad closes back to 500.
  const vtkIdType first = meshPoints->GetNumberOfPoints();
  for (const V3& q : ring) meshPoints->InsertNextPoint(q.data());
  vtkCellArray* polys = mesh->GetPolys();
  for (int i = 0; i < n; ++i) {
    const vtkIdType a = ids[static_cast<size_t>(i)], b = ids[static_cast<size_t>((i + 1) % n)];
    const vtkIdType qa = first + i, qb = first + (i + 1) % n;
    if (forward) {
      const vtkIdType t1[3] = {b, a, qa}, t2[3] = {b, qa, qb};
      polys->InsertNextCell(3, t1);
      polys->InsertNextCell(3, t2);
    } else {
      const vtkIdType t1[3] = {a, b, qb}, t2[3] = {a, qb, qa};
      polys->InsertNextCell(3, t1);
      polys->InsertNextCell(3, t2);
    }
  }
  meshPoints->Modified();
  polys->Modified();
  // The triangles were added straight to the cell array, so the mesh's cell table and links no
  // longer match and the table is built anew.
  mesh->DeleteCells();
  mesh->BuildCells();
  mesh->Modified();
  return true;
}

void OffsetLoopOnSurface(vtkPolyData* surface, vtkPolyData* loop, float distance, vtkPoints* out) {
  if (!out) return;
  out->Reset();
  const std::vector<V3> points = LoopPoints(loop);
  const int n = static_cast<int>(points.size());
  // With no usable surface or fewer than 3 points, the loop is passed through unmoved.
  if (!surface || surface->GetNumberOfCells() == 0 || n < 3) {
    for (const V3& p : points) out->InsertNextPoint(p.data());
    return;
  }
  vtkNew<vtkStaticCellLocator> locator;
  locator->SetDataSet(surface);
  locator->BuildLocator();
  vtkNew<vtkGenericCell> cell;
  // Returns the squared distance, which is enough for comparing two candidates; cellId stays -1 if
  // no cell is found.
  const auto Closest = [&](const V3& p, V3& on, vtkIdType& cellId) {
    int sub = 0;
    double d2 = 0.0;
    locator->FindClosestPoint(p.data(), on.data(), cell, cellId, sub, d2);
    return d2;
  };
  for (int i = 0; i < n; ++i) {
    const V3& p = points[static_cast<size_t>(i)];
    V3 tangent = Sub(points[static_cast<size_t>((i + 1) % n)], points[static_cast<size_t>((i + n - 1) % n)]);
    V3 on;
    vtkIdType cellId = -1;
    Closest(p, on, cellId);
    double normal[3] = {0, 0, 1};
    if (cellId >= 0) {
      vtkIdType count = 0;
      const vtkIdType* pts = nullptr;
      surface->GetCellPoints(cellId, count, pts);
      if (count >= 3) {
        V3 a, b, c;
        surface->GetPoint(pts[0], a.data());
        surface->GetPoint(pts[1], b.data());
        surface->GetPoint(pts[2], c.data());
        const V3 u = Sub(b, a), w = Sub(c, a);
        vtkMath::Cross(u.data(), w.data(), normal);
      }
    }
    V3 across;
    vtkMath::Cross(tangent.data(), normal, across.data());
    // Where the tangent vanishes or runs along the normal there is no sideways direction, so the
    // point is only put onto the surface.
    if (!Normalize(across)) {
      out->InsertNextPoint(on.data());
      continue;
    }
    // Into the surface is the sense whose step stays on it.
    const double step = std::fabs(distance);
    V3 plus, minus, onPlus, onMinus;
    for (int j = 0; j < 3; ++j) {
      plus[j] = on[j] + step * across[j];
      minus[j] = on[j] - step * across[j];
    }
    vtkIdType ignored = -1;
    const double dPlus = Closest(plus, onPlus, ignored), dMinus = Closest(minus, onMinus, ignored);
    // At a rim, a distance of -0.2 might give squared distances near 0 for plus and 0.04 for
    // minus: plus is inside and is taken. For +0.2 the same figures select minus.
    const bool plusInside = dPlus <= dMinus;
    const bool wantInside = distance < 0.0f;
    const V3& chosen = (plusInside == wantInside) ? plus : minus;
    V3 snapped = chosen;
    // Only an inward step is snapped; an outward one would be pulled back to the rim.
    if (wantInside) Closest(chosen, snapped, ignored);
    out->InsertNextPoint(snapped.data());
  }
}

}  // namespace xMarginRings
