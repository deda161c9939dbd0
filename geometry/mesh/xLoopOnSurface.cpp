/*
 * Moves a loop sideways over a mesh and, on request, fills the strip between the old and the new
 * loop with triangles. Both public functions first reduce the loop to open float points, then call
 * OffsetOpenLoop, which takes a frame per point, picks a side direction, shifts the point and
 * smooths the result. BuildLoopBand goes on to loft the two loops, orients the band by the mesh
 * edges they share, and returns it alone or joined to a copy of the mesh. The polydata overloads
 * only extract the points and forward them.
 */
#include "xLoopOnSurface.h"

#include "vtkCellLocator2.h"
#include "xClosestPoints.h"
#include "xLoopSurfaceFrames.h"
#include "xMeshAccess.h"
#include "xPointSequenceResampling.h"
#include "xProfileBands.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// The widest angle, just short of pi in single precision, at which the reference still steers
// the sideways direction: a reference exactly opposite it gives no side to turn to.
constexpr double kWidestSteeringAngle = 3.1415925343805036;

// v turned by angle about the unit axis (Rodrigues).
void Turn(const double axis[3], double angle, const double v[3], double out[3]) {
  const double c = std::cos(angle), s = std::sin(angle), along = vtkMath::Dot(axis, v);
  double cross[3];
  vtkMath::Cross(axis, v, cross);
  for (int k = 0; k < 3; ++k) out[k] = v[k] * c + cross[k] * s + axis[k] * along * (1.0 - c);
}

bool HasTriangles(vtkPolyData* mesh) { return mesh && mesh->GetNumberOfPoints() > 0 && mesh->GetNumberOfPolys() > 0; }

// The loop as float points, a repeated closing point dropped.
void OpenFloatLoop(vtkPoints* loop, vtkPoints* out) {
  out->SetDataTypeToFloat();
  out->DeepCopy(loop);
  const vtkIdType n = out->GetNumberOfPoints();
  if (n > 1) {
    double a[3], b[3];
    out->GetPoint(0, a);
    out->GetPoint(n - 1, b);
    // Only an exact repeat of the first point is dropped; a closing point that is merely near
    // stays as a point of its own.
    if (vtkMath::Distance2BetweenPoints(a, b) == 0.0) out->SetNumberOfPoints(n - 1);
  }
}

// Moves the open float loop into out (same count); the frames are the loop's on the mesh.
bool OffsetOpenLoop(vtkPolyData* mesh, vtkPoints* loop, vtkPoints* out, float distance, const float* reference,
                    bool inward, int passes, int window) {
  out->SetDataTypeToFloat();
  out->Reset();
  const vtkIdType n = loop->GetNumberOfPoints();
  std::vector<float> axes, directions;
  if (n < 3 || !ComputeLoopSurfaceFrames(mesh, loop, nullptr, axes, directions, true)) return false;
  // The count is fixed before the parallel loop, so each index writes its own existing slot and
  // nothing is resized while threads run.
  out->SetNumberOfPoints(n);
  double ref[3] = {0, 0, 0};
  if (reference)
    for (int k = 0; k < 3; ++k) ref[k] = reference[k];
  const double turnToSide = -0.5 * vtkMath::Pi();
  vtkSMPTools::For(0, n, [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType i = begin; i < end; ++i) {
      const std::size_t at = 3 * static_cast<std::size_t>(i);
      const double d[3] = {axes[at], axes[at + 1], axes[at + 2]};
      const double e[3] = {directions[at], directions[at + 1], directions[at + 2]};
      double v[3];
      // The side direction is e turned a quarter turn about d: for d = (0, 0, 1) and e = (1, 0,
      // 0), v is (0, -1, 0).
      Turn(d, turnToSide, e, v);
      vtkMath::Normalize(v);
      if (reference) {
        double q[3];
        const double along = vtkMath::Dot(ref, d);
        // Removing the part along d leaves the reference in the plane where v lies; inward
        // reverses it.
        for (int k = 0; k < 3; ++k) q[k] = (ref[k] - along * d[k]) * (inward ? -1.0 : 1.0);
        // A reference that is zero or parallel to d has no part left in that plane, so v stays as
        // the frame gave it.
        if (vtkMath::Normalize(q) > 0.0) {
          const double angle = vtkMath::AngleBetweenVectors(q, v);
          if (angle > 0.5 * vtkMath::Pi() && angle < kWidestSteeringAngle) {
            // Replaces a v that points more than a quarter turn away from q. With inward both q
            // and the turn change sign, so the replacement is the same vector either way; inward
            // only decides which points get it.
            Turn(d, inward ? 0.5 * vtkMath::Pi() : -0.5 * vtkMath::Pi(), q, v);
            vtkMath::Normalize(v);
          }
        }
      }
      double p[3];
      // This form of GetPoint fills the caller's buffer; the one returning a pointer shares a
      // buffer between threads.
      loop->GetPoint(i, p);
      for (int k = 0; k < 3; ++k) p[k] += distance * v[k];
      out->SetPoint(i, p);
    }
  });
  // Only a negative distance, which shifts against v, builds a locator over the mesh for the
  // smoothing that also projects. Zero and positive distances are smoothed without the mesh.
  if (distance < 0.0f) {
    vtkNew<vtkCellLocator2> locator;
    locator->SetDataSet(mesh);
    locator->BuildLocator();
    SmoothAndProjectPoints(locator, nullptr, out, window, passes, false);
  } else {
    SmoothPoints(out, window, passes, false);
  }
  out->Modified();
  return true;
}

// +1 when the band's edges along the loop run against the mesh's there (the two then face the
// same way), -1 when they run along them, 0 when no edge is shared.  loopIds maps band vertex
// k < u to its mesh point.
int BandAgreesWithMesh(vtkPolyData* mesh, vtkPolyData* band, const std::vector<vtkIdType>& loopIds) {
  // The shell shares the mesh's points and polygons but builds its own links, so the caller's mesh
  // gains none.
  vtkNew<vtkPolyData> shell;
  shell->SetPoints(mesh->GetPoints());
  shell->SetPolys(mesh->GetPolys());
  shell->BuildLinks();
  const vtkIdType u = static_cast<vtkIdType>(loopIds.size());
  long votes = 0;
  vtkNew<vtkIdList> cells;
  // Looks for a triangle or polygon holding both points side by side and stops at the first. For
  // edge 5 to 6 and cell 6, 5, 9, the entry before 5 is 6, so the cell runs the other way and the
  // vote is 1. Neighbours that face the same way cross their shared edge in opposite directions.
  const auto Directed = [&](vtkIdType a, vtkIdType b) {
    shell->GetPointCells(a, cells);
    for (vtkIdType c = 0; c < cells->GetNumberOfIds(); ++c) {
      vtkIdType count = 0;
      const vtkIdType* pts = nullptr;
      shell->GetCellPoints(cells->GetId(c), count, pts);
      for (vtkIdType k = 0; k < count; ++k) {
        if (pts[k] != a) continue;
        if (pts[(k + 1) % count] == b) return -1;
        if (pts[(k + count - 1) % count] == b) return 1;
      }
    }
    return 0;
  };
  vtkCellArray* polys = band->GetPolys();
  vtkNew<vtkIdList> tri;
  for (vtkIdType c = 0; c < polys->GetNumberOfCells(); ++c) {
    polys->GetCellAtId(c, tri);
    for (vtkIdType k = 0; k < 3; ++k) {
      const vtkIdType a = tri->GetId(k), b = tri->GetId((k + 1) % 3);
      // Band vertices below u lie on the original loop. Two that fall on the same mesh point form
      // no edge and cast no vote.
      if (a < u && b < u && loopIds[static_cast<std::size_t>(a)] != loopIds[static_cast<std::size_t>(b)])
        votes += Directed(loopIds[static_cast<std::size_t>(a)], loopIds[static_cast<std::size_t>(b)]);
    }
  }
  // The majority decides, so a few edges that disagree do not turn the band.
  return votes > 0 ? 1 : (votes < 0 ? -1 : 0);
}

// The points of the first polyline in order, or all points without lines.
void FirstLinePoints(vtkPolyData* lines, vtkPoints* out) {
  out->SetDataTypeToFloat();
  out->Reset();
  if (!lines || !lines->GetPoints()) return;
  vtkNew<vtkIdList> ids;
  vtkCellArray* cells = lines->GetLines();
  if (cells && cells->GetNumberOfCells() > 0) {
    cells->GetCellAtId(0, ids);
  } else {
    for (vtkIdType i = 0; i < lines->GetNumberOfPoints(); ++i) ids->InsertNextId(i);
  }
  // A closed polyline repeats its first point here; OpenFloatLoop drops it later.
  for (vtkIdType i = 0; i < ids->GetNumberOfIds(); ++i) out->InsertNextPoint(lines->GetPoint(ids->GetId(i)));
}

}  // namespace

void OffsetLoopOnSurface(vtkPolyData* mesh, vtkPolyData* loop, vtkPoints* out, float distance, const float* reference,
                         bool inward, int passes, int window) {
  vtkNew<vtkPoints> points;
  FirstLinePoints(loop, points);
  OffsetLoopOnSurface(mesh, points.Get(), out, distance, reference, inward, passes, window);
}

void BuildLoopBand(vtkPolyData* mesh, vtkPolyData* loop, float distance, const float* reference, bool join,
                   bool inward, int passes, int window, vtkPolyData* out) {
  vtkNew<vtkPoints> points;
  FirstLinePoints(loop, points);
  BuildLoopBand(mesh, points.Get(), distance, reference, join, inward, passes, window, out);
}

void OffsetLoopOnSurface(vtkPolyData* mesh, vtkPoints* loop, vtkPoints* out, float distance, const float* reference,
                         bool inward, int passes, int window) {
  if (!out) return;
  // out is emptied before loop is read, so the two must be different objects; a call that fails
  // after this leaves out empty.
  out->Reset();
  if (!HasTriangles(mesh) || !loop) return;
  vtkNew<vtkPoints> open;
  OpenFloatLoop(loop, open);
  vtkNew<vtkPoints> moved;
  if (!OffsetOpenLoop(mesh, open, moved, distance, reference, inward, passes, window)) return;
  out->DeepCopy(moved);
}

// On any early return out keeps its previous content, unlike in OffsetLoopOnSurface.
void BuildLoopBand(vtkPolyData* mesh, vtkPoints* loop, float distance, const float* reference, bool join, bool inward,
                   int passes, int window, vtkPolyData* out) {
  if (!out || !HasTriangles(mesh) || !loop) return;
  vtkNew<vtkPoints> open;
  OpenFloatLoop(loop, open);
  const vtkIdType u = open->GetNumberOfPoints();
  if (u < 3) return;
  vtkNew<vtkPoints> offset;
  if (!OffsetOpenLoop(mesh, open, offset, distance, reference, inward, passes, window)) return;
  vtkNew<vtkPolyData> band;
  LoftBetweenPolylines(open, offset, band, true);
  if (band->GetNumberOfPolys() == 0) return;
  FlipTriangles(band);
  vtkNew<vtkIdList> found;
  FindClosestPointIds(mesh, open, found);
  std::vector<vtkIdType> loopIds(static_cast<std::size_t>(u));
  for (vtkIdType i = 0; i < u; ++i) loopIds[static_cast<std::size_t>(i)] = found->GetId(i);
  // The flipped loft faces one way for one sense of the loop; the mesh decides which.
  if (BandAgreesWithMesh(mesh, band, loopIds) < 0) FlipTriangles(band);

  if (!join) {
    // mesh has been read completely by now, here and in the joined case below, so out may be the
    // same object.
    out->Initialize();
    out->SetPoints(band->GetPoints());
    out->SetPolys(band->GetPolys());
    out->Modified();
    return;
  }
  const vtkIdType n = mesh->GetNumberOfPoints();
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  // The mesh points keep their ids 0 to n - 1 and the offset points follow, so the copied polygons
  // stay valid unchanged.
  points->SetNumberOfPoints(n + u);
  for (vtkIdType i = 0; i < n; ++i) points->SetPoint(i, mesh->GetPoint(i));
  for (vtkIdType i = 0; i < u; ++i) points->SetPoint(n + i, offset->GetPoint(i));
  vtkNew<vtkCellArray> polys;
  // A deep copy, because the band's triangles are appended to it and the mesh's own cells must not
  // grow.
  polys->DeepCopy(mesh->GetPolys());
  vtkCellArray* bandPolys = band->GetPolys();
  vtkNew<vtkIdList> tri;
  for (vtkIdType c = 0; c < bandPolys->GetNumberOfCells(); ++c) {
    bandPolys->GetCellAtId(c, tri);
    vtkIdType ids[3];
    for (vtkIdType k = 0; k < 3; ++k) {
      const vtkIdType v = tri->GetId(k);
      // Loop vertices are replaced by their nearest mesh points, so band and mesh share vertices
      // along the seam. With n = 100 and u = 8, band vertex 3 becomes loopIds[3] and vertex 10
      // becomes 102.
      ids[k] = v < u ? loopIds[static_cast<std::size_t>(v)] : n + (v - u);
    }
    polys->InsertNextCell(3, ids);
  }
  out->Initialize();
  out->SetPoints(points);
  out->SetPolys(polys);
  out->Modified();
}
