// The clickable label, the line edit, the two sliders and the image widget: the signals the
// panels build on and the closed forms of the click slider.

#include "TAnimSlider.h"
#include "TBitmap.h"
#include "TClickLabel.h"
#include "TClickSlider.h"
#include "TImage.h"
#include "TLineEdit.h"
#include "TStatusInfo.h"
#include "TestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The helpers build mouse events by hand and send them straight to a widget, so each test drives
// the widget's event handlers without a real pointer. The tests record the emitted signals with
// spies or lambdas and compare counts, order, values or painted pixels. Delivery through sendEvent
// is synchronous, so every effect can be checked on the next line. The two slider drag tests also
// swap in their own pointer mover, a setting shared by the whole class that has to be put back
// before the test returns.
void SendMouse(QWidget* widget, QEvent::Type type, const QPoint& at, Qt::MouseButton button,
               Qt::MouseButtons held) {
  QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

// Press, release, double-click, release with the left button, as a window system sends them.
void DoubleClick(QWidget* widget, const QPoint& at) {
  SendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  SendMouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  // The double-click event takes the place of the second press. A widget that handles the two
  // separately therefore sees one press, one double-click and two releases from this helper, which
  // is what the counts in the tests rely on.
  SendMouse(widget, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
  SendMouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

TEST(ClickLabel, ReportsPressDoubleClickAndMovesInOrder) {
  vltest::App();
  QWidget parent;
  TClickLabel label(&parent);
  label.resize(80, 20);
  // Both kinds of signal write into one list, because separate counters could not show that a
  // double-click reports its click before the double signal.
  std::vector<std::string> order;
  QPoint last;
  QObject::connect(&label, qOverload<const QPoint*>(&TClickLabel::clicked), [&](const QPoint* p) {
    order.push_back("clicked");
    last = *p;  // the point lives only during the emission
  });
  QObject::connect(&label, &TClickLabel::doubleClicked, [&] { order.push_back("double"); });
  QObject::connect(&label, &TClickLabel::movedLabel, [&](QPoint p) {
    order.push_back("moved");
    last = p;
  });
  // A receiver without the argument still hears every click.
  QSignalSpy plainClicks(&label, &TClickLabel::clicked);

  // The right button is used on purpose: a press of a button other than the left one counts as a
  // click too.
  SendMouse(&label, QEvent::MouseButtonPress, {7, 5}, Qt::RightButton, Qt::RightButton);
  EXPECT_EQ(last, QPoint(7, 5));
  // Sent without a press before it, so the second "clicked" in the list can only come from the
  // double-click event itself.
  SendMouse(&label, QEvent::MouseButtonDblClick, {9, 4}, Qt::LeftButton, Qt::LeftButton);
  SendMouse(&label, QEvent::MouseMove, {12, 3}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(last, QPoint(12, 3));
  EXPECT_EQ(order, (std::vector<std::string>{"clicked", "clicked", "double", "moved"}));
  // One click from the press and one from the double-click; the move adds none.
  EXPECT_EQ(plainClicks.count(), 2);
  EXPECT_EQ(label.styleSheet(), "QLabel QToolTip { color: black; }");
}

TEST(ClickLabel, ShrinksItsPixmapToFitAndNeverGrowsItBack) {
  vltest::App();
  QWidget parent;
  TClickLabel label(&parent);
  label.resize(100, 50);
  QPixmap wide(200, 50);
  wide.fill(Qt::red);
  label.setPixmap(wide);
  // Qt holds back the resize event of a hidden widget until it is shown, so the label has to be
  // visible before its fitted size is read. The 200 x 50 picture is halved to suit the width of
  // 100, which gives 100 x 25.
  parent.show();
  EXPECT_EQ(label.pixmap(Qt::ReturnByValue).size(), QSize(100, 25));
  // The original 200 x 50 picture would fit into 400 x 100, yet the size stays at 100 x 25: a
  // larger label does not bring back pixels given up earlier.
  label.resize(400, 100);
  EXPECT_EQ(label.pixmap(Qt::ReturnByValue).size(), QSize(100, 25));
  // The width is the tighter limit here: 40 / 100 = 0.4, and 25 x 0.4 = 10, so the proportions
  // survive a second shrink.
  label.resize(40, 100);
  EXPECT_EQ(label.pixmap(Qt::ReturnByValue).size(), QSize(40, 10));
}

TEST(LineEditAndStatus, ReportPressDoubleClickAndLeave) {
  vltest::App();
  QWidget parent;
  TLineEdit edit(&parent);
  edit.setText("abc");
  parent.show();
  QSignalSpy pressed(&edit, &TLineEdit::lineEditPressed);
  QSignalSpy doubled(&edit, &TLineEdit::lineEditDoubleClicked);
  QSignalSpy left(&edit, &TLineEdit::lineEditLeftSignal);
  DoubleClick(&edit, {5, 5});
  // The leave event is sent by hand, since no real pointer ever enters the widget.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&edit, &leave);
  EXPECT_EQ(pressed.count(), 1);  // the double-click is not a second press here
  EXPECT_EQ(doubled.count(), 1);
  EXPECT_EQ(left.count(), 1);
  EXPECT_EQ(edit.selectedText(), "abc");  // the line edit's own double-click still selects

  TStatusInfo info(&parent);
  EXPECT_TRUE(info.wordWrap());
  EXPECT_EQ(info.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
  EXPECT_EQ(info.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
  // The whole flag set is compared, so adding a horizontal flag to the alignment would fail this
  // line as well.
  EXPECT_EQ(info.alignment(), Qt::AlignVCenter);
  EXPECT_EQ(info.number, 1);
}

TEST(AnimSlider, EveryChangeMovesAndTheStepIsTheLastDifference) {
  vltest::App();
  QWidget parent;
  TAnimSlider slider(&parent);
  slider.setRange(0, 100);
  // A plain Qt slider emits sliderMoved only while its handle is held down. This one is expected
  // to emit it for changes made by code and by keys too, and valueChanged is counted beside it for
  // comparison.
  QSignalSpy moved(&slider, &QAbstractSlider::sliderMoved);
  QSignalSpy changed(&slider, &QAbstractSlider::valueChanged);

  slider.setValue(10);
  EXPECT_DOUBLE_EQ(slider.GetStep(), 0);  // the first value has no step
  slider.setValue(14);
  EXPECT_DOUBLE_EQ(slider.GetStep(), 4);
  slider.setFocus();
  QTest::keyClick(&slider, Qt::Key_Right);  // the keyboard moves too
  EXPECT_EQ(slider.value(), 15);
  // The step is the new value minus the one before it, whoever made the change: 14 - 10 = 4 above,
  // and 15 - 14 = 1 for the key.
  EXPECT_DOUBLE_EQ(slider.GetStep(), 1);
  // Two setValue calls and one key press make three moves. The assertion stops the test here,
  // because last() must not be called on an empty list.
  ASSERT_EQ(moved.count(), 3);
  EXPECT_EQ(moved.last().at(0).toInt(), 15);

  slider.SetValueSilently(5);
  EXPECT_EQ(slider.value(), 5);
  // A silent change still updates the step, 5 - 15 = -10; it is only the two signals that are held
  // back, so both counts below stay at 3.
  EXPECT_DOUBLE_EQ(slider.GetStep(), -10);
  EXPECT_EQ(moved.count(), 3);
  EXPECT_EQ(changed.count(), 3);

  slider.sliderFadeOut(30);
  // Fading out counts downwards: the opacity is 100 less the given value, so 30 leaves 70. Fading
  // in clears the flag again.
  EXPECT_DOUBLE_EQ(slider.GetOpacity(), 70);
  EXPECT_TRUE(slider.IsFadingOut());
  slider.sliderFadeIn(100);
  EXPECT_FALSE(slider.IsFadingOut());
}

TEST(ClickSlider, FollowsThePointerOverTheWholeGroove) {
  vltest::App();
  QWidget parent;
  const struct {
    Qt::Orientation orientation;
    bool inverted;
    int x, y;
    int expected;
    int delta;  // grabbed at 20
  } cases[] = {
      // horizontal, width 200: min + (max - min) x (x x 1.1) / W, truncated, then clamped
      {Qt::Horizontal, false, 100, 5, 55, 35},
      {Qt::Horizontal, false, 181, 5, 99, 79},
      {Qt::Horizontal, false, 182, 5, 100, 80},
      {Qt::Horizontal, false, 199, 5, 100, 89},
      {Qt::Horizontal, false, 0, 5, 0, -20},
      {Qt::Horizontal, true, 100, 5, 45, 35},
      // vertical, height 200: (max - min) x (H - y) / H + min in integers
      {Qt::Vertical, false, 5, 50, 75, 55},
      {Qt::Vertical, false, 5, 199, 0, -20},
      {Qt::Vertical, false, 5, 0, 100, 80},
      {Qt::Vertical, true, 5, 50, 25, 55},
  };
  QPoint warped(-1, -1);
  // The lambda holds a reference to a local variable, so the previous mover must be restored
  // before the function ends, or a later grab would write to a dead variable.
  const auto previous = TClickSlider::SetPointerMover([&](const QPoint& p) { warped = p; });
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.orientation == Qt::Vertical ? "vertical " : "horizontal ")
                                    << (c.inverted ? "inverted " : "") << c.x << "," << c.y);
    TClickSlider slider(&parent);
    slider.setOrientation(c.orientation);
    slider.setInvertedAppearance(c.inverted);
    slider.setRange(0, 100);
    slider.resize(c.orientation == Qt::Horizontal ? QSize(200, 20) : QSize(20, 200));
    slider.setValue(20);
    // The grab remembers the current value, 20, as the base for GetDelta. Each case builds a fresh
    // slider, so no drag state carries over from the case before.
    slider.GrabHandle();
    EXPECT_EQ(slider.GetGrabValue(), 20);
    // The jump onto the handle causes one move, which is dropped.
    SendMouse(&slider, QEvent::MouseMove, {c.x, c.y}, Qt::NoButton, Qt::LeftButton);
    // The first move already points at the target, and the value still being 20 shows that it was
    // swallowed. The same move sent again is the one that counts.
    EXPECT_EQ(slider.value(), 20);
    SendMouse(&slider, QEvent::MouseMove, {c.x, c.y}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(slider.value(), c.expected);
    // The delta comes from the position before clamping and before mirroring. At x = 199 the
    // formula gives 100 x 218.9 / 200 = 109 truncated, so the value stops at 100 but the delta is
    // 109 - 20 = 89. In the inverted case at x = 100 the value is 100 - 55 = 45 while the delta
    // remains 55 - 20 = 35.
    EXPECT_EQ(slider.GetDelta(), c.delta);
    // Without the left button the slider stays put.
    SendMouse(&slider, QEvent::MouseMove, {c.x / 2, c.y / 2}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(slider.value(), c.expected);
  }
  TClickSlider::SetPointerMover(previous);
}

TEST(ClickSlider, GrabPutsThePointerOnTheHandleAndPressesPassToTheParent) {
  vltest::App();
  QWidget parent;
  parent.resize(300, 100);
  TClickSlider slider(&parent);
  slider.setOrientation(Qt::Horizontal);
  slider.setRange(0, 100);
  slider.setGeometry(10, 10, 200, 20);
  slider.setValue(50);
  QPoint warped(-1, -1);
  const auto previous = TClickSlider::SetPointerMover([&](const QPoint& p) { warped = p; });
  slider.StartDragAtHandle();
  TClickSlider::SetPointerMover(previous);
  // The mover receives global coordinates, so they are mapped back into the slider. With a width
  // of 200, a height of 20 and the value half-way, the handle's centre lies near (100, 10); the
  // tolerances leave room for the handle size of the style in use.
  const QPoint local = slider.mapFromGlobal(warped);
  // The handle of a half-way slider sits in the middle of the groove.
  EXPECT_NEAR(local.x(), 100, 15);
  EXPECT_NEAR(local.y(), 10, 5);

  QMouseEvent press(QEvent::MouseButtonPress, {150, 10}, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&slider, &press);
  // An event left unaccepted is offered to the parent by Qt, and a plain QWidget ignores it too,
  // so the flag is still false when sendEvent returns.
  EXPECT_FALSE(press.isAccepted());
  EXPECT_EQ(slider.value(), 50);  // a press neither moves nor pages
  QMouseEvent release(QEvent::MouseButtonRelease, {150, 10}, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&slider, &release);
  EXPECT_FALSE(release.isAccepted());
  QSignalSpy doubled(&slider, &TClickSlider::doubleClicked);
  DoubleClick(&slider, {5, 5});
  EXPECT_EQ(doubled.count(), 0);
}

TEST(ImageWidget, DrawsOnItsCanvasAndAResizeLeavesItBlank) {
  vltest::App();
  QWidget parent;
  TImage image(&parent);
  parent.show();
  image.DrawRect(0, 0, 5, 5, QPen(Qt::red));  // no canvas yet: nothing, no crash
  image.SetCanvasGeometry(3, 4, 60, 40);
  EXPECT_EQ(image.geometry(), QRect(3, 4, 60, 40));
  ASSERT_NE(image.Canvas(), nullptr);
  image.FillRect(QRectF(0, 0, 60, 40), Qt::blue);
  // Ends the painter that the draw calls work with, so the drawing is complete before the pixels
  // are read.
  image.Canvas()->Painter().end();
  EXPECT_EQ(image.Canvas()->toImage().pixelColor(30, 20), QColor(Qt::blue));

  image.SetCanvasGeometry(7, 8, 0, 0);  // keeps 60 x 40
  EXPECT_EQ(image.geometry(), QRect(7, 8, 60, 40));
  // Painted blue again so that the blank check after the resize means something: old content
  // carried over would show up at (30, 20).
  image.FillRect(QRectF(0, 0, 60, 40), Qt::blue);
  image.resize(80, 50);
  ASSERT_NE(image.Canvas(), nullptr);
  EXPECT_EQ(image.Canvas()->size(), QSize(80, 50));
  image.Canvas()->Painter().end();
  const QImage blank = image.Canvas()->toImage();
  EXPECT_NE(blank.pixelColor(30, 20), QColor(Qt::blue));
  // Comparing with the corner shows that the new canvas is uniform without fixing which colour or
  // transparency counts as blank.
  EXPECT_EQ(blank.pixelColor(30, 20), blank.pixelColor(0, 0));

  int press = 0, release = 0, dbl = 0, move = 0;
  QObject::connect(&image, &TImage::mousePress, [&](QMouseEvent*) { ++press; });
  QObject::connect(&image, &TImage::mouseRelease, [&](QMouseEvent*) { ++release; });
  QObject::connect(&image, &TImage::mouseDoubleClick, [&](QMouseEvent*) { ++dbl; });
  QObject::connect(&image, &TImage::mouseMove, [&](QMouseEvent*) { ++move; });
  DoubleClick(&image, {5, 5});
  SendMouse(&image, QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::NoButton);  // tracking is on
  EXPECT_EQ(press, 1);
  EXPECT_EQ(release, 2);
  EXPECT_EQ(dbl, 1);
  // Qt hands a move with no button held only to widgets that track the mouse, so this count also
  // proves that tracking is switched on.
  EXPECT_EQ(move, 1);
}

TEST(ImageWidget, ArrowHasAShadedHeadAtTheTipAndNoHeadWhenTipIsTail) {
  vltest::App();
  QWidget parent;
  TImage image(&parent);
  image.SetCanvasSize(100, 60);
  // The tip comes first and the tail second, so this arrow points to the right, from x = 10 to x =
  // 80.
  image.DrawArrow(QPointF(80, 30), QPointF(10, 30), Qt::green, 2);
  image.Canvas()->Painter().end();
  const QImage arrow = image.Canvas()->toImage();
  const QColor blank = arrow.pixelColor(0, 0);
  // The head spans 12 pixels back from the tip and +-9 across it.
  EXPECT_NE(arrow.pixelColor(72, 34), blank);
  // At x = 72, 8 pixels behind the tip, the head reaches 9 x 8 / 12 = 6 pixels to each side. The
  // rows 26 and 34 are 4 away from the axis, inside the head but well outside the shaft of width
  // 2.
  EXPECT_NE(arrow.pixelColor(72, 26), blank);
  EXPECT_EQ(arrow.pixelColor(60, 36), blank);       // beside the shaft, behind the head
  EXPECT_GT(arrow.pixelColor(30, 30).green(), 150);  // the shaft
  EXPECT_EQ(arrow.pixelColor(85, 30), blank);       // nothing beyond the tip

  TImage dot(&parent);
  dot.SetCanvasSize(40, 40);
  dot.DrawArrow(QPointF(20, 20), QPointF(20, 20), Qt::green, 2);
  dot.Canvas()->Painter().end();
  const QImage only = dot.Canvas()->toImage();
  // With tip and tail equal there is no direction to build a head from. A head of 12 by 18 pixels
  // would cover about 108 of them, so a count of at most 9 rules it out.
  int painted = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) painted += only.pixelColor(x, y) != only.pixelColor(0, 0) ? 1 : 0;
  EXPECT_LE(painted, 9);  // at most the round dot of a zero-length shaft, no head
}

}  // namespace
