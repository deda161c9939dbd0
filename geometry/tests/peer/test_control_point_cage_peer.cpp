// The 26-point box cage of the control-point deformation and its mean value weights: the cage is
// closed and faces outward (vtkFeatureEdges, vtkMassProperties), the threaded rows equal
// vtkMeanValueCoordinatesInterpolator's weights computed point by point, the untouched cage
// reproduces the mesh, and a moved control point drags the points tied to it.
#include "MeshChecks.h"
#include "MeshFixtures.h"
#include "xControlPointCage.h"

#include <gtest/gtest.h>

#include <vtkDoubleArray.h>
#include <vtkIdList.h>
#include <vtkMassProperties.h>
#include <vtkMeanValueCoordinatesInterpolator.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>

#include <cmath>

namespace {

vtkSmartPointer<vtkPolyData> Cage(vtkPolyData* mesh) {
  double bounds[6];
  mesh->GetPoints()->GetBounds(bounds);
  auto cage = vtkSmartPointer<vtkPolyData>::New();
  BuildBoxCage(bounds, cage);
  return cage;
}

}  // namespace

TEST(ControlPointCage, ClosedBoxWithOutwardTrianglesOnTheBounds) {
  const double b[6] = {-1, 3, 0, 2, 5, 6};
  vtkNew<vtkPolyData> cage;
  BuildBoxCage(b, cage);
  ASSERT_EQ(cage->GetNumberOfPoints(), kCageControlPoints);
  EXPECT_EQ(cage->GetNumberOfPolys(), 48);
  EXPECT_EQ(vltest::OpenEdgeCount(cage, vltest::kWithNonManifold), 0);
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(cage);
  mass->Update();
  EXPECT_NEAR(mass->GetVolume(), 4 * 2 * 1, 1e-9);
  // Outward: VTK's consistent orientation flips nothing and its normals point away from the centre.
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputData(cage);
  normals->ComputeCellNormalsOn();
  normals->ComputePointNormalsOff();
  normals->AutoOrientNormalsOn();
  normals->SplittingOff();
  normals->Update();
  vtkPolyData* oriented = normals->GetOutput();
  for (vtkIdType c = 0; c < cage->GetNumberOfPolys(); ++c) {
    vtkIdType n0, n1;
    const vtkIdType *a, *o;
    cage->GetCellPoints(c, n0, a);
    oriented->GetCellPoints(c, n1, o);
    EXPECT_EQ(a[0], o[0]) << c;
    EXPECT_EQ(a[1], o[1]) << c;
  }
  const double corners[][4] = {{0, 1, 1, 5}, {2, 1, 0, 5}, {12, 3, 1, 5.5}, {25, 1, 1, 6}, {23, -1, 2, 6}};
  for (const auto& c : corners) {
    const double* p = cage->GetPoint(vtkIdType(c[0]));
    EXPECT_DOUBLE_EQ(p[0], c[1]);
    EXPECT_DOUBLE_EQ(p[1], c[2]);
    EXPECT_DOUBLE_EQ(p[2], c[3]);
  }
}

TEST(ControlPointCage, ThreadedWeightsEqualVtkAndReproduceTheMesh) {
  const double centre[3] = {1, -2, 0.5};
  vtkSmartPointer<vtkPolyData> mesh = vltest::SphereMesh(24, 16, 3.0, centre);
  vtkSmartPointer<vtkPolyData> cage = Cage(mesh);
  vtkNew<vtkDoubleArray> weights;
  ComputeCageWeights(mesh->GetPoints(), cage, weights);
  ASSERT_EQ(weights->GetNumberOfComponents(), kCageControlPoints);
  ASSERT_EQ(weights->GetNumberOfTuples(), mesh->GetNumberOfPoints());
  vtkNew<vtkIdList> triangles;
  for (vtkIdType c = 0; c < cage->GetNumberOfPolys(); ++c) {
    vtkIdType n;
    const vtkIdType* ids;
    cage->GetCellPoints(c, n, ids);
    for (int k = 0; k < 3; ++k) triangles->InsertNextId(ids[k]);
  }
  double expected[kCageControlPoints];
  int snapped = 0;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    vtkMeanValueCoordinatesInterpolator::ComputeInterpolationWeights(p, cage->GetPoints(), triangles, expected);
    // The poles touch the box at control points 0 and 25: there VTK's weights are off (its
    // vertex test is tighter than the rounding) and the point is tied to the control point alone.
    int at = -1;
    for (int j = 0; j < kCageControlPoints; ++j)
      if (vtkMath::Distance2BetweenPoints(p, cage->GetPoint(j)) < 1e-10) at = j;
    if (at >= 0) {
      for (int j = 0; j < kCageControlPoints; ++j) ASSERT_EQ(weights->GetComponent(i, j), j == at ? 1.0 : 0.0);
      ++snapped;
      continue;
    }
    for (int j = 0; j < kCageControlPoints; ++j) ASSERT_NEAR(weights->GetComponent(i, j), expected[j], 1e-12) << i << " " << j;
  }
  EXPECT_EQ(snapped, 2);
  vtkNew<vtkPoints> copy;
  copy->DeepCopy(mesh->GetPoints());
  ASSERT_TRUE(ApplyCageWeights(weights, cage, copy));
  double worst = 0;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double a[3], b[3];
    mesh->GetPoint(i, a);
    copy->GetPoint(i, b);
    const double e = std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
    worst = std::max(worst, e);
  }
  EXPECT_LT(worst, 1e-5) << "the untouched cage gives the mesh back";
}

TEST(ControlPointCage, AMovedControlPointDragsItsSideAndAWrongTableChangesNothing) {
  vtkSmartPointer<vtkPolyData> mesh = vltest::SphereMesh(24, 16, 3.0);
  vtkSmartPointer<vtkPolyData> cage = Cage(mesh);
  vtkNew<vtkDoubleArray> weights;
  ComputeCageWeights(mesh->GetPoints(), cage, weights);
  // The top centre (25) lifted by 1: the north pole rises most, the south pole least.
  double top[3];
  cage->GetPoint(25, top);
  cage->GetPoints()->SetPoint(25, top[0], top[1], top[2] + 1);
  vtkNew<vtkPoints> moved;
  moved->DeepCopy(mesh->GetPoints());
  ASSERT_TRUE(ApplyCageWeights(weights, cage, moved));
  double north = -1e9, south = 1e9;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    const double rise = moved->GetPoint(i)[2] - mesh->GetPoint(i)[2];
    EXPECT_GE(rise, -1e-9) << i;
    if (mesh->GetPoint(i)[2] > 2.99) north = rise;
    if (mesh->GetPoint(i)[2] < -2.99) south = rise;
  }
  EXPECT_GT(north, 0.3);
  EXPECT_LT(south, north / 5);
  vtkNew<vtkPoints> fewer;
  fewer->SetNumberOfPoints(3);
  EXPECT_FALSE(ApplyCageWeights(weights, cage, fewer));
}
