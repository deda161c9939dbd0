#pragma once
// xTransformUndo<Part>: takes back a move of one transform of a part (an abutment's notch or
// the body of an abutment shrink): made before the move, it keeps a copy of the transform of
// `index`; undo and redo swap the kept matrix with the part's current one.  The part is not
// owned and must outlive the record.  Part provides GetTransform(int index) -> vtkTransform*
// and SetTransform(vtkTransform*, int index) (a part with a single transform ignores the index).
// The records announce nothing.
//
// xVisualObjectTransformUndo is the same for a visual object's own transform.
//
// @warning GUI thread only.

#include "xUndoData.h"
#include "xVisualObject.h"

#include <QPointer>

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

template <class Part>
class xTransformUndo : public xUndoData {
 public:
  xTransformUndo(Part* part, int index) : part(part), index(index) {
    kept->SetMatrix(part->GetTransform(index)->GetMatrix());
  }
  void Undo() override {
    vtkNew<vtkMatrix4x4> current;
    current->DeepCopy(part->GetTransform(index)->GetMatrix());
    part->SetTransform(kept, index);
    kept->Identity();
    kept->Concatenate(current);
  }
  void Redo() override { Undo(); }

 private:
  Part* part;
  vtkNew<vtkTransform> kept;
  int index;
};

class xVisualObjectTransformUndo : public xUndoData {
 public:
  explicit xVisualObjectTransformUndo(xVisualObject* object) : object(object) {
    kept->SetMatrix(object->GetTransform()->GetMatrix());
  }
  // Nothing once the object is gone.
  void Undo() override {
    if (!object) return;
    vtkNew<vtkMatrix4x4> current;
    current->DeepCopy(object->GetTransform()->GetMatrix());
    object->SetTransform(kept->GetMatrix());
    kept->Identity();
    kept->Concatenate(current);
  }
  void Redo() override { Undo(); }

 private:
  QPointer<xVisualObject> object;
  vtkNew<vtkTransform> kept;
};
