// Picking in widget pixels through a real 2D view: the 8-pixel rule, the -1/-2/index answers,
// hits on the line between points, the slice tests, moving a point by a pixel offset, the axis
// handles and the resize cursor.

#include "MessageBoxes.h"
#include "SceneTestSupport.h"

#include <QCursor>

namespace {

using scenetest::FakePlannerServices;
using scenetest::TestItem;
using scenetest::TestVolume;
using scenetest::ViewPane;

class Picking : public ::testing::Test {
 protected:
  Picking() : pane(volume.Get()) {}

  TestVolume volume;
  FakePlannerServices services;
  ViewPane pane;
};

TEST_F(Picking, EightPixelRuleInXAndY) {
  struct Case {
    double dx, dy;
    bool hit;
  };
  const Case cases[] = {{0, 0, true},     {7.9, 0, true},    {8.0, 0, false},   {-7.9, 0, true},
                        {-8.0, 0, false}, {0, 7.9, true},    {0, 8.0, false},   {0, -7.9, true},
                        {0, -8.0, false}, {7.9, -7.9, true}, {7.9, 8.0, false}, {8.0, 7.9, false}};
  TestItem item;
  item.Put(0, 10, 12, 4);
  const auto p = pane.Screen(item.GetPointData(0));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.dx << ", " << c.dy);
    const double pos[2] = {p[0] + c.dx, p[1] + c.dy};
    EXPECT_EQ(item.FindPoint(pos, pane.widget), c.hit ? 0 : -1);
    EXPECT_EQ(item.IsWithinPickDistance(p.data(), pos), c.hit ? 1 : 0);
    EXPECT_EQ(item.IsPointAt(item.GetPointData(0), pos, pane.widget), c.hit ? 1 : 0);
  }
}

TEST_F(Picking, AnswersNothingInfoBoxPointOrLine) {
  TestItem item;
  item.Put(0, 4, 5, 4);
  item.Put(1, 24, 5, 4);  // 80 pixels to the right of point 0
  const auto p0 = pane.Screen(item.GetPointData(0));
  const auto p1 = pane.Screen(item.GetPointData(1));
  const double boxAnchor[3] = {14, 20, 4};
  item.GetInfoBox()->SetAnchor(boxAnchor);
  const auto box = pane.Screen(boxAnchor);

  struct Case {
    const char* name;
    double x, y;
    int answer;
  };
  const double midX = (p0[0] + p1[0]) / 2;
  const Case cases[] = {
      {"nothing", p0[0], p0[1] + 40, -1},
      {"first point", p0[0] + 3, p0[1] - 3, 0},
      {"second point", p1[0] - 5, p1[1] + 5, 1},
      {"info box", box[0] + 2, box[1] + 2, -2},
      // The line is sampled every model unit (4 pixels); the answer is the first sample within
      // 8 pixels: 4 pixels before the middle sample (10 of 20) that is sample 9.
      {"middle of the line", midX, p0[1] + 2, 2 + 9},
      {"line, beside the first point's box", p0[0] + 9, p0[1], 2 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double pos[2] = {c.x, c.y};
    EXPECT_EQ(item.FindPoint(pos, pane.widget), c.answer);
  }

  // The info box wins over a point under the same position.
  item.GetInfoBox()->SetAnchor(item.GetPointData(1));
  const double onBoth[2] = {p1[0] + 1, p1[1] + 1};
  EXPECT_EQ(item.FindPoint(onBoth, pane.widget), -2);
}

TEST_F(Picking, HitTestCodes) {
  TestItem item;
  item.Put(0, 4, 5, 4);
  const auto p0 = pane.Screen(item.GetPointData(0));
  const double boxAnchor[3] = {14, 20, 4};
  item.GetInfoBox()->SetAnchor(boxAnchor);
  const auto box = pane.Screen(boxAnchor);
  const double onPoint[2] = {p0[0], p0[1]};
  const double onBox[2] = {box[0] + 1, box[1] + 1};
  const double away[2] = {p0[0] + 30, p0[1] + 30};
  EXPECT_EQ(item.HitTest(onPoint, nullptr), 0);
  EXPECT_EQ(item.HitTest(onPoint, pane.widget), 1);
  EXPECT_EQ(item.HitTest(onBox, pane.widget), 3);
  EXPECT_EQ(item.HitTest(away, pane.widget), 0);
}

TEST_F(Picking, ListPointsNeedTwoPointsAndTheSlice) {
  TestItem item;
  // The view shows the slice z = 4; one model unit is the slice tolerance.
  const double list[3][3] = {{4, 5, 4 + 1.0}, {10, 5, 4 + 0.9}, {16, 5, 4 - 0.5}};
  const auto onFirst = pane.Screen(list[0]);
  const auto onSecond = pane.Screen(list[1]);
  EXPECT_EQ(item.FindListPoint(onFirst.data(), pane.widget, list, 1, 1), -1);
  EXPECT_EQ(item.FindListPoint(onFirst.data(), pane.widget, list, 3, 0), -1);  // off the slice
  EXPECT_EQ(item.FindListPoint(onFirst.data(), pane.widget, list, 3, 1), 0);   // slice ignored
  EXPECT_EQ(item.FindListPoint(onSecond.data(), pane.widget, list, 3, 0), 1);
}

TEST_F(Picking, PointNearSliceTolerances) {
  TestItem item;
  struct Case {
    double z;
    double tolerance;
    bool near;
  };
  const Case cases[] = {{4.0, -1, true}, {4.99, -1, true}, {5.0, -1, false}, {3.0, -1, false},
                        {100, 0, true},  {5.9, 2, true},   {6.0, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "z " << c.z << " tolerance " << c.tolerance);
    const double point[3] = {10, 10, c.z};
    EXPECT_EQ(item.IsPointNearSlice(pane.widget, point, c.tolerance), c.near);
  }
}

TEST_F(Picking, MovePointFollowsThePixelOffsetOnTheSlice) {
  TestItem item;
  item.Put(0, 10, 12, 4);
  item.SetModified(0);
  const double delta[2] = {8, -4};  // 4 pixels per model unit
  item.MovePoint(delta, 0, pane.widget);
  EXPECT_NEAR(item.GetPointData(0)[0], 12, 1e-9);
  EXPECT_NEAR(item.GetPointData(0)[1], 11, 1e-9);
  EXPECT_NEAR(item.GetPointData(0)[2], 4, 1e-9);
  EXPECT_EQ(item.IsModified(), 1);

  item.SetModified(0);
  item.MovePoint(delta, 1, pane.widget);   // beyond the count
  item.MovePoint(delta, -1, pane.widget);  // no such point
  EXPECT_NEAR(item.GetPointData(0)[0], 12, 1e-9);
  EXPECT_EQ(item.IsModified(), 0);
}

TEST_F(Picking, AxisHandlesByKind) {
  TestItem item;
  const int w = pane.widget->width();
  const double p[2] = {20, 50};
  const double q[2] = {60, 50};  // a horizontal line across the view
  struct Case {
    int kind;
    double x1, x2;  // expected x of the two handles (y stays 50)
  };
  const Case cases[] = {{0, 0, w - 1.0},         {2, 0, w - 1.0},     {1, 35, w - 1.0 - 35},
                        {5, 120, w - 1.0 - 120}, {8, 5, w - 1.0 - 5}, {4, 110, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    double h1[2] = {-1, -1};
    double h2[2] = {-1, -1};
    EXPECT_EQ(item.GetAxisHandles(p, q, h1, h2, pane.widget, c.kind), 1);
    EXPECT_NEAR(h1[0], c.x1, 1e-9);
    EXPECT_NEAR(h2[0], c.x2, 1e-9);
    EXPECT_NEAR(h1[1], 50, 1e-9);
    EXPECT_NEAR(h2[1], 50, 1e-9);
  }

  double h1[2] = {-1, -1};
  double h2[2] = {-1, -1};
  EXPECT_EQ(item.GetAxisHandles(p, q, h1, h2, pane.widget, 9), 1);  // unknown kind: untouched
  EXPECT_EQ(h1[0], -1);

  vltest::MessageRecorder boxes;
  EXPECT_EQ(item.GetAxisHandles(p, p, h1, h2, pane.widget, 2), 0);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_TRUE(boxes.Messages()[0].text.startsWith("Error: GetAxisHandles norm(e) = 0."));
  EXPECT_EQ(h1[0], -1);
}

TEST_F(Picking, ResizeCursorFollowsTheScreenDirection) {
  TestItem item;
  struct Case {
    double direction[3];
    Qt::CursorShape shape;
  };
  // Axial view: world x runs right, world y runs down the screen.
  const Case cases[] = {{{1, 0, 0}, Qt::SizeHorCursor},    {{0, 1, 0}, Qt::SizeVerCursor},
                        {{1, -1, 0}, Qt::SizeBDiagCursor},  // rising to the right
                        {{1, 1, 0}, Qt::SizeFDiagCursor},  {{1, 0.1, 0}, Qt::SizeHorCursor},
                        {{0.1, 1, 0}, Qt::SizeVerCursor}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    pane.widget->setCursor(Qt::ArrowCursor);
    item.SetResizeCursor(pane.widget, c.direction);
    EXPECT_EQ(pane.widget->cursor().shape(), c.shape);
  }
}

TEST_F(Picking, ResizeCursorLeavesA3DViewAlone) {
  ViewPane view3D(volume.Get(), IMAGE_3D);
  TestItem item;
  view3D.widget->setCursor(Qt::ArrowCursor);
  const double direction[3] = {1, 0, 0};
  item.SetResizeCursor(view3D.widget, direction);
  EXPECT_EQ(view3D.widget->cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
