#include "xTopOnBottom.h"

#include "xBoundaryStitcher.h"
#include "xMeshRegions.h"

#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkClipPolyData.h>
#include <vtkIdList.h>
#include <vtkDoubleArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkStaticCellLocator.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Points lying closer than this to the other surface along the direction count as on it.
constexpr double kOnSurface = 1e-4;
// Points of the cut bottom closer than this (mm) are one.
constexpr double kSliver = 2e-3;

// For every point of mesh: whether the line from it along the direction meets surface farther
// than kOnSurface away, or, with a clearance, whether surface passes less than that under it; or
// whether a triangle of mesh that it is a corner of crosses surface (widened by `widen` rings).
std::vector<bool> Under(vtkPolyData* mesh, vtkPolyData* surface, const double direction[3], double clearance,
                        int widen) {
  std::vector<bool> under(size_t(mesh->GetNumberOfPoints()), false);
  vtkNew<vtkStaticCellLocator> locator;
  locator->SetDataSet(surface);
  locator->BuildLocator();
  double bounds[6], extent[6];
  surface->GetBounds(bounds);
  mesh->GetBounds(extent);
  const double from = clearance > 0.0 ? -clearance : kOnSurface;
  double reach = kOnSurface + std::max(0.0, clearance);
  for (int k = 0; k < 3; ++k)
    reach += std::max(bounds[2 * k + 1], extent[2 * k + 1]) - std::min(bounds[2 * k], extent[2 * k]);
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3], start[3], to[3];
    mesh->GetPoint(i, p);
    for (int k = 0; k < 3; ++k) {
      start[k] = p[k] + from * direction[k];
      to[k] = p[k] + reach * direction[k];
    }
    double t = 0.0, x[3], pcoords[3];
    int sub = 0;
    under[size_t(i)] = locator->IntersectWithLine(start, to, 0.0, t, x, pcoords, sub) != 0;
  }
  // Over a steep wall of the bottom (a stump's side under its top's edge) a triangle can stand
  // with every corner clear of the bottom, one over the stump's top and one beside it, while its
  // middle passes through the wall: such a triangle crosses the bottom all the same and goes with
  // its corners.  An edge that merely ends on the bottom does not count.
  constexpr double kEdgeEnd = 1e-3;
  vtkCellArray* polys = mesh->GetPolys();
  std::vector<bool> crossing(under.size(), false);
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  for (polys->InitTraversal(); polys->GetNextCell(n, ids);) {
    bool hit = false;
    for (vtkIdType k = 0; k < n && !hit; ++k) {
      double a[3], b[3], from[3], to[3];
      mesh->GetPoint(ids[k], a);
      mesh->GetPoint(ids[(k + 1) % n], b);
      for (int c = 0; c < 3; ++c) {
        from[c] = a[c] + kEdgeEnd * (b[c] - a[c]);
        to[c] = b[c] - kEdgeEnd * (b[c] - a[c]);
      }
      double t = 0.0, x[3], pcoords[3];
      int sub = 0;
      hit = locator->IntersectWithLine(from, to, 0.0, t, x, pcoords, sub) != 0;
    }
    if (hit)
      for (vtkIdType k = 0; k < n; ++k) crossing[size_t(ids[k])] = true;
  }
  // With widen, the points next to a crossing go too, ring by ring: a rim that zigzags round
  // single crossing triangles can give the band between it and the bottom's cut rim folds of its
  // own.
  for (int ring = 0; ring < widen; ++ring) {
    std::vector<bool> near = crossing;
    for (polys->InitTraversal(); polys->GetNextCell(n, ids);) {
      bool any = false;
      for (vtkIdType k = 0; k < n; ++k) any = any || crossing[size_t(ids[k])];
      if (any)
        for (vtkIdType k = 0; k < n; ++k) near[size_t(ids[k])] = true;
    }
    crossing.swap(near);
  }
  for (size_t i = 0; i < under.size(); ++i) under[i] = under[i] || crossing[i];
  return under;
}

// mesh without the triangles that use a dropped point, its largest connected part kept over its
// own points; false, mesh untouched, when no triangle would be left.
bool DropPoints(vtkPolyData* mesh, const std::vector<bool>& dropped) {
  vtkNew<vtkCellArray> kept;
  vtkNew<vtkIdList> ids;
  vtkCellArray* polys = mesh->GetPolys();
  polys->InitTraversal();
  while (polys->GetNextCell(ids)) {
    bool keep = true;
    for (vtkIdType k = 0; k < ids->GetNumberOfIds() && keep; ++k) keep = !dropped[size_t(ids->GetId(k))];
    if (keep) kept->InsertNextCell(ids);
  }
  if (kept->GetNumberOfCells() == 0) return false;
  vtkNew<vtkPolyData> rest;
  rest->SetPoints(mesh->GetPoints());
  rest->SetPolys(kept);
  vtkNew<vtkPolyData> largest;
  ExtractLargestRegion(rest, largest);
  if (largest->GetNumberOfPolys() == 0) return false;
  mesh->DeepCopy(largest);
  return true;
}

// The signed distance of every point of mesh from the rim's outline, both seen along the
// direction: negative inside the outline.
vtkSmartPointer<vtkDoubleArray> OutlineDistance(vtkPolyData* mesh, vtkPoints* rim, const double direction[3]) {
  double u[3], v[3], d[3] = {direction[0], direction[1], direction[2]};
  vtkMath::Perpendiculars(d, u, v, 0.0);
  std::vector<std::array<double, 2>> outline;
  for (vtkIdType i = 0; i < rim->GetNumberOfPoints(); ++i) {
    const double* p = rim->GetPoint(i);
    outline.push_back({vtkMath::Dot(p, u), vtkMath::Dot(p, v)});
  }
  auto distance = vtkSmartPointer<vtkDoubleArray>::New();
  distance->SetName("OutlineDistance");
  distance->SetNumberOfValues(mesh->GetNumberOfPoints());
  const size_t n = outline.size();
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    const double* p = mesh->GetPoint(i);
    const double x = vtkMath::Dot(p, u), y = vtkMath::Dot(p, v);
    double nearest = std::numeric_limits<double>::max();
    bool inside = false;
    for (size_t k = 0; k < n; ++k) {
      const std::array<double, 2>& a = outline[k];
      const std::array<double, 2>& b = outline[(k + 1) % n];
      if ((a[1] > y) != (b[1] > y) && x < a[0] + (y - a[1]) * (b[0] - a[0]) / (b[1] - a[1])) inside = !inside;
      const double ex = b[0] - a[0], ey = b[1] - a[1], length2 = ex * ex + ey * ey;
      const double t = length2 > 0 ? std::clamp(((x - a[0]) * ex + (y - a[1]) * ey) / length2, 0.0, 1.0) : 0.0;
      nearest = std::min(nearest, std::hypot(x - a[0] - t * ex, y - a[1] - t * ey));
    }
    distance->SetValue(i, inside ? -nearest : nearest);
  }
  return distance;
}

// bottom cut along the rim's outline seen along the direction, the part inside kept (its largest
// connected part, as triangles); false, bottom untouched, when nothing is inside.
bool KeepInsideOutline(vtkPolyData* bottom, vtkPoints* rim, const double direction[3]) {
  vtkNew<vtkPolyData> measured;
  measured->SetPoints(bottom->GetPoints());
  measured->SetPolys(bottom->GetPolys());
  measured->GetPointData()->SetScalars(OutlineDistance(bottom, rim, direction));
  vtkNew<vtkClipPolyData> clip;
  clip->SetInputData(measured);
  clip->SetValue(0.0);
  clip->InsideOutOn();  // keeps the negative side, the outline's inside
  // The clip puts new points within a hair of the bottom's own where the outline passes close
  // by them: merged, the slivers between them go, which the band would otherwise cross.
  vtkNew<vtkCleanPolyData> merge;
  merge->SetInputConnection(clip->GetOutputPort());
  merge->ToleranceIsAbsoluteOn();
  merge->SetAbsoluteTolerance(kSliver);
  merge->ConvertLinesToPointsOff();
  merge->ConvertPolysToLinesOn();
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(merge->GetOutputPort());
  triangles->PassLinesOff();
  triangles->PassVertsOff();
  triangles->Update();
  vtkNew<vtkPolyData> inside;
  inside->SetPoints(triangles->GetOutput()->GetPoints());
  inside->SetPolys(triangles->GetOutput()->GetPolys());
  vtkNew<vtkPolyData> largest;
  ExtractLargestRegion(inside, largest);
  if (largest->GetNumberOfPolys() == 0) return false;
  bottom->DeepCopy(largest);
  return true;
}

}  // namespace

bool TrimTopOntoBottom(vtkPolyData* top, vtkPolyData* bottom, const double direction[3], double clearance,
                       int widen) {
  if (!top || !bottom || top->GetNumberOfPolys() == 0 || bottom->GetNumberOfPolys() == 0) return false;
  const std::vector<bool> under = Under(top, bottom, direction, clearance, std::max(0, widen));
  const bool some = std::find(under.begin(), under.end(), true) != under.end();
  const bool all = std::find(under.begin(), under.end(), false) == under.end();
  // A top wholly under its bottom crosses nothing: there is nothing here to mend.
  if (!some || all) return false;
  vtkNew<vtkPolyData> trimmedTop;
  trimmedTop->DeepCopy(top);
  if (!DropPoints(trimmedTop, under)) return false;
  vtkNew<vtkPoints> rim;
  xBoundaryStitcher::LongestRim(trimmedTop, rim);
  if (rim->GetNumberOfPoints() < 3) return false;
  // The bottom keeps what stands under the rest of the top.
  vtkNew<vtkPolyData> trimmedBottom;
  trimmedBottom->DeepCopy(bottom);
  if (!KeepInsideOutline(trimmedBottom, rim, direction)) return false;
  top->DeepCopy(trimmedTop);
  bottom->DeepCopy(trimmedBottom);
  return true;
}
