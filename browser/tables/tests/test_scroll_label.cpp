// The preview label turns Ctrl + wheel into one slice step per event and lets the wheel event
// travel on to its parents.

#include "TScrollVLLabel.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QWheelEvent>

namespace {

struct WheelCase {
  const char* name;
  Qt::KeyboardModifiers modifiers;
  int angle;          // vertical angle delta of the event
  int expectedStep;   // 0: no signal
};

TEST(ScrollVLLabel, CtrlWheelGivesOneStepPerEventAndStaysUnaccepted) {
  vltest::App();
  const WheelCase cases[] = {
      {"one notch up", Qt::ControlModifier, 120, 1},
      {"one notch down", Qt::ControlModifier, -120, -1},
      {"three notches at once are still one step", Qt::ControlModifier, 360, 1},
      {"touchpad sliver", Qt::ControlModifier, -8, -1},
      {"zero delta", Qt::ControlModifier, 0, 0},
      {"without Ctrl", Qt::NoModifier, 120, 0},
      {"Ctrl+Shift still counts", Qt::ControlModifier | Qt::ShiftModifier, 120, 1},
      {"Shift alone", Qt::ShiftModifier, -120, 0},
  };
  for (const WheelCase& c : cases) {
    SCOPED_TRACE(c.name);
    TScrollVLLabel label;
    EXPECT_TRUE(label.hasMouseTracking());
    QSignalSpy spy(&label, &TScrollVLLabel::wheelMoved);
    QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, c.angle), Qt::NoButton, c.modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&label, &event);
    if (c.expectedStep == 0) {
      EXPECT_EQ(spy.count(), 0);
    } else {
      ASSERT_EQ(spy.count(), 1);
      EXPECT_EQ(spy.at(0).at(0).toInt(), c.expectedStep);
    }
    EXPECT_FALSE(event.isAccepted()) << "the parents must still see the wheel";
  }
}

}  // namespace
