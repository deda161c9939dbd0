#pragma once
// The stumps, cups and posts the reconstruction fixtures stand on: a wall between two rings of n
// points about a vertical, closed by fans.  Header-only, VTK's data model alone.

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <array>
#include <cmath>

namespace vltest {

// The wall from ring 0 (its foot) to ring 1 (its top), `ring(r, a)` giving ring r's point at the
// angle a, which runs counter-clockwise seen from above so that the triangles face outward; closed
// by a fan to `top` and, where `foot` is given, by one to the foot too (open there otherwise).
// The points are the rings' in turn, then the foot's centre, then the top's.
template <class Ring>
vtkSmartPointer<vtkPolyData> RingWall(int n, Ring ring, const std::array<double, 3>& top,
                                      const std::array<double, 3>* foot = nullptr) {
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> cells;
  for (int r = 0; r < 2; ++r)
    for (int i = 0; i < n; ++i) {
      const std::array<double, 3> p = ring(r, 2 * M_PI * i / n);
      points->InsertNextPoint(p.data());
    }
  const vtkIdType low = foot ? points->InsertNextPoint(foot->data()) : -1;
  const vtkIdType high = points->InsertNextPoint(top.data());
  for (int i = 0; i < n; ++i) {
    const vtkIdType a = i, b = (i + 1) % n, c = n + i, d = n + (i + 1) % n;
    const vtkIdType t1[3] = {a, b, d}, t2[3] = {a, d, c}, t3[3] = {c, d, high}, t4[3] = {b, a, low};
    cells->InsertNextCell(3, t1);
    cells->InsertNextCell(3, t2);
    cells->InsertNextCell(3, t3);
    if (foot) cells->InsertNextCell(3, t4);
  }
  mesh->SetPoints(points);
  mesh->SetPolys(cells);
  return mesh;
}

}  // namespace vltest
