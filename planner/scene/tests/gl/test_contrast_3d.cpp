// The contrast control's 3D side on a shown 3D view: Control with the right button alone enables
// a switched-off control for one drag of the volume window, 4/3 of the motion per move (width to
// the right, level downwards, truncated), and the release switches it off again; a control the
// toolbar switched on stays on and takes every press.

#include "../../../views/tests/gl/Widget3DTest.h"
#include "../FakePlannerServices.h"
#include "TContrastControl.h"

#include <QMouseEvent>

namespace {

constexpr int kWidgetSize = 200;

class Contrast3D : public vltest::Widget3DTest {
 protected:
  Contrast3D() {
    OpenWidget(32, [](int, int, int) { return short(-1000); }, kWidgetSize);
    LookDownZ(15.5, 20);
  }
  bool Press(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPointF at) {
    QMouseEvent event(QEvent::MouseButtonPress, at, Qt::RightButton, buttons, modifiers);
    return contrast.Press3D(&event, widget.get());
  }
  bool Move(QPointF at) {
    QMouseEvent event(QEvent::MouseMove, at, Qt::NoButton, Qt::RightButton, Qt::ControlModifier);
    return contrast.Move3D(&event, widget.get());
  }
  bool Release(QPointF at) {
    QMouseEvent event(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton, Qt::ControlModifier);
    return contrast.Release3D(&event, widget.get());
  }
  void Window(int& width, int& level) const { presenter->GetTransferWindow(&width, &level); }

  // The application before the control, whose font needs one.
  struct AppFirst {
    AppFirst() { vltest::App(); }
  } appFirst;
  scenetest::FakePlannerServices services;
  TContrastControl contrast;
};

TEST_F(Contrast3D, ControlRightDragMovesTheVolumeWindowForOneDrag) {
  int width0, level0, width, level;
  Window(width0, level0);
  // Without Control a press does not switch the control on.
  EXPECT_FALSE(Press(Qt::RightButton, Qt::NoModifier, QPointF(50, 50)));
  EXPECT_EQ(contrast.IsEnabled(), 0);
  ASSERT_TRUE(Press(Qt::RightButton, Qt::ControlModifier, QPointF(50, 50)));
  EXPECT_EQ(contrast.IsEnabled(), 1);
  for (int step = 1; step <= 3; ++step) EXPECT_TRUE(Move(QPointF(50 + 6 * step, 50 + 3 * step)));
  Window(width, level);
  EXPECT_EQ(width, width0 + 3 * 8);
  EXPECT_EQ(level, level0 + 3 * 4);
  // One move of 31 right and 16 up: + 41.33 and - 21.33, the new values truncated.
  Move(QPointF(68 + 31, 59 - 16));
  Window(width, level);
  EXPECT_EQ(width, int(width0 + 24 + 31 * 4.0 / 3));
  EXPECT_EQ(level, int(level0 + 12 - 16 * 4.0 / 3));
  // Enabled for this drag only: the release leaves it to the view and switches the control off.
  EXPECT_FALSE(Release(QPointF(99, 43)));
  EXPECT_EQ(contrast.IsEnabled(), 0);
  EXPECT_FALSE(Move(QPointF(10, 10)));
  EXPECT_TRUE(widget->IsHighResTimerActive());

  // Switched on from the toolbar it takes a plain press and stays on.
  contrast.SetEnabled(1);
  contrast.SetPersistent(1);
  ASSERT_TRUE(Press(Qt::RightButton, Qt::NoModifier, QPointF(50, 50)));
  EXPECT_TRUE(Release(QPointF(50, 50)));
  EXPECT_EQ(contrast.IsEnabled(), 1);
  EXPECT_FALSE(Release(QPointF(50, 50))) << "no drag under way";
}

}  // namespace
