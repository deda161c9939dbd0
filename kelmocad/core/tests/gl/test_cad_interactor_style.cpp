// The CAD interactor style driven by Qt mouse, wheel and key events on a real X server: which
// button moves the camera how, what the tools see first and what they consume, the wheel's zoom
// towards the pointer, the rotation centre of a middle click, the held-button tick and the
// views without camera interaction.
#include "../CADRuntimeFixture.h"

#include "IxToolFactory.h"
#include "TestSupport.h"
#include "x3DViewWidget.h"
#include "xInteractorStyle.h"
#include "xWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QVTKInteractor.h>
#include <QWheelEvent>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkCubeSource.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkOpenGLPolyDataMapper.h>
#include <vtkRenderer.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records every call it gets and consumes what it is told to.
struct Recorder : xWidget {
  Recorder() : xWidget(false) {}
  bool Note(const char* call, bool consume) {
    calls.emplace_back(call);
    return consume;
  }
  bool OnMouseMove(int, int, int, int, int, xViewWidget*, xWidgetHit*) override { return Note("move", consumeMove); }
  bool OnMouseHold(int, int, int, xViewWidget*) override { return Note("held", false); }
  bool OnLeftButtonDown(int, int, int, xViewWidget*) override { return Note("leftDown", consumeLeft); }
  bool OnLeftButtonUp(int, int, int, xViewWidget*) override { return Note("leftUp", false); }
  bool OnRightButtonDown(int, int, int, xViewWidget*) override { return Note("rightDown", false); }
  bool OnRightButtonUp(int, int, int, xViewWidget*) override { return Note("rightUp", consumeRightUp); }
  bool OnMiddleButtonDown(int, int, int, xViewWidget*) override { return Note("middleDown", false); }
  bool OnMiddleButtonUp(int, int, int, xViewWidget*) override { return Note("middleUp", false); }
  bool OnMouseWheel(double delta, int, xViewWidget*) override {
    wheelDeltas.push_back(delta);
    return Note("wheel", false);
  }
  bool OnKeyPress(const char* key, int modifiers, xViewWidget*) override {
    lastKey = key ? key : "";
    lastModifiers = modifiers;
    return Note("key", false);
  }
  int Count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }
  std::vector<std::string> calls;
  std::vector<double> wheelDeltas;
  bool consumeMove = false, consumeLeft = false, consumeRightUp = false;
  std::string lastKey;
  int lastModifiers = -1;
};

struct Factory : IxToolFactory {
  explicit Factory(Recorder** made_) : made(made_) {}
  bool BuildTool(int, xObject*, std::unique_ptr<xWidget>& widget) override {
    auto tool = std::make_unique<Recorder>();
    *made = tool.get();
    widget = std::move(tool);
    return true;
  }
  Recorder** made;
};

void Send(QWidget* view, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QMouseEvent event(type, QPointF(at), view->mapToGlobal(at), button, held, modifiers);
  QApplication::sendEvent(view, &event);
}

void Wheel(QWidget* view, QPoint at, int delta) {
  QWheelEvent event(QPointF(at), QPointF(view->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view, &event);
}

struct Camera {
  explicit Camera(vtkCamera* c) {
    c->GetFocalPoint(focal);
    c->GetDirectionOfProjection(direction);
    scale = c->GetParallelScale();
  }
  double focal[3], direction[3], scale;
};

double Moved(const double a[3], const double b[3]) { return std::sqrt(vtkMath::Distance2BetweenPoints(a, b)); }

struct InteractorStyleTest : ::testing::Test {
  InteractorStyleTest() {
    vltest::App();
    xViewWidget::SetDefaultDepthPeeling(false);
    xViewWidget::SetCursorMover([this](const QPoint& global) { pointerMoves.push_back(global - QCursor::pos()); });
    runtime.mode->SetToolFactory(std::make_unique<Factory>(&tool));
    runtime.mode->SetTool(1);
    auto cursorWidget = std::make_unique<Recorder>();
    cursor = cursorWidget.get();
    runtime.mode->SetCursorWidget(std::move(cursorWidget));
  }
  ~InteractorStyleTest() override { xViewWidget::SetCursorMover(nullptr); }

  // A view of `kind` (300 x 200) showing a cube.
  std::unique_ptr<x3DViewWidget> MakeView(int kind) {
    auto view = std::make_unique<x3DViewWidget>(kind);
    view->resize(300, 200);
    view->show();
    vltest::Settle();
    vtkNew<vtkCubeSource> cube;
    cube->SetXLength(40);
    cube->SetYLength(30);
    cube->SetZLength(20);
    vtkNew<vtkOpenGLPolyDataMapper> mapper;
    mapper->SetInputConnection(cube->GetOutputPort());
    vtkNew<vtkActor> actor;
    actor->SetMapper(mapper);
    view->AddProp(actor, 0);
    view->GetRenderer()->ResetCamera();
    view->GetRenderWindow()->Render();
    return view;
  }

  CADRuntimeFixture runtime;
  Recorder* tool = nullptr;
  Recorder* cursor = nullptr;
  std::vector<QPoint> pointerMoves;
};

// A double click of any button is two presses and two releases for the tool, the second press
// with the interactor's repeat count 1 (Qt sends it as a double-click event of its own).
TEST_F(InteractorStyleTest, DoubleClicksReachTheToolAsTwoPresses) {
  auto view = MakeView(0);
  const struct {
    Qt::MouseButton button;
    const char* down;
    const char* up;
  } buttons[] = {{Qt::LeftButton, "leftDown", "leftUp"},
                 {Qt::MiddleButton, "middleDown", "middleUp"},
                 {Qt::RightButton, "rightDown", "rightUp"}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.down);
    int repeatOfSecondPress = -1;
    Send(view.get(), QEvent::MouseButtonPress, {150, 100}, b.button, b.button);
    Send(view.get(), QEvent::MouseButtonRelease, {150, 100}, b.button, Qt::NoButton);
    Send(view.get(), QEvent::MouseButtonDblClick, {150, 100}, b.button, b.button);
    repeatOfSecondPress = view->GetInteractor()->GetRepeatCount();
    Send(view.get(), QEvent::MouseButtonRelease, {150, 100}, b.button, Qt::NoButton);
    EXPECT_EQ(tool->Count(b.down), 2);
    EXPECT_EQ(tool->Count(b.up), 2);
    EXPECT_EQ(repeatOfSecondPress, 1);
  }
}

TEST_F(InteractorStyleTest, ButtonsRotatePanAndEndOnAModifier) {
  auto view = MakeView(0);
  vtkCamera* camera = view->GetCamera();
  const Camera start(camera);

  // A right drag rotates about the focal point.
  Send(view.get(), QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, Qt::RightButton);
  Send(view.get(), QEvent::MouseMove, {140, 110}, Qt::NoButton, Qt::RightButton);
  const Camera rotated(camera);
  EXPECT_GT(Moved(start.direction, rotated.direction), 1e-3);
  EXPECT_LT(Moved(start.focal, rotated.focal), 1e-9);

  // The left button pressed during it pans: the focal point moves, the direction stays.
  Send(view.get(), QEvent::MouseButtonPress, {140, 110}, Qt::LeftButton, Qt::RightButton | Qt::LeftButton);
  Send(view.get(), QEvent::MouseMove, {170, 90}, Qt::NoButton, Qt::RightButton | Qt::LeftButton);
  const Camera panned(camera);
  EXPECT_GT(Moved(rotated.focal, panned.focal), 1e-3);
  EXPECT_LT(Moved(rotated.direction, panned.direction), 1e-9);
  EXPECT_EQ(tool->Count("leftDown"), 0) << "both buttons are the camera's";

  // Released, the right drag rotates again.
  Send(view.get(), QEvent::MouseButtonRelease, {170, 90}, Qt::LeftButton, Qt::RightButton);
  Send(view.get(), QEvent::MouseMove, {120, 60}, Qt::NoButton, Qt::RightButton);
  const Camera again(camera);
  EXPECT_GT(Moved(panned.direction, again.direction), 1e-3);
  EXPECT_LT(Moved(panned.focal, again.focal), 1e-9);

  // Control ends the rotation at the next move; later moves no longer turn the camera.
  Send(view.get(), QEvent::MouseMove, {110, 60}, Qt::NoButton, Qt::RightButton, Qt::ControlModifier);
  const Camera stopped(camera);
  Send(view.get(), QEvent::MouseMove, {60, 40}, Qt::NoButton, Qt::RightButton);
  const Camera after(camera);
  EXPECT_LT(Moved(stopped.direction, after.direction), 1e-12);
  Send(view.get(), QEvent::MouseButtonRelease, {60, 40}, Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(tool->Count("rightDown"), 1);
  EXPECT_EQ(tool->Count("rightUp"), 1);

  // Alt alone keeps a pan going.
  Send(view.get(), QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, Qt::RightButton);
  Send(view.get(), QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::RightButton | Qt::LeftButton);
  const Camera beforeAlt(camera);
  Send(view.get(), QEvent::MouseMove, {130, 120}, Qt::NoButton, Qt::RightButton | Qt::LeftButton, Qt::AltModifier);
  const Camera altPanned(camera);
  EXPECT_GT(Moved(beforeAlt.focal, altPanned.focal), 1e-3);
  Send(view.get(), QEvent::MouseButtonRelease, {130, 120}, Qt::LeftButton, Qt::RightButton);
  Send(view.get(), QEvent::MouseButtonRelease, {130, 120}, Qt::RightButton, Qt::NoButton);
}

TEST_F(InteractorStyleTest, WheelZoomsTowardsThePointer) {
  auto view = MakeView(0);
  vtkCamera* camera = view->GetCamera();
  const Camera start(camera);
  // Exactly at the view centre (display (150, 100) is Qt's (150, 99)): zoom only.
  Wheel(view.get(), {150, 99}, 120);
  const Camera zoomed(camera);
  EXPECT_NEAR(zoomed.scale, start.scale / (1.1 * 1.1), 1e-9);
  EXPECT_LT(Moved(start.focal, zoomed.focal), 1e-9);
  EXPECT_TRUE(pointerMoves.empty());
  EXPECT_EQ(tool->Count("wheel"), 1);

  // Off centre: the world point under the pointer ends under the pointer's new place, which
  // moved by at most 5 pixels per axis towards the centre.
  double focalDisplay[3];
  view->WorldToDisplay(zoomed.focal, focalDisplay);
  const double at[3] = {40, 200 - 1 - 30, focalDisplay[2]};
  double before[3];
  view->DisplayToWorld(at, before);
  Wheel(view.get(), {40, 30}, -120);
  const Camera out(camera);
  EXPECT_NEAR(out.scale, zoomed.scale * 1.1 * 1.1, 1e-9);
  ASSERT_EQ(pointerMoves.size(), 1u);
  const QPoint step = pointerMoves.front();
  // Towards (150, 100) from (40, 170) in display terms: right and down on screen.
  EXPECT_EQ(step, QPoint(4, 2));
  const double there[3] = {at[0] + step.x(), at[1] - step.y(), focalDisplay[2]};
  double after[3];
  view->DisplayToWorld(there, after);
  double n[3];
  camera->GetDirectionOfProjection(n);
  double d[3] = {after[0] - before[0], after[1] - before[1], after[2] - before[2]};
  const double along = vtkMath::Dot(d, n);
  for (int i = 0; i < 3; ++i) d[i] -= along * n[i];
  EXPECT_LT(vtkMath::Norm(d), 1e-6);
  EXPECT_LT(Moved(out.direction, start.direction), 1e-12);
}

// A wheel step reaches the tool as plus or minus the style's wheel motion factor itself, also
// for a factor below one (which a whole-number step would have made 0).
TEST_F(InteractorStyleTest, WheelStepReachesTheToolAsTheSignedMotionFactor) {
  auto view = MakeView(0);
  xInteractorStyle* style = view->GetInteractorStyle();
  ASSERT_NE(style, nullptr);
  for (const double factor : {1.0, 0.25, 2.5}) {
    style->SetMouseWheelMotionFactor(factor);
    tool->wheelDeltas.clear();
    Wheel(view.get(), {150, 99}, 120);
    Wheel(view.get(), {150, 99}, -120);
    EXPECT_EQ(tool->wheelDeltas, (std::vector<double>{factor, -factor})) << factor;
  }
}

TEST_F(InteractorStyleTest, ToolsFirstCursorWidgetAndHeldTick) {
  auto view = MakeView(0);
  vtkCamera* camera = view->GetCamera();
  const Camera start(camera);

  // The cursor widget sees moves before the tool; what it takes the tool never sees.
  cursor->consumeMove = true;
  Send(view.get(), QEvent::MouseMove, {50, 50}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(cursor->Count("move"), 1);
  EXPECT_EQ(tool->Count("move"), 0);
  cursor->consumeMove = false;
  Send(view.get(), QEvent::MouseMove, {55, 50}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(tool->Count("move"), 1);

  // A left press reaches the cursor widget (a hotspot drag starts there) and, when it declines,
  // the tool; a press the cursor widget takes is not the tool's.
  cursor->consumeLeft = true;
  Send(view.get(), QEvent::MouseButtonPress, {60, 50}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(cursor->Count("leftDown"), 1);
  EXPECT_EQ(tool->Count("leftDown"), 0);
  Send(view.get(), QEvent::MouseButtonRelease, {60, 50}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(cursor->Count("leftUp"), 1);
  EXPECT_EQ(tool->Count("leftUp"), 1);
  cursor->consumeLeft = false;

  // A consumed left press: the camera stays, and while the button is held the tool hears of it
  // every 50 ms.
  tool->consumeLeft = true;
  Send(view.get(), QEvent::MouseButtonPress, {60, 50}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(tool->Count("leftDown"), 1);
  Send(view.get(), QEvent::MouseMove, {90, 70}, Qt::NoButton, Qt::LeftButton);
  EXPECT_TRUE(vltest::ProcessUntil([&] { return tool->Count("held") >= 2; }, 500));
  Send(view.get(), QEvent::MouseButtonRelease, {90, 70}, Qt::LeftButton, Qt::NoButton);
  const int held = tool->Count("held");
  vltest::Settle(60);
  EXPECT_EQ(tool->Count("held"), held) << "no tick without a button";
  const Camera after(camera);
  EXPECT_LT(Moved(start.direction, after.direction), 1e-12);
  EXPECT_LT(Moved(start.focal, after.focal), 1e-12);

  // No tick reaches the tool while the camera moves.
  Send(view.get(), QEvent::MouseButtonPress, {60, 50}, Qt::RightButton, Qt::RightButton);
  Send(view.get(), QEvent::MouseMove, {70, 55}, Qt::NoButton, Qt::RightButton);
  vltest::Settle(60);
  EXPECT_EQ(tool->Count("held"), held);
  Send(view.get(), QEvent::MouseButtonRelease, {70, 55}, Qt::RightButton, Qt::NoButton);

  // The event's positions for the tools that ask (display y runs up).
  Send(view.get(), QEvent::MouseMove, {30, 40}, Qt::NoButton, Qt::NoButton);
  Send(view.get(), QEvent::MouseMove, {35, 45}, Qt::NoButton, Qt::NoButton, Qt::ShiftModifier);
  const xInteractorStyle::EventInfo info = view->GetInteractorStyle()->GetEventInfo();
  EXPECT_EQ(info.x, 35);
  EXPECT_EQ(info.y, 200 - 1 - 45);
  EXPECT_EQ(info.previousX, 30);
  EXPECT_EQ(info.previousY, 200 - 1 - 40);
  EXPECT_EQ(info.modifiers, 1);

  // Keys: the tool gets the key symbol and the modifier code (Control + Shift = 4).
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier, " ");
  QApplication::sendEvent(view.get(), &key);
  EXPECT_EQ(tool->lastKey, "space");
  EXPECT_EQ(tool->lastModifiers, 4);
}

TEST_F(InteractorStyleTest, MiddleClickCentreAndConsumedRightClick) {
  auto view = MakeView(0);
  vtkCamera* camera = view->GetCamera();
  const Camera start(camera);
  const double distance = camera->GetDistance();
  double focalDisplay[3], picked[3];
  view->WorldToDisplay(start.focal, focalDisplay);
  const double under[3] = {80, 200 - 1 - 60, focalDisplay[2]};
  view->DisplayToWorld(under, picked);
  // The middle click puts the focal point on the point under the pointer and shows the sphere.
  Send(view.get(), QEvent::MouseButtonPress, {80, 60}, Qt::MiddleButton, Qt::MiddleButton);
  auto* style = view->GetInteractorStyle();
  EXPECT_TRUE(style->IsRotationCentreShown());
  EXPECT_TRUE(view->GetCursorSphere()->GetVisibility());
  const Camera centred(camera);
  EXPECT_GT(Moved(start.focal, centred.focal), 1.0);
  EXPECT_LT(Moved(start.direction, centred.direction), 1e-12);
  EXPECT_NEAR(camera->GetDistance(), distance, 1e-9);
  EXPECT_LT(Moved(centred.focal, picked), 1e-6) << "the picked point is the new focal point";

  // A right click a tool takes releases the buttons still held: the middle one here.
  tool->consumeRightUp = true;
  Send(view.get(), QEvent::MouseButtonPress, {80, 60}, Qt::RightButton, Qt::MiddleButton | Qt::RightButton);
  Send(view.get(), QEvent::MouseButtonRelease, {80, 60}, Qt::RightButton, Qt::MiddleButton);
  EXPECT_EQ(tool->Count("middleUp"), 1);
  // A right drag never does.
  tool->calls.clear();
  Send(view.get(), QEvent::MouseButtonPress, {80, 60}, Qt::MiddleButton, Qt::MiddleButton);
  Send(view.get(), QEvent::MouseButtonPress, {80, 60}, Qt::RightButton, Qt::MiddleButton | Qt::RightButton);
  Send(view.get(), QEvent::MouseMove, {90, 60}, Qt::NoButton, Qt::MiddleButton | Qt::RightButton);
  Send(view.get(), QEvent::MouseButtonRelease, {90, 60}, Qt::RightButton, Qt::MiddleButton);
  EXPECT_EQ(tool->Count("middleUp"), 0);
  // The middle release hides the sphere.
  Send(view.get(), QEvent::MouseButtonRelease, {90, 60}, Qt::MiddleButton, Qt::NoButton);
  EXPECT_EQ(tool->Count("middleUp"), 1);
  EXPECT_FALSE(style->IsRotationCentreShown());
  EXPECT_FALSE(view->GetCursorSphere()->GetVisibility());
}

TEST_F(InteractorStyleTest, ExtraViewNeverMovesItsCamera) {
  auto view = MakeView(6);
  vtkCamera* camera = view->GetCamera();
  const Camera start(camera);
  Send(view.get(), QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, Qt::RightButton);
  Send(view.get(), QEvent::MouseMove, {160, 120}, Qt::NoButton, Qt::RightButton);
  Send(view.get(), QEvent::MouseButtonRelease, {160, 120}, Qt::RightButton, Qt::NoButton);
  Wheel(view.get(), {40, 30}, 120);
  Send(view.get(), QEvent::MouseButtonPress, {80, 60}, Qt::MiddleButton, Qt::MiddleButton);
  const Camera after(camera);
  EXPECT_LT(Moved(start.direction, after.direction), 1e-12);
  EXPECT_LT(Moved(start.focal, after.focal), 1e-12);
  EXPECT_EQ(after.scale, start.scale);
  EXPECT_EQ(tool->Count("rightDown"), 1);
  EXPECT_EQ(tool->Count("wheel"), 1);
}

}  // namespace
