// The slot-origin handle of the pillar set-up tool in a CAD 3D view: hovering picks it, a drag
// slides the slot along the pillar axis (the nearest points of the axis and the cursor's view
// line, as vtkLine::DistanceBetweenLines finds them), with Shift it follows the cursor in the view
// plane, with Ctrl it does nothing; one undo puts back handle and slot; the label sits half the
// font size below the projected origin and follows the camera without moving the handle.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "../PillarReconstructionFixture.h"

#include "TestSupport.h"
#include "x3DPointsRepresentation.h"
#include "x3DViewWidget.h"
#include "xILProvisionalPillarSpacerSetupWidget.h"
#include "xToolFactory.h"
#include "xViewLayout.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <vtkCamera.h>
#include <vtkCoordinate.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkLine.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkPlane.h>
#include <vtkRenderer.h>
#include <vtkTextActor.h>
#include <vtkTransform.h>

#include <array>
#include <memory>

namespace {

using Vec = std::array<double, 3>;

// The pick tool of the test: the cursor's world point is whatever the test puts there.
struct CursorPick : xWidget {
  Vec at{0, 0, 0};
  void GetPickPosition(double out[3]) const override {
    for (int i = 0; i < 3; ++i) out[i] = at[size_t(i)];
  }
};

struct SlotScene {
  explicit SlotScene(int toolId = 63) {
    xViewWidget::SetDefaultDepthPeeling(false);
    host.resize(600, 500);
    layout = std::make_unique<xViewLayout>(0, &host);
    *GetViewLayoutSlot() = layout.get();
    layout->SetLayoutType(0, false, nullptr);
    layout->SetViewport(0, 0, 600, 500);
    host.show();
    vltest::Settle();
    view = layout->GetView(0);
    auto pick = std::make_unique<CursorPick>();
    cursor = pick.get();
    runtime.mode->SetPickWidget(std::move(pick));
    // An oblique parallel view, so that neither drag is trivial.
    vtkMath::Normalize(direction.data());
    vtkCamera* camera = view->GetCamera();
    camera->SetFocalPoint(10, 0, 0);
    camera->SetPosition(10 - 60 * direction[0], -60 * direction[1], -60 * direction[2]);
    camera->SetViewUp(0, 0, 1);
    camera->SetParallelScale(15);
    bag = fixture.Bag();
    std::unique_ptr<xWidget> widget;
    xToolFactory().BuildTool(toolId, bag.get(), widget);
    tool.reset(dynamic_cast<xILProvisionalPillarSpacerSetupWidget*>(widget.release()));
    tool->OnViewEvent(view, 0);
    tool->SelectTooth(fixture.Tooth(1));
    Render();
  }
  ~SlotScene() {
    tool.reset();
    runtime.mode->ReleaseTools();
    *GetViewLayoutSlot() = nullptr;
    layout.reset();
  }
  void Render() {
    view->GetRenderer()->ResetCameraClippingRange(-30, 40, -30, 30, -30, 30);
    view->GetRenderWindow()->Render();
  }
  Vec Handle() const {
    Vec p;
    tool->GetHandle()->GetWorldPoint(0, p.data());
    return p;
  }
  Vec SlotOrigin() const {
    const double zero[3] = {0, 0, 0};
    Vec p;
    fixture.Pillar(1)->GetTotalTransform()->TransformPoint(zero, p.data());
    return p;
  }
  // Press on the handle, then move the cursor to each point; returns whether the press was taken.
  bool Drag(const Vec& to, int modifiers) {
    cursor->at = Handle();
    tool->OnMouseMove(0, 0, 0, 0, 0, view, nullptr);
    const bool taken = tool->OnLeftButtonDown(0, 0, modifiers, view);
    cursor->at = to;
    tool->OnMouseMove(0, 0, 0, 0, modifiers, view, nullptr);
    tool->OnLeftButtonUp(0, 0, modifiers, view);
    return taken;
  }

  struct Application {
    Application() { vltest::App(); }
  } application;  // before the first widget
  CADRuntimeFixture runtime;
  PillarReconstructionFixture fixture;
  QWidget host;
  std::unique_ptr<xViewLayout> layout;
  xViewWidget* view = nullptr;
  CursorPick* cursor = nullptr;
  Vec direction{1, 2, -0.7};
  std::unique_ptr<xObject> bag;
  std::unique_ptr<xILProvisionalPillarSpacerSetupWidget> tool;
};

void ExpectNear(const Vec& a, const Vec& b, double tolerance, const char* what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[size_t(i)], b[size_t(i)], tolerance) << what << " [" << i << "]";
}

TEST(PillarSlotDrag, TheHandleSitsOnTheSlotOriginAndHighlightsUnderTheCursor) {
  SlotScene s;
  ASSERT_EQ(s.tool->GetHandle()->GetNumberOfPoints(), 1);
  ExpectNear(s.Handle(), {10, 0, 0}, 1e-6, "on pillar 1's slot origin");
  // Anywhere along the view line through the handle picks it; beside it does not.
  s.cursor->at = {10 + 8 * s.direction[0], 8 * s.direction[1], 8 * s.direction[2]};
  EXPECT_TRUE(s.tool->OnMouseMove(0, 0, 0, 0, 0, s.view, nullptr));
  EXPECT_TRUE(s.tool->GetHandle()->IsHighlighted(0));
  s.cursor->at = {13, 0, 0};
  EXPECT_FALSE(s.tool->OnMouseMove(0, 0, 0, 0, 0, s.view, nullptr));
  EXPECT_FALSE(s.tool->GetHandle()->IsHighlighted(0));
  EXPECT_FALSE(s.tool->OnLeftButtonDown(0, 0, 0, s.view)) << "a press beside the handle is left to others";
  s.tool->OnLeftButtonUp(0, 0, 0, s.view);
  // Outside the 3D view nothing is used.
  s.cursor->at = s.Handle();
  EXPECT_FALSE(s.tool->OnMouseMove(0, 0, 0, 0, 0, s.layout->GetView(1), nullptr));
}

TEST(PillarSlotDrag, DragsFollowTheAxisTheViewPlaneOrNothing) {
  const Vec to{12.5, -3, 4};
  const struct {
    int modifiers;
    const char* name;
  } cases[] = {{0, "along the axis"}, {1, "Shift: in the view plane"}, {3, "Ctrl: nothing"}, {4, "Ctrl+Shift: nothing"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SlotScene s;
    const Vec start = s.Handle();
    double body[16];
    vtkMatrix4x4::DeepCopy(body, s.fixture.Pillar(1)->GetTransform()->GetMatrix());
    const bool taken = s.Drag(to, c.modifiers);
    Vec expected = start;
    if (c.modifiers == 0) {
      // The axis line through the handle and the cursor's view line, closest points.
      double a1[3] = {start[0], start[1], start[2] + 1};
      double m1[3] = {to[0] + s.direction[0], to[1] + s.direction[1], to[2] + s.direction[2]};
      double onAxis[3], onView[3], t1, t2;
      vtkLine::DistanceBetweenLines(const_cast<double*>(start.data()), a1, const_cast<double*>(to.data()), m1, onAxis,
                                    onView, t1, t2);
      expected = {onAxis[0], onAxis[1], onAxis[2]};
      EXPECT_NEAR(expected[0], start[0], 1e-9) << "a pure axis move";
    } else if (c.modifiers == 1) {
      double projected[3];
      vtkPlane::ProjectPoint(to.data(), start.data(), s.direction.data(), projected);
      expected = {projected[0], projected[1], projected[2]};
    }
    if (c.modifiers < 2) {
      EXPECT_GT(vtkMath::Distance2BetweenPoints(expected.data(), start.data()), 0.25) << "a real move";
    }
    EXPECT_EQ(taken, c.modifiers < 2);
    ExpectNear(s.Handle(), expected, 2e-4, "the handle");
    ExpectNear(s.SlotOrigin(), expected, 2e-4, "the slot");
    double after[16];
    vtkMatrix4x4::DeepCopy(after, s.fixture.Pillar(1)->GetTransform()->GetMatrix());
    for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], body[i]) << "the body stays";
    EXPECT_EQ(s.fixture.Regenerations(), 0) << "no value changed";
  }
}

TEST(PillarSlotDrag, OneUndoPutsBackHandleAndSlot) {
  SlotScene s;
  const int groups = s.runtime.undo->GetGroupCount();
  ASSERT_TRUE(s.Drag({12, 1, 5}, 1));
  ASSERT_EQ(s.runtime.undo->GetGroupCount(), groups + 1) << "one step for the whole drag";
  const Vec moved = s.Handle();
  ASSERT_GT(vtkMath::Distance2BetweenPoints(moved.data(), std::array<double, 3>{10, 0, 0}.data()), 1.0);
  ASSERT_TRUE(s.runtime.undo->Undo());
  ExpectNear(s.Handle(), {10, 0, 0}, 1e-5, "handle back");
  ExpectNear(s.SlotOrigin(), {10, 0, 0}, 1e-9, "slot back");
  ASSERT_TRUE(s.runtime.undo->Redo());
  ExpectNear(s.Handle(), moved, 1e-5, "handle again");
  ExpectNear(s.SlotOrigin(), moved, 1e-5, "slot again");

  // "Origin Reset" and its undo: the dragged offset comes back, the handle with it.
  s.tool->GetInclinedParams()->InvokeResetOrigin();
  ExpectNear(s.Handle(), {10, 0, 0}, 1e-5, "reset handle");
  ASSERT_TRUE(s.runtime.undo->Undo());
  ExpectNear(s.SlotOrigin(), moved, 1e-5, "the earlier offset");
  ExpectNear(s.Handle(), moved, 1e-5, "the handle on it");

  // Another tooth: the handle's steps leave the history, the slot keeps its place.
  s.tool->SelectTooth(s.fixture.Tooth(2));
  ExpectNear(s.Handle(), {20, 0, 0}, 1e-6, "on pillar 2");
  ExpectNear(s.SlotOrigin(), moved, 1e-5, "pillar 1 keeps the move");
}

TEST(PillarSlotDrag, TheLabelSitsBelowTheOriginAndFollowsTheCamera) {
  SlotScene s;
  vtkTextActor* label = s.tool->GetLabel().GetActor();
  EXPECT_STREQ(label->GetInput(), "15");
  EXPECT_EQ(s.view->GetRenderer(true)->HasViewProp(label), 1) << "in the overlay";
  const auto expectPlaced = [&] {
    vtkNew<vtkCoordinate> c;
    c->SetCoordinateSystemToWorld();
    c->SetValue(10, 0, 0);
    const double* d = c->GetComputedDoubleDisplayValue(s.view->GetRenderer());
    const int* at = label->GetPositionCoordinate()->GetComputedDisplayValue(s.view->GetRenderer());
    EXPECT_NEAR(at[0], d[0], 1.0);
    EXPECT_NEAR(at[1], d[1] - 12, 1.0);
  };
  expectPlaced();
  const Vec handle = s.Handle();
  s.view->GetCamera()->Azimuth(40);
  s.view->GetCamera()->Zoom(1.3);
  s.Render();
  expectPlaced();
  ExpectNear(s.Handle(), handle, 0, "the handle did not move");
}

// Tool 64 has no current pillar: its handle marks the spacer, and nothing drags it.
TEST(PillarSlotDrag, TheSpacerToolDragsNothing) {
  SlotScene s(64);
  ASSERT_EQ(s.tool->GetHandle()->GetNumberOfPoints(), 1);
  ExpectNear(s.Handle(), {10, 0, 0}, 1e-6, "on spacer 1's origin");
  s.cursor->at = s.Handle();
  EXPECT_FALSE(s.tool->OnMouseMove(0, 0, 0, 0, 0, s.view, nullptr));
  EXPECT_FALSE(s.Drag({12, 3, 4}, 0));
  ExpectNear(s.Handle(), {10, 0, 0}, 0, "the handle stays");
  EXPECT_TRUE(s.fixture.Pillar(1)->GetSlotTransform()->GetMatrix()->IsIdentity());
}

}  // namespace
