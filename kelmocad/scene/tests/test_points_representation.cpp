// x3DPointsRepresentation: world positions through its transform, edits with indices out of
// range, and the radius that is also the pick reach.

#include "x3DPointsRepresentation.h"

#include <gtest/gtest.h>

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <cstdint>

TEST(PointsRepresentation, WorldPositionsOutOfRangeEditsAndRadius) {
  const std::uint8_t normal[3] = {255, 255, 0}, highlight[3] = {255, 0, 0};
  vtkNew<vtkTransform> shift;
  shift->Translate(10, 0, 0);
  x3DPointsRepresentation points(nullptr, 0.5, normal, highlight, shift, 8);
  const float a[3] = {10, 0, 0}, b[3] = {12, 0, 0};
  points.AddPoint(a, 0);
  points.AddPoint(b, 0);
  // Stored in the transform's source frame, handed back in the world.
  EXPECT_DOUBLE_EQ(points.GetPoints()->GetPoint(1)[0], 2.0);
  const float moved[3] = {15, 1, 0};
  points.SetPoint(1, moved);
  double world[3];
  points.GetWorldPoint(1, world);
  EXPECT_DOUBLE_EQ(world[0], 15.0);
  EXPECT_DOUBLE_EQ(world[1], 1.0);

  int changes = 0;
  points.SetChangeCallback([&] { ++changes; });
  const float offset[3] = {1, 1, 1};
  for (vtkIdType bad : {vtkIdType(-1), vtkIdType(2), vtkIdType(100)}) {
    points.SetPoint(bad, moved);
    points.MovePoint(bad, offset);
    points.HighlightPoint(bad);
  }
  EXPECT_EQ(changes, 0) << "nothing changed";
  EXPECT_EQ(points.GetNumberOfPoints(), 2);
  EXPECT_FALSE(points.IsHighlighted(0));
  EXPECT_FALSE(points.IsHighlighted(1));

  const float near[3] = {10.6f, 0, 0};
  vtkIdType index = -1;
  EXPECT_TRUE(points.PickPoint(near, &index, nullptr));
  EXPECT_EQ(index, 0);
  points.SetRadius(0.2);
  EXPECT_DOUBLE_EQ(points.GetRadius(), 0.2);
  EXPECT_FALSE(points.PickPoint(near, &index, nullptr)) << "the smaller spheres are out of reach";
}
