// The fly camera control against a real render window and slice views: its two-click placement,
// the icon drags and how the panoramic frame aims it.

#include "SceneTestSupport.h"
#include "TBitmap.h"
#include "TFlyCamera.h"
#include "TImageType.h"
#include "TRenderWindow.h"
#include "TWidget2D.h"
#include "VectorFunctions.h"

#include <QImage>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Compares one coordinate at a time, so that a failure names the axis that is off.
void ExpectNear3(const double* actual, double x, double y, double z, double tolerance = 1e-3) {
  EXPECT_NEAR(actual[0], x, tolerance);
  EXPECT_NEAR(actual[1], y, tolerance);
  EXPECT_NEAR(actual[2], z, tolerance);
}

// Follows Qt's rule for the held buttons: a press already includes its own button, while a release
// no longer does.
QMouseEvent Mouse(QEvent::Type type, const std::array<double, 2>& at, Qt::MouseButton button = Qt::LeftButton) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  return QMouseEvent(type, QPointF(at[0], at[1]), button, held, Qt::NoModifier);
}

// The order of the members matters. They are destroyed in reverse, so the camera goes first, while
// the views and the render window it works with still exist.
class FlyCamera : public ::testing::Test {
 protected:
  FlyCamera() {
    services.renderWindow = &window;
    camera.AddView(axial.window.get());
    camera.AddView(coronal.window.get());
  }
  // This body runs before any member is destroyed. The window goes before the services, which
  // would otherwise be left with a pointer to a destroyed window.
  ~FlyCamera() override { services.renderWindow = nullptr; }

  // The two placement clicks (camera, then target) with a move between them.
  void Place(scenetest::ViewPane& pane, const double position[3], const double target[3]) {
    camera.StartDrawing();
    camera.SetEnabled(1);
    auto press = Mouse(QEvent::MouseButtonPress, pane.Screen(position));
    // A failing ASSERT leaves only Place, and the calling test goes on. The result is 1 while the
    // placement continues and 0 for the press that ends it.
    ASSERT_EQ(camera.MousePress(&press, pane.widget), 1);
    auto release = Mouse(QEvent::MouseButtonRelease, pane.Screen(position));
    EXPECT_EQ(camera.MouseUp(&release, pane.widget), 1);
    EXPECT_EQ(camera.GetInteractionMode(), TFlyCamera::kModeTarget);
    auto move = Mouse(QEvent::MouseMove, pane.Screen(target));
    EXPECT_EQ(camera.MouseMove(&move, pane.widget), 1);
    auto second = Mouse(QEvent::MouseButtonPress, pane.Screen(target));
    EXPECT_EQ(camera.MousePress(&second, pane.widget), 0);
  }
  QImage Drawn(scenetest::ViewPane& pane) {
    // The slice is drawn first and wipes what the last call left on the surface; the camera goes
    // on top. The fixed image format makes two results comparable pixel by pixel.
    pane.widget->Draw(0);
    camera.Draw(pane.widget);
    return pane.widget->GetBitmap()->toImage().convertToFormat(QImage::Format_ARGB32);
  }

  scenetest::WithApp app;
  scenetest::FakePlannerServices services;
  scenetest::TestVolume volume;
  TRenderWindow window;
  scenetest::ViewPane axial{volume.Get(), AXIAL};
  scenetest::ViewPane coronal{volume.Get(), CORONAL};
  TFlyCamera camera;
};

TEST_F(FlyCamera, TwoClicksPlaceTheCameraAndTheViewFlies) {
  // Both points have z = 4, the plane of the axial slice. A click gives only a place in that
  // plane, so another z could not come back from the window.
  const double position[3] = {10, 10, 4}, target[3] = {30, 20, 4};
  Place(axial, position, target);
  EXPECT_EQ(camera.GetInteractionMode(), TObject3D::kModeIdle);
  EXPECT_EQ(camera.IsEnabled(), 1);
  EXPECT_EQ(camera.GetPlacementView(), nullptr);
  double p[3], f[3];
  window.GetCameraPosition(p);
  window.GetCameraFocalPoint(f);
  ExpectNear3(p, 10, 10, 4);
  ExpectNear3(f, 30, 20, 4);
  EXPECT_FALSE(window.IsParallelProjection()) << "fly navigation is in perspective";

  // Switching off leaves fly navigation.
  camera.SetEnabled(0);
  EXPECT_TRUE(window.IsParallelProjection());
}

TEST_F(FlyCamera, ARightClickBeforeTheFirstPointCancelsAndDisables) {
  camera.StartDrawing();
  camera.SetEnabled(1);
  // No point has been set yet, so the position of the click does not matter. The cancel has to
  // undo both calls above: the drawing mode and the enabling.
  auto right = Mouse(QEvent::MouseButtonPress, {50, 50}, Qt::RightButton);
  EXPECT_EQ(camera.MousePress(&right, axial.widget), 0);
  EXPECT_EQ(camera.IsEnabled(), 0);
  EXPECT_EQ(camera.GetInteractionMode(), TObject3D::kModeIdle);
  EXPECT_TRUE(window.IsParallelProjection());
}

TEST_F(FlyCamera, CameraAndTargetOnOnePointPutTheCameraOnItsFocalPoint) {
  const double point[3] = {20, 15, 4};
  // Equal points leave no viewing direction. The placement must still finish and keep the clicked
  // point as the focal point.
  Place(axial, point, point);
  double p[3], f[3];
  window.GetCameraPosition(p);
  window.GetCameraFocalPoint(f);
  EXPECT_NEAR(Distance(p, f), 0, 1e-6);
  ExpectNear3(f, 20, 15, 4);
}

TEST_F(FlyCamera, DraggingTheIconsMovesOnlyWithinTheViewPlane) {
  const double position[3] = {10, 10, 30}, focal[3] = {30, 20, 4};
  // The target is the first argument and the camera the second, the reverse of Place. The call
  // also enables the control, without any clicks.
  camera.SetCameraAndTarget(focal, position);
  ASSERT_EQ(camera.IsEnabled(), 1);

  // The camera icon in the axial view: the camera keeps its height along the axial normal.
  auto press = Mouse(QEvent::MouseButtonPress, axial.Screen(position));
  ASSERT_EQ(camera.MousePress(&press, axial.widget), 1);
  EXPECT_EQ(camera.GetInteractionMode(), TFlyCamera::kModeMoveCamera);
  // The mouse position lies in the slice at z = 4 while the camera is at z = 30. Only x and y may
  // be taken from the drag, so 30 is expected to stay.
  const double there[3] = {16, 12, 4};
  auto drag = Mouse(QEvent::MouseMove, axial.Screen(there));
  EXPECT_EQ(camera.MouseMove(&drag, axial.widget), 1);
  double p[3];
  window.GetCameraPosition(p);
  ExpectNear3(p, 16, 12, 30, 0.2);
  auto release = Mouse(QEvent::MouseButtonRelease, axial.Screen(there));
  // Ending a drag returns 0, unlike the release between the two placement clicks, which returns 1.
  EXPECT_EQ(camera.MouseUp(&release, axial.widget), 0);
  EXPECT_EQ(camera.GetInteractionMode(), TObject3D::kModeIdle);

  // The target icon in the coronal view: the view-up becomes the coronal normal.
  double f[3];
  window.GetCameraFocalPoint(f);
  auto pressTarget = Mouse(QEvent::MouseButtonPress, coronal.Screen(f));
  ASSERT_EQ(camera.MousePress(&pressTarget, coronal.widget), 1);
  EXPECT_EQ(camera.GetInteractionMode(), TObject3D::kModeMovePoint);
  // Moves in x and z only. The coronal normal runs along y, so the target's depth in this view
  // must not change.
  const double lower[3] = {f[0] + 4, f[1], f[2] + 6};
  auto dragTarget = Mouse(QEvent::MouseMove, coronal.Screen(lower));
  camera.MouseMove(&dragTarget, coronal.widget);
  double up[3], coronalNormal[3], newFocal[3];
  window.GetCameraViewUp(up);
  window.GetCameraFocalPoint(newFocal);
  coronal.widget->GetNormal(coronalNormal);
  // The absolute value accepts a view-up along the normal in either direction.
  EXPECT_NEAR(std::fabs(Dot(up, coronalNormal)), 1, 0.05);
  EXPECT_NEAR(Dot(newFocal, coronalNormal), Dot(f, coronalNormal), 1e-6) << "the target keeps its depth";
}

TEST_F(FlyCamera, LookAtKeepsTheCameraToTargetDistance) {
  const double position[3] = {20, 15, 54}, focal[3] = {20, 15, 4};
  camera.SetCameraAndTarget(focal, position);
  const double point[3] = {5, 6, 7}, along[3] = {0, 2, 0};
  camera.LookAt(point, along);
  double p[3], f[3];
  window.GetCameraPosition(p);
  window.GetCameraFocalPoint(f);
  ExpectNear3(f, 5, 6, 7);
  // The camera was 54 - 4 = 50 units from its target. The direction (0, 2, 0) counts only as a
  // direction: 6 + 50 = 56 in y. Used with its length of 2 it would give 106.
  ExpectNear3(p, 5, 56, 7);
  // A direction of no length or a non-finite point moves nothing.
  const double none[3] = {0, 0, 0}, bad[3] = {NAN, 0, 0};
  camera.LookAt(point, none);
  camera.LookAt(bad, along);
  window.GetCameraPosition(p);
  ExpectNear3(p, 5, 56, 7);
}

TEST_F(FlyCamera, IsDrawnWhenShownAndEnabledOnly) {
  const double position[3] = {10, 10, 4}, focal[3] = {30, 20, 4};
  camera.SetCameraAndTarget(focal, position);
  // The widget's own Draw does not paint the camera, so this is the plain slice even though the
  // control is enabled.
  axial.widget->Draw(0);
  const QImage bare = axial.widget->GetBitmap()->toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_NE(Drawn(axial), bare);
  camera.SetVisible(0);
  EXPECT_EQ(Drawn(axial), bare);
  camera.SetVisible(1);
  // Shown again before it is disabled, so that each switch is tested alone: either one being off
  // must be enough to hide the icons.
  camera.SetEnabled(0);
  EXPECT_EQ(Drawn(axial), bare);
}

}  // namespace
