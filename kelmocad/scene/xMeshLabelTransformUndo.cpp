#include "xMeshLabelTransformUndo.h"

#include "xMeshLabel.h"

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkTransform.h>

xMeshLabelTransformUndo::xMeshLabelTransformUndo(xMeshLabel* label)
    : label(label), stored(vtkSmartPointer<vtkTransform>::New()) {
  stored->SetMatrix(label->GetTransform()->GetMatrix());
  label->GetOrigin(origin);
}

xMeshLabelTransformUndo::~xMeshLabelTransformUndo() = default;

std::unique_ptr<xMeshLabelTransformUndo> xMeshLabelTransformUndo::Make(xMeshLabel* label) {
  return std::make_unique<xMeshLabelTransformUndo>(label);
}

void xMeshLabelTransformUndo::Undo() {
  vtkNew<vtkMatrix4x4> current;
  current->DeepCopy(label->GetTransform()->GetMatrix());
  double currentOrigin[3];
  label->GetOrigin(currentOrigin);
  vtkNew<vtkMatrix4x4> target;
  target->DeepCopy(stored->GetMatrix());
  label->SetTransform(target);
  label->SetOrigin(origin);
  stored->SetMatrix(current);
  for (int i = 0; i < 3; ++i) origin[i] = currentOrigin[i];
}
