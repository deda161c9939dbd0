// xMeshLabel: the frame of the data a mesh was read from, kept apart from the pivot and local
// frame the mesh was given afterwards.

#include "xMeshLabel.h"

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkTransform.h>

void xMeshLabel::GetSourceFrame(vtkMatrix4x4* out) const {
  vtkMatrix4x4::Multiply4x4(transform->GetMatrix(), localFromSource, out);
}

void xMeshLabel::SetSourceFrame(const vtkMatrix4x4* sourceToWorld) {
  // local from source = Transform^-1 x (source to world).
  vtkNew<vtkMatrix4x4> toLocal;
  vtkMatrix4x4::Invert(transform->GetMatrix(), toLocal);
  vtkNew<vtkMatrix4x4> sourceToWorldCopy;
  sourceToWorldCopy->DeepCopy(sourceToWorld);
  vtkMatrix4x4::Multiply4x4(toLocal, sourceToWorldCopy, localFromSource);
}

void xMeshLabel::KeepSourceFrameAcross(const vtkMatrix4x4* previous) {
  // The world is unchanged: previous x old local-from-source = Transform x new local-from-source.
  vtkNew<vtkMatrix4x4> sourceToWorld;
  vtkNew<vtkMatrix4x4> previousCopy;
  previousCopy->DeepCopy(previous);
  vtkMatrix4x4::Multiply4x4(previousCopy, localFromSource, sourceToWorld);
  SetSourceFrame(sourceToWorld);
}
