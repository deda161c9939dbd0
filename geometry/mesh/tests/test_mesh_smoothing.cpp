// Smoothing points and normals over rings, with and without a protection mask.

#include <gtest/gtest.h>
#include <vtkCellData.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <random>
#include <vector>

#include "xMeshAccess.h"
#include "xMeshNormals.h"
#include "xMeshSmoothing.h"
#include "xPolyData.h"

namespace {

// A sphere with its points pushed in and out at random.
vtkSmartPointer<xPolyData> RoughSphere() {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetThetaResolution(40);
  sphere->SetPhiResolution(30);
  sphere->Update();
  auto mesh = vtkSmartPointer<xPolyData>::New();
  mesh->DeepCopy(sphere->GetOutput());
  // Drops the normals that the sphere source supplies; they describe the smooth sphere and would
  // hide the roughness.
  mesh->GetPointData()->Initialize();
  // The fixed seed makes each call return the same mesh, which the comparison between thread
  // counts relies on.
  std::mt19937 random(121);
  std::uniform_real_distribution<float> u(0.9f, 1.1f);
  float* p = GetPointsPointer(mesh);
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    // One factor for all three coordinates moves the point along its radius, since the sphere is
    // centred at the origin: 0.5 becomes something from 0.45 to 0.55.
    const float s = u(random);
    for (int k = 0; k < 3; ++k) p[3 * i + k] *= s;
  }
  return mesh;
}

// Mean angle in radians between each point normal and the radial direction.
double MeanNormalError(vtkPolyData* mesh) {
  double sum = 0;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double n[3];
    // Point normals must have been computed before; without them GetNormals returns null.
    mesh->GetPointData()->GetNormals()->GetTuple(i, n);
    sum += vtkMath::AngleBetweenVectors(n, mesh->GetPoint(i));
  }
  return sum / double(mesh->GetNumberOfPoints());
}

}  // namespace

TEST(xMeshSmoothingTest, PointNormalsGetSmootherAndPointsStay) {
  auto mesh = RoughSphere();
  UpdateMeshNormals(mesh);
  const double before = MeanNormalError(mesh);
  std::vector<float> points(GetPointsPointer(mesh),
                            GetPointsPointer(mesh) + 3 * mesh->GetNumberOfPoints());
  // The three flags select points, point normals and cell normals; then come the number of passes,
  // the ring size and the mask. An empty mask protects nothing.
  SmoothMesh(mesh, false, true, false, 5, 1, {});
  EXPECT_LT(MeanNormalError(mesh), 0.7 * before);
  // Exact equality: with the first flag off, the coordinates must not be written with even
  // slightly different values.
  EXPECT_TRUE(std::equal(points.begin(), points.end(), GetPointsPointer(mesh)));
}

TEST(xMeshSmoothingTest, MaskProtectsPointsNormalsAndTheirTriangles) {
  auto mesh = RoughSphere();
  ComputeMeshNormals(mesh);
  const vtkIdType n = mesh->GetNumberOfPoints();
  std::vector<std::uint8_t> mask(n, 0);
  mask[100] = 1;
  // The copy is taken after the normals are computed, so that it holds the values the protected
  // point and its triangles must keep.
  auto copy = vtkSmartPointer<xPolyData>::New();
  copy->DeepCopy(mesh);
  SmoothMesh(mesh, true, true, true, 3, 2, mask);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(mesh->GetPoint(100)[k], copy->GetPoint(100)[k]);
    EXPECT_EQ(mesh->GetPointData()->GetNormals()->GetComponent(100, k),
              copy->GetPointData()->GetNormals()->GetComponent(100, k));
  }
  // An unmasked point has to move; otherwise a call that did nothing would pass the checks above.
  EXPECT_NE(mesh->GetPoint(101)[0], copy->GetPoint(101)[0]);
  const vtkIdType* conn = GetPolysPointer(mesh);
  int protectedCells = 0;
  for (vtkIdType c = 0; c < mesh->GetNumberOfPolys(); ++c) {
    // The connectivity is packed, three ids per triangle without counts, so triangle c starts at 3
    // * c. One protected corner is enough to keep a triangle's normal.
    if (conn[3 * c] == 100 || conn[3 * c + 1] == 100 || conn[3 * c + 2] == 100) {
      ++protectedCells;
      EXPECT_EQ(mesh->GetCellData()->GetNormals()->GetComponent(c, 0),
                copy->GetCellData()->GetNormals()->GetComponent(c, 0));
    }
  }
  // Makes sure the loop compared something: with no triangle at point 100 it would pass without a
  // check.
  EXPECT_GT(protectedCells, 0);

  // A mask of the wrong length protects nothing.
  auto unprotected = vtkSmartPointer<xPolyData>::New();
  unprotected->DeepCopy(copy);
  // Three entries don't fit 40 * 28 + 2 = 1122 points, so the mask is ignored as a whole and point
  // 100 moves.
  SmoothMesh(unprotected, true, false, false, 1, 1, std::vector<std::uint8_t>(3, 1));
  EXPECT_NE(unprotected->GetPoint(100)[0], copy->GetPoint(100)[0]);
}

TEST(xMeshSmoothingTest, ZeroPassesAndMeshesWithoutPolys) {
  auto mesh = RoughSphere();
  // Zero passes still create the missing normals, and cell normals come along although just the
  // point normals were asked for.
  SmoothMesh(mesh, false, true, false, 0, 1, {});
  EXPECT_TRUE(HasPointAndCellNormals(mesh));  // computed, not smoothed

  auto points = vtkSmartPointer<xPolyData>::New();
  vtkNew<vtkPoints> p;
  p->InsertNextPoint(0, 0, 0);
  points->SetPoints(p);
  // The modification time would rise if the call touched the mesh, so an equal value shows that it
  // returned early.
  const vtkMTimeType before = points->GetMTime();
  SmoothMesh(points, true, true, true, 3, 1, {});
  EXPECT_EQ(points->GetMTime(), before);
}

TEST(xMeshSmoothingThreads, SameResultAtOneTwoAndEightThreads) {
  std::vector<std::vector<float>> results;
  for (int threads : {1, 2, 8}) {
    vtkSMPTools::Initialize(threads);
    // A fresh mesh for each thread count, since smoothing works in place.
    auto mesh = RoughSphere();
    SmoothMesh(mesh, true, true, true, 4, 2, {});
    std::vector<float> all(GetPointsPointer(mesh),
                           GetPointsPointer(mesh) + 3 * mesh->GetNumberOfPoints());
    // Points, point normals and cell normals go into one vector, so a single comparison covers all
    // three. Exact equality couldn't be relied on if a thread read neighbours already changed in
    // the same pass.
    all.insert(all.end(), GetPointNormalsPointer(mesh),
               GetPointNormalsPointer(mesh) + 3 * mesh->GetNumberOfPoints());
    all.insert(all.end(), GetCellNormalsPointer(mesh),
               GetCellNormalsPointer(mesh) + 3 * mesh->GetNumberOfPolys());
    results.push_back(all);
  }
  // Restores VTK's default thread count for the tests that follow in the same process.
  vtkSMPTools::Initialize(0);
  EXPECT_EQ(results[0], results[1]);
  EXPECT_EQ(results[0], results[2]);
}
