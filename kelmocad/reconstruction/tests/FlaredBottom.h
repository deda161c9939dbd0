#pragma once
// A bottom surface that flares out at its rim, as an implant's bottom under a custom abutment: a
// rim of n points on the circle of radius 3 + out at height -drop, the margin circle of radius 3
// at height 0, an inner circle of radius 2.5 at height h and a flat fan over it, about the
// vertical through (x, 0).  A waxup abutment shrunk inside it dips under it near the rim.

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <cmath>

namespace flaredbottom {

inline vtkSmartPointer<vtkPolyData> Flared(double out, double drop, double h, double x = 0.0, int n = 200) {
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> cells;
  const double radii[3] = {3.0 + out, 3.0, 2.5}, z[3] = {-drop, 0.0, h};
  for (int ring = 0; ring < 3; ++ring)
    for (int i = 0; i < n; ++i) {
      const double a = 2 * M_PI * i / n;
      points->InsertNextPoint(x + radii[ring] * std::cos(a), radii[ring] * std::sin(a), z[ring]);
    }
  const vtkIdType centre = points->InsertNextPoint(x, 0, h);
  for (int ring = 0; ring < 2; ++ring)
    for (int i = 0; i < n; ++i) {
      const vtkIdType a = ring * n + i, b = ring * n + (i + 1) % n, c = a + n, d = b + n;
      const vtkIdType t1[3] = {a, b, d}, t2[3] = {a, d, c};
      cells->InsertNextCell(3, t1);
      cells->InsertNextCell(3, t2);
    }
  for (int i = 0; i < n; ++i) {
    const vtkIdType fan[3] = {2 * n + i, 2 * n + (i + 1) % n, centre};
    cells->InsertNextCell(3, fan);
  }
  mesh->SetPoints(points);
  mesh->SetPolys(cells);
  return mesh;
}

}  // namespace flaredbottom
