// The selection curve's points: all on one mesh, at most 256, the highlight following deletions,
// and an undo snapshot that brings the points back (and drops points of a destroyed mesh).

#include "TImplantVTK.h"
#include "TSelectionCurve3D.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vtkNew.h>
#include <vtkRenderer.h>

#include <memory>

namespace {

// Works on a bare renderer without a window or view services, so the renderer's actors are what
// the tests count.
class SelectionCurve3D : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    mesh = std::make_unique<TImplantVTK>(nullptr);
    other = std::make_unique<TImplantVTK>(nullptr);
    curve = std::make_unique<TSelectionCurve3D>(renderer, 0.5);
  }
  // The cell id is the point id plus 100, which keeps the two from being confused.
  bool Add(double x, vtkIdType id, TPolyObjectVTK* on) {
    const double p[3] = {x, 0, 0};
    return curve->AddPoint(p, id, id + 100, on);
  }

  // Declared before the curve and so destroyed after it, which lets the curve take its actors out
  // of a living renderer.
  vtkNew<vtkRenderer> renderer;
  std::unique_ptr<TImplantVTK> mesh;
  std::unique_ptr<TImplantVTK> other;
  std::unique_ptr<TSelectionCurve3D> curve;
};

TEST_F(SelectionCurve3D, PointsStayOnOneMeshAndStopAtTheLimit) {
  EXPECT_FALSE(Add(0, -1, mesh.get())) << "a missed pick";
  EXPECT_FALSE(Add(0, 1, nullptr));
  ASSERT_TRUE(Add(0, 1, mesh.get()));
  EXPECT_EQ(curve->GetMesh(), mesh.get());
  EXPECT_FALSE(Add(1, 2, other.get())) << "ids of another mesh mean nothing here";
  const double p[3] = {5, 0, 0};
  // Differs from the next call in the mesh alone, so nothing else can explain the refusal.
  EXPECT_FALSE(curve->MovePoint(0, p, 3, 4, other.get()));
  EXPECT_TRUE(curve->MovePoint(0, p, 3, 4, mesh.get()));
  EXPECT_EQ(curve->GetPoint(0).pointId, 3);
  EXPECT_EQ(curve->GetPoint(0).cellId, 4);
  while (curve->PointCount() < TSelectionCurve3D::kMaxPoints) ASSERT_TRUE(Add(2, 5, mesh.get()));
  // The loop above filled the curve with points of equal place and ids, so repeats are accepted
  // and it is the limit that refuses this one.
  EXPECT_FALSE(Add(3, 6, mesh.get()));
  EXPECT_EQ(curve->PointCount(), TSelectionCurve3D::kMaxPoints);
  // One actor per point and no further one for a line between them.
  EXPECT_EQ(renderer->GetActors()->GetNumberOfItems(), TSelectionCurve3D::kMaxPoints);
  curve.reset();
  EXPECT_EQ(renderer->GetActors()->GetNumberOfItems(), 0) << "the spheres leave with the curve";
}

TEST_F(SelectionCurve3D, HighlightFollowsDeletionsAndTheLastPointFreesTheMesh) {
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Add(i, i, mesh.get()));
  curve->Highlight(2);
  EXPECT_EQ(curve->GetPointColour(2), TSelectionCurve3D::kHighlightColour);
  EXPECT_EQ(curve->GetPointColour(0), TSelectionCurve3D::kPointColour);
  // The points above index 0 move down by one, and the highlight follows its point from 2 to 1.
  ASSERT_TRUE(curve->DeletePoint(0));
  EXPECT_EQ(curve->GetHighlighted(), 1);
  EXPECT_EQ(curve->GetPointColour(1), TSelectionCurve3D::kHighlightColour);
  // Removing the highlighted point clears the highlight instead of handing it to the remaining
  // one.
  ASSERT_TRUE(curve->DeletePoint(1));
  EXPECT_EQ(curve->GetHighlighted(), -1);
  // One point is left, so index 5 is outside and must change nothing.
  EXPECT_FALSE(curve->DeletePoint(5));
  ASSERT_TRUE(curve->DeletePoint(0));
  EXPECT_EQ(curve->GetMesh(), nullptr);
  EXPECT_TRUE(Add(0, 1, other.get())) << "an empty curve takes any mesh";
}

TEST_F(SelectionCurve3D, UndoSnapshotRestoresThePoints) {
  ASSERT_TRUE(Add(0, 1, mesh.get()));
  ASSERT_TRUE(Add(1, 2, mesh.get()));
  const int slot = curve->SaveUndoState(0);
  ASSERT_GE(slot, 0);
  ASSERT_TRUE(Add(2, 3, mesh.get()));
  ASSERT_EQ(curve->RestoreUndoState(slot), 1);
  ASSERT_EQ(curve->PointCount(), 2);
  EXPECT_EQ(curve->GetPoint(1).pointId, 2);
  // The sphere of the third point has to leave the renderer too, not just the point list.
  EXPECT_EQ(renderer->GetActors()->GetNumberOfItems(), 2);
  EXPECT_EQ(curve->RestoreUndoState((slot + 1) % TUndoObject::kUndoRingSize), 0)
      << "a slot never saved";

  // Points of a mesh destroyed since are dropped.
  mesh.reset();
  // The snapshot was found, hence 1, although none of its points could be used.
  EXPECT_EQ(curve->RestoreUndoState(slot), 1);
  EXPECT_EQ(curve->PointCount(), 0);
}

}  // namespace
