// How far an emergence line rises along its implant's axis: a line on the gum round the implant
// rises well under a millimetre; one put at a neighbouring tooth's foot climbs that tooth's side.
#include "xCurveAxialRise.h"

#include <gtest/gtest.h>

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkTransform.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

// A closed line of 64 points round the z axis: distance r and height h by angle in degrees.
void Line(vtkPoints* points, const std::function<double(double)>& r, const std::function<double(double)>& h) {
  for (int i = 0; i <= 64; ++i) {
    const double degrees = 360.0 * (i % 64) / 64;
    const double a = vtkMath::RadiansFromDegrees(degrees);
    points->InsertNextPoint(r(degrees) * std::cos(a), r(degrees) * std::sin(a), h(degrees));
  }
}

// Rises from 0 to `peak` at 90 degrees and back over 45-135 degrees, flat elsewhere (the walk's
// line climbed 5.5 mm over 50-123 degrees, 6-7.7 mm out on the neighbour's side).
std::function<double(double)> Hump(double peak) {
  return [peak](double a) { return a < 45 || a > 135 ? 0.0 : peak * std::sin(M_PI * (a - 45) / 90); };
}

}  // namespace

TEST(CurveAxialRise, ALineIsMeasuredAlongItsImplantsAxis) {
  struct Case {
    const char* name;
    std::function<double(double)> radius, height;
    double rise;
  };
  const auto Flat = [](double) { return 0.0; };
  const Case cases[] = {
      {"a flat ring on the gum", [](double) { return 3.3; }, Flat, 0.0},
      {"a gum line rising and falling 0.7 mm", [](double) { return 3.3; },
       [](double a) { return 0.35 * std::cos(2 * vtkMath::RadiansFromDegrees(a)); }, 0.7},
      {"a line climbing a neighbour's side by 5.5 mm", [](double a) { return a < 45 || a > 135 ? 3.5 : 7.0; },
       Hump(5.5), 5.5},
  };
  // The same with the implant tilted and moved into the world with its line: the rise is along the
  // implant's axis, not the world's.
  vtkNew<vtkTransform> world;
  world->Translate(27.5, 2.0, -31.0);
  world->RotateWXYZ(25.0, 1.0, 0.4, 0.0);
  for (const bool tilted : {false, true}) {
    double axis[3] = {0.0, 0.0, 2.0};  // not of unit length
    if (tilted) world->TransformVector(axis, axis);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (tilted ? ", tilted" : ""));
      vtkNew<vtkPoints> line;
      Line(line, c.radius, c.height);
      if (tilted) {
        vtkNew<vtkPoints> moved;
        world->TransformPoints(line, moved);
        line->DeepCopy(moved);
        // Seen along the world's z the tilted flat ring would rise by 2 * 3.3 * sin 25 = 2.8 mm.
        const double z[3] = {0.0, 0.0, 1.0};
        if (c.rise == 0.0) {
          EXPECT_GT(CurveAxialRise(line, z), 2.0);
        }
      }
      EXPECT_NEAR(CurveAxialRise(line, axis), c.rise, 1e-5);  // single-precision points
    }
  }
  SCOPED_TRACE("no points, or no axis");
  vtkNew<vtkPoints> none;
  const double z[3] = {0.0, 0.0, 1.0}, zero[3] = {0.0, 0.0, 0.0};
  EXPECT_EQ(CurveAxialRise(none, z), 0.0);
  vtkNew<vtkPoints> line;
  Line(line, [](double) { return 3.0; }, Hump(5.5));
  EXPECT_EQ(CurveAxialRise(line, zero), 0.0);
}
