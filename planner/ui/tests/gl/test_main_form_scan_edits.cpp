// The brush sculpting of a mesh in the planner window: the sculpt target follows the mesh's
// life, finishing removes the painted cells in one undo step "Cut Scan" (none when nothing is
// painted), cancelling and inverting change only the labels; each renders the 3D view.

#include "Planner3DViewTest.h"
#include "TImplantVTK.h"
#include "TfrmMainForm.h"

#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPolyData.h>
#include <vtkTriangleFilter.h>

#include <memory>

namespace {

class MainFormScanEdits : public vltest::Planner3DViewTest {
 protected:
  void SetUp() override {
    host = std::make_unique<vltest::PlannerHost>(vltest::RampPlannerHost());
    OpenPlanner(*host, 900, 700);
    if (HasFatalFailure()) return;
    // A 4 x 4 grid of unit squares (25 points), two triangles per square.
    vtkNew<vtkPlaneSource> plane;
    plane->SetOrigin(0, 0, 0);
    plane->SetPoint1(4, 0, 0);
    plane->SetPoint2(0, 4, 0);
    plane->SetResolution(4, 4);
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputConnection(plane->GetOutputPort());
    triangles->Update();
    mesh = std::make_unique<TImplantVTK>(nullptr);
    mesh->SetPolyData(triangles->GetOutput());
  }
  void TearDown() override {
    mesh.reset();
    delete frmmainform;
  }

  std::unique_ptr<vltest::PlannerHost> host;
  std::unique_ptr<TImplantVTK> mesh;
};

TEST_F(MainFormScanEdits, FinishCancelAndInvertWorkOnTheTarget) {
  ASSERT_FALSE(HasFatalFailure());
  TfrmMainForm* form = frmmainform;
  EXPECT_EQ(form->GetSculptTarget(), nullptr);
  form->SetSculptTarget(mesh.get());
  EXPECT_EQ(form->GetSculptTarget(), mesh.get());
  const int opened = form->OpenedUndoSteps();
  int renders = presenter->GetRenderCount();

  // Nothing painted: nothing cut, no undo step.
  form->FinishObjectSculpting();
  EXPECT_EQ(form->OpenedUndoSteps(), opened);
  EXPECT_EQ(mesh->GetNumberOfCells(), 32);

  // Cancel clears what was painted.
  const double corner[3] = {0, 0, 0};
  mesh->MarkSculptSphere(corner, 1.5, 1);  // (0,0) (1,0) (0,1) (1,1)
  ASSERT_EQ(mesh->CountSculptLabels(1), 4);
  form->CancelObjectSculpting();
  EXPECT_EQ(mesh->CountSculptLabels(1), 0);
  EXPECT_GT(presenter->GetRenderCount(), renders);
  renders = presenter->GetRenderCount();

  // Invert: everything but the corner square's points is painted.
  mesh->MarkSculptSphere(corner, 1.5, 1);
  form->InvertObjectSculpting();
  EXPECT_EQ(mesh->CountSculptLabels(1), 21);
  EXPECT_GT(presenter->GetRenderCount(), renders);
  renders = presenter->GetRenderCount();

  // Finish: the triangles whose points are all painted (none of them in the corner square) go,
  // in one closed undo step; the labels are cleared.
  int kept = 0;
  vtkPolyData* before = mesh->GetPolyData();
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < before->GetNumberOfCells(); ++c) {
    before->GetCellPoints(c, ids);
    bool touchesCorner = false;
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) {
      double p[3];
      before->GetPoint(ids->GetId(k), p);
      touchesCorner = touchesCorner || (p[0] <= 1 && p[1] <= 1);
    }
    kept += touchesCorner ? 1 : 0;
  }
  ASSERT_GT(kept, 2);
  ASSERT_LT(kept, 32);
  form->FinishObjectSculpting();
  EXPECT_EQ(form->OpenedUndoSteps(), opened + 1);
  EXPECT_EQ(form->ClosedUndoSteps(), form->OpenedUndoSteps());
  EXPECT_EQ(mesh->GetNumberOfCells(), kept);
  EXPECT_EQ(mesh->CountSculptLabels(1), 0);
  EXPECT_GT(presenter->GetRenderCount(), renders);

  // Undo gives the cut triangles back, Redo takes them again, and neither reports a fault.
  {
    vltest::MessageRecorder boxes;
    form->Undo();
    EXPECT_EQ(mesh->GetNumberOfCells(), 32);
    form->Redo();
    EXPECT_EQ(mesh->GetNumberOfCells(), kept);
    EXPECT_TRUE(boxes.Messages().empty());
  }

  // The target clears itself when its mesh goes; the slots then do nothing.
  mesh.reset();
  EXPECT_EQ(form->GetSculptTarget(), nullptr);
  form->FinishObjectSculpting();
  form->CancelObjectSculpting();
  form->InvertObjectSculpting();
  EXPECT_EQ(form->OpenedUndoSteps(), opened + 1);
}

}  // namespace
