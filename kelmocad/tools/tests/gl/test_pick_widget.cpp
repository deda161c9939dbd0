// The pick widget in a CAD view: the prop and the world position under a pixel, its pick list,
// and a prop leaving the views leaving the list too.
#include "../../../core/tests/CADRuntimeFixture.h"

#include "TestSupport.h"
#include "x3DViewWidget.h"
#include "xPickWidget.h"
#include "xViewLayout.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <vtkActor.h>
#include <vtkCubeSource.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkNew.h>
#include <vtkOpenGLPolyDataMapper.h>
#include <vtkRenderer.h>

namespace {

vtkSmartPointer<vtkActor> Box(double x0, double x1) {
  vtkNew<vtkCubeSource> cube;
  cube->SetBounds(x0, x1, -1, 1, -1, 1);
  vtkNew<vtkOpenGLPolyDataMapper> mapper;
  mapper->SetInputConnection(cube->GetOutputPort());
  auto actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  return actor;
}

TEST(PickWidget, PropAndPositionUnderAPixel) {
  vltest::App();
  xViewWidget::SetDefaultDepthPeeling(false);
  CADRuntimeFixture runtime;
  QWidget host;
  host.resize(400, 300);
  {
    xViewLayout layout(0, &host);
    *GetViewLayoutSlot() = &layout;
    layout.SetLayoutType(0, false, nullptr);
    layout.SetViewport(0, 0, 400, 300);
    host.show();
    vltest::Settle();
    xViewWidget* view = layout.GetView(0);
    ASSERT_NE(view, nullptr);
    vtkSmartPointer<vtkActor> left = Box(-6, -4), right = Box(4, 6);
    view->AddProp(left, 0);
    view->AddProp(right, 0);
    view->SetOrientationPreset(4);
    view->GetRenderer()->ResetCamera();
    view->GetRenderWindow()->Render();

    runtime.mode->SetPickWidget(std::make_unique<xPickWidget>());
    auto* pick = static_cast<xPickWidget*>(runtime.mode->GetPickWidget());
    const auto pixel = [&](double x, int out[2]) {
      const double world[3] = {x, 0, 0};
      double display[3];
      view->WorldToDisplay(world, display);
      out[0] = int(display[0]);
      out[1] = int(display[1]);
    };
    int at[2];
    pixel(5, at);
    pick->PickAt(at[0], at[1], view);
    EXPECT_EQ(pick->GetPickedProp(), right.Get()) << "an empty list picks from the scene";
    double position[3];
    GetEventPickPosition(pick, position);
    EXPECT_NEAR(position[0], 5, 0.2);
    EXPECT_NEAR(position[2], 1, 1e-3);

    pick->AddToPickList(left);
    pick->PickAt(at[0], at[1], view);
    EXPECT_EQ(pick->GetPickedProp(), nullptr) << "the right box is not in the list";
    pixel(0, at);
    double empty[3];
    pick->PickPoint(at[0], at[1], empty, view);
    EXPECT_NEAR(empty[0], 0, 0.2) << "nothing there: the point on the focal plane";

    // A prop that leaves the views leaves the pick list too, even when no view held it.
    EXPECT_TRUE(layout.RemovePropFromAllViews(left));
    EXPECT_FALSE(pick->IsInPickList(left));
    pick->AddToPickList(left);
    EXPECT_FALSE(layout.RemovePropFromAllViews(left));
    EXPECT_FALSE(pick->IsInPickList(left));
    runtime.mode->SetPickWidget(nullptr);
    *GetViewLayoutSlot() = nullptr;
  }
}

}  // namespace
