// The transform undo records: made before a move, undo puts the kept placement back and redo the
// moved one, as often as the history asks; a record made after the move swaps nothing visible;
// a part's record touches only the transform of its index; a visual object's record does
// nothing once the object is gone.
#include "DocumentTestObjects.h"
#include "TestSupport.h"
#include "xTransformUndo.h"

#include <gtest/gtest.h>

#include <vtkMatrix4x4.h>
#include <vtkTransform.h>

#include <memory>

namespace {

// A part with two transforms, as an abutment shrink body keeps them.
struct TwoTransformPart {
  vtkNew<vtkTransform> transforms[2];
  vtkTransform* GetTransform(int index) { return transforms[index]; }
  void SetTransform(vtkTransform* transform, int index) { transforms[index]->SetMatrix(transform->GetMatrix()); }
};

double X(vtkTransform* t) { return t->GetMatrix()->GetElement(0, 3); }

}  // namespace

TEST(TransformUndo, PartRecordSwapsTheTransformOfItsIndexOnly) {
  for (int index : {0, 1}) {
    SCOPED_TRACE(index);
    TwoTransformPart part;
    part.transforms[1 - index]->Translate(7, 0, 0);
    xTransformUndo<TwoTransformPart> record(&part, index);
    part.transforms[index]->Translate(3, 0, 0);  // the move
    for (int round = 0; round < 2; ++round) {
      record.Undo();
      EXPECT_EQ(X(part.transforms[index]), 0.0);
      record.Redo();
      EXPECT_EQ(X(part.transforms[index]), 3.0);
    }
    EXPECT_EQ(X(part.transforms[1 - index]), 7.0);

    xTransformUndo<TwoTransformPart> late(&part, index);  // made after the move
    late.Undo();
    EXPECT_EQ(X(part.transforms[index]), 3.0);
  }
}

TEST(TransformUndo, VisualObjectRecordSwapsItsPlacement) {
  vltest::App();
  auto object = std::make_unique<PlainObject>("pin", 33, 4);
  xVisualObjectTransformUndo record(object.get());
  vtkNew<vtkMatrix4x4> moved;
  moved->SetElement(1, 3, -2.5);
  object->SetTransform(moved);
  record.Undo();
  EXPECT_EQ(object->GetTransform()->GetMatrix()->GetElement(1, 3), 0.0);
  EXPECT_EQ(object->GetTransformInv()->GetMatrix()->GetElement(1, 3), 0.0);
  record.Redo();
  EXPECT_EQ(object->GetTransform()->GetMatrix()->GetElement(1, 3), -2.5);
  EXPECT_EQ(object->GetTransformInv()->GetMatrix()->GetElement(1, 3), 2.5);
  object.reset();
  record.Undo();  // the object is gone: nothing happens
}
