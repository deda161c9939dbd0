#pragma once
// Small triangle meshes for the cavity geometry tests: a triangulated sphere, a wavy height field
// (concave valleys for the concavity weights) and raw meshes from listed points and triangles.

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

}  // namespace cavitytest
