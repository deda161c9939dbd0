/*
 * Builds meshes from bare numbers so that tests need no data files. Grid works out its corners and
 * ids and passes them to MeshOf, which stores them as single-precision points and triangles, while
 * Sphere copies the output of VTK's own source. Each call returns a new mesh that shares nothing
 * with earlier ones, so a test may change it freely.
 */
#pragma once
// Small float triangle meshes for the toolkit's tests: hand-made ones, flat grids and spheres.

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <array>
#include <vector>

namespace xtest {

inline vtkSmartPointer<vtkPolyData> MeshOf(const std::vector<std::array<double, 3>>& points,
                                           const std::vector<std::array<vtkIdType, 3>>& triangles) {
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> p;
  p->SetDataTypeToFloat();
  for (const auto& q : points) p->InsertNextPoint(q.data());
  vtkNew<vtkCellArray> polys;
  for (const auto& t : triangles) polys->InsertNextCell(3, t.data());
  mesh->SetPoints(p);
  mesh->SetPolys(polys);
  return mesh;
}

// nx by ny cells of size step in z = 0, from (x0, y0), two triangles per cell.
inline vtkSmartPointer<vtkPolyData> Grid(int nx, int ny, double step, double x0 = 0.0,
                                         double y0 = 0.0) {
  std::vector<std::array<double, 3>> points;
  std::vector<std::array<vtkIdType, 3>> triangles;
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i) points.push_back({x0 + i * step, y0 + j * step, 0.0});
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      // Points run row by row with nx + 1 per row: for nx = 2, the cell i = 0, j = 1 has a = 3, b
      // = 4, c = 6, d = 7. Both triangles share the diagonal a-d and, for a positive step, face
      // +z.
      const vtkIdType a = j * (nx + 1) + i, b = a + 1, c = a + nx + 1, d = c + 1;
      triangles.push_back({a, b, d});
      triangles.push_back({a, d, c});
    }
  return MeshOf(points, triangles);
}

inline vtkSmartPointer<vtkPolyData> Sphere(double radius, int resolution,
                                           const std::array<double, 3>& centre = {0, 0, 0}) {
  vtkNew<vtkSphereSource> source;
  source->SetRadius(radius);
  source->SetCenter(centre[0], centre[1], centre[2]);
  source->SetThetaResolution(resolution);
  source->SetPhiResolution(resolution);
  source->SetOutputPointsPrecision(vtkAlgorithm::SINGLE_PRECISION);
  source->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(source->GetOutput());
  // Drops the normals that the sphere source adds, leaving bare geometry.
  mesh->GetPointData()->Initialize();
  return mesh;
}

}  // namespace xtest
