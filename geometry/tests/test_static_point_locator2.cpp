// The static point locator: -1 on an empty set, the brute-force nearest point on random points,
// and the same answers from many threads at once.

#include "vtkStaticPointLocator2.h"

#include <gtest/gtest.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>

#include <array>
#include <random>
#include <vector>

namespace {

// The points object exists but holds nothing. The build has to accept that, and both overloads,
// array and separate coordinates, have to report -1 instead of an id.
TEST(StaticPointLocator2, EmptySetAnswersMinusOne) {
  vtkNew<vtkPolyData> empty;
  empty->SetPoints(vtkNew<vtkPoints>());
  vtkNew<vtkStaticPointLocator2> locator;
  locator->SetDataSet(empty);
  locator->BuildLocator();
  const double x[3] = {1, 2, 3};
  EXPECT_EQ(locator->FindClosestPoint(x), -1);
  EXPECT_EQ(locator->FindClosestPoint(1.0, 2.0, 3.0), -1);
}

TEST(StaticPointLocator2Threads, NearestPointMatchesBruteForceFromManyThreads) {
  // A fixed seed repeats the same points and queries on each run, so a failing query number can be
  // traced again.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(-10, 10);
  vtkNew<vtkPoints> points;
  for (int i = 0; i < 2000; ++i) points->InsertNextPoint(coordinate(random), coordinate(random), coordinate(random));
  vtkNew<vtkPolyData> set;
  set->SetPoints(points);
  vtkNew<vtkStaticPointLocator2> locator;
  locator->SetDataSet(set);
  locator->BuildLocator();

  std::vector<std::array<double, 3>> queries(500);
  for (auto& q : queries) q = {coordinate(random), coordinate(random), coordinate(random)};
  // Sized before the parallel loop: each index is written by one thread, so the threads share the
  // vector without a lock as long as nothing resizes it.
  std::vector<vtkIdType> found(queries.size());
  vtkSMPTools::For(0, static_cast<vtkIdType>(queries.size()), 1, [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType i = begin; i < end; ++i) found[i] = locator->FindClosestPoint(queries[i].data());
  });
  for (std::size_t i = 0; i < queries.size(); ++i) {
    double best = 1e300;
    vtkIdType bestId = -1;
    for (vtkIdType k = 0; k < points->GetNumberOfPoints(); ++k) {
      double p[3];
      points->GetPoint(k, p);
      const double d = (p[0] - queries[i][0]) * (p[0] - queries[i][0]) + (p[1] - queries[i][1]) * (p[1] - queries[i][1]) +
                       (p[2] - queries[i][2]) * (p[2] - queries[i][2]);
      // Strictly less keeps the smallest id among equal distances. Random points make such ties
      // very unlikely, which is why the ids themselves can be compared below.
      if (d < best) {
        best = d;
        bestId = k;
      }
    }
    EXPECT_EQ(found[i], bestId) << "query " << i;
  }
}

}  // namespace
