#include "xMeshLabelReshapeUndo.h"

#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xPolyData.h"

#include <vtkNew.h>

#include <utility>

int MeshUndoCost(long long points, long long triangles, long long maskBytes) {
  return int(points * 12 / 1000 + triangles * 32 / 1000 + maskBytes / 1000);
}

xMeshLabelReshapeUndo::xMeshLabelReshapeUndo(xMeshLabel* label)
    : label(label), mesh(vtkSmartPointer<xPolyData>::New()), mask(label->GetProtectionMask()) {
  CopyMesh(label->GetMesh(), mesh, false, false);
}

xMeshLabelReshapeUndo::~xMeshLabelReshapeUndo() = default;

void xMeshLabelReshapeUndo::Undo() {
  label->SetMeshReactionEnabled(false);
  label->ResetLocators();
  std::vector<std::uint8_t> current = std::move(label->GetProtectionMask());
  label->GetProtectionMask().clear();
  vtkNew<vtkPolyData> temporary;
  CopyMesh(label->GetMesh(), temporary, false, false);
  ClearMesh(label->GetMesh());
  CopyMesh(mesh, label->GetMesh(), false, false);
  ClearMesh(mesh);
  CopyMesh(temporary, mesh, false, false);
  label->GetProtectionMask() = std::move(mask);
  mask = std::move(current);
  label->SetMeshReactionEnabled(true);
  label->GetMesh()->Modified();
}

int xMeshLabelReshapeUndo::GetCost() const {
  return MeshUndoCost(mesh->GetNumberOfPoints(), mesh->GetNumberOfPolys(), (long long)mask.size());
}
