/*
 * Casts one ray per source point at the mesh and keeps the first crossing, then fits the resulting
 * curve to the surface. Hits are gathered into flat arrays first and packed afterwards, so result
 * and sourceHit share one index from then on. Each refinement pass pulls a point halfway towards
 * its source point within the local tangent plane, then smooths and reprojects the sequence. One
 * locator serves the rays, a second one the closest-cell queries.
 */
#include "xRadialProjection.h"

#include "vtkCellLocator2.h"
#include "xMeshGeometry.h"
#include "xMeshSmoothing.h"
#include "xPointSearches.h"
#include "xPointSequenceResampling.h"
#include "xThreadSlotPool.h"

#include <vtkCellData.h>
#include <vtkCellLocator.h>
#include <vtkDataArray.h>
#include <vtkGenericCell.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The ray of source point p: its start and its unit direction (left as is when of length 0).
void RayOf(const double p[3], const double c[3], const double* axis, double start[3], double direction[3]) {
  std::copy(c, c + 3, start);
  if (axis) {
    const double aa = axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2];
    if (aa > 0) {
      // Dividing by the squared length lets the axis have any length. With c at the origin, axis
      // (0, 0, 2) and p = (3, 0, 4), s is 8 / 4 = 2, the start is (0, 0, 4) and the direction (1,
      // 0, 0). An axis of length 0 falls back to the centre.
      const double s = ((p[0] - c[0]) * axis[0] + (p[1] - c[1]) * axis[1] + (p[2] - c[2]) * axis[2]) / aa;
      for (int k = 0; k < 3; ++k) start[k] = c[k] + s * axis[k];
    }
  }
  for (int k = 0; k < 3; ++k) direction[k] = p[k] - start[k];
  const double length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                                  direction[2] * direction[2]);
  if (length > 0)
    for (int k = 0; k < 3; ++k) direction[k] /= length;
}

}  // namespace

void ProjectPointsRadially(vtkPoints* source, vtkPolyData* mesh, vtkPoints* result,
                           int refinePasses, const double* centre, const double* axis) {
  if (!source || !mesh || !result || mesh->GetNumberOfPolys() == 0) return;
  const vtkIdType n = source->GetNumberOfPoints();
  if (n == 0) return;
  double c[3];
  if (centre) {
    std::copy(centre, centre + 3, c);
  } else {
    double bounds[6];
    mesh->GetBounds(bounds);
    for (int k = 0; k < 3; ++k) c[k] = (bounds[2 * k] + bounds[2 * k + 1]) / 2;
  }

  // The crossing nearest to each ray's start.  The toolkit's own segment query answers only
  // whether a segment crosses strictly inside its middle 98%, and its out point is then stale;
  // VTK's cell locator walks the ray from its start and gives the first crossing.
  vtkNew<vtkCellLocator> rays;
  rays->SetDataSet(mesh);
  rays->CacheCellBoundsOn();
  rays->BuildLocator();
  std::vector<float> hits(3 * static_cast<std::size_t>(n));
  std::vector<std::uint8_t> hit(static_cast<std::size_t>(n), 0);
  vtkNew<vtkGenericCell> cell;
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3], start[3], direction[3];
    source->GetPoint(i, p);
    RayOf(p, c, axis, start, direction);
    // The ray is a segment of 1000 length units, so a crossing farther from the start counts as no
    // hit, and nothing behind the start is looked at.
    const double end[3] = {start[0] + 1000 * direction[0], start[1] + 1000 * direction[1],
                           start[2] + 1000 * direction[2]};
    double t = 0, x[3], pcoords[3];
    int subId = 0;
    vtkIdType cellId = -1;
    // A small tolerance: a ray through an edge or a corner must not slip between its triangles.
    if (rays->IntersectWithLine(start, end, 1e-9, t, x, pcoords, subId, cellId, cell) && cellId >= 0) {
      for (int k = 0; k < 3; ++k) hits[3 * i + k] = static_cast<float>(x[k]);
      hit[static_cast<std::size_t>(i)] = 1;
    }
  }
  const vtkIdType count = std::count(hit.begin(), hit.end(), std::uint8_t{1});
  if (count == 0) return;

  vtkNew<vtkPoints> sourceHit;
  sourceHit->SetDataTypeToFloat();
  sourceHit->SetNumberOfPoints(count);
  // result must not be the same object as source: it is resized and filled here while source is
  // still being read.
  result->SetDataTypeToFloat();
  result->SetNumberOfPoints(count);
  for (vtkIdType i = 0, j = 0; i < n; ++i) {
    if (!hit[static_cast<std::size_t>(i)]) continue;
    result->SetPoint(j, &hits[3 * i]);
    // The source point is kept next to its hit, because skipped rays shift the numbering and the
    // refinement needs the matching pair.
    sourceHit->SetPoint(j, source->GetPoint(i));
    ++j;
  }
  result->Modified();

  vtkNew<vtkCellLocator2> locator;
  locator->SetDataSet(mesh);
  locator->SetLazyEvaluation(0);
  locator->SetCacheCellBounds(1);
  locator->BuildLocator();
  SmoothAndProjectPoints(locator, nullptr, result, 1, 5, false);
  if (refinePasses <= 0) return;

  SmoothMesh(mesh, false, false, true, 10, 3, {});
  // Fetched after the smoothing, which creates the normals when the mesh has none. Without them
  // the curve stays as the first smoothing left it.
  vtkDataArray* normals = mesh->GetCellData()->GetNormals();
  if (!normals) return;
  xThreadSlotPool pool;
  for (int pass = 0; pass < refinePasses; ++pass) {
    vtkSMPTools::For(0, count, std::max<vtkIdType>(1, pool.Grain(count)), [&](vtkIdType begin, vtkIdType end) {
      // One slot per range, passed to each query and handed back at the end of the range. The
      // generic cell is likewise local, since a query overwrites it.
      const std::int32_t slot = pool.Acquire();
      vtkNew<vtkGenericCell> scratch;
      for (vtkIdType i = begin; i < end; ++i) {
        double rd[3], sd[3];
        result->GetPoint(i, rd);
        sourceHit->GetPoint(i, sd);
        const float r[3] = {float(rd[0]), float(rd[1]), float(rd[2])};
        const float s[3] = {float(sd[0]), float(sd[1]), float(sd[2])};
        float closest[3];
        const vtkIdType id = FindClosestCellPointF(locator, r, closest, scratch, slot);
        if (id < 0) continue;
        double nd[3];
        normals->GetTuple(id, nd);
        const float normal[3] = {float(nd[0]), float(nd[1]), float(nd[2])};
        float projected[3];
        // The source point is dropped onto the plane through the current point with the closest
        // cell's normal. For r = (0, 0, 5), normal (0, 0, 1) and s = (2, 0, 9) that is (2, 0, 5),
        // and the point moves halfway, to (1, 0, 5).
        ProjectPointOnPlaneF(s, r, normal, projected);
        const float moved[3] = {(r[0] + projected[0]) * 0.5f, (r[1] + projected[1]) * 0.5f,
                                (r[2] + projected[2]) * 0.5f};
        // An iteration reads and writes only its own index, so the outcome does not depend on how
        // the ranges are split.
        result->SetPoint(i, moved);
      }
      pool.Release(slot);
    });
    result->Modified();
    // The step along a tangent plane leaves a curved surface, so the points are brought back
    // before the next pass looks up their cells.
    SmoothAndProjectPoints(locator, nullptr, result, 1, 5, false);
  }
}
