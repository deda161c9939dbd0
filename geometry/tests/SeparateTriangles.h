#pragma once
// Meshes of separate triangles for the geometry tests: each triangle its own three float points.

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <array>
#include <vector>

namespace vltest {

// One triangle per entry, its corners as x0 y0 z0 x1 y1 z1 x2 y2 z2; no point is shared.
inline vtkSmartPointer<vtkPolyData> SeparateTriangles(const std::vector<std::array<double, 9>>& corners) {
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  vtkNew<vtkCellArray> polys;
  for (const auto& t : corners) {
    const vtkIdType ids[3] = {points->InsertNextPoint(&t[0]), points->InsertNextPoint(&t[3]),
                              points->InsertNextPoint(&t[6])};
    polys->InsertNextCell(3, ids);
  }
  mesh->SetPoints(points);
  mesh->SetPolys(polys);
  return mesh;
}

}  // namespace vltest
