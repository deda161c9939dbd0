// A pin label's parts in the CAD views on a real X server: a sub-label gets its actor in the 3D
// view and its cut in a slice view from the pin's view events, moves with the pin, and leaves
// the views with it.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "../MeshLabelFixtures.h"

#include "TestSupport.h"
#include "ViewShots.h"
#include "x2DRepresentation.h"
#include "x2DViewWidget.h"
#include "x3DViewWidget.h"
#include "xPinLabel.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkMatrix4x4.h>
#include <vtkPlane.h>
#include <vtkRenderer.h>

TEST(PinLabelView, PartsFollowThePinIntoTheViews) {
  vltest::App();
  CADRuntimeFixture runtime;
  const double left[3] = {-5, 0, 0}, right[3] = {5, 0, 0};
  auto pin = std::make_shared<xPinLabel>("11", 1, SphereMesh(2, 16, left));
  xMeshLabel* sleeve = pin->SetSubLabel(35, SphereMesh(1.5, 16, right));
  runtime.document->GetObjects().push_back(pin);
  x3DViewWidget view3D(0);
  x2DViewWidget slice(1);
  viewshots::ShowWithAxialSlice(view3D, slice);
  EXPECT_NE(view3D.FindRendererOfProp(pin->GetActor()), nullptr);
  EXPECT_NE(view3D.FindRendererOfProp(sleeve->GetActor()), nullptr) << "the part is drawn in the 3D view";
  x2DRepresentation* cut = sleeve->Get2DRepresentation(&slice);
  ASSERT_NE(cut, nullptr) << "and cut in the slice view";
  EXPECT_GT(cut->GetLines()->GetNumberOfPoints(), 8);

  vtkNew<vtkMatrix4x4> lifted;
  lifted->SetElement(2, 3, 10);  // both spheres leave the slice plane
  pin->SetTransform(lifted);
  slice.NotifyViewEvent(xRenderProperty::kViewUpdated);  // the slice view cuts again
  EXPECT_EQ(sleeve->GetTransform()->GetMatrix()->GetElement(2, 3), 10);
  EXPECT_EQ(cut->GetLines()->GetNumberOfPoints(), 0) << "the part moved with the pin";

  pin->LeaveViews();
  EXPECT_EQ(view3D.FindRendererOfProp(sleeve->GetActor()), nullptr);
}
