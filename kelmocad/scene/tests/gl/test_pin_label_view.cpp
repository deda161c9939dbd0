// Pin labels and visual labels in the CAD views on a real X server: a sub-label gets its actor in
// the 3D view and its cut in a slice view from the pin's view events, moves with the pin, and
// leaves the views with it; a visual label's render flags choose its views; a picture of a pin
// with its sleeve in the 3D view shows both in their own colours.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "../MeshLabelFixtures.h"

#include "TestSupport.h"
#include "ViewShots.h"
#include "x2DRepresentation.h"
#include "x2DViewWidget.h"
#include "x3DViewWidget.h"
#include "xPinLabel.h"

#include <gtest/gtest.h>

#include <QColor>

#include <vtkActor.h>
#include <vtkMatrix4x4.h>
#include <vtkPlane.h>
#include <vtkRenderer.h>

TEST(PinLabelView, PartsFollowThePinIntoTheViews) {
  vltest::App();
  CADRuntimeFixture runtime;
  const double left[3] = {-5, 0, 0}, right[3] = {5, 0, 0};
  auto pin = std::make_shared<xPinLabel>("11", xPinLabel::kKind, 1, SphereMesh(2, 16, left));
  xVisualLabel* sleeve = pin->GetOrCreateSubLabel(35, SphereMesh(1.5, 16, right));
  runtime.document->GetObjects().push_back(pin);
  x3DViewWidget view3D(0);
  x2DViewWidget slice(1);
  viewshots::ShowWithAxialSlice(view3D, slice);
  EXPECT_NE(view3D.FindRendererOfProp(pin->GetActor()), nullptr);
  EXPECT_NE(view3D.FindRendererOfProp(sleeve->GetActor()), nullptr) << "the part is drawn in the 3D view";
  ASSERT_NE(pin->Get2DRepresentation(&slice), nullptr);
  x2DRepresentation* cut = sleeve->Get2DRepresentation(&slice);
  ASSERT_NE(cut, nullptr) << "and cut in the slice view";
  EXPECT_GT(cut->GetLines()->GetNumberOfPoints(), 8);

  // Hiding the pin hides its own actor, not its parts.
  pin->SetVisible(false);
  EXPECT_FALSE(pin->GetActor()->GetVisibility());
  EXPECT_TRUE(sleeve->GetActor()->GetVisibility());
  pin->SetVisible(true);

  vtkNew<vtkMatrix4x4> lifted;
  lifted->SetElement(2, 3, 10);  // both spheres leave the slice plane
  pin->SetTransform(lifted);
  slice.NotifyViewEvent(xRenderProperty::kViewUpdated);  // the slice view cuts again
  EXPECT_EQ(sleeve->GetTransform()->GetMatrix()->GetElement(2, 3), 10);
  EXPECT_EQ(cut->GetLines()->GetNumberOfPoints(), 0) << "the part moved with the pin";

  pin->LeaveViews();
  EXPECT_EQ(view3D.FindRendererOfProp(sleeve->GetActor()), nullptr);
}

TEST(PinLabelView, RenderFlagsChooseTheViewsOfAVisualLabel) {
  vltest::App();
  CADRuntimeFixture runtime;
  x3DViewWidget view3D(0);
  x2DViewWidget axial(1);
  x2DViewWidget third(3);
  const struct {
    int flags;
    bool in3D, inAxial, inThird;
  } cases[] = {{1, true, false, false}, {2, false, true, true}, {4, false, false, true}, {3, true, true, true}, {0, false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    xVisualLabel label("part", 35, 2, SphereMesh(2, 16, nullptr), c.flags);
    for (xViewWidget* view : {static_cast<xViewWidget*>(&view3D), static_cast<xViewWidget*>(&axial),
                              static_cast<xViewWidget*>(&third)})
      label.OnViewEvent(view, xRenderProperty::kViewUpdated);
    EXPECT_EQ(view3D.FindRendererOfProp(label.GetActor()) != nullptr, c.in3D);
    EXPECT_EQ(label.Get2DRepresentation(&axial) != nullptr, c.inAxial);
    EXPECT_EQ(label.Get2DRepresentation(&third) != nullptr, c.inThird);
    // A view's end releases its outline, and an end never makes one.
    label.OnViewEvent(&third, xRenderProperty::kViewDestroyed);
    EXPECT_EQ(label.Get2DRepresentation(&third), nullptr);
    label.LeaveViews();
  }
}

TEST(PinLabelView, APinAndItsSleeveInThe3DView) {
  vltest::App();
  CADRuntimeFixture runtime;
  const double low[3] = {-4, 0, 0}, high[3] = {4, 0, 0};
  auto pin = std::make_shared<xPinLabel>("11", xPinLabel::kKind, 1, SphereMesh(3, 32, low));
  pin->SetColor({0.9f, 0.2f, 0.2f, 1.0f});
  xVisualLabel* sleeve = pin->GetOrCreateSubLabel(35, SphereMesh(2, 32, high));
  sleeve->SetColor({0.2f, 0.4f, 0.9f, 1.0f});
  runtime.document->GetObjects().push_back(pin);
  x3DViewWidget view3D(0);
  const QImage shot = viewshots::ShootView(view3D, 400, 400, 1.0, "pin_label_3d.png");
  const QColor pinPixel(viewshots::PixelAt(shot, view3D.GetRenderer(), -4, 0, 0));
  const QColor sleevePixel(viewshots::PixelAt(shot, view3D.GetRenderer(), 4, 0, 0));
  EXPECT_GT(pinPixel.red(), pinPixel.blue() + 40) << "the pin in its own red";
  EXPECT_GT(sleevePixel.blue(), sleevePixel.red() + 40) << "the sleeve in its own blue";
  pin->LeaveViews();
}
