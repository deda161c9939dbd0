// Self-crossing loops: rings that wave or tilt stay simple, a figure eight, a fold back, two
// swapped neighbours and a loop that touches itself cross.
#include "xLoopSelfCrossing.h"

#include <gtest/gtest.h>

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
