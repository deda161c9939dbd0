// Sampled curves: the simple spline's frames on a circle arch, the nearest-sample search, and
// the Kochanek spline's interpolation, sampling and degenerate inputs.

#include "CXml.h"
#include "TCurveSource.h"
#include "TKochanekSpline.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Vec3 = TCurveSource::Vec3;

constexpr double kPi = 3.14159265358979323846;

double Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void ExpectNear3(const Vec3& actual, const Vec3& expected, double tol) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(actual[k], expected[k], tol) << "component " << k;
}

// Every sample finite, every frame orthonormal and right-handed (normal = binormal x tangent).
void ExpectSoundFrames(const TCurveSource& curve) {
  for (int i = 0; i < curve.GetSampleCount(); ++i) {
    SCOPED_TRACE("sample " + std::to_string(i));
    const Vec3& t = curve.GetTangents()[i];
    const Vec3& n = curve.GetNormals()[i];
    const Vec3& b = curve.GetBinormals()[i];
    for (const Vec3* v : {&curve.GetSamplePoints()[i], &t, &n, &b}) {
      for (double c : *v) ASSERT_TRUE(std::isfinite(c));
    }
    EXPECT_NEAR(Dot(t, t), 1, 1e-9);
    EXPECT_NEAR(Dot(n, n), 1, 1e-9);
    EXPECT_NEAR(Dot(b, b), 1, 1e-9);
    EXPECT_NEAR(Dot(t, n), 0, 1e-9);
    EXPECT_NEAR(Dot(t, b), 0, 1e-9);
    EXPECT_NEAR(Dot(n, b), 0, 1e-9);
    const Vec3 bxt = {b[1] * t[2] - b[2] * t[1], b[2] * t[0] - b[0] * t[2],
                      b[0] * t[1] - b[1] * t[0]};
    ExpectNear3(n, bxt, 1e-9);
  }
}

// A half circle of radius r around (cx, cy) at height z, theta from 0 to pi in count points.
std::vector<double> Arch(int count, double r, double cx, double cy, double z) {
  std::vector<double> pts;
  for (int i = 0; i < count; ++i) {
    const double theta = kPi * i / (count - 1);
    pts.insert(pts.end(), {cx + r * std::cos(theta), cy + r * std::sin(theta), z});
  }
  return pts;
}

TEST(TCurveSource, CircleArchFramesMatchTheAnalyticFrames) {
  const int count = 21;
  const double r = 30;
  const double step = kPi / (count - 1);
  const std::vector<double> pts = Arch(count, r, 50, 40, 10);
  const double up[3] = {0, 0, 1};
  for (const double* upVector : {up, static_cast<const double*>(nullptr)}) {
    SCOPED_TRACE(upVector ? "up vector given" : "no up vector");
    TCurveSource curve;
    curve.SetSimpleSpline(count, pts.data(), upVector);
    ASSERT_EQ(curve.GetSampleCount(), count);
    ExpectSoundFrames(curve);
    for (int i = 0; i < count; ++i) {
      SCOPED_TRACE("sample " + std::to_string(i));
      const double theta = step * i;
      double p[3];
      double t[3];
      double n[3];
      double b[3];
      ASSERT_TRUE(curve.GetSampleFrame(p, n, b, t, i));
      for (double& v : b) v = -v;  // handed out negated
      ExpectNear3({p[0], p[1], p[2]}, {pts[3 * i], pts[3 * i + 1], pts[3 * i + 2]}, 0);
      // Tangent towards the curve start, normal outward from the centre, binormal up.  The end
      // tangents come from one-sided differences and lean by half a step.
      const Vec3 tangent = {std::sin(theta), -std::cos(theta), 0};
      const Vec3 outward = {std::cos(theta), std::sin(theta), 0};
      const double tol = (i == 0 || i == count - 1) ? 1 - std::cos(step / 2) + 1e-12 : 1e-12;
      EXPECT_GE(Dot({t[0], t[1], t[2]}, tangent), 1 - tol);
      EXPECT_GE(Dot({n[0], n[1], n[2]}, outward), 1 - tol);
      ExpectNear3({b[0], b[1], b[2]}, {0, 0, 1}, 1e-12);
    }
    EXPECT_FALSE(curve.GetSampleFrame(nullptr, nullptr, nullptr, nullptr, count));

    TCurveSource copy;
    copy.CopyFrom(curve);
    ASSERT_EQ(copy.GetSampleCount(), count);
    ExpectNear3(copy.GetNormals()[7], curve.GetNormals()[7], 0);
  }
}

TEST(TCurveSource, SaveStateWritesEveryFrameUnderThePrefix) {
  const std::vector<double> pts = Arch(5, 10, 0, 0, 0);
  TCurveSource curve;
  curve.SetSimpleSpline(5, pts.data(), nullptr);
  CXml store;
  curve.SaveState(store, "CURVE::");
  int count = 0;
  ASSERT_EQ(store.GetIntData("CURVE::SPLINE_POINT_COUNT", count), 0);
  EXPECT_EQ(count, 5);
  double v[3];
  ASSERT_EQ(store.GetDoubleArrayData("CURVE::SPLINE_POINT4", v, 3), 0);
  ExpectNear3({v[0], v[1], v[2]}, curve.GetSamplePoints()[4], 1e-12);
  ASSERT_EQ(store.GetDoubleArrayData("CURVE::BINORMAL2", v, 3), 0);
  ExpectNear3({v[0], v[1], v[2]}, curve.GetBinormals()[2], 1e-12);
  for (const char* key : {"CURVE::NORMAL0", "CURVE::TANGENT3"}) {
    EXPECT_EQ(store.GetDoubleArrayData(key, v, 3), 0) << key;
  }
}

TEST(TCurveSource, FindNearestSampleFindsTheGlobalNearest) {
  TCurveSource empty;
  const double origin[3] = {0, 0, 0};
  EXPECT_EQ(empty.FindNearestSample(origin), -1);

  // A hairpin: indices 0..9 run along x at y = 0, indices 10..19 come back at y = 0.3.  A scan
  // of every third sample alone would settle on the return branch for points near index 4.
  std::vector<double> pts;
  for (int i = 0; i < 10; ++i) pts.insert(pts.end(), {double(i), 0, 0});
  for (int i = 10; i < 20; ++i) pts.insert(pts.end(), {double(19 - i), 0.3, 0});
  TCurveSource curve;
  curve.SetSimpleSpline(20, pts.data(), nullptr);

  struct Case {
    double p[3];
    int expected;
  };
  const Case cases[] = {
      {{4, -0.01, 0}, 4},   // near the first branch, off every third index
      {{4, 0.31, 0}, 15},   // its twin on the return branch
      {{7, 0, 0}, 7},       // exactly on a sample
      {{2.5, 0, 0}, 2},     // halfway between 2 and 3: the first one found
      {{-5, 0, 0}, 0},      // beyond the start
      {{0, 50, 0}, 19},     // far above the end of the return branch
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.p[0]) + ", " + std::to_string(c.p[1]));
    EXPECT_EQ(curve.FindNearestSample(c.p), c.expected);
  }
}

TEST(TKochanekSpline, PassesThroughItsControlPointsAtTheirIndices) {
  const std::vector<double> pts = {0, 0, 0, 10, 5, 0, 20, 0, 3, 30, -5, 0, 40, 0, 0};
  TKochanekSpline spline;
  spline.SetInputPoints(5, pts.data(), nullptr);
  ASSERT_EQ(spline.GetInputCount(), 5);

  double polygon = 0;
  for (int i = 1; i < 5; ++i) {
    polygon += std::sqrt(std::pow(pts[3 * i] - pts[3 * i - 3], 2) +
                         std::pow(pts[3 * i + 1] - pts[3 * i - 2], 2) +
                         std::pow(pts[3 * i + 2] - pts[3 * i - 1], 2));
  }
  const int count = spline.GetSampleCount();
  EXPECT_EQ(count, static_cast<int>(polygon * 0.5));
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE("control point " + std::to_string(i));
    double p[3];
    ASSERT_TRUE(spline.Evaluate(i, p));
    ExpectNear3({p[0], p[1], p[2]}, {pts[3 * i], pts[3 * i + 1], pts[3 * i + 2]}, 1e-9);
  }
  ExpectNear3(spline.GetSamplePoints()[0], {0, 0, 0}, 1e-9);
  ExpectNear3(spline.GetSamplePoints()[count - 1], {40, 0, 0}, 1e-9);
  // Evenly spaced in the parameter: sample i at t = 4 i / (count - 1).
  double mid[3];
  const int i = count / 3;
  spline.Evaluate(4.0 * i / (count - 1), mid);
  ExpectNear3(spline.GetSamplePoints()[i], {mid[0], mid[1], mid[2]}, 1e-12);
  ExpectSoundFrames(spline);
}

TEST(TKochanekSpline, StraightControlPointsGiveCollinearSamplesWithOneTangent) {
  const Vec3 d = {1.0 / 3, 2.0 / 3, 2.0 / 3};
  const Vec3 start = {5, -3, 7};
  std::vector<double> pts;
  for (int i = 0; i < 5; ++i) {
    for (int k = 0; k < 3; ++k) pts.push_back(start[k] + 5.0 * i * d[k]);
  }
  TKochanekSpline spline;
  spline.SetInputPoints(5, pts.data(), nullptr);
  ASSERT_EQ(spline.GetSampleCount(), 10);
  for (int i = 0; i < spline.GetSampleCount(); ++i) {
    SCOPED_TRACE("sample " + std::to_string(i));
    const Vec3& p = spline.GetSamplePoints()[i];
    const Vec3 rel = {p[0] - start[0], p[1] - start[1], p[2] - start[2]};
    const double along = Dot(rel, d);
    ExpectNear3(rel, {along * d[0], along * d[1], along * d[2]}, 1e-9);
    ExpectNear3(spline.GetTangents()[i], {-d[0], -d[1], -d[2]}, 1e-9);
  }
  ExpectSoundFrames(spline);
}

TEST(TKochanekSpline, SampleCountIsHalfThePolygonLength) {
  struct Case {
    double length;
    int samples;
  };
  // Below 4 units the count would be 0 or 1; a single sample has no parameter step, so such a
  // curve is empty.
  const Case cases[] = {{9.9, 4}, {1.9, 0}, {2.0, 0}, {3.9, 0}, {4.0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("length " + std::to_string(c.length));
    const double pts[] = {1, 2, 3, 1, 2 + c.length, 3};
    TKochanekSpline spline;
    spline.SetInputPoints(2, pts, nullptr);
    ASSERT_EQ(spline.GetSampleCount(), c.samples);
    if (c.samples > 0) ExpectNear3(spline.GetSamplePoints()[0], {1, 2, 3}, 1e-12);
    ExpectSoundFrames(spline);
  }
}

TEST(TCurveSource, DegenerateInputsGiveDefinedCurvesWithoutNaN) {
  struct Case {
    const char* name;
    std::vector<double> pts;
    int simpleSamples;
    int kochanekSamples;
    bool finite;  // the simple spline copies points as given, so only finite ones give frames
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"no points", {}, 0, 0, true},
      {"one point", {1, 2, 3}, 1, 0, true},
      {"two points", {0, 0, 0, 10, 0, 0}, 2, 5, true},
      {"three coincident points", {4, 4, 4, 4, 4, 4, 4, 4, 4}, 3, 0, true},
      {"coincident pair then a point", {0, 0, 0, 0, 0, 0, 6, 0, 0}, 3, 3, true},
      {"vertical line", {0, 0, 0, 0, 0, 5, 0, 0, 10}, 3, 5, true},
      {"infinite coordinate", {0, 0, 0, inf, 0, 0}, 2, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = static_cast<int>(c.pts.size() / 3);
    const double* pts = c.pts.empty() ? nullptr : c.pts.data();

    TCurveSource simple;
    simple.SetSimpleSpline(n, pts, nullptr);
    EXPECT_EQ(simple.GetSampleCount(), c.simpleSamples);
    if (c.finite) ExpectSoundFrames(simple);

    TKochanekSpline kochanek;
    kochanek.SetInputPoints(n, pts, nullptr);
    EXPECT_EQ(kochanek.GetSampleCount(), c.kochanekSamples);
    ExpectSoundFrames(kochanek);
    EXPECT_EQ(kochanek.FindNearestSample(std::array<double, 3>{0, 0, 0}.data()),
              c.kochanekSamples > 0 ? 0 : -1);
  }
  // A previous curve is replaced, not kept, when the new input is empty.
  TKochanekSpline spline;
  const double two[] = {0, 0, 0, 10, 0, 0};
  spline.SetInputPoints(2, two, nullptr);
  spline.SetInputPoints(0, nullptr, nullptr);
  EXPECT_EQ(spline.GetSampleCount(), 0);
  double p[3];
  EXPECT_FALSE(spline.Evaluate(0, p));
}

}  // namespace
