// The weighted distance-map operation: the mesh placed by its transform, signed distances scaled
// by the interpolated per-point weights, and a mesh without weights refused.
#include "xDistanceMapOperations.h"
#include "../../mesh/tests/xTestMeshes.h"

#include <gtest/gtest.h>

#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkTransform.h>

TEST(WeightedDistanceMap, WeightsScaleThePlacedSphereDistances) {
  auto sphere = xtest::Sphere(5.0, 48);
  xDistanceMapRequest request;
  request.spacing = 1.0;
  request.margin = 2.0;
  request.reach = 6.0;
  request.signedDistance = false;  // weights need signed distances: the operation signs them
  vtkNew<vtkImageData> result;
  double bounds[6] = {0, 0, 0, 0, 0, 0};
  EXPECT_FALSE(ComputeWeightedDistanceMap(sphere, nullptr, request, result, bounds)) << "no weights";
  EXPECT_EQ(bounds[0], 0.0);

  // Every weight 2, amplitude 0: the signed distance doubled.
  const vtkIdType n = sphere->GetNumberOfPoints();
  vtkNew<vtkFloatArray> weights;
  weights->SetName("Weights");
  weights->SetNumberOfValues(n + 1);
  for (vtkIdType i = 0; i < n; ++i) weights->SetValue(i, 2.0f);
  weights->SetValue(n, 0.0f);
  sphere->GetPointData()->AddArray(weights);
  vtkNew<vtkTransform> shift;
  shift->Translate(10, 0, 0);
  ASSERT_TRUE(ComputeWeightedDistanceMap(sphere, shift, request, result, bounds));
  EXPECT_NEAR(bounds[0], 3.0, 0.01) << "the grid around the placed sphere";
  double centre[3] = {10, 0, 0}, outside[3] = {10, 0, 6.5};
  EXPECT_NEAR(result->GetPointData()->GetScalars()->GetTuple1(result->FindPoint(centre)), -10.0, 0.1);
  EXPECT_GT(result->GetPointData()->GetScalars()->GetTuple1(result->FindPoint(outside)), 2.0);
  EXPECT_LT(sphere->GetBounds()[0], -4.9) << "the caller's mesh stays where it was";
}

// Into a prepared image much larger than the mesh: the distances reach the whole cap
// (|d| + 4 voxels), not a fraction of it scaled down by the mesh's smaller size.
TEST(WeightedDistanceMap, APreparedImageLargerThanTheMeshIsReachedToTheCap) {
  auto sphere = xtest::Sphere(2.0, 48);
  vtkNew<vtkImageData> image;
  image->SetOrigin(-20, -20, -20);
  image->SetSpacing(0.5, 0.5, 0.5);
  image->SetDimensions(81, 81, 81);
  image->AllocateScalars(VTK_DOUBLE, 1);
  const DistanceMapLimits limits = ComputeWeightedDistanceMap(image, nullptr, sphere, 2.0f, false, QString());
  EXPECT_NEAR(limits.second, 2.0 + 4 * 0.5, 0.05);
  for (const double z : {2.5, 3.0, 3.5, 4.0, 5.5}) {
    double at[3] = {0, 0, z};
    EXPECT_NEAR(image->GetPointData()->GetScalars()->GetTuple1(image->FindPoint(at)), z - 2.0, 0.05) << z;
  }
  double far[3] = {0, 0, 9.0};
  EXPECT_DOUBLE_EQ(image->GetPointData()->GetScalars()->GetTuple1(image->FindPoint(far)), limits.second);
}
