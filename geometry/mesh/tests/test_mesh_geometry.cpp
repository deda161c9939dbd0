// Vector, line and plane geometry: the cases where a wrong sign, tolerance or tie-break would
// show, checked against hand values and VTK's own routines.

#include "xMeshGeometry.h"

#include <gtest/gtest.h>

#include <vtkLine.h>
#include <vtkMath.h>
#include <vtkTriangle.h>

#include <cfloat>
#include <cmath>

TEST(xMeshGeometryTest, AnglesAndNormalising) {
  // The lengths differ from 1 on purpose: the angle must not depend on them. A zero vector has no
  // direction, and its angle is defined as 0 rather than NaN.
  const double x[3] = {1, 0, 0}, minus2x[3] = {-2, 0, 0}, y[3] = {0, 3, 0}, zero[3] = {0, 0, 0};
  EXPECT_DOUBLE_EQ(AngleBetweenVectors(x, minus2x), vtkMath::Pi());
  EXPECT_DOUBLE_EQ(AngleBetweenVectors(x, x), 0);
  EXPECT_DOUBLE_EQ(AngleBetweenVectors(x, y), vtkMath::Pi() / 2);
  EXPECT_DOUBLE_EQ(AngleBetweenVectors(zero, y), 0);
  const float xf[3] = {1, 0, 0}, df[3] = {1, 1, 0};
  EXPECT_FLOAT_EQ(AngleBetweenVectorsF(xf, df), static_cast<float>(vtkMath::Pi() / 4));

  float zf[3] = {0, 0, 0};
  // The return value is the length before normalising. For a zero vector it is 0 and the
  // components stay 0, with no division by zero.
  EXPECT_EQ(NormalizeVectorF(zf), 0.f);
  EXPECT_EQ(zf[0], 0.f);
  double v[3] = {3, 0, 4};
  EXPECT_DOUBLE_EQ(NormalizeVector3(v), 5);
  EXPECT_DOUBLE_EQ(v[2], 0.8);
  double z[3] = {0, 0, 0};
  EXPECT_DOUBLE_EQ(NormalizeVector3(z), 0);
}

TEST(xMeshGeometryTest, Clamps) {
  // The value breaks both limits at once, so the result tells which one prevails; 0 would mean the
  // upper limit did.
  const int v = 5, lo = 10, hi = 0;
  EXPECT_EQ(ClampI(&v, &lo, &hi), 10);  // low above high wins
  const float f = 2.5f, flo = 0.f, fhi = 1.f;
  EXPECT_EQ(ClampF(&f, &flo, &fhi), 1.f);
  const double d = -1, dlo = 0, dhi = 1;
  EXPECT_EQ(ClampD(&d, &dlo, &dhi), 0.0);
}

TEST(xMeshGeometryTest, PointSegmentDistancesAgreeWithVtkLine) {
  const float a[3] = {0, 0, 0}, b[3] = {2, 0, 0};
  struct Case {
    float p[3];
    float clamped;
  } cases[] = {{{0, 1, 0}, 1}, {{3, 0, 0}, 1}, {{-1, 0, 2}, 5}, {{1, -2, 0}, 4}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(PointSegmentDistance2ClampedF(c.p, a, b), c.clamped);
    float t = -99, closest[3];
    const float d2 = PointSegmentDistance2F(c.p, a, b, &t, closest);
    double pd[3] = {c.p[0], c.p[1], c.p[2]}, ad[3] = {0, 0, 0}, bd[3] = {2, 0, 0}, td, cd[3];
    // vtkLine also returns a squared distance to the finite segment, yet leaves the parameter
    // unclamped. For (3, 0, 0) the distance is 1, measured to b, while t is 1.5.
    EXPECT_NEAR(d2, vtkLine::DistanceToLine(pd, ad, bd, td, cd), 1e-6);
    EXPECT_NEAR(t, td, 1e-6);
  }
  // The two functions differ on a segment of zero length: the clamped one yields NaN, the other
  // the squared distance to the single point, here 2 * 2 = 4. Callers of the first must rule that
  // case out or test for NaN.
  EXPECT_TRUE(std::isnan(PointSegmentDistance2ClampedF(b, a, a)));
  float t = -99;
  EXPECT_FLOAT_EQ(PointSegmentDistance2F(b, a, a, &t, nullptr), 4.f);
  EXPECT_EQ(t, -99.f);  // a degenerate segment writes no parameter

  const float square[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  const float inside[3] = {0.5f, 0.25f, 0}, outside[3] = {-1, 0.5f, 0};
  // The distance is to the outline, not to the area, so an interior point does not get 0. The
  // nearest side is y = 0, and 0.25 squared is 0.0625.
  EXPECT_FLOAT_EQ(PolygonDistance2F(4, square, inside), 0.0625f);
  EXPECT_FLOAT_EQ(PolygonDistance2F(4, square, outside), 1.f);  // the closing edge counts
  // With no corners there is no edge to measure, and the result is the largest float, which loses
  // any search for a minimum.
  EXPECT_EQ(PolygonDistance2F(0, square, inside), FLT_MAX);
}

TEST(xMeshGeometryTest, LinesClosestPoints) {
  const float p0[3] = {0, 0, 0}, p1[3] = {1, 0, 0}, q0[3] = {5, 1, 0}, q1[3] = {7, 1, 0};
  float c0[3], c1[3], s = -1, t = -1;
  // Parallel lines have no unique closest pair, so s is fixed at 0. The result of 1 is the gap
  // between the infinite lines; the finite segments, 4 apart along x, would give 17.
  EXPECT_FLOAT_EQ(SegmentSegmentClosestPoints(p0, p1, q0, q1, c0, c1, &s, &t), 1.f);
  EXPECT_EQ(s, 0.f);
  const float r0[3] = {3, -1, 2}, r1[3] = {3, 1, 2};  // skew, distance 2 at x = 3
  EXPECT_FLOAT_EQ(SegmentSegmentClosestPoints(p0, p1, r0, r1, c0, c1, &s, &t), 4.f);
  EXPECT_FLOAT_EQ(c0[0], 3.f);  // beyond p1: the lines are infinite
  EXPECT_FLOAT_EQ(t, 0.5f);
  const float dir[3] = {0, 1, 0};
  // The second line is given here by a point and a direction and is the same line as r0-r1, so the
  // squared distance is again 4.
  EXPECT_FLOAT_EQ(LineLineDistance2(p0, p1, r0, dir, c0), 4.f);
}

TEST(xMeshGeometryTest, InsideTests) {
  const float square[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  // The height of 9 shows that z plays no part in the polygon test.
  const float in[3] = {0.5f, 0.5f, 9}, out[3] = {1.5f, 0.5f, 0};
  EXPECT_TRUE(PointInPolygonXY(4, square, in));
  EXPECT_FALSE(PointInPolygonXY(4, square, out));
  const float bounds[6] = {0, 1, 0, 1, 0, 1};
  // The point sits on the upper x face and the lower y face, so limits at both ends count as
  // inside.
  const float edge[3] = {1, 0, 0.5f};
  EXPECT_TRUE(PointInBoundsF(bounds, edge));
  EXPECT_FALSE(PointInBoundsF(bounds, out));
}

TEST(xMeshGeometryTest, ClipLineToViewRect) {
  const int rect[4] = {0, 0, 10, 10};
  double e0[2], e1[2];
  const double o[2] = {0, 0}, diag[2] = {1, 1};
  EXPECT_FALSE(ClipLineToViewRect(o, diag, rect, e0, e1));  // through two corners
  // The line y = x + 2 enters at (0, 2) and meets y = 10 at x = 8. Both given points serve only to
  // define the line; the second is not an end of the clipped piece.
  const double a[2] = {0, 2}, b[2] = {1, 3};
  ASSERT_TRUE(ClipLineToViewRect(a, b, rect, e0, e1));
  EXPECT_DOUBLE_EQ(e0[0], 0);
  EXPECT_DOUBLE_EQ(e0[1], 2);
  EXPECT_DOUBLE_EQ(e1[0], 8);
  EXPECT_DOUBLE_EQ(e1[1], 10);
  const double v[2] = {4, 1};
  // Two equal points define no direction, so there is nothing to clip.
  ASSERT_TRUE(ClipLineToViewRect(v, v + 0, rect, e0, e1) == false);
  const double below[2] = {4, 7};
  // A vertical line has no finite slope and needs its own handling. It is extended past the given
  // heights 1 and 7 to reach 0 and 10.
  ASSERT_TRUE(ClipLineToViewRect(v, below, rect, e0, e1));
  EXPECT_DOUBLE_EQ(e0[1], 0);
  EXPECT_DOUBLE_EQ(e1[1], 10);
}

TEST(xMeshGeometryTest, CircumcircleAgreesWithVtkTriangle) {
  // The centre is (2, 1, 1), at squared distance 5 from all three corners. Lifting the triangle to
  // z = 1 shows that the centre stays in its plane.
  const double a[3] = {0, 0, 1}, b[3] = {4, 0, 1}, c[3] = {1, 3, 1};
  double r = 0, centre[3];
  ASSERT_TRUE(Circumcircle(a, b, c, &r, centre));
  for (const double* p : {a, b, c}) {
    EXPECT_NEAR(std::sqrt(vtkMath::Distance2BetweenPoints(centre, p)), r, 1e-12);
  }
  EXPECT_NEAR(centre[2], 1, 1e-12);
  const float af[3] = {0, 0, 0}, bf[3] = {1, 1, 1}, cf[3] = {2, 2, 2};
  float rf = -1, cfout[3];
  // Corners on one line have no circumcircle, which is reported through the return value, so it
  // must be checked before the outputs are used.
  EXPECT_FALSE(CircumcircleF(af, bf, cf, &rf, cfout));
  // In a right triangle the centre is the midpoint of the longest side, here (1, 1, 0).
  const float a2[3] = {0, 0, 0}, b2[3] = {2, 0, 0}, c2[3] = {0, 2, 0};
  ASSERT_TRUE(CircumcircleF(a2, b2, c2, &rf, cfout));
  EXPECT_FLOAT_EQ(cfout[0], 1.f);
  EXPECT_FLOAT_EQ(cfout[1], 1.f);
  EXPECT_FLOAT_EQ(rf, std::sqrt(2.f));
}

TEST(xMeshGeometryTest, TriangleNormalIsCounterClockwise) {
  const double p0[3] = {0, 0, 0}, p1[3] = {2, 0, 0}, p2[3] = {0, 2, 0};
  double n[3];
  // The return value is the length of the cross product, twice the area: 2 * 2 = 4. The normal
  // itself comes back with unit length, as VTK's does.
  EXPECT_DOUBLE_EQ(TriangleNormal(p0, p1, p2, n), 4);
  double ref[3];
  vtkTriangle::ComputeNormal(p0, p1, p2, ref);
  for (int k = 0; k < 3; ++k) {
    EXPECT_DOUBLE_EQ(n[k], ref[k]);
  }
  const float f0[3] = {0, 0, 0}, f1[3] = {1, 0, 0};
  float nf[3];
  // Two equal corners span no area; both the length and the normal are 0 instead of NaN.
  EXPECT_EQ(TriangleNormalF(f0, f1, f1, nf), 0.f);
  EXPECT_EQ(nf[2], 0.f);
}

TEST(xMeshGeometryTest, PlaneProjectionMirrorAndFrame) {
  const double p[3] = {1, 2, 5}, origin[3] = {0, 0, 1}, up[3] = {0, 0, 1};
  double out[3];
  ProjectPointToPlane(p, origin, up, out);
  EXPECT_DOUBLE_EQ(out[2], 1);
  // The point is 4 above the plane z = 1, so its image is 4 below, at -3.
  MirrorPointAcrossPlane(p, origin, up, out, 0, 1);
  EXPECT_DOUBLE_EQ(out[0], 1);
  EXPECT_DOUBLE_EQ(out[2], -3);
  float pf[3] = {1, 2, 5};
  const float of[3] = {0, 0, 1}, nf[3] = {0, 0, 2};  // need not be unit length
  MirrorPointAcrossPlaneF(pf, of, nf, pf, 0.5f, 1.f);  // in place, half a unit further
  EXPECT_FLOAT_EQ(pf[2], -3.5f);

  const double lp[3] = {1, 1, 0}, dir[3] = {0, 1, 1};
  // One step of the direction from (1, 1, 0) reaches z = 1 at (1, 2, 1).
  IntersectLineWithPlane(up, origin, lp, dir, out);
  EXPECT_DOUBLE_EQ(out[1], 2);
  EXPECT_DOUBLE_EQ(out[2], 1);

  const double n[3] = {1, 1, 1};
  // Relative to the origin these are (1, 1, 1), along the normal with length √3, and (1, -1, 0),
  // at right angles to it with length √2.
  const double onNormal[3] = {1, 1, 2}, inPlane[3] = {1, -1, 1};
  ToPlaneFrame(origin, n, onNormal, out);  // the normal's image lies on +Z
  EXPECT_NEAR(out[0], 0, 1e-12);
  EXPECT_NEAR(out[1], 0, 1e-12);
  EXPECT_NEAR(out[2], std::sqrt(3.0), 1e-12);
  ToPlaneFrame(origin, n, inPlane, out);
  EXPECT_NEAR(out[2], 0, 1e-12);
  // Only the length is checked, as the normal alone does not fix how the frame is turned about its
  // Z axis.
  EXPECT_NEAR(vtkMath::Norm(out), std::sqrt(2.0), 1e-12);
  // A normal opposite to +Z is a special case: the cross product of the two vanishes and gives no
  // rotation axis. The point lies 4 above the plane, hence -4 along this normal.
  const double down[3] = {0, 0, -1};
  ToPlaneFrame(origin, down, p, out);
  EXPECT_DOUBLE_EQ(out[2], -4);
}

TEST(xMeshGeometryTest, BarycentricGivesASharedEdgeToOneTriangle) {
  const double a[2] = {0, 0}, b[2] = {2, 0}, c[2] = {0, 2}, d[2] = {2, 2};
  double wa, wb, wc;
  const double in[2] = {0.5, 0.5};
  // The weights are 0.5, 0.25 and 0.25; they sum to 1 and reproduce the point from the corners.
  ASSERT_TRUE(BarycentricInTriangle2D(in, a, b, c, &wa, &wb, &wc));
  EXPECT_NEAR(wa + wb + wc, 1, 1e-12);
  EXPECT_NEAR(wa * a[0] + wb * b[0] + wc * c[0], 0.5, 1e-12);
  // (1, 1) lies on the diagonal b-c shared by (a, b, c) and (b, d, c), both counter-clockwise.
  const double edge[2] = {1, 1};
  const bool first = BarycentricInTriangle2D(edge, a, b, c, &wa, &wb, &wc);
  const bool second = BarycentricInTriangle2D(edge, b, d, c, &wa, &wb, &wc);
  // Exactly one triangle must claim the edge point. With both, a sample would be counted twice;
  // with neither, there would be a gap along the diagonal.
  EXPECT_NE(first, second);
  const double far[2] = {5, 5};
  EXPECT_FALSE(BarycentricInTriangle2D(far, a, b, c, &wa, &wb, &wc));
}

TEST(xMeshGeometryTest, SmallHelpers) {
  double v[3] = {0, 0, 0};
  // A zero vector cannot be scaled to the sphere, so it becomes (0, 0, -1), and -1 is returned.
  EXPECT_DOUBLE_EQ(ProjectToTrackballSphere(v), -1);
  EXPECT_DOUBLE_EQ(v[2], -1);
  // A point beyond the unit radius is brought back to length 1 and keeps its side in x and y.
  double w[3] = {0, 2, 0};
  ProjectToTrackballSphere(w);
  EXPECT_NEAR(vtkMath::Norm(w), 1, 1e-12);
  EXPECT_EQ(w[0], 0);
  EXPECT_GT(w[1], 0);

  // The ends and the middle of the curve stay fixed for these values of k; only the stretches
  // between them bend.
  for (float k : {-0.5f, 0.f, 0.7f}) {
    EXPECT_FLOAT_EQ(TunableSigmoid(-1, k), -1);
    EXPECT_FLOAT_EQ(TunableSigmoid(0, k), 0);
    EXPECT_FLOAT_EQ(TunableSigmoid(1, k), 1);
  }
  EXPECT_GT(TunableSigmoid(0.5f, -0.5f), 0.5f);  // k bends the curve

  int arr[4] = {1, 2, 3, 4};
  RotateIntArray(arr, 1, 4);
  EXPECT_EQ(arr[0], 2);
  EXPECT_EQ(arr[3], 1);
  RotateIntArray(arr, 0, 4);
  // A shift by the full length, like one by 0, must leave the order as it was.
  RotateIntArray(arr, 4, 4);
  EXPECT_EQ(arr[0], 2);

  double r = 1, margin = 0;
  AdjustBoundingRadius(&r, &margin);
  EXPECT_DOUBLE_EQ(r, 1.5);
  EXPECT_DOUBLE_EQ(margin, 0.5);

  // The gaps are about 0.0001 and 0.001, so the tolerance has to lie between them.
  const float p[3] = {1, 1, 1}, q[3] = {1, 1, 1.0001f}, s[3] = {1, 1, 1.001f};
  EXPECT_TRUE(PointsCoincideF(p, q));
  EXPECT_FALSE(PointsCoincideF(p, s));
}
