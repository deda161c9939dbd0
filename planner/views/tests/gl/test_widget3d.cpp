// The interactive 3D view under a real X server, driven by mouse events through the window
// system path: the button mapping onto the camera, picking, the middle-button commands, right
// clicks, fly mode and the delayed full-quality render.
#define QTEST_QPA_MOUSE_HANDLING

#include "TViewServices.h"
#include "Widget3DTest.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QImage>
#include <QTest>
#include <QThread>

#include <vtkCamera.h>
#include <vtkInteractorStyleFlight.h>
#include <vtkMath.h>
#include <vtkRenderer.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using vltest::Point;

using vltest::ProcessUntil;

constexpr int kSize = 32;
constexpr int kWidgetSize = 200;

// Bone in a block left of the volume's centre (x 2..11), air elsewhere: a rotation or a pan
// moves it on screen.
short BlockValue(int i, int j, int k) {
  const bool bone = i >= 2 && i < 12 && j >= 8 && j < 24 && k >= 8 && k < 24;
  return bone ? vltest::RenderWindowVolume::kBone : vltest::RenderWindowVolume::kAir;
}

struct Centroid {
  double x = 0.0, y = 0.0;
  int count = 0;
};

// Centre of the bright pixels of the widget's picture.
Centroid BrightCentroid(const QImage& image) {
  Centroid c;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y).green() > 60) {
        c.x += x;
        c.y += y;
        ++c.count;
      }
  if (c.count) {
    c.x /= c.count;
    c.y /= c.count;
  }
  return c;
}

struct CameraState {
  double dop[3];
  double focal[3];
  double up[3];
  double scale;
};

class Widget3DTest : public vltest::Widget3DTest {
 protected:
  Widget3DTest() {
    OpenWidget(kSize, BlockValue, kWidgetSize);
    ResetView();
  }

  void ResetView() { LookDownZ(15.5, 20); }

  CameraState Camera() const {
    CameraState s;
    presenter->GetDirectionOfProjection(s.dop);
    presenter->GetCameraFocalPoint(s.focal);
    presenter->GetCameraViewUp(s.up);
    s.scale = presenter->GetParallelScale();
    return s;
  }
  QImage Picture() {
    presenter->RenderHighQuality(true);
    return widget->grabFramebuffer();
  }
  // Widget position of a world point.
  QPoint WidgetPoint(const double world[3]) const {
    double display[3];
    presenter->WorldPointToDisplay(world, display);
    return QPoint(int(std::lround(display[0])), kWidgetSize - 1 - int(std::lround(display[1])));
  }

};

const QPoint kCentre(kWidgetSize / 2, kWidgetSize / 2);

}  // namespace

// Which camera motion each button combination makes (drags of 40 pixels to the right, or up
// for the dolly).  The left button alone is kept for objects; the middle button alone runs the
// middle-button commands, never a camera motion.
TEST_F(Widget3DTest, ButtonsMapOntoTheCamera) {
  enum Effect { kNone, kRotate, kSpin, kPan, kZoom };
  struct Case {
    const char* name;
    std::vector<Qt::MouseButton> buttons;  // pressed in this order
    Qt::KeyboardModifiers modifiers;
    QPoint drag;
    Effect effect;
    bool volumeHidden = false;
  };
  const Case cases[] = {
      {"right rotates", {Qt::RightButton}, Qt::NoModifier, {40, 0}, kRotate},
      {"shift+right pans", {Qt::RightButton}, Qt::ShiftModifier, {40, 0}, kPan},
      // Only without the volume: on the shown volume Control and right drag its window.
      {"ctrl+right spins", {Qt::RightButton}, Qt::ControlModifier, {40, 40}, kSpin, true},
      {"ctrl+shift+right zooms", {Qt::RightButton}, Qt::ControlModifier | Qt::ShiftModifier,
       {0, -30}, kZoom},
      {"left alone leaves the camera", {Qt::LeftButton}, Qt::NoModifier, {40, 0}, kNone},
      {"alt+left pans", {Qt::LeftButton}, Qt::AltModifier, {40, 0}, kPan},
      {"left then right pans", {Qt::LeftButton, Qt::RightButton}, Qt::NoModifier, {40, 0}, kPan},
      {"right then left pans", {Qt::RightButton, Qt::LeftButton}, Qt::NoModifier, {40, 0}, kPan},
      {"middle with right pans", {Qt::RightButton, Qt::MiddleButton}, Qt::NoModifier, {40, 0},
       kPan},
      {"middle alone leaves the camera", {Qt::MiddleButton}, Qt::NoModifier, {40, 0}, kNone},
  };
  // Nothing under the pointer: the middle button has nothing to turn about.
  const QPoint start(140, 40);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetView();
    presenter->SetVolumeVisible(c.volumeHidden ? 0 : 1);
    const CameraState before = Camera();
    for (Qt::MouseButton b : c.buttons) QTest::mousePress(widget.get(), b, c.modifiers, start);
    QTest::mouseMove(widget.get(), start + c.drag / 2);
    QTest::mouseMove(widget.get(), start + c.drag);
    for (auto b = c.buttons.rbegin(); b != c.buttons.rend(); ++b)
      QTest::mouseRelease(widget.get(), *b, c.modifiers, start + c.drag);
    const CameraState after = Camera();
    const double turned =
        vtkMath::DegreesFromRadians(vtkMath::AngleBetweenVectors(before.dop, after.dop));
    const double moved = std::sqrt(vtkMath::Distance2BetweenPoints(before.focal, after.focal));
    const double zoomed = std::abs(after.scale - before.scale);
    const double rolled =
        vtkMath::DegreesFromRadians(vtkMath::AngleBetweenVectors(before.up, after.up));
    presenter->SetVolumeVisible(1);
    if (c.effect == kRotate) {
      EXPECT_GT(turned, 1.0);
    } else {
      EXPECT_LT(turned, 0.01);
    }
    if (c.effect == kSpin) {
      EXPECT_GT(rolled, 1.0);
    } else if (c.effect != kRotate) {
      EXPECT_LT(rolled, 0.01);
    }
    if (c.effect == kPan) {
      EXPECT_GT(moved, 1.0);
    } else {
      EXPECT_LT(moved, 0.01);
    }
    if (c.effect == kZoom) {
      EXPECT_LT(after.scale, before.scale);
    } else {
      EXPECT_LT(zoomed, 1e-9);
    }
  }
}

// A right drag turns the camera by the trackball's angle (200 degrees per widget width) and
// the bone moves on screen; the picture comes back at full quality a second later, once.
TEST_F(Widget3DTest, RightDragRotatesTheBoneAndRendersOnceAtFullQuality) {
  const QImage before = Picture();
  const Centroid boneBefore = BrightCentroid(before);
  ASSERT_GT(boneBefore.count, 100);
  EXPECT_LT(boneBefore.x, kWidgetSize / 2 - 10);  // left of the centre
  const CameraState cameraBefore = Camera();

  const int renders = widget->GetHighResRenderCount();
  QTest::mousePress(widget.get(), Qt::RightButton, Qt::NoModifier, kCentre);
  for (int step = 1; step <= 5; ++step)
    QTest::mouseMove(widget.get(), kCentre + QPoint(10 * step, 0));
  QTest::mouseRelease(widget.get(), Qt::RightButton, Qt::NoModifier, kCentre + QPoint(50, 0));
  EXPECT_TRUE(widget->IsHighResTimerActive());
  EXPECT_EQ(widget->GetHighResRenderCount(), renders);

  const CameraState cameraAfter = Camera();
  const double turned =
      vtkMath::DegreesFromRadians(vtkMath::AngleBetweenVectors(cameraBefore.dop, cameraAfter.dop));
  EXPECT_NEAR(turned, 200.0 * 50 / kWidgetSize, 3.0);
  const Centroid boneAfter = BrightCentroid(Picture());
  EXPECT_GT(std::abs(boneAfter.x - boneBefore.x), 10.0);

  ASSERT_TRUE(ProcessUntil([this, renders] { return widget->GetHighResRenderCount() > renders; }));
  EXPECT_FALSE(widget->IsHighResTimerActive());
  // No second one without new interaction.
  ProcessUntil([] { return false; }, 300);
  EXPECT_EQ(widget->GetHighResRenderCount(), renders + 1);
}

// Both buttons pan: the focal point follows the pointer's world motion and the bone shifts the
// same way on screen, even though the drag started as a rotation.
TEST_F(Widget3DTest, BothButtonsPanThePicture) {
  const Centroid boneBefore = BrightCentroid(Picture());
  const CameraState before = Camera();
  QTest::mousePress(widget.get(), Qt::RightButton, Qt::NoModifier, kCentre);
  QTest::mousePress(widget.get(), Qt::LeftButton, Qt::NoModifier, kCentre);
  QTest::mouseMove(widget.get(), kCentre + QPoint(15, 0));
  QTest::mouseMove(widget.get(), kCentre + QPoint(30, 0));
  QTest::mouseRelease(widget.get(), Qt::LeftButton, Qt::NoModifier, kCentre + QPoint(30, 0));
  QTest::mouseRelease(widget.get(), Qt::RightButton, Qt::NoModifier, kCentre + QPoint(30, 0));
  const CameraState after = Camera();
  EXPECT_LT(vtkMath::AngleBetweenVectors(before.dop, after.dop), 1e-6);
  // The scene follows the pointer: the camera moves the other way (40 model units per 200 px).
  EXPECT_NEAR(after.focal[0] - before.focal[0], -30.0 * 40.0 / kWidgetSize, 1.0);
  const Centroid boneAfter = BrightCentroid(Picture());
  EXPECT_NEAR(boneAfter.x - boneBefore.x, 30.0, 3.0);
  EXPECT_NEAR(boneAfter.y, boneBefore.y, 1.0);
}

// A left click picks the bone under the pointer (the volume: no actor) and hands the press to
// the tools first; empty space picks nothing.
TEST_F(Widget3DTest, LeftClickPicksTheBone) {
  std::vector<TWidget3DPress> presses;
  widget->hooks.press = [&presses](const TWidget3DPress& p) {
    presses.push_back(p);
    return false;
  };
  const double bone[3] = {7.0, 15.5, 15.5};
  QTest::mouseClick(widget.get(), Qt::LeftButton, Qt::NoModifier, WidgetPoint(bone));
  QTest::mouseClick(widget.get(), Qt::LeftButton, Qt::NoModifier, QPoint(185, 15));
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_TRUE(presses[0].picked);
  EXPECT_EQ(presses[0].prop, nullptr);
  EXPECT_NEAR(presses[0].point[0], 7.0, 1.0);
  EXPECT_NEAR(presses[0].point[1], 15.5, 1.0);
  EXPECT_NEAR(presses[0].point[2], 24.0, 1.5);  // the block's face towards the camera
  EXPECT_FALSE(presses[1].picked);
  EXPECT_TRUE(widget->GetLastPress().button == Qt::LeftButton);
}

// The tools come before the camera: a taken press leaves the camera alone.  The middle-button
// hook comes before the view's own commands.
TEST_F(Widget3DTest, HooksComeBeforeTheCamera) {
  widget->hooks.press = [](const TWidget3DPress& p) { return p.button == Qt::RightButton; };
  int middle = 0;
  widget->hooks.middleCommand = [&middle](const TWidget3DPress&) { return ++middle > 0; };
  const CameraState before = Camera();
  QTest::mousePress(widget.get(), Qt::RightButton, Qt::NoModifier, kCentre);
  QTest::mouseMove(widget.get(), kCentre + QPoint(40, 0));
  QTest::mouseRelease(widget.get(), Qt::RightButton, Qt::NoModifier, kCentre + QPoint(40, 0));
  const double bone[3] = {7.0, 15.5, 15.5};
  QTest::mouseClick(widget.get(), Qt::MiddleButton, Qt::NoModifier, WidgetPoint(bone));
  const CameraState after = Camera();
  EXPECT_LT(vtkMath::AngleBetweenVectors(before.dop, after.dop), 1e-6);
  EXPECT_LT(vtkMath::Distance2BetweenPoints(before.focal, after.focal), 1e-9);
  EXPECT_EQ(middle, 1);
}

// The middle button alone: on the bone the camera turns about the point from then on (focal
// point moved there, nothing else); Shift toggles the volume's transparency; empty space does
// nothing.
TEST_F(Widget3DTest, MiddleClickCommands) {
  const double bone[3] = {7.0, 15.5, 15.5};
  const CameraState before = Camera();
  QTest::mouseClick(widget.get(), Qt::MiddleButton, Qt::NoModifier, QPoint(185, 15));
  EXPECT_LT(vtkMath::Distance2BetweenPoints(before.focal, Camera().focal), 1e-9);

  QTest::mouseClick(widget.get(), Qt::MiddleButton, Qt::NoModifier, WidgetPoint(bone));
  const CameraState after = Camera();
  EXPECT_NEAR(after.focal[0], 7.0, 1.0);
  EXPECT_NEAR(after.focal[1], 15.5, 1.0);

  if (presenter->IsGpuMapper()) {
    const double opacity = presenter->GetVolumeOpacity();
    QTest::mouseClick(widget.get(), Qt::MiddleButton, Qt::ShiftModifier, WidgetPoint(bone));
    EXPECT_DOUBLE_EQ(presenter->GetVolumeOpacity(), opacity > 0.6 ? 0.5 : 1.0);
    QTest::mouseClick(widget.get(), Qt::MiddleButton, Qt::ShiftModifier, WidgetPoint(bone));
    EXPECT_DOUBLE_EQ(presenter->GetVolumeOpacity(), opacity > 0.6 ? 1.0 : 0.5);
  }
}

// A right click (press and release within a pixel, nothing dragged, no modifier) asks for the
// menu; a moved click, a camera drag, a modifier or fly mode do not.
TEST_F(Widget3DTest, RightClickAsksForTheMenuOnlyWhenItIsAClick) {
  int menus = 0;
  widget->hooks.rightClick = [&menus](const TWidget3DPress&) { ++menus; };
  struct Case {
    const char* name;
    QPoint release;
    Qt::KeyboardModifiers modifiers;
    bool fly;
    int menus;
  };
  const Case cases[] = {
      {"click", kCentre, Qt::NoModifier, false, 1},
      // The pointer moved on the way: the camera turned by a little.
      {"one pixel off", kCentre + QPoint(1, -1), Qt::NoModifier, false, 0},
      {"two pixels off", kCentre + QPoint(2, 0), Qt::NoModifier, false, 0},
      {"control", kCentre, Qt::ControlModifier, false, 0},
      {"fly mode", kCentre, Qt::NoModifier, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    menus = 0;
    presenter->SetFlyMode(c.fly);
    QTest::mousePress(widget.get(), Qt::RightButton, c.modifiers, kCentre);
    QTest::mouseRelease(widget.get(), Qt::RightButton, c.modifiers, c.release);
    EXPECT_EQ(menus, c.menus);
    EXPECT_FALSE(presenter->IsFlyTimerActive());
  }
  presenter->SetFlyMode(false);
  // A drag that comes back to the press point has moved the camera: no menu.
  menus = 0;
  QTest::mousePress(widget.get(), Qt::RightButton, Qt::NoModifier, kCentre);
  QTest::mouseMove(widget.get(), kCentre + QPoint(30, 0));
  QTest::mouseMove(widget.get(), kCentre);
  QTest::mouseRelease(widget.get(), Qt::RightButton, Qt::NoModifier, kCentre);
  EXPECT_EQ(menus, 0);
}

// Fly mode: a press runs the fly timer until the last button is up, both buttons stop the
// flight; a press taken by a tool still leaves no timer running after the release.
TEST_F(Widget3DTest, FlyModePressesRunTheTimer) {
  presenter->SetFlyMode(true);
  ASSERT_FALSE(presenter->IsParallelProjection());
  QTest::mousePress(widget.get(), Qt::RightButton, Qt::NoModifier, kCentre);
  EXPECT_TRUE(presenter->IsFlyTimerActive());
  QTest::mousePress(widget.get(), Qt::LeftButton, Qt::NoModifier, kCentre);
  EXPECT_TRUE(presenter->IsFlyTimerActive());
  EXPECT_EQ(presenter->GetFlightStyle()->GetDisableMotion(), 1);
  QTest::mouseRelease(widget.get(), Qt::LeftButton, Qt::NoModifier, kCentre);
  EXPECT_TRUE(presenter->IsFlyTimerActive());
  EXPECT_EQ(presenter->GetFlightStyle()->GetDisableMotion(), 0);
  QTest::mouseRelease(widget.get(), Qt::RightButton, Qt::NoModifier, kCentre);
  EXPECT_FALSE(presenter->IsFlyTimerActive());

  widget->hooks.press = [](const TWidget3DPress&) { return true; };
  widget->hooks.release = [](QMouseEvent*) { return true; };
  presenter->SetFlyTimerActive(true);  // left over from elsewhere
  QTest::mouseClick(widget.get(), Qt::LeftButton, Qt::NoModifier, kCentre);
  EXPECT_FALSE(presenter->IsFlyTimerActive());
  presenter->SetFlyMode(false);
}

// A view whose presenter was released ignores the mouse and calls no tool.
TEST_F(Widget3DTest, ViewWithoutPresenterIgnoresTheMouse) {
  int calls = 0;
  widget->hooks.press = [&calls](const TWidget3DPress&) { return ++calls > 0; };
  widget->hooks.hover = [&calls](QMouseEvent*) { ++calls; };
  widget->hooks.doubleClick = [&calls](const TWidget3DPress&) { ++calls; };
  widget->ReleasePresenter();
  presenter = nullptr;
  EXPECT_EQ(widget->GetPresenter(), nullptr);
  for (Qt::MouseButton b : {Qt::LeftButton, Qt::MiddleButton, Qt::RightButton}) {
    QTest::mousePress(widget.get(), b, Qt::NoModifier, kCentre);
    QTest::mouseMove(widget.get(), kCentre + QPoint(20, 5));
    QTest::mouseRelease(widget.get(), b, Qt::NoModifier, kCentre + QPoint(20, 5));
  }
  QTest::mouseMove(widget.get(), kCentre);
  QTest::mouseDClick(widget.get(), Qt::LeftButton, Qt::NoModifier, kCentre);
  widget->HighResTimeOut();
  widget->ApplyCameraPreset(1);
  EXPECT_EQ(calls, 0);
}

// A left double click goes to the tools with its pick; held down and dragged it is no camera
// rotation.
TEST_F(Widget3DTest, LeftDoubleClickGoesToTheToolsNotToTheCamera) {
  std::vector<TWidget3DPress> clicks;
  widget->hooks.doubleClick = [&clicks](const TWidget3DPress& p) { clicks.push_back(p); };
  const double bone[3] = {7.0, 15.5, 15.5};
  const QPoint at = WidgetPoint(bone);
  const CameraState before = Camera();
  QMouseEvent press(QEvent::MouseButtonDblClick, at, widget->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget.get(), &press);
  for (int step = 1; step <= 3; ++step) {
    const QPoint to = at + QPoint(15 * step, 0);
    QMouseEvent move(QEvent::MouseMove, to, widget->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget.get(), &move);
  }
  QMouseEvent release(QEvent::MouseButtonRelease, at + QPoint(45, 0),
                      widget->mapToGlobal(at + QPoint(45, 0)), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(widget.get(), &release);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_TRUE(clicks[0].picked);
  const CameraState after = Camera();
  EXPECT_LT(vtkMath::AngleBetweenVectors(before.dop, after.dop), 1e-6);
}

// The contrast drag moves the transfer window by 4/3 of the pointer's motion (truncated).
TEST_F(Widget3DTest, ShiftVolumeTransferMovesTheWindow) {
  int width = 0, level = 0;
  presenter->GetTransferWindow(&width, &level);
  ASSERT_EQ(width, 600);
  ASSERT_EQ(level, 600);
  widget->ShiftVolumeTransfer(31, -16);
  presenter->GetTransferWindow(&width, &level);
  EXPECT_EQ(width, 641);  // 600 + 41.33
  EXPECT_EQ(level, 578);  // 600 - 21.33
}

// A camera preset comes from the sending action (the presenter's preset, then the camera reset
// to the scene); called with no sending action it changes no direction but still resets.
TEST_F(Widget3DTest, CameraPresetsFollowTheSendingAction) {
  QAction lateral("lateral +1");
  widget->SetViewAction(3, &lateral);
  lateral.trigger();
  const CameraState fromAction = Camera();
  ResetView();
  presenter->SetLateralView(1);
  presenter->ResetCamera();
  const CameraState direct = Camera();
  EXPECT_LT(vtkMath::AngleBetweenVectors(fromAction.dop, direct.dop), 1e-9);
  EXPECT_LT(vtkMath::AngleBetweenVectors(fromAction.up, direct.up), 1e-9);

  ResetView();
  const CameraState before = Camera();
  widget->SetOrientation();
  const CameraState after = Camera();
  EXPECT_LT(vtkMath::AngleBetweenVectors(before.dop, after.dop), 1e-9);
  EXPECT_GT(std::abs(after.scale - before.scale), 1e-6);  // fitted to the scene
}

// Control and the right button on the shown volume drag its window and level: each move adds
// 4/3 of the pointer's motion since the last one to the width (right) and the level (down); the
// camera stays, the bone's brightness follows, and the full-quality frame comes after the
// release.  With the volume hidden the same drag spins the camera (see above).
TEST_F(Widget3DTest, ControlRightDragShiftsTheVolumeWindow) {
  int width = 0, level = 0;
  presenter->GetTransferWindow(&width, &level);
  ASSERT_EQ(width, 600);
  ASSERT_EQ(level, 600);
  EXPECT_DOUBLE_EQ(presenter->GetOpacityAt(920), 1.0);
  const CameraState camera = Camera();
  const int renders = widget->GetHighResRenderCount();
  const QPoint start(140, 40);
  QTest::mousePress(widget.get(), Qt::RightButton, Qt::ControlModifier, start);
  EXPECT_TRUE(widget->IsContrastDragged());
  for (int step = 1; step <= 5; ++step)
    QTest::mouseEvent(QTest::MouseMove, widget.get(), Qt::NoButton, Qt::ControlModifier,
                      start + QPoint(6 * step, 3 * step));
  presenter->GetTransferWindow(&width, &level);
  EXPECT_EQ(width, 600 + 5 * 8);
  EXPECT_EQ(level, 600 + 5 * 4);
  QTest::mouseRelease(widget.get(), Qt::RightButton, Qt::ControlModifier, start + QPoint(30, 15));
  EXPECT_FALSE(widget->IsContrastDragged());
  EXPECT_TRUE(widget->IsHighResTimerActive());
  const CameraState after = Camera();
  EXPECT_LT(vtkMath::AngleBetweenVectors(camera.dop, after.dop), 1e-9);
  EXPECT_LT(vtkMath::AngleBetweenVectors(camera.up, after.up), 1e-9);
  // The curve moved with the window: 920 was fully opaque and is not any more.
  EXPECT_LT(presenter->GetOpacityAt(920), 0.99);
  EXPECT_GT(BrightCentroid(Picture()).count, 100);
  ASSERT_TRUE(ProcessUntil([this, renders] { return widget->GetHighResRenderCount() > renders; }));

  // Back the other way (left and up) the window narrows and the level falls again.
  QTest::mousePress(widget.get(), Qt::RightButton, Qt::ControlModifier, start);
  QTest::mouseEvent(QTest::MouseMove, widget.get(), Qt::NoButton, Qt::ControlModifier,
                    start - QPoint(30, 15));
  QTest::mouseRelease(widget.get(), Qt::RightButton, Qt::ControlModifier, start - QPoint(30, 15));
  presenter->GetTransferWindow(&width, &level);
  EXPECT_EQ(width, 600);
  EXPECT_EQ(level, 600);
}
