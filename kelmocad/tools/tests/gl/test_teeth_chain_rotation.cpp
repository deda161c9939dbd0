// The teeth chain tool's rotation handle: an Alt drag on an unlocked tooth opens it (and closes
// it there again), a ring lights under the pointer, dragging it turns the tooth in place about
// that axis in one undo step while the chain re-lays, and locking the tooth closes the handle.
#include "TeethChainScene.h"

#include "xTeethChainToothRotateWidget.h"
#include "xUndoManager.h"
#include "xUndoStack.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>

#include <cmath>

namespace teeth_chain_tool {
namespace {

constexpr int kAlt = 5, kCtrl = 3;

struct RotationScene : ChainScene {
  // Locks tooth k of chain 0 by a plain click on its handle.
  void Lock(int k) {
    const auto at = HandlePixel(0, k);
    Move(at);
    tool->OnLeftButtonDown(at[0], at[1], 0, scene.view);
    tool->OnLeftButtonUp(at[0], at[1], 0, scene.view);
  }
  // An Alt drag of a few pixels on tooth k of chain 0.
  void AltDrag(int k) {
    const auto c = tool->GetCentre(0, k);
    // Beside the centre: the edge-on rings of an open handle run through it.
    const auto at = scene.Pixel(c[0] + 1.5, c[1] + 1.5, kRadius);
    Move(at);
    tool->OnLeftButtonDown(at[0], at[1], kAlt, scene.view);
    Move({at[0] + 3, at[1]}, kAlt);
    tool->OnLeftButtonUp(at[0] + 3, at[1], kAlt, scene.view);
  }
  // The pixel of the point at angle degrees on ring `axis` of the open handle, in the handle's
  // frame as it was when `frame` was taken (the handle turns while its ring is dragged).
  std::array<int, 2> RingPixel(int axis, double degrees, vtkMatrix4x4* frame = nullptr) const {
    xTeethChainToothRotateWidget* handle = tool->GetRotationHandle();
    const double R = handle->GetRingRadius(), a = vtkMath::RadiansFromDegrees(degrees);
    double p[4] = {R * std::cos(a), R * std::sin(a), 0, 1};
    if (axis == 0) p[0] = 0, p[1] = R * std::cos(a), p[2] = R * std::sin(a);
    (frame ? frame : handle->GetHandleTransform()->GetMatrix())->MultiplyPoint(p, p);
    return scene.Pixel(p[0], p[1], p[2]);
  }
};

// The turn of a tooth's transform about one axis, in degrees.
double TurnAbout(vtkTransform* t, int axis) {
  vtkMatrix4x4* m = t->GetMatrix();
  const int i = (axis + 1) % 3, j = (axis + 2) % 3;
  return vtkMath::DegreesFromRadians(std::atan2(m->GetElement(j, i), m->GetElement(i, i)));
}

TEST(TeethChainRotation, AnAltDragOpensTheHandleOnTheToothAndClosesItThere) {
  RotationScene s;
  ASSERT_TRUE(s.Open());
  s.AltDrag(3);
  EXPECT_EQ(s.tool->GetRotationHandle(), nullptr) << "a chain without a lock lets the Alt drag pass";
  s.Lock(0);
  ASSERT_TRUE(s.tool->IsLocked(0, 0));
  const auto before = s.tool->GetCentre(0, 3);
  s.AltDrag(3);
  ASSERT_NE(s.tool->GetRotationHandle(), nullptr);
  EXPECT_EQ(s.tool->GetRotationHandle()->GetTooth(), s.teeth[0][3]);
  EXPECT_LT(Norm(s.tool->GetCentre(0, 3), before), 1e-9) << "the Alt drag moves nothing";
  EXPECT_TRUE(s.scene.view->GetRenderer()->HasViewProp(s.tool->GetRotationHandle()->GetRingActor(2)));

  s.AltDrag(2);
  ASSERT_NE(s.tool->GetRotationHandle(), nullptr);
  EXPECT_EQ(s.tool->GetRotationHandle()->GetTooth(), s.teeth[0][2]) << "another tooth takes the handle";
  vtkSmartPointer<vtkActor> ring = s.tool->GetRotationHandle()->GetRingActor(0);
  s.AltDrag(2);
  EXPECT_EQ(s.tool->GetRotationHandle(), nullptr) << "the same tooth closes it";
  EXPECT_FALSE(s.scene.view->GetRenderer()->HasViewProp(ring)) << "and its rings leave the view";

  s.AltDrag(2);
  ASSERT_NE(s.tool->GetRotationHandle(), nullptr);
  s.Lock(2);
  EXPECT_EQ(s.tool->GetRotationHandle(), nullptr) << "locking the tooth closes its handle";
}

// Hover lights a ring and leaving it gives its colour back; a modifier press does not turn.
TEST(TeethChainRotation, ARingLightsUnderThePointerAndAModifierPressDoesNotTurn) {
  RotationScene s;
  ASSERT_TRUE(s.Open());
  s.Lock(0);
  s.AltDrag(3);
  xTeethChainToothRotateWidget* handle = s.tool->GetRotationHandle();
  ASSERT_NE(handle, nullptr);
  const auto colour = [&] {
    double rgb[3];
    handle->GetRingActor(2)->GetProperty()->GetColor(rgb);
    return std::array<double, 3>{rgb[0], rgb[1], rgb[2]};
  };
  const auto on = s.RingPixel(2, 45);
  EXPECT_TRUE(s.Move(on));
  EXPECT_EQ(handle->GetHighlightedRing(), 2);
  EXPECT_EQ(colour(), (std::array<double, 3>{1, 1, 0}));
  EXPECT_EQ(s.tool->GetHoveredHandle(), -1) << "over a ring nothing else is hovered";
  EXPECT_FALSE(s.Move({on[0] + 200, on[1] + 200}));
  EXPECT_EQ(handle->GetHighlightedRing(), -1);
  EXPECT_EQ(colour(), (std::array<double, 3>{0, 0, 1}));

  EXPECT_TRUE(s.Move(on));
  const int groups = s.scene.runtime.undo->GetGroupCount();
  s.tool->OnLeftButtonDown(on[0], on[1], kCtrl, s.scene.view);
  EXPECT_FALSE(handle->IsRotating());
  EXPECT_EQ(handle->GetHighlightedRing(), -1) << "the ring loses its light";
  s.tool->OnLeftButtonUp(on[0], on[1], kCtrl, s.scene.view);
  EXPECT_EQ(s.scene.runtime.undo->GetGroupCount(), groups) << "no rotation, no step";
}

// Dragging the face-on z ring a quarter turn and the edge-on x ring (its start point from the
// pick, as a ray in the ring's plane meets it nowhere): the tooth turns in place about that axis
// by the angle swept, the handle turns with it, and one undo step takes it back.  On the edge-on
// ring the pick lands on the pick torus's surface, a tube radius (0.39) beyond the ring, so the
// pointer's 30 degrees along the ring's line sweep atan(1.82 / 3.54) = 27 degrees.
TEST(TeethChainRotation, DraggingARingTurnsTheToothInPlaceInOneUndoStep) {
  struct Case {
    int axis;
    double from, to, expected;
  };
  for (const Case& which : {Case{2, 45, 135, 90}, Case{0, 60, 90, 27.2}}) {
    SCOPED_TRACE(which.axis);
    RotationScene s;
    ASSERT_TRUE(s.Open());
    s.Lock(0);
    s.AltDrag(3);
    xTeethChainToothRotateWidget* handle = s.tool->GetRotationHandle();
    ASSERT_NE(handle, nullptr);
    const auto centre = s.tool->GetCentre(0, 3);
    const int groups = s.scene.runtime.undo->GetGroupCount();
    vtkNew<vtkMatrix4x4> frame;
    frame->DeepCopy(handle->GetHandleTransform()->GetMatrix());

    const auto start = s.RingPixel(which.axis, which.from, frame);
    ASSERT_TRUE(s.Move(start));
    ASSERT_EQ(handle->GetHighlightedRing(), which.axis);
    ASSERT_TRUE(s.tool->OnLeftButtonDown(start[0], start[1], 0, s.scene.view));
    EXPECT_TRUE(handle->IsRotating());
    const int steps = 9;
    for (int i = 1; i <= steps; ++i) {
      const double degrees = which.from + (which.to - which.from) * i / steps;
      // The edge-on ring is seen as a line: the pointer runs along it at the swept heights.
      const auto at = which.axis == 2 ? s.RingPixel(2, degrees, frame)
                                      : s.scene.Pixel(centre[0], centre[1] + handle->GetRingRadius() *
                                                                                 std::cos(vtkMath::RadiansFromDegrees(degrees)),
                                                      0);
      EXPECT_TRUE(s.Move(at));
    }
    const auto end = s.RingPixel(which.axis, which.to, frame);
    s.tool->OnLeftButtonUp(end[0], end[1], 0, s.scene.view);
    EXPECT_FALSE(handle->IsRotating());

    vtkTransform* pose = s.teeth[0][3]->GetTransform();
    EXPECT_NEAR(std::abs(TurnAbout(pose, which.axis)), which.expected, 2.0) << "the angle swept";
    EXPECT_LT(Norm(s.tool->GetCentre(0, 3), centre), 0.01) << "in place";
    vtkMatrix4x4* h = handle->GetHandleTransform()->GetMatrix();
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(h->GetElement(r, k), pose->GetMatrix()->GetElement(r, k), 1e-6) << "the handle turned with it";
    EXPECT_NEAR(s.tool->GetReferenceCentre(0, 3)[0], s.tool->GetCentre(0, 3)[0], 1e-9) << "the release committed";

    ASSERT_EQ(s.scene.runtime.undo->GetGroupCount(), groups + 1);
    EXPECT_EQ(s.scene.runtime.undo->GetGroup(groups)->GetName(), "Teeth Chain Transform");
    ASSERT_TRUE(s.scene.runtime.undo->Undo());
    EXPECT_NEAR(TurnAbout(s.teeth[0][3]->GetTransform(), which.axis), 0, 1e-6) << "undo turns it back";
  }
}

}  // namespace
}  // namespace teeth_chain_tool
