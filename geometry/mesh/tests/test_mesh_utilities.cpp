// Small mesh utilities: swapping, assembling from legacy records, id offsets, upright frames.

#include "xMeshAccess.h"
#include "xMeshNormals.h"
#include "xMeshUtilities.h"
#include "xPolyData.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkIdTypeArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>

#include <cmath>
#include <vector>

namespace {

// Tries the mesh utilities on generated spheres and on a few points placed by hand, with sizes,
// bounds and ids chosen so that a mix-up between inputs would show. The utilities work in place on
// the meshes they are given, so Sphere() hands out an independent deep copy at each call. Such a
// copy carries the source's point normals but no cell normals, and HasPointAndCellNormals asks for
// both.
vtkSmartPointer<xPolyData> Sphere(int resolution, double radius) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  sphere->SetRadius(radius);
  sphere->Update();
  auto mesh = vtkSmartPointer<xPolyData>::New();
  mesh->DeepCopy(sphere->GetOutput());
  return mesh;
}

}  // namespace

TEST(xMeshUtilitiesTest, SwapMeshesExchangesGeometryAndDropsNormals) {
  auto a = Sphere(8, 1);
  auto b = Sphere(12, 2);
  // Gives the first mesh a full set of normals, so that their absence after the exchange means
  // something.
  ComputeMeshNormals(a);
  const vtkIdType pa = a->GetNumberOfPoints(), pb = b->GetNumberOfPoints();
  const vtkIdType ta = a->GetNumberOfPolys(), tb = b->GetNumberOfPolys();
  // Swapping a mesh with itself must leave it alone, normals included.
  SwapMeshes(a, a, false);
  EXPECT_TRUE(HasPointAndCellNormals(a));
  SwapMeshes(a, b, false);
  EXPECT_EQ(a->GetNumberOfPoints(), pb);
  EXPECT_EQ(b->GetNumberOfPoints(), pa);
  EXPECT_EQ(a->GetNumberOfPolys(), tb);
  EXPECT_EQ(b->GetNumberOfPolys(), ta);
  EXPECT_FALSE(HasPointAndCellNormals(a));
  EXPECT_NEAR(a->GetBounds()[5], 2, 1e-6);  // the poles of the larger sphere
  EXPECT_NEAR(b->GetBounds()[5], 1, 1e-6);
}

TEST(xMeshUtilitiesTest, LegacyRecordsOffsetsAndMeanNormal) {
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  points->InsertNextPoint(0, 0, 0);
  points->InsertNextPoint(1, 0, 0);
  points->InsertNextPoint(0, 1, 0);
  points->InsertNextPoint(1, 1, 0);
  vtkNew<vtkIdTypeArray> records;
  // Two records, each a count followed by its ids: 3 | 0 1 2 and 3 | 1 3 2.
  for (vtkIdType v : {3, 0, 1, 2, 3, 1, 3, 2}) {
    records->InsertNextValue(v);
  }
  auto mesh = vtkSmartPointer<xPolyData>::New();
  SetPointsAndTriangles(points, records, mesh);
  ASSERT_EQ(mesh->GetNumberOfPolys(), 2);
  // The counts are gone from the stored connectivity 0 1 2 1 3 2, so index 4 is the second
  // triangle's middle corner.
  EXPECT_EQ(GetPolysPointer(mesh)[4], 3);

  UpdateMeshNormals(mesh);
  // Starts from values no mean of unit normals can have, so an untouched output would fail.
  float mean[3] = {9, 9, 9};
  AveragePointNormal(mesh, mean);
  EXPECT_FLOAT_EQ(mean[2], 1.f);

  // Shifts the ids in place, so the last corner goes from 2 to 12. They now point past the four
  // points, hence nothing below uses the geometry.
  OffsetTriangleIds(mesh, 10);
  EXPECT_EQ(GetPolysPointer(mesh)[0], 10);
  EXPECT_EQ(GetPolysPointer(mesh)[5], 12);
  auto pointless = vtkSmartPointer<xPolyData>::New();
  // Both meshes now share one cell array, so a shift made through the pointless mesh would show in
  // the first one too.
  pointless->SetPolys(mesh->GetPolys());
  OffsetTriangleIds(pointless, 5);  // no points: nothing changes
  EXPECT_EQ(GetPolysPointer(mesh)[0], 10);
}

TEST(xMeshUtilitiesTest, AlignDirectionToZCentresThenTurns) {
  auto mesh = Sphere(10, 1);
  vtkNew<vtkTransform> shift;
  shift->Translate(5, 6, 7);
  TransformMesh(mesh, shift, false);
  vtkNew<vtkTransform> t;
  const float direction[3] = {1, 0, 0};
  AlignDirectionToZ(mesh, direction, t);
  double centre[3] = {5, 6, 7}, out[3];
  // The centre reaches the origin if the shift comes first: (5, 6, 7) minus itself is zero, and a
  // turn leaves zero where it is.
  t->TransformPoint(centre, out);
  EXPECT_NEAR(std::fabs(out[0]) + std::fabs(out[1]) + std::fabs(out[2]), 0, 1e-5);
  const double x[3] = {1, 0, 0};
  // TransformVector ignores translation, so this tests the turn alone.
  t->TransformVector(x, out);
  EXPECT_NEAR(out[2], 1, 1e-6);
}

TEST(xMeshUtilitiesTest, MergeMeshPointsKeepsNormalsOnlyWhenAllHaveThem) {
  auto three = vtkSmartPointer<xPolyData>::New();
  vtkNew<vtkPoints> p3;
  for (int i = 0; i < 3; ++i) p3->InsertNextPoint(i, 0, 0);
  three->SetPoints(p3);
  auto four = vtkSmartPointer<xPolyData>::New();
  vtkNew<vtkPoints> p4;
  for (int i = 0; i < 4; ++i) p4->InsertNextPoint(i, 1, 0);
  four->SetPoints(p4);
  // The casts give the braced list a single element type, which two smart pointers would not
  // convert to by themselves.
  for (vtkPolyData* m : {static_cast<vtkPolyData*>(three), static_cast<vtkPolyData*>(four)}) {
    vtkNew<vtkFloatArray> n;
    n->SetNumberOfComponents(3);
    n->SetNumberOfTuples(m->GetNumberOfPoints());
    // Point i gets (0, 0, i), not a unit vector but a label that tells where each tuple ends up.
    for (vtkIdType i = 0; i < m->GetNumberOfPoints(); ++i) n->SetTuple3(i, 0, 0, double(i));
    m->GetPointData()->SetNormals(n);
  }
  auto target = Sphere(6, 1);
  const vtkIdType polys = target->GetNumberOfPolys();
  std::vector<vtkPolyData*> meshes = {three, four};
  MergeMeshPoints(meshes, target);
  EXPECT_TRUE(meshes.empty());
  ASSERT_EQ(target->GetNumberOfPoints(), 7);
  EXPECT_EQ(target->GetPoint(3)[1], 1.0);
  ASSERT_NE(target->GetPointData()->GetNormals(), nullptr);
  EXPECT_EQ(target->GetPointData()->GetNormals()->GetNumberOfTuples(), 7);
  // Tuple 4 follows the three of the first mesh, so it is tuple 1 of the second and carries the
  // label 1.
  EXPECT_EQ(target->GetPointData()->GetNormals()->GetComponent(4, 2), 1.0);
  EXPECT_EQ(target->GetNumberOfPolys(), polys);  // cells untouched

  // One mesh with normals and one without would give 3 tuples for 7 points. The target's seven
  // normals from the first merge must go as well.
  four->GetPointData()->Initialize();
  // The previous merge emptied the list, so it is filled again; the meshes themselves are still
  // held by their smart pointers.
  meshes = {three, four};
  MergeMeshPoints(meshes, target);
  EXPECT_EQ(target->GetNumberOfPoints(), 7);
  EXPECT_EQ(target->GetPointData()->GetNormals(), nullptr);  // no array that misfits 7 points
}
