// The view's hand-over hooks: a client can take the wheel before the view zooms, and a client that
// took a press can hand it back to the view's own navigation.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <memory>

#include "TMPRProvider.h"
#include "TPresenter2D.h"
#include "TWidget2D.h"
#include "TWidget2DClient.h"
#include "TestSupport.h"
#include "ViewTestVolume.h"

namespace {

using vltest::ViewVolume;

class HookClient : public TWidget2DClient {
 public:
  bool MouseWheel(TWidget2D*, QWheelEvent*) override {
    ++wheels;
    return takesWheel;
  }
  // Takes every press and, when told to, hands it back to the view's navigation.
  bool MousePress(TWidget2D* w, QMouseEvent* e) override {
    if (handsBack) w->DefaultMousePress(e);
    return true;
  }

  bool takesWheel = false;
  bool handsBack = false;
  int wheels = 0;
};

class Widget2DHooks : public ::testing::Test {
 protected:
  Widget2DHooks() {
    view.resize(200, 160);
    view.SetPresenter(std::make_unique<TPresenter2D>(std::make_unique<TMPRProvider>(nullptr, AXIAL)));
    view.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.AddClient(&client);
  }

  void Wheel() {
    QWheelEvent wheel(QPointF(70, 40), view.mapToGlobal(QPoint(70, 40)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
  }

  // The model point under (50, 50) after a middle-button drag from there to (80, 65), in pixels.
  void Drag(double out[2]) {
    double grabbed[3];
    view.ScreenToWorld(50, 50, grabbed);
    QTest::mousePress(&view, Qt::MiddleButton, Qt::NoModifier, QPoint(50, 50));
    QMouseEvent move(QEvent::MouseMove, QPointF(80, 65), Qt::NoButton, Qt::MiddleButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QTest::mouseRelease(&view, Qt::MiddleButton, Qt::NoModifier, QPoint(80, 65));
    view.WorldToScreen(grabbed, out);
  }

  // The application exists before the widget does.
  struct AppFirst {
    AppFirst() { vltest::App(); }
  } app;
  ViewVolume volume;
  TWidget2D view;
  HookClient client;
};

TEST_F(Widget2DHooks, AClientThatTakesTheWheelKeepsTheZoom) {
  const double zoom = view.GetPresenter()->GetZoom();
  client.takesWheel = true;
  Wheel();
  EXPECT_EQ(client.wheels, 1);
  EXPECT_EQ(view.GetPresenter()->GetZoom(), zoom);

  client.takesWheel = false;
  Wheel();
  EXPECT_EQ(client.wheels, 2);
  EXPECT_LT(view.GetPresenter()->GetZoom(), zoom);
}

TEST_F(Widget2DHooks, APressHandedBackPansLikeAnUntakenOne) {
  double after[2];
  Drag(after);  // the client took the press: no pan
  EXPECT_NEAR(after[0], 50, 1e-9);
  EXPECT_NEAR(after[1], 50, 1e-9);

  // The view starts on a whole image pixel: the point follows to within one of them.
  client.handsBack = true;
  Drag(after);
  const double pixel = 1.0 / view.GetPresenter()->GetZoom();
  EXPECT_NEAR(after[0], 80, pixel);
  EXPECT_NEAR(after[1], 65, pixel);
  EXPECT_GT(after[0], 70);  // it did move
}

}  // namespace
