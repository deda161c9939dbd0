// The loop projector: a loop offset across a direction keeps its heights along it.  Circles,
// saddles and tilted loops have closed forms for the radius and the height of every point.

#include "xLoopProjector.h"

#include <gtest/gtest.h>

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// n points of the circle of radius r about the origin in the frame (e1, e2), each lifted by
// lift(angle) along e3; counter-clockwise about e3 unless clockwise.
vtkSmartPointer<vtkPoints> FramedLoop(int n, double r, const double e1[3], const double e2[3],
                                      const double e3[3], std::function<double(double)> lift,
                                      bool clockwise = false) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  for (int i = 0; i < n; ++i) {
    const double a = (clockwise ? -1.0 : 1.0) * 2.0 * vtkMath::Pi() * i / n;
    const double h = lift(a);
    double p[3];
    for (int k = 0; k < 3; ++k)
      p[k] = r * std::cos(a) * e1[k] + r * std::sin(a) * e2[k] + h * e3[k];
    points->InsertNextPoint(p);
  }
  return points;
}

const double kX[3] = {1, 0, 0}, kY[3] = {0, 1, 0}, kZ[3] = {0, 0, 1};

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

TEST(LoopProjector, FlatCircleOffsetByDistanceHasRadiusPlusDistanceInItsPlane) {
  struct Case {
    float offset;
    double z;
  };
  for (const Case c : {Case{1.0f, 2.0}, Case{-1.5f, -3.0}, Case{0.25f, 0.0}}) {
    SCOPED_TRACE(c.offset);
    auto loop = FramedLoop(400, 5.0, kX, kY, kZ, [&](double) { return c.z; });
    const float up[3] = {0, 0, 1};
    vtkNew<vtkPoints> out;
    ASSERT_TRUE(xLoopProjector(loop, c.offset, up, 125).Run(out));
    ASSERT_EQ(out->GetNumberOfPoints(), 125);
    for (vtkIdType i = 0; i < out->GetNumberOfPoints(); ++i) {
      double p[3];
      out->GetPoint(i, p);
      // The 125 samples are a polygon, whose flats lie inside the circle by r (1 - cos(pi/n)).
      EXPECT_NEAR(std::hypot(p[0], p[1]), 5.0 + c.offset, 5e-3);
      EXPECT_NEAR(p[2], c.z, 1e-4);
    }
    EXPECT_EQ(loop->GetNumberOfPoints(), 400);  // the loop is only read
  }
}

TEST(LoopProjector, ZeroOffsetGivesTheLoopResampledWithoutFlattening) {
  // A circle in a tilted plane: equal steps, and flattening along +Z would change it.
  const double s = std::sqrt(0.5);
  const double e2[3] = {0, s, s}, e3[3] = {0, -s, s};
  auto loop = FramedLoop(40, 3.0, kX, e2, e3, [](double) { return 1.0; });
  const float up[3] = {0, 0, 1};
  vtkNew<vtkPoints> out;
  out->InsertNextPoint(9, 9, 9);  // replaced, not appended to
  ASSERT_TRUE(xLoopProjector(loop, 0.0f, up, 20).Run(out));
  ASSERT_EQ(out->GetNumberOfPoints(), 20);
  double first[3], p[3];
  out->GetPoint(0, first);
  loop->GetPoint(0, p);
  for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(first[k], p[k]);
  // Every second loop point is a sample (40 points, 20 equal steps along the polygon).
  for (vtkIdType i = 0; i < 20; ++i) {
    out->GetPoint(i, first);
    loop->GetPoint(2 * i, p);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(first[k], p[k], 1e-4);
  }
}

// A saddle above the circle, offset outwards across a tilted and a non-unit direction: every
// point keeps the saddle's height at its angle, measured along the (normalised) direction.
TEST(LoopProjector, NonPlanarLoopKeepsItsHeightsAlongTiltedOrLongDirections) {
  const double s = std::sqrt(0.5);
  const double tiltX[3] = {1, 0, 0}, tiltY[3] = {0, s, -s}, tiltZ[3] = {0, s, s};
  struct Case {
    const double* e1;
    const double* e2;
    const double* e3;
    float direction[3];
  };
  const Case cases[] = {{kX, kY, kZ, {0, 0, 2}}, {tiltX, tiltY, tiltZ, {0, 1, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction[2]);
    auto saddle = [](double a) { return 0.5 * std::cos(2 * a); };
    auto loop = FramedLoop(500, 5.0, c.e1, c.e2, c.e3, saddle);
    vtkNew<vtkPoints> out;
    ASSERT_TRUE(xLoopProjector(loop, 1.0f, c.direction, 125).Run(out));
    ASSERT_EQ(out->GetNumberOfPoints(), 125);
    for (vtkIdType i = 0; i < out->GetNumberOfPoints(); ++i) {
      double p[3];
      out->GetPoint(i, p);
      const double u = Dot(p, c.e1), v = Dot(p, c.e2), h = Dot(p, c.e3);
      EXPECT_NEAR(std::hypot(u, v), 6.0, 5e-3);
      // Sample j of the output and of the loop stand at nearly the same angle (within a step).
      EXPECT_NEAR(h, saddle(std::atan2(v, u)), 0.06);
    }
  }
}

TEST(LoopProjector, ResultRunsLikeTheLoopAndStartsNearestPlusX) {
  for (const bool clockwise : {false, true}) {
    SCOPED_TRACE(clockwise);
    auto loop = FramedLoop(37, 4.0, kX, kY, kZ, [](double) { return 0.0; }, clockwise);
    // Start the loop far from +X, so the start really has to move.
    vtkNew<vtkPoints> rotated;
    rotated->SetDataTypeToFloat();
    for (vtkIdType i = 0; i < 37; ++i) rotated->InsertNextPoint(loop->GetPoint((i + 15) % 37));
    const float up[3] = {0, 0, 1};
    vtkNew<vtkPoints> out;
    ASSERT_TRUE(xLoopProjector(rotated, 0.5f, up, 60).Run(out));
    double p0[3], p1[3];
    out->GetPoint(0, p0);
    out->GetPoint(1, p1);
    EXPECT_LT(std::fabs(std::atan2(p0[1], p0[0])), 2 * vtkMath::Pi() / 60);
    const double turn = p0[0] * p1[1] - p0[1] * p1[0];
    EXPECT_EQ(turn < 0, clockwise);
  }
}

TEST(LoopProjector, DoublePrecisionLoopsAndOutputsGiveTheFloatResult) {
  auto floatLoop = FramedLoop(90, 3.0, kX, kY, kZ, [](double a) { return std::sin(a); });
  vtkNew<vtkPoints> doubleLoop;
  doubleLoop->SetDataTypeToDouble();
  for (vtkIdType i = 0; i < floatLoop->GetNumberOfPoints(); ++i)
    doubleLoop->InsertNextPoint(floatLoop->GetPoint(i));
  const float up[3] = {0, 0, 1};
  for (const float offset : {0.0f, 0.75f}) {
    SCOPED_TRACE(offset);
    vtkNew<vtkPoints> fromFloat, fromDouble;
    fromDouble->SetDataTypeToDouble();
    ASSERT_TRUE(xLoopProjector(floatLoop, offset, up, 30).Run(fromFloat));
    ASSERT_TRUE(xLoopProjector(doubleLoop, offset, up, 30).Run(fromDouble));
    ASSERT_EQ(fromDouble->GetNumberOfPoints(), 30);
    for (vtkIdType i = 0; i < 30; ++i)
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(fromDouble->GetPoint(i)[k], fromFloat->GetPoint(i)[k], 1e-5);
  }
}

TEST(LoopProjector, NoResultEmptiesTheOutput) {
  auto circle = FramedLoop(50, 5.0, kX, kY, kZ, [](double) { return 0.0; });
  vtkNew<vtkPoints> twin;
  twin->InsertNextPoint(1, 1, 1);
  twin->InsertNextPoint(1, 1, 1);
  const float up[3] = {0, 0, 1}, zero[3] = {0, 0, 0};
  struct Case {
    const char* what;
    vtkPoints* loop;
    float offset;
    const float* direction;
    int samples;
  };
  const Case cases[] = {{"shrunk past its radius", circle, -6.0f, up, 50},
                        {"one distinct point", twin, 1.0f, up, 50},
                        {"zero direction", circle, 1.0f, zero, 50},
                        {"too few samples", circle, 1.0f, up, 2},
                        {"offset not a number", circle, std::nanf(""), up, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vtkNew<vtkPoints> out;
    out->InsertNextPoint(0, 0, 0);
    EXPECT_FALSE(xLoopProjector(c.loop, c.offset, c.direction, c.samples).Run(out));
    EXPECT_EQ(out->GetNumberOfPoints(), 0);
  }
}

// Around a long, flat outline the offset is longer than the loop only at the ends, so its samples
// and the loop's do not stand side by side; asked to, every offset point takes the height the loop
// has where it passes nearest, or a band lofted between the two on a steep margin folds.
TEST(LoopProjector, OffsetPointsTakeTheHeightOfTheLoopBesideThemOnASteepLongOutline) {
  const double halfLength = 5.0, halfWidth = 1.0, slope = 0.4;
  const struct {
    float offset;
    int samples;
  } cases[] = {{0.15f, 240}, {0.5f, 240}, {1.0f, 240}};
  // The loop: a rectangle climbing along x, counter-clockwise, a point every 0.05.
  vtkNew<vtkPoints> loop;
  loop->SetDataTypeToFloat();
  const double corners[5][2] = {
      {-halfLength, -halfWidth}, {halfLength, -halfWidth}, {halfLength, halfWidth}, {-halfLength, halfWidth}, {-halfLength, -halfWidth}};
  for (int side = 0; side < 4; ++side) {
    const double* a = corners[side];
    const double* b = corners[side + 1];
    const int steps = static_cast<int>(std::round(std::hypot(b[0] - a[0], b[1] - a[1]) / 0.05));
    for (int i = 0; i < steps; ++i) {
      const double x = a[0] + (b[0] - a[0]) * i / steps, y = a[1] + (b[1] - a[1]) * i / steps;
      loop->InsertNextPoint(x, y, slope * x);
    }
  }
  const float direction[3] = {0, 0, 1};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    vtkNew<vtkPoints> out;
    xLoopProjector projector(loop, c.offset, direction, c.samples);
    projector.SetHeightsFromNearestPlace(true);
    ASSERT_TRUE(projector.Run(out));
    ASSERT_EQ(out->GetNumberOfPoints(), c.samples);
    double worst = 0.0;
    for (vtkIdType i = 0; i < out->GetNumberOfPoints(); ++i) {
      double p[3];
      out->GetPoint(i, p);
      // The loop's nearest place has the point's x, held to the rectangle's ends.
      const double beside = slope * std::clamp(p[0], -halfLength, halfLength);
      worst = std::max(worst, std::fabs(p[2] - beside));
    }
    EXPECT_LT(worst, 0.03);
  }
}
