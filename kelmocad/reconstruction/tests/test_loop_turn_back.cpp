// How far a closed line turns back round a centre: a line drawn round an implant on the gum goes
// round it once; one with points put on a neighbouring tooth runs out over that tooth and back.
#include "xLoopTurnBack.h"

#include <gtest/gtest.h>

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using Polar = std::pair<double, double>;  // degrees round the axis, distance from it

// The polar points in order, in the plane z = h, about (cx, 0); closed when asked to.
void Fill(vtkPoints* points, const std::vector<Polar>& polar, double cx, double h, bool close) {
  for (const Polar& p : polar) {
    const double a = vtkMath::RadiansFromDegrees(p.first);
    points->InsertNextPoint(cx + p.second * std::cos(a), p.second * std::sin(a), h);
  }
  if (close && points->GetNumberOfPoints() > 0) points->InsertNextPoint(points->GetPoint(0));
}

std::vector<Polar> Circle(double r, double from = 0.0, double to = 360.0, int steps = 36) {
  std::vector<Polar> out;
  for (int i = 0; i < steps; ++i) out.push_back({from + (to - from) * i / steps, r});
  return out;
}

// A circle of radius 3 with a lobe between 60 and 120 degrees that runs out to 7 at 100 degrees,
// back to 6 at 80 (20 degrees back) and in again to the circle at 120.
std::vector<Polar> HookedCircle() {
  std::vector<Polar> out = Circle(3.0, 0.0, 60.0, 6);
  for (const Polar& p : std::vector<Polar>{{60, 3}, {80, 5}, {100, 7}, {90, 6.5}, {80, 6}, {100, 4.5}, {120, 3}})
    out.push_back(p);
  for (const Polar& p : Circle(3.0, 130.0, 360.0, 23)) out.push_back(p);
  return out;
}

}  // namespace

TEST(LoopTurnBack, ALineOnceRoundTheAxisTurnsBackByNothingAndALobeOverANeighbourByItsSwing) {
  struct Case {
    const char* name;
    std::vector<Polar> polar;
    bool reversed;
    bool close;
    double expected;
  };
  const Case cases[] = {
      {"a circle", Circle(3.0), false, false, 0.0},
      {"the circle clockwise and closed", Circle(3.0), true, true, 0.0},
      {"a lobe out over a neighbour and back", HookedCircle(), false, true, 20.0},
      {"the lobe clockwise, the first point inside the turn back", HookedCircle(), true, false, 20.0},
      {"a half circle: not once round", Circle(3.0, 0.0, 180.0, 18), false, false, 360.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Polar> polar = c.polar;
    if (c.reversed) {
      polar.assign(c.polar.rbegin(), c.polar.rend());
      // Started inside the lobe's turn back (at its far point), so that one round alone sees
      // only part of it.
      if (c.polar.size() > 30) std::rotate(polar.begin(), polar.begin() + 26, polar.end());
    }
    vtkNew<vtkPoints> line;
    Fill(line, polar, 5.0, 2.0, c.close);
    const double centre[3] = {5.0, 0.0, -1.0};  // below the line: only the view along the axis counts
    const double axis[3] = {0.0, 0.0, 2.0};
    EXPECT_NEAR(LoopTurnBackDegrees(line, centre, axis), c.expected, 1e-4);  // float points
  }
  // Seen along the axis: the same circle about a tilted axis is seen squashed, still once round.
  vtkNew<vtkPoints> circle;
  Fill(circle, Circle(3.0), 0.0, 0.0, true);
  const double centre[3] = {0.0, 0.0, 0.0};
  const double tilted[3] = {1.0, 0.0, 1.0};
  EXPECT_NEAR(LoopTurnBackDegrees(circle, centre, tilted), 0.0, 1e-6);
  const double along[3] = {1.0, 0.0, 0.0};  // seen edge on: no way round
  EXPECT_EQ(LoopTurnBackDegrees(circle, centre, along), 360.0);
}
