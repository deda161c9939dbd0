// How near an emergence line comes to its support, across the support's axis.  The support is the
// walked implant library's: a foot of radius 2.2 up to 1.1 mm, a wall of 1.9 up to its top at
// 5 mm, and the rim of its screw opening there.
#include "xCurveSupportGap.h"

#include <gtest/gtest.h>

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkTransform.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

using Ring = std::pair<double, double>;  // distance from the axis, height along it

// Rings of 48 points about the z axis.
void Rings(vtkPoints* points, const std::vector<Ring>& rings) {
  for (const Ring& ring : rings)
    for (int i = 0; i < 48; ++i) {
      const double a = 2 * M_PI * i / 48;
      points->InsertNextPoint(ring.first * std::cos(a), ring.first * std::sin(a), ring.second);
    }
}

// A closed line of 64 points at height h whose distance from the axis is r(angle in degrees).
void Line(vtkPoints* points, double h, const std::function<double(double)>& r) {
  for (int i = 0; i <= 64; ++i) {
    const double degrees = 360.0 * (i % 64) / 64;
    const double a = vtkMath::RadiansFromDegrees(degrees);
    points->InsertNextPoint(r(degrees) * std::cos(a), r(degrees) * std::sin(a), h);
  }
}

}  // namespace

TEST(CurveSupportGap, ALineIsMeasuredAgainstTheSupportsWidestPartAtOrBelowIt) {
  const std::vector<Ring> support{{2.2, 0.0}, {2.2, 1.1}, {1.9, 1.1}, {1.9, 3.0}, {1.9, 5.0}, {1.0, 5.0}};
  struct Case {
    const char* name;
    double height;
    std::function<double(double)> radius;
    double gap;
    double supportRadius;
    double nearest;  // the line's distance from the axis where it comes nearest the support
  };
  const auto Round = [](double r) { return [r](double) { return r; }; };
  const Case cases[] = {
      // The walk's two lines at the gum, 2.5 mm over the foot: the first ran at 2.07-2.15 on one
      // side; the second kept 2.85 and made a clean crown.
      {"the first, 0.17 out from the wall but inside the foot", 2.5,
       [](double a) { return a > 37 && a < 76 ? 2.07 : 3.3; }, 2.07 - 2.2, 2.2, 2.07},
      {"a line kept 2.85 from the axis", 2.5, Round(2.85), 0.65, 2.2, 2.85},
      {"a line round the foot itself", 0.5, Round(2.3), 0.1, 2.2, 2.3},
      {"a line over the support's top", 6.0, Round(2.5), 0.3, 2.2, 2.5},
      {"a line under the support's foot", -0.5, Round(1.0), HUGE_VAL, 0.0, HUGE_VAL},
  };
  // The same in the world: the support tilted and moved with its line.
  vtkNew<vtkTransform> world;
  world->Translate(20.0, -18.0, -31.0);
  world->RotateWXYZ(25.0, 1.0, 0.4, 0.0);
  for (const bool tilted : {false, true}) {
    vtkNew<vtkPoints> supportPoints;
    Rings(supportPoints, support);
    double centre[3] = {0.0, 0.0, 0.36};
    double axis[3] = {0.0, 0.0, 2.0};  // not of unit length
    if (tilted) {
      vtkNew<vtkPoints> moved;
      world->TransformPoints(supportPoints, moved);
      supportPoints->DeepCopy(moved);
      world->TransformPoint(centre, centre);
      world->TransformVector(axis, axis);
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (tilted ? ", tilted" : ""));
      vtkNew<vtkPoints> line;
      Line(line, c.height, c.radius);
      if (tilted) {
        vtkNew<vtkPoints> moved;
        world->TransformPoints(line, moved);
        line->DeepCopy(moved);
      }
      const CurveSupportGap gap = MeasureCurveSupportGap(line, supportPoints, centre, axis);
      if (std::isinf(c.gap)) {
        EXPECT_TRUE(std::isinf(gap.gap)) << gap.gap;
        EXPECT_TRUE(std::isinf(gap.nearestRadius)) << gap.nearestRadius;
      } else {
        EXPECT_NEAR(gap.gap, c.gap, 1e-5);  // single-precision points
        EXPECT_NEAR(gap.nearestRadius, c.nearest, 1e-5);
      }
      EXPECT_NEAR(gap.supportRadius, c.supportRadius, 1e-5);
    }
  }
  vtkNew<vtkPoints> supportPoints;
  Rings(supportPoints, support);
  vtkNew<vtkPoints> line;
  Line(line, 2.5, Round(2.85));
  const double centre[3] = {0.0, 0.0, 0.0};
  const double none[3] = {0.0, 0.0, 0.0};
  EXPECT_TRUE(std::isinf(MeasureCurveSupportGap(line, supportPoints, centre, none).gap)) << "no axis";
}
