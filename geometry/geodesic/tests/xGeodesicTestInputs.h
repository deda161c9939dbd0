#pragma once
// Inputs the geodesic tests share: seed lists and the small grids the distance filters refuse.

#include "../../mesh/tests/xTestMeshes.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <initializer_list>

namespace xtest {

inline vtkSmartPointer<vtkIdList> Ids(std::initializer_list<vtkIdType> ids) {
  auto list = vtkSmartPointer<vtkIdList>::New();
  for (vtkIdType id : ids) list->InsertNextId(id);
  return list;
}

// The points of a 2 by 2 grid of unit cells whose only cell is one quad over the first cell.
inline vtkSmartPointer<vtkPolyData> QuadGrid() {
  auto quads = Grid(2, 2, 1.0);
  vtkNew<vtkCellArray> polys;
  const vtkIdType quad[4] = {0, 1, 4, 3};
  polys->InsertNextCell(4, quad);
  quads->SetPolys(polys);
  return quads;
}

// A 2 by 2 grid of unit cells with double points.
inline vtkSmartPointer<vtkPolyData> DoublePointGrid() {
  auto doubles = Grid(2, 2, 1.0);
  vtkNew<vtkPoints> p;
  p->SetDataTypeToDouble();
  p->DeepCopy(doubles->GetPoints());
  doubles->SetPoints(p);
  return doubles;
}

}  // namespace xtest
