#pragma once
// Small triangle meshes for the cavity geometry tests: a triangulated sphere, a wavy height field
// (concave valleys for the concavity weights), raw meshes from listed points and triangles, and a
// prepared tooth: the jaw model is a dome-shaped height field (z = 3 - 0.05 r^2 over a 14 mm
// square, 0.25 mm spacing) with a bowl-shaped cavity of depth 1 sunk into its top inside r < 2;
// the cavity surface is the model's triangles within r < 2; the library crown is the same dome
// without the cavity, within r < 4.5.

#include "xBoundaryStitcher.h"
#include "xMeshCleaning.h"
#include "xProjectElements.h"

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <array>
#include <cmath>
#include <vector>

namespace cavitytest {

inline vtkSmartPointer<vtkPolyData> Sphere(double radius, int resolution) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(radius);
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  sphere->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(sphere->GetOutput()->GetPoints());
  mesh->SetPolys(sphere->GetOutput()->GetPolys());
  return mesh;
}

inline vtkSmartPointer<vtkPolyData> RawMesh(const std::vector<std::array<float, 3>>& points,
                                            const std::vector<std::array<vtkIdType, 3>>& triangles) {
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> xyz;
  xyz->SetDataTypeToFloat();
  for (const auto& p : points) xyz->InsertNextPoint(p[0], p[1], p[2]);
  vtkNew<vtkCellArray> polys;
  for (const auto& t : triangles) polys->InsertNextCell(3, t.data());
  mesh->SetPoints(xyz);
  mesh->SetPolys(polys);
  return mesh;
}

// An n x n grid of unit spacing with z = amplitude * sin(x / 2) * cos(y / 2), counter-clockwise
// seen from +z.
inline vtkSmartPointer<vtkPolyData> WavyGrid(int n, float amplitude) {
  std::vector<std::array<float, 3>> points;
  std::vector<std::array<vtkIdType, 3>> triangles;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      points.push_back({float(i), float(j), amplitude * std::sin(i / 2.0f) * std::cos(j / 2.0f)});
  for (int j = 0; j + 1 < n; ++j)
    for (int i = 0; i + 1 < n; ++i) {
      const vtkIdType a = j * n + i, b = a + 1, c = a + n, d = c + 1;
      triangles.push_back({a, b, d});
      triangles.push_back({a, d, c});
    }
  return RawMesh(points, triangles);
}

constexpr double kCavityRadius = 2.0;

inline double DomeHeight(double x, double y) { return 3.0 - 0.05 * (x * x + y * y); }

inline double CavityDepth(double x, double y) {
  const double r2 = (x * x + y * y) / (kCavityRadius * kCavityRadius);
  return r2 < 1.0 ? (1.0 - r2) * (1.0 - r2) : 0.0;
}

// The grid's triangles whose three corners pass the test, over compacted points.
template <typename Keep, typename Height>
vtkSmartPointer<vtkPolyData> HeightField(double half, double spacing, Keep keep, Height height) {
  const int n = int(std::lround(2 * half / spacing)) + 1;
  vtkNew<vtkPoints> all;
  all->SetDataTypeToFloat();
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const double x = -half + i * spacing, y = -half + j * spacing;
      all->InsertNextPoint(x, y, height(x, y));
    }
  vtkNew<vtkCellArray> polys;
  const auto inside = [&](vtkIdType id) {
    double p[3];
    all->GetPoint(id, p);
    return keep(p[0], p[1]);
  };
  for (int j = 0; j + 1 < n; ++j)
    for (int i = 0; i + 1 < n; ++i) {
      const vtkIdType a = j * n + i, b = a + 1, c = a + n, d = c + 1;
      const vtkIdType t1[3] = {a, b, d}, t2[3] = {a, d, c};
      if (inside(a) && inside(b) && inside(d)) polys->InsertNextCell(3, t1);
      if (inside(a) && inside(d) && inside(c)) polys->InsertNextCell(3, t2);
    }
  vtkNew<vtkPolyData> raw;
  raw->SetPoints(all);
  raw->SetPolys(polys);
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  CleanMesh(raw, mesh, false, false, false, "Mesh Clean");
  return mesh;
}

inline vtkSmartPointer<vtkPolyData> ToothModel() {
  return HeightField(7.0, 0.25, [](double, double) { return true; },
                     [](double x, double y) { return DomeHeight(x, y) - CavityDepth(x, y); });
}

inline vtkSmartPointer<vtkPolyData> CavitySurface() {
  return HeightField(7.0, 0.25, [](double x, double y) { return x * x + y * y < kCavityRadius * kCavityRadius; },
                     [](double x, double y) { return DomeHeight(x, y) - CavityDepth(x, y); });
}

inline vtkSmartPointer<vtkPolyData> LibraryCrown() {
  return HeightField(7.0, 0.25, [](double x, double y) { return x * x + y * y < 4.5 * 4.5; },
                     [](double x, double y) { return DomeHeight(x, y); });
}

// The rim of a patch in loop order (no closing repeat).
inline std::vector<Vec3f> RimOf(vtkPolyData* patch) {
  vtkNew<vtkPoints> loop;
  xBoundaryStitcher::LongestRim(patch, loop);
  std::vector<Vec3f> rim;
  for (vtkIdType k = 0; k < loop->GetNumberOfPoints(); ++k) {
    double p[3];
    loop->GetPoint(k, p);
    rim.push_back(Vec3f{float(p[0]), float(p[1]), float(p[2])});
  }
  return rim;
}

}  // namespace cavitytest
