/*
 * Validates a mesh and its seed list, then hands them to ComputeGraphDistanceFromSeeds. Both entry
 * points go through CheckedSeeds before they write anything; the array version sizes its output
 * and then delegates to the raw buffer version.
 */
#include "xSeededFrontDistances.h"

#include "xGraphDistance.h"

#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkIdTypeArray.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

namespace {

// The seeds as the propagation takes them, or null when the mesh or a seed cannot be read.
vtkSmartPointer<vtkIdTypeArray> CheckedSeeds(vtkPolyData* mesh, vtkIdList* seeds) {
  if (!mesh || !seeds || seeds->GetNumberOfIds() == 0) return nullptr;
  const vtkIdType n = mesh->GetNumberOfPoints();
  // The point count is tested first because a mesh without points may have no point object, which
  // the next check dereferences.
  if (n == 0 || mesh->GetNumberOfPolys() == 0) return nullptr;
  if (!vtkFloatArray::SafeDownCast(mesh->GetPoints()->GetData())) return nullptr;
  // NewIterator returns a reference the caller owns; TakeSmartPointer adopts it without adding
  // another, so every early return releases it.
  auto it = vtk::TakeSmartPointer(mesh->GetPolys()->NewIterator());
  for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell())
    if (it->GetCurrentCell()->GetNumberOfIds() != 3) return nullptr;
  auto out = vtkSmartPointer<vtkIdTypeArray>::New();
  for (vtkIdType i = 0; i < seeds->GetNumberOfIds(); ++i) {
    const vtkIdType s = seeds->GetId(i);
    if (s < 0 || s >= n) return nullptr;
    out->InsertNextValue(s);
  }
  return out;
}

}  // namespace

bool ComputeSeededFrontDistances(vtkPolyData* mesh, std::unique_ptr<xMeshTopology>& links,
                                 vtkIdList* seeds, float* distances, float maximumDistance,
                                 float fillValue, vtkLinearTransform* transform) {
  auto checked = CheckedSeeds(mesh, seeds);
  if (!distances || !checked) return false;
  ComputeGraphDistanceFromSeeds(mesh, links, checked, distances, maximumDistance, fillValue, transform);
  return true;
}

bool ComputeSeededFrontDistanceArray(vtkPolyData* mesh, vtkIdList* seeds, vtkFloatArray* distances,
                                     float maximumDistance, float fillValue,
                                     vtkLinearTransform* transform) {
  // The check runs before the array is resized, so a rejected call leaves it as it was. The
  // delegated call repeats the check.
  if (!distances || !CheckedSeeds(mesh, seeds)) return false;
  distances->SetNumberOfComponents(1);
  distances->SetNumberOfTuples(mesh->GetNumberOfPoints());
  // The incidence starts out null and is dropped on return, so repeated calls on one mesh can save
  // work by keeping their own links and using the other function.
  std::unique_ptr<xMeshTopology> links;
  return ComputeSeededFrontDistances(mesh, links, seeds, distances->GetPointer(0), maximumDistance,
                                     fillValue, transform);
}
