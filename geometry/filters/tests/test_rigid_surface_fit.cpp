// The rigid surface fit: its sampling stride, its cost on one mesh and on none, the placement
// of zero parameters, an empty mesh left out, and the recovery of a small known pose of a few
// sphere patches on the whole sphere, run side by side on pool slots.
#include "vtkCellLocator2.h"
#include "xPolyData.h"
#include "xRigidSurfaceFit.h"

#include <gtest/gtest.h>

#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPoints.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <cmath>

namespace {

vtkSmartPointer<xPolyData> Copy(vtkPolyData* mesh) {
  auto out = vtkSmartPointer<xPolyData>::New();
  out->DeepCopy(mesh);
  return out;
}

// The plane z = 0 of 20 x 20 units, triangulated.
vtkSmartPointer<xPolyData> Plane() {
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(-10, -10, 0);
  plane->SetPoint1(10, -10, 0);
  plane->SetPoint2(-10, 10, 0);
  plane->SetResolution(10, 10);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(plane->GetOutputPort());
  triangles->Update();
  return Copy(triangles->GetOutput());
}

vtkSmartPointer<vtkPolyData> PointsAt(const std::vector<std::array<double, 3>>& xyz) {
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  for (const auto& p : xyz) points->InsertNextPoint(p.data());
  mesh->SetPoints(points);
  return mesh;
}

// A triangulated sphere of radius 10 about the origin.
vtkSmartPointer<xPolyData> Sphere(int resolution) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(10);
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(sphere->GetOutputPort());
  triangles->Update();
  return Copy(triangles->GetOutput());
}

vtkSmartPointer<vtkCellLocator2> Locator(vtkPolyData* mesh) {
  auto locator = vtkSmartPointer<vtkCellLocator2>::New();
  locator->SetDataSet(mesh);
  locator->BuildLocator();
  return locator;
}

}  // namespace

TEST(RigidSurfaceFit, SamplesEvenlyUpToTheLimit) {
  const std::vector<std::int64_t> of25 = xRigidSurfaceFit::SampleIndices(25, 10);
  ASSERT_EQ(of25.size(), 10u);
  for (size_t i = 0; i < of25.size(); ++i) EXPECT_EQ(of25[i], std::int64_t(2 * i));
  EXPECT_EQ(xRigidSurfaceFit::SampleIndices(7, 10), (std::vector<std::int64_t>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(xRigidSurfaceFit::SampleIndices(0, 10).empty());
}

TEST(RigidSurfaceFit, CostOfOneMeshNoneAndAnEmptyOne) {
  auto plane = Plane();
  auto locator = Locator(plane);
  const double centre[3] = {0, 0, 0};
  // Two points at heights 1 and 3: m = (1 + 9) / 2 = 5; one mesh gives (m + 1) w m.
  auto lifted = PointsAt({{0, 0, 1}, {2, 2, 3}});
  xRigidSurfaceFit one({{lifted, 2.f}}, centre, plane, locator);
  one.Cost();
  EXPECT_NEAR(one.GetCost(), 6.0 * 2.0 * 5.0, 1e-9);
  // An empty mesh is left out: the cost is the one mesh's.
  xRigidSurfaceFit withEmpty({{lifted, 2.f}, {vtkSmartPointer<vtkPolyData>::New(), 10.f}}, centre, plane, locator);
  withEmpty.Cost();
  EXPECT_NEAR(withEmpty.GetCost(), 60.0, 1e-9);
  // Without meshes: cost 0, and the run leaves the parameters (the placement) at identity.
  xRigidSurfaceFit none({}, centre, plane, locator);
  none.Run(0);
  EXPECT_EQ(none.GetCost(), 0.0);
  vtkNew<vtkTransform> result;
  none.GetTransform(result);
  vtkNew<vtkMatrix4x4> identity;
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(result->GetMatrix()->GetElement(i / 4, i % 4), identity->GetElement(i / 4, i % 4), 1e-12);
}

TEST(RigidSurfaceFit, ZeroParametersGiveTheInitialTransformAndTheCentreFollowsIt) {
  auto plane = Plane();
  auto locator = Locator(plane);
  const double centre[3] = {1, 2, 3};
  xRigidSurfaceFit fit({}, centre, plane, locator);
  vtkNew<vtkTransform> start;
  start->Translate(5, 0, 0);
  start->RotateZ(30);
  fit.SetInitialTransform(start);
  double mapped[3];
  start->TransformPoint(centre, mapped);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(fit.GetCentre()[k], mapped[k], 1e-12);
  vtkNew<vtkTransform> placed;
  fit.GetTransform(placed);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(placed->GetMatrix()->GetElement(i / 4, i % 4), start->GetMatrix()->GetElement(i / 4, i % 4), 1e-12);
  // One unit of rotX turns 45 degrees about X through the centre, one of transX moves 3 mm.
  const double p[6] = {1, 0, 0, 1, 0, 0};
  fit.Placement(p, placed);
  const double probe[3] = {0, 0, 0};
  double expected[3], got[3];
  vtkNew<vtkTransform> manual;
  manual->PostMultiply();
  manual->Concatenate(start->GetMatrix());
  manual->Translate(-mapped[0], -mapped[1], -mapped[2]);
  manual->RotateX(45);
  manual->Translate(mapped[0] + 3, mapped[1], mapped[2]);
  manual->TransformPoint(probe, expected);
  placed->TransformPoint(probe, got);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], expected[k], 1e-9);
}

TEST(RigidSurfaceFitThreads, ParallelFitsOnPoolSlotsRecoverAKnownPose) {
  auto target = Sphere(60);
  auto locator = Locator(target);
  // Three patches of the sphere moved off it; rotations about the centre keep them on the sphere,
  // so only the translation is judged here (the femur peer test judges rotations).
  vtkNew<vtkTransform> moved;
  moved->Translate(1.0, -0.5, 0.4);
  xRigidSurfaceFit::WeightedMeshes patches;
  for (const std::array<double, 3>& seed : std::vector<std::array<double, 3>>{{10, 0, 0}, {0, 10, 0}, {0, 0, 10}}) {
    std::vector<std::array<double, 3>> near;
    for (vtkIdType i = 0; i < target->GetNumberOfPoints(); ++i) {
      double p[3];
      target->GetPoint(i, p);
      const double d2 = (p[0] - seed[0]) * (p[0] - seed[0]) + (p[1] - seed[1]) * (p[1] - seed[1]) + (p[2] - seed[2]) * (p[2] - seed[2]);
      if (d2 < 16) {
        double q[3];
        moved->TransformPoint(p, q);
        near.push_back({q[0], q[1], q[2]});
      }
    }
    patches.emplace_back(PointsAt(near), patches.empty() ? 10.f : 1.f);
  }
  const double centre[3] = {0, 0, 0};
  std::vector<std::unique_ptr<xRigidSurfaceFit>> fits;
  std::vector<xRigidSurfaceFit*> raw;
  for (int i = 0; i < 4; ++i) {
    fits.push_back(std::make_unique<xRigidSurfaceFit>(patches, centre, target, locator));
    fits.back()->SetSamplesPerMesh(50);
    raw.push_back(fits.back().get());
  }
  RunRigidSurfaceFits(raw);
  for (const auto& fit : fits) {
    vtkNew<vtkTransform> result;
    fit->GetTransform(result);
    EXPECT_LT(fit->GetCost(), 1e-3);
    // The moved sphere's centre goes back onto the target's.
    const double movedCentre[3] = {1.0, -0.5, 0.4};
    double back[3];
    result->TransformPoint(movedCentre, back);
    EXPECT_LT(std::sqrt(vtkMath::Dot(back, back)), 0.05);
  }
}

TEST(RigidSurfaceFitThreads, ParallelQueriesGiveTheSerialFitExactly) {
  auto target = Sphere(80);
  auto locator = Locator(target);
  // Two caps of the sphere, turned and shifted off it, sampled 100 points each: enough queries
  // per cost for them to be spread over the workers.
  vtkNew<vtkTransform> moved;
  moved->Translate(0.8, 0.3, -0.6);
  moved->RotateY(8);
  xRigidSurfaceFit::WeightedMeshes caps;
  for (const double z : {9.0, -9.0}) {
    std::vector<std::array<double, 3>> cap;
    for (vtkIdType i = 0; i < target->GetNumberOfPoints(); ++i) {
      double p[3], q[3];
      target->GetPoint(i, p);
      if (z > 0 ? p[2] < z - 3 : p[2] > z + 3) continue;
      moved->TransformPoint(p, q);
      cap.push_back({q[0], q[1], q[2]});
    }
    ASSERT_GT(cap.size(), 200u);
    caps.emplace_back(PointsAt(cap), z > 0 ? 10.f : 1.f);
  }
  const double centre[3] = {0, 0, 0};
  xRigidSurfaceFit serial(caps, centre, target, locator), parallel(caps, centre, target, locator);
  for (xRigidSurfaceFit* fit : {&serial, &parallel}) fit->SetSamplesPerMesh(100);
  parallel.SetParallelQueries(true);
  serial.Run(0);
  parallel.Run(0);
  EXPECT_LT(serial.GetCost(), 1e-2);
  EXPECT_EQ(parallel.GetCost(), serial.GetCost());
  vtkNew<vtkTransform> a, b;
  serial.GetTransform(a);
  parallel.GetTransform(b);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(b->GetMatrix()->GetElement(i / 4, i % 4), a->GetMatrix()->GetElement(i / 4, i % 4));
}
