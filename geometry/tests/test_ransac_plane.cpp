// The consensus plane fit: the plane of all points against Eigen's covariance fit on a noisy
// cloud, points on a plane, the strict inlier threshold, the settings and the plane polygon.

#include "vtkRANSACPlane.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cmath>
#include <random>

namespace {

// vtkNew cannot be copied, so the cloud is moved out to the caller, who must keep it in a variable
// while the raw pointer is in use.
vtkNew<vtkPolyData> PlaneCloud(vtkPoints* points) {
  vtkNew<vtkPolyData> cloud;
  cloud->SetPoints(points);
  return cloud;
}

TEST(RANSACPlane, IsThePrincipalPlaneOfAllPoints) {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> u(-10, 10), noise(-0.3, 0.3);
  vtkNew<vtkPoints> points;
  points->SetDataTypeToDouble();
  Eigen::MatrixX3d all(400, 3);
  for (int i = 0; i < 400; ++i) {
    const double x = u(random), y = u(random) * 0.5;
    all.row(i) << x, y, 0.5 * x - 0.25 * y + 2 + noise(random);
    points->InsertNextPoint(all(i, 0), all(i, 1), all(i, 2));
  }
  const Eigen::RowVector3d centre = all.colwise().mean();
  const Eigen::MatrixX3d centred = all.rowwise() - centre;
  // The solver sorts eigenvalues in increasing order, so column 0 is the direction of least
  // variance, the plane's normal. Dividing by 399 (n - 1) scales the eigenvalues but not the
  // directions.
  const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> peer(centred.transpose() * centred / 399.0);
  const Eigen::Vector3d expected = peer.eigenvectors().col(0);
  vtkNew<vtkRANSACPlane> fit;
  // Noise of up to 0.3 in z is about 0.26 across the plane (0.3 / sqrt(1.3125)), so this threshold
  // leaves some of the 400 points out, though the expected plane is fitted to them all.
  fit->SetInlierThreshold(0.1);
  fit->SetMaxIterations(1);
  auto cloud = PlaneCloud(points);
  fit->SetInputData(cloud);
  fit->Update();
  const double* n = fit->GetNormal();
  // An eigenvector's sign is arbitrary, hence the absolute value; 1 means parallel unit vectors.
  EXPECT_NEAR(std::fabs(n[0] * expected(0) + n[1] * expected(1) + n[2] * expected(2)), 1.0, 1e-12);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(fit->GetOrigin()[c], centre(c), 1e-12);
  // Counting again from the points and the best plane must give the number the filter stored.
  const std::vector<vtkIdType> inliers = fit->FindInliers(points, fit->GetBestPlane());
  EXPECT_EQ(vtkIdType(inliers.size()), fit->GetNumberOfInliers());
  EXPECT_LT(fit->GetNumberOfInliers(), 400);
  // The output is a plane polygon centred on the origin and normal to the plane.
  vtkPolyData* polygon = fit->GetOutput();
  ASSERT_EQ(polygon->GetNumberOfPoints(), 4);
  double centreOfPolygon[3] = {0, 0, 0};
  for (vtkIdType i = 0; i < 4; ++i)
    for (int c = 0; c < 3; ++c) centreOfPolygon[c] += polygon->GetPoint(i)[c] / 4;
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(centreOfPolygon[c], fit->GetOrigin()[c], 1e-6);
  double edge[3];
  for (int c = 0; c < 3; ++c) edge[c] = polygon->GetPoint(1)[c] - polygon->GetPoint(0)[c];
  EXPECT_NEAR(edge[0] * n[0] + edge[1] * n[1] + edge[2] * n[2], 0, 1e-6);
}

TEST(RANSACPlane, PointsOnAPlaneAndTheStrictThreshold) {
  vtkNew<vtkPoints> points;
  // z = 1 grid, and one point exactly the threshold (0.5) off it, weighted out by the grid.
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j) points->InsertNextPoint(i, j, 1);
  vtkNew<vtkRANSACPlane> fit;
  auto cloud = PlaneCloud(points);
  fit->SetInputData(cloud);
  fit->SetMaxIterations(3);
  fit->Update();
  EXPECT_NEAR(std::fabs(fit->GetNormal()[2]), 1.0, 1e-12);
  // The mean of 0 to 9 is 4.5.
  EXPECT_NEAR(fit->GetOrigin()[0], 4.5, 1e-12);
  EXPECT_NEAR(fit->GetOrigin()[2], 1.0, 1e-12);
  EXPECT_EQ(fit->GetNumberOfInliers(), 100);
  vtkNew<vtkPlane> plane;
  plane->SetNormal(0, 0, 1);
  // All 100 points are exactly 0.5 from this plane, and 0.5 has an exact binary form, so the first
  // check shows that a distance equal to the threshold is outside. The slightly larger threshold
  // takes them all, without an update in between.
  plane->SetOrigin(0, 0, 0.5);
  fit->SetInlierThreshold(0.5);
  EXPECT_TRUE(fit->FindInliers(points, plane).empty());
  fit->SetInlierThreshold(0.5000001);
  EXPECT_EQ(fit->FindInliers(points, plane).size(), 100u);
}

TEST(RANSACPlane, SettingsAndEmptyInput) {
  vtkNew<vtkRANSACPlane> fit;
  EXPECT_EQ(fit->GetInlierThreshold(), 1.0);
  EXPECT_EQ(fit->GetMaxIterations(), 1000.0);
  EXPECT_EQ(fit->GetInlierRatio(), 1.0);
  // A fractional count is cut down, not rounded: 1.9 becomes 1.
  fit->SetMaxIterations(1.9);
  EXPECT_EQ(fit->GetMaxIterations(), 1.0);
  vtkNew<vtkPoints> none;
  auto cloud = PlaneCloud(none);
  fit->SetInputData(cloud);
  // Without points the fit must leave the default plane, which a fresh vtkPlane provides for
  // comparison.
  fit->Update();
  vtkNew<vtkPlane> fresh;
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(fit->GetNormal()[c], fresh->GetNormal()[c]);
    EXPECT_EQ(fit->GetOrigin()[c], fresh->GetOrigin()[c]);
  }
  EXPECT_EQ(fit->GetNumberOfInliers(), 0);
  // One point: the plane through it, no division by zero.
  vtkNew<vtkPoints> one;
  one->InsertNextPoint(1, 2, 3);
  auto single = PlaneCloud(one);
  fit->SetInputData(single);
  fit->Update();
  EXPECT_EQ(fit->GetOrigin()[1], 2.0);
  // One point has no spread in any direction, so no normal stands out; it must still be a number.
  EXPECT_FALSE(std::isnan(fit->GetNormal()[0]));
  EXPECT_EQ(fit->GetNumberOfInliers(), 1);
}

}  // namespace
