#pragma once
// A lower arch of our own for the crown-bottom tests: a flat base (z = 0) with frustum stumps
// (top radius 2.5, foot radius 4, height 5) as one open height-field surface, and the margin
// circle of a stump (radius 3.7 at z = 1, where the circle lies on the stump's wall), also as it
// lies on a model that its transform places elsewhere in the world.

#include <vtkFloatArray.h>
#include <vtkLinearTransform.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace stumpfixture {

constexpr double kTop = 2.5;
constexpr double kFoot = 4.0;
constexpr double kHeight = 5.0;
constexpr double kMarginZ = 1.0;
constexpr double kMarginRadius = kFoot - (kFoot - kTop) * kMarginZ / kHeight;

inline double StumpHeight(double r) {
  if (r <= kTop) return kHeight;
  if (r >= kFoot) return 0.0;
  return kHeight * (kFoot - r) / (kFoot - kTop);
}

// The base over [x0, x1] x [y0, y1] sampled every `step`, raised by a stump at every centre.
inline vtkSmartPointer<vtkPolyData> StumpArch(const std::vector<std::array<double, 2>>& centres, double x0, double x1,
                                             double y0, double y1, double step) {
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(x0, y0, 0);
  plane->SetPoint1(x1, y0, 0);
  plane->SetPoint2(x0, y1, 0);
  plane->SetResolution(static_cast<int>(std::lround((x1 - x0) / step)), static_cast<int>(std::lround((y1 - y0) / step)));
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(plane->GetOutputPort());
  triangles->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  vtkPoints* grid = triangles->GetOutput()->GetPoints();
  for (vtkIdType i = 0; i < grid->GetNumberOfPoints(); ++i) {
    double p[3];
    grid->GetPoint(i, p);
    double z = 0;
    for (const auto& c : centres) z = std::max(z, StumpHeight(std::hypot(p[0] - c[0], p[1] - c[1])));
    points->InsertNextPoint(p[0], p[1], z);
  }
  mesh->SetPoints(points);
  mesh->SetPolys(triangles->GetOutput()->GetPolys());
  return mesh;
}

// count points of the margin circle about the stump at (x, y).
inline std::vector<std::array<float, 3>> MarginCircle(double x, double y, int count = 36) {
  std::vector<std::array<float, 3>> points;
  for (int i = 0; i < count; ++i) {
    const double a = 2.0 * 3.141592653589793 * i / count;
    points.push_back({static_cast<float>(x + kMarginRadius * std::cos(a)),
                      static_cast<float>(y + kMarginRadius * std::sin(a)), static_cast<float>(kMarginZ)});
  }
  return points;
}

// The margin circle of the stump at (x, y) of a model that `toWorld` places: in the world, where
// the user draws it.
inline std::vector<std::array<float, 3>> PlacedMarginCircle(vtkLinearTransform* toWorld, double x, double y) {
  std::vector<std::array<float, 3>> points = MarginCircle(x, y);
  for (auto& p : points) {
    double world[3] = {p[0], p[1], p[2]};
    toWorld->TransformPoint(world, world);
    p = {static_cast<float>(world[0]), static_cast<float>(world[1]), static_cast<float>(world[2])};
  }
  return points;
}

}  // namespace stumpfixture
