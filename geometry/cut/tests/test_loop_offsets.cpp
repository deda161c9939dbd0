// Loop offsets in a plane: the grown square's area by the shoelace formula against the closed
// form 100 + 40 + pi, the shrunk square's corners, the plane of a tilted loop, vanishing
// offsets and refused input.

#include "xLoopOffsets.h"
#include "xPointSequences.h"

#include <gtest/gtest.h>

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkTransform.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

vtkSmartPointer<vtkPoints> Square(const std::vector<float>& heights = {0, 0, 0, 0}, bool closed = false) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  points->InsertNextPoint(0, 0, heights[0]);
  points->InsertNextPoint(10, 0, heights[1]);
  points->InsertNextPoint(10, 10, heights[2]);
  points->InsertNextPoint(0, 10, heights[3]);
  if (closed) points->InsertNextPoint(0, 0, heights[0]);
  return points;
}

// Shoelace area of the loop's xy projection.
double ShoelaceArea(vtkPoints* loop) {
  double sum = 0;
  const vtkIdType n = loop->GetNumberOfPoints();
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3], q[3];
    loop->GetPoint(i, p);
    loop->GetPoint((i + 1) % n, q);
    sum += p[0] * q[1] - q[0] * p[1];
  }
  return std::fabs(sum) / 2;
}

const float kUp[3] = {0, 0, 1};

// Distance from p to the segment a-b.
double SegmentDistance(const double p[3], const double a[3], const double b[3]) {
  double ab[3], ap[3];
  vtkMath::Subtract(b, a, ab);
  vtkMath::Subtract(p, a, ap);
  const double t = std::clamp(vtkMath::Dot(ap, ab) / vtkMath::Dot(ab, ab), 0.0, 1.0);
  double q[3];
  for (int k = 0; k < 3; ++k) q[k] = a[k] + t * ab[k] - p[k];
  return vtkMath::Norm(q);
}

}  // namespace

TEST(OffsetLoopInPlane, GrowsWithRoundCornersShrinksAndVanishes) {
  vtkSmartPointer<vtkPoints> grown = Square();
  ASSERT_TRUE(xLoopOffsets::OffsetLoopInPlane(grown, kUp, 1.0f, 10000.0f));
  ASSERT_GT(grown->GetNumberOfPoints(), 8);
  // The arcs are polygons inscribed within Clipper's arc tolerance (0.25 units of 1e-4).
  EXPECT_NEAR(ShoelaceArea(grown), 100 + 40 + M_PI, 1e-3);
  for (vtkIdType i = 0; i < grown->GetNumberOfPoints(); ++i) {
    double p[3];
    grown->GetPoint(i, p);
    EXPECT_NEAR(p[2], 0, 1e-5);
    // Every point lies 1 from the square (an edge or a corner).
    const double dx = std::max({-p[0], 0.0, p[0] - 10}), dy = std::max({-p[1], 0.0, p[1] - 10});
    EXPECT_NEAR(std::hypot(dx, dy), 1.0, 1e-3);
  }
  double first[3], last[3];
  grown->GetPoint(0, first);
  grown->GetPoint(grown->GetNumberOfPoints() - 1, last);
  EXPECT_GT(std::hypot(first[0] - last[0], first[1] - last[1]), 1e-3) << "no repeated closing point";

  vtkSmartPointer<vtkPoints> shrunk = Square();
  ASSERT_TRUE(xLoopOffsets::OffsetLoopInPlane(shrunk, kUp, -1.0f, 10000.0f));
  ASSERT_EQ(shrunk->GetNumberOfPoints(), 4);
  EXPECT_NEAR(ShoelaceArea(shrunk), 64, 1e-3);
  for (vtkIdType i = 0; i < 4; ++i) {
    double p[3];
    shrunk->GetPoint(i, p);
    EXPECT_TRUE(std::fabs(p[0] - 1) < 1e-3 || std::fabs(p[0] - 9) < 1e-3) << p[0];
    EXPECT_TRUE(std::fabs(p[1] - 1) < 1e-3 || std::fabs(p[1] - 9) < 1e-3) << p[1];
  }

  vtkSmartPointer<vtkPoints> gone = Square();
  EXPECT_TRUE(xLoopOffsets::OffsetLoopInPlane(gone, kUp, -6.0f, 10000.0f));
  EXPECT_EQ(gone->GetNumberOfPoints(), 0);
}

TEST(OffsetLoopInPlane, ATiltedLoopLandsInThePlaneThroughItsLowestPoint) {
  vtkSmartPointer<vtkPoints> tilted = Square({0, 1, 2, 3});
  ASSERT_TRUE(xLoopOffsets::OffsetLoopInPlane(tilted, kUp, 0.5f, 10000.0f));
  ASSERT_GT(tilted->GetNumberOfPoints(), 4);
  for (vtkIdType i = 0; i < tilted->GetNumberOfPoints(); ++i) EXPECT_NEAR(tilted->GetPoint(i)[2], 0, 1e-4);

  // Along another direction the plane is normal to it: a square in the xz plane offset about y.
  auto upright = vtkSmartPointer<vtkPoints>::New();
  for (const auto& p : std::vector<std::array<float, 3>>{{0, 5, 0}, {4, 5, 0}, {4, 5, 4}, {0, 5, 4}})
    upright->InsertNextPoint(p.data());
  const float y[3] = {0, 1, 0};
  ASSERT_TRUE(xLoopOffsets::OffsetLoopInPlane(upright, y, 1.0f, 10000.0f));
  for (vtkIdType i = 0; i < upright->GetNumberOfPoints(); ++i) EXPECT_NEAR(upright->GetPoint(i)[1], 5, 1e-4);
  EXPECT_NEAR(ShoelaceArea(upright), 0, 1e-6);  // edge-on in xy
}

TEST(OffsetLoopInPlane, RefusedInputLeavesTheLoopUnchanged) {
  const float zero[3] = {0, 0, 0};
  vtkSmartPointer<vtkPoints> two = Square();
  two->SetNumberOfPoints(2);
  EXPECT_FALSE(xLoopOffsets::OffsetLoopInPlane(two, kUp, 1.0f, 10000.0f));
  EXPECT_EQ(two->GetNumberOfPoints(), 2);
  vtkSmartPointer<vtkPoints> square = Square();
  EXPECT_FALSE(xLoopOffsets::OffsetLoopInPlane(square, zero, 1.0f, 10000.0f));
  EXPECT_FALSE(xLoopOffsets::OffsetLoopInPlane(square, kUp, std::nanf(""), 10000.0f));
  EXPECT_FALSE(xLoopOffsets::OffsetLoopInPlane(nullptr, kUp, 1.0f, 10000.0f));
  ASSERT_EQ(square->GetNumberOfPoints(), 4);
  EXPECT_NEAR(ShoelaceArea(square), 100, 1e-9);
}

TEST(OffsetLoop, KeepsTheSourcesFormCountAndStart) {
  struct Case {
    bool closed;
    vtkIdType count;
  };
  for (const Case& c : {Case{false, 4}, Case{true, 5}}) {
    SCOPED_TRACE(c.closed ? "closed" : "open");
    // A quadrilateral without symmetry, so that its start (the corner nearest to +x seen from
    // the centroid) is unique.
    auto source = vtkSmartPointer<vtkPoints>::New();
    source->SetDataTypeToFloat();
    for (const auto& p : std::vector<std::array<float, 3>>{{0, 0, 0}, {10, 0, 0}, {12, 10, 0}, {0, 8, 0}})
      source->InsertNextPoint(p.data());
    if (c.closed) source->InsertNextPoint(0, 0, 0);
    vtkNew<vtkPoints> target;
    ASSERT_TRUE(xLoopOffsets::OffsetLoop(source, target, -1.0f, kUp, false, 2, 10));
    ASSERT_EQ(target->GetNumberOfPoints(), c.count);
    EXPECT_EQ(IsPointLoopClosed(target), c.closed);
    // Point i is the offset at source point i's relative arc length: next to source corner i
    // (source itself comes back oriented and started like the offset).
    for (vtkIdType i = 0; i < c.count; ++i) {
      double q[3];
      target->GetPoint(i, q);
      vtkIdType nearest = -1;
      double best = 1e300;
      for (vtkIdType j = 0; j < source->GetNumberOfPoints(); ++j) {
        double p[3];
        source->GetPoint(j, p);
        const double distance = std::hypot(p[0] - q[0], p[1] - q[1]);
        if (distance < best - 1e-9) best = distance, nearest = j;
      }
      EXPECT_LT(best, 2.0);
      if (!(c.closed && i == c.count - 1)) {
        EXPECT_EQ(nearest, i);
      }
    }
  }
  // A vanishing offset writes nothing.
  vtkSmartPointer<vtkPoints> source = Square();
  vtkSmartPointer<vtkPoints> target = Square({5, 5, 5, 5});
  EXPECT_FALSE(xLoopOffsets::OffsetLoop(source, target, -6.0f, kUp, true, 2, 10));
  EXPECT_EQ(target->GetNumberOfPoints(), 4);
  EXPECT_EQ(target->GetPoint(0)[2], 5);
}

// The planner's guide border: a 10 x 10 square lying across each of several directions, offset
// by 2 at the planner's scale of 100: every new point is 2 from the square's outline, in the
// square's plane, the outline grew on every side, and it encloses a^2 + 4aw + pi w^2.
TEST(OffsetLoopInPlane, SquareAcrossAnyDirectionGrowsByTheDistanceAtThePlannersScale) {
  const double directions[][3] = {{0, 0, 1}, {0, 0, -1}, {1, 1, 1}, {0.2, -1, 0.4}};
  for (const auto& d : directions) {
    SCOPED_TRACE(testing::Message() << d[0] << " " << d[1] << " " << d[2]);
    double unit[3] = {d[0], d[1], d[2]};
    vtkMath::Normalize(unit);
    // The square in the plane across the direction, 3 along it from the origin.
    vtkNew<vtkTransform> place;
    place->PostMultiply();
    double axis[3];
    const double z[3] = {0, 0, 1};
    vtkMath::Cross(z, unit, axis);
    const double angle = vtkMath::DegreesFromRadians(std::atan2(vtkMath::Norm(axis), vtkMath::Dot(z, unit)));
    if (vtkMath::Norm(axis) > 1e-12) place->RotateWXYZ(angle, axis);
    else if (unit[2] < 0) place->RotateX(180);
    place->Translate(3 * unit[0], 3 * unit[1], 3 * unit[2]);
    const double corners2d[4][3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    double corners[4][3];
    vtkNew<vtkPoints> outline;
    for (int i = 0; i < 4; ++i) {
      place->TransformPoint(corners2d[i], corners[i]);
      outline->InsertNextPoint(corners[i]);
    }
    const float df[3] = {static_cast<float>(d[0]), static_cast<float>(d[1]), static_cast<float>(d[2])};
    ASSERT_TRUE(xLoopOffsets::OffsetLoopInPlane(outline, df, 2.0f, 100.0f));
    ASSERT_GT(outline->GetNumberOfPoints(), 8);  // four sides and rounded corners
    double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
    vtkNew<vtkTransform> back;
    back->DeepCopy(place);
    back->Inverse();
    double area = 0;  // shoelace in the square's plane
    for (vtkIdType i = 0; i < outline->GetNumberOfPoints(); ++i) {
      double p[3], q[3];
      outline->GetPoint(i, p);
      back->TransformPoint(outline->GetPoint((i + 1) % outline->GetNumberOfPoints()), q);
      double nearest = 1e9;
      for (int k = 0; k < 4; ++k) nearest = std::min(nearest, SegmentDistance(p, corners[k], corners[(k + 1) % 4]));
      EXPECT_NEAR(nearest, 2.0, 0.03);
      double local[3];
      back->TransformPoint(p, local);
      EXPECT_NEAR(local[2], 0.0, 0.02);
      area += 0.5 * (local[0] * q[1] - q[0] * local[1]);
      for (int k = 0; k < 2; ++k) {
        lo[k] = std::min(lo[k], local[k]);
        hi[k] = std::max(hi[k], local[k]);
      }
    }
    EXPECT_NEAR(lo[0], -2.0, 0.03);
    EXPECT_NEAR(lo[1], -2.0, 0.03);
    EXPECT_NEAR(hi[0], 12.0, 0.03);
    EXPECT_NEAR(hi[1], 12.0, 0.03);
    // Four sides pushed out by w and four quarter circles of radius w: a^2 + 4aw + pi w^2 (square
    // corners would add 3.4 more), to the 0.01 the scale of 100 truncates to along the perimeter.
    EXPECT_NEAR(std::fabs(area), 100.0 + 4 * 10.0 * 2.0 + vtkMath::Pi() * 4.0, 0.01 * 53);
  }
}
