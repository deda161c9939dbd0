// The milling of a distance volume as the crown bottoms compensate for the tool, on the processor
// kernels (no device here), judged by VTK: a grooved block's volume milled with the ball tool is
// the minimum of the volume and VTK's sampling of the union of the tool's balls; the crown
// bottoms' compensation pads the result by 3 voxels and smooths only where the tool cut.

#include "../../../core/tests/CADRuntimeFixture.h"
#include "../../../core/tests/TestLog.h"
#include "xCrownBottomParameters.h"
#include "xMillingSimulation.h"
#include "xReconstructionBottom.h"

#include <gtest/gtest.h>

#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkImplicitBoolean.h>
#include <vtkPlaneSource.h>
#include <vtkPointData.h>
#include <vtkSampleFunction.h>
#include <vtkSphere.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <cmath>

namespace {

// The block's top: z = 0, with a groove 2 mm wide and 1 mm deep along y (|x| < 1).
double Height(double x) { return std::abs(x) < 1.0 ? -1.0 : 0.0; }

// The block's top without the groove: z = 0 over 6 x 6 mm, in triangles 0.1 mm across.
vtkSmartPointer<vtkPolyData> FlatBlock() {
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(-3, -3, 0);
  plane->SetPoint1(3, -3, 0);
  plane->SetPoint2(-3, 3, 0);
  plane->SetResolution(60, 60);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(plane->GetOutputPort());
  triangles->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(triangles->GetOutput());
  return mesh;
}

vtkSmartPointer<vtkPolyData> GroovedBlock() {
  vtkSmartPointer<vtkPolyData> mesh = FlatBlock();
  vtkPoints* points = mesh->GetPoints();
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double p[3];
    points->GetPoint(i, p);
    points->SetPoint(i, p[0], p[1], Height(p[0] + 1e-9));
  }
  return mesh;
}

// Signed vertical distance to the block's top (negative inside), 0.1 mm voxels.
vtkSmartPointer<vtkImageData> BlockVolume() {
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(61, 61, 31);
  image->SetOrigin(-3, -3, -2);
  image->SetSpacing(0.1, 0.1, 0.1);
  image->AllocateScalars(VTK_DOUBLE, 1);
  auto* v = static_cast<double*>(image->GetScalarPointer());
  for (int k = 0; k < 31; ++k)
    for (int j = 0; j < 61; ++j)
      for (int i = 0; i < 61; ++i) v[i + 61 * (j + 61 * k)] = (-2 + 0.1 * k) - Height(-3 + 0.1 * i);
  return image;
}

constexpr float kDiameter = 1.04f;

}  // namespace

TEST(MillingCompensationPeer, BallToolIsTheMinimumWithVtksSampledBalls) {
  auto mesh = GroovedBlock();
  auto volume = BlockVolume();
  vtkNew<vtkImageData> before;
  before->DeepCopy(volume);

  // The tool positions the milling used come back from the simulation itself.
  xMillingToolPath tools;
  ASSERT_TRUE(SimulateMilling(kDiameter, 0.2f, 0.0f, 0, mesh, volume, nullptr, 10.0, 0.5f, nullptr, &tools));
  ASSERT_GT(tools.Count(), 10) << "the groove's rims are crests";
  EXPECT_EQ(tools.Length, 0.0f) << "the ball tool";

  vtkNew<vtkImplicitBoolean> balls;
  balls->SetOperationTypeToUnion();
  for (int t = 0; t < tools.Count(); ++t) {
    const float* p = &tools.Positions[size_t(3 * t)];
    const float* u = &tools.Axes[size_t(3 * t)];
    vtkNew<vtkSphere> ball;
    ball->SetRadius(tools.Radius);
    ball->SetCenter(p[0] - tools.Radius * u[0], p[1] - tools.Radius * u[1], p[2] - tools.Radius * u[2]);
    balls->AddFunction(ball);
  }
  vtkNew<vtkSampleFunction> sample;
  sample->SetImplicitFunction(balls);
  sample->SetModelBounds(-3, 3, -3, 3, -2, 1);
  sample->SetSampleDimensions(61, 61, 31);
  sample->ComputeNormalsOff();
  sample->SetOutputScalarTypeToDouble();
  sample->Update();
  vtkDataArray* expectedBalls = sample->GetOutput()->GetPointData()->GetScalars();
  vtkDataArray* ours = volume->GetPointData()->GetScalars();
  vtkDataArray* original = before->GetPointData()->GetScalars();
  int cut = 0;
  double worst = 0;
  for (vtkIdType i = 0; i < ours->GetNumberOfTuples(); ++i) {
    // Voxels beyond the tool's reach box keep their value; inside it the minimum holds.
    // vtkSphere gives |x - c|^2 - R^2; all balls share R, so the union's minimum is the nearest
    // ball's, and its distance follows.
    const double R = tools.Radius;
    const double ballDistance = std::sqrt(std::max(0.0, expectedBalls->GetTuple1(i) + R * R)) - R;
    const double expected = std::min(original->GetTuple1(i), ballDistance);
    const double got = ours->GetTuple1(i);
    if (got < original->GetTuple1(i) - 1e-5) ++cut;
    // The tool writes the voxels of its box only: inside a ball the minimum holds exactly; no
    // voxel ever falls below it.
    if (ballDistance <= 0) worst = std::max(worst, std::abs(got - expected));
    ASSERT_GE(got, expected - 1e-5) << "voxel " << i;
  }
  EXPECT_GT(cut, 100);
  EXPECT_LT(worst, 1e-5) << "inside the balls every voxel is the minimum of its distance and the balls'";
}

TEST(MillingCompensationPeer, CompensationPadsAndSmoothsOnlyTheCut) {
  CADRuntimeFixture runtime;
  auto mesh = GroovedBlock();
  auto volume = BlockVolume();
  vtkNew<vtkImageData> milled;
  milled->DeepCopy(volume);
  ASSERT_TRUE(SimulateMilling(kDiameter, 0.2f, 0.0f, 0, mesh, milled, nullptr, 10.0, 0.5f, nullptr));

  xCrownBottomParameters parameters;
  parameters.FlatTool = false;
  parameters.Offset = 0.0f;
  ASSERT_TRUE(xReconstructionBottom::CompensateMillingTool(volume, nullptr, mesh, nullptr, parameters, 10.0, 0.5f));
  int dims[3];
  volume->GetDimensions(dims);
  EXPECT_EQ(dims[0], 67);
  EXPECT_EQ(dims[1], 67);
  EXPECT_EQ(dims[2], 37);
  EXPECT_NEAR(volume->GetOrigin()[0], -3.3, 1e-9) << "the block keeps its place";
  EXPECT_NEAR(volume->GetOrigin()[2], -2.3, 1e-9);
  EXPECT_DOUBLE_EQ(volume->GetPointData()->GetScalars()->GetTuple1(0), 10.0) << "the pad holds the cap distance";
  // Far from the groove (x = -2.8, the block's corner) nothing was milled or smoothed; the
  // smoothing never raises a milled voxel.
  auto* ours = static_cast<double*>(volume->GetScalarPointer());
  auto* ref = static_cast<double*>(milled->GetScalarPointer());
  int lower = 0;
  for (int k = 0; k < 31; ++k)
    for (int j = 0; j < 61; ++j)
      for (int i = 0; i < 61; ++i) {
        const double a = ours[(i + 3) + 67 * ((j + 3) + 67 * (k + 3))];
        const double b = ref[i + 61 * (j + 61 * k)];
        ASSERT_LE(a, b + 1e-9);
        if (a < b - 1e-6) ++lower;
        if (i < 3) {
          EXPECT_NEAR(a, b, 1e-6) << "untouched far from the groove";
        }
      }
  EXPECT_GT(lower, 0) << "the cut was smoothed";
}

// A block without the groove has no crest for the tool to follow: no position, so nothing is
// milled, and the compensation says so instead of padding the volume as if it had milled.
TEST(MillingCompensationPeer, NoToolPositionsMillNothingAndSaySo) {
  CADRuntimeFixture runtime;
  TestLog log;
  vtkSmartPointer<vtkPolyData> flat = FlatBlock();
  auto volume = BlockVolume();
  vtkNew<vtkImageData> before;
  before->DeepCopy(volume);

  xCrownBottomParameters parameters;
  parameters.FlatTool = false;
  parameters.Offset = 0.0f;
  int positions = -2;
  EXPECT_FALSE(
      xReconstructionBottom::CompensateMillingTool(volume, nullptr, flat, nullptr, parameters, 10.0, 0.5f, &positions));
  EXPECT_EQ(positions, 0);
  int dims[3];
  volume->GetDimensions(dims);
  EXPECT_EQ(dims[0], 61);
  EXPECT_EQ(dims[1], 61);
  EXPECT_EQ(dims[2], 31);
  vtkDataArray* after = volume->GetPointData()->GetScalars();
  vtkDataArray* original = before->GetPointData()->GetScalars();
  ASSERT_EQ(after->GetNumberOfTuples(), original->GetNumberOfTuples());
  for (vtkIdType i = 0; i < after->GetNumberOfTuples(); ++i) ASSERT_EQ(after->GetTuple1(i), original->GetTuple1(i));
  EXPECT_TRUE(log.Text().contains("CompensateMillingTool: the tool path has no positions; nothing milled"));
}
