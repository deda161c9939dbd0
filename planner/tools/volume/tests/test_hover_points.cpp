// The handle editor on a plain widget: inserting, dragging with clamps and locks, sorting that
// moves positions but not colours, the window form's bar height and drag, what is consumed and
// announced, resizing, touch, and the outline colour.

#include "HoverPoints.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QTouchDevice>
#include <QTouchEvent>
#include <QWidget>

#include <memory>

namespace {

class HoverPointsTest : public ::testing::Test {
 protected:
  HoverPointsTest() {
    vltest::App();
    widget = std::make_unique<QWidget>();
    widget->resize(200, 100);
    points = new HoverPoints(widget.get(), HoverPoints::CircleShape);
    points->setSortOrder(1);
  }

  // Sends a mouse event to the widget; true when the editor consumed it.
  bool Mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, at, at, at, button, held, Qt::NoModifier);
    return points->eventFilter(widget.get(), &event);
  }
  bool Press(QPointF at, Qt::MouseButton button = Qt::LeftButton) {
    return Mouse(QEvent::MouseButtonPress, at, button, button);
  }
  bool Move(QPointF at) { return Mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
  bool Release(QPointF at, Qt::MouseButton button = Qt::LeftButton) {
    return Mouse(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
  }
  void FourPoints() {
    points->setPoints(QPolygonF(QVector<QPointF>{{0, 90}, {50, 60}, {120, 30}, {200, 10}}),
                      {Qt::red, Qt::green, Qt::blue, Qt::yellow});
    points->lockPoint(0, HoverPoints::LockToLeft);
    points->lockPoint(3, HoverPoints::LockToRight);
  }

  std::unique_ptr<QWidget> widget;
  HoverPoints* points = nullptr;
};

}  // namespace

TEST_F(HoverPointsTest, ClickOnEmptySpaceInsertsAWhiteUnlockedHandleInOrder) {
  FourPoints();
  QSignalSpy changes(points, &HoverPoints::pointsChanged);
  EXPECT_TRUE(Press({80, 40}));
  ASSERT_EQ(points->points().size(), 5);
  EXPECT_EQ(points->points().at(2), QPointF(80, 40));
  EXPECT_EQ(points->pointColors().at(2), QColor(255, 255, 255, 255));
  EXPECT_EQ(points->pointLocks().at(2), 0u);
  EXPECT_EQ(points->currentIndex(), 2);
  ASSERT_EQ(changes.count(), 1);
  EXPECT_FALSE(points->isReleased());
  // A release always announces the end of the drag, even when nothing moved.
  EXPECT_FALSE(Release({80, 40}));
  EXPECT_EQ(changes.count(), 2);
  EXPECT_TRUE(points->isReleased());
  EXPECT_EQ(points->currentIndex(), -1);
}

TEST_F(HoverPointsTest, DragsStayInsideTheWidgetAndLockedHandlesOnTheirEdge) {
  FourPoints();
  ASSERT_TRUE(Press({50, 60}));
  EXPECT_EQ(points->currentIndex(), 1);
  Move({60, -40});
  EXPECT_EQ(points->points().at(1), QPointF(60, 0));
  Release({60, 0});
  // The left-locked handle keeps x = 0 whatever the mouse does; its y follows.
  ASSERT_TRUE(Press({0, 90}));
  Move({40, 150});
  EXPECT_EQ(points->points().at(0), QPointF(0, 100));
  Move({40, 20});
  EXPECT_EQ(points->points().at(0), QPointF(0, 20));
}

TEST_F(HoverPointsTest, CrossingANeighbourSwapsPositionsButNotColours) {
  FourPoints();
  ASSERT_TRUE(Press({50, 60}));
  Move({150, 60});
  EXPECT_EQ(points->points().at(1), QPointF(120, 30));
  EXPECT_EQ(points->points().at(2), QPointF(150, 60));
  EXPECT_EQ(points->currentIndex(), 2);
  EXPECT_EQ(points->pointColors().at(1), QColor(Qt::green));
  EXPECT_EQ(points->pointColors().at(2), QColor(Qt::blue));
  // The pins stay with the first and last index.
  EXPECT_EQ(points->pointLocks().front(), unsigned(HoverPoints::LockToLeft));
  EXPECT_EQ(points->pointLocks().back(), unsigned(HoverPoints::LockToRight));
  points->removePoint(0);
  EXPECT_EQ(points->points().size(), 4);
}

TEST_F(HoverPointsTest, RightPressIsLeftToTheWidgetAndResizeScalesSilently) {
  FourPoints();
  QSignalSpy changes(points, &HoverPoints::pointsChanged);
  EXPECT_FALSE(Press({50, 60}, Qt::RightButton));
  EXPECT_FALSE(Release({50, 60}, Qt::RightButton));
  EXPECT_EQ(changes.count(), 0);
  QResizeEvent resize(QSize(400, 50), QSize(200, 100));
  widget->resize(400, 50);
  EXPECT_FALSE(points->eventFilter(widget.get(), &resize));
  EXPECT_EQ(points->points().at(2), QPointF(240, 15));
  EXPECT_EQ(changes.count(), 0);
}

TEST_F(HoverPointsTest, WindowFormHoldsTheBarHeightAndDragsBothHandles) {
  points->setWindowMode(true);
  EXPECT_EQ(points->connection(), 0);
  points->setPoints(QPolygonF(QVector<QPointF>{{40, 80}, {120, 3}}), {Qt::black, Qt::white});
  EXPECT_EQ(points->points().at(0).y(), 10.0);
  EXPECT_EQ(points->points().at(1).y(), 10.0);
  points->movePoint(0, QPointF(30, 70), false);
  EXPECT_EQ(points->points().at(0), QPointF(30, 10));
  // A press between the handles drags the bar: both move by the mouse's shift.
  QSignalSpy changes(points, &HoverPoints::pointsChanged);
  ASSERT_TRUE(Press({70, 10}));
  EXPECT_EQ(points->currentIndex(), -1);
  Move({100, 40});
  EXPECT_EQ(points->points().at(0), QPointF(60, 10));
  EXPECT_EQ(points->points().at(1), QPointF(150, 10));
  EXPECT_EQ(changes.count(), 1);
}

TEST_F(HoverPointsTest, TouchWithOneOfTwoHandlesHeldTakesTheOtherOne) {
  points->setPoints(QPolygonF(QVector<QPointF>{{10, 50}, {190, 50}}), {Qt::black, Qt::white});
  static QTouchDevice device;
  const auto touch = [&](QEvent::Type type, int id, Qt::TouchPointState state, QPointF at) {
    QTouchEvent::TouchPoint p(id);
    p.setState(state);
    p.setPos(at);
    QTouchEvent event(type, &device, Qt::NoModifier, state, {p});
    return points->eventFilter(widget.get(), &event);
  };
  EXPECT_TRUE(touch(QEvent::TouchBegin, 1, Qt::TouchPointPressed, {15, 50}));
  EXPECT_EQ(points->points().at(0), QPointF(15, 50));
  // The second finger is far from handle 1 (over 132 pixels), yet takes it.
  EXPECT_TRUE(touch(QEvent::TouchUpdate, 2, Qt::TouchPointPressed, {20, 40}));
  EXPECT_EQ(points->points().at(0), QPointF(15, 50));
  EXPECT_EQ(points->points().at(1), QPointF(20, 40));
  EXPECT_EQ(points->heldByFingers(), 2);
  // While fingers hold handles the mouse does nothing and is consumed.
  EXPECT_TRUE(Press({100, 50}));
  EXPECT_EQ(points->points().size(), 2);
}

TEST(HoverPointsOutline, GreyValue125IsWhiteAnd126Black) {
  struct Case {
    QColor fill;
    int grey;
    QColor outline;
  } cases[] = {
      {QColor(125, 125, 125), 125, Qt::white},
      {QColor(126, 126, 126), 126, Qt::black},
      {QColor(0, 249, 0), 124, Qt::white},  // 16 * 249 / 32 = 124.5, truncated
      {QColor(Qt::white), 255, Qt::black},
  };
  for (const Case& c : cases) {
    EXPECT_EQ((11 * c.fill.red() + 16 * c.fill.green() + 5 * c.fill.blue()) / 32, c.grey);
    EXPECT_EQ(HoverPoints::outlineColor(c.fill), c.outline) << c.fill.name().toStdString();
  }
}
