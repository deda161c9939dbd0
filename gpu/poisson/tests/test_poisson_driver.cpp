// The Poisson driver's own rules: the default depth table, the record written back, the variant
// and input checks with what they leave of the output, the normals it computes or keeps, the
// facing, one mesh as input and output, and the loop cut reaching it through the installed runner.

#include "xCutSelection.h"
#include "xPoissonParams.h"
#include "xPoissonReconstruct.h"
#include "xPoissonRunner.h"
#include "xSignedVolume.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkFloatArray.h>
#include <vtkMassProperties.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPlaneSource.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <cmath>

namespace {

vtkSmartPointer<vtkPolyData> SphereMesh(double radius, int resolution = 40) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(radius);
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  sphere->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(sphere->GetOutput());
  return mesh;
}

// The sphere's points alone, each with the normal sign * p / |p|.
vtkSmartPointer<vtkPolyData> SpherePoints(double radius, double sign) {
  auto sphere = SphereMesh(radius);
  auto cloud = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  vtkNew<vtkFloatArray> normals;
  normals->SetNumberOfComponents(3);
  for (vtkIdType i = 0; i < sphere->GetNumberOfPoints(); ++i) {
    double p[3];
    sphere->GetPoint(i, p);
    points->InsertNextPoint(p);
    const double n = vtkMath::Norm(p);
    normals->InsertNextTuple3(sign * p[0] / n, sign * p[1] / n, sign * p[2] / n);
  }
  cloud->SetPoints(points);
  cloud->GetPointData()->SetNormals(normals);
  return cloud;
}

vtkSmartPointer<vtkPolyData> Marker() {
  auto marked = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> point;
  point->InsertNextPoint(1, 2, 3);
  marked->SetPoints(point);
  return marked;
}

}  // namespace

TEST(PoissonDriver, DefaultDepthFollowsThePointCount) {
  struct Row {
    long long points;
    int depth, kernelDepth;
  };
  const Row rows[] = {{0, 1, 0},   {15, 1, 0},   {16, 2, 0},   {80, 2, 0},    {81, 3, 0},  {255, 3, 0},
                      {256, 4, 1}, {624, 4, 1},  {625, 5, 2},  {1295, 5, 2},  {1296, 6, 3}, {5000000, 6, 3}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.points);
    const xPoissonParams params = DefaultPoissonParams(row.points);
    EXPECT_EQ(params.Depth, row.depth);
    EXPECT_EQ(params.KernelDepth, row.kernelDepth);
    EXPECT_TRUE(params.KernelDepthSet);
    EXPECT_EQ(params.Degree, 2);
    EXPECT_EQ(params.BoundaryType, 3);
    EXPECT_FLOAT_EQ(params.Scale, 1.1f);
  }
}

TEST(PoissonDriver, TheSolveDepthIsWrittenBackUnlessSet) {
  auto cloud = SpherePoints(3, 1);
  vtkNew<vtkPolyData> out;
  xPoissonParams params;
  params.Depth = 7;
  ASSERT_TRUE(PoissonReconstruct(cloud, params, out));
  EXPECT_EQ(params.MaxSolveDepth, 7);
  params.MaxSolveDepthSet = true;
  params.MaxSolveDepth = 3;
  ASSERT_TRUE(PoissonReconstruct(cloud, params, out));
  EXPECT_EQ(params.MaxSolveDepth, 3);
}

TEST(PoissonDriver, WhatEachRefusalLeavesOfTheOutput) {
  struct Row {
    const char* name;
    int degree, boundary;
    bool pointsCoincide, normalsZero, normalsMissing;
    bool emptied;  // else untouched
    bool pointsCoplanar = false;
  };
  const Row rows[] = {
      {"degree 0", 0, 3, false, false, false, false},   {"degree 5", 5, 3, false, false, false, false},
      {"boundary 0", 2, 0, false, false, false, false}, {"boundary 4", 2, 4, false, false, false, false},
      {"no normals", 2, 3, false, false, true, false},  {"coincident points", 2, 3, true, false, false, true},
      {"zero normals", 2, 3, false, true, false, true},
      // A margin traced on a flat shoulder: no tetrahedron spans the points.
      {"coplanar points", 2, 3, false, false, false, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto cloud = SpherePoints(3, 1);
    if (row.pointsCoincide)
      for (vtkIdType i = 0; i < cloud->GetNumberOfPoints(); ++i) cloud->GetPoints()->SetPoint(i, 1, 1, 1);
    if (row.pointsCoplanar)
      for (vtkIdType i = 0; i < cloud->GetNumberOfPoints(); ++i) {
        double p[3];
        cloud->GetPoint(i, p);
        cloud->GetPoints()->SetPoint(i, p[0], p[1], 0.5);
        cloud->GetPointData()->GetNormals()->SetTuple3(i, 0, 0, 1);
      }
    if (row.normalsZero)
      for (vtkIdType i = 0; i < cloud->GetNumberOfPoints(); ++i) cloud->GetPointData()->GetNormals()->SetTuple3(i, 0, 0, 0);
    if (row.normalsMissing) cloud->GetPointData()->SetNormals(nullptr);
    auto out = Marker();
    xPoissonParams params;
    params.Degree = row.degree;
    params.BoundaryType = row.boundary;
    EXPECT_FALSE(PoissonReconstruct(cloud, params, out));
    EXPECT_EQ(out->GetNumberOfPoints(), row.emptied ? 0 : 1);
  }
  auto out = Marker();
  xPoissonParams params;
  EXPECT_FALSE(PoissonReconstruct(nullptr, params, out));
  EXPECT_EQ(out->GetNumberOfPoints(), 1);
}

TEST(PoissonDriver, AMeshGetsItsOwnNormalsAPointSetKeepsItsCallers) {
  // A mesh whose point normals all point inwards, without cell normals: both are recomputed from
  // its triangles, so the surface faces out.  The same points without triangles keep the inward
  // normals, and the surface faces in.  A rejected variant still computes the mesh's normals.
  auto mesh = SphereMesh(3);
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double n[3];
    mesh->GetPointData()->GetNormals()->GetTuple(i, n);
    mesh->GetPointData()->GetNormals()->SetTuple3(i, -n[0], -n[1], -n[2]);
  }
  ASSERT_EQ(mesh->GetCellData()->GetNormals(), nullptr);
  vtkNew<vtkPolyData> out;
  xPoissonParams params;
  ASSERT_TRUE(PoissonReconstruct(mesh, params, out));
  EXPECT_NE(mesh->GetCellData()->GetNormals(), nullptr);
  double n0[3], p0[3];
  mesh->GetPoint(0, p0);
  mesh->GetPointData()->GetNormals()->GetTuple(0, n0);
  EXPECT_GT(vtkMath::Dot(n0, p0), 0) << "the inward normals were replaced";
  const double sphere = 4.0 / 3.0 * vtkMath::Pi() * 27;
  EXPECT_NEAR(SignedVolume(out), sphere, 0.05 * sphere);

  auto inward = SpherePoints(3, -1);
  ASSERT_TRUE(PoissonReconstruct(inward, params, out));
  EXPECT_NEAR(SignedVolume(out), -sphere, 0.05 * sphere) << "faces along the caller's normals";

  auto fresh = SphereMesh(3);
  fresh->GetPointData()->SetNormals(nullptr);
  params.Degree = 5;
  EXPECT_FALSE(PoissonReconstruct(fresh, params, out));
  EXPECT_NE(fresh->GetPointData()->GetNormals(), nullptr);
}

TEST(PoissonDriver, OneMeshAsInputAndOutputHoldsOnlyTheSurface) {
  auto mesh = SphereMesh(2);
  vtkNew<vtkFloatArray> scalars;
  scalars->SetName("Marks");
  scalars->SetNumberOfTuples(mesh->GetNumberOfPoints());
  scalars->Fill(1);
  mesh->GetPointData()->AddArray(scalars);
  vtkNew<vtkCellArray> lines;
  const vtkIdType line[2] = {0, 1};
  lines->InsertNextCell(2, line);
  mesh->SetLines(lines);
  xPoissonParams params;
  ASSERT_TRUE(PoissonReconstruct(mesh, params, mesh));
  EXPECT_GT(mesh->GetNumberOfPolys(), 100);
  EXPECT_EQ(mesh->GetNumberOfLines(), 0);
  EXPECT_EQ(mesh->GetPointData()->GetNumberOfArrays(), 0);
  EXPECT_EQ(mesh->GetCellData()->GetNumberOfArrays(), 0);
  EXPECT_EQ(mesh->GetPoints()->GetDataType(), VTK_FLOAT);
  const double sphere = 4.0 / 3.0 * vtkMath::Pi() * 8;
  EXPECT_NEAR(SignedVolume(mesh), sphere, 0.05 * sphere);
}

TEST(PoissonDriver, TheLoopCutReachesTheReconstructionThroughTheInstalledRunner) {
  // A loop on a sphere far from any plane: with the reconstruction installed the side test reads
  // the normals of the Poisson surface through the loop; both windings choose the same part.
  int calls = 0;
  SetPoissonRunner([&calls](vtkPolyData* points, vtkPolyData* output) {
    ++calls;
    return PoissonReconstructDefault(points, output);
  });
  auto sphere = SphereMesh(10, 60);
  double areas[2] = {0, 0};
  for (int reversed = 0; reversed < 2; ++reversed) {
    const int count = 90;
    auto loop = vtkSmartPointer<vtkPoints>::New();
    for (int k = 0; k < count; ++k) {
      const int j = reversed ? (count - k) % count : k;
      const double a = 2 * vtkMath::Pi() * j / count, z = 5.0 + 3.0 * std::cos(3 * a);
      const double r = std::sqrt(100.0 - z * z);
      loop->InsertNextPoint(r * std::cos(a), r * std::sin(a), z);
    }
    vtkNew<vtkPolyData> primary, secondary;
    xCutSelection cut(sphere, primary, secondary, loop, 0);
    ASSERT_TRUE(cut.CutMeshInsideLoop(false));
    vtkNew<vtkMassProperties> mass;
    mass->SetInputData(primary);
    mass->Update();
    areas[reversed] = mass->GetSurfaceArea();
  }
  SetPoissonRunner({});
  EXPECT_GE(calls, 2);
  EXPECT_GT(areas[0], 0);
  EXPECT_NEAR(areas[0], areas[1], 1e-6 * areas[0]);
  vtkNew<vtkPolyData> out;
  EXPECT_FALSE(RunPoissonReconstructDefault(SpherePoints(1, 1), out)) << "no runner, no surface";
}

TEST(PoissonDriver, ALoopInOnePlaneIsCutWithTheInstalledRunner) {
  // A margin traced around a post on a flat model top: every loop point lies in z = 0, so the
  // side test gets no surface through them and goes on with the view direction.
  SetPoissonRunner([](vtkPolyData* points, vtkPolyData* output) { return PoissonReconstructDefault(points, output); });
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(-10, -10, 0);
  plane->SetPoint1(10, -10, 0);
  plane->SetPoint2(-10, 10, 0);
  plane->SetResolution(80, 80);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(plane->GetOutputPort());
  triangles->Update();
  auto flat = vtkSmartPointer<vtkPolyData>::New();
  flat->DeepCopy(triangles->GetOutput());
  auto loop = vtkSmartPointer<vtkPoints>::New();
  for (int k = 0; k < 64; ++k) {
    const double a = 2 * vtkMath::Pi() * k / 64;
    loop->InsertNextPoint(4 * std::cos(a), 4 * std::sin(a), 0);
  }
  vtkNew<vtkPolyData> primary, secondary;
  xCutSelection cut(flat, primary, secondary, loop, 0);
  const bool cutDone = cut.CutMeshInsideLoop(false);
  SetPoissonRunner({});
  ASSERT_TRUE(cutDone);
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(primary);
  mass->Update();
  const double inside = vtkMath::Pi() * 16, outside = 400 - inside;
  const double area = mass->GetSurfaceArea();
  EXPECT_TRUE(std::abs(area - inside) < 0.05 * inside || std::abs(area - outside) < 0.05 * outside) << area;
}
