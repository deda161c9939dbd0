// Plane sections and intersection curves of meshes: a sphere's sections are closed circles of
// the right radius, disjoint or empty operands give empty curves.

#include "xMeshSections.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>

#include <cmath>

namespace {

// The poles lie on the z axis and the cutting planes below are normal to y, so the plane at height
// 0 passes through both poles and along existing mesh edges, while the other heights cut across
// triangles.
vtkSmartPointer<vtkPolyData> SectionSphere(double radius, double x, int resolution) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(radius);
  sphere->SetCenter(x, 0, 0);
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  sphere->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(sphere->GetOutput());
  return mesh;
}

// The faceted sphere lies between the inscribed and the true radius.
double Sagitta(double radius, int resolution) { return radius * (1 - std::cos(M_PI / resolution)) * 2; }

}  // namespace

TEST(SliceMeshWithPlane, ASphereCutAtHeightIsOneClosedCircle) {
  const double R = 2;
  const int resolution = 96;
  vtkSmartPointer<vtkPolyData> sphere = SectionSphere(R, 0, resolution);
  for (double h : {0.0, 0.7, -1.5}) {
    SCOPED_TRACE(h);
    vtkNew<vtkPlane> plane;
    plane->SetOrigin(0, h, 0);
    plane->SetNormal(0.0, 1.0, 0.0);
    vtkNew<vtkPolyData> out;
    SliceMeshWithPlane(sphere, plane, out);
    // A single line cell means that the pieces cut from the separate triangles were joined into
    // one polyline; its closure shows in the first id being repeated at the end.
    ASSERT_EQ(out->GetNumberOfLines(), 1);
    EXPECT_EQ(out->GetNumberOfPolys(), 0);
    vtkNew<vtkIdList> ids;
    out->GetLines()->InitTraversal();
    out->GetLines()->GetNextCell(ids);
    ASSERT_GT(ids->GetNumberOfIds(), 20);
    EXPECT_EQ(ids->GetId(0), ids->GetId(ids->GetNumberOfIds() - 1)) << "closed";
    const double r = std::sqrt(R * R - h * h);
    for (vtkIdType i = 0; i < out->GetNumberOfPoints(); ++i) {
      double p[3];
      out->GetPoint(i, p);
      EXPECT_NEAR(p[1], h, 1e-6);
      // A radial error of the facets grows by R / r when measured within the plane. At h = -1.5, r
      // is 1.323 and the tolerance rises from 0.0021 to about 0.0032.
      EXPECT_NEAR(std::hypot(p[0], p[2]), r, Sagitta(R, resolution) * R / r + 1e-6);
    }
  }
  vtkNew<vtkPlane> missing;
  // Height 3 lies outside the radius of 2, so the plane misses the sphere.
  missing->SetOrigin(0, 3, 0);
  missing->SetNormal(0.0, 1.0, 0.0);
  vtkNew<vtkPolyData> none;
  SliceMeshWithPlane(sphere, missing, none);
  EXPECT_EQ(none->GetNumberOfLines(), 0);
}

TEST(ComputeIntersectionCurve, TwoSpheresCrossInACircleAndApartInNothing) {
  // Unit spheres at x = 0 and x = 1 cross in the circle x = 0.5 of radius sqrt(0.75).
  vtkSmartPointer<vtkPolyData> a = SectionSphere(1, 0, 64), b = SectionSphere(1, 1, 64);
  vtkNew<vtkPolyData> out;
  ComputeIntersectionCurve(a, b, out);
  // The curve may come in several pieces, so only its presence and the position of its points are
  // checked.
  ASSERT_GE(out->GetNumberOfLines(), 1);
  ASSERT_GT(out->GetNumberOfPoints(), 20);
  for (vtkIdType i = 0; i < out->GetNumberOfPoints(); ++i) {
    double p[3];
    out->GetPoint(i, p);
    EXPECT_NEAR(p[0], 0.5, 0.01);
    EXPECT_NEAR(std::hypot(p[1], p[2]), std::sqrt(0.75), 0.01);
  }

  vtkNew<vtkPolyData> apart;
  // The output starts with the previous curve, so the zero counts below prove that old contents
  // are cleared, not merely that nothing was added.
  apart->DeepCopy(out);
  ComputeIntersectionCurve(a, SectionSphere(1, 5, 32), apart);
  EXPECT_EQ(apart->GetNumberOfPoints(), 0);
  EXPECT_EQ(apart->GetNumberOfCells(), 0);

  vtkNew<vtkPolyData> empty, withEmpty;
  withEmpty->DeepCopy(out);
  // An empty operand has to clear a filled output in the same way.
  ComputeIntersectionCurve(a, empty, withEmpty);
  EXPECT_EQ(withEmpty->GetNumberOfPoints(), 0);
  EXPECT_EQ(withEmpty->GetNumberOfCells(), 0);
}
