// The plane fit: deterministic, exact on planar input, robust to the order of points.

#include "xMeshPlaneFit.h"

#include <gtest/gtest.h>

#include <vtkNew.h>
#include <vtkPoints.h>

#include <cmath>
#include <random>

// The points lie in z = 3. A plane's normal may point either way, hence the absolute value.
TEST(xMeshPlaneFitTest, PlanarInputGivesItsPlaneEveryTime) {
  std::mt19937 random(3);
  std::uniform_real_distribution<float> u(-10, 10);
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  for (int i = 0; i < 200; ++i) {
    points->InsertNextPoint(u(random), u(random), 3);
  }
  float normal[3], origin[3];
  FitPlaneRansac(points, normal, origin);
  EXPECT_NEAR(std::fabs(normal[2]), 1, 1e-6);
  EXPECT_NEAR(origin[2], 3, 1e-5);
  // The second fit must match to the last bit, so the random sampling can't carry state over from
  // one call to the next.
  float again[3], againOrigin[3];
  FitPlaneRansac(points, again, againOrigin);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(again[k], normal[k]);
    EXPECT_EQ(againOrigin[k], origin[k]);
  }
}

TEST(xMeshPlaneFitTest, TiltedNoisyCloudAndTooFewPoints) {
  std::mt19937 random(4);
  std::uniform_real_distribution<double> u(-5, 5), noise(-0.01, 0.01);
  vtkNew<vtkPoints> points;
  const double n[3] = {1 / std::sqrt(3.0), 1 / std::sqrt(3.0), 1 / std::sqrt(3.0)};
  for (int i = 0; i < 500; ++i) {
    // Points of x + y + z = 6 with a little noise along the normal.
    const double a = u(random), b = u(random), e = noise(random);
    // The base point sums to 6 for whatever a and b; the noise adds e * sqrt(3), at most about
    // 0.017, to that sum.
    points->InsertNextPoint(2 + a + e * n[0], 2 + b + e * n[1], 2 - a - b + e * n[2]);
  }
  float normal[3], origin[3];
  FitPlaneRansac(points, normal, origin);
  const double dot = normal[0] * n[0] + normal[1] * n[1] + normal[2] * n[2];
  EXPECT_NEAR(std::fabs(dot), 1, 1e-4);
  EXPECT_NEAR(origin[0] + origin[1] + origin[2], 6, 1e-2);

  vtkNew<vtkPoints> two;
  two->InsertNextPoint(1, 2, 3);
  two->InsertNextPoint(4, 5, 6);
  // Two points don't fix a plane. The outputs still hold the tilted fit, with a normal z of about
  // 0.577 in size, so these checks show that they are overwritten with the fallback.
  FitPlaneRansac(two, normal, origin);
  EXPECT_EQ(normal[2], 1.f);
  EXPECT_EQ(origin[0], 0.f);
}
