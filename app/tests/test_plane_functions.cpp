// Planes, projections, bases and intersections.

#include <gtest/gtest.h>

#include <cmath>

#include "PlaneFunctions.h"
#include "PointExpect.h"
#include "TestSupport.h"
#include "VectorFunctions.h"

using vltest::ExpectPointNear;
using vltest::P3;

namespace {
const double kS = 1 / std::sqrt(2.0);
}

TEST(Planes, DistanceAndProjections) {
  const double q[3] = {9, 9, 1}, n[3] = {0, 0, 1};
  const double p[3] = {1, 2, 3};
  EXPECT_EQ(SignedPlaneDistance(q, n, p), 2.0);
  const double below[3] = {0, 0, -4};
  EXPECT_EQ(SignedPlaneDistance(q, n, below), -5.0);

  double t[3];
  ProjectPointOnPlane(p, t, n, q);
  ExpectPointNear(t, {1, 2, 1});
  // An oblique plane x + y = 2 through (1, 1, 0).
  const double n2[3] = {kS, kS, 0}, q2[3] = {1, 1, 0};
  const double p2[3] = {3, 3, 5};
  ProjectPointOnPlane(p2, t, n2, q2);
  ExpectPointNear(t, {1, 1, 5}, 1e-12);
}

TEST(Planes, VectorAndDirectionProjectionsNormaliseAbove1e5) {
  const double n[3] = {0, 0, 1}, q[3] = {5, 5, 5};
  struct Case {
    const char* name;
    P3 v, expected;
  };
  const Case vectors[] = {
      {"oblique", {1, 0, 1}, {1, 0, 0}},
      {"along the normal gives zero", {0, 0, 2}, {0, 0, 0}},
      {"tiny projection stays raw", {1e-8, 0, 1}, {1e-6, 0, 0}},
  };
  for (const Case& c : vectors) {
    SCOPED_TRACE(c.name);
    double t[3];
    ProjectVectorOnPlane(c.v.data(), t, q, n);
    ExpectPointNear(t, c.expected, 1e-15);
  }

  // The direction is first turned towards negative z.
  const double ny[3] = {0, 1, 0};
  const Case directions[] = {
      {"upward direction is reversed", {1, 2, 1}, {-kS, 0, -kS}},
      {"downward direction kept", {1, 2, -1}, {kS, 0, -kS}},
      {"z = 0 counts as upward", {3, 0, 0}, {-1, 0, 0}},
      {"along the normal gives zero", {0, 1, 0}, {0, 0, 0}},
  };
  for (const Case& c : directions) {
    SCOPED_TRACE(c.name);
    double t[3];
    ProjectDirectionOnPlane(q, c.v.data(), ny, q, t);
    ExpectPointNear(t, c.expected, 1e-15);
  }
}

TEST(Planes, ProjectBoxOnLine) {
  const double extent[3] = {10, 20, 30};
  struct Case {
    const char* name;
    P3 d, p0, nearP, farP;
  };
  const Case cases[] = {
      {"along +x", {1, 0, 0}, {0, 5, 5}, {0, 5, 5}, {10, 5, 5}},
      {"along -x", {-1, 0, 0}, {0, 5, 5}, {10, 5, 5}, {0, 5, 5}},
      {"line point inside the box", {1, 0, 0}, {3, 5, 5}, {0, 5, 5}, {10, 5, 5}},
      {"oblique", {0.6, 0, -0.8}, {0, 0, 0}, {-14.4, 0, 19.2}, {3.6, 0, -4.8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double nearP[3], farP[3];
    ProjectBoxOnLine(c.d.data(), c.p0.data(), extent, nearP, farP);
    ExpectPointNear(nearP, c.nearP);
    ExpectPointNear(farP, c.farP);
  }
}

TEST(Planes, PerpendicularBasis) {
  const double kZ = std::sqrt(1 - 0.015625 * 0.015625);
  struct Case {
    const char* name;
    P3 d, u, w;
  };
  const Case cases[] = {
      {"z axis crosses with y", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {"x axis crosses with z", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      // 1/64 is the limit: at it the z axis is used.
      {"at the 1/64 limit", {0.015625, 0, kZ}, {0, 1, 0}, {-kZ, 0, 0.015625}},
  };
  vltest::MessageRecorder rec;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double u[3], w[3];
    PerpendicularBasis(c.d.data(), u, w);
    ExpectPointNear(u, c.u, 1e-15);
    ExpectPointNear(w, c.w, 1e-15);
    EXPECT_NEAR(Dot(u, c.d.data()), 0, 1e-15);
    EXPECT_NEAR(Dot(w, c.d.data()), 0, 1e-15);
    EXPECT_NEAR(Dot(u, w), 0, 1e-15);
    EXPECT_NEAR(Norm(w), 1, 1e-15);
  }
  // Just inside the limit the y axis is used: u lies in the x-z plane.
  const double d[3] = {0.0156, 0, std::sqrt(1 - 0.0156 * 0.0156)};
  double u[3], w[3];
  PerpendicularBasis(d, u, w);
  EXPECT_EQ(u[1], 0.0);
  EXPECT_TRUE(rec.Messages().empty());

  // A zero direction: the normalisations report it and the basis is zero.
  const double zero[3] = {0, 0, 0};
  PerpendicularBasis(zero, u, w);
  ExpectPointNear(u, {0, 0, 0}, 0);
  ExpectPointNear(w, {0, 0, 0}, 0);
  ASSERT_EQ(rec.Messages().size(), 2u);
  EXPECT_EQ(rec.Messages()[0].text, "Normalize: zero vector!");
}

TEST(Planes, SolveLinear2x2PicksTheLargestMinor) {
  struct Case {
    const char* name;
    P3 a, b, v;
    double s, t;
  };
  const Case cases[] = {
      {"x/y minor", {1, 0, 0}, {0, 1, 0}, {3, 4, 0}, 3, 4},
      {"in the plane, all minors tie", {1, 2, 3}, {0, 1, 1}, {2, 7, 9}, 2, 3},
      // v off the plane shows which pair was used: y/z wins the three-way tie ...
      {"tie: y/z first", {1, 2, 3}, {0, 1, 1}, {2, 7, 10}, 3, 1},
      // ... and x/z wins over x/y.
      {"tie: x/z before x/y", {1, 0, 0}, {0, 1, 1}, {2, 3, 5}, 2, 5},
      {"largest minor is x/z", {2, 0, 0}, {0, 0.1, 1}, {4, 0.3, 3}, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double out[2] = {-1, -1};
    EXPECT_TRUE(SolveLinear2x2(c.a.data(), c.b.data(), c.v.data(), out));
    EXPECT_NEAR(out[0], c.s, 1e-12);
    EXPECT_NEAR(out[1], c.t, 1e-12);
  }
  // Parallel vectors have no solution: no division by zero, zeros and false.
  const double a[3] = {1, 2, 3}, b[3] = {2, 4, 6}, v[3] = {1, 1, 1};
  double out[2] = {-1, -1};
  EXPECT_FALSE(SolveLinear2x2(a, b, v, out));
  EXPECT_EQ(out[0], 0.0);
  EXPECT_EQ(out[1], 0.0);
}

TEST(Intersections, IntersectPlaneSegmentCodes) {
  const double n[3] = {0, 0, 1}, q[3] = {4, -2, 0};
  struct Case {
    const char* name;
    P3 a, b;
    int code;
    P3 out;
  };
  const P3 kUnwritten = {99, 99, 99};
  const Case cases[] = {
      {"crossing", {1, 1, -1}, {3, 1, 1}, 0, {2, 1, 0}},
      {"both ends on the plane", {1, 1, 0}, {2, 2, 0}, 2, {1, 1, 0}},
      {"first end on the plane", {1, 1, 0}, {1, 1, 5}, 0, {1, 1, 0}},
      {"second end on the plane", {1, 1, 5}, {1, 2, 0}, 0, {1, 2, 0}},
      {"within tolerance of the plane", {0, 0, 5e-7}, {0, 0, 1}, 0, {0, 0, 5e-7}},
      {"line crosses beyond a, a above", {0, 0, 1}, {0, 0, 2}, 1, {0, 0, 0}},
      {"line crosses beyond b, a below", {0, 0, -2}, {0, 0, -1}, -1, {0, 0, 0}},
      {"parallel and off", {0, 0, 1}, {1, 0, 1}, -2, kUnwritten},
      {"short segment above", {0, 0, 1}, {0, 0, 1 + 5e-7}, 1, {0, 0, 1 + 5e-7}},
      {"short segment below", {0, 0, -1}, {0, 0, -1}, -1, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    P3 out = kUnwritten;
    EXPECT_EQ(IntersectPlaneSegment(n, q, c.a.data(), c.b.data(), out.data()), c.code);
    ExpectPointNear(out.data(), c.out, 1e-12);
  }
  // The target may alias an end.
  double a[3] = {1, 1, -1};
  const double b[3] = {3, 1, 1};
  EXPECT_EQ(IntersectPlaneSegment(n, q, a, b, a), 0);
  ExpectPointNear(a, {2, 1, 0});
}

TEST(Intersections, PlanesIntersectionLine) {
  struct Case {
    const char* name;
    P3 na, qa, nb, qb;
    int code;
    P3 point, dir;
  };
  const Case cases[] = {
      {"z = 2 and y = 3", {0, 0, 1}, {0, 0, 2}, {0, 1, 0}, {0, 3, 0}, 1, {0, 3, 2}, {-1, 0, 0}},
      {"x = 1 and z = 7", {1, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 7}, 1, {1, 0, 7}, {0, -1, 0}},
      {"x = 4 and y = -2", {1, 0, 0}, {4, 0, 0}, {0, 1, 0}, {0, -2, 0}, 1, {4, -2, 0}, {0, 0, 1}},
      // The direction's y and z tie: the lower index (y) is set to zero.
      {"x = 2 and y + z = 3",
       {1, 0, 0},
       {2, 0, 0},
       {0, kS, kS},
       {0, 0, 3},
       1,
       {2, 0, 3},
       {0, -kS, kS}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double point[3], dir[3];
    EXPECT_EQ(
        PlanesIntersectionLine(c.na.data(), c.qa.data(), c.nb.data(), c.qb.data(), point, dir),
        c.code);
    ExpectPointNear(point, c.point, 1e-12);
    ExpectPointNear(dir, c.dir, 1e-15);
    // The point lies on both planes.
    EXPECT_NEAR(SignedPlaneDistance(c.qa.data(), c.na.data(), point), 0, 1e-12);
    EXPECT_NEAR(SignedPlaneDistance(c.qb.data(), c.nb.data(), point), 0, 1e-12);
  }

  const double n[3] = {0, 0, 1}, flipped[3] = {0, 0, -1}, origin[3] = {0, 0, 0};
  const double near[3] = {0, 0, 0.0005}, apart[3] = {0, 0, 0.002}, onIt[3] = {5, 5, 0};
  double point[3] = {7, 7, 7}, dir[3];
  EXPECT_EQ(PlanesIntersectionLine(n, origin, n, near, point, dir), -1);
  EXPECT_EQ(PlanesIntersectionLine(n, origin, n, apart, point, dir), 0);
  EXPECT_EQ(PlanesIntersectionLine(n, origin, flipped, onIt, point, dir), -1);
  ExpectPointNear(point, {7, 7, 7}, 0);  // no point for parallel planes
}

TEST(Intersections, LineSphereIntersection) {
  // The line is the x axis at height z0 (planes z = z0 and y = 0); the sphere has radius 5 about
  // (3, 0, 0), the point given for the second plane.
  const double nz[3] = {0, 0, 1}, ny[3] = {0, 1, 0}, centre[3] = {3, 0, 0};
  struct Case {
    const char* name;
    double z0;
    int code;
    P3 first, second;
  };
  const Case cases[] = {
      {"through the centre", 0, 1, {-2, 0, 0}, {8, 0, 0}},
      {"off centre", 3, 1, {-1, 0, 3}, {7, 0, 3}},
      {"tangent", 5, 1, {3, 0, 5}, {3, 0, 5}},
      {"miss", 6, 0, {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double qa[3] = {0, 0, c.z0};
    double out[2][3] = {{0, 0, 0}, {0, 0, 0}};
    EXPECT_EQ(LineSphereIntersection(nz, qa, ny, centre, 5.0, out), c.code);
    ExpectPointNear(out[0], c.first, 1e-12);
    ExpectPointNear(out[1], c.second, 1e-12);
  }
  const double origin[3] = {0, 0, 0}, apart[3] = {0, 0, 1};
  double out[2][3];
  EXPECT_EQ(LineSphereIntersection(nz, origin, nz, origin, 5.0, out), -1);
  EXPECT_EQ(LineSphereIntersection(nz, origin, nz, apart, 5.0, out), 0);
}

TEST(Intersections, PointInRectangleIsInclusive) {
  const double c0[3] = {0, 0, 0}, c1[3] = {4, 0, 0}, c3[3] = {0, 2, 0};
  struct Case {
    P3 p;
    bool inside;
  };
  const Case cases[] = {
      {{2, 1, 0}, true},       {{4, 2, 0}, true},      {{0, 0, 0}, true}, {{4.001, 1, 0}, false},
      {{-0.001, 1, 0}, false}, {{2, 2.001, 0}, false}, {{2, 1, 7}, true},  // a projection test
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(vltest::Text(c.p.data(), 3));
    EXPECT_EQ(PointInRectangle(c0, c1, c3, c.p.data()), c.inside);
  }
  const double p[3] = {0, 0, 0};
  EXPECT_FALSE(PointInRectangle(c0, c0, c3, p));
  EXPECT_FALSE(PointInRectangle(c0, c1, c0, p));
}

TEST(Intersections, RectangleRectangleIntersection) {
  // A: the square |x|, |y| <= 1 in z = 0.
  const double a[4][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  struct Case {
    const char* name;
    double b[4][3];
    int code;
    P3 first, second;
  };
  const Case cases[] = {
      // B stands in x = 0 and reaches beyond A: the crossing is A's chord along x = 0.
      {"through", {{0, -2, -1}, {0, 2, -1}, {0, 2, 1}, {0, -2, 1}}, 1, {0, -1, 0}, {0, 1, 0}},
      // B covers y from 0 to 2: one end comes from B's edge, the other from A's.
      {"half way", {{0, 0, -1}, {0, 2, -1}, {0, 2, 1}, {0, 0, 1}}, 1, {0, 0, 0}, {0, 1, 0}},
      {"apart", {{5, -2, -1}, {5, 2, -1}, {5, 2, 1}, {5, -2, 1}}, 0, {9, 9, 9}, {9, 9, 9}},
      {"parallel", {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}, 0, {9, 9, 9}, {9, 9, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    P3 first = {9, 9, 9}, second = {9, 9, 9};
    EXPECT_EQ(RectangleRectangleIntersection(a, c.b, first.data(), second.data()), c.code);
    ExpectPointNear(first.data(), c.first);
    ExpectPointNear(second.data(), c.second);
  }
}

TEST(Intersections, NearestPolylineCrossing) {
  // A polyline along the x axis, seen along z; the plane through q is x = q.x.
  const double line[5][3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  const double view[3] = {0, 0, 1};
  struct Case {
    const char* name;
    P3 q;
    int n;
    int index;
  };
  const Case cases[] = {
      {"crossing nearest to the middle point", {2.4, 5, 0}, 5, 2},
      {"crossing nearest to the point between", {1.1, 5, 0}, 5, 1},
      {"crossing nearest to the last chord end", {3.8, 5, 0}, 5, 4},
      {"first point nearest to q", {0.1, 0.2, 0}, 5, 0},
      {"two points have no chord", {1.5, 5, 0}, 2, 0},
      {"one point", {3, 3, 3}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double out[3] = {-9, -9, -9};
    EXPECT_EQ(NearestPolylineCrossing(view, c.q.data(), line, c.n, out), c.index);
    ExpectPointNear(out, {line[c.index][0], line[c.index][1], line[c.index][2]}, 0);
  }
  double out[3] = {-9, -9, -9};
  const double q[3] = {1, 1, 1};
  EXPECT_EQ(NearestPolylineCrossing(view, q, nullptr, 5, out), -1);
  EXPECT_EQ(NearestPolylineCrossing(view, q, line, 0, out), -1);
  EXPECT_EQ(NearestPolylineCrossing(view, q, line, -3, out), -1);
  ExpectPointNear(out, {-9, -9, -9}, 0);
}
