// The orientation cube over the CAD 3D view under a real X server: the module's start puts it in
// the view's bottom-left corner, where it shows the head, keeps that corner when the view is
// resized and turns with the CAD camera, and a click on it turns the CAD view to the side of the
// head clicked; the stop takes it away with the view.
#include "PictureDifference.h"
#include "GlobalSettings.h"
#include "AttachOrientationCube.h"
#include "TCubeIndicator.h"
#include "TPresenter3D.h"
#include "xAnimator.h"
#include "xCADRuntime.h"
#include "TestSupport.h"
#include "xFrameWidget.h"
#include "xKelmoCAD.h"
#include "xViewLayout.h"
#include "xViewOrientation.h"
#include "xViewWidget.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>
#include <QTest>

#include <vtkCamera.h>
#include <vtkGenericOpenGLRenderWindow.h>

#include <cmath>
#include <cstdlib>

namespace {

class OrientationCube : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    GlobalSettingsOpen();
    xViewWidget::SetDefaultDepthPeeling(false);
  }
  void TearDown() override {
    xKelmoCAD::Instance().StopModule();
    CloseGlobalSettings();
  }

  // The frame as it is on screen, after the views rendered.
  QImage Picture(xFrameWidget* frame) {
    frame->GetView()->GetRenderWindow()->Render();
    vltest::Settle();
    return frame->grab().toImage();
  }

  // The module started in a reconstruction layout with its 3D view's frame shown at 400 x 300;
  // null when that failed.
  static xFrameWidget* StartWithTheViewShown() {
    xViewLayout* layout = xKelmoCAD::Instance().StartModule(nullptr, nullptr, 40);
    xFrameWidget* frame = layout ? layout->FindFrame(0) : nullptr;
    if (!frame) return nullptr;
    frame->resize(400, 300);
    frame->show();
    if (!QTest::qWaitForWindowExposed(frame)) return nullptr;
    vltest::Settle();
    return frame;
  }
};

}  // namespace

TEST_F(OrientationCube, ShowsInTheCornerOfTheCAD3DViewAndTurnsWithItsCamera) {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  xFrameWidget* frame = StartWithTheViewShown();
  ASSERT_NE(frame, nullptr);
  xViewWidget* view = frame->GetView();

  QPointer<TCubeIndicator> cube = cad.GetCubeIndicator();
  ASSERT_FALSE(cube.isNull());
  EXPECT_EQ(cube->parentWidget(), view);
  EXPECT_TRUE(cube->isVisible());
  constexpr int kSize = TCubeIndicator::kSize;
  EXPECT_EQ(cube->geometry(), QRect(0, view->height() - kSize, kSize, kSize));

  // The head shows in the corner: the corner differs from the same picture without the cube,
  // and the rest of the view does not.
  const QImage withCube = Picture(frame);
  cube->hide();
  const QImage without = Picture(frame);
  cube->show();
  const int cornerY = view->height() - kSize;
  EXPECT_GT(PictureDifference(withCube, without, 0, cornerY, kSize), 5.0);
  EXPECT_LT(PictureDifference(withCube, without, kSize + 20, cornerY, kSize), 1.0);

  // The cube follows the CAD camera's direction and view-up.
  vtkCamera* camera = view->GetCamera();
  camera->Azimuth(90.0);
  camera->OrthogonalizeViewUp();
  double dop[3], up[3], cubeDop[3], cubeUp[3];
  camera->GetDirectionOfProjection(dop);
  camera->GetViewUp(up);
  cube->GetCameraDirection(cubeDop, cubeUp);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(cubeDop[i], dop[i], 1e-9);
    EXPECT_NEAR(cubeUp[i], up[i], 1e-9);
  }
  const QImage turned = Picture(frame);
  EXPECT_GT(PictureDifference(withCube, turned, 0, cornerY, kSize), 2.0) << "the head seen from the side";

  // A resized view keeps the cube in its bottom-left corner.
  frame->resize(500, 420);
  vltest::Settle();
  EXPECT_EQ(cube->geometry(), QRect(0, view->height() - kSize, kSize, kSize));

  // The planner tells the module what its panels leave free: the cube takes that part's corner,
  // also after a resize that cuts the part.
  cad.SetViewWindowCenter(0, 0, 120, 20, 250, 300);
  EXPECT_EQ(cube->geometry(), QRect(120, 320 - kSize, kSize, kSize));
  frame->resize(500, 250);
  vltest::Settle();
  EXPECT_EQ(cube->geometry(), QRect(120, view->height() - kSize, kSize, kSize));

  cad.StopModule();
  EXPECT_TRUE(cube.isNull()) << "the cube goes with the view";
  EXPECT_EQ(cad.GetCubeIndicator(), nullptr);
}

namespace {

// The CAD camera once the turn the view animates is over.
void WaitForTheTurn() {
  QTest::qWait(50);
  for (int i = 0; i < 100 && GetAnimator() && GetAnimator()->IsRunning(); ++i) QTest::qWait(50);
  vltest::Settle();
}

// The first pixel on the head met going from `from` by `step` (cube coordinates); the start
// when none.
QPoint FirstOnTheHead(TCubeIndicator* cube, QPoint from, const QPoint& step) {
  for (QPoint at = from; QRect(0, 0, TCubeIndicator::kSize, TCubeIndicator::kSize).contains(at); at += step)
    if (OrientationCubePresetAt(cube, at) >= 0) return at;
  return from;
}

}  // namespace

// A click on the cube turns the CAD view to look straight at the side of the head clicked: seen
// from the front, a click on the top of the head looks down on it, one on its right-hand edge
// (the head's +x side) from that side; a click beside the head turns nothing.
TEST_F(OrientationCube, AClickOnTheHeadTurnsTheCADViewToThatSide) {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  xFrameWidget* frame = StartWithTheViewShown();
  ASSERT_NE(frame, nullptr);
  vtkCamera* camera = frame->GetView()->GetCamera();
  TCubeIndicator* cube = cad.GetCubeIndicator();
  ASSERT_NE(cube, nullptr);
  const auto looksAlong = [camera](double x, double y, double z) {
    double dop[3];
    camera->GetDirectionOfProjection(dop);
    return std::abs(dop[0] - x) < 1e-3 && std::abs(dop[1] - y) < 1e-3 && std::abs(dop[2] - z) < 1e-3;
  };
  const int middle = TCubeIndicator::kSize / 2;

  cad.SetViewOrientation(kViewOrientationPlusY);  // from the front: the face looks towards -y
  WaitForTheTurn();
  ASSERT_TRUE(looksAlong(0, 1, 0));
  EXPECT_EQ(OrientationCubePresetAt(cube, QPoint(1, 1)), -1) << "beside the head";
  QTest::mouseClick(cube, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
  WaitForTheTurn();
  EXPECT_TRUE(looksAlong(0, 1, 0));

  const QPoint top = FirstOnTheHead(cube, QPoint(middle, 0), QPoint(0, 1));
  EXPECT_EQ(OrientationCubePresetAt(cube, top), kViewOrientationMinusZ);
  QTest::mouseClick(cube, Qt::LeftButton, Qt::NoModifier, top);
  WaitForTheTurn();
  EXPECT_TRUE(looksAlong(0, 0, -1)) << "looking down on the head";

  cad.SetViewOrientation(kViewOrientationPlusY);
  WaitForTheTurn();
  ASSERT_TRUE(looksAlong(0, 1, 0));
  const QPoint side = FirstOnTheHead(cube, QPoint(TCubeIndicator::kSize - 1, middle), QPoint(-1, 0));
  EXPECT_EQ(OrientationCubePresetAt(cube, side), kViewOrientationMinusX);
  QTest::mouseClick(cube, Qt::LeftButton, Qt::NoModifier, side);
  WaitForTheTurn();
  EXPECT_TRUE(looksAlong(-1, 0, 0)) << "looking at the head's +x side";
  cad.StopModule();
}
