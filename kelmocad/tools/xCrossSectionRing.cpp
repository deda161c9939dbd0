#include "xCrossSectionRing.h"

#include <vtkCellArray.h>
#include <vtkCutter.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPolyData.h>
#include <vtkStripper.h>

#include <Eigen/Dense>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Cut points closer than this to the last one kept are dropped: a plane passing near a mesh
// vertex leaves slivers whose directions mean nothing.
constexpr double kMinSpacing = 0.02;
// A turn against the outline's sense sharper than this is a corner between two features.
constexpr double kCorner = 0.5236;  // 30 degrees
constexpr double kMinTurn = M_PI / 2;

struct Curve {
  std::vector<Eigen::Vector3d> points;
  bool closed = false;
};

std::vector<Curve> CutCurves(vtkPolyData* mesh, const Eigen::Vector3d& point, const Eigen::Vector3d& axis) {
  vtkNew<vtkPlane> plane;
  plane->SetOrigin(point.data());
  plane->SetNormal(axis.data());
  vtkNew<vtkCutter> cutter;
  cutter->SetCutFunction(plane);
  cutter->SetInputData(mesh);
  vtkNew<vtkStripper> stripper;
  stripper->SetInputConnection(cutter->GetOutputPort());
  stripper->JoinContiguousSegmentsOn();
  stripper->Update();
  vtkPolyData* cut = stripper->GetOutput();
  std::vector<Curve> curves;
  vtkCellArray* lines = cut->GetLines();
  if (!lines) return curves;
  lines->InitTraversal();
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  while (lines->GetNextCell(n, ids)) {
    if (n < 2) continue;
    Curve curve;
    curve.closed = n > 3 && ids[0] == ids[n - 1];
    const vtkIdType count = curve.closed ? n - 1 : n;
    for (vtkIdType i = 0; i < count; ++i) {
      double p[3];
      cut->GetPoint(ids[i], p);
      const Eigen::Vector3d q(p[0], p[1], p[2]);
      if (curve.points.empty() || (q - curve.points.back()).norm() >= kMinSpacing) curve.points.push_back(q);
    }
    if (curve.closed && curve.points.size() > 1 && (curve.points.front() - curve.points.back()).norm() < kMinSpacing)
      curve.points.pop_back();
    if (curve.points.size() >= 3) curves.push_back(std::move(curve));
  }
  return curves;
}

}  // namespace

std::optional<xFittedCircle> FitCrossSectionRing(vtkPolyData* mesh, const double point[3], const double axis[3]) {
  if (!mesh || mesh->GetNumberOfCells() == 0) return std::nullopt;
  const Eigen::Vector3d at(point[0], point[1], point[2]);
  Eigen::Vector3d normal(axis[0], axis[1], axis[2]);
  if (!(normal.norm() > 0.0)) return std::nullopt;
  normal.normalize();
  const std::vector<Curve> curves = CutCurves(mesh, at, normal);

  // The cut curve through the point: the one with the nearest vertex.
  const Curve* curve = nullptr;
  size_t start = 0;
  double nearest = std::numeric_limits<double>::infinity();
  for (const Curve& c : curves)
    for (size_t i = 0; i < c.points.size(); ++i)
      if ((c.points[i] - at).norm() < nearest) {
        nearest = (c.points[i] - at).norm();
        curve = &c;
        start = i;
      }
  if (!curve) return std::nullopt;
  const std::vector<Eigen::Vector3d>& p = curve->points;
  const size_t size = p.size();

  // The signed turn at every inner vertex, about the axis; the curve's sense is that of its
  // whole turning (a full turn round a closed outline).
  std::vector<double> turn(size, 0.0);
  double total = 0.0;
  for (size_t i = 0; i < size; ++i) {
    if (!curve->closed && (i == 0 || i + 1 == size)) continue;
    const Eigen::Vector3d in = p[i] - p[(i + size - 1) % size], out = p[(i + 1) % size] - p[i];
    turn[i] = std::atan2(normal.dot(in.cross(out)), in.dot(out));
    total += turn[i];
  }
  const double sense = total < 0.0 ? -1.0 : 1.0;

  // Along the curve both ways from the point while it bends round the feature.
  std::vector<bool> taken(size, false);
  taken[start] = true;
  size_t count = 1;
  double bent = 0.0;
  for (const int step : {1, -1}) {
    size_t i = start;
    while (count < size) {
      if (!curve->closed && ((step > 0 && i + 1 == size) || (step < 0 && i == 0))) break;
      i = (i + size + step) % size;
      if (taken[i]) break;
      taken[i] = true;
      ++count;
      if (sense * turn[i] < -kCorner) break;
      bent += sense * turn[i];
    }
  }
  if (bent < kMinTurn) return std::nullopt;

  std::vector<std::array<double, 3>> arc;
  arc.reserve(count);
  for (size_t i = 0; i < size; ++i)
    if (taken[i]) arc.push_back({p[i].x(), p[i].y(), p[i].z()});
  std::optional<xFittedCircle> circle = FitCircle(arc);
  if (!circle) return std::nullopt;
  // The arc lies in the cut plane: its normal is the axis, its centre is put back into the plane.
  Eigen::Vector3d centre(circle->centre.data());
  centre -= normal.dot(centre - at) * normal;
  circle->centre = {centre.x(), centre.y(), centre.z()};
  circle->normal = {normal.x(), normal.y(), normal.z()};
  return circle;
}
