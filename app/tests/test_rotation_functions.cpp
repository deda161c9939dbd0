// Rotations about an axis.

#include <gtest/gtest.h>

#include <cmath>

#include "PointExpect.h"
#include "RotationFunctions.h"
#include "TestSupport.h"
#include "VectorFunctions.h"

using vltest::ExpectPointNear;
using vltest::P3;

TEST(Rotation, AxisRotationMatrixNormalisesTheAxis) {
  double axis[3] = {0, 0, 2};
  double m[3][4];
  ASSERT_TRUE(AxisRotationMatrix(axis, M_PI / 2, m));
  ExpectPointNear(axis, {0, 0, 1});
  const double expected[3][4] = {{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(m[r][c], expected[r][c], 1e-15) << r << "," << c;
  }

  // A general axis: the matrix is orthonormal and leaves the axis fixed.
  double general[3] = {1, 2, 2};
  ASSERT_TRUE(AxisRotationMatrix(general, 0.7, m));
  ExpectPointNear(general, {1.0 / 3, 2.0 / 3, 2.0 / 3}, 1e-15);
  double v[3] = {general[0], general[1], general[2]};
  EXPECT_NEAR(RotateVectorByMatrix(v, m), 1.0, 1e-15);
  ExpectPointNear(v, {1.0 / 3, 2.0 / 3, 2.0 / 3}, 1e-15);
  for (int r = 0; r < 3; ++r) EXPECT_EQ(m[r][3], 0.0);

  // Too short an axis writes nothing.
  double tiny[3] = {0, 0, 1e-7};
  double untouched[3][4] = {{7, 7, 7, 7}, {7, 7, 7, 7}, {7, 7, 7, 7}};
  EXPECT_FALSE(AxisRotationMatrix(tiny, 1.0, untouched));
  ExpectPointNear(tiny, {0, 0, 1e-7}, 0);
  EXPECT_EQ(untouched[1][2], 7.0);
}

TEST(Rotation, RotateVectorByMatrixMultipliesTheRowVector) {
  double axis[3] = {0, 0, 1};
  double m[3][4];
  AxisRotationMatrix(axis, M_PI / 2, m);
  double v[3] = {2, 0, 0};
  EXPECT_NEAR(RotateVectorByMatrix(v, m), 2.0, 1e-15);
  ExpectPointNear(v, {0, -1, 0}, 1e-15);

  const double in[3] = {0, 3, 0};
  double out[3];
  EXPECT_NEAR(RotateVectorByMatrixTo(in, m, out), 3.0, 1e-15);
  ExpectPointNear(out, {1, 0, 0}, 1e-15);
  ExpectPointNear(in, {0, 3, 0}, 0);

  // A zero product is left as it is, without dividing by zero.
  const double zero[3][4] = {};
  double w[3] = {1, 2, 3};
  EXPECT_EQ(RotateVectorByMatrix(w, zero), 0.0);
  ExpectPointNear(w, {0, 0, 0}, 0);
}

TEST(Rotation, RotatePointAboutAxis) {
  struct Case {
    const char* name;
    P3 p;
    double angle;
    P3 axis, centre, expected;
  };
  const Case cases[] = {
      // The documented direction: (1, 0, 0) about +z by +pi/2 ends on -y.
      {"quarter turn about z", {1, 0, 0}, vl::kHalfPi, {0, 0, 5}, {0, 0, 0}, {0, -1, 0}},
      {"half turn about z off the origin", {3, 2, 3}, M_PI, {0, 0, 1}, {1, 2, 3}, {-1, 2, 3}},
      {"quarter turn about x", {1, 3, 3}, M_PI / 2, {1, 0, 0}, {1, 2, 3}, {1, 2, 2}},
      {"point on the axis stays", {1, 2, 7}, 1.0, {0, 0, 1}, {1, 2, 3}, {1, 2, 7}},
  };
  vltest::MessageRecorder rec;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    P3 axis = c.axis;
    double t[3];
    RotatePointAboutAxis(c.p.data(), c.angle, axis.data(), c.centre.data(), t);
    ExpectPointNear(t, c.expected, 1e-9);
    EXPECT_NEAR(Norm(axis.data()), 1.0, 1e-15);  // the caller's axis is normalised
    EXPECT_NEAR(Distance(t, c.centre.data()), Distance(c.p.data(), c.centre.data()), 1e-12);
  }
  EXPECT_TRUE(rec.Messages().empty());

  // The centre itself stays put; its zero offset is reported by the normalisation.
  const double centre[3] = {4, 5, 6};
  double axis[3] = {0, 3, 4};
  double t[3];
  RotatePointAboutAxis(centre, 0.5, axis, centre, t);
  ExpectPointNear(t, {4, 5, 6}, 0);
  ExpectPointNear(axis, {0, 0.6, 0.8}, 1e-15);
  ASSERT_EQ(rec.Messages().size(), 1u);
  EXPECT_EQ(rec.Messages()[0].text, "Normalize: zero vector!");

  // A degenerate axis leaves the point where it is instead of using an unset matrix.
  const double p[3] = {2, 0, 0}, origin[3] = {0, 0, 0};
  double zeroAxis[3] = {0, 0, 0};
  RotatePointAboutAxis(p, 1.0, zeroAxis, origin, t);
  ExpectPointNear(t, {2, 0, 0}, 1e-15);

  // The target may be the point itself; a null target writes nothing.
  double q[3] = {1, 0, 0};
  double z[3] = {0, 0, 1};
  RotatePointAboutAxis(q, M_PI / 2, z, origin, q);
  ExpectPointNear(q, {0, -1, 0}, 1e-15);
  RotatePointAboutAxis(q, M_PI / 2, z, origin, nullptr);
}
