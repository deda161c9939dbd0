// Resampling and smoothing of point sequences, and the thread slot pool.

#include "PointSequenceTestSupport.h"

#include <gtest/gtest.h>
#include <vtkNew.h>
#include <vtkParametricSpline.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkSmartPointer.h>

#include <array>
#include <atomic>
#include <cmath>
#include <set>
#include <vector>

#include "vtkCellLocator2.h"
#include "xPointSearches.h"
#include "xPointSequenceResampling.h"
#include "xThreadSlotPool.h"

namespace {

using pointseq::P;
using pointseq::Seq;

// Checks point sequences against hand-computed coordinates after they have been resampled,
// smoothed or projected, and checks that a pool hands out its slots exclusively under parallel
// load. A test builds its input with Seq, calls a function that writes into a target or changes
// its argument in place, and compares the outcome, mostly through ExpectPoints. That helper
// compares the counts first, so a wrong length stops it before a coordinate is read past the end,
// though the calling test itself runs on. Several targets are used again on purpose, which shows
// that old points are replaced and not appended to.
void ExpectPoints(vtkPoints* s, const std::vector<P>& expected, float tolerance = 1e-5f) {
  ASSERT_EQ(s->GetNumberOfPoints(), static_cast<vtkIdType>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    double q[3];
    s->GetPoint(static_cast<vtkIdType>(i), q);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(q[c], expected[i][c], tolerance) << "point " << i;
  }
}

TEST(PointSequenceResampling, PolylineAndSpline) {
  auto target = Seq({});
  // Three points over a length of 10 leave two gaps of 5, so both ends are kept and one point
  // falls at x = 5.
  ResamplePolyline(Seq({{0, 0, 0}, {10, 0, 0}}), 3, target, false);
  ExpectPoints(target, {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});

  auto square = Seq({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  // Closed, the perimeter is 4 and five points span four gaps of 1: the fifth lands on the start
  // again. The target still holds three points from the call before.
  ResamplePolyline(square, 5, target, true);
  ExpectPoints(target, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}});
  // The closing edge must come from the calculation, not from a point appended to the caller's
  // input.
  EXPECT_EQ(square->GetNumberOfPoints(), 4);

  auto four = Seq({{0, 0, 0}, {1, 2, 0}, {3, 1, 1}, {4, 4, 2}});
  ResampleSpline(four, 2, target, false, 1);
  ExpectPoints(target, {{0, 0, 0}, {4, 4, 2}});

  auto untouched = Seq({{7, 7, 7}});
  // An empty source returns before the target is touched, so its old point survives.
  ResamplePolyline(Seq({}), 3, untouched, false);
  ExpectPoints(untouched, {{7, 7, 7}});
}

TEST(PointSequenceResampling, LikeAnotherSequence) {
  const float z[3] = {0, 0, 1};
  auto a = Seq({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}});
  auto same = Seq({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}});
  // Equal relative arc lengths (0, 1/4, 1) on equal lines must reproduce the points, uneven
  // spacing included.
  ResampleLikeSequence(a, same, false, z, nullptr);
  ExpectPoints(same, {{0, 0, 0}, {1, 0, 0}, {4, 0, 0}});

  // b runs twice as long: its points land at a's relative arc lengths (1/4 and 1).
  auto b = Seq({{0, 1, 0}, {8, 1, 0}});
  // The length of b is 8, so the fractions 0, 1/4 and 1 give x = 0, 2 and 8. The second argument
  // is rewritten and grows from two points to three.
  ResampleLikeSequence(a, b, false, z, nullptr);
  ExpectPoints(b, {{0, 1, 0}, {2, 1, 0}, {8, 1, 0}});

  // Loops by angle: a square's corners picked out of a finer circle.
  auto square = Seq({{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}});
  auto circle = Seq({});
  for (int i = 0; i < 8; ++i) circle->InsertNextPoint(2 * std::cos(i * M_PI / 4), 2 * std::sin(i * M_PI / 4), 0);
  const float origin[3] = {0, 0, 0};
  // Directions come from the square and positions from the circle: the result has four points but
  // keeps radius 2. The wanted angles coincide with circle points 0, 2, 4 and 6.
  ResampleLoopLikeLoop(square, circle, true, z, origin);
  ExpectPoints(circle, {{2, 0, 0}, {0, 2, 0}, {-2, 0, 0}, {0, -2, 0}}, 1e-4f);
  EXPECT_EQ(square->GetNumberOfPoints(), 4);
}

TEST(PointSequenceResampling, MovingAverageTable) {
  struct Case {
    const char* name;
    int w;
    bool fixEnds, open;
    // One flag per point, true where smoothing must change x. Neighbours alternate between 0 and
    // 10, so a three-point mean differs from the old value: (0 + 10 + 0) / 3 = 3.33 at point 1.
    std::vector<bool> moved;  // of the points 0, 10, 0, 10, 0 along x
  };
  const std::vector<Case> cases = {
      {"w 0 changes nothing", 0, false, false, {false, false, false, false, false}},
      {"fixed ends average 1 and 2 only", 1, true, false, {false, true, true, false, false}},
      {"open polyline averages 1 to 3", 1, false, true, {false, true, true, true, false}},
      {"n below w changes nothing", 9, false, false, {false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = Seq({{0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {10, 0, 0}, {0, 0, 0}});
    if (c.open) {
      SmoothOpenPolyline(s, c.w, 1);
    } else {
      SmoothPoints(s, c.w, 1, c.fixEnds);
    }
    const std::vector<double> before = {0, 10, 0, 10, 0};
    // Exact comparison is intended: 0 and 10 have exact floating-point forms, so an untouched
    // point compares equal.
    for (vtkIdType i = 0; i < 5; ++i) EXPECT_EQ(s->GetPoint(i)[0] != before[i], c.moved[i]) << "point " << i;
  }
  // Cyclic window: each corner of a square takes the mean of itself and both neighbours.
  auto square = Seq({{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0, 3, 0}});
  // The means must be taken from the old corners. Corner 1 gives x = (0 + 3 + 3) / 3 = 2; if the
  // new corner 0 (x = 1) were read instead, it would give 2.33.
  SmoothPoints(square, 1, 1, false);
  ExpectPoints(square, {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}});
}

TEST(PointSequenceResampling, SplineDirectionOfAStraightSpline) {
  vtkNew<vtkParametricSpline> spline;
  spline->SetPoints(Seq({{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}}));
  spline->ClosedOff();
  for (vtkIdType k = 0; k < 3; ++k) {
    // Cleared for each control point, so a call that writes nothing fails instead of passing on
    // the previous answer.
    float d[3] = {0, 0, 0};
    SplineDirectionAtControlPoint(spline, k, d, 1000);
    // The spline runs towards +x, yet the expected direction is -x: it points back along the
    // curve, with the same sign at both ends and in the middle.
    EXPECT_NEAR(d[0], -1.f, 1e-5) << k;
    EXPECT_NEAR(d[1], 0.f, 1e-5) << k;
  }
}

TEST(PointSequenceResampling, SmoothAndProjectEndsOnTheSurface) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(5);
  sphere->SetThetaResolution(80);
  sphere->SetPhiResolution(80);
  sphere->Update();
  vtkNew<vtkCellLocator2> locator;
  locator->SetDataSet(sphere->GetOutput());
  locator->BuildLocator();
  // A wobbly ring around the sphere's equator, given in a frame shifted by (0, 0, 3).
  auto ring = Seq({});
  for (int i = 0; i < 60; ++i) {
    const double a = 2 * M_PI * i / 60, r = 5 + 0.4 * std::sin(9 * a);
    ring->InsertNextPoint(r * std::cos(a), r * std::sin(a), -3);
  }
  vtkNew<vtkTransform> shift;
  shift->Translate(0, 0, 3);
  // The transform lifts the ring from z = -3 to the equator at z = 0 for the projection, and the
  // result is written back in the ring's own frame.
  SmoothAndProjectPoints(locator, shift, ring, 2, 3, false);
  for (vtkIdType i = 0; i < ring->GetNumberOfPoints(); ++i) {
    double p[3];
    ring->GetPoint(i, p);
    // In the ring's frame the sphere's centre sits at z = -3, hence p[2] + 3. The tolerance covers
    // the facets, which dip below radius 5 by about 5 * (1 - cos(pi / 80)) = 0.004.
    EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + (p[2] + 3) * (p[2] + 3)), 5.0, 0.01) << i;
  }
  float closest[3];
  const float far[3] = {0, 0, 40};
  EXPECT_GE(FindClosestCellPointF(locator, far, closest, nullptr, 0), 0);
  EXPECT_NEAR(closest[2], 5.f, 0.01);

  auto two = Seq({{9, 9, 9}, {8, 8, 8}});
  // Two points are left alone. They lie far off the sphere, so a projection would show at once.
  SmoothAndProjectPoints(locator, nullptr, two, 1, 1, false);
  ExpectPoints(two, {{9, 9, 9}, {8, 8, 8}});
}

TEST(ThreadSlotPool, EverySubRangeHoldsADistinctSlot) {
  xThreadSlotPool pool;
  ASSERT_GE(pool.GetSlotCount(), 1);
  ASSERT_LE(pool.GetSlotCount(), 64);
  std::vector<std::atomic<int>> inUse(pool.GetSlotCount());
  std::atomic<bool> clash{false};
  // A quarter of the pool's own grain cuts the range into more pieces, which makes slots change
  // hands more often. Adding 1 keeps the grain above zero when the division gives 0.
  vtkSMPTools::For(0, 10000, pool.Grain(10000) / 4 + 1, [&](vtkIdType, vtkIdType) {
    const int slot = pool.Acquire();
    // fetch_add returns the count before the increment, so anything but 0 means another sub-range
    // holds the same slot at this moment.
    if (inUse[slot].fetch_add(1) != 0) clash = true;
    // The count must drop before the release. In the other order a new holder could take the slot,
    // still read 1 and report a false clash.
    inUse[slot].fetch_sub(1);
    pool.Release(slot);
  });
  EXPECT_FALSE(clash);
  // A slot that was not given back would be missing from the free list here.
  EXPECT_EQ(pool.FreeSlots().size(), static_cast<std::size_t>(pool.GetSlotCount()));
}

}  // namespace
