// The CAD render widget on a real X server: attaching windows, the frame cache and its signals,
// mouse events announced once and handed to the interactor once, and the frame of an id without
// view.
#include "QVTKWidgetCAD.h"
#include "TestSupport.h"
#include "xFrameWidget.h"
#include "xViewWidget.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkNew.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

namespace {

struct AppFirst {
  AppFirst() { vltest::App(); }
};

struct Widget : AppFirst {
  Widget() {
    window->AddRenderer(renderer);
    window->SetMultiSamples(0);
    widget.SetRenderWindow(window);
    widget.resize(200, 150);
    widget.show();
    vltest::Settle();
  }
  vtkNew<vtkGenericOpenGLRenderWindow> window;
  vtkNew<vtkRenderer> renderer;
  QVTKWidgetCAD widget;
};

TEST(QVTKWidgetCAD, WindowsAndTheFrameCache) {
  Widget w;
  ASSERT_EQ(w.widget.GetRenderWindow(), w.window.Get());
  ASSERT_NE(w.widget.GetInteractor(), nullptr) << "a window without interactor gets one";
  vtkRenderWindowInteractor* interactor = w.window->GetInteractor();
  w.widget.SetRenderWindow(w.window);
  EXPECT_EQ(w.window->GetInteractor(), interactor) << "the attached window again: nothing happens";

  QSignalSpy dirty(&w.widget, &QVTKWidgetCAD::cachedImageDirty);
  QSignalSpy clean(&w.widget, &QVTKWidgetCAD::cachedImageClean);
  w.widget.saveImageToCache();
  EXPECT_TRUE(w.widget.hasCachedImage());
  EXPECT_EQ(clean.count(), 1);
  // Switching the automatic cache off drops a kept frame; the same value again does nothing.
  w.widget.setAutomaticImageCacheEnabled(false);
  EXPECT_FALSE(w.widget.hasCachedImage());
  EXPECT_EQ(dirty.count(), 1);
  w.widget.setAutomaticImageCacheEnabled(false);
  EXPECT_EQ(dirty.count(), 1);
  // A resize drops the cache once; a second one without a new cache says nothing.
  w.widget.saveImageToCache();
  w.widget.resize(220, 160);
  vltest::Settle();
  EXPECT_FALSE(w.widget.hasCachedImage());
  EXPECT_EQ(dirty.count(), 2);
  w.widget.resize(240, 170);
  vltest::Settle();
  EXPECT_EQ(dirty.count(), 2);
  // With the automatic cache on, a rendered frame is kept.
  w.widget.setAutomaticImageCacheEnabled(true);
  w.window->Render();
  EXPECT_TRUE(w.widget.hasCachedImage());
  w.widget.markCachedImageAsDirty();

  // With multisampling nothing is kept.
  w.window->SetMultiSamples(4);
  const int cleanBefore = clean.count();
  w.widget.saveImageToCache();
  EXPECT_FALSE(w.widget.hasCachedImage());
  EXPECT_EQ(clean.count(), cleanBefore);
  w.window->SetMultiSamples(0);

  // The deferred render (a protected slot, reached by name as the views' timers reach it):
  // requests of one turn merge; the render ends the wait.
  ASSERT_TRUE(QMetaObject::invokeMethod(&w.widget, "deferRender"));
  ASSERT_TRUE(QMetaObject::invokeMethod(&w.widget, "deferRender"));
  EXPECT_TRUE(w.widget.isRenderDeferred());
  vltest::Settle();
  EXPECT_FALSE(w.widget.isRenderDeferred());

  // Detaching only takes the window off.
  w.widget.SetRenderWindow(nullptr);
  EXPECT_EQ(w.widget.GetRenderWindow(), nullptr);
  EXPECT_EQ(w.widget.GetInteractor(), nullptr);
}

TEST(QVTKWidgetCAD, MouseEventsAnnouncedAndHandedOnOnce) {
  Widget w;
  int moves = 0;
  vtkNew<vtkCallbackCommand> count;
  count->SetClientData(&moves);
  count->SetCallback([](vtkObject*, unsigned long, void* data, void*) { ++*static_cast<int*>(data); });
  w.window->GetInteractor()->AddObserver(vtkCommand::MouseMoveEvent, count);
  QSignalSpy announced(&w.widget, &QVTKWidgetCAD::mouseEvent);
  QMouseEvent move(QEvent::MouseMove, QPointF(50, 40), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&w.widget, &move);
  EXPECT_EQ(announced.count(), 1);
  EXPECT_EQ(moves, 1);
}

// The three cache properties through Qt's property system, as designer-built forms and scripts
// reach them; End does nothing.
TEST(QVTKWidgetCAD, CachePropertiesByName) {
  Widget w;
  EXPECT_TRUE(w.widget.setProperty("maxRenderRateForImageCache", 3.5));
  EXPECT_EQ(w.widget.maxRenderRateForImageCache(), 3.5);
  EXPECT_EQ(w.widget.property("maxRenderRateForImageCache").userType(), QMetaType::Double);
  EXPECT_TRUE(w.widget.setProperty("deferRenderInPaintEvent", true));
  EXPECT_TRUE(w.widget.deferRenderInPaintEvent());
  w.widget.saveImageToCache();
  QSignalSpy dirty(&w.widget, &QVTKWidgetCAD::cachedImageDirty);
  EXPECT_TRUE(w.widget.setProperty("automaticImageCacheEnabled", false));
  EXPECT_FALSE(w.widget.property("automaticImageCacheEnabled").toBool());
  EXPECT_EQ(dirty.count(), 1) << "switching the cache off drops the kept frame";
  ASSERT_TRUE(QMetaObject::invokeMethod(&w.widget, "markCachedImageAsDirty"));
  EXPECT_EQ(dirty.count(), 1) << "nothing cached: nothing to announce";
  ASSERT_TRUE(QMetaObject::invokeMethod(&w.widget, "End"));
  EXPECT_EQ(w.widget.GetRenderWindow(), w.window.Get());
}

// Enter and leave are announced only while the frame shows; a camera change of the frame's view
// is announced with the camera.
TEST(QVTKWidgetCAD, FrameAnnouncesEnterLeaveWhileVisibleAndCameraChanges) {
  vltest::App();
  xFrameWidget frame(0);
  ASSERT_NE(frame.GetView(), nullptr);
  QSignalSpy entered(&frame, &xFrameWidget::NotifyEnterEvent);
  QSignalSpy left(&frame, &xFrameWidget::NotifyLeaveEvent);
  QSignalSpy camera(&frame, &xFrameWidget::NotifyCameraChange);
  QEvent enter(QEvent::Enter), leave(QEvent::Leave);
  QApplication::sendEvent(&frame, &enter);
  QApplication::sendEvent(&frame, &leave);
  EXPECT_EQ(entered.count() + left.count(), 0) << "hidden";
  frame.resize(200, 150);
  frame.show();
  vltest::Settle();
  // The X server's own pointer may cross the new window (other tests move it): count only what
  // is sent from here on.
  const int enteredBefore = entered.count(), leftBefore = left.count();
  QApplication::sendEvent(&frame, &enter);
  QApplication::sendEvent(&frame, &leave);
  EXPECT_EQ(entered.count(), enteredBefore + 1);
  EXPECT_EQ(left.count(), leftBefore + 1);
  camera.clear();
  frame.GetView()->GetCamera()->Azimuth(10);
  ASSERT_GE(camera.count(), 1);
  EXPECT_EQ(camera.last().at(0).value<void*>(), static_cast<void*>(frame.GetView()->GetCamera()));
}

TEST(QVTKWidgetCAD, FrameWithoutView) {
  vltest::App();
  xFrameWidget frame(7);
  EXPECT_EQ(frame.GetView(), nullptr);
  EXPECT_EQ(frame.FindRendererOfProp(nullptr), nullptr);
  EXPECT_FALSE(frame.RemovePropOfView(nullptr));
  frame.OnViewOrientation(kViewOrientationMinusX);
  frame.SetViewUpdatesEnabled(false);
}

}  // namespace
