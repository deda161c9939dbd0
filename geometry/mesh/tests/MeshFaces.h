#pragma once
// The faces of a mesh as lists of point indices, in cell order: what the OFF reader tests compare.

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <vector>

namespace meshtest {

inline std::vector<std::vector<vtkIdType>> Faces(vtkPolyData* mesh) {
  std::vector<std::vector<vtkIdType>> out;
  vtkNew<vtkIdList> ids;
  vtkCellArray* polys = mesh->GetPolys();
  for (polys->InitTraversal(); polys->GetNextCell(ids);) {
    std::vector<vtkIdType> face;
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) face.push_back(ids->GetId(k));
    out.push_back(face);
  }
  return out;
}

}  // namespace meshtest
