// The distance maps that lay their volume out from a sample count and answer their limits: the
// sphere's distances against |r - R|, the layout and cap, the per-thread distance callback and the
// variants aligned on a direction; what a cancelled map leaves.

#include "xDistanceMapAligned.h"
#include "xDistanceMapCallback.h"
#include "xDistanceMapOperations.h"
#include "xGeometryLog.h"
#include "xMeshFilterRunner.h"
#include "../../mesh/tests/xTestMeshes.h"

#include <gtest/gtest.h>

#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kR = 5.0;
const float kNoMargins[6] = {0, 0, 0, 0, 0, 0};

// The largest |value - (|x| - R)| over the voxels nearer the surface than reach.
double WorstSphereError(vtkImageData* image, double reach, const double centre[3]) {
  double worst = 0.0;
  vtkDataArray* s = image->GetPointData()->GetScalars();
  for (vtkIdType i = 0; i < image->GetNumberOfPoints(); ++i) {
    double p[3];
    image->GetPoint(i, p);
    const double exact = std::sqrt(vtkMath::Distance2BetweenPoints(p, centre)) - kR;
    if (std::fabs(exact) < reach) worst = std::max(worst, std::fabs(s->GetTuple1(i) - exact));
  }
  return worst;
}

}  // namespace

TEST(DistanceMapLimitsTest, SphereDistancesLayoutAndCap) {
  auto sphere = xtest::Sphere(kR, 96);
  vtkNew<vtkImageData> image;
  const float margins[6] = {0.5f, 0.5f, 3.0f, 0.5f, 0.5f, 0.5f};
  const DistanceMapLimits limits = ComputeDistanceMap(sphere, image, 2.0f, true, margins, 60, QString());
  // Margins below |d| are raised to it, then two voxels on every side.
  const double* origin = image->GetOrigin();
  const double h = image->GetSpacing()[0];
  EXPECT_NEAR(origin[0], -kR - 2.0 - 2 * h, 0.2);
  EXPECT_NEAR(origin[1], -kR - 3.0 - 2 * h, 0.2);
  int dims[3];
  image->GetDimensions(dims);
  EXPECT_LE(std::max({dims[0], dims[1], dims[2]}), 61);
  EXPECT_GE(std::max({dims[0], dims[1], dims[2]}), 60);
  // The cap is |d| + 4 voxels of the estimate, which truncated sample counts make a little
  // coarser than the laid-out spacing; the fraction divides it by the longest side.
  EXPECT_GE(limits.second, 2.0 + 4.0 * h - 1e-9);
  EXPECT_LT(limits.second, 2.0 + 4.4 * h);
  double b[6];
  image->GetBounds(b);
  EXPECT_NEAR(limits.first, limits.second / (b[3] - b[2]), 0.03 * limits.first);
  const double centre[3] = {0, 0, 0};
  // The mesh's facets lie up to R (1 - cos(pi / 96)) inside the sphere.
  EXPECT_LT(WorstSphereError(image, limits.second - h, centre), 0.02);
  // The centre lies beyond the reach: nothing is computed there, it keeps the (positive) cap.
  vtkDataArray* s = image->GetPointData()->GetScalars();
  double at[3] = {0, 0, 0};
  EXPECT_EQ(s->GetTuple1(image->FindPoint(at)), limits.second);
  double minimum = 1e9, maximum = -1e9;
  for (vtkIdType i = 0; i < s->GetNumberOfTuples(); ++i) {
    minimum = std::min(minimum, s->GetTuple1(i));
    maximum = std::max(maximum, s->GetTuple1(i));
  }
  EXPECT_LE(maximum, limits.second) << "never above the cap";
  EXPECT_LT(minimum, -1.5);

  // Unsigned, d = 0 is accepted with the caller's margins alone.
  vtkNew<vtkImageData> plain;
  const float wide[6] = {1, 1, 1, 1, 1, 1};
  const DistanceMapLimits zero = ComputeDistanceMap(sphere, plain, 0.0f, false, wide, 40, QString());
  EXPECT_NEAR(plain->GetOrigin()[0], -kR - 1.0 - 2 * plain->GetSpacing()[0], 0.2);
  EXPECT_NEAR(zero.second, 4.0 * plain->GetSpacing()[0], 0.1 * zero.second);
  for (vtkIdType i = 0; i < plain->GetNumberOfPoints(); ++i) ASSERT_GE(plain->GetPointData()->GetScalars()->GetTuple1(i), 0.0);

  // Bad input leaves the image alone.
  vtkNew<vtkPolyData> empty;
  vtkNew<vtkImageData> untouched;
  const DistanceMapLimits none = ComputeDistanceMap(empty, untouched, 1.0f, true, kNoMargins, 50, QString());
  EXPECT_EQ(none, DistanceMapLimits(0.0, 0.0));
  EXPECT_EQ(untouched->GetNumberOfPoints(), 0);
  EXPECT_EQ(ComputeDistanceMap(sphere, untouched, 1.0f, true, kNoMargins, 0, QString()), DistanceMapLimits(0.0, 0.0));
}

TEST(DistanceMapLimitsTest, TheCallbackSeesTheClosestTriangleAndBelongsToItsThread) {
  auto sphere = xtest::Sphere(kR, 24);
  // Every stored distance becomes distance + 100 when the areas add up to the triangle's.
  std::atomic<int> badAreas{0};
  SetDistanceMapCallback([&badAreas](float a0, float a1, float a2, float sum, const vtkIdType* ids, double d, float&) {
    if (std::fabs(a0 + a1 + a2 - sum) > 1e-4f * sum || !(sum > 0.0f) || ids[0] == ids[1]) ++badAreas;
    return d + 100.0;
  });
  // Another thread's distance map does not see this thread's callback.
  double otherMaximum = 0.0;
  std::thread other([&] {
    vtkNew<vtkImageData> image;
    const DistanceMapLimits l = ComputeDistanceMap(sphere, image, 1.0f, true, kNoMargins, 20, QString());
    for (vtkIdType i = 0; i < image->GetNumberOfPoints(); ++i)
      otherMaximum = std::max(otherMaximum, image->GetPointData()->GetScalars()->GetTuple1(i));
    EXPECT_LE(otherMaximum, l.second);
  });
  other.join();
  vtkNew<vtkImageData> image;
  const DistanceMapLimits l = ComputeDistanceMap(sphere, image, 1.0f, true, kNoMargins, 20, QString());
  int shifted = 0;
  for (vtkIdType i = 0; i < image->GetNumberOfPoints(); ++i)
    if (image->GetPointData()->GetScalars()->GetTuple1(i) > l.second) ++shifted;
  EXPECT_GT(shifted, 100);
  EXPECT_EQ(badAreas.load(), 0);
  ClearDistanceMapCallback();
  ComputeDistanceMap(sphere, image, 1.0f, true, kNoMargins, 20, QString());
  for (vtkIdType i = 0; i < image->GetNumberOfPoints(); ++i)
    ASSERT_LE(image->GetPointData()->GetScalars()->GetTuple1(i), l.second) << "cleared";
}

TEST(DistanceMapLimitsTest, AlignedMapsTurnTheDirectionOntoMinusXAndPutTheMeshBack) {
  // A box 2 x 4 x 8 turned about z; the direction is its long axis tilted a little.
  auto box = xtest::MeshOf({{0, 0, 0}, {2, 0, 0}, {2, 4, 0}, {0, 4, 0}, {0, 0, 8}, {2, 0, 8}, {2, 4, 8}, {0, 4, 8}},
                           {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                            {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}});
  double before[3];
  box->GetPoint(6, before);
  const double direction[3] = {0.05, 0.0, 1.0};
  vtkNew<vtkTransform> align;
  align->RotateX(30.0);  // whatever the transform held before is replaced
  align->Translate(5, 5, 5);
  SetupAxisAlignTransformD(box, align, direction);
  double mapped[3];
  align->TransformVector(direction, mapped);
  vtkMath::Normalize(mapped);
  EXPECT_NEAR(mapped[0], -1.0, 1e-9) << "the direction runs along -x";
  double b[6];
  box->GetBounds(b);
  const double centre[3] = {(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2};
  double c[3];
  align->TransformPoint(centre, c);
  for (double v : c) EXPECT_NEAR(v, 0.0, 1e-9);
  vtkNew<vtkPolyData> none;
  vtkNew<vtkImageData> untouched;
  vtkNew<vtkTransform> still;
  EXPECT_EQ(ComputeDistanceMapAligned(none, untouched, still, direction, 1.0f, kNoMargins, 40, true, QString()),
            DistanceMapLimits(0.0, 0.0));
  EXPECT_EQ(untouched->GetNumberOfPoints(), 0);

  std::vector<std::string> log;
  SetGeometryLogger([&log](const std::string& line) { log.push_back(line); });
  vtkNew<vtkImageData> image;
  vtkNew<vtkTransform> back;
  const DistanceMapLimits l =
      ComputeDistanceMapAlignedBySize(box, image, back, direction, 0.0f, kNoMargins, 0.25f, true, QString());
  SetGeometryLogger({});
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log.front(), "samplingResolution 32");
  EXPECT_NEAR(l.second - 4.0 * image->GetSpacing()[0], 0.2, 0.4 * image->GetSpacing()[0]) << "distance 0 counts as 0.2";
  EXPECT_GT(image->GetOrigin()[0], -4.2 - 3 * image->GetSpacing()[0]) << "margins of 0.2";
  double after[3];
  box->GetPoint(6, after);
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(after[a], before[a], 1e-4) << "the mesh is back in place";
  // The image lies in the aligned frame: its x side is the box's long side plus the margins.
  image->GetBounds(b);
  EXPECT_NEAR(b[1] - b[0], 8.0 + 2 * 0.2, 8 * image->GetSpacing()[0]);
  // The transform leads back: the aligned frame's centre is the box's centre.
  const double zero[3] = {0, 0, 0};
  back->TransformPoint(zero, c);
  EXPECT_NEAR(c[0], 1.0, 1e-6);
  EXPECT_NEAR(c[1], 2.0, 1e-6);
  EXPECT_NEAR(c[2], 4.0, 1e-6);
}

TEST(DistanceMapLimitsTest, SampleCountForSizeRoundsAndStopsAt500) {
  auto box = xtest::MeshOf({{0, 0, 0}, {10, 0, 0}, {0, 3, 1}}, {{0, 1, 2}});
  EXPECT_EQ(SampleCountForSize(box, 0.4), 25);
  EXPECT_EQ(SampleCountForSize(box, 0.8), 13);  // 12.5 rounds away from zero
  EXPECT_EQ(SampleCountForSize(box, 0.001), 500);
  EXPECT_EQ(SampleCountForSize(box, 0.0), 500);
}

TEST(DistanceMapLimitsTest, TheWeightedMapFillsAGivenLayoutAroundThePlacedMesh) {
  auto sphere = xtest::Sphere(kR, 48);
  const vtkIdType n = sphere->GetNumberOfPoints();
  vtkNew<vtkFloatArray> weights;  // every weight 2, amplitude 0: signed distances doubled
  weights->SetName("Weights");
  weights->SetNumberOfValues(n + 1);
  for (vtkIdType i = 0; i < n; ++i) weights->SetValue(i, 2.0f);
  weights->SetValue(n, 0.0f);
  sphere->GetPointData()->AddArray(weights);
  double before[3];
  sphere->GetPoint(3, before);

  vtkNew<vtkImageData> image;  // around x = 10, where the transform's inverse puts the sphere
  image->SetOrigin(3.0, -7.0, -7.0);
  image->SetSpacing(0.5, 0.5, 0.5);
  image->SetDimensions(29, 29, 29);
  image->AllocateScalars(VTK_DOUBLE, 1);
  vtkNew<vtkTransform> placement;
  placement->Translate(-10, 0, 0);
  const DistanceMapLimits l = ComputeWeightedDistanceMap(image, placement, sphere, 2.0f, true, QString());
  EXPECT_NEAR(l.second, 2.0 + 4.0 * 14.0 / 29.0, 1e-9);  // the spacing estimate is side / samples
  EXPECT_NEAR(l.first, l.second / 14.0, 1e-9);
  int dims[3];
  image->GetDimensions(dims);
  EXPECT_EQ(dims[0], 29) << "the layout is the caller's";
  double inside[3] = {10.0 + 4.0, 0, 0}, outside[3] = {10.0, 0, 6.0};
  vtkDataArray* s = image->GetPointData()->GetScalars();
  EXPECT_NEAR(s->GetTuple1(image->FindPoint(inside)), -2.0, 0.1) << "1 inside, weighted by 2";
  EXPECT_NEAR(s->GetTuple1(image->FindPoint(outside)), 2.0, 0.1);
  double after[3];
  sphere->GetPoint(3, after);
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(after[a], before[a], 1e-5) << "the mesh is back in place";
  vtkNew<vtkImageData> none;
  EXPECT_EQ(ComputeWeightedDistanceMap(none, nullptr, sphere, 1.0f, true, QString()), DistanceMapLimits(0.0, 0.0));
}

// Cancel in the progress dialog of a titled map: nothing usable comes back, neither limits with
// a positive cap nor (where the map lays the image out itself) a half-filled image, the mesh is
// back in place and the cancel is logged; a map without a title never asks the dialog.
TEST(DistanceMapLimitsTest, ACancelledMapAnswersNoCapAndLeavesNoHalfImage) {
  std::vector<std::string> asked, logged;
  SetMeshFilterRunner([&asked](vtkAlgorithm*, const std::string& title) {
    asked.push_back(title);
    return false;  // the user pressed Cancel
  });
  SetGeometryLogger([&logged](const std::string& line) { logged.push_back(line); });
  const auto sphere = xtest::Sphere(kR, 32);
  const double up[3] = {0.0, 0.0, 1.0};
  struct Case {
    const char* name;
    bool laysOut;  // the map lays the image out itself
    std::function<DistanceMapLimits(vtkImageData*, const QString&)> run;
  };
  const std::vector<Case> cases = {
      {"plain", true,
       [&](vtkImageData* image, const QString& title) {
         return ComputeDistanceMap(sphere, image, 1.0f, true, kNoMargins, 20, title);
       }},
      {"open surface", true,
       [&](vtkImageData* image, const QString& title) {
         return ComputeOpenSurfaceDistanceMap(sphere, image, 1.0f, kNoMargins, 20, title);
       }},
      {"aligned", true,
       [&](vtkImageData* image, const QString& title) {
         vtkNew<vtkTransform> frame;
         return ComputeDistanceMapAligned(sphere, image, frame, up, 1.0f, kNoMargins, 20, true, title);
       }},
      {"weighted", false,
       [&](vtkImageData* image, const QString& title) {
         image->SetOrigin(-7.0, -7.0, -7.0);
         image->SetSpacing(1.0, 1.0, 1.0);
         image->SetDimensions(15, 15, 15);
         image->AllocateScalars(VTK_DOUBLE, 1);
         return ComputeWeightedDistanceMap(image, nullptr, sphere, 1.0f, true, title);
       }},
  };
  double before[3];
  sphere->GetPoint(3, before);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    asked.clear();
    logged.clear();
    vtkNew<vtkImageData> image;
    const DistanceMapLimits l = c.run(image, QStringLiteral("Map"));
    EXPECT_EQ(asked, std::vector<std::string>{"Map"});
    EXPECT_EQ(l.first, 0.0);
    EXPECT_LT(l.second, 0.0) << "no cap a caller could build on";
    if (c.laysOut) {
      EXPECT_EQ(image->GetNumberOfPoints(), 0) << "no half-filled image";
    }
    EXPECT_EQ(logged, std::vector<std::string>{"Distance Map Cancelled Map"});
    double after[3];
    sphere->GetPoint(3, after);
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(after[a], before[a], 1e-5) << "the mesh is back in place";

    asked.clear();
    vtkNew<vtkImageData> quiet;
    const DistanceMapLimits untitled = c.run(quiet, QString());
    EXPECT_TRUE(asked.empty());
    EXPECT_GT(untitled.second, 0.0);
    EXPECT_GT(quiet->GetNumberOfPoints(), 0);
  }
  SetGeometryLogger({});
  SetMeshFilterRunner({});
}
