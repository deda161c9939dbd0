// Point sequences and loops: closing and opening, insertion and removal, reversal and rotation,
// transforms, measures, circles, concatenation and the winding of loops in a plane.

#include "PointSequenceTestSupport.h"

#include <gtest/gtest.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <array>
#include <cmath>
#include <vector>

#include "xPointSequences.h"

namespace {

using pointseq::P;
using pointseq::Seq;

using pointseq::Read;

// Exercises operations on ordered points, and on loops whose closing edge may be implied or
// spelled out by a repeated first point. The editing functions change their sequence in place, so
// a test usually builds one with Seq, applies one or more calls and reads it back with Read. Exact
// comparison serves where points are merely moved about, and ExpectNear where arithmetic is
// involved. The later tests turn to winding, which is judged against a plane's normal and so flips
// when the normal does.
void ExpectNear(const std::vector<P>& a, const std::vector<P>& b, float tolerance = 1e-5f) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(a[i][c], b[i][c], tolerance) << "point " << i;
  }
}

// Four points told apart by x alone, so a failed comparison shows the order directly.
const P A = {1, 0, 0}, B = {2, 0, 0}, C = {3, 0, 0}, D = {4, 0, 0};

TEST(PointSequences, CloseOpenInsertRemove) {
  auto s = Seq({A, B, C});
  // Closing appends a copy of the first point, and opening takes it off again; the pair must
  // restore the original three.
  ClosePointLoop(s);
  EXPECT_EQ(Read(s), (std::vector<P>{A, B, C, A}));
  EXPECT_TRUE(IsPointLoopClosed(s));
  OpenPointLoop(s);
  EXPECT_EQ(Read(s), (std::vector<P>{A, B, C}));
  EXPECT_FALSE(IsPointLoopClosed(s));
  InsertPointAt(s, 1, D.data());
  const double end[3] = {9, 9, 9};
  // The sequence is A, D, B, C by now, so index 4 equals its length: inserting there appends.
  InsertPointAtD(s, 4, end);
  EXPECT_EQ(Read(s), (std::vector<P>{A, D, B, C, {9, 9, 9}}));
  RemovePointAt(s, 0);
  EXPECT_EQ(Read(s), (std::vector<P>{D, B, C, {9, 9, 9}}));

  auto empty = Seq({});
  ClosePointLoop(empty);
  OpenPointLoop(empty);
  EXPECT_EQ(empty->GetNumberOfPoints(), 0);
  // The first and last of a single point are trivially equal, yet it does not count as a closed
  // loop.
  EXPECT_FALSE(IsPointLoopClosed(Seq({A})));
  EXPECT_FALSE(IsPointLoopClosed(nullptr));
}

TEST(PointSequences, ReverseAndRotateTable) {
  struct Case {
    const char* name;
    std::vector<P> in;
    // Selects the call made in the loop below; k is read just for op 2.
    int op;  // 0 reverse keeping the first, 1 reverse, 2 rotate
    vtkIdType k;
    std::vector<P> out;
  };
  // Rotation by k brings point k to the front, so k = 0 and k = n both leave the order as it was.
  // Reversal that keeps the first point turns round the rest, which for two points changes
  // nothing.
  const std::vector<Case> cases = {
      {"reverse keeping first", {A, B, C, D}, 0, 0, {A, D, C, B}},
      {"reverse", {A, B, C, D}, 1, 0, {D, C, B, A}},
      {"reverse odd", {A, B, C}, 1, 0, {C, B, A}},
      {"two points keeping first", {A, B}, 0, 0, {A, B}},
      {"rotate by 2", {A, B, C, D}, 2, 2, {C, D, A, B}},
      {"rotate by 0", {A, B, C, D}, 2, 0, {A, B, C, D}},
      {"rotate by n", {A, B, C, D}, 2, 4, {A, B, C, D}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = Seq(c.in);
    if (c.op == 2) {
      RotatePointOrder(s, c.k);
    } else {
      ReversePoints(s, c.op == 0);
    }
    EXPECT_EQ(Read(s), c.out);
  }
}

TEST(PointSequences, TransformInvertedAndBackRestoresPointsAndTransform) {
  auto s = Seq({A, B, {0, 5, -2}});
  vtkNew<vtkTransform> t;
  t->RotateWXYZ(33, 1, 2, 3);
  t->Translate(4, -1, 7);
  double before[16];
  // Copied before the first call, because the function is handed the transform itself and may
  // alter it while inverting.
  vtkMatrix4x4::DeepCopy(before, t->GetMatrix());
  TransformPoints(s, t, true);
  // This undoes the line above only if the transform came back in its original direction. Were it
  // left inverted, the points would be moved by the inverse twice.
  TransformPoints(s, t, false);
  ExpectNear(Read(s), {A, B, {0, 5, -2}}, 1e-5f);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(t->GetMatrix()->GetData()[i], before[i], 1e-12);
}

TEST(PointSequences, MeasuresCirclesAndConcatenation) {
  auto square = Seq({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  EXPECT_FLOAT_EQ(PolylineLength(square, false), 3.f);
  // The open length sums three unit edges; closing adds the edge from the last point to the first.
  EXPECT_FLOAT_EQ(PolylineLength(square, true), 4.f);
  float centroid[3];
  EXPECT_EQ(ComputePointsCentroid(square, centroid), 4);
  EXPECT_FLOAT_EQ(centroid[0], 0.5f);
  // Each corner is half a diagonal from the centre: sqrt(0.5 * 0.5 + 0.5 * 0.5) = sqrt(0.5).
  EXPECT_NEAR(MeanDistanceToCentroid(square), std::sqrt(0.5f), 1e-6);
  double mean[3], bounds[6];
  EXPECT_DOUBLE_EQ(ComputeMeanAndBounds(square, mean, bounds), 0.5);
  EXPECT_DOUBLE_EQ(bounds[1], 1.0);

  auto circle = Seq({});
  const float centre[3] = {0, 0, 5};
  // With the flag set the centre is stored as point 0, so four steps give five points. The rim
  // starts at +x and runs counter-clockwise at the centre's z.
  MakeCirclePoints(circle, centre, 1.f, true, 4);
  ExpectNear(Read(circle), {{0, 0, 5}, {1, 0, 5}, {0, 1, 5}, {-1, 0, 5}, {0, -1, 5}});
  auto ring = Seq({});
  MakeCirclePoints(ring, centre, 2.f, false, 32);
  // Filled with 7 so that an axis left unwritten, or not scaled to unit length, fails the check.
  float axis[3] = {7, 7, 7};
  ComputeLoopAxis(ring, centre, axis);
  EXPECT_NEAR(axis[2], 1.f, 1e-6);

  auto target = Seq({D});
  auto none = Seq({});
  // With no points to gather, the target keeps its old content.
  ConcatenatePointSets({none}, target);
  EXPECT_EQ(Read(target), (std::vector<P>{D}));
  // Once there are points, they replace D, and the empty set in the middle leaves no gap.
  ConcatenatePointSets({Seq({A}), none, Seq({B, C})}, target);
  EXPECT_EQ(Read(target), (std::vector<P>{A, B, C}));

  auto other = Seq({D});
  SwapPoints(target, other);
  EXPECT_EQ(Read(target), (std::vector<P>{D}));
  EXPECT_EQ(Read(other), (std::vector<P>{A, B, C}));
}

TEST(PointSequences, WindingInAFrame) {
  // Preset to an impossible index, so the check for 0 proves that the function wrote it.
  vtkIdType start = -1;
  EXPECT_TRUE(IsLoopCounterClockwise(Seq({{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}), &start));
  EXPECT_EQ(start, 0);
  // The same four corners listed clockwise. The start is the point in the +x direction, which is
  // now at index 3.
  EXPECT_FALSE(IsLoopCounterClockwise(Seq({{0, -1, 0}, {-1, 0, 0}, {0, 1, 0}, {1, 0, 0}}), &start));
  EXPECT_EQ(start, 3);

  // Seen from below (normal -z) the counter-clockwise loop turns the other way; points stay.
  auto loop = Seq({{1, 0, 3}, {0, 1, 3}, {-1, 0, 3}, {0, -1, 3}});
  const float centre[3] = {0, 0, 3}, down[3] = {0, 0, -1}, x[3] = {1, 0, 0};
  EXPECT_FALSE(IsLoopCounterClockwiseInPlane(loop, centre, down, x, &start));
  // The loop is measured in a frame of its own, but the caller's coordinates must come back
  // unchanged.
  ExpectNear(Read(loop), {{1, 0, 3}, {0, 1, 3}, {-1, 0, 3}, {0, -1, 3}});
}

TEST(PointSequences, OrientLoopsGivesOneWindingAndStart) {
  const float up[3] = {0, 0, 1};
  auto loop = Seq({{1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}});
  // The vector holds bare pointers; the smart pointer above owns the points and must outlive the
  // call.
  std::vector<vtkPoints*> loops = {loop};
  auto result = OrientLoopsInPlane(loops, nullptr, up, nullptr, false, false);
  // The call empties the caller's list, which is why it is filled again before each further call.
  EXPECT_TRUE(loops.empty());
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0].start, 0);
  EXPECT_TRUE(result[0].reversed);
  // The loop came in counter-clockwise seen from +z and leaves clockwise, with its first point
  // still in front.
  ExpectNear(Read(loop), {{1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {-1, 1, 0}});

  loops = {loop};
  // A second pass must find nothing to do: the order is already the wanted one, so reversed is
  // false.
  result = OrientLoopsInPlane(loops, nullptr, up, nullptr, false, false);
  EXPECT_FALSE(result[0].reversed);
  ExpectNear(Read(loop), {{1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {-1, 1, 0}});

  // With the reference +y the point above the centre comes first.
  auto diamond = Seq({{1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, {0, 1, 0}});
  const float y[3] = {0, 1, 0};
  loops = {diamond};
  OrientLoopsInPlane(loops, nullptr, up, y, false, true);
  ExpectNear({Read(diamond)[0]}, {{0, 1, 0}});

  std::vector<vtkPoints*> nothing;
  EXPECT_TRUE(OrientLoopsInPlane(nothing, nullptr, up, nullptr, false, false).empty());
  auto single = Seq({A});
  loops = {single};
  // One point has no winding; even with both flags set it must yield start 0 and no reversal.
  result = OrientLoopsInPlane(loops, nullptr, up, nullptr, true, true);
  EXPECT_EQ(result[0].start, 0);
  EXPECT_FALSE(result[0].reversed);
}

}  // namespace
