// Points carried onto a mesh along rays from a centre: hits land on the sphere at its radius,
// rays that miss are dropped in order, no hit keeps the result, and only refinement touches the
// mesh's normals.

#include "xRadialProjection.h"

#include <gtest/gtest.h>

#include <vtkCellData.h>
#include <vtkPointData.h>
#include <vtkClipPolyData.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>

#include <cmath>

namespace {

vtkSmartPointer<vtkPolyData> RadialSphere(double radius, bool upperHalfOnly) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(radius);
  sphere->SetThetaResolution(96);
  sphere->SetPhiResolution(96);
  sphere->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  if (!upperHalfOnly) {
    mesh->DeepCopy(sphere->GetOutput());
  } else {
    vtkNew<vtkPlane> plane;
    plane->SetNormal(0, 0, 1);
    vtkNew<vtkClipPolyData> clip;
    clip->SetInputConnection(sphere->GetOutputPort());
    clip->SetClipFunction(plane);
    clip->Update();
    mesh->DeepCopy(clip->GetOutput());
  }
  mesh->GetPointData()->SetNormals(nullptr);
  return mesh;
}

// A tilted ring of n points of radius 1 about the origin, z = 0.3 sin(angle).
vtkSmartPointer<vtkPoints> Ring(int n) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    points->InsertNextPoint(std::cos(a), std::sin(a), 0.3 * std::sin(a) + 0.2);
  }
  return points;
}

double Norm(const double p[3]) { return std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]); }

}  // namespace

TEST(ProjectPointsRadially, HitsLandOnTheSphereAndMissesAreDropped) {
  const double R = 4;
  struct Case {
    const char* name;
    bool halfSphere;
    int refinePasses;
  };
  for (const Case& c : {Case{"whole, no refinement", false, 0}, Case{"whole, refined", false, 5},
                        Case{"upper half", true, 3}}) {
    SCOPED_TRACE(c.name);
    vtkSmartPointer<vtkPolyData> mesh = RadialSphere(R, c.halfSphere);
    vtkSmartPointer<vtkPoints> source = Ring(64);
    vtkNew<vtkPoints> result;
    const double centre[3] = {0, 0, 0};
    ProjectPointsRadially(source, mesh, result, c.refinePasses, centre, nullptr);
    // The half sphere has no surface below z = 0: the ring's low points see nothing.
    vtkIdType expected = 0;
    for (vtkIdType i = 0; i < source->GetNumberOfPoints(); ++i) expected += c.halfSphere ? (source->GetPoint(i)[2] > 0.01) : 1;
    if (c.halfSphere) {
      EXPECT_LT(result->GetNumberOfPoints(), source->GetNumberOfPoints());
      EXPECT_NEAR(static_cast<double>(result->GetNumberOfPoints()), static_cast<double>(expected), 2);
    } else {
      EXPECT_EQ(result->GetNumberOfPoints(), source->GetNumberOfPoints());
    }
    // On the faceted sphere (within its sagitta) and in the ring's order: each hit near the
    // direction of the next kept source point, never behind it.
    double previousAngle = 0;
    for (vtkIdType i = 0; i < result->GetNumberOfPoints(); ++i) {
      double p[3];
      result->GetPoint(i, p);
      EXPECT_NEAR(Norm(p), R, R * (1 - std::cos(M_PI / 96)) * 2 + 1e-4);
      const double angle = std::atan2(p[1], p[0]);
      if (i > 0) {
        EXPECT_GT(std::remainder(angle - previousAngle, 2 * M_PI), 0);
      }
      previousAngle = angle;
    }
    EXPECT_EQ(mesh->GetCellData()->GetNormals() != nullptr, c.refinePasses > 0);
  }
}

TEST(ProjectPointsRadially, NoHitKeepsTheResult) {
  vtkSmartPointer<vtkPolyData> mesh = RadialSphere(4, true);
  auto below = vtkSmartPointer<vtkPoints>::New();
  below->SetDataTypeToFloat();
  below->InsertNextPoint(1, 0, -1);
  below->InsertNextPoint(0, 1, -1);
  vtkNew<vtkPoints> result;
  result->InsertNextPoint(7, 8, 9);
  ProjectPointsRadially(below, mesh, result, 2, nullptr, nullptr);
  ASSERT_EQ(result->GetNumberOfPoints(), 1);
  EXPECT_EQ(result->GetPoint(0)[0], 7);
}
