// SmoothBoundaryLoop on a sphere cap cut along its triangles' edges: the zigzag rim gets shorter
// (vtkFeatureEdges), stays one manifold border and the cap keeps its area; with a second, smaller
// border only the chosen one moves (the longest without a point); a closed mesh or no mesh is left
// alone.
#include "../../../scene/tests/MeshLabelFixtures.h"
#include "../../tests/BorderMeasure.h"
#include "xBoundaryLoopSmoothing.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkMassProperties.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <cmath>
#include <vector>

namespace {

vtkSmartPointer<vtkPolyData> Sphere() { return SphereMesh(10.0, 60); }

// The triangles whose centroid lies above a plane tilted against the latitudes, so that the rim
// runs in steps along the triangles' edges.
vtkSmartPointer<vtkPolyData> JaggedCap() {
  auto sphere = Sphere();
  vtkNew<vtkCellArray> kept;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < sphere->GetNumberOfCells(); ++c) {
    sphere->GetCellPoints(c, ids);
    double centroid[3] = {0, 0, 0};
    for (vtkIdType k = 0; k < 3; ++k) {
      double p[3];
      sphere->GetPoint(ids->GetId(k), p);
      for (int a = 0; a < 3; ++a) centroid[a] += p[a] / 3;
    }
    if (centroid[2] + 0.4 * centroid[0] > 2.0) kept->InsertNextCell(ids);
  }
  auto cap = vtkSmartPointer<vtkPolyData>::New();
  cap->SetPoints(sphere->GetPoints());
  cap->SetPolys(kept);
  return cap;
}

using vltest::MeasureBorder;

double Area(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetSurfaceArea();
}

// The cap with the triangles around its top taken out: a second, shorter border.
vtkSmartPointer<vtkPolyData> CapWithHole() {
  auto cap = JaggedCap();
  vtkNew<vtkCellArray> kept;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < cap->GetNumberOfCells(); ++c) {
    cap->GetCellPoints(c, ids);
    bool nearTop = false;
    for (vtkIdType k = 0; k < 3; ++k) nearTop = nearTop || cap->GetPoint(ids->GetId(k))[2] > 9.6;
    if (!nearTop) kept->InsertNextCell(ids);
  }
  cap->SetPolys(kept);
  return cap;
}

// The points that moved by more than 1e-6.
std::vector<vtkIdType> MovedPoints(vtkPolyData* before, vtkPolyData* after) {
  std::vector<vtkIdType> moved;
  for (vtkIdType i = 0; i < before->GetNumberOfPoints(); ++i)
    if (vtkMath::Distance2BetweenPoints(before->GetPoint(i), after->GetPoint(i)) > 1e-12) moved.push_back(i);
  return moved;
}

TEST(SmoothBoundaryLoop, AZigzagRimGetsShorterAndStaysOneManifoldBorder) {
  const double nearRim[3] = {0, 0, 0};
  for (const double* point : {static_cast<const double*>(nullptr), nearRim}) {
    SCOPED_TRACE(point ? "near a point" : "the longest border");
    auto cap = JaggedCap();
    const vltest::BorderMeasure before = MeasureBorder(cap);
    const double areaBefore = Area(cap);
    ASSERT_EQ(before.loops, 1);
    SmoothBoundaryLoop(cap, point, 1.0f, 10);
    const vltest::BorderMeasure after = MeasureBorder(cap);
    EXPECT_LT(after.length, 0.9 * before.length) << "the steps are smoothed out";
    EXPECT_EQ(after.loops, 1);
    EXPECT_EQ(after.nonManifold, 0);
    EXPECT_NEAR(Area(cap), areaBefore, 0.05 * areaBefore);
  }
}

TEST(SmoothBoundaryLoop, OnlyTheChosenBorderMoves) {
  // Without a point the rim (the longest border), near the top the hole.
  const double nearHole[3] = {0, 0, 9.8};
  for (const double* point : {static_cast<const double*>(nullptr), nearHole}) {
    SCOPED_TRACE(point ? "near the hole" : "the longest border");
    auto mesh = CapWithHole();
    ASSERT_EQ(MeasureBorder(mesh).loops, 2);
    vtkNew<vtkPolyData> before;
    before->DeepCopy(mesh);
    SmoothBoundaryLoop(mesh, point, 1.0f, 10);
    ASSERT_GE(mesh->GetNumberOfPoints(), before->GetNumberOfPoints()) << "points are only appended";
    const std::vector<vtkIdType> moved = MovedPoints(before, mesh);
    ASSERT_FALSE(moved.empty());
    for (vtkIdType id : moved) {
      const double z = before->GetPoint(id)[2];
      if (point)
        EXPECT_GT(z, 8.0) << "point " << id << " is far from the hole";
      else
        EXPECT_LT(z, 8.0) << "point " << id << " is far from the rim";
    }
    EXPECT_EQ(MeasureBorder(mesh).loops, 2);
  }
}

TEST(SmoothBoundaryLoop, AClosedMeshOrNoMeshIsLeftAlone) {
  auto sphere = Sphere();
  vtkNew<vtkPolyData> before;
  before->DeepCopy(sphere);
  SmoothBoundaryLoop(sphere, nullptr, 1.0f, 10);
  EXPECT_EQ(sphere->GetNumberOfCells(), before->GetNumberOfCells());
  ASSERT_EQ(sphere->GetNumberOfPoints(), before->GetNumberOfPoints());
  EXPECT_TRUE(MovedPoints(before, sphere).empty());
  SmoothBoundaryLoop(nullptr, nullptr, 1.0f, 10);
  vtkNew<vtkPolyData> empty;
  SmoothBoundaryLoop(empty, nullptr, 1.0f, 10);
  EXPECT_EQ(empty->GetNumberOfPoints(), 0);
}

}  // namespace
