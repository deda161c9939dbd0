#include "xAbutmentShrink.h"

#include "xCADRuntime.h"
#include "xMeshLabel.h"
#include "xUndoManager.h"

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <QString>

#include <cmath>

namespace {

bool IsFinite(const vtkMatrix4x4* matrix) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (!std::isfinite(matrix->GetElement(i, j))) return false;
  return true;
}

}  // namespace

xAbutmentShrink::xAbutmentShrink() : planeTransform(vtkSmartPointer<vtkTransform>::New()) {
  vtkNew<vtkPolyData> empty;
  workLabel = std::make_shared<xMeshLabel>(QStringLiteral("Temp"), 68, -1, empty, false);
  planeTransform->PostMultiply();
}

xAbutmentShrink::~xAbutmentShrink() {
  if (xUndoManager* undo = GetUndoManager()) undo->RemoveUndoOf(this);
}

vtkTransform* xAbutmentShrink::GetTransform(int index) const {
  return index != 0 ? planeTransform.Get() : workLabel->GetTransform();
}

void xAbutmentShrink::SetTransform(vtkTransform* source, int index) {
  if (!source || !IsFinite(source->GetMatrix())) return;
  if (index != 0)
    planeTransform->SetMatrix(source->GetMatrix());
  else
    workLabel->SetTransform(source->GetMatrix());
  if (changed) changed(index);
}
