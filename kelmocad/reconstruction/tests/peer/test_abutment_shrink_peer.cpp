// The shrink of a capsule judged by peers: every point lies ShrinkValue inside VTK's own capsule
// surface (vtkCapsuleSource measured by vtkImplicitPolyDataDistance), under the plane with Flat
// Top, and CGAL finds the shrunk body closed, outward oriented and free of self-intersections.
// With its lower boundary and cut volume the whole shrink (taper, cut, rounded band) stays at
// least ShrinkValue inside above the band, under the plane, and free of self-intersections, its
// one rim the boundary (vtkFeatureEdges).  Such an open shrink united with a minimal-thickness
// body that crosses its side keeps its rim, and closed over it admesh finds one clean part
// holding both (vtkMassProperties).
#include "../../../core/tests/CADRuntimeFixture.h"
#include "../CapsuleShrinkFixture.h"
#include "AdmeshReport.h"
#include "TestSupport.h"
#include "xCrownBottom.h"
#include "xDocument.h"
#include "xMeshLabel.h"
#include "xRimFans.h"
#include "xAbutmentShrink.h"
#include "xCgalJudges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <vtkCapsuleSource.h>
#include <vtkFeatureEdges.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTriangleFilter.h>

namespace {

// VTK's capsule along the shrink's x axis, as a distance judge.
vtkSmartPointer<vtkImplicitPolyDataDistance> CapsuleDistance() {
  vtkNew<vtkCapsuleSource> source;
  source->SetRadius(capsule::kRadius);
  source->SetCylinderLength(2 * capsule::kHalf);
  source->SetThetaResolution(96);
  source->SetPhiResolution(96);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(source->GetOutputPort());
  triangles->Update();
  vtkNew<vtkTransform> turn;
  turn->RotateZ(90);
  auto surface = vtkSmartPointer<vtkPolyData>::New();
  surface->DeepCopy(triangles->GetOutput());
  vtkNew<vtkPoints> turned;
  turn->TransformPoints(surface->GetPoints(), turned);
  surface->SetPoints(turned);
  auto distance = vtkSmartPointer<vtkImplicitPolyDataDistance>::New();
  distance->SetInput(surface);
  return distance;
}

// The rim points (boundary and non-manifold edges) of a mesh.
vtkSmartPointer<vtkPolyData> Rims(vtkPolyData* mesh) {
  vtkNew<vtkFeatureEdges> rims;
  rims->SetInputData(mesh);
  rims->BoundaryEdgesOn();
  rims->NonManifoldEdgesOn();
  rims->FeatureEdgesOff();
  rims->ManifoldEdgesOff();
  rims->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->DeepCopy(rims->GetOutput());
  return out;
}

// Every rim point on the stored boundary, the capsule's ring at x = kMarginX.
void ExpectOnTheBoundary(vtkPolyData* rims) {
  for (vtkIdType i = 0; i < rims->GetNumberOfPoints(); ++i) {
    double p[3];
    rims->GetPoint(i, p);
    ASSERT_NEAR(p[0], capsule::kMarginX, 1e-4) << "the only rim is the stored boundary, point " << i;
    ASSERT_NEAR(std::hypot(p[1], p[2]), capsule::kRadius, 0.01) << "point " << i;
  }
}

double Volume(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetVolume();
}

}  // namespace

TEST(AbutmentShrinkPeer, TheWholeShrinkStaysInsideUnderThePlaneAndEndsOnItsBoundary) {
  vltest::App();
  CADRuntimeFixture runtime;
  vtkSmartPointer<vtkImplicitPolyDataDistance> distance = CapsuleDistance();
  xAbutmentShrink shrink;
  capsule::FillVolume(shrink.GetShrinkVolume());
  capsule::FillCutVolume(shrink.GetCutVolume());
  capsule::FillBottomBoundary(shrink.GetBottomBoundaryEdges());
  vtkNew<vtkTransform> plane;
  plane->Translate(-2.5, 0, 0);
  shrink.SetTransform(plane, xAbutmentShrink::kPlaneTransform);
  AbutmentShrinkValues values;
  values.ShrinkValue = 0.6f;
  values.FlatTop = true;
  ASSERT_TRUE(shrink.ApplyShrink(values));
  vtkPolyData* mesh = shrink.GetWorkMesh();
  ASSERT_GT(mesh->GetNumberOfPolys(), 500);
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    ASSERT_GE(p[0], -2.6) << "under the plane, point " << i;
    ASSERT_LE(p[0], capsule::kMarginX + 1e-4) << "not beyond the boundary, point " << i;
    // Above the band (which starts at the cut, x = 1.5) the taper only takes more away.
    if (p[0] < 1.45) {
      ASSERT_LT(distance->EvaluateFunction(p), -0.6 + 0.1) << "point " << i;
    }
  }
  const vltest::CgalMesh cgal = cgaljudge::ToMesh(mesh);
  EXPECT_FALSE(cgaljudge::DoesSelfIntersect(cgal));
  const vtkSmartPointer<vtkPolyData> rims = Rims(mesh);
  ASSERT_GT(rims->GetNumberOfPoints(), 0);
  ExpectOnTheBoundary(rims);
}

TEST(AbutmentShrinkPeer, ACapsuleShrinksInsideUnderThePlaneWithoutSelfIntersection) {
  vltest::App();
  CADRuntimeFixture runtime;
  // VTK's capsule stands along y: turned onto the x axis of the shrink's frame.
  vtkNew<vtkCapsuleSource> source;
  source->SetRadius(capsule::kRadius);
  source->SetCylinderLength(2 * capsule::kHalf);
  source->SetThetaResolution(96);
  source->SetPhiResolution(96);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(source->GetOutputPort());
  triangles->Update();
  vtkNew<vtkTransform> turn;
  turn->RotateZ(90);
  vtkNew<vtkPolyData> surface;
  surface->DeepCopy(triangles->GetOutput());
  vtkNew<vtkPoints> turned;
  turn->TransformPoints(surface->GetPoints(), turned);
  surface->SetPoints(turned);
  vtkNew<vtkImplicitPolyDataDistance> distance;
  distance->SetInput(surface);

  for (const bool flat : {false, true}) {
    SCOPED_TRACE(flat);
    xAbutmentShrink shrink;
    capsule::FillVolume(shrink.GetShrinkVolume());
    vtkNew<vtkTransform> plane;
    plane->Translate(-2.5, 0, 0);
    shrink.SetTransform(plane, xAbutmentShrink::kPlaneTransform);
    AbutmentShrinkValues values;
    values.ShrinkValue = 0.6f;
    values.FlatTop = flat;
    ASSERT_TRUE(shrink.ApplyShrink(values));
    vtkPolyData* mesh = shrink.GetWorkMesh();
    double lowest = 1e9;
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
      double p[3];
      mesh->GetPoint(i, p);
      lowest = std::min(lowest, p[0]);
      if (!flat || p[0] > -1.85) {  // beyond the rounded edge (TopRadius 0.5)
        ASSERT_NEAR(distance->EvaluateFunction(p), -0.6, 0.1) << "point " << i;
      }
    }
    if (flat) {
      EXPECT_NEAR(lowest, -2.5, 0.1);
    }
    const vltest::CgalMesh cgal = cgaljudge::ToMesh(mesh);
    EXPECT_TRUE(cgaljudge::IsClosed(cgal));
    EXPECT_TRUE(cgaljudge::IsOutwardOriented(cgal));
    EXPECT_FALSE(cgaljudge::DoesSelfIntersect(cgal));
  }
}

TEST(AbutmentShrinkPeer, AnOpenShrinkUnitedWithTheMinimalThicknessKeepsItsRim) {
  vltest::App();
  CADRuntimeFixture runtime;
  xCrownBottom bottom(nullptr, 0.05f);
  xAbutmentShrink shrink(&bottom, nullptr);
  capsule::FillVolume(shrink.GetShrinkVolume());
  capsule::FillCutVolume(shrink.GetCutVolume());
  capsule::FillBottomBoundary(shrink.GetBottomBoundaryEdges());
  AbutmentShrinkValues values;
  values.ShrinkValue = 0.6f;
  ASSERT_TRUE(shrink.ApplyShrink(values));
  vtkNew<vtkPolyData> body;
  body->DeepCopy(shrink.GetWorkMesh());
  const vtkSmartPointer<vtkPolyData> rim = Rims(body);
  ASSERT_GT(rim->GetNumberOfPoints(), 20) << "the shrink is open along its boundary";

  // A ball standing half out of the side, well above the rim, as the minimal thickness.
  vtkNew<vtkSphereSource> ball;
  ball->SetCenter(-1, 2.4, 0);
  ball->SetRadius(1.0);
  ball->SetThetaResolution(40);
  ball->SetPhiResolution(40);
  ball->Update();
  vtkNew<vtkPolyData> thicknessMesh;
  thicknessMesh->DeepCopy(ball->GetOutput());
  auto merged = std::make_shared<xMeshLabel>(QString("merged"), 5, 40, body, false);
  auto screw = std::make_shared<xMeshLabel>(QString("screw"), 63, 41, body, false);
  auto thickness = std::make_shared<xMeshLabel>(QString("thickness"), 4, 42, thicknessMesh, false);
  runtime.document->GetObjects() = {merged, screw, thickness};
  bottom.SetMergedId(40);
  bottom.MinimalThicknessId = 42;
  shrink.SetScrewAccessId(41);
  const std::shared_ptr<xMeshLabel> result = shrink.CreateResultLabel();
  ASSERT_NE(result, nullptr);
  vtkNew<vtkPolyData> united;
  result->GetWorldMesh(united);

  // The rim is the body's, point for point.
  const vtkSmartPointer<vtkPolyData> kept = Rims(united);
  ASSERT_EQ(kept->GetNumberOfPoints(), rim->GetNumberOfPoints());
  ExpectOnTheBoundary(kept);
  double b[6];
  united->GetBounds(b);
  EXPECT_NEAR(b[3], 3.4, 0.02) << "the ball's far side is part of it";

  // Closed over the rim: one clean part, more than the body and less than body and ball apart.
  vtkNew<vtkPolyData> closedBody, closedUnion;
  CloseRimsWithFans(body, closedBody);
  CloseRimsWithFans(united, closedUnion);
  const vltest::AdmeshReport admesh = vltest::RunAdmesh(closedUnion);
  ASSERT_TRUE(admesh.ran) << admesh.text;
  EXPECT_TRUE(admesh.NothingToMend()) << admesh.text;
  EXPECT_EQ(admesh.parts, 1) << admesh.text;
  const double bodyVolume = Volume(closedBody), ballVolume = Volume(thicknessMesh);
  EXPECT_GT(admesh.volume, bodyVolume + 0.3 * ballVolume);
  EXPECT_LT(admesh.volume, bodyVolume + 0.7 * ballVolume);
}
