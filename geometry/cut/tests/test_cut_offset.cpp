#include <gtest/gtest.h>

#include "xCutSelection.h"

#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kLoopRadius = 5.0;

vtkSmartPointer<vtkPolyData> Plane(double height, double halfSize = 20.0) {
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(-halfSize, -halfSize, height);
  plane->SetPoint1(halfSize, -halfSize, height);
  plane->SetPoint2(-halfSize, halfSize, height);
  plane->SetResolution(40, 40);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(plane->GetOutputPort());
  triangles->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(triangles->GetOutput());
  return mesh;
}

vtkSmartPointer<vtkPoints> Circle(int count, bool closed) {
  auto loop = vtkSmartPointer<vtkPoints>::New();
  for (int i = 0; i < count; ++i) {
    const double a = 2.0 * 3.14159265358979323846 * i / count;
    loop->InsertNextPoint(kLoopRadius * std::cos(a), kLoopRadius * std::sin(a), 0.0);
  }
  if (closed) loop->InsertNextPoint(loop->GetPoint(0));
  return loop;
}

xCutOffsetSettings Unsmoothed() {
  xCutOffsetSettings settings;
  settings.FrameSmoothPasses = 0;
  settings.BaseSmoothPasses = 0;
  settings.VectorSmoothPasses = 0;
  return settings;
}

std::vector<double> Coordinates(vtkPoints* points) {
  std::vector<double> out;
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    const double* p = points->GetPoint(i);
    out.insert(out.end(), p, p + 3);
  }
  return out;
}

double MaxZ(vtkPolyData* mesh) { return mesh->GetBounds()[5]; }

double MeanZ(vtkPolyData* mesh) {
  double sum = 0;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) sum += mesh->GetPoint(i)[2];
  return sum / static_cast<double>(mesh->GetNumberOfPoints());
}

int PointsAbove(vtkPolyData* mesh, double z) {
  int count = 0;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) count += mesh->GetPoint(i)[2] > z;
  return count;
}

}  // namespace

TEST(CutOffset, FixedDirectionBandFollowsTheTwoArcsInClosedForm) {
  // A circle in z = 0 swept with z as the fixed direction: every ring stands in the half-plane
  // through the z axis, so each band point's (radial offset, height) lies on one of the arcs.
  const xCutOffsetProfile profile{1.0, 20.0, 6.0, 10.0, 0.5};
  const double W = profile.Width, Rc = profile.ArcRadius, Rf = profile.FilletRadius;
  const double h = Rc - Rc * std::cos(std::asin((W / 2) / Rc));
  const double phi = 2.0 * std::asin(((profile.ArcExtent + W) / 2) / Rc);
  const double theta0 = 3.14159265358979323846 / 2 - phi / 2;
  const double c2x = (Rc - Rf) * std::cos(theta0), c2y = (Rc - Rf) * std::sin(theta0) - Rc;

  for (bool closed : {true, false}) {
    auto loop = Circle(40, closed);
    const std::vector<double> before = Coordinates(loop);
    vtkNew<vtkPolyData> source, inside, band;
    xCutSelection cut(source, inside, nullptr, loop, 0);
    const float up[3] = {0, 0, 1};
    ASSERT_TRUE(cut.CutOffset(nullptr, band, profile, up, Unsmoothed()));
    // The loop comes back in its order and closure.
    EXPECT_EQ(Coordinates(loop), before);

    const int n = 40, S = 30, S2 = 30;
    EXPECT_EQ(band->GetNumberOfPolys(), 2 * n * (S - 1) + 2 * n * (S2 - 1));
    // The two surfaces share their first arc points.
    EXPECT_EQ(band->GetNumberOfPoints(), n * S + n * S2 - n);

    // Which way the side axis points (in or out of the circle) is the frame's business: take the
    // sign that fits, then every point must fit it.
    double worst[2] = {0, 0};
    double lowestMain = 1e9;
    for (int sign = 0; sign < 2; ++sign) {
      const double sigma = sign == 0 ? 1.0 : -1.0;
      for (vtkIdType i = 0; i < band->GetNumberOfPoints(); ++i) {
        double x[3];
        band->GetPoint(i, x);
        const double radial = sigma * (std::hypot(x[0], x[1]) - kLoopRadius) - h;  // local y
        const double normal = x[2] - W / 2;                                           // local x
        const double toMain = std::fabs(std::hypot(normal, radial + Rc) - Rc);
        const double toFillet = std::fabs(std::hypot(normal - c2x, radial - c2y) - Rf);
        worst[sign] = std::max(worst[sign], std::min(toMain, toFillet));
        if (toMain < 1e-4) lowestMain = std::min(lowestMain, x[2]);
      }
      if (worst[sign] < 1e-4) break;
    }
    EXPECT_LT(std::min(worst[0], worst[1]), 1e-4) << closed;
    // The main arc's chord is Q + W, centred W/2 off the surface.
    EXPECT_NEAR(lowestMain, W / 2 - (profile.ArcExtent + W) / 2, 1e-4);
  }
}

TEST(CutOffset, ProfileTurnsAwayFromTheInsideMesh) {
  // The label is the plane z = 0; the inside mesh a ceiling at z = 2 that the upright profile
  // (up to about 4 high) would run into.
  const xCutOffsetProfile profile{1.0, 20.0, 6.0, 10.0, 0.5};
  auto label = Plane(0.0);
  vtkNew<vtkPolyData> free, blocked, noCeiling;
  auto ceiling = Plane(2.0);
  auto loop = Circle(40, true);
  {
    xCutSelection cut(label, noCeiling, nullptr, loop, 0);
    ASSERT_TRUE(cut.CutOffset(label, free, profile, nullptr, Unsmoothed()));
  }
  {
    xCutSelection cut(label, ceiling, nullptr, loop, 0);
    ASSERT_TRUE(cut.CutOffset(label, blocked, profile, nullptr, Unsmoothed()));
  }
  // Upright, the main arc alone reaches W/2 + (Q + W)/2 = 4.
  EXPECT_GE(MaxZ(free), 4.0 - 1e-3);
  // Turned about the loop's tangent until the probes clear the ceiling, most of the band now
  // lies below it (a few ring points beyond the probes may still reach over it).
  EXPECT_GT(MeanZ(free), 2.0);
  EXPECT_LT(MeanZ(blocked), 0.0);
  EXPECT_LT(PointsAbove(blocked, 2.0), PointsAbove(free, 2.0) / 5);
  EXPECT_EQ(blocked->GetNumberOfPolys(), free->GetNumberOfPolys());

  // Without probes nothing turns.
  xCutOffsetSettings noProbes = Unsmoothed();
  noProbes.CollisionProbes = 0;
  vtkNew<vtkPolyData> unprobed;
  xCutSelection cut(label, ceiling, nullptr, loop, 0);
  ASSERT_TRUE(cut.CutOffset(label, unprobed, profile, nullptr, noProbes));
  EXPECT_NEAR(MaxZ(unprobed), MaxZ(free), 1e-4);
}

TEST(CutOffset, RefusedInputLeavesTheOutputAlone) {
  const xCutOffsetProfile good{1.0, 20.0, 6.0, 10.0, 0.5};
  xCutOffsetProfile tooWide = good;
  tooWide.ArcExtent = 60.0;  // (Q + W) / 2 > Rc: no arc has that chord
  xCutOffsetSettings oneSample = Unsmoothed();
  oneSample.ArcSamples = 1;
  const float up[3] = {0, 0, 1}, zero[3] = {0, 0, 0};
  struct Case {
    const char* what;
    int loopPoints;
    xCutOffsetProfile profile;
    const float* direction;
    xCutOffsetSettings settings;
  };
  const Case cases[] = {{"two-point loop", 2, good, up, Unsmoothed()},
                        {"arc too wide", 40, tooWide, up, Unsmoothed()},
                        {"one arc sample", 40, good, up, oneSample},
                        {"zero direction", 40, good, zero, Unsmoothed()},
                        {"no label without a direction", 40, good, nullptr, Unsmoothed()}};
  for (const Case& c : cases) {
    auto loop = Circle(c.loopPoints, false);
    vtkNew<vtkPolyData> source, inside, band;
    band->SetPoints(vtkNew<vtkPoints>());
    band->GetPoints()->InsertNextPoint(1, 2, 3);
    xCutSelection cut(source, inside, nullptr, loop, 0);
    EXPECT_FALSE(cut.CutOffset(nullptr, band, c.profile, c.direction, c.settings)) << c.what;
    EXPECT_EQ(band->GetNumberOfPoints(), 1) << c.what;
  }
}
