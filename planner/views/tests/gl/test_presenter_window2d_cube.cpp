// The 2D pane's orientation cube: shown while its one plane view is turned away from the standard
// orientation, following the view's direction, and gone again once the view is back or the pane
// shows a grid.

#include "../ViewTestVolume.h"
#include "TCubeIndicator.h"
#include "TImageType.h"
#include "TPresenterWindow2D.h"
#include "TWidget2D.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QTest>

#include <cmath>

namespace {

TEST(TPresenterWindow2DCube, ShownWhileTheViewIsTurned) {
  vltest::App();
  vltest::ViewVolume volume;
  TPresenterWindow2D pane;
  pane.resize(300, 240);
  ASSERT_TRUE(pane.InitPane(AXIAL, volume.Get()));
  pane.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
  pane.UpdateViews(0, nullptr);
  EXPECT_EQ(pane.GetCubeIndicator(), nullptr) << "a view at rest has no cube";

  const double angle = 3.14159265358979323846 / 180.0;  // 1 degree
  const double xAxisOfRotation[3] = {1, 0, 0};
  pane.RotateViews(angle, xAxisOfRotation);
  pane.UpdateViews(0, nullptr);
  TCubeIndicator* cube = pane.GetCubeIndicator();
  ASSERT_NE(cube, nullptr);
  EXPECT_TRUE(cube->isVisible());
  EXPECT_EQ(cube->parentWidget(), &pane);
  EXPECT_EQ(cube->geometry(), QRect(0, 240 - TCubeIndicator::kSize, TCubeIndicator::kSize, TCubeIndicator::kSize));
  double direction[3], up[3], normal[3], yAxis[3];
  cube->GetCameraDirection(direction, up);
  auto* view = qobject_cast<TWidget2D*>(pane.GetWidget(0));
  view->GetNormal(normal);
  view->GetYAxis(yAxis);
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(direction[a], normal[a], 1e-9) << a;
    EXPECT_NEAR(up[a], -yAxis[a], 1e-9) << a;
  }

  // Exactly back at the standard frame: no cube.
  double origin[3];
  view->GetOrigin(origin);
  const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, n[3] = {0, 0, 1};
  pane.SetPlane(origin, x, y, n);
  pane.UpdateViews(0, nullptr);
  EXPECT_EQ(pane.GetCubeIndicator(), nullptr);

  // A turned grid shows none either.
  pane.RotateViews(angle, xAxisOfRotation);
  pane.CreateCrossSection(3, 1);
  pane.UpdateViews(0, nullptr);
  EXPECT_EQ(pane.GetCubeIndicator(), nullptr);
}

}  // namespace
