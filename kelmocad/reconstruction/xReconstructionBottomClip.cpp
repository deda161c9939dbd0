/*
 * Cuts an open mesh back to a narrow ribbon laid along a rim. The first function makes the ribbon:
 * strips on both sides of the rim, joined and shifted along the direction. The clip then gives
 * each mesh point a signed height against that ribbon, optionally flips the sign of enclosed
 * patches, and cuts where the height passes zero. The sign convention is shared by all these
 * steps: positive is beyond the ribbon along the direction, negative is short of it.
 */
#include "xReconstructionBottomClip.h"

#include "xLoopOnSurface.h"
#include "xMeshAppend.h"
#include "xMeshRayCaster.h"

#include <vtkCellArray.h>
#include <vtkClipPolyData.h>
#include <vtkDoubleArray.h>
#include <vtkGenericCell.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStaticCellLocator.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

void BuildRimOffsetBand(vtkPolyData* surface, vtkPoints* rim, float offset, float width, const float direction[3],
                        vtkPolyData* out) {
  // On this return, and on the one for an empty band below, out keeps what it held. A caller
  // passing a fresh mesh gets an empty band, which the clip answers with an uncut copy.
  if (!surface || !rim || !out || surface->GetNumberOfPolys() == 0 || rim->GetNumberOfPoints() < 3) return;
  // Beyond the rim the surface's own continuation, inside it the surface itself: no reference
  // steers either side, so a wall and a shoulder margin both keep their slope.
  vtkNew<vtkPolyData> outer;
  vtkNew<vtkPolyData> inner;
  BuildLoopBand(surface, rim, width, nullptr, false, false, 1, 2, outer);
  BuildLoopBand(surface, rim, -width, nullptr, false, true, 1, 2, inner);
  std::vector<vtkPolyData*> parts{outer, inner};
  vtkNew<vtkPolyData> band;
  AppendMeshes(parts, band, false, false, false);
  if (band->GetNumberOfPoints() == 0) return;
  vtkNew<vtkPoints> moved;
  // vtkPoints stores floats by default; doubles keep a small lift such as 0.05 from being rounded
  // in large world coordinates.
  moved->SetDataTypeToDouble();
  moved->SetNumberOfPoints(band->GetNumberOfPoints());
  for (vtkIdType i = 0; i < band->GetNumberOfPoints(); ++i) {
    double p[3];
    band->GetPoint(i, p);
    for (int k = 0; k < 3; ++k) p[k] += offset * direction[k];
    moved->SetPoint(i, p);
  }
  out->Initialize();
  out->SetPoints(moved);
  // The cell array is reference counted and shared, so it outlives the local band; point ids still
  // match because the points were moved in order.
  out->SetPolys(band->GetPolys());
}

namespace {

// Flips the scores of every patch on the cut-away side (below zero, above with insideOut) that
// holds no point of mesh's open border: such a patch lies inside the kept part, and cutting it
// would punch a hole there.  Patches are points joined by triangle edges.
void KeepEnclosedPatches(vtkPolyData* mesh, bool insideOut, vtkDoubleArray* height) {
  const vtkIdType n = mesh->GetNumberOfPoints();
  std::vector<std::vector<vtkIdType>> neighbours(static_cast<size_t>(n));
  // Counts the triangles on each edge under a key with the smaller id first, so both winding
  // directions meet in one entry. An edge used once is open border. This relies on triangles
  // sharing point ids: a seam of duplicated points would count as border too.
  std::map<std::pair<vtkIdType, vtkIdType>, int> edgeUse;
  vtkCellArray* polys = mesh->GetPolys();
  vtkIdType count = 0;
  const vtkIdType* ids = nullptr;
  for (polys->InitTraversal(); polys->GetNextCell(count, ids);)
    for (vtkIdType k = 0; k < count; ++k) {
      const vtkIdType a = ids[k];
      const vtkIdType b = ids[(k + 1) % count];
      neighbours[size_t(a)].push_back(b);
      neighbours[size_t(b)].push_back(a);
      ++edgeUse[{std::min(a, b), std::max(a, b)}];
    }
  std::vector<char> border(static_cast<size_t>(n), 0);
  for (const auto& edge : edgeUse)
    if (edge.second == 1) border[size_t(edge.first.first)] = border[size_t(edge.first.second)] = 1;
  auto removed = [&](vtkIdType i) {
    const double v = height->GetValue(i);
    return insideOut ? v > 0.0 : v < 0.0;
  };
  std::vector<char> seen(static_cast<size_t>(n), 0);
  std::vector<vtkIdType> patch;
  // Flood fill, with patch serving as both queue and result. It is walked by index because it
  // grows during the loop.
  for (vtkIdType seed = 0; seed < n; ++seed) {
    if (seen[size_t(seed)] || !removed(seed)) continue;
    patch.assign(1, seed);
    seen[size_t(seed)] = 1;
    bool open = false;
    for (size_t head = 0; head < patch.size(); ++head) {
      const vtkIdType i = patch[head];
      open = open || border[size_t(i)];
      for (const vtkIdType j : neighbours[size_t(i)])
        if (!seen[size_t(j)] && removed(j)) {
          seen[size_t(j)] = 1;
          patch.push_back(j);
        }
    }
    if (!open)
      for (const vtkIdType i : patch) height->SetValue(i, -height->GetValue(i));
  }
}

}  // namespace

void ClipMeshBySurfaceAlongDirection(vtkPolyData* mesh, vtkPolyData* band, const float direction[3], bool insideOut,
                                     float offset, bool keepEnclosed, vtkPolyData* out) {
  if (!mesh || !out) return;
  if (!band || band->GetNumberOfPolys() == 0 || mesh->GetNumberOfPoints() == 0) {
    // out may be mesh itself; in the main path too it is written only at the very end.
    if (out != mesh) out->DeepCopy(mesh);
    return;
  }
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(band);
  triangles->PassLinesOff();
  triangles->PassVertsOff();
  triangles->Update();
  // Owned by the filter, which must stay alive as long as the caster and locator use this surface.
  vtkPolyData* surface = triangles->GetOutput();
  const xMeshRayCaster caster(surface);
  vtkNew<vtkStaticCellLocator> locator;
  locator->SetDataSet(surface);
  locator->BuildLocator();
  double bounds[6];
  surface->GetBounds(bounds);
  // Ray length, twice the band's bounding diagonal plus 1: a 3 x 4 x 0 box gives 11. The added 1
  // keeps it positive for a degenerate box. A point farther off than this along the direction is
  // scored by nearest point instead.
  const double reach = 2.0 * std::sqrt((bounds[1] - bounds[0]) * (bounds[1] - bounds[0]) +
                                       (bounds[3] - bounds[2]) * (bounds[3] - bounds[2]) +
                                       (bounds[5] - bounds[4]) * (bounds[5] - bounds[4])) +
                       1.0;
  double forward[3] = {direction[0], direction[1], direction[2]};
  double backward[3] = {-direction[0], -direction[1], -direction[2]};

  // The height of every point above the band along the direction, read where its line along the
  // direction meets the band (the nearer crossing of the two ways), else at the band's nearest point.
  vtkNew<vtkDoubleArray> height;
  height->SetName("BandHeight");
  height->SetNumberOfTuples(mesh->GetNumberOfPoints());
  vtkNew<vtkGenericCell> cell;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    // The offset enters the score alone; the clipped mesh keeps its original points. With offset
    // 0.2, a point 0.1 below the band scores 0.1 and is kept.
    for (int k = 0; k < 3; ++k) p[k] += offset * direction[k];
    double up[3];
    double down[3];
    const bool hitUp = caster.CastRay(p, forward, up, reach);
    const bool hitDown = caster.CastRay(p, backward, down, reach);
    double value = 0.0;
    if (hitUp || hitDown) {
      double tUp = 0.0;
      double tDown = 0.0;
      for (int k = 0; k < 3; ++k) {
        tUp += (up[k] - p[k]) * forward[k];
        tDown += (p[k] - down[k]) * forward[k];
      }
      // Band 2 ahead and nothing behind gives -2; 4 ahead and 1 behind gives 1. A tie counts as
      // above the band.
      value = (hitUp && (!hitDown || tUp < tDown)) ? -tUp : tDown;
    } else {
      double closest[3];
      vtkIdType cellId = -1;
      int subId = 0;
      double distance2 = 0.0;
      locator->FindClosestPoint(p, closest, cell, cellId, subId, distance2);
      // Takes just the part along the direction: a point 0.4 above its nearest band point and 2 to
      // the side scores 0.4.
      for (int k = 0; k < 3; ++k) value += (p[k] - closest[k]) * forward[k];
    }
    height->SetValue(i, value);
  }
  // Has to follow the complete scoring, since patches are grown through neighbours' heights, and
  // precede the clip that reads them.
  if (keepEnclosed) KeepEnclosedPatches(mesh, insideOut, height);

  // A bare shell sharing mesh's points and triangles, so the heights are never attached to mesh.
  // Its other point data, such as normals, does not reach out.
  vtkNew<vtkPolyData> scored;
  scored->SetPoints(mesh->GetPoints());
  scored->SetPolys(mesh->GetPolys());
  scored->GetPointData()->SetScalars(height);
  vtkNew<vtkClipPolyData> clip;
  clip->SetInputData(scored);
  clip->SetValue(0.0);
  clip->SetInsideOut(insideOut);
  clip->Update();
  vtkNew<vtkTriangleFilter> result;
  result->SetInputConnection(clip->GetOutputPort());
  result->PassLinesOff();
  result->PassVertsOff();
  result->Update();
  vtkPolyData* kept = result->GetOutput();
  kept->GetPointData()->RemoveArray("BandHeight");
  out->DeepCopy(kept);
}
