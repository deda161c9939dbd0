// The milling simulation: where the tool stands for a given normal (kept within 22.5 degrees of
// the milling direction, clamped for the flat tool, never for the ball), the path's two kinds of
// points, the border margin, and the milled volume of a grooved block against vtkSampleFunction
// of the union of the same balls.

#include "xMillingSimulation.h"

#include "../../geometry/geodesic/tests/xGroovedBlock.h"
#include "xGeometryLog.h"
#include "xToolBalls.h"

#include <gtest/gtest.h>

#include <vtkCleanPolyData.h>
#include <vtkCubeSource.h>
#include <vtkFloatArray.h>
#include <vtkLinearSubdivisionFilter.h>
#include <vtkTriangleFilter.h>
#include <vtkImageData.h>
#include <vtkImplicitBoolean.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkSampleFunction.h>
#include <vtkSphere.h>
#include <vtkTransform.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A flat patch through the origin facing the normal, and a one-point path on it.
vtkSmartPointer<vtkPolyData> Patch(const double normal[3]) {
  auto patch = xtest::Grid(20, 20, 0.1, -1.0, -1.0);
  vtkNew<vtkTransform> turn;
  const double z[3] = {0, 0, 1};
  double axis[3];
  vtkMath::Cross(z, normal, axis);
  const double angle = vtkMath::DegreesFromRadians(std::acos(vtkMath::Dot(z, normal)));
  if (vtkMath::Norm(axis) > 1e-9) turn->RotateWXYZ(angle, axis);
  vtkPoints* points = patch->GetPoints();
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double p[3];
    points->GetPoint(i, p);
    turn->TransformPoint(p, p);
    points->SetPoint(i, p);
  }
  return patch;
}

vtkSmartPointer<vtkPolyData> OnePointPath(const double p[3]) {
  auto path = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(p);
  path->SetPoints(points);
  return path;
}

}  // namespace

TEST(MillingSimulation, ToolPlacementFollowsTheNormalOrTouchesWithItsSide) {
  const double s = std::sin(vtkMath::RadiansFromDegrees(30.0)), c = std::cos(vtkMath::RadiansFromDegrees(30.0));
  const float r = (1.0f + 0.05f) / 2;
  struct Case {
    const char* what;
    double normal[3];
    std::uint8_t flat;
    float corner;
    float offset;
    double position[3], axis[3];
  };
  const Case cases[] = {
      // Within 22.5 degrees: on the surface (offset along the normal), the normal as axis.
      {"along the direction", {-1, 0, 0}, 1, 0.f, 0.2f, {-0.2, 0, 0}, {-1, 0, 0}},
      {"20 degrees off", {-std::cos(0.349066), std::sin(0.349066), 0}, 1, 0.5f, 0.f, {0, 0, 0},
       {-std::cos(0.349066), std::sin(0.349066), 0}},
      // The ball is never clamped: its centre sits r behind the surface point along the normal.
      {"ball across", {0, 0, 1}, 0, 0.f, 0.f, {-r, 0, -r}, {-1, 0, 0}},
      {"ball 60 degrees off", {-s, 0, c}, 0, 0.f, 0.f, {-r + r * s, 0, -r * c}, {-1, 0, 0}},
      // A sharp flat tool (t1 = 45 degrees) across the direction is turned to 45 degrees and
      // touches with its rim corner.
      {"flat across", {0, 0, 1}, 1, 0.f, 0.f, {0, 0, -r}, {-1, 0, 0}},
      // A fully rounded rim (t1 = 90 degrees): 60 degrees is not clamped and the rim's arc
      // touches as the ball does.
      {"round rim 60 degrees off", {-s, 0, c}, 1, 1.f, 0.f, {-r + r * s, 0, -r * c}, {-1, 0, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto patch = Patch(k.normal);
    const double origin[3] = {0, 0, 0};
    auto path = OnePointPath(origin);
    xMillingToolPath out;
    ASSERT_TRUE(ComputeMillingToolPath(1.0f, k.corner, k.offset, k.flat, patch, nullptr, 0.5f, path, out));
    ASSERT_EQ(out.CrestPositions, 0) << "a flat patch has no crest";
    ASSERT_EQ(out.Count(), 1);
    EXPECT_FLOAT_EQ(out.Radius, r);
    EXPECT_FLOAT_EQ(out.Length, k.flat ? 2 * r : 0.f);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(out.Positions[size_t(i)], k.position[i], 0.01) << i;
      EXPECT_NEAR(out.Axes[size_t(i)], k.axis[i], 1e-4) << i;
    }
  }
}

TEST(MillingSimulation, PathWithNormalsIsOffsetAndMappedIntoTheVolume) {
  const double up[3] = {0, 0, 1};
  auto patch = Patch(up);
  auto path = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(0.1, 0.2, 0.0);
  points->InsertNextPoint(0.3, 0.2, 0.0);
  path->SetPoints(points);
  vtkNew<vtkFloatArray> normals;
  normals->SetNumberOfComponents(3);
  normals->InsertNextTuple3(0, 0, 2);  // normalised before use
  normals->InsertNextTuple3(0, 1, 0);
  path->GetPointData()->SetNormals(normals);
  vtkNew<vtkTransform> placement;  // the volume's frame: shifted by (1, 2, 3)
  placement->Translate(1, 2, 3);
  xMillingToolPath out;
  ASSERT_TRUE(ComputeMillingToolPath(1.0f, 0.f, 0.1f, 1, patch, placement, 0.5f, path, out));
  ASSERT_EQ(out.Count(), 2);
  const float expected[2][6] = {{0.1f - 1, 0.2f - 2, 0.15f - 3, 0, 0, 1}, {0.3f - 1, 0.35f - 2, -3, 0, 1, 0}};
  for (int p = 0; p < 2; ++p)
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(out.Positions[size_t(3 * p + i)], expected[p][i], 1e-5);
      EXPECT_NEAR(out.Axes[size_t(3 * p + i)], expected[p][3 + i], 1e-6);
    }
  // A path without points is no path.
  vtkNew<vtkPolyData> empty;
  ASSERT_TRUE(ComputeMillingToolPath(1.0f, 0.f, 0.1f, 1, patch, placement, 0.5f, empty, out));
  EXPECT_EQ(out.Count(), 0);
}

TEST(MillingSimulation, CrestPointsKeepTheirDistanceFromTheBorder) {
  auto block = xtest::GroovedBlock();
  xMillingToolPath near, far;
  ASSERT_TRUE(ComputeMillingToolPath(1.0f, 0.f, 0.f, 0, block, nullptr, 0.5f, nullptr, near));
  ASSERT_TRUE(ComputeMillingToolPath(1.0f, 0.f, 0.f, 0, block, nullptr, 1.4f, nullptr, far));
  ASSERT_GT(near.CrestPositions, 20);
  ASSERT_GT(far.CrestPositions, 10);
  // Margin 1.4 leaves the creases at |x| = 2 (sqrt 2 from the border at |x| = 3, z = 0) out, and
  // keeps the others 1.5 from the ends at |y| = 3.  The ball stands within r of its surface
  // point, r back along d.
  EXPECT_LT(far.CrestPositions, near.CrestPositions);
  for (int i = 0; i < far.Count(); ++i) {
    const float* p = &far.Positions[size_t(3 * i)];
    EXPECT_LE(std::fabs(p[1]), 3.0 - 1.5 + far.Radius + 1e-3);
    EXPECT_LT(std::fabs(std::fabs(p[0] + far.Radius) - 1.0), far.Radius + 0.05) << p[0];
  }
}

TEST(MillingSimulation, ClosedMeshHasNoBorderToKeepAwayFrom) {
  vtkNew<vtkCubeSource> cube;
  cube->SetXLength(4);
  cube->SetYLength(4);
  cube->SetZLength(4);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(cube->GetOutputPort());
  vtkNew<vtkLinearSubdivisionFilter> subdivide;
  subdivide->SetInputConnection(triangles->GetOutputPort());
  subdivide->SetNumberOfSubdivisions(5);
  vtkNew<vtkCleanPolyData> merge;  // one point per corner: a closed surface
  merge->SetInputConnection(subdivide->GetOutputPort());
  merge->SetOutputPointsPrecision(vtkAlgorithm::SINGLE_PRECISION);
  merge->Update();
  auto box = vtkSmartPointer<vtkPolyData>::New();
  box->DeepCopy(merge->GetOutput());
  box->GetPointData()->Initialize();
  xMillingToolPath out;
  ASSERT_TRUE(ComputeMillingToolPath(1.0f, 0.f, 0.f, 0, box, nullptr, 100.0f, nullptr, out));
  EXPECT_GT(out.CrestPositions, 20) << "a margin of any size keeps the edges of a closed box";
}

TEST(MillingSimulation, MilledVolumeIsTheUnionOfTheBalls) {
  auto block = xtest::GroovedBlock();
  vtkNew<vtkImageData> volume;
  const int n = 64;
  volume->SetDimensions(n, n, n);
  volume->SetSpacing(0.1, 0.1, 0.05);
  volume->SetOrigin(-3.2, -3.2, -1.0);
  volume->AllocateScalars(VTK_DOUBLE, 1);
  volume->GetPointData()->GetScalars()->Fill(100.0);
  vtkNew<vtkTransform> placement;  // the volume's local frame turned about z
  placement->RotateZ(90);
  std::vector<std::string> log;
  SetGeometryLogger([&log](const std::string& line) { log.push_back(line); });
  xMillingToolPath used;
  ASSERT_TRUE(SimulateMilling(1.0f, 0.f, 0.f, 0, block, volume, placement, -1.0, 0.5f, nullptr, &used));
  SetGeometryLogger({});
  ASSERT_GT(used.Count(), 20);
  EXPECT_EQ(log.front(), "SimulateMilling::Positions::" + std::to_string(used.Count()));

  vtkNew<vtkImplicitBoolean> tools;
  xtest::AddToolBalls(used, tools);
  vtkNew<vtkSampleFunction> sample;
  sample->SetImplicitFunction(tools);
  sample->SetSampleDimensions(n, n, n);
  sample->SetModelBounds(-3.2, -3.2 + 6.3, -3.2, -3.2 + 6.3, -1.0, -1.0 + 3.15);
  sample->SetOutputScalarTypeToDouble();
  sample->ComputeNormalsOff();
  sample->Update();
  vtkDataArray* reference = sample->GetOutput()->GetPointData()->GetScalars();
  vtkDataArray* ours = volume->GetPointData()->GetScalars();
  int carved = 0, differ = 0;
  for (vtkIdType v = 0; v < reference->GetNumberOfTuples(); ++v) {
    const double q = reference->GetTuple1(v);
    if (std::fabs(q) < 1e-4) continue;
    carved += ours->GetTuple1(v) < 0;
    differ += (ours->GetTuple1(v) < 0) != (q < 0);
  }
  EXPECT_GT(carved, 1000);
  EXPECT_EQ(differ, 0);
  // The tools stand along the block's convex creases (|x| = 1 and 2), which the volume's frame
  // turned about z sees along its y.
  for (int i = 0; i < used.Count(); ++i) {
    const float* p = &used.Positions[size_t(3 * i)];
    double world[3] = {p[0] - used.Radius * -1.0, p[1], p[2]};  // back to the ball's centre + r d
    placement->TransformPoint(world, world);
    const double x = std::fabs(world[0]);
    EXPECT_TRUE(std::fabs(x - 1) < used.Radius + 0.05 || std::fabs(x - 2) < used.Radius + 0.05) << x;
  }
}

TEST(MillingSimulation, RefusesWhatItCannotMill) {
  auto block = xtest::GroovedBlock();
  vtkNew<vtkImageData> floats;
  floats->SetDimensions(4, 4, 4);
  floats->AllocateScalars(VTK_FLOAT, 1);
  floats->GetPointData()->GetScalars()->Fill(1.0);
  EXPECT_FALSE(SimulateMilling(1.0f, 0.f, 0.f, 0, block, floats, nullptr, -1.0, 0.5f, nullptr));
  EXPECT_EQ(floats->GetPointData()->GetScalars()->GetTuple1(0), 1.0);
  vtkNew<vtkImageData> volume;
  volume->SetDimensions(4, 4, 4);
  volume->AllocateScalars(VTK_DOUBLE, 1);
  vtkNew<vtkPolyData> empty;
  EXPECT_FALSE(SimulateMilling(1.0f, 0.f, 0.f, 0, empty, volume, nullptr, -1.0, 0.5f, nullptr));
  vtkNew<vtkCubeSource> quads;  // six quadrilaterals
  quads->Update();
  EXPECT_FALSE(SimulateMilling(1.0f, 0.f, 0.f, 0, quads->GetOutput(), volume, nullptr, -1.0, 0.5f, nullptr));
  const int dims[3] = {4, 4, 4};
  EXPECT_TRUE(SmoothMilledVolume(nullptr, nullptr, dims, 0, 0)) << "no passes: nothing to do";
}
