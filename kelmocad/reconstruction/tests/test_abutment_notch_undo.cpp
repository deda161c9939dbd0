// A notch's move through the undo history: the record, made before the move, keeps the notch's
// placement without changing it; undo and redo through the undo manager swap it with the moved
// one as often as asked; a record made after the move swaps nothing visible.  The notch has a
// single transform, whatever index the record carries.
#include "../../core/tests/CADRuntimeFixture.h"
#include "TestSupport.h"
#include "xAbutmentNotch.h"
#include "xTransformUndo.h"

#include <gtest/gtest.h>

#include <vtkMatrix4x4.h>
#include <vtkTransform.h>

namespace {

double Shift(const xAbutmentNotch& notch) { return notch.GetTransform()->GetMatrix()->GetElement(0, 3); }

void MoveBy(xAbutmentNotch& notch, double dx) {
  vtkNew<vtkMatrix4x4> moved;
  moved->DeepCopy(notch.GetTransform()->GetMatrix());
  moved->SetElement(0, 3, moved->GetElement(0, 3) + dx);
  ASSERT_TRUE(notch.SetTransformMatrix(moved));
}

}  // namespace

TEST(AbutmentNotchUndo, TheMoveSwapsBackAndForthThroughTheHistory) {
  vltest::App();
  CADRuntimeFixture runtime;
  for (int index : {0, 3}) {
    SCOPED_TRACE(index);
    xAbutmentNotch notch;
    MoveBy(notch, 1);
    runtime.undo->AddUndoGroup(&notch, new xTransformUndo<xAbutmentNotch>(&notch, index), "Move Notch", 0);
    EXPECT_EQ(Shift(notch), 1) << "making the record changes nothing";
    MoveBy(notch, 2);
    for (int round = 0; round < 2; ++round) {
      ASSERT_TRUE(runtime.undo->Undo());
      EXPECT_EQ(Shift(notch), 1);
      ASSERT_TRUE(runtime.undo->Redo());
      EXPECT_EQ(Shift(notch), 3);
    }
    xTransformUndo<xAbutmentNotch> late(&notch, index);  // made after the move
    late.Undo();
    EXPECT_EQ(Shift(notch), 3);
  }
}
