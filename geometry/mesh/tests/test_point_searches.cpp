// Nearest and extreme points of sequences and forward matching.

#include <gtest/gtest.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkSMPTools.h>

#include "xPointSearches.h"

TEST(xPointSearchesTest, ClosestPointAndTies) {
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  float distance = -1;
  const float origin[3] = {0, 0, 0};
  EXPECT_EQ(FindClosestPointIndex(points, origin, &distance), -1);
  EXPECT_EQ(distance, -1.f);
  points->InsertNextPoint(1, 0, 0);
  points->InsertNextPoint(-1, 0, 0);  // an exact tie: the lower index wins
  points->InsertNextPoint(5, 5, 5);
  EXPECT_EQ(FindClosestPointIndex(points, origin, &distance), 0);
  EXPECT_FLOAT_EQ(distance, 1.f);
  const double far[3] = {5, 5, 4};
  double d = 0;
  EXPECT_EQ(FindClosestPointIndexD(points, far, &d), 2);
  EXPECT_DOUBLE_EQ(d, 1.0);
}

TEST(xPointSearchesThreads, TiesGoToTheLowerIndexAtEveryThreadCount) {
  vtkNew<vtkPoints> ring;
  ring->SetDataTypeToFloat();
  for (int i = 0; i < 10000; ++i) {
    ring->InsertNextPoint(i % 2 ? 1 : -1, 0, 0);  // every point equally near the origin
  }
  const float origin[3] = {0, 0, 0};
  for (int threads : {1, 2, 8}) {
    vtkSMPTools::Initialize(threads);
    EXPECT_EQ(FindClosestPointIndex(ring, origin, nullptr), 0) << threads;
  }
  vtkSMPTools::Initialize(0);
}

TEST(xPointSearchesTest, ExtremePointAlongDirection) {
  vtkNew<vtkPoints> column;
  column->SetDataTypeToFloat();
  for (int z = 0; z < 3; ++z) column->InsertNextPoint(0, 0, z);
  const float up[3] = {0, 0, 1};
  float out[3];
  FindExtremePointAlongDirection(column, up, out, false, nullptr);
  EXPECT_EQ(out[2], 2.f);
  FindExtremePointAlongDirection(column, up, out, true, nullptr);
  EXPECT_EQ(out[2], 0.f);
  const float weights[3] = {1, 1, -1};  // the top point's height turns negative
  FindExtremePointAlongDirection(column, up, out, false, weights);
  EXPECT_EQ(out[2], 0.f);  // nothing above the centroid: point 0

  vtkNew<vtkPoints> flat;
  flat->SetDataTypeToFloat();
  flat->InsertNextPoint(3, 0, 1);
  flat->InsertNextPoint(0, 3, 1);
  FindExtremePointAlongDirection(flat, up, out, false, nullptr);
  EXPECT_EQ(out[0], 3.f);
}

TEST(xPointSearchesTest, MatchPointsForwardSearchesAWindowAhead) {
  vtkNew<vtkPoints> a, b;
  for (int i = 0; i < 10; ++i) {
    a->InsertNextPoint(i, 0, 0);
    b->InsertNextPoint(i, 0, 0);
  }
  MatchPointsForward(a, b);
  ASSERT_EQ(b->GetNumberOfPoints(), 10);
  EXPECT_EQ(b->GetPoint(7)[0], 7.0);

  // The true match of the only point of a lies 30 points ahead: only the window is searched.
  vtkNew<vtkPoints> one, line;
  one->InsertNextPoint(30, 0, 0);
  line->InsertNextPoint(30, 1, 0);  // the current match, 1 away
  for (int i = 1; i < 40; ++i) line->InsertNextPoint(30, i == 30 ? 0 : 100, 0);
  MatchPointsForward(one, line);
  ASSERT_EQ(line->GetNumberOfPoints(), 1);
  EXPECT_EQ(line->GetPoint(0)[1], 1.0);
}
