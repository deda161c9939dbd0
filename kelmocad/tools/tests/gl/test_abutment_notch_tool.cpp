// The notch tool in a 3D view: the preview follows the pointer onto the abutment, a left click
// commits it with the values of a new notch (Thickness 1, not the panel's default 0.1), and after
// Clear the next click commits a fresh one.  The view with the preview is saved as
// "abutment_notch_preview.png" (looked at).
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
#include <vtkMatrix4x4.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

namespace {

TEST(AbutmentNotchToolView, PreviewFollowsThePointerAndAClickCommitsIt) {
  vltest::App();
  xViewWidget::SetDefaultDepthPeeling(false);
  CrownBridgeAbutmentFixture f;
  x3DViewWidget view{0};
  view.SetStandalone(true);
  view.resize(400, 300);
  view.show();
  vltest::Settle();
  xMeshLabel& mesh = *f.meshes[0];
  view.AddProp(mesh.GetActor(), 0);

  auto bag = f.Bag();
  xAbutmentNotchWidget tool(bag.get());
  tool.SelectTooth(f.Tooth(14));
  ASSERT_TRUE(tool.IsPlacing());
  tool.OnViewEvent(&view, 2);
  view.SetOrientationPreset(4);
  view.GetRenderer()->ResetCamera();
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

}  // namespace
