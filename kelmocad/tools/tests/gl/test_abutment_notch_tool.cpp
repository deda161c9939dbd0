// The notch tool in a 3D view: the preview stands on the abutment from the start and follows the
// pointer on it, a left click commits it with the values of a new notch (Thickness 1, not the
// panel's default 0.1), and after
// Clear the next click commits a fresh one.  The view with the preview is saved as
// "abutment_notch_preview.png" (looked at).  A committed notch then follows a drag of its
// manipulator, and one undo puts back notch and handle.
#include "../AbutmentToolFixtures.h"

#include "TestSupport.h"
#include "x3DMeshRepresentation.h"
#include "x3DViewWidget.h"
#include "xAbutmentNotch.h"
#include "xAbutmentNotchWidget.h"

#include <gtest/gtest.h>

#include <QImage>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

#include <array>
#include <cmath>
#include <memory>

namespace {

// The fixture's abutment of 14 in a 3D view seen from above, with the notch tool on tooth 14.
struct NotchView {
  NotchView(int width, int height) {
    view.SetStandalone(true);
    view.resize(width, height);
    view.show();
    vltest::Settle();
    view.AddProp(f.meshes[0]->GetActor(), 0);
    tool.SelectTooth(f.Tooth(14));
    tool.OnViewEvent(&view, 2);
    view.SetOrientationPreset(4);
    view.GetRenderer()->ResetCamera();
  }

  struct Application {
    Application() {
      vltest::App();
      xViewWidget::SetDefaultDepthPeeling(false);
    }
  } application;  // before the first widget
  CrownBridgeAbutmentFixture f;
  x3DViewWidget view{0};
  std::unique_ptr<xObject> bag = f.Bag();
  xAbutmentNotchWidget tool{bag.get()};
};

TEST(AbutmentNotchToolView, PreviewFollowsThePointerAndAClickCommitsIt) {
  NotchView scene(400, 300);
  CrownBridgeAbutmentFixture& f = scene.f;
  x3DViewWidget& view = scene.view;
  xAbutmentNotchWidget& tool = scene.tool;
  ASSERT_TRUE(tool.IsPlacing());
  // Before the pointer comes, the preview already stands on the abutment's surface (the
  // sphere of radius 2 about the origin), not at its centre.
  EXPECT_GT(vtkMath::Norm(tool.GetPreview()->GetTransform()->GetPosition()), 1.5);
  view.GetCamera()->Zoom(0.5);
  view.GetRenderWindow()->Render();
  vltest::Settle();

  // Point at the sphere's right side (x = 2 in the world).
  const double world[3] = {1.9, 0, 0.6};
  double display[3];
  view.WorldToDisplay(world, display);
  const int x = int(display[0]), y = int(display[1]);
  EXPECT_TRUE(tool.OnMouseMove(x, y, x, y, 0, &view, nullptr));
  const double* origin = tool.GetPreview()->GetTransform()->GetPosition();
  EXPECT_NEAR(origin[0], 2 * 0.93, 0.3) << "on the nearest vertex, sunk along +z";
  EXPECT_LT(origin[2], 0.6);
  // The camera does not tell the tool here (no layout): place the label as a camera change would.
  tool.UpdateLabelPosition(&view);
  view.GetRenderWindow()->Render();
  vltest::Settle();
  const QImage shot = view.grabFramebuffer();
  EXPECT_TRUE(shot.save(QStringLiteral("abutment_notch_preview.png")));

  EXPECT_FLOAT_EQ(tool.GetParams()->GetThicknessValue(), 0.1f);
  tool.OnLeftButtonDown(x, y, 0, &view);
  tool.OnLeftButtonUp(x, y, 0, &view);
  ASSERT_NE(f.Abutment(14)->GetNotch(), nullptr);
  EXPECT_FALSE(tool.IsPlacing());
  EXPECT_FLOAT_EQ(tool.GetParams()->GetThicknessValue(), 1.f) << "the new notch's value";
  EXPECT_NEAR(f.Abutment(14)->GetNotch()->GetTransform()->GetPosition()[0], origin[0], 1e-9);

  // Clear, then a click: a fresh notch with the values of a new one.
  tool.GetParams()->SetThickness(0.4f);
  EXPECT_FLOAT_EQ(f.Abutment(14)->GetNotch()->GetParameters().Thickness, 0.4f);
  tool.GetParams()->InvokeClear();
  EXPECT_EQ(f.Abutment(14)->GetNotch(), nullptr);
  tool.OnViewEvent(&view, 2);
  tool.OnLeftButtonDown(x, y, 0, &view);
  tool.OnLeftButtonUp(x, y, 0, &view);
  ASSERT_NE(f.Abutment(14)->GetNotch(), nullptr);
  EXPECT_FLOAT_EQ(f.Abutment(14)->GetNotch()->GetParameters().Thickness, 1.f);
  EXPECT_FLOAT_EQ(tool.GetParams()->GetThicknessValue(), 1.f);
}


// Editing a committed notch with the manipulator: dragging its translate cone moves the notch
// along the cone's axis (the notch's own x), the handle with it, and one undo puts back both,
// since the notch's records join the manipulator's group of the drag.
TEST(AbutmentNotchToolView, AManipulatorDragMovesTheNotchAndOneUndoPutsItBack) {
  NotchView scene(500, 500);
  CrownBridgeAbutmentFixture& f = scene.f;
  x3DViewWidget& view = scene.view;
  xAbutmentNotchWidget& tool = scene.tool;
  view.GetCamera()->SetParallelScale(20);
  view.GetRenderWindow()->Render();
  vltest::Settle();
  const auto pixel = [&view](const double world[3]) {
    double display[3];
    view.WorldToDisplay(world, display);
    return std::array<int, 2>{int(std::lround(display[0])), int(std::lround(display[1]))};
  };
  const double side[3] = {1.9, 0, 0.6};
  const auto at = pixel(side);
  tool.OnMouseMove(at[0], at[1], at[0], at[1], 0, &view, nullptr);
  tool.OnLeftButtonDown(at[0], at[1], 0, &view);
  tool.OnLeftButtonUp(at[0], at[1], 0, &view);
  xAbutmentNotch* notch = f.Abutment(14)->GetNotch();
  ASSERT_NE(notch, nullptr);
  ASSERT_NE(tool.GetTransformTool(), nullptr);
  tool.OnViewEvent(&view, 2);
  view.GetRenderWindow()->Render();
  vltest::Settle();

  vtkNew<vtkMatrix4x4> placed;
  placed->DeepCopy(notch->GetTransform()->GetMatrix());
  double origin[3], axis[3] = {1, 0, 0};
  notch->GetTransform()->GetPosition(origin);
  notch->GetTransform()->TransformVector(axis, axis);
  vtkMath::Normalize(axis);
  ASSERT_LT(std::abs(axis[2]), 1e-6) << "the notch's x lies in the view plane";
  double R = 0, s = 0;
  tool.GetHandleLabel()->GetHandleRadiusAndScale(R, s);
  const auto along = [&](double d) {
    const double p[3] = {origin[0] + d * axis[0], origin[1] + d * axis[1], origin[2] + d * axis[2]};
    return pixel(p);
  };
  const double cone = R + 4 * 0.2 * s;
  const auto from = along(cone), to = along(cone + 3);
  const int groups = f.runtime.undo->GetGroupCount();
  ASSERT_TRUE(tool.OnMouseMove(from[0], from[1], from[0], from[1], 0, &view, nullptr)) << "the cone is hovered";
  EXPECT_TRUE(tool.OnLeftButtonDown(from[0], from[1], 0, &view));
  tool.OnMouseMove(to[0], to[1], from[0], from[1], 0, &view, nullptr);
  tool.OnLeftButtonUp(to[0], to[1], 0, &view);

  const double* moved = notch->GetTransform()->GetPosition();
  const double shift[3] = {moved[0] - origin[0], moved[1] - origin[1], moved[2] - origin[2]};
  EXPECT_NEAR(vtkMath::Dot(shift, axis), 3, 0.3) << "along the cone's axis";
  double across[3];
  vtkMath::Cross(shift, axis, across);
  EXPECT_NEAR(vtkMath::Norm(across), 0, 1e-6) << "and only along it";
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_NEAR(tool.GetHandleLabel()->GetTransform()->GetMatrix()->GetElement(i, j),
                  notch->GetTransform()->GetMatrix()->GetElement(i, j), 1e-9)
          << "the handle goes with the notch";
  EXPECT_EQ(f.runtime.undo->GetGroupCount(), groups + 1) << "one group for the drag";

  ASSERT_TRUE(f.runtime.undo->Undo());
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      EXPECT_NEAR(notch->GetTransform()->GetMatrix()->GetElement(i, j), placed->GetElement(i, j), 1e-9);
      EXPECT_NEAR(tool.GetHandleLabel()->GetTransform()->GetMatrix()->GetElement(i, j), placed->GetElement(i, j), 1e-9);
    }
}

}  // namespace
