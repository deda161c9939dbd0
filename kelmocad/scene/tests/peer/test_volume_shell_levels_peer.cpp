// Where the volume generation puts the shell's surfaces, judged by VTK's distance to the model
// (vtkImplicitPolyDataDistance): along lines out of a dome (the open upper half of a sphere) and
// out of the top face of libcgal-demo's u.off scaled to an arch's size, the body's zero level
// lies at the inner offset and at the inner offset plus the thickness; with the thicknesses
// unequal, the stretch puts it at offset / f and offset + the larger thickness along x.
#include "../VolumeGenerationFixture.h"

#include "GenerateVolumeFromMeshes.h"
#include "MeshFixtures.h"
#include "xArchivedMeshes.h"
#include "xMeshLabel.h"
#include "xVolumeLabel.h"

#include <vtkIdList.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkStaticPointLocator.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Vec = std::array<double, 3>;

// The first two places along the line from start in direction where the body's value turns
// positive and back (steps of 0.01 mm over length); NaN where none.
std::pair<Vec, Vec> ShellCrossings(xVolumeLabel& body, const Vec& start, const Vec& direction, double length) {
  const double nan = std::nan("");
  std::pair<Vec, Vec> crossings{Vec{nan, nan, nan}, Vec{nan, nan, nan}};
  bool inside = false, entered = false;
  for (double s = 0; s <= length; s += 0.01) {
    const double p[3] = {start[0] + s * direction[0], start[1] + s * direction[1], start[2] + s * direction[2]};
    double value = -1;
    body.SampleAt(p, value);
    if (!inside && value > 0 && !entered) {
      crossings.first = {p[0], p[1], p[2]};
      inside = entered = true;
    } else if (inside && value <= 0) {
      crossings.second = {p[0], p[1], p[2]};
      break;
    }
  }
  return crossings;
}

double DistanceTo(vtkPolyData* model, Vec p) {
  auto distance = vtkSmartPointer<vtkImplicitPolyDataDistance>::New();
  distance->SetInput(model);
  return std::abs(distance->EvaluateFunction(p.data()));
}

vtkSmartPointer<vtkPolyData> Transformed(vtkPolyData* mesh, vtkTransform* transform) {
  auto filter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  filter->SetInputData(mesh);
  filter->SetTransform(transform);
  filter->Update();
  return filter->GetOutput();
}

// The ids of the mesh points nearest n points of the ring polar degrees from the dome's top (its
// axis +z before the transform), the first repeated at the end.
std::vector<vtkIdType> DomeRing(vtkPolyData* mesh, double radius, double polarDegrees, int n,
                                vtkTransform* transform) {
  auto locator = vtkSmartPointer<vtkStaticPointLocator>::New();
  locator->SetDataSet(mesh);
  locator->BuildLocator();
  const double polar = polarDegrees * M_PI / 180;
  std::vector<vtkIdType> ids;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    double p[3] = {radius * std::sin(polar) * std::cos(a), radius * std::sin(polar) * std::sin(a),
                   radius * std::cos(polar)};
    transform->TransformPoint(p, p);
    ids.push_back(locator->FindClosestPoint(p));
  }
  ids.push_back(ids.front());
  return ids;
}

using VolumeShellLevels = volumetest::VolumeGenerationFixture;
constexpr double kDome = 10.0;

// f = 1: out of the dome along its normals (up to 30 degrees from the top, the contour at 50),
// the shell starts at the offset and ends at the offset plus the thickness.
TEST_F(VolumeShellLevels, OnADomeTheShellLiesAtTheOffsetAndTheOffsetPlusTheThickness) {
  auto identity = vtkSmartPointer<vtkTransform>::New();
  xMeshLabel model(QStringLiteral("Dome"), 0, -1, vltest::DomeMesh(96, 48, kDome), false);
  const double up[3] = {0, 0, 1};
  model.SetUndercutDir(up);
  params.Offset = 0.2f;
  params.MaxThickness = params.PerimeterThickness = 2.0f;
  auto body = Generate(model, DomeRing(model.GetMesh(), kDome, 50, 24, identity));
  ASSERT_TRUE(body);
  const double tolerance = 1.5 * body->GetMaxSpacing();
  for (const double polar : {0.0, 15.0, 30.0})
    for (const double azimuth : {0.0, 120.0, 240.0}) {
      SCOPED_TRACE(testing::Message() << polar << " " << azimuth);
      const double t = polar * M_PI / 180, a = azimuth * M_PI / 180;
      const Vec normal{std::sin(t) * std::cos(a), std::sin(t) * std::sin(a), std::cos(t)};
      const Vec start{kDome * normal[0], kDome * normal[1], kDome * normal[2]};
      const auto [in, out] = ShellCrossings(*body, start, normal, 5.0);
      EXPECT_NEAR(DistanceTo(model.GetMesh(), in), 0.2, tolerance);
      EXPECT_NEAR(DistanceTo(model.GetMesh(), out), 2.2, tolerance);
    }
}

// f = 2 / 3: a voxel holds the distance between the images of its place and of the model under
// the stretch x -> f x, so the judge measures on the stretched dome: the shell starts at the
// offset there and ends at Q = (offset + the larger thickness) x f, along the normals and along x
// (where the real distance is offset / f for a face normal to x); at the top, across x, it runs
// from the offset to Q.
TEST_F(VolumeShellLevels, UnequalThicknessesStretchTheShellAlongX) {
  auto identity = vtkSmartPointer<vtkTransform>::New();
  xMeshLabel model(QStringLiteral("Dome"), 0, -1, vltest::DomeMesh(96, 48, kDome), false);
  const double up[3] = {0, 0, 1};
  model.SetUndercutDir(up);
  params.Offset = 0.2f;
  params.MaxThickness = 3.0f;
  params.PerimeterThickness = 2.0f;
  const double f = 2.0 / 3.0, q = 3.2 * f;
  auto body = Generate(model, DomeRing(model.GetMesh(), kDome, 70, 24, identity));
  ASSERT_TRUE(body);
  auto squeeze = vtkSmartPointer<vtkTransform>::New();
  squeeze->Scale(f, 1, 1);
  const vtkSmartPointer<vtkPolyData> stretched = Transformed(model.GetMesh(), squeeze);
  const auto stretchedDistance = [&](const Vec& p) { return DistanceTo(stretched, {p[0] * f, p[1], p[2]}); };
  const double tolerance = 1.5 * body->GetMaxSpacing();

  const auto [topIn, topOut] = ShellCrossings(*body, {0, 0, kDome}, {0, 0, 1}, 5.0);
  EXPECT_NEAR(topIn[2] - kDome, 0.2, tolerance);
  EXPECT_NEAR(topOut[2] - kDome, q, tolerance);
  for (const double polar : {10.0, 25.0}) {
    SCOPED_TRACE(polar);
    const double t = polar * M_PI / 180;
    const Vec start{kDome * std::sin(t), 0, kDome * std::cos(t)};
    for (const Vec& direction : {Vec{std::sin(t), 0, std::cos(t)}, Vec{1, 0, 0}}) {
      const auto [in, out] = ShellCrossings(*body, start, direction, 8.0);
      EXPECT_NEAR(stretchedDistance(in), 0.2, tolerance);
      EXPECT_NEAR(stretchedDistance(out), q, tolerance);
    }
  }
}

}  // namespace
