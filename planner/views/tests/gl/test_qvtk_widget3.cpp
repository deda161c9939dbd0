// QVTKWidget3 under a real X server: what the 3D view shows, when it renders, which input
// reaches VTK, and how windows are attached.

#include "QVTKWidget3.h"
#include "TRenderWindow.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <vtkActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkInteractorStyleTrackballCamera.h>
#include <vtkNew.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>

#include <functional>
#include <map>
#include <memory>

namespace {

using vltest::ProcessUntil;

// Counts the events of one VTK object by event id.
class EventCounter {
 public:
  EventCounter() {
    command->SetClientData(&counts);
    command->SetCallback([](vtkObject*, unsigned long id, void* data, void*) {
      ++(*static_cast<std::map<unsigned long, int>*>(data))[id];
    });
  }
  void Watch(vtkObject* object, unsigned long eventId) { object->AddObserver(eventId, command); }
  int Count(unsigned long eventId) const {
    const auto it = counts.find(eventId);
    return it == counts.end() ? 0 : it->second;
  }

 private:
  std::map<unsigned long, int> counts;
  vtkNew<vtkCallbackCommand> command;
};

// Runs the event loop until `done` holds (true) or a generous number of turns passed (false).
// Lets pending paints and timers run out.
bool IsRed(const QColor& c) { return c.red() > 180 && c.green() < 70 && c.blue() < 70; }
bool IsBlue(const QColor& c) { return c.blue() > 180 && c.red() < 70 && c.green() < 70; }

// A shown widget whose window shows, through the view's TRenderWindow, a red sphere on blue.
class QVTKWidget3Test : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    widget = std::make_unique<QVTKWidget3>();
    widget->resize(240, 200);
    view = std::make_unique<TRenderWindow>();
    view->SetVTKRenderWindow(widget->GetRenderWindow());
    sphere->SetRadius(1.0);
    sphere->SetThetaResolution(32);
    sphere->SetPhiResolution(32);
    mapper->SetInputConnection(sphere->GetOutputPort());
    actor->SetMapper(mapper);
    actor->GetProperty()->SetColor(1, 0, 0);
    actor->GetProperty()->SetAmbient(1.0);
    actor->GetProperty()->SetDiffuse(0.0);
    view->GetRenderer()->AddActor(actor);
    view->GetRenderer()->SetBackground(0, 0, 1);
    view->GetRenderer()->ResetCamera();
    renders.Watch(widget->GetRenderWindow(), vtkCommand::StartEvent);
  }

  // Shows the widget and waits until its first frame is on screen and nothing is pending.
  void ShowAndSettle() {
    widget->show();
    ASSERT_TRUE(ProcessUntil([this] { return Renders() > 0 && !widget->isRenderDeferred(); }));
    vltest::Settle(30);
  }

  int Renders() const { return renders.Count(vtkCommand::StartEvent); }

  void ExpectSphereShown() {
    const QImage image = widget->grabFramebuffer();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(IsRed(image.pixelColor(image.width() / 2, image.height() / 2)))
        << qPrintable(image.pixelColor(image.width() / 2, image.height() / 2).name());
    EXPECT_TRUE(IsBlue(image.pixelColor(2, 2))) << qPrintable(image.pixelColor(2, 2).name());
  }

  vtkNew<vtkSphereSource> sphere;
  vtkNew<vtkPolyDataMapper> mapper;
  vtkNew<vtkActor> actor;
  EventCounter renders;
  // The widget goes first: its window is also held by the view.
  std::unique_ptr<TRenderWindow> view;
  std::unique_ptr<QVTKWidget3> widget;
};

}  // namespace

// The frame on screen is the scene, rendered right in paint or on the next event-loop turn, into
// the view's window (which turns double buffering and swapping off); once shown, the widget
// stays idle instead of rendering again for the repaint each frame asks for.
class QVTKWidget3PaintTest : public QVTKWidget3Test, public ::testing::WithParamInterface<bool> {};

TEST_P(QVTKWidget3PaintTest, ShowsTheSceneAndThenStaysIdle) {
  widget->setDeferRenderInPaintEvent(GetParam());
  ShowAndSettle();
  ExpectSphereShown();
  const int shown = Renders();
  vltest::Settle(30);
  EXPECT_EQ(Renders(), shown);
  // The last frame is kept: a repaint (expose) shows it without rendering.
  EXPECT_TRUE(widget->hasCachedImage());
  widget->update();
  vltest::Settle(30);
  EXPECT_EQ(Renders(), shown);
  ExpectSphereShown();
}

INSTANTIATE_TEST_SUITE_P(RenderInPaintOrDeferred, QVTKWidget3PaintTest, ::testing::Bool());

// Renders asked for by the view reach the screen: a colour change shows after one render.
TEST_F(QVTKWidget3Test, ViewRenderReachesTheScreen) {
  ShowAndSettle();
  actor->GetProperty()->SetColor(0, 1, 0);
  const int before = Renders();
  view->RequestRender();
  ASSERT_TRUE(ProcessUntil([&] { return Renders() > before; }));
  vltest::Settle(30);
  EXPECT_EQ(Renders(), before + 1);
  const QImage image = widget->grabFramebuffer();
  const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
  EXPECT_TRUE(centre.green() > 180 && centre.red() < 70) << qPrintable(centre.name());
}

TEST_F(QVTKWidget3Test, ImageCacheDecidesWhetherARepaintRenders) {
  ShowAndSettle();
  int dirty = 0;
  int clean = 0;
  QObject::connect(widget.get(), &QVTKWidget3::cachedImageDirty, [&] { ++dirty; });
  QObject::connect(widget.get(), &QVTKWidget3::cachedImageClean, [&] { ++clean; });
  ASSERT_TRUE(widget->hasCachedImage());

  // Dropping the cache is announced once; the next repaint renders and refills it.
  widget->markCachedImageAsDirty();
  widget->markCachedImageAsDirty();
  EXPECT_EQ(dirty, 1);
  int before = Renders();
  widget->update();
  vltest::Settle(30);
  EXPECT_EQ(Renders(), before + 1);
  EXPECT_EQ(clean, 1);
  EXPECT_TRUE(widget->hasCachedImage());

  // A multisampled window never fills the cache.
  widget->markCachedImageAsDirty();
  widget->GetRenderWindow()->SetMultiSamples(4);
  widget->saveImageToCache();
  EXPECT_FALSE(widget->hasCachedImage());
  widget->GetRenderWindow()->SetMultiSamples(0);

  // Frames rendered at a rate above the threshold are not cached: each repaint renders once,
  // and the repaint the frame asks for does not render again.
  widget->setMaxRenderRateForImageCache(widget->GetRenderWindow()->GetDesiredUpdateRate() / 2);
  for (int i = 0; i < 2; ++i) {
    before = Renders();
    widget->update();
    vltest::Settle(30);
    EXPECT_EQ(Renders(), before + 1);
    EXPECT_FALSE(widget->hasCachedImage());
  }
  ExpectSphereShown();

  // Switching the cache off drops it.
  widget->setMaxRenderRateForImageCache(QVTKWidget3::kDefaultMaxRenderRateForImageCache);
  before = Renders();
  widget->update();
  vltest::Settle(30);
  EXPECT_EQ(Renders(), before + 1);
  ASSERT_TRUE(widget->hasCachedImage());
  dirty = 0;
  widget->setAutomaticImageCacheEnabled(false);
  EXPECT_FALSE(widget->hasCachedImage());
  EXPECT_EQ(dirty, 1);
  // A resize drops it too.
  widget->setAutomaticImageCacheEnabled(true);
  widget->update();
  vltest::Settle(30);
  ASSERT_TRUE(widget->hasCachedImage());
  widget->resize(260, 210);
  vltest::Settle(30);
  EXPECT_EQ(dirty, 2);
  ExpectSphereShown();
}

TEST_F(QVTKWidget3Test, DeferredRequestsOfOneTurnMergeIntoOneRender) {
  ShowAndSettle();
  widget->setDeferRenderInPaintEvent(true);
  int before = Renders();
  widget->deferRender();
  widget->deferRender();
  widget->deferRender();
  EXPECT_TRUE(widget->isRenderDeferred());
  EXPECT_EQ(Renders(), before);
  ASSERT_TRUE(ProcessUntil([this] { return !widget->isRenderDeferred(); }));
  vltest::Settle(30);
  EXPECT_EQ(Renders(), before + 1);

  // A render that finishes first answers the waiting request.
  before = Renders();
  widget->deferRender();
  view->Render();
  EXPECT_FALSE(widget->isRenderDeferred());
  vltest::Settle(30);
  EXPECT_EQ(Renders(), before + 1);
}

TEST_F(QVTKWidget3Test, PressAndWheelNeverReachVTK) {
  ShowAndSettle();
  vtkRenderWindowInteractor* interactor = widget->GetInteractor();
  ASSERT_NE(interactor, nullptr);
  EventCounter events;
  for (unsigned long id :
       {vtkCommand::LeftButtonPressEvent, vtkCommand::RightButtonPressEvent,
        vtkCommand::MouseWheelForwardEvent, vtkCommand::MouseWheelBackwardEvent,
        vtkCommand::LeftButtonReleaseEvent, vtkCommand::KeyPressEvent,
        vtkCommand::MouseMoveEvent, vtkCommand::EnterEvent}) {
    events.Watch(interactor, id);
  }
  const QPointF centre(120, 100);
  const QPointF global = widget->mapToGlobal(centre.toPoint());
  QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent rightPress(QEvent::MouseButtonPress, centre, global, Qt::RightButton,
                         Qt::RightButton, Qt::NoModifier);
  QWheelEvent wheelUp(centre, global, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
  QWheelEvent wheelDown(centre, global, QPoint(), QPoint(0, -120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
  QMouseEvent move(QEvent::MouseMove, centre + QPointF(5, 5), global, Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QEvent enter(QEvent::Enter);
  for (QEvent* e : std::initializer_list<QEvent*>{&press, &rightPress, &wheelUp, &wheelDown,
                                                  &move, &release, &key, &enter}) {
    QCoreApplication::sendEvent(widget.get(), e);
  }
  EXPECT_EQ(events.Count(vtkCommand::LeftButtonPressEvent), 0);
  EXPECT_EQ(events.Count(vtkCommand::RightButtonPressEvent), 0);
  EXPECT_EQ(events.Count(vtkCommand::MouseWheelForwardEvent), 0);
  EXPECT_EQ(events.Count(vtkCommand::MouseWheelBackwardEvent), 0);
  EXPECT_EQ(events.Count(vtkCommand::MouseMoveEvent), 1);
  EXPECT_EQ(events.Count(vtkCommand::LeftButtonReleaseEvent), 1);
  EXPECT_EQ(events.Count(vtkCommand::KeyPressEvent), 1);
  EXPECT_EQ(events.Count(vtkCommand::EnterEvent), 1);
  // Entering takes the keyboard focus.
  EXPECT_EQ(widget->focusWidget(), widget.get());
}

TEST_F(QVTKWidget3Test, AttachingWindows) {
  ShowAndSettle();
  vtkGenericOpenGLRenderWindow* own = widget->GetRenderWindow();
  // The widget's own window got a QVTKInteractor with a trackball-camera style.
  ASSERT_NE(widget->GetInteractor(), nullptr);
  EXPECT_TRUE(vtkInteractorStyleTrackballCamera::SafeDownCast(
      widget->GetInteractor()->GetInteractorStyle()));

  int dirty = 0;
  QObject::connect(widget.get(), &QVTKWidget3::cachedImageDirty, [&] { ++dirty; });
  widget->SetRenderWindow(own);
  EXPECT_EQ(widget->GetRenderWindow(), own);
  EXPECT_EQ(dirty, 0);

  // A window that brings its interactor keeps it (not a QVTKInteractor: GetInteractor is null).
  vtkNew<vtkGenericOpenGLRenderWindow> other;
  vtkNew<vtkRenderWindowInteractor> plain;
  other->SetInteractor(plain);
  widget->SetRenderWindow(other);
  EXPECT_EQ(dirty, 1);
  EXPECT_EQ(other->GetInteractor(), plain.GetPointer());
  EXPECT_EQ(widget->GetInteractor(), nullptr);
  EXPECT_FALSE(own->HasObserver(vtkCommand::WindowFrameEvent));
  EXPECT_FALSE(own->HasObserver(vtkCommand::EndEvent));
  EXPECT_TRUE(other->HasObserver(vtkCommand::WindowFrameEvent));

  // Detaching leaves no observer behind; the widget keeps painting (empty) without a window.
  widget->SetRenderWindow(nullptr);
  EXPECT_EQ(widget->GetRenderWindow(), nullptr);
  EXPECT_EQ(widget->GetInteractor(), nullptr);
  EXPECT_FALSE(other->HasObserver(vtkCommand::WindowFrameEvent));
  EXPECT_FALSE(other->HasObserver(vtkCommand::EndEvent));
  widget->update();
  vltest::Settle(30);
  widget->deferRender();
  vltest::Settle(30);

  // Back on the view's window, the scene shows again.
  widget->SetRenderWindow(own);
  vltest::Settle(30);
  view->RequestRender();
  vltest::Settle(30);
  ExpectSphereShown();
}

// The view may outlive its widget: renders of the orphaned window do nothing and call nobody.
TEST_F(QVTKWidget3Test, ViewOutlivesTheWidget) {
  ShowAndSettle();
  vtkSmartPointer<vtkGenericOpenGLRenderWindow> window = widget->GetRenderWindow();
  widget.reset();
  EXPECT_FALSE(window->HasObserver(vtkCommand::WindowFrameEvent));
  view->Render();
  view->RequestRender();
  vltest::Settle(30);
  SUCCEED();
}
