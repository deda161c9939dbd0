// Tool 21: previews of the selected meshes follow the mirror plane; "Mirror" adds reflected,
// outward-facing copies named "<name>- Mirror" in one undo step and ends the tool.
#include "CADViewScene.h"

#include "TestSupport.h"
#include "xAuxiliaryMeshLabel.h"
#include "xMirrorSelectionWidget.h"
#include "xSignedVolume.h"
#include "xToolFactory.h"
#include "xUndoManager.h"
#include "xUndoStack.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkPoints.h>
#include <vtkTransform.h>

namespace {

// The tool works on the selection, so the test builds one with an unlocked and a locked box and
// checks that both place the plane while only the unlocked one is previewed and copied. The
// plane's transform drives everything after that: moving it changes the mirror transform, and
// Mirror() uses that for the copy. Undo then has to take back the copy and the selection change
// together.
TEST(MirrorSelection, PreviewsFollowThePlaneAndMirrorAddsOutwardCopiesInOneStep) {
  CADViewScene scene;
  InstallToolFactory(scene.runtime.mode.get());
  const double a[6] = {10, 20, -5, 5, -5, 5}, b[6] = {-20, -10, -5, 5, -5, 5};
  xMeshLabel* tooth = scene.Add(CADViewScene::BoxMesh(a), 2);
  xMeshLabel* locked = scene.Add(CADViewScene::BoxMesh(b), 2);
  locked->SetLocked(true);
  tooth->SetColor({0.2f, 0.4f, 0.6f, 1.f});
  scene.runtime.document->SetSelection({tooth, locked}, nullptr, false);
  scene.Frame(45);
  ASSERT_TRUE(scene.runtime.mode->SetTool(21));
  auto* tool = dynamic_cast<xMirrorSelectionWidget*>(scene.runtime.mode->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetTitle(), "Mirror");
  double p0[3] = {0, 0, 0}, n[3] = {0, 0, 1};
  tool->GetPlane()->GetTransform()->TransformPoint(p0, p0);
  tool->GetPlane()->GetTransform()->TransformNormal(n, n);
  // The locked box still counts for the centre: the two span x -20 to 20, giving 0, while the
  // unlocked one alone would give 15.
  EXPECT_NEAR(p0[0], 0, 1e-9) << "through the centre of the selection";
  // The sign is left open, since a plane facing -x mirrors the same way as one facing +x.
  EXPECT_NEAR(std::abs(n[0]), 1, 1e-9) << "facing x";
  ASSERT_EQ(tool->GetPreviews().size(), 1u) << "a locked mesh gets no preview";

  // The plane moved to x = 5: the preview follows at once.
  vtkNew<vtkTransform> moved;
  // PostMultiply applies the turn first and the shift second. In the default order the shift would
  // be turned too, ending at (0, 0, -5), and the plane would still pass through x = 0.
  moved->PostMultiply();
  moved->RotateWXYZ(90, 0, 1, 0);
  moved->Translate(5, 0, 0);
  tool->GetPlane()->SetTransform(moved->GetMatrix());
  double probe[3] = {15, 0, 0};
  vtkNew<vtkTransform> m;
  tool->GetMirrorTransform(m);
  m->TransformPoint(probe, probe);
  EXPECT_NEAR(probe[0], -5, 1e-9) << "15 reflected across x = 5";
  double det = m->GetMatrix()->Determinant();
  // A reflection has determinant -1 and so reverses the winding of triangles, which is why the
  // copy's facing is checked below.
  EXPECT_NEAR(det, -1, 1e-9);

  tool->Mirror();
  vltest::Settle();
  EXPECT_EQ(scene.runtime.mode->GetToolId(), 0) << "Mirror ends the tool";
  const auto& objects = scene.runtime.document->GetObjects();
  ASSERT_EQ(objects.size(), 3u);
  auto* copy = dynamic_cast<xMeshLabel*>(objects.back().get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetName(), "Object- Mirror");
  EXPECT_EQ(copy->GetKind(), 2);
  EXPECT_EQ(copy->GetColor(), tooth->GetColor());
  double bounds[6];
  copy->GetMesh()->GetBounds(bounds);
  // The tooth's x range 10 to 20 maps by 10 - x to 0 and -10, so the ends swap.
  EXPECT_NEAR(bounds[0], -10, 1e-6);
  EXPECT_NEAR(bounds[1], 0, 1e-6);
  // The box is 10 x 10 x 10, so its volume is +1000 when facing outward and -1000 when its
  // triangles keep the reversed winding.
  EXPECT_GT(SignedVolume(copy->GetMesh()), 999.0) << "faces outward again";
  EXPECT_NEAR(SignedVolume(copy->GetMesh()), SignedVolume(tooth->GetMesh()), 1e-6);
  ASSERT_EQ(scene.runtime.document->GetSelection().size(), 1u);
  EXPECT_EQ(scene.runtime.document->GetSelection().front(), copy);

  ASSERT_GT(scene.runtime.undo->GetGroupCount(), 0);
  EXPECT_EQ(scene.runtime.undo->GetGroup(scene.runtime.undo->GetGroupCount() - 1)->GetName(), "Mirror");
  ASSERT_TRUE(scene.runtime.undo->Undo());
  EXPECT_EQ(scene.runtime.document->GetObjects().size(), 2u);
  EXPECT_EQ(scene.runtime.document->GetSelection().size(), 2u) << "the former selection is back";
}

TEST(MirrorSelection, WithNothingSelectedThePlaneStandsAmongAllAndMirrorOnlyCloses) {
  CADViewScene scene;
  InstallToolFactory(scene.runtime.mode.get());
  const double a[6] = {10, 20, -5, 5, -5, 5}, b[6] = {30, 40, -5, 5, -5, 5};
  scene.Add(CADViewScene::BoxMesh(a), 2);
  scene.Add(CADViewScene::BoxMesh(b), 0);
  scene.Frame(45);
  ASSERT_TRUE(scene.runtime.mode->SetTool(21));
  auto* tool = dynamic_cast<xMirrorSelectionWidget*>(scene.runtime.mode->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  double p0[3] = {0, 0, 0};
  tool->GetPlane()->GetTransform()->TransformPoint(p0, p0);
  // The boxes span x 10 to 40 together, so the middle is 25; the box of kind 0 counts as well.
  EXPECT_NEAR(p0[0], 25, 1e-9);
  EXPECT_TRUE(tool->GetPreviews().empty());
  // Counted with the tool already open, so only groups that Mirror() adds can raise the number.
  const int groups = scene.runtime.undo->GetGroupCount();
  tool->Mirror();
  vltest::Settle();
  EXPECT_EQ(scene.runtime.mode->GetToolId(), 0);
  EXPECT_EQ(scene.runtime.document->GetObjects().size(), 2u);
  EXPECT_LE(scene.runtime.undo->GetGroupCount(), groups) << "no empty group";
}

}  // namespace
