/*
 * Turns a profile of rings into a triangle mesh. All ring points are inserted first, then
 * neighbouring rings are joined segment by segment, and caps come last. Joins and caps refer to
 * the same ring points by id, so no seams arise between them.
 */
#include "TRingSurface.h"

#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPointRadius = 1e-12;

}  // namespace

vtkSmartPointer<vtkPolyData> TRingSurface::Build(const std::vector<Ring>& rings, int segments,
                                                 bool capFirst, bool capLast) {
  const int n = std::max(segments, 3);
  vtkNew<vtkPoints> points;
  points->SetDataTypeToDouble();
  vtkNew<vtkCellArray> triangles;
  // First point id of each ring; -1 never occurs.
  std::vector<vtkIdType> start;
  std::vector<bool> isPoint;
  for (const Ring& ring : rings) {
    start.push_back(points->GetNumberOfPoints());
    const bool point = std::fabs(ring.radius) <= kPointRadius;
    isPoint.push_back(point);
    if (point) {
      points->InsertNextPoint(0, 0, ring.z);
      continue;
    }
    for (int i = 0; i < n; ++i) {
      const double angle = 2.0 * vtkMath::Pi() * i / n;
      points->InsertNextPoint(ring.radius * std::cos(angle), ring.radius * std::sin(angle), ring.z);
    }
  }
  // Wraps around the ring: with n = 8, i = 8 gives point 0 again. A point ring returns its single
  // id for any i.
  auto id = [&](size_t ring, int i) { return isPoint[ring] ? start[ring] : start[ring] + (i % n); };
  for (size_t r = 0; r + 1 < rings.size(); ++r) {
    if (isPoint[r] && isPoint[r + 1]) continue;
    for (int i = 0; i < n; ++i) {
      const vtkIdType a0 = id(r, i), a1 = id(r, i + 1), b0 = id(r + 1, i), b1 = id(r + 1, i + 1);
      // On a point ring a0 equals a1, so this triangle would have no area; a cone tip gets one
      // triangle per segment instead of two.
      if (!isPoint[r]) {
        const vtkIdType t[3] = {a0, a1, b1};
        triangles->InsertNextCell(3, t);
      }
      if (!isPoint[r + 1]) {
        const vtkIdType t[3] = {a0, b1, b0};
        triangles->InsertNextCell(3, t);
      }
    }
  }
  auto cap = [&](size_t ring, bool up) {
    if (isPoint[ring]) return;
    const double z = rings[ring].z;
    const vtkIdType centre = points->InsertNextPoint(0, 0, z);
    for (int i = 0; i < n; ++i) {
      // The order of the two rim points is swapped for the lower cap, so that it faces -z.
      const vtkIdType t[3] = {centre, up ? id(ring, i) : id(ring, i + 1), up ? id(ring, i + 1) : id(ring, i)};
      triangles->InsertNextCell(3, t);
    }
  };
  if (!rings.empty()) {
    if (capFirst) cap(0, false);
    if (capLast) cap(rings.size() - 1, true);
  }
  auto surface = vtkSmartPointer<vtkPolyData>::New();
  surface->SetPoints(points);
  surface->SetPolys(triangles);
  return surface;
}
