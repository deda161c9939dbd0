#include "xPinLabel.h"

#include <vtkPolyData.h>

xMeshLabel* xPinLabel::SetSubLabel(int kind, vtkPolyData* mesh) {
  if (xMeshLabel* existing = GetSubLabel(kind)) {
    if (mesh) existing->SetMesh(mesh, false);
    return existing;
  }
  subLabels.push_back(std::make_shared<xMeshLabel>(QStringLiteral("SubLabel"), kind, -1, mesh, false));
  return subLabels.back().get();
}

xMeshLabel* xPinLabel::GetSubLabel(int kind) const {
  for (const auto& label : subLabels)
    if (label->GetKind() == kind) return label.get();
  return nullptr;
}
