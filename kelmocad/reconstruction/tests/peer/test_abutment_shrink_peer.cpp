// The shrink of a capsule judged by peers: every point lies ShrinkValue inside VTK's own capsule
// surface (vtkCapsuleSource measured by vtkImplicitPolyDataDistance), under the plane with Flat
// Top, and CGAL finds the shrunk body closed, outward oriented and free of self-intersections.
// With its lower boundary and cut volume the whole shrink (taper, cut, rounded band) stays at
// least ShrinkValue inside above the band, under the plane, and free of self-intersections, its
// one rim the boundary (vtkFeatureEdges).
#include "../../../core/tests/CADRuntimeFixture.h"
#include "../CapsuleShrinkFixture.h"
#include "TestSupport.h"
#include "xAbutmentShrink.h"
#include "xCgalMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>

#include <vtkCapsuleSource.h>
#include <vtkFeatureEdges.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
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
  const vltest::CgalMesh cgal = vltest::ToCgalMesh(mesh);
  EXPECT_FALSE(CGAL::Polygon_mesh_processing::does_self_intersect(cgal));
  vtkNew<vtkFeatureEdges> rims;
  rims->SetInputData(mesh);
  rims->BoundaryEdgesOn();
  rims->NonManifoldEdgesOn();
  rims->FeatureEdgesOff();
  rims->ManifoldEdgesOff();
  rims->Update();
  ASSERT_GT(rims->GetOutput()->GetNumberOfPoints(), 0);
  for (vtkIdType i = 0; i < rims->GetOutput()->GetNumberOfPoints(); ++i) {
    double p[3];
    rims->GetOutput()->GetPoint(i, p);
    ASSERT_NEAR(p[0], capsule::kMarginX, 1e-4) << "the only rim is the stored boundary";
    ASSERT_NEAR(std::hypot(p[1], p[2]), capsule::kRadius, 0.01);
  }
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
    const vltest::CgalMesh cgal = vltest::ToCgalMesh(mesh);
    EXPECT_TRUE(CGAL::is_closed(cgal));
    EXPECT_TRUE(CGAL::Polygon_mesh_processing::is_outward_oriented(cgal));
    EXPECT_FALSE(CGAL::Polygon_mesh_processing::does_self_intersect(cgal));
  }
}
