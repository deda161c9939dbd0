// Model transforms of a mesh object and the cell locator the 3D view's picker uses for it.

#include "TPolyObjectVTK.h"

#include "TRenderWindow.h"
#include "TViewServices.h"

#include <vtkActor.h>
#include <vtkCellLocator.h>
#include <vtkCellPicker.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <cmath>

vtkTransform* TPolyObjectVTK::GetWorldToModel() const { return worldToModel; }
vtkTransform* TPolyObjectVTK::GetModelToWorld() const { return modelToWorld; }
vtkCellLocator* TPolyObjectVTK::GetPickLocator() const { return pickLocator; }

bool TPolyObjectVTK::BuildModelTransforms() {
  if (worldToModel) return true;
  vtkNew<vtkMatrix4x4> matrix;
  matrix->DeepCopy(actor->GetMatrix());
  const double determinant = matrix->Determinant();
  // A flat or broken placement has no inverse; VTK would hand back the matrix unchanged.
  if (!(std::fabs(determinant) > 1e-12) || !std::isfinite(determinant)) return false;
  modelToWorld = vtkSmartPointer<vtkTransform>::New();
  modelToWorld->SetMatrix(matrix);
  vtkNew<vtkMatrix4x4> inverse;
  vtkMatrix4x4::Invert(matrix, inverse);
  worldToModel = vtkSmartPointer<vtkTransform>::New();
  worldToModel->SetMatrix(inverse);
  return true;
}

void TPolyObjectVTK::BuildPickLocator() {
  vtkPolyData* mesh = GetPolyData();
  if (!pickLocator) {
    pickLocator = vtkSmartPointer<vtkCellLocator>::New();
    pickLocator->CacheCellBoundsOn();
    pickLocator->AutomaticOff();
    pickLocator->SetMaxLevel(4);
  }
  pickLocator->SetDataSet(mesh);
  if (mesh->GetNumberOfCells() > 0) pickLocator->BuildLocator();
  if (pickLocatorPicker) return;
  TRenderWindow* window = ViewServices().GetRenderWindow();
  vtkCellPicker* picker = window ? window->GetCellPicker() : nullptr;
  if (!picker) return;  // handed over on a later call, once the 3D view has its picker
  picker->AddLocator(pickLocator);
  pickLocatorPicker = picker;
}
