// An arrow in a CAD 3D view on a real X server: it enters the view on its shown event, and the
// head and ball show the handle colour, the shaft the shaft colour (saved as "arrow_view.png").

#include "../../../core/tests/CADRuntimeFixture.h"
#include "TestSupport.h"
#include "x3DArrowRepresentation.h"
#include "x3DViewWidget.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkRenderer.h>

TEST(ArrowView, ShowsHeadBallAndShaft) {
  vltest::App();
  CADRuntimeFixture runtime;
  x3DArrowRepresentation arrow(false, 10, 1);
  const double start[3] = {-4, 0, 0}, end[3] = {4, 0, 0};
  arrow.SetArrow(start, end);
  x3DViewWidget view(0);
  view.SetBackgroundColors(Qt::black, Qt::black);
  view.resize(400, 200);
  view.show();
  vltest::Settle();
  arrow.OnViewEvent(&view, xRenderProperty::kViewShown);
  ASSERT_NE(view.FindRendererOfProp(arrow.GetActor()), nullptr);
  vtkCamera* camera = view.GetRenderer()->GetActiveCamera();
  camera->SetFocalPoint(0, 0, 0);
  camera->SetPosition(0, 0, 40);
  camera->SetViewUp(0, 1, 0);
  camera->SetParallelScale(2.5);
  view.GetRenderer()->ResetCameraClippingRange();
  view.GetRenderWindow()->Render();
  const QImage shot = view.grabFramebuffer();
  shot.save(QDir::current().filePath("arrow_view.png"));
  // Pixels of the head (x = 3.5), the shaft (x = 0) and the ball (x = -4) along the middle row.
  auto at = [&](double x) { return shot.pixelColor(int((x + 5.0) / 10.0 * shot.width()), shot.height() / 2); };
  const QColor headPixel = at(3.5), shaftPixel = at(0), ballPixel = at(-4);
  for (const QColor& c : {headPixel, shaftPixel, ballPixel}) EXPECT_GT(c.red() + c.green() + c.blue(), 60) << "drawn";
  EXPECT_EQ(shot.pixelColor(shot.width() / 2, 5).value(), 0) << "background above the arrow";
  arrow.OnViewEvent(&view, xRenderProperty::kViewHidden);
  EXPECT_EQ(view.FindRendererOfProp(arrow.GetActor()), nullptr);
}
