#include "xLoopSurfaceFrames.h"

#include "xClosestPoints.h"
#include "xLoopFrames.h"
#include "xMeshAccess.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cstddef>

bool ComputeLoopSurfaceFrames(vtkPolyData* mesh, vtkPoints* loop, vtkIdList* ids, std::vector<float>& axes,
                              std::vector<float>& directions, bool normalDirections) {
  axes.clear();
  directions.clear();
  if (!mesh || !loop || !HasPointsAndPolys(mesh)) return false;
  const vtkIdType n = loop->GetNumberOfPoints();
  if (n < 3) return false;
  // The frames attach normals to the mesh they look at: a shell sharing the caller's triangles
  // (with float points, which the frames read raw) keeps the caller's mesh and data as they were.
  vtkNew<vtkPolyData> shell;
  if (mesh->GetPoints()->GetDataType() == VTK_FLOAT) {
    shell->SetPoints(mesh->GetPoints());
  } else {
    vtkNew<vtkPoints> points;
    points->SetDataTypeToFloat();
    points->DeepCopy(mesh->GetPoints());
    shell->SetPoints(points);
  }
  shell->SetPolys(mesh->GetPolys());
  vtkNew<vtkPoints> work;
  work->SetDataTypeToFloat();
  work->DeepCopy(loop);
  vtkNew<vtkIdList> nearest;
  if (ids) {
    if (ids->GetNumberOfIds() != n) return false;
    nearest->DeepCopy(ids);
  } else {
    FindClosestPointIds(shell, work, nearest);
  }
  vtkNew<vtkIdList> given;
  given->DeepCopy(nearest);
  std::vector<float> tangents, normals;
  ComputeLoopFrames(shell, work, nearest, tangents, normals, false);
  if (tangents.size() != 3 * static_cast<std::size_t>(n)) return false;
  // The frames may have run the loop the other way (first point kept): read them back in the
  // caller's order.  The axis keeps the sense against the winding, which fixes the outward side.
  bool reversed = false;
  for (vtkIdType i = 1; i < n && !reversed; ++i) reversed = nearest->GetId(i) != given->GetId(i);
  axes.assign(3 * static_cast<std::size_t>(n), 0.0f);
  directions.assign(3 * static_cast<std::size_t>(n), 0.0f);
  for (vtkIdType i = 0; i < n; ++i) {
    const vtkIdType k = reversed && i > 0 ? n - i : i;
    const float* t = &tangents[3 * static_cast<std::size_t>(k)];
    const float* m = &normals[3 * static_cast<std::size_t>(k)];
    float* d = &axes[3 * static_cast<std::size_t>(i)];
    float* e = &directions[3 * static_cast<std::size_t>(i)];
    for (int c = 0; c < 3; ++c) d[c] = t[c];
    if (normalDirections) {
      for (int c = 0; c < 3; ++c) e[c] = m[c];
    } else {
      vtkMath::Cross(m, t, e);
      vtkMath::Normalize(e);
    }
  }
  return true;
}
