// A notch's move through the undo history: the record, made before the move, keeps the notch's
// placement without changing it; undo and redo through the undo manager swap it with the moved
// one as often as asked; a record made after the move swaps nothing visible.  The notch has a
// single transform, whatever index the record carries.
#include "../../core/tests/CADRuntimeFixture.h"
#include "TestSupport.h"
#include "xAbutmentNotch.h"
#include "xAbutmentShrink.h"
#include "xMeshLabel.h"
#include "xTransformUndo.h"

#include <gtest/gtest.h>

#include <vtkMatrix4x4.h>
#include <vtkTransform.h>

#include <cmath>
#include <vector>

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

// A shrink has two transforms: index 0 places its work label, any other index its flat plane.
// A plane move taken back and forth through the history leaves the label where it is, and the
// other way round; every swap tells the shrink's owner which transform moved.
TEST(AbutmentShrinkUndo, EachIndexSwapsItsOwnTransformThroughTheHistory) {
  vltest::App();
  CADRuntimeFixture runtime;
  const auto shiftOf = [](vtkTransform* t) { return t->GetMatrix()->GetElement(0, 3); };
  for (int index : {0, xAbutmentShrink::kPlaneTransform}) {
    SCOPED_TRACE(index);
    xAbutmentShrink shrink;
    std::vector<int> told;
    shrink.SetChangeCallback([&](int moved) { told.push_back(moved); });
    vtkTransform* moved = shrink.GetTransform(index);
    vtkTransform* other = shrink.GetTransform(1 - index);
    ASSERT_NE(moved, other);
    runtime.undo->AddUndoGroup(&shrink, new xTransformUndo<xAbutmentShrink>(&shrink, index), "Flat Plane", 2);
    EXPECT_TRUE(told.empty()) << "making the record moves nothing";
    vtkNew<vtkTransform> step;
    step->Translate(4, 0, 0);
    shrink.SetTransform(step, index);
    for (int round = 0; round < 2; ++round) {
      ASSERT_TRUE(runtime.undo->Undo());
      EXPECT_EQ(shiftOf(shrink.GetTransform(index)), 0);
      ASSERT_TRUE(runtime.undo->Redo());
      EXPECT_EQ(shiftOf(shrink.GetTransform(index)), 4);
    }
    EXPECT_EQ(shiftOf(other), 0) << "the other transform stays";
    EXPECT_EQ(told, std::vector<int>(5, index));
    if (index == 0) {
      EXPECT_EQ(shrink.GetWorkLabel()->GetTransformInv()->GetMatrix()->GetElement(0, 3), -4)
          << "the label's inverse follows";
    }
    vtkNew<vtkTransform> broken;
    vtkNew<vtkMatrix4x4> nan;
    nan->SetElement(0, 3, std::nan(""));
    broken->SetMatrix(nan);
    shrink.SetTransform(broken, index);
    shrink.SetTransform(nullptr, index);
    EXPECT_EQ(shiftOf(shrink.GetTransform(index)), 4) << "a transform that is not finite is refused";
  }
  EXPECT_EQ(runtime.undo->GetGroupCount(), 0) << "the records left with their shrinks";
}
