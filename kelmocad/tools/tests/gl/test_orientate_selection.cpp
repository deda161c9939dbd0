// Tool 24, "Orientate": one band facing the camera per selected unlocked mesh; dragging a band
// turns that mesh's frame alone, the release gives it the frame in one "Orientation" step while
// the mesh stays where it is in the world, and the handles follow the selection and the locks.
#include "CADViewScene.h"

#include "xMeshLabelOrientateWidget.h"
#include "xOrientateSelectionWidget.h"
#include "xToolFactory.h"
#include "xVisualObjectUndo.h"
#include "xUndoManager.h"
#include "xUndoStack.h"

#include <gtest/gtest.h>

#include <vtkCamera.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

#include <cmath>

namespace {

// A mesh point in the world.
std::array<double, 3> WorldPoint(xMeshLabel* label, vtkIdType id) {
  std::array<double, 3> p;
  label->GetMesh()->GetPoint(id, p.data());
  // Mesh points are stored in the label's own frame, so a world position depends on both the
  // points and the transform. Comparing it before and after a drag shows whether the two changed
  // in step.
  label->GetTransform()->TransformPoint(p.data(), p.data());
  return p;
}

// Reads the angle from the first column, which is (cos t, sin t) for a turn by t about z. It holds
// only for turns about z, which is what a drag gives while the view looks down -z; the result lies
// between -180 and 180 degrees.
double TurnAboutZ(vtkMatrix4x4* m) { return vtkMath::DegreesFromRadians(std::atan2(m->GetElement(1, 0), m->GetElement(0, 0))); }

// Shared setup for the tests: three boxes apart from each other, all selected, with the locked one
// in the middle of the selection order so that skipping it shows in the handle indices. The label
// and tool pointers are borrowed from the scene, and tool stays null until Open() succeeds, so
// each test asserts Open() first.
struct OrientateScene {
  CADViewScene scene;
  xMeshLabel* a = nullptr;
  xMeshLabel* b = nullptr;
  xMeshLabel* locked = nullptr;
  xOrientateSelectionWidget* tool = nullptr;

  OrientateScene() {
    InstallToolFactory(scene.runtime.mode.get());
    const double boxA[6] = {10, 20, -5, 5, -5, 5}, boxB[6] = {-20, -10, -5, 5, -5, 5}, boxC[6] = {-5, 5, 15, 25, -5, 5};
    a = scene.Add(CADViewScene::BoxMesh(boxA), 2);
    b = scene.Add(CADViewScene::BoxMesh(boxB), 2);
    locked = scene.Add(CADViewScene::BoxMesh(boxC), 2);
    locked->SetLocked(true);
    scene.runtime.document->SetSelection({a, locked, b}, nullptr, false);
    scene.Frame(45);
  }
  bool Open() {
    if (!scene.runtime.mode->SetTool(24)) return false;
    tool = dynamic_cast<xOrientateSelectionWidget*>(scene.runtime.mode->GetActiveWidget());
    if (!tool) return false;
    // The view event is passed on by hand and a frame rendered before a test turns handle
    // positions into pixels.
    tool->OnViewEvent(scene.view, 2);
    scene.Render();
    return true;
  }
  // The pixel at angle degrees on the middle line of handle h's band (the view looks down -z).
  std::array<int, 2> BandPixel(const xMeshLabelOrientateWidget& h, double degrees) const {
    // With a radius of 10 and a scale of 2 this gives r = 9.5. Angle 0 lies on the +x side of the
    // centre and 90 on the +y side.
    const double r = h.GetRadius() - 0.25 * h.GetScale(), t = vtkMath::RadiansFromDegrees(degrees);
    const double* c = h.GetCentre();
    return scene.Pixel(c[0] + r * std::cos(t), c[1] + r * std::sin(t), c[2]);
  }
  // Both pixel pairs are the same point. The result is the tool's own answer, true when the move
  // met a band or continued a drag.
  bool Move(const std::array<int, 2>& at) { return tool->OnMouseMove(at[0], at[1], at[0], at[1], 0, scene.view, nullptr); }
};

TEST(OrientateSelection, HandlesFollowTheSelectionAndTheLocks) {
  OrientateScene s;
  ASSERT_TRUE(s.Open());
  EXPECT_EQ(s.tool->GetTitle(), "Orientate");
  ASSERT_EQ(s.tool->GetHandles().size(), 2u) << "the locked mesh gets none";
  EXPECT_EQ(s.tool->GetHandles()[0]->GetLabel(), s.a) << "selection order";
  EXPECT_EQ(s.tool->GetHandles()[1]->GetLabel(), s.b);
  EXPECT_TRUE(s.scene.view->GetRenderer(true)->HasViewProp(s.tool->GetHandles()[0]->GetRingActor())) << "the band on the overlay";
  // Locked as the object menu locks it: an undoable property change.
  s.scene.runtime.undo->AddUndoGroup(s.b, new xVisualObjectLockedUndo(s.b, true), "Locked", 0);
  ASSERT_EQ(s.tool->GetHandles().size(), 1u) << "locking removes its handle at once";
  s.scene.runtime.document->SetSelection({s.b}, nullptr, false);
  EXPECT_TRUE(s.tool->GetHandles().empty());

  // The band keeps facing the camera as the view turns.
  s.scene.runtime.document->SetSelection({s.a}, nullptr, false);
  ASSERT_EQ(s.tool->GetHandles().size(), 1u);
  // Taken only now, because the selection changes above emptied the handle list and an earlier
  // reference would not have survived that.
  xMeshLabelOrientateWidget& h = *s.tool->GetHandles()[0];
  s.scene.view->GetCamera()->Azimuth(40);
  s.scene.view->GetCamera()->Elevation(25);
  // Nothing renders here, so the handle is told of the camera change directly.
  h.OnActiveCameraChanged(nullptr, s.scene.view);
  double normal[3] = {0, 0, 1}, projection[3];
  h.GetRingTransform()->TransformNormal(normal, normal);
  s.scene.view->GetCamera()->GetDirectionOfProjection(projection);
  // Both vectors have unit length, so 1 means the same direction and -1 would mean the band's
  // back. A band left in its old pose would give cos 40 x cos 25, about 0.69.
  EXPECT_NEAR(vtkMath::Dot(normal, projection), 1.0, 1e-9);
}

TEST(OrientateSelection, ADragTurnsOneFrameAndTheReleaseKeepsTheMeshInPlaceInOneStep) {
  OrientateScene s;
  ASSERT_TRUE(s.Open());
  ASSERT_EQ(s.tool->GetHandles().size(), 2u);
  xMeshLabelOrientateWidget& h = *s.tool->GetHandles()[0];
  const auto corner = WorldPoint(s.a, 0);
  // The later counts are relative to this one: the click files group index groups, the drag groups
  // + 1.
  const int groups = s.scene.runtime.undo->GetGroupCount();

  EXPECT_FALSE(s.Move(s.scene.Pixel(h.GetCentre()[0], h.GetCentre()[1], 0))) << "the centre is off the band";
  const auto start = s.BandPixel(h, 0);
  ASSERT_TRUE(s.Move(start));
  EXPECT_TRUE(h.IsRingHovered());
  // A click without a move still files a step, with the frame unchanged.
  s.tool->OnLeftButtonDown(start[0], start[1], 0, s.scene.view);
  s.tool->OnLeftButtonUp(start[0], start[1], 0, s.scene.view);
  ASSERT_EQ(s.scene.runtime.undo->GetGroupCount(), groups + 1);
  EXPECT_NEAR(TurnAboutZ(s.a->GetTransform()->GetMatrix()), 0, 1e-9);

  ASSERT_TRUE(s.Move(start));
  s.tool->OnLeftButtonDown(start[0], start[1], 0, s.scene.view);
  // The drag goes in six steps of 10 degrees, so the frame has to add up or follow the moves to
  // reach 60.
  for (int degrees = 10; degrees <= 60; degrees += 10) EXPECT_TRUE(s.Move(s.BandPixel(h, degrees)));
  // The tolerance is wide because the pointer positions are whole pixels, so the angle reached is
  // only close to 60.
  EXPECT_NEAR(TurnAboutZ(h.GetFrame()->GetMatrix()), 60, 1.5) << "the shown frame turns";
  EXPECT_NEAR(TurnAboutZ(s.a->GetTransform()->GetMatrix()), 0, 1e-9) << "the mesh waits for the release";
  double x[3] = {0, 0, 0};
  h.GetArrowTransform(0)->TransformPoint(x, x);
  // At 60 degrees the arrow's rise over its run is about 1.7, well above 0.5; an arrow still
  // pointing along x would have no rise and fail.
  EXPECT_GT(x[1] - h.GetCentre()[1], 0.5 * (x[0] - h.GetCentre()[0])) << "the x arrow turned with it";
  const auto end = s.BandPixel(h, 60);
  // Released on the pixel of the last move, so the release itself adds no turn.
  s.tool->OnLeftButtonUp(end[0], end[1], 0, s.scene.view);

  EXPECT_NEAR(TurnAboutZ(s.a->GetTransform()->GetMatrix()), 60, 1.5) << "the label takes the frame";
  const auto after = WorldPoint(s.a, 0);
  // Turning the transform alone would swing this corner around, so an unchanged world position
  // means that the mesh points were turned back by the same amount.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(after[k], corner[k], 1e-6) << "and stays where it is";
  EXPECT_NEAR(TurnAboutZ(s.b->GetTransform()->GetMatrix()), 0, 1e-12) << "the other mesh is untouched";
  ASSERT_EQ(s.scene.runtime.undo->GetGroupCount(), groups + 2);
  EXPECT_EQ(s.scene.runtime.undo->GetGroup(groups + 1)->GetName(), "Orientation");

  // One undo has to restore the transform and the points together; bringing back only one of them
  // would move the corner. The step from the plain click stays in the history.
  ASSERT_TRUE(s.scene.runtime.undo->Undo());
  EXPECT_NEAR(TurnAboutZ(s.a->GetTransform()->GetMatrix()), 0, 1e-9) << "undo gives the old frame back";
  const auto undone = WorldPoint(s.a, 0);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(undone[k], corner[k], 1e-6);
}

}  // namespace
