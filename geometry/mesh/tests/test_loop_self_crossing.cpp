// Self-crossing loops: rings that wave or tilt stay simple, a figure eight, a fold back, two
// swapped neighbours and a loop that touches itself cross.
#include "xLoopSelfCrossing.h"

#include <gtest/gtest.h>

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <cmath>
#include <functional>
#include <array>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Loop = std::vector<std::array<double, 3>>;

Loop Sampled(int n, const std::function<std::array<double, 3>(double)>& at) {
  Loop loop;
  for (int i = 0; i < n; ++i) loop.push_back(at(2 * M_PI * i / n));
  return loop;
}

vtkSmartPointer<vtkPoints> Points(const Loop& loop, vtkTransform* placement) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  for (const auto& p : loop) {
    double q[3];
    placement->TransformPoint(p.data(), q);
    points->InsertNextPoint(q);
  }
  return points;
}

}  // namespace

TEST(LoopSelfCrossing, ATableOfLoopsInAnyPlacement) {
  const auto ring = [](double t) { return std::array<double, 3>{5 * std::cos(t), 5 * std::sin(t), 0}; };
  Loop closedAgain = Sampled(60, ring);
  closedAgain.push_back(closedAgain.front());
  Loop swapped = Sampled(60, ring);
  std::swap(swapped[10], swapped[11]);
  Loop touching = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 4, 0}, {2, 0, 0}, {0, 2, 0}};  // (2, 0) on the first edge
  Loop foldBack = {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {3, 5, 0}, {6, -2, 0}, {0, 5, 0}};
  const std::vector<std::tuple<std::string, Loop, bool>> cases = {
      {"ring", Sampled(60, ring), false},
      {"ring with its first point repeated", closedAgain, false},
      {"saddle ring (margin rising twice)",
       Sampled(200, [](double t) { return std::array<double, 3>{5 * std::cos(t), 4 * std::sin(t), 2.5 * std::cos(2 * t)}; }),
       false},
      {"three points", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, false},
      {"figure eight", Sampled(120, [](double t) { return std::array<double, 3>{6 * std::sin(t), 3 * std::sin(2 * t), 0}; }),
       true},
      {"two neighbours swapped", swapped, true},
      {"a corner touching an edge", touching, true},
      {"a fold back across the loop", foldBack, true},
  };
  vtkNew<vtkTransform> upright, tilted;
  tilted->Translate(120, -40, 15);
  tilted->RotateWXYZ(70, 1, 2, 0.5);
  for (vtkTransform* placement : {upright.Get(), tilted.Get()})
    for (const auto& [name, loop, crosses] : cases)
      EXPECT_EQ(LoopCrossesItself(Points(loop, placement)), crosses) << name;
  EXPECT_FALSE(LoopCrossesItself(nullptr));
}

// A ring with a fold where a trace went down a wall and back up across its own way down (a
// tenth of a millimetre across, seen from above): the fold is cut and the ring kept.  A figure
// eight's lobes are no folds: it stays as it is, and the crossing is placed at its middle.
TEST(LoopSelfCrossing, SmallFoldsAreCutLargeCrossingsStayAndArePlaced) {
  const int n = 120;
  Loop ring = Sampled(n, [](double t) { return std::array<double, 3>{5 * std::cos(t), 5 * std::sin(t), 0}; });
  // After ring point 30: ahead and out, ahead and in (both down the wall), back across the way
  // down, then on to point 31.
  const auto near30 = [&](double ahead, double out, double down) {
    const double t = 2 * M_PI * 30 / n;
    return std::array<double, 3>{ring[30][0] - ahead * std::sin(t) + out * std::cos(t),
                                 ring[30][1] + ahead * std::cos(t) + out * std::sin(t), -down};
  };
  Loop folded = ring;
  folded.insert(folded.begin() + 31, {near30(0.15, 0.05, 1.0), near30(0.15, -0.05, 1.0), near30(0.05, 0.05, 0.5)});
  const Loop eight = Sampled(120, [](double t) { return std::array<double, 3>{6 * std::sin(t), 3 * std::sin(2 * t), 0}; });

  vtkNew<vtkTransform> upright, tilted;
  tilted->Translate(120, -40, 15);
  tilted->RotateWXYZ(70, 1, 2, 0.5);
  for (vtkTransform* placement : {upright.Get(), tilted.Get()}) {
    auto points = Points(folded, placement);
    ASSERT_TRUE(LoopCrossesItself(points));
    EXPECT_GE(RemoveSmallLoopFolds(points, 0.1), 1);
    EXPECT_FALSE(LoopCrossesItself(points));
    // Every ring point is still there, in order; of the fold at most the places it crossed.
    const auto ringPoints = Points(ring, placement);
    vtkIdType next = 0;
    for (vtkIdType i = 0; i < points->GetNumberOfPoints() && next < n; ++i)
      if (vtkMath::Distance2BetweenPoints(points->GetPoint(i), ringPoints->GetPoint(next)) < 1e-12) ++next;
    EXPECT_EQ(next, n);
    EXPECT_LE(points->GetNumberOfPoints(), n + 3);

    for (const auto& [name, loop] : {std::make_pair("ring", ring), std::make_pair("figure eight", eight)}) {
      auto kept = Points(loop, placement);
      EXPECT_EQ(RemoveSmallLoopFolds(kept, 0.1), 0) << name;
      ASSERT_EQ(kept->GetNumberOfPoints(), vtkIdType(loop.size())) << name;
    }
    double where[3], middle[3];
    const double origin[3] = {0, 0, 0};
    placement->TransformPoint(origin, middle);
    ASSERT_TRUE(LoopCrossesItself(Points(eight, placement), where));
    EXPECT_LT(std::sqrt(vtkMath::Distance2BetweenPoints(where, middle)), 1e-3);
  }
  EXPECT_EQ(RemoveSmallLoopFolds(nullptr, 0.1), 0);
}
