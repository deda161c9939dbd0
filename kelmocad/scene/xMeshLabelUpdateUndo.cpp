#include "xMeshLabelUpdateUndo.h"

#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xMeshLabelReshapeUndo.h"
#include "xPolyData.h"

#include <vtkNew.h>
#include <vtkTransform.h>

#include <utility>

xMeshLabelUpdateUndo::xMeshLabelUpdateUndo(xMeshLabel* label, vtkPolyData* worldMesh)
    : label(label),
      mesh(vtkSmartPointer<xPolyData>::New()),
      transform(vtkSmartPointer<vtkTransform>::New()),
      mask(label->GetProtectionMask()) {
  CopyMesh(label->GetMesh(), mesh, false, false);
  transform->SetMatrix(label->GetTransform()->GetMatrix());
  label->GetOrigin(origin);
  // The new mesh in the label's local frame, placed by the unchanged transform; the caller's
  // copy goes back to world coordinates afterwards.
  TransformMesh(worldMesh, transform, true);
  worldMesh->Modified();
  label->ReplaceMeshAndFrame(worldMesh, transform, origin);
  TransformMesh(worldMesh, transform, false);
  worldMesh->Modified();
}

xMeshLabelUpdateUndo::~xMeshLabelUpdateUndo() = default;

void xMeshLabelUpdateUndo::Undo() {
  vtkNew<vtkPolyData> currentMesh;
  CopyMesh(label->GetMesh(), currentMesh, false, false);
  vtkNew<vtkTransform> currentTransform;
  currentTransform->SetMatrix(label->GetTransform()->GetMatrix());
  double currentOrigin[3];
  label->GetOrigin(currentOrigin);
  std::vector<std::uint8_t> currentMask = std::move(label->GetProtectionMask());
  label->ReplaceMeshAndFrame(mesh, transform, origin);
  label->GetProtectionMask() = std::move(mask);
  ClearMesh(mesh);
  CopyMesh(currentMesh, mesh, false, false);
  transform->SetMatrix(currentTransform->GetMatrix());
  for (int i = 0; i < 3; ++i) origin[i] = currentOrigin[i];
  mask = std::move(currentMask);
}

int xMeshLabelUpdateUndo::GetCost() const {
  return MeshUndoCost(mesh->GetNumberOfPoints(), mesh->GetNumberOfPolys(), (long long)mask.size());
}
