// xImplicitModeller's per-voxel mode: signed distances of closed meshes with outward normals
// against their analytic distance, through both closest-triangle searches (the centre search on a
// finely triangulated sphere, the cell-locator search on a coarse box) and with one or several
// threads (z slabs with clipped pieces).

#include "xImplicitModeller.h"

#include <gtest/gtest.h>

#include <vtkCubeSource.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace {

constexpr double kRadius = 10;
constexpr double kHalfEdge = 8;
constexpr double kReach = 3;  // the modeller's maximum distance, absolute

vtkSmartPointer<vtkPolyData> WithCellNormals(vtkAlgorithm* source) {
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(source->GetOutputPort());
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputConnection(triangles->GetOutputPort());
  normals->SplittingOff();
  normals->ComputeCellNormalsOn();
  normals->Update();
  vtkSmartPointer<vtkPolyData> mesh = normals->GetOutput();
  return mesh;
}

vtkSmartPointer<vtkPolyData> FineSphere() {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(kRadius);
  sphere->SetThetaResolution(180);
  sphere->SetPhiResolution(180);
  return WithCellNormals(sphere);
}

vtkSmartPointer<vtkPolyData> CoarseBox() {
  vtkNew<vtkCubeSource> cube;
  cube->SetXLength(2 * kHalfEdge);
  cube->SetYLength(2 * kHalfEdge);
  cube->SetZLength(2 * kHalfEdge);
  return WithCellNormals(cube);
}

double SphereDistance(const double x[3]) { return std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]) - kRadius; }

double BoxDistance(const double x[3]) {
  double outside = 0, inside = -1e300;
  for (int i = 0; i < 3; ++i) {
    const double q = std::fabs(x[i]) - kHalfEdge;
    outside += std::max(q, 0.0) * std::max(q, 0.0);
    inside = std::max(inside, q);
  }
  return inside > 0 ? std::sqrt(outside) : inside;
}

struct Case {
  std::string name;
  std::function<vtkSmartPointer<vtkPolyData>()> mesh;
  std::function<double(const double[3])> distance;
  double tolerance;  // the sphere's facets lie inside the true sphere
  int threads;
};

}  // namespace

TEST(ImplicitModeller, SignedDistancesMatchTheAnalyticDistanceWithinReach) {
  const Case cases[] = {
      {"sphere, centre search, 1 thread", FineSphere, SphereDistance, 0.01, 1},
      {"sphere, centre search, 4 threads", FineSphere, SphereDistance, 0.01, 4},
      {"box, cell-locator search, 1 thread", CoarseBox, BoxDistance, 1e-9, 1},
      {"box, cell-locator search, 5 threads", CoarseBox, BoxDistance, 1e-9, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vtkSmartPointer<vtkPolyData> mesh = c.mesh();
    const double cap = 1000;
    vtkNew<xImplicitModeller> modeller;
    modeller->SetSignedDistance(1);
    modeller->SetOutputScalarTypeToDouble();
    modeller->SetCapping(0);
    modeller->SetInputData(mesh);
    modeller->AdjustBoundsOff();
    modeller->SetModelBounds(-15, 15, -15, 15, -15, 15);
    modeller->SetProcessModeToPerVoxel();
    modeller->SetSampleDimensions(41, 41, 41);
    modeller->SetMaximumDistance(kReach / 30);
    modeller->SetCapValue(cap);
    modeller->SetNumberOfThreads(c.threads);
    modeller->Update();
    vtkImageData* out = modeller->GetOutput();
    vtkDataArray* values = out->GetPointData()->GetScalars();
    ASSERT_NE(values, nullptr);
    ASSERT_EQ(values->GetDataType(), VTK_DOUBLE);
    int checkedInside = 0, checkedOutside = 0, capped = 0;
    for (vtkIdType id = 0; id < out->GetNumberOfPoints(); ++id) {
      double x[3];
      out->GetPoint(id, x);
      const double expected = c.distance(x);
      const double got = values->GetComponent(id, 0);
      if (std::fabs(expected) < kReach - 0.05) {
        ASSERT_NEAR(got, expected, c.tolerance) << "at " << x[0] << ", " << x[1] << ", " << x[2];
        (expected < 0 ? checkedInside : checkedOutside)++;
      } else if (std::fabs(expected) > kReach + 0.05) {
        // Out of reach, also deep inside the closed mesh: the start value stays.
        ASSERT_EQ(got, cap) << "at " << x[0] << ", " << x[1] << ", " << x[2];
        ++capped;
      }
    }
    EXPECT_GT(checkedInside, 100);
    EXPECT_GT(checkedOutside, 100);
    EXPECT_GT(capped, 100);
  }
}

TEST(ImplicitModeller, UnsignedWhenTheSwitchIsOffAndSettersReportChanges) {
  vtkNew<xImplicitModeller> modeller;
  EXPECT_TRUE(modeller->IsA("vtkImplicitModeller"));
  EXPECT_EQ(modeller->GetSignedDistance(), 0);
  EXPECT_EQ(modeller->GetAuxiliaryFlag(), 1);
  const vtkMTimeType before = modeller->GetMTime();
  modeller->SetSignedDistance(0);
  EXPECT_EQ(modeller->GetMTime(), before);
  modeller->SetAuxiliaryFlag(2);
  EXPECT_GT(modeller->GetMTime(), before);

  vtkSmartPointer<vtkPolyData> mesh = FineSphere();
  modeller->SetOutputScalarTypeToDouble();
  modeller->SetCapping(0);
  modeller->SetInputData(mesh);
  modeller->AdjustBoundsOff();
  modeller->SetModelBounds(-15, 15, -15, 15, -15, 15);
  modeller->SetProcessModeToPerVoxel();
  modeller->SetSampleDimensions(31, 31, 31);
  modeller->SetMaximumDistance(kReach / 30);
  modeller->SetCapValue(1000);
  modeller->Update();
  vtkImageData* out = modeller->GetOutput();
  // (0, 0, 9) lies 1 inside the sphere: index (15, 15, 24) of the unit grid.
  const double inside = out->GetScalarComponentAsDouble(15, 15, 24, 0);
  EXPECT_NEAR(inside, 1.0, 0.01);
}
