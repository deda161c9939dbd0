#include "xBandBottomCrossings.h"

#include "xBoundaryStitcher.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xClosestPoints.h"
#include "xLineSelection.h"
#include "xMeshCleaning.h"
#include "xMeshMerging.h"
#include "xMeshTopology.h"
#include "xTriangleCells.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkIntersectionPolyDataFilter.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStaticCellLocator.h>
#include <vtkStaticPointLocator.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace {

// Corners closer than this are one point: the band's corners are copies of the rims' points.
constexpr double kSameCorner2 = 1e-12;

using Corners = std::array<std::array<double, 3>, 3>;

Corners CornersOf(vtkPolyData* mesh, const vtkIdType* tri) {
  Corners c{};
  for (int k = 0; k < 3; ++k) mesh->GetPoint(tri[k], c[k].data());
  return c;
}

bool ShareCorner(const Corners& a, const Corners& b) {
  for (const auto& p : a)
    for (const auto& q : b)
      if (vtkMath::Distance2BetweenPoints(p.data(), q.data()) < kSameCorner2) return true;
  return false;
}

// Rounds of the local peel: each takes one row of the bottom's rim back; a curl of a few rows is
// gone well before this.
constexpr int kClearingRounds = 4;
// How far along the bottom's rim a crossing takes the rim back, each way from its nearest point.
constexpr double kClearingReach = 0.2;
// Rounds of the crown's peel: a fold beside a steep stretch of the margin is a few rows deep.
constexpr int kCrownClearingRounds = 6;

// The band from a's rim to b's, started at the first point of b's rim (its longest loop, not a
// stray hole beside it); empty when either is closed.
void StitchRims(vtkPolyData* a, vtkPolyData* b, const double dir[3], vtkPolyData* band) {
  vtkNew<vtkPoints> rim;
  xBoundaryStitcher::LongestRim(b, rim);
  if (rim->GetNumberOfPoints() == 0) return;
  double first[3];
  rim->GetPoint(0, first);
  const float start[3] = {float(first[0]), float(first[1]), float(first[2])};
  const float direction[3] = {float(dir[0]), float(dir[1]), float(dir[2])};
  xBoundaryStitcher(direction, 1.0f, 1).Stitch(a, b, band, false, start);
}

}  // namespace

void StitchRimsClearOfBottom(vtkPolyData* crown, vtkPolyData* bottom, const double dir[3], vtkPolyData* band) {
  StitchRims(crown, bottom, dir, band);
  std::vector<vtkIdType> crossed = BottomTrianglesCrossedByBand(band, bottom);
  for (int round = 0; round < kClearingRounds && !crossed.empty(); ++round) {
    vtkNew<vtkPolyData> peeled;
    peeled->DeepCopy(bottom);
    if (!PeelRimNearTriangles(peeled, crossed, kClearingReach)) return;
    OpenPinchedBoundaryPoints(peeled);
    vtkNew<vtkPolyData> rebanded;
    StitchRims(crown, peeled, dir, rebanded);
    std::vector<vtkIdType> left = BottomTrianglesCrossedByBand(rebanded, peeled);
    if (rebanded->GetNumberOfPolys() == 0 || left.size() >= crossed.size()) break;
    bottom->DeepCopy(peeled);
    band->DeepCopy(rebanded);
    crossed = std::move(left);
  }
  if (!crossed.empty())
    if (xCADLog* log = GetCADLog()) log->Write("ReconstructionBottom: Merge: the band still crosses the bottom");
}

void StitchRimsClearOfCrownAndBottom(vtkPolyData* crown, vtkPolyData* bottom, const double dir[3], vtkPolyData* band) {
  StitchRimsClearOfBottom(crown, bottom, dir, band);
  // Where the margin climbs steeply the crown's last rows beside its rim reach lower than the rim
  // itself, and the band's span down to the margin passes through them: the crown's rim is taken
  // back there, one row a round.  A fold can take a row or two before the band clears it, so a
  // round that does not lessen the crossings yet is peeled on; the fewest crossings are kept.
  std::vector<vtkIdType> crossed = BottomTrianglesCrossedByBand(band, crown);
  const size_t bottomCrossings = BottomTrianglesCrossedByBand(band, bottom).size();
  size_t fewest = crossed.size();
  vtkNew<vtkPolyData> current;
  current->DeepCopy(crown);
  for (int round = 0; round < kCrownClearingRounds && !crossed.empty(); ++round) {
    if (!PeelRimNearTriangles(current, crossed, kClearingReach)) break;
    OpenPinchedBoundaryPoints(current);
    vtkNew<vtkPolyData> rebanded;
    StitchRims(current, bottom, dir, rebanded);
    if (rebanded->GetNumberOfPolys() == 0) break;
    crossed = BottomTrianglesCrossedByBand(rebanded, current);
    if (crossed.size() < fewest && BottomTrianglesCrossedByBand(rebanded, bottom).size() <= bottomCrossings) {
      fewest = crossed.size();
      crown->DeepCopy(current);
      band->DeepCopy(rebanded);
    }
  }
  if (fewest > 0)
    if (xCADLog* log = GetCADLog()) log->Write("ReconstructionBottom: Merge: the band still crosses the crown");
}

std::vector<vtkIdType> BottomTrianglesCrossedByBand(vtkPolyData* band, vtkPolyData* bottom) {
  std::vector<vtkIdType> crossed;
  if (!band || !bottom || band->GetNumberOfPolys() == 0 || bottom->GetNumberOfPolys() == 0) return crossed;
  const xTriangleCells bandCells(band->GetPolys());
  const xTriangleCells bottomCells(bottom->GetPolys());
  if (!bandCells.IsTriangles() || !bottomCells.IsTriangles()) return crossed;
  vtkNew<vtkStaticCellLocator> locator;
  locator->SetDataSet(bottom);
  locator->BuildLocator();
  std::vector<std::uint8_t> hit(static_cast<size_t>(bottomCells.NumberOfTriangles()), 0);
  vtkNew<vtkIdList> near;
  for (vtkIdType t = 0; t < bandCells.NumberOfTriangles(); ++t) {
    Corners a = CornersOf(band, bandCells.Triangle(t));
    double bounds[6] = {VTK_DOUBLE_MAX, VTK_DOUBLE_MIN, VTK_DOUBLE_MAX, VTK_DOUBLE_MIN, VTK_DOUBLE_MAX, VTK_DOUBLE_MIN};
    for (const auto& p : a)
      for (int c = 0; c < 3; ++c) {
        bounds[2 * c] = std::min(bounds[2 * c], p[c]);
        bounds[2 * c + 1] = std::max(bounds[2 * c + 1], p[c]);
      }
    near->Reset();
    locator->FindCellsWithinBounds(bounds, near);
    for (vtkIdType k = 0; k < near->GetNumberOfIds(); ++k) {
      const vtkIdType cell = near->GetId(k);
      if (cell >= bottomCells.NumberOfTriangles() || hit[static_cast<size_t>(cell)]) continue;
      Corners b = CornersOf(bottom, bottomCells.Triangle(cell));
      if (ShareCorner(a, b)) continue;
      int coplanar = 0;
      double p0[3], p1[3], ids[2];
      if (vtkIntersectionPolyDataFilter::TriangleTriangleIntersection(a[0].data(), a[1].data(), a[2].data(),
                                                                      b[0].data(), b[1].data(), b[2].data(),
                                                                      coplanar, p0, p1, ids, 1e-9) == 1 &&
          !coplanar)
        hit[static_cast<size_t>(cell)] = 1;
    }
  }
  for (size_t i = 0; i < hit.size(); ++i)
    if (hit[i]) crossed.push_back(static_cast<vtkIdType>(i));
  return crossed;
}

double CrownRimHeightOverBottomRim(vtkPolyData* crown, vtkPolyData* bottom, const double dir[3]) {
  if (!crown || !bottom) return 0.0;
  vtkNew<vtkPoints> crownRim, bottomRim;
  xBoundaryStitcher::LongestRim(crown, crownRim);
  xBoundaryStitcher::LongestRim(bottom, bottomRim);
  if (crownRim->GetNumberOfPoints() == 0 || bottomRim->GetNumberOfPoints() == 0) return 0.0;
  vtkNew<vtkPolyData> cloud;
  cloud->SetPoints(bottomRim);
  vtkNew<vtkStaticPointLocator> locator;
  locator->SetDataSet(cloud);
  locator->BuildLocator();
  double up[3] = {dir[0], dir[1], dir[2]};
  if (vtkMath::Normalize(up) == 0.0) return 0.0;
  double highest = 0.0;
  for (vtkIdType i = 0; i < crownRim->GetNumberOfPoints(); ++i) {
    double p[3], q[3];
    crownRim->GetPoint(i, p);
    bottomRim->GetPoint(locator->FindClosestPoint(p), q);
    const double d[3] = {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
    highest = std::max(highest, vtkMath::Dot(d, up));
  }
  return highest;
}

bool PeelRimNearTriangles(vtkPolyData* bottom, const std::vector<vtkIdType>& triangles, double radius) {
  if (!bottom || triangles.empty() || bottom->GetNumberOfPolys() == 0) return false;
  const xTriangleCells cells(bottom->GetPolys());
  if (!cells.IsTriangles()) return false;
  vtkNew<vtkPolyData> loops;
  ExtractBoundaryLoops(bottom, loops);
  KeepLongestOrShortestLine(loops, false);
  if (!loops->GetPoints() || loops->GetNumberOfPoints() == 0) return false;
  std::vector<vtkIdType> rim;
  FindClosestPointIdsToVector(bottom, loops->GetPoints(), rim);
  vtkNew<vtkPolyData> rimCloud;
  rimCloud->SetPoints(loops->GetPoints());
  vtkNew<vtkStaticPointLocator> rimLocator;
  rimLocator->SetDataSet(rimCloud);
  rimLocator->BuildLocator();
  // The rim points round each crossed triangle's nearest rim point are the ones to peel.
  std::vector<std::uint8_t> peel(static_cast<size_t>(bottom->GetNumberOfPoints()), 0);
  vtkNew<vtkIdList> within;
  for (const vtkIdType t : triangles) {
    if (t < 0 || t >= cells.NumberOfTriangles()) continue;
    const Corners c = CornersOf(bottom, cells.Triangle(t));
    double centre[3];
    for (int k = 0; k < 3; ++k) centre[k] = (c[0][k] + c[1][k] + c[2][k]) / 3.0;
    double nearest[3];
    loops->GetPoint(rimLocator->FindClosestPoint(centre), nearest);
    rimLocator->FindPointsWithinRadius(radius, nearest, within);
    for (vtkIdType k = 0; k < within->GetNumberOfIds(); ++k) {
      const vtkIdType r = within->GetId(k);
      if (r < static_cast<vtkIdType>(rim.size()) && rim[static_cast<size_t>(r)] >= 0)
        peel[static_cast<size_t>(rim[static_cast<size_t>(r)])] = 1;
    }
  }
  vtkNew<vtkCellArray> polys;
  for (vtkIdType t = 0; t < cells.NumberOfTriangles(); ++t) {
    const vtkIdType* tri = cells.Triangle(t);
    if (!peel[static_cast<size_t>(tri[0])] && !peel[static_cast<size_t>(tri[1])] && !peel[static_cast<size_t>(tri[2])])
      polys->InsertNextCell(3, tri);
  }
  if (polys->GetNumberOfCells() == cells.NumberOfTriangles() || polys->GetNumberOfCells() == 0) return false;
  vtkNew<vtkPolyData> peeled;
  peeled->SetPoints(bottom->GetPoints());
  peeled->SetPolys(polys);
  return CleanMesh(peeled, bottom, false, false, false, "Mesh Clean");
}
