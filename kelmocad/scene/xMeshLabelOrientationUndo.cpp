/*
 * Trades a label's local frame for a stored one and rewrites its points to match, so that their
 * world positions stay put; construction, undo and redo all run this same exchange.
 */
#include "xMeshLabelOrientationUndo.h"

#include "xMeshAccess.h"
#include "xMeshLabel.h"

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

xMeshLabelOrientationUndo::xMeshLabelOrientationUndo(xMeshLabel* label, vtkTransform* frame)
    : label(label), stored(vtkSmartPointer<vtkTransform>::New()) {
  stored->SetMatrix(frame->GetMatrix());
  Exchange();
}

xMeshLabelOrientationUndo::~xMeshLabelOrientationUndo() = default;

void xMeshLabelOrientationUndo::Undo() { Exchange(); }

void xMeshLabelOrientationUndo::Exchange() {
  label->SetMeshReactionEnabled(false);
  vtkNew<vtkMatrix4x4> left;
  left->DeepCopy(label->GetTransform()->GetMatrix());
  // Local points to the world, then into the new frame.
  vtkNew<vtkMatrix4x4> toFrame;
  vtkMatrix4x4::Invert(stored->GetMatrix(), toFrame);
  vtkNew<vtkTransform> map;
  // Post-multiplying makes toFrame act after the label's own matrix; the default order would apply
  // the two the other way round.
  map->PostMultiply();
  map->SetMatrix(label->GetTransform()->GetMatrix());
  map->Concatenate(toFrame);
  TransformMesh(label->GetMesh(), map, false);
  vtkNew<vtkMatrix4x4> frame;
  frame->DeepCopy(stored->GetMatrix());
  label->SetTransform(frame);
  label->KeepSourceFrameAcross(left);
  stored->SetMatrix(left);
  label->SetMeshReactionEnabled(true);
  // Marked only once reactions are back on, when points and frame agree again.
  label->GetMesh()->Modified();
}
