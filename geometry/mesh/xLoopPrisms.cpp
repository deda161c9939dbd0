/*
 * Builds solids from closed loops and closes open meshes with fans that join a rim to one centre
 * point. One path works on a copy of a loop: it is widened, shifted, oriented and filled, then the
 * fan's open edge is extruded into a wall; its two entry points differ only in offset, shift and
 * wall height. The other path starts from a mesh's own rims: a wall is extruded first, the far rim
 * is then extracted afresh, and it is closed by a flat-view triangulation or by centroid fans.
 * Orientation is made consistent last, after the caps are in place.
 */
#include "xLoopPrisms.h"

#include "xClosestPoints.h"
#include "xLoopSurfaces.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xPointSequences.h"
#include "xPolyData.h"

#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <cmath>
#include <vector>

namespace {

// A null or empty reference gives 0, which leaves a cup built from it without a wall.
float ReferenceHeight(vtkPolyData* reference) {
  double b[6] = {0, 0, 0, 0, 0, 0};
  if (reference && reference->GetNumberOfPoints() > 0) {
    reference->GetBounds(b);
  }
  return std::fabs(static_cast<float>(b[5] - b[4]));
}

// The caller's loop stays untouched because the widening runs on a float copy. Direction is used
// at its given length, so shift is a true distance only for a unit vector.
void BuildCup(vtkPoints* loop, const float direction[3], float offset, float shift,
              float wall, vtkPolyData* out) {
  if (!loop || !out || loop->GetNumberOfPoints() < 3) {
    return;
  }
  vtkNew<vtkPoints> copy;
  copy->SetDataTypeToFloat();
  CopyPoints(loop, copy);
  float c[3];
  ComputePointsCentroid(copy, c);
  for (vtkIdType i = 0; i < copy->GetNumberOfPoints(); ++i) {
    double p[3];
    copy->GetPoint(i, p);
    double u[3] = {p[0] - c[0], p[1] - c[1], p[2] - c[2]};
    const double len = vtkMath::Norm(u);
    for (int k = 0; k < 3; ++k) {
      // A point on the centroid has no radial direction, so it is only shifted. Otherwise, with
      // the centroid at the origin, (3, 4, 0) and offset 5 give u = (0.6, 0.8, 0) and the point
      // (6, 8, 0) before the shift.
      u[k] = len > 0.0 ? u[k] / len : 0.0;
      p[k] += offset * u[k] + shift * static_cast<double>(direction[k]);
    }
    copy->SetPoint(i, static_cast<float>(p[0]), static_cast<float>(p[1]),
                   static_cast<float>(p[2]));
  }
  float centre[3];
  ComputePointsCentroid(copy, centre);
  std::vector<vtkPoints*> loops{copy};
  // The loop must be turned before it is filled, since the fan takes its winding from the point
  // order. The centroid is taken again because the shift has moved the loop.
  OrientLoopsInPlane(loops, centre, direction, nullptr, false, true);
  FillLoopToCentroid(copy, out, 1);
  // The quotient is rounded down, and 0.2f is slightly above 0.2 as a double: a wall of 1.0 gives
  // 4.9999999 and so 4 rings, not 5.
  const int rings = static_cast<int>(std::floor(static_cast<double>(wall) / static_cast<double>(0.2f)));
  if (rings >= 1) {
    ExtrudeBoundary(out, wall, direction, true, false, rings);
  }
}

}  // namespace

void BuildLoopPrism(vtkPolyData* reference, vtkPoints* loop, const float direction[3],
                    float offset, float shift, vtkPolyData* out) {
  const float h = ReferenceHeight(reference);
  BuildCup(loop, direction, offset, shift, h / 2.f, out);
}

void BuildLoopPrismThrough(vtkPolyData* reference, vtkPoints* loop, const float direction[3],
                           vtkPolyData* out) {
  const float h = ReferenceHeight(reference);
  // For a height of 10 the cup starts 10 above the loop and its wall of 20 ends 10 below it.
  BuildCup(loop, direction, 0.01f, h, 2.f * h, out);
}

void CapBoundaryLoops(vtkPolyData* mesh, const float direction[3], vtkPolyData* out) {
  if (!mesh || !out) {
    return;
  }
  vtkNew<xPolyData> rims;
  ExtractBoundaryLoops(mesh, rims);
  if (rims->GetNumberOfLines() == 0) {
    if (out != mesh) CopyMesh(mesh, out, false, false);
    return;
  }
  const vtkIdType P = mesh->GetNumberOfPoints();
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  // Mesh points keep their ids and rim k's centroid gets id P + k, so the copied triangles need no
  // renumbering.
  points->SetNumberOfPoints(P + rims->GetNumberOfLines());
  for (vtkIdType i = 0; i < P; ++i) {
    points->SetPoint(i, mesh->GetPoint(i));
  }
  // Read everything from the mesh before the output is rebuilt: out may be the mesh.
  std::vector<vtkIdType> triangles;
  vtkNew<vtkIdList> cell;
  for (vtkIdType c = 0; c < mesh->GetPolys()->GetNumberOfCells(); ++c) {
    mesh->GetPolys()->GetCellAtId(c, cell);
    // Polygons with other than three corners are left out of the result.
    if (cell->GetNumberOfIds() == 3) {
      triangles.insert(triangles.end(), cell->begin(), cell->end());
    }
  }
  vtkNew<vtkIdList> ids;
  for (vtkIdType k = 0; k < rims->GetNumberOfLines(); ++k) {
    rims->GetLines()->GetCellAtId(k, ids);
    vtkIdType n = ids->GetNumberOfIds();
    // A repeated closing point would add a fan triangle with a zero-length edge.
    if (n > 1 && ids->GetId(0) == ids->GetId(n - 1)) --n;
    vtkNew<vtkPoints> loop;
    loop->SetDataTypeToFloat();
    loop->SetNumberOfPoints(n);
    for (vtkIdType i = 0; i < n; ++i) loop->SetPoint(i, rims->GetPoint(ids->GetId(i)));
    std::vector<vtkPoints*> loops{loop};
    OrientLoopsInPlane(loops, nullptr, direction, nullptr, false, true);
    float c[3];
    ComputePointsCentroid(loop, c);
    points->SetPoint(P + k, c[0], c[1], c[2]);
    std::vector<vtkIdType> near;
    // The rims have their own point numbering, so the mesh ids are found again by position. This
    // follows the orientation step so that near lists them in the turned order.
    FindClosestPointIdsToVector(mesh, loop, near);
    for (size_t i = 0; i < near.size(); ++i) {
      // With near = {4, 7, 9} and P + k = 20 this adds (4, 7, 20), (7, 9, 20) and (9, 4, 20); the
      // modulo closes the fan.
      triangles.insert(triangles.end(), {near[i], near[(i + 1) % near.size()], P + k});
    }
  }
  vtkNew<vtkCellArray> polys;
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) polys->InsertNextCell(3, &triangles[t]);
  out->Initialize();
  out->SetPoints(points);
  out->SetPolys(polys);
  out->Modified();
}

namespace {

// Mean of the points' heights along e.
double MeanHeight(vtkPoints* points, const double e[3]) {
  const vtkIdType n = points ? points->GetNumberOfPoints() : 0;
  double sum = 0.0;
  for (vtkIdType i = 0; i < n; ++i) sum += vtkMath::Dot(points->GetPoint(i), e);
  return n > 0 ? sum / static_cast<double>(n) : 0.0;
}

// Mean height along e over the mesh's surface (each triangle by its area): neither unused
// points nor a densely sampled rim pull it.
double MeanSurfaceHeight(vtkPolyData* mesh, const double e[3]) {
  double sum = 0.0, area = 0.0;
  vtkNew<vtkIdList> cell;
  for (vtkIdType c = 0; c < mesh->GetNumberOfPolys(); ++c) {
    mesh->GetPolys()->GetCellAtId(c, cell);
    if (cell->GetNumberOfIds() != 3) continue;
    double a[3], b[3], d[3], u[3], v[3], w[3];
    mesh->GetPoint(cell->GetId(0), a);
    mesh->GetPoint(cell->GetId(1), b);
    mesh->GetPoint(cell->GetId(2), d);
    for (int k = 0; k < 3; ++k) u[k] = b[k] - a[k], v[k] = d[k] - a[k];
    vtkMath::Cross(u, v, w);
    // This is twice the triangle's area; the factor cancels in sum / area, and a degenerate
    // triangle weighs nothing.
    const double t = vtkMath::Norm(w);
    sum += t * (vtkMath::Dot(a, e) + vtkMath::Dot(b, e) + vtkMath::Dot(d, e)) / 3.0;
    area += t;
  }
  return area > 0.0 ? sum / area : 0.0;
}

// True when every triangle of the fan from the loop's centroid turns the same way seen along e:
// the fan then covers the loop's outline once.  A margin that doubles back breaks this.
bool FanCoversLoop(vtkPolyData* rims, const double e[3]) {
  vtkNew<vtkIdList> ids;
  rims->GetLines()->GetCellAtId(0, ids);
  vtkIdType n = ids->GetNumberOfIds();
  if (n > 1 && ids->GetId(0) == ids->GetId(n - 1)) --n;
  if (n < 3) return false;
  double c[3] = {0, 0, 0};
  for (vtkIdType i = 0; i < n; ++i) {
    const double* p = rims->GetPoint(ids->GetId(i));
    for (int k = 0; k < 3; ++k) c[k] += p[k] / static_cast<double>(n);
  }
  int positive = 0, negative = 0;
  for (vtkIdType i = 0; i < n; ++i) {
    double a[3], b[3], cross[3];
    rims->GetPoint(ids->GetId(i), a);
    rims->GetPoint(ids->GetId((i + 1) % n), b);
    for (int k = 0; k < 3; ++k) a[k] -= c[k], b[k] -= c[k];
    vtkMath::Cross(a, b, cross);
    const double turn = vtkMath::Dot(cross, e);
    if (turn > 0.0) ++positive;
    if (turn < 0.0) ++negative;
  }
  // A triangle with zero turn counts on neither side, so a single rim edge in line with the
  // centroid, as seen along e, already makes the answer false.
  return positive == n || negative == n;
}

}  // namespace

void CloseRimAwayFromBody(vtkPolyData* mesh, float distance, const float direction[3], int rings) {
  if (!mesh || !direction || !HasBoundaryEdges(mesh)) return;
  double e[3] = {direction[0], direction[1], direction[2]};
  if (vtkMath::Normalize(e) == 0.0) return;
  vtkNew<xPolyData> rims;
  ExtractBoundaryLoops(mesh, rims);
  if (rims->GetNumberOfLines() == 0) return;
  // The rim lies on the far side of the mesh's body along the way out.
  const bool against = MeanHeight(rims->GetPoints(), e) < MeanSurfaceHeight(mesh, e);
  // From here e points from the body to the rim, while the extrusion takes the original direction
  // plus the flag. With direction +Z, a rim at height 0 and a surface mean of 5, against is true
  // and e becomes -Z.
  if (against) e[0] = -e[0], e[1] = -e[1], e[2] = -e[2];
  ExtrudeBoundary(mesh, distance, direction, against, false, rings, true);
  const float away[3] = {static_cast<float>(e[0]), static_cast<float>(e[1]), static_cast<float>(e[2])};
  vtkNew<xPolyData> far;
  ExtractBoundaryLoops(mesh, far);
  bool closed = false;
  // FanCoversLoop reads only the first line, hence the test for exactly one rim. Several rims go
  // straight to the fans below.
  if (far->GetNumberOfLines() == 1 && !FanCoversLoop(far, e)) {
    vtkNew<xPolyData> cap;
    // The wall's outline seen along the way out is simple, so a cap triangulated as seen
    // along it never folds, however the far rim rises and falls.
    TriangulateLoopAcross(far, away, cap);
    vtkNew<xPolyData> joined;
    std::vector<vtkPolyData*> parts{mesh, cap};
    AppendMeshes(parts, joined, false, false, false);
    // The cap is accepted only if it has triangles and leaves no open edge. Until then mesh holds
    // just the walled surface, so the fallback can still work on it.
    if (cap->GetNumberOfPolys() > 0 && !HasBoundaryEdges(joined)) {
      CopyMesh(joined, mesh, false, false);
      closed = true;
    }
  }
  if (!closed) CapBoundaryLoops(mesh, away, mesh);
  // The caps are wound by direction rather than by the neighbouring wall triangles, so this has to
  // follow them.
  MakeOrientationConsistent(mesh, mesh, true);
}
