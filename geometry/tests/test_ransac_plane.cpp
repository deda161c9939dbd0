// The sampling plane fit: a tilted plane found through a cloud with a fifth of outliers, the
// same plane on every run, and the defaults and the fallback for too few points.

#include "vtkRANSACPlane.h"

#include <gtest/gtest.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cmath>
#include <random>

namespace {

TEST(RANSACPlane, FindsThePlaneThroughOutliersAndRepeatsItself) {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> u(-10, 10), noise(-0.05, 0.05);
  vtkNew<vtkPoints> points;
  // z = 0.5 x - 0.25 y + 2, plus 20% points scattered through the box.
  for (int i = 0; i < 500; ++i) {
    const double x = u(random), y = u(random);
    if (i % 5 == 0) {
      points->InsertNextPoint(x, y, u(random));
    } else {
      points->InsertNextPoint(x, y, 0.5 * x - 0.25 * y + 2 + noise(random));
    }
  }
  vtkNew<vtkPolyData> cloud;
  cloud->SetPoints(points);
  double first[3] = {0, 0, 0};
  for (int run = 0; run < 2; ++run) {
    vtkNew<vtkRANSACPlane> fit;
    EXPECT_DOUBLE_EQ(fit->GetInlierDistance(), 1.0);
    EXPECT_EQ(fit->GetIterationLimit(), 1000);
    fit->SetInlierDistance(0.2);
    fit->SetInputData(cloud);
    fit->Update();
    double n[3], o[3];
    fit->GetBestPlane()->GetNormal(n);
    fit->GetBestPlane()->GetOrigin(o);
    const double expected[3] = {-0.5, 0.25, 1};
    const double length = std::sqrt(0.25 + 0.0625 + 1);
    const double cosine = std::fabs(n[0] * expected[0] + n[1] * expected[1] + n[2] * expected[2]) / length;
    EXPECT_GT(cosine, 0.9999);
    EXPECT_NEAR(o[2], 0.5 * o[0] - 0.25 * o[1] + 2, 0.02);
    EXPECT_GE(fit->GetNumberOfInliers(), 400);
    if (run == 0) {
      std::copy(n, n + 3, first);
    } else {
      for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(n[i], first[i]);
    }
  }
}

TEST(RANSACPlane, TooFewPointsGiveTheDefaultPlane) {
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(1, 2, 3);
  vtkNew<vtkPolyData> cloud;
  cloud->SetPoints(points);
  vtkNew<vtkRANSACPlane> fit;
  fit->SetInputData(cloud);
  fit->Update();
  EXPECT_DOUBLE_EQ(fit->GetBestPlane()->GetNormal()[2], 1.0);
  EXPECT_EQ(fit->GetOutput()->GetNumberOfPoints(), 1);
}

}  // namespace
