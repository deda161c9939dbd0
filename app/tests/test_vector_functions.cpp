// Vector arithmetic, norms, comparisons, rounding and angles.

#include <gtest/gtest.h>

#include <QLocale>
#include <QPoint>
#include <climits>
#include <cmath>
#include <limits>

#include "PointExpect.h"
#include "TestSupport.h"
#include "VectorFunctions.h"

using vltest::ExpectPointNear;
using vltest::ExpectPointNear2;
using vltest::P3;

namespace {

// One NaN shared by the Sign and FloorEps tests. NaN compares unequal to everything, itself
// included, so those tests check the integer that comes back rather than the argument.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The count is asserted first because front() on an empty list would be undefined. ASSERT_EQ
// leaves only this helper, so the calling test still runs on. Since exactly one message is
// allowed, a caller has to make its silent calls before the failing one.
void ExpectOneMessage(const vltest::MessageRecorder& rec, vl::MessageKind kind,
                      const QString& title, const QString& text) {
  ASSERT_EQ(rec.Messages().size(), 1u);
  const vl::MessageRequest& m = rec.Messages().front();
  EXPECT_EQ(m.kind, kind);
  EXPECT_EQ(m.title, title);
  EXPECT_EQ(m.text, text);
  EXPECT_EQ(m.parent, nullptr);
}

}  // namespace

// The steps build on each other, so their order matters: adding b turns a from {4, 5, 6} into {5,
// 3, 6.5}, subtracting it brings {4, 5, 6} back, and the scaling by -0.5 starts from there.
TEST(VectorArithmetic, OptionalTargetsWriteIntoTheFirstArgument) {
  const double b[3] = {1, -2, 0.5};
  double a[3] = {4, 5, 6};
  double t[3] = {0, 0, 0};
  PointAdd(a, b, t);
  ExpectPointNear(t, {5, 3, 6.5});
  ExpectPointNear(a, {4, 5, 6});
  PointAdd(a, b);
  ExpectPointNear(a, {5, 3, 6.5});
  // An explicit null target means the same as leaving it out: the result lands in a.
  PointSub(a, b, nullptr);
  ExpectPointNear(a, {4, 5, 6});
  PointSub(a, b, t);
  ExpectPointNear(t, {3, 7, 5.5});
  PointScale(a, -0.5);
  ExpectPointNear(a, {-2, -2.5, -3});
  PointScale(a, 2.0, t);
  ExpectPointNear(t, {-4, -5, -6});

  // A target that aliases an input is read before it is written.
  double c[3] = {1, 2, 3};
  PointSub(b, c, c);
  ExpectPointNear(c, {0, -4, -2.5});

  // With a const first argument there is nowhere to put a null target's result.
  const double k[3] = {1, 1, 1};
  PointAdd(k, b, nullptr);
  ExpectPointNear(k, {1, 1, 1});
}

TEST(VectorArithmetic, CopiesAndLerp) {
  const double down[3] = {1, -2, -3};
  const double up[3] = {1, -2, 3};
  double t[3];
  // A vector with negative z is negated as a whole, not just in z: {1, -2, -3} becomes {-1, 2, 3}.
  // One that already points up is copied unchanged.
  PointCopyUpward(down, t);
  ExpectPointNear(t, {-1, 2, 3});
  PointCopyUpward(up, t);
  ExpectPointNear(t, {1, -2, 3});
  PointCopy(down, t);
  ExpectPointNear(t, {1, -2, -3});

  const double a[3] = {0, 10, -4};
  double b[3] = {10, 20, 4};
  // The result replaces the second argument, and the weight counts from the first: 0 + 0.25 * 10 =
  // 2.5, 10 + 0.25 * 10 = 12.5, -4 + 0.25 * 8 = -2.
  PointLerp(a, b, 0.25);
  ExpectPointNear(b, {2.5, 12.5, -2});
}

TEST(VectorArithmetic, SetPointWithNullSourceZeroesTargetAndReports) {
  vltest::MessageRecorder rec;
  const double s[3] = {7, 8, 9};
  double t[3] = {1, 1, 1};
  SetPoint(s, t);
  ExpectPointNear(t, {7, 8, 9});
  EXPECT_TRUE(rec.Messages().empty());

  // t still holds {7, 8, 9} from the copy above, so the zeros prove that the null source
  // overwrites the target instead of leaving it alone.
  SetPoint(nullptr, t);
  ExpectPointNear(t, {0, 0, 0});
  ExpectOneMessage(rec, vl::MessageKind::Warning, "Error", "Error::SetPoint(X == NULL).");
}

TEST(VectorArithmetic, ProductsNormsAndDistances) {
  const double a[3] = {1, -2, 3};
  const double b[3] = {4, 5, -6};
  // Small integers and roots of perfect squares are exact in double, so EXPECT_EQ is enough here.
  // The products are 4, -10 and -18: Dot sums them to -24, while AbsDot sums their absolute values
  // to 32, which is not the absolute value of Dot (24).
  EXPECT_EQ(Dot(a, b), -24.0);
  EXPECT_EQ(AbsDot(a, b), 32.0);
  EXPECT_EQ(Dot2(a, b), -6.0);
  const double v[3] = {2, 3, 6};
  EXPECT_EQ(Norm(v), 7.0);
  const double p[3] = {1, 2, 3}, q[3] = {3, 5, 9};
  EXPECT_EQ(Distance(p, q), 7.0);
  const double v2[2] = {3, -4}, w2[2] = {-3, 4};
  EXPECT_EQ(Norm2(v2), 5.0);
  EXPECT_EQ(Distance2(v2, w2), 10.0);
}

// Cross products of length 1, 6 and sqrt(54) come back with length 1, but one of length 1e-6 is
// returned unscaled and without an error. A caller can't rely on a unit result for nearly parallel
// or very short inputs.
TEST(VectorArithmetic, CrossNormalizedNormalisesOnlyAbove1e5) {
  struct Case {
    const char* name;
    P3 a, b, expected;
  };
  const Case cases[] = {
      {"unit axes", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"scaled axes", {2, 0, 0}, {0, 3, 0}, {0, 0, 1}},
      {"reversed order", {0, 3, 0}, {2, 0, 0}, {0, 0, -1}},
      {"general",
       {1, 2, 3},
       {4, 5, 6},
       {-3 / std::sqrt(54.0), 6 / std::sqrt(54.0), -3 / std::sqrt(54.0)}},
      {"length 1e-6 stays raw", {1e-3, 0, 0}, {0, 1e-3, 0}, {0, 0, 1e-6}},
      {"parallel gives zero", {1, 2, 3}, {2, 4, 6}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double t[3];
    CrossNormalized(c.a.data(), c.b.data(), t);
    // The tolerance has to be far below 1e-6, or the raw short vector could pass as zero.
    ExpectPointNear(t, c.expected, 1e-15);
  }
  // The target may be one of the inputs.
  double a[3] = {1, 0, 0};
  const double b[3] = {0, 1, 0};
  // All components must be computed before any is stored: writing x = 0 into a[0] first would make
  // z = a[0] * b[1] - a[1] * b[0] come out as 0 instead of 1.
  CrossNormalized(a, b, a);
  ExpectPointNear(a, {0, 0, 1});
}

TEST(VectorArithmetic, NormalizeWarnsBelowTolerance) {
  vltest::MessageRecorder rec;
  double v[3] = {3, 0, 4};
  Normalize(v);
  ExpectPointNear(v, {0.6, 0, 0.8});
  double edge[3] = {1e-6, 0, 0};  // exactly at the tolerance: still normalised
  Normalize(edge);
  ExpectPointNear(edge, {1, 0, 0});
  EXPECT_TRUE(rec.Messages().empty());

  double tiny[3] = {1e-7, -1e-7, 0};
  Normalize(tiny);
  // Tolerance 0 demands that the rejected vector, about 1.4e-7 long, is left exactly as it was.
  ExpectPointNear(tiny, {1e-7, -1e-7, 0}, 0);
  ExpectOneMessage(rec, vl::MessageKind::Warning, "Information", "Normalize: zero vector!");
}

// The limit is treated differently from Normalize: a length of 1e-6 is scaled there but refused
// here, with a warning and the vector unchanged.
TEST(VectorArithmetic, Normalize2WarnsAtOrBelowTolerance) {
  vltest::MessageRecorder rec;
  double v[2] = {-3, 4};
  Normalize2(v);
  ExpectPointNear2(v, {-0.6, 0.8});
  EXPECT_TRUE(rec.Messages().empty());

  double edge[2] = {1e-6, 0};  // exactly at the tolerance: too small
  Normalize2(edge);
  ExpectPointNear2(edge, {1e-6, 0}, 0);
  ExpectOneMessage(rec, vl::MessageKind::Warning, "Information",
                   "Normalize2: Vector norm too small!");
}

TEST(VectorArithmetic, AbsComponentsPreferTheLowerIndexOnTies) {
  struct Case {
    P3 v;
    double max;
    int maxIndex;
    double min;
    int minIndex;
  };
  const Case cases[] = {
      {{1, -1, 0.5}, 1, 0, 0.5, 2}, {{0.5, -2, 2}, 2, 1, 0.5, 0},    {{3, -1, 1}, 3, 0, 1, 1},
      {{0, 0, 0}, 0, 0, 0, 0},      {{-0.1, 0.2, -7}, 7, 2, 0.1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(vltest::Text(c.v.data(), 3));
    // -1 is no valid component, so the first index check fails if nothing is written. The variable
    // then carries over to the minimum search, which must overwrite it.
    int index = -1;
    EXPECT_EQ(MaxAbsComponent(c.v.data(), &index), c.max);
    EXPECT_EQ(index, c.maxIndex);
    EXPECT_EQ(MinAbsComponent(c.v.data(), &index), c.min);
    EXPECT_EQ(index, c.minIndex);
  }
  const double v[3] = {1, 2, 3};
  EXPECT_EQ(MaxAbsComponent(v, nullptr), 3.0);
}

TEST(VectorArithmetic, QPointToDoubles) {
  double t[2];
  QPointToDoubles(QPoint(-3, 17), t);
  ExpectPointNear2(t, {-3, 17}, 0);
}

// The limit itself is tested against 0.0, where the difference is exactly the other operand; near
// 5 the subtraction would bring its own rounding error.
TEST(Comparisons, ToleranceIs1e6Inclusive) {
  EXPECT_TRUE(NearlyEqual(0.0, 1e-6));
  EXPECT_FALSE(NearlyEqual(0.0, 1.1e-6));
  EXPECT_TRUE(NearlyEqual(-5.0, -5.0000005));
  const double a[3] = {1, 2, 3};
  const double b[3] = {1 + 5e-7, 2 - 5e-7, 3};
  const double c[3] = {1, 2, 3 + 2e-6};
  EXPECT_TRUE(PointsEqual(a, b));
  EXPECT_FALSE(PointsEqual(a, c));

  // q shares neither x nor y with the tested points, so only the offset along n may count: 5e-7 is
  // on the plane, 2e-6 is off it.
  const double q[3] = {7, -3, 0};
  const double n[3] = {0, 0, 1};
  const double on[3] = {1, 2, 5e-7};
  const double off[3] = {1, 2, 2e-6};
  EXPECT_TRUE(PointOnPlane(on, q, n));
  EXPECT_FALSE(PointOnPlane(off, q, n));
}

TEST(Comparisons, Sign) {
  EXPECT_EQ(Sign(3.0), 1);
  EXPECT_EQ(Sign(-0.5), -1);
  EXPECT_EQ(Sign(0.0), 0);
  EXPECT_EQ(Sign(-0.0), 0);
  // NaN gets a value of its own, so callers that test only for -1, 0 and 1 won't match it.
  EXPECT_EQ(Sign(kNaN), -2);
  EXPECT_EQ(Sign(-std::numeric_limits<double>::infinity()), -1);
}

TEST(Comparisons, RoundToHalfSeesTheDoubleValue) {
  struct Case {
    double x, expected;
  };
  // 2.3 - 2 and 2.8 - 2 fall just below 0.3 and 0.8 in double precision; 1.3 - 1 just above.
  const Case cases[] = {{2.25, 2},  {2.5, 2.5}, {2.75, 2.5},  {2.875, 3}, {-0.1, 0},  {2.3, 2},
                        {2.8, 2.5}, {1.3, 1.5}, {-1.7, -1.5}, {4.0, 4},   {0.79, 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(RoundToHalf(c.x), c.expected);
  }
}

// Values just under an integer count as that integer: 2.9999995 is 5e-7 short of 3 and gives 3,
// while 2.999998 is 2e-6 short and gives 2.
TEST(Comparisons, FloorEps) {
  EXPECT_EQ(FloorEps(2.9999995), 3);
  EXPECT_EQ(FloorEps(2.999998), 2);
  EXPECT_EQ(FloorEps(-0.5), -1);
  EXPECT_EQ(FloorEps(-1e-7), 0);
  // Out of the int range or not a number: a defined answer instead of undefined behaviour.
  EXPECT_EQ(FloorEps(1e300), INT_MAX);
  EXPECT_EQ(FloorEps(-1e300), INT_MIN);
  EXPECT_EQ(FloorEps(kNaN), 0);
}

// 3.141592654 is about 4.1e-10 larger than pi, so converting M_PI gives roughly 180 - 2.35e-8.
TEST(Conversions, AnglesUseTheTruncatedPi) {
  EXPECT_DOUBLE_EQ(DegToRad(180.0), 3.141592654);
  EXPECT_DOUBLE_EQ(DegToRad(90.0), 1.570796327);
  EXPECT_DOUBLE_EQ(RadToDeg(3.141592654), 180.0);
  // With the full-precision pi the result is not 180: the truncated value is intended.
  EXPECT_LT(RadToDeg(M_PI), 180.0 - 1e-8);
  EXPECT_DOUBLE_EQ(RadToDeg(DegToRad(37.5)), 37.5);
}

TEST(Conversions, FormatDecimalCommaIgnoresTheLocale) {
  // Holds the default locale in force before the test, since setDefault acts on the whole process
  // and later tests would otherwise run with German formatting.
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(FormatDecimalComma(2.5), "2,5000000000");
  EXPECT_EQ(FormatDecimalComma(-0.125), "-0,1250000000");
  EXPECT_EQ(FormatDecimalComma(1234567.25), "1234567,2500000000");
  EXPECT_EQ(FormatDecimalComma(0.0), "0,0000000000");
  QLocale::setDefault(previous);
}

TEST(Angles, VectorAngleClampsTheDotProduct) {
  const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  EXPECT_DOUBLE_EQ(VectorAngle(x, y), M_PI / 2);
  EXPECT_EQ(VectorAngle(x, x), 0.0);
  // The dot product of this unit vector with its negation is -1.0000000000000002.
  const double s = 1 / std::sqrt(3.0);
  const double a[3] = {s, s, s}, na[3] = {-s, -s, -s};
  // Guards the premise: if the product did not fall below -1, the next check would pass without
  // any clamping. Unclamped, acos would return NaN.
  ASSERT_LT(Dot(a, na), -1.0);
  EXPECT_EQ(VectorAngle(a, na), std::acos(-1.0));
  EXPECT_EQ(VectorAngle(a, a), 0.0);
}

// The sign tells whether first x second points along the reference: x cross y is +z, so `up` gives
// plus, and `down` or swapped arguments give minus.
TEST(Angles, SignedVectorAngleFollowsTheReference) {
  const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  const double up[3] = {0, 0, 1}, down[3] = {0, 0, -1};
  EXPECT_DOUBLE_EQ(SignedVectorAngle(x, y, up), M_PI / 2);
  EXPECT_DOUBLE_EQ(SignedVectorAngle(x, y, down), -M_PI / 2);
  EXPECT_DOUBLE_EQ(SignedVectorAngle(y, x, up), -M_PI / 2);
  // Parallel vectors: a zero cross product never flips the sign.
  EXPECT_EQ(SignedVectorAngle(x, x, down), 0.0);
}

// p3 is the point both lines start from. The sign runs opposite to SignedVectorAngle: x, y and a
// +z reference give -90 degrees here but +90 there, so the two can't be exchanged.
TEST(Angles, GetAngleIsTheSignedAcuteAngle) {
  const double h = std::sqrt(3.0) / 2;
  struct Case {
    const char* name;
    P3 p1, p2, p3, r;
    double expected;
  };
  const Case cases[] = {
      // Lines meeting at 120 degrees give the acute 60 degrees, signed by the reference axis:
      // u x w points along +z, and a positive ratio to the axis' largest component flips it.
      {"120 deg, axis +z", {1, 0, 0}, {-0.5, h, 0}, {0, 0, 0}, {0, 0, 1}, -M_PI / 3},
      {"120 deg, axis -z", {1, 0, 0}, {-0.5, h, 0}, {0, 0, 0}, {0, 0, -1}, M_PI / 3},
      {"largest component decides", {1, 0, 0}, {-0.5, h, 0}, {0, 0, 0}, {0.1, 0.2, -5}, M_PI / 3},
      {"60 deg about a centre", {3, 2, 1}, {2.5, 2 + h, 1}, {2, 2, 1}, {0, 0, 1}, -M_PI / 3},
      {"right angle", {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}, -M_PI / 2},
      {"parallel lines", {1, 0, 0}, {2, 0, 0}, {0, 0, 0}, {0, 0, 1}, 0},
      {"opposite lines", {1, 0, 0}, {-2, 0, 0}, {0, 0, 0}, {0, 0, 1}, 0},
      {"degenerate first line", {0, 0, 0}, {1, 1, 0}, {0, 0, 0}, {0, 0, 1}, 0},
      {"degenerate second line", {1, 1, 0}, {5e-7, 0, 0}, {0, 0, 0}, {0, 0, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double a = GetAngle(c.p1.data(), c.p2.data(), c.p3.data(), c.r.data());
    EXPECT_NEAR(a, c.expected, 1e-12);
    // Exact bound on purpose: the 1e-12 above would let a right angle slip slightly past M_PI / 2.
    EXPECT_LE(std::abs(a), M_PI / 2);
  }
}

// The result is the direction of b minus that of a, seen from o, brought back into half a turn.
// For a = (-1, 1) and b = (-1, -1) that is 135 - (-135) = 270, hence about -90.
TEST(Angles, AngleBetween2DMeasuresUpwardsAndWraps) {
  struct Case {
    const char* name;
    double o[2], a[2], b[2];
    double expected;
  };
  // Screen y grows downwards, so (0, -1) from the origin points up (+90).
  const double k = M_PI / vl::kPi;  // atan2 works with the full pi, the conversion with the short
  const Case cases[] = {
      {"up is exactly +90", {0, 0}, {1, 0}, {0, -1}, 90.0},
      {"down is exactly -90", {0, 0}, {1, 0}, {0, 1}, -90.0},
      {"same direction", {5, 5}, {6, 6}, {7, 7}, 0.0},
      {"above 180 wraps", {0, 0}, {-1, 1}, {-1, -1}, 270.0 * k - 360.0},
      {"below -180 wraps", {0, 0}, {-1, -1}, {-1, 1}, 360.0 - 270.0 * k},
      {"about another origin", {10, 10}, {11, 10}, {11, 9}, 45.0 * k},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 1e-9 is fine enough to see the factor k, which moves even 45 degrees by about 6e-9. The
    // vertical cases expect a plain 90 without k.
    EXPECT_NEAR(AngleBetween2D(c.o, c.a, c.b), c.expected, 1e-9);
  }
  const double o[2] = {0, 0}, a[2] = {1, 0}, up[2] = {0, -3};
  EXPECT_EQ(AngleBetween2D(o, a, up), 90.0);
}

// The result names the flipped normal: 1 for nb, -1 for na, 0 for neither. In these cases na is
// flipped when its x is negative, and nb when that x is positive or zero.
TEST(Angles, OrientNormalPairFlipsExactlyOne) {
  struct Case {
    const char* name;
    P3 na, nb;
    int result;
    P3 naAfter, nbAfter;
  };
  const Case cases[] = {
      {"na along +x flips nb", {1, 0, 0}, {0, 0, 1}, 1, {1, 0, 0}, {0, 0, -1}},
      {"na along -x flips na", {-1, 0, 0}, {0, 0, 1}, -1, {1, 0, 0}, {0, 0, 1}},
      {"na along z flips nb", {0, 0, 1}, {0.6, 0.8, 0}, 1, {0, 0, 1}, {-0.6, -0.8, 0}},
      {"oblique na with negative x", {-0.6, 0, 0.8}, {1, 2, 3}, -1, {0.6, 0, -0.8}, {1, 2, 3}},
  };
  vltest::MessageRecorder rec;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The function negates in place, so it works on copies and the const table stays intact.
    P3 na = c.na, nb = c.nb;
    EXPECT_EQ(OrientNormalPair(na.data(), nb.data()), c.result);
    ExpectPointNear(na.data(), c.naAfter);
    ExpectPointNear(nb.data(), c.nbAfter);
  }
  // Checked before the failing call below, so that the single message expected there can only come
  // from that call.
  EXPECT_TRUE(rec.Messages().empty());

  // Nearly parallel to the y axis: no flip, an information box with the untranslated text.
  double na[3] = {1e-6, 1, 0}, nb[3] = {0, 0, 1};
  EXPECT_EQ(OrientNormalPair(na, nb), 0);
  ExpectPointNear(na, {1e-6, 1, 0}, 0);
  ExpectPointNear(nb, {0, 0, 1}, 0);
  ExpectOneMessage(rec, vl::MessageKind::Information, "Information", "NOrm(rot) < _EPS");
}
