// Tool 6 moves the whole scene by one handle on a hidden disk at its centre: every object takes
// each step, the relative placement never changes, one undo restores everything, and an object
// that left the document is not moved.
#include "CADViewScene.h"

#include "xMeshLabelTransformWidget.h"
#include "xToolFactory.h"
#include "xTransformAllObjectsWidget.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <vtkMatrix4x4.h>
#include <vtkTransform.h>

namespace {

// Reads the x translation, element (0, 3) of the object's matrix; that is enough here because the
// drag below runs along world x.
double Tx(xVisualObject* object) { return object->GetTransform()->GetMatrix()->GetElement(0, 3); }

TEST(TransformAllObjects, TheHandleMovesEveryObjectTogetherAndOneUndoPutsThemBack) {
  CADViewScene scene;
  InstallToolFactory(scene.runtime.mode.get());
  // Together the boxes span x -20..20, y -5..24 and z -5..5, so their centre is (0, 9.5, 0). Only
  // the third box pulls y off zero, which shows that it was counted.
  const double a[6] = {-20, -10, -5, 5, -5, 5}, b[6] = {10, 20, -5, 5, -5, 5}, c[6] = {-2, 2, 20, 24, -2, 2};
  xMeshLabel* left = scene.Add(CADViewScene::BoxMesh(a), 0);
  xMeshLabel* right = scene.Add(CADViewScene::BoxMesh(b), 2);
  xMeshLabel* gone = scene.Add(CADViewScene::BoxMesh(c), 1);
  right->SetLocked(true);
  scene.Frame(45);
  ASSERT_TRUE(scene.runtime.mode->SetTool(6));
  auto* tool = dynamic_cast<xTransformAllObjectsWidget*>(scene.runtime.mode->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetTitle(), "Modify All Objects Placement");
  ASSERT_NE(tool->GetProxy(), nullptr);
  EXPECT_FALSE(tool->GetProxy()->IsVisible());
  double centre[3];
  tool->GetProxy()->GetWorldCenterD(centre);
  EXPECT_NEAR(centre[0], 0, 1e-6) << "the centre of every object's bounds";
  EXPECT_NEAR(centre[1], 9.5, 1e-6);
  tool->OnViewEvent(scene.view, 2);
  // Deleted after the tool has opened, so the centre checked above still includes this box and the
  // drag starts with one object fewer in the document.
  scene.runtime.document->DeleteObject(gone, true);
  scene.Render();

  double R, s;
  tool->GetProxy()->GetHandleRadiusAndScale(R, s);
  // The grab point lies on the +x side of the centre, 0.8 s beyond the handle radius R; the drag
  // ends 6 world units further along x.
  const auto cone = scene.Pixel(centre[0] + R + 0.8 * s, centre[1], centre[2]);
  const auto end = scene.Pixel(centre[0] + R + 0.8 * s + 6, centre[1], centre[2]);
  tool->OnMouseMove(cone[0], cone[1], cone[0], cone[1], 0, scene.view, nullptr);
  ASSERT_TRUE(tool->OnLeftButtonDown(cone[0], cone[1], 0, scene.view));
  tool->OnMouseMove(end[0], end[1], end[0], end[1], 0, scene.view, nullptr);
  tool->OnLeftButtonUp(end[0], end[1], 0, scene.view);
  // Half of the 6 units dragged, so pixel rounding cannot fail the check.
  EXPECT_GT(Tx(left), 3);
  EXPECT_DOUBLE_EQ(Tx(right), Tx(left)) << "a locked object moves with the others";
  EXPECT_DOUBLE_EQ(Tx(gone), 0) << "an object that left the document stays";

  ASSERT_TRUE(scene.runtime.undo->Undo());
  EXPECT_DOUBLE_EQ(Tx(left), 0);
  EXPECT_DOUBLE_EQ(Tx(right), 0);
  tool->GetProxy()->GetWorldCenterD(centre);
  EXPECT_NEAR(centre[0], 0, 1e-6) << "the handle's disk goes back with them";
  // The tool is ended before the redo, so the step has to be replayed without it; only the objects
  // are read after this.
  ASSERT_TRUE(scene.runtime.mode->SetTool(0));
  EXPECT_TRUE(scene.runtime.undo->Redo()) << "the objects' records outlive the tool";
  EXPECT_GT(Tx(left), 3);
}

}  // namespace
