// Control points in a CAD 3D view on a real X server: the spheres are drawn in their colours at
// the placed positions, the highlighted one in the highlight colour, and a point past the
// pickable count is not drawn at all (saved as "points_view.png").

#include "../../../core/tests/CADRuntimeFixture.h"
#include "TestSupport.h"
#include "x3DPointsRepresentation.h"
#include "x3DViewWidget.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <vtkCamera.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

#include <cstdint>

TEST(PointsView, SpheresInTheirColoursAndThoseBeyondThePickableCountHidden) {
  vltest::App();
  CADRuntimeFixture runtime;
  const std::uint8_t yellow[3] = {255, 255, 0}, red[3] = {255, 0, 0};
  vtkNew<vtkTransform> shift;
  shift->Translate(0, 1, 0);
  x3DPointsRepresentation points(nullptr, 0.6, yellow, red, shift, 16);
  for (float x : {-3.f, 0.f, 3.f}) {
    const float p[3] = {x, 1, 0};  // world positions: stored one down, drawn back in place
    points.AddPoint(p, 0);
  }
  points.SetPickableCount(2);
  points.HighlightPoint(1);

  x3DViewWidget view(0);
  view.SetBackgroundColors(Qt::black, Qt::black);
  view.resize(400, 200);
  view.show();
  vltest::Settle();
  points.OnViewEvent(&view, xRenderProperty::kViewShown);
  ASSERT_NE(view.FindRendererOfProp(points.GetActor()), nullptr);
  vtkCamera* camera = view.GetRenderer()->GetActiveCamera();
  camera->ParallelProjectionOn();
  camera->SetFocalPoint(0, 1, 0);
  camera->SetPosition(0, 1, 40);
  camera->SetViewUp(0, 1, 0);
  camera->SetParallelScale(2.5);
  view.GetRenderer()->ResetCameraClippingRange();
  view.GetRenderWindow()->Render();
  const QImage shot = view.grabFramebuffer();
  shot.save(QDir::current().filePath("points_view.png"));

  // The view spans x in [-5, 5] and y in [-1.5, 3.5] at this scale.
  auto at = [&](double x) { return shot.pixelColor(int((x + 5.0) / 10.0 * shot.width()), shot.height() / 2); };
  const QColor first = at(-3), second = at(0), third = at(3);
  // (The sphere centres carry a white specular spot, so the hues are compared.)
  EXPECT_GT(first.red(), 100);
  EXPECT_GT(first.green(), first.red() / 2) << "normal colour yellow";
  EXPECT_GT(second.red(), 100);
  EXPECT_LT(second.green(), second.red() / 2) << "highlighted red";
  EXPECT_EQ(third.value(), 0) << "beyond the pickable count: not drawn";
  EXPECT_EQ(shot.pixelColor(shot.width() / 2, 5).value(), 0) << "background above the points";
  points.OnViewEvent(&view, xRenderProperty::kViewHidden);
  EXPECT_EQ(view.FindRendererOfProp(points.GetActor()), nullptr);
}
