/*
 * Exchanges a pillar's live slot matrix with a stored copy; with a null pillar the record does
 * nothing.
 */
#include "xPillarTransformUndo.h"

#include "xPillar.h"

#include <vtkMatrix4x4.h>
#include <vtkTransform.h>

#include <utility>

xPillarTransformUndo::xPillarTransformUndo(xPillar* target, Callback done) : pillar(target), callback(std::move(done)) {
  if (pillar) saved->SetMatrix(pillar->GetSlotTransform()->GetMatrix());
}

xPillarTransformUndo::~xPillarTransformUndo() = default;

void xPillarTransformUndo::Undo() {
  if (!pillar) return;
  vtkNew<vtkMatrix4x4> current;
  // Copied by value first, because the next line overwrites the matrix that GetMatrix points to.
  current->DeepCopy(pillar->GetSlotTransform()->GetMatrix());
  pillar->GetSlotTransform()->SetMatrix(saved->GetMatrix());
  saved->SetMatrix(current);
  if (callback) callback(pillar);
}
