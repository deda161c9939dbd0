#pragma once
// Surfaces of revolution about the z axis for the stitcher's stump fixtures: a profile of (r, z)
// corners sampled to a step and revolved, and the stump a waxup ending high is bent down over.

#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace revolvedstump {

// A surface of revolution about the z axis through the profile's (r, z) points, 'around' points a
// row; a profile ending on the axis closes there.  Its rows run from the profile's first point.
// Each row starts firstSector sectors round from the x axis: a half sector puts its points between
// those of a surface revolved from the axis.
inline vtkSmartPointer<vtkPolyData> Revolve(const std::vector<std::array<double, 2>>& profile, int around,
                                            double firstSector = 0.0) {
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> polys;
  const bool apex = profile.back()[0] < 1e-9;
  const int rows = static_cast<int>(profile.size()) - (apex ? 1 : 0);
  for (int r = 0; r < rows; ++r)
    for (int a = 0; a < around; ++a) {
      const double t = 2.0 * vtkMath::Pi() * (a + firstSector) / around;
      points->InsertNextPoint(profile[r][0] * std::cos(t), profile[r][0] * std::sin(t), profile[r][1]);
    }
  for (int r = 0; r + 1 < rows; ++r)
    for (int a = 0; a < around; ++a) {
      const vtkIdType p = r * around + a, q = r * around + (a + 1) % around;
      const vtkIdType quad[2][3] = {{p, q, q + around}, {p, q + around, p + around}};
      for (const auto& tri : quad) polys->InsertNextCell(3, tri);
    }
  if (apex) {
    const vtkIdType top = points->InsertNextPoint(0, 0, profile.back()[1]);
    for (int a = 0; a < around; ++a) {
      const vtkIdType tri[3] = {(rows - 1) * around + a, (rows - 1) * around + (a + 1) % around, top};
      polys->InsertNextCell(3, tri);
    }
  }
  mesh->SetPoints(points);
  mesh->SetPolys(polys);
  return mesh;
}

// The profile through the corners, a point every step or closer.
inline std::vector<std::array<double, 2>> Sampled(const std::vector<std::array<double, 2>>& corners, double step) {
  std::vector<std::array<double, 2>> out{corners.front()};
  for (size_t i = 1; i < corners.size(); ++i) {
    const auto& a = corners[i - 1];
    const auto& b = corners[i];
    const int n = std::max(1, static_cast<int>(std::ceil(std::hypot(b[0] - a[0], b[1] - a[1]) / step)));
    for (int k = 1; k <= n; ++k) out.push_back({a[0] + (b[0] - a[0]) * k / n, a[1] + (b[1] - a[1]) * k / n});
  }
  return out;
}

// The stump: from the margin (radius 4, z 0) its wall tapers to the crease (2.8, 5.8) under a
// nearly flat top (z 6 on the axis).
inline double StumpHeight(double r) { return r >= 2.8 ? (4.0 - r) / 1.2 * 5.8 : 5.8 + 0.2 * (2.8 - r) / 2.8; }

}  // namespace revolvedstump
