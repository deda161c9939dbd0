// 2D clipping and picking tests in widget pixels.

#include <gtest/gtest.h>

#include <QRect>

#include "Geometry2D.h"
#include "PointExpect.h"
#include "TestSupport.h"

using vltest::ExpectPointNear2;
using vltest::P2;

TEST(ClipLineToRect, CrossingsStrictlyInsideTheEdges) {
  const QRect rect(0, 0, 101, 51);  // left 0, top 0, right 100, bottom 50
  struct Case {
    const char* name;
    P2 p, q;
    int code;
    P2 a, b;
  };
  const P2 kUnwritten = {-7, -7};
  const Case cases[] = {
      {"horizontal", {10, 20}, {30, 20}, 1, {0, 20}, {100, 20}},
      {"vertical outside the rectangle", {200, 5}, {200, 7}, 1, {200, 0}, {200, 50}},
      {"left and bottom edges", {0, 10}, {10, 20}, 1, {0, 10}, {40, 50}},
      {"top and right edges", {50, 0.5}, {60, 1.5}, 1, {45, 0}, {100, 5.5}},
      {"steep, top and bottom", {20, 10}, {21, 20}, 1, {19, 0}, {24, 50}},
      {"falling line, left and top", {0, 30}, {10, 20}, 1, {0, 30}, {30, 0}},
      {"misses the rectangle", {200, 0}, {201, 1}, 0, kUnwritten, kUnwritten},
      // Corners are not strictly inside an edge: the diagonal collects nothing, a line through
      // one corner only one point.
      {"own diagonal", {0, 0}, {100, 50}, 0, kUnwritten, kUnwritten},
      {"through one corner", {0, 0}, {50, 10}, 0, kUnwritten, kUnwritten},
  };
  vltest::MessageRecorder rec;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    P2 a = kUnwritten, b = kUnwritten;
    EXPECT_EQ(ClipLineToRect(c.p.data(), c.q.data(), rect, a.data(), b.data()), c.code);
    ExpectPointNear2(a.data(), c.a, 1e-12);
    ExpectPointNear2(b.data(), c.b, 1e-12);
  }
  EXPECT_TRUE(rec.Messages().empty());
}

TEST(ClipLineToRect, CoincidentPointsAreReported) {
  vltest::MessageRecorder rec;
  const double p[2] = {5, 5}, q[2] = {5 + 5e-7, 5};
  double a[2] = {-7, -7}, b[2] = {-7, -7};
  EXPECT_EQ(ClipLineToRect(p, q, QRect(0, 0, 10, 10), a, b), 0);
  ExpectPointNear2(a, {-7, -7}, 0);
  ASSERT_EQ(rec.Messages().size(), 1u);
  EXPECT_EQ(rec.Messages()[0].title, "Error");
  EXPECT_TRUE(rec.Messages()[0].text.startsWith("Error: Invalid axis"));
}

TEST(PointNearSegment2D, WithinEightPixels) {
  struct Case {
    const char* name;
    P2 p, q, m;
    bool near;
  };
  const Case cases[] = {
      {"just inside", {0, 0}, {100, 0}, {50, 7.9}, true},
      {"exactly 8 away", {0, 0}, {100, 0}, {50, 8}, false},
      {"below", {0, 0}, {100, 0}, {50, -7.99}, true},
      {"beyond the end, inside the grown box", {0, 0}, {100, 0}, {107.9, 0}, true},
      {"8 beyond the end", {0, 0}, {100, 0}, {108, 0}, false},
      {"8 before the start", {0, 0}, {100, 0}, {-8, 0}, false},
      {"oblique, 7.5 away", {0, 0}, {30, 40}, {9, 24.5}, true},
      {"oblique, 10 away", {0, 0}, {30, 40}, {7, 26}, false},
      // Inside the grown box and on the line's extension is still near: the test is the box.
      {"on the extension inside the box", {0, 0}, {30, 40}, {33, 44}, true},
      {"degenerate segment", {5, 5}, {5, 5}, {5, 5}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PointNearSegment2D(c.p.data(), c.q.data(), c.m.data()), c.near);
  }
}

TEST(ResizeSegment2D, Modes) {
  struct Case {
    const char* name;
    P2 p, q;
    double length;
    int mode;
    P2 pAfter, qAfter;
  };
  const Case cases[] = {
      {"symmetric about the middle", {0, 0}, {10, 0}, 20, 0, {-5, 0}, {15, 0}},
      {"keep p", {0, 0}, {10, 0}, 4, 1, {0, 0}, {4, 0}},
      {"keep q", {0, 0}, {10, 0}, 4, 2, {6, 0}, {10, 0}},
      {"unknown mode", {0, 0}, {10, 0}, 4, 3, {0, 0}, {10, 0}},
      {"oblique, keep p", {1, 1}, {4, 5}, 10, 1, {1, 1}, {7, 9}},
      {"oblique, symmetric", {1, 1}, {4, 5}, 15, 0, {-2, -3}, {7, 9}},
      {"zero length, keep p", {2, 2}, {2, 2}, 10, 1, {2, 2}, {2, 2}},
      // Below 1e-6 the raw difference is the direction.
      {"short segment scales the raw difference", {0, 0}, {5e-7, 0}, 2, 1, {0, 0}, {1e-6, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    P2 p = c.p, q = c.q;
    ResizeSegment2D(p.data(), q.data(), c.length, c.mode);
    ExpectPointNear2(p.data(), c.pAfter, 1e-12);
    ExpectPointNear2(q.data(), c.qAfter, 1e-12);
  }
}
