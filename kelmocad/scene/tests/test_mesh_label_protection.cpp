// Protection masks: the rim of an open mesh, points near another surface, points picked in the
// world, the area of another label through both frames, inversion, and keep versus replace.
#include "MeshLabelFixtures.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <vtkPoints.h>
#include <vtkTransform.h>

#include <numeric>

namespace {

int Protected(const xMeshLabel& label) {
  return std::accumulate(label.GetProtectionMask().begin(), label.GetProtectionMask().end(), 0);
}

// Grid points (4 x 4 cells, 25 points) lie at integer x, y in 0..4; id = y * 5 + x.
bool OnRim(vtkIdType id) {
  const vtkIdType x = id % 5, y = id / 5;
  return x == 0 || y == 0 || x == 4 || y == 4;
}

}  // namespace

TEST(MeshLabelProtection, BoundaryOfOpenAndClosedMeshes) {
  xMeshLabel grid("g", 0, 1, GridMesh(), false);
  grid.ProtectBoundary(false);
  ASSERT_EQ(grid.GetProtectionMask().size(), 25u);
  for (vtkIdType i = 0; i < 25; ++i) EXPECT_EQ(grid.GetProtectionMask()[size_t(i)], OnRim(i) ? 1 : 0) << i;

  xMeshLabel sphere("s", 0, 2, SphereMesh(), false);
  sphere.ProtectBoundary(false);
  EXPECT_EQ(sphere.GetProtectionMask().size(), size_t(sphere.GetNumberOfPoints()));
  EXPECT_EQ(Protected(sphere), 0) << "a closed mesh has no rim";

  grid.InvertProtectionMask();
  EXPECT_EQ(Protected(grid), 9);
  grid.InvertProtectionMask();
  EXPECT_EQ(Protected(grid), 16);
}

TEST(MeshLabelProtection, PointsNearMeshAndKeep) {
  xMeshLabel grid("g", 0, 1, GridMesh(), false);
  vtkNew<vtkTransform> placed;
  placed->Translate(10, 0, 0);
  grid.SetTransform(placed->GetMatrix());

  // A world point over local (2, 2): the centre point, id 12.
  vtkNew<vtkPoints> picked;
  picked->InsertNextPoint(12.1, 2.2, 0.3);
  grid.ProtectPoints(picked, false);
  EXPECT_EQ(Protected(grid), 1);
  EXPECT_EQ(grid.GetProtectionMask()[12], 1);
  EXPECT_NEAR(picked->GetPoint(0)[0], 12.1, 1e-6) << "the caller's points end where they started";
  EXPECT_TRUE(grid.IsProtectedNear(picked->GetPoint(0), true));

  // A small grid lying on the points x = 0..1, y = 0..1 of the label in world coordinates.
  auto other = GridMesh(1);
  vtkNew<vtkTransform> over;
  over->Translate(10, 0, 0);
  vtkNew<vtkPolyData> otherWorld;
  {
    vtkNew<vtkPoints> moved;
    over->TransformPoints(other->GetPoints(), moved);
    otherWorld->DeepCopy(other);
    otherWorld->SetPoints(moved);
  }
  grid.ProtectNearMesh(otherWorld, true, 0.0);
  EXPECT_EQ(Protected(grid), 1 + 4) << "with keep: added to the picked point; distance 0: on the surface only";
  EXPECT_NEAR(otherWorld->GetPoint(1)[0], 11.0, 1e-9) << "the caller's mesh is not moved";
  grid.ProtectNearMesh(otherWorld, false, 1.01);
  EXPECT_EQ(Protected(grid), 8) << "without keep: replaced; within 1.01 of the unit square, (2, 2) being 1.41 away";
}

TEST(MeshLabelProtection, FromAnotherLabelThroughBothFrames) {
  xMeshLabel source("s", 0, 1, GridMesh(), false);
  xMeshLabel target("t", 0, 2, GridMesh(), false);
  target.InitProtectionMask(false);
  target.GetProtectionMask()[0] = 1;
  target.ProtectFromLabel(&source, false, false);
  EXPECT_EQ(Protected(target), 1) << "a source without mask leaves the mask untouched";

  // The source sits one unit further along x in the world than the target.
  vtkNew<vtkTransform> shift;
  shift->Translate(1, 0, 0);
  source.SetTransform(shift->GetMatrix());
  source.ProtectBoundary(false);
  target.ProtectFromLabel(&source, false, false);
  // Source rim in world: x in 1..5; mapped onto the target: its columns 1..4 and rows 0, 4.
  for (vtkIdType i = 0; i < 25; ++i) {
    const vtkIdType x = i % 5, y = i / 5;
    const bool expected = x >= 1 && (x == 1 || y == 0 || y == 4 || x == 4);
    EXPECT_EQ(target.GetProtectionMask()[size_t(i)], expected ? 1 : 0) << i;
  }
  target.ProtectFromLabel(&source, true, false);
  EXPECT_EQ(Protected(target), 0) << "skipping the rim leaves nothing of a rim-only mask";
}
