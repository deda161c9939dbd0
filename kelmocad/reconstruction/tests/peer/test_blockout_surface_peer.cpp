// The blockout of a real mesh with undercuts (libcgal-demo's mushroom, 10 mm across, its cap
// overhanging the stem) at a tilt of 10 degrees, milled on the processor, judged by VTK: rays
// along the tilted insertion direction enter the blocked-out solid once and never before the
// model, and the model grown by the offset lies inside it; the milling tool adds material.

#include "../../../../geometry/tests/peer/xArchivedMeshes.h"
#include "../../crownbridge/tests/BlockoutHost.h"

#include <vtkFeatureEdges.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkOBBTree.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>

#include <gtest/gtest.h>

#include <cmath>

using blockout_test::BlockoutHost;

namespace {

// The crossings of the segment with the mesh, ordered from a to b.
vtkIdType Crossings(vtkOBBTree* tree, const double a[3], const double b[3], double first[3]) {
  vtkNew<vtkPoints> points;
  tree->IntersectWithLine(a, b, points, nullptr);
  if (points->GetNumberOfPoints() > 0) points->GetPoint(0, first);
  return points->GetNumberOfPoints();
}

}  // namespace

TEST(BlockoutSurfacePeer, TheMushroomIsBlockedOutAlongTheTiltedDirection) {
  QTemporaryDir dir;
  vtkSmartPointer<vtkPolyData> mushroom = vltest::ReadArchivedOffScaled(dir, "mushroom.off", 10.0);
  if (!mushroom) GTEST_SKIP() << "libcgal-demo's data archive is not installed";
  BlockoutHost host(mushroom, false);
  xBlockoutParameters params;
  params.BlockoutAngle = 10.0f;
  params.Offset = 0.2f;
  // No retention: every undercut is filled, so a line along the direction enters the solid once
  // (a retention leaves that depth open under the cap's rim).
  params.Retention = 0.0f;
  std::shared_ptr<xVolumeLabel> surface = host.record.CreateBlockoutSurface(params, nullptr, nullptr);
  ASSERT_NE(surface, nullptr);
  EXPECT_TRUE(host.LogLines().contains(" - Insert Direction: 0 0.173648 0.984808")) << host.LogLines().join('|').toStdString();

  vtkNew<vtkPolyData> blocked;
  surface->GetWorldMesh(blocked);
  ASSERT_GT(blocked->GetNumberOfPolys(), 0);
  // A closed solid although the shadow runs out of the grid: the later booleans need one.
  vtkNew<vtkFeatureEdges> open;
  open->SetInputData(blocked);
  open->BoundaryEdgesOn();
  open->NonManifoldEdgesOn();
  open->FeatureEdgesOff();
  open->ManifoldEdgesOff();
  open->Update();
  EXPECT_EQ(open->GetOutput()->GetNumberOfCells(), 0);
  vtkNew<vtkOBBTree> blockedTree, modelTree;
  blockedTree->SetDataSet(blocked);
  blockedTree->BuildLocator();
  modelTree->SetDataSet(mushroom);
  modelTree->BuildLocator();

  const xBlockoutParameters stored = host.record.GetParameters();
  const double* d = stored.UndercutDir;
  // A frame across the direction: u along x, v = d x u.
  const double u[3] = {1.0, 0.0, 0.0};
  double v[3];
  vtkMath::Cross(d, u, v);
  int throughModel = 0;
  for (int i = -12; i <= 12; ++i)
    for (int j = -12; j <= 12; ++j) {
      double a[3], b[3];
      for (int k = 0; k < 3; ++k) {
        const double p = 0.5 * i * u[k] + 0.5 * j * v[k];
        a[k] = p + 20.0 * d[k];
        b[k] = p - 20.0 * d[k];
      }
      double hitBlocked[3] = {0, 0, 0}, hitModel[3] = {0, 0, 0};
      const vtkIdType crossings = Crossings(blockedTree, a, b, hitBlocked);
      SCOPED_TRACE(testing::Message() << i << " " << j);
      EXPECT_TRUE(crossings == 0 || crossings == 2) << crossings << " crossings: the solid is entered once";
      if (Crossings(modelTree, a, b, hitModel) == 0) continue;
      ++throughModel;
      ASSERT_EQ(crossings, 2);
      // The blockout is met first, about the offset above the model.
      EXPECT_GE(vtkMath::Dot(hitBlocked, d) - vtkMath::Dot(hitModel, d), 0.0);
    }
  EXPECT_GT(throughModel, 100);


  // Every model point moved by the offset along either side of its normal lies inside (the
  // nearest voxel's value, within half a voxel's diagonal).
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputData(mushroom);
  normals->SplittingOff();
  normals->ComputePointNormalsOn();
  normals->Update();
  vtkPolyData* withNormals = normals->GetOutput();
  vtkDataArray* n = withNormals->GetPointData()->GetNormals();
  ASSERT_NE(n, nullptr);
  const double tolerance = 0.5 * std::sqrt(3.0) * surface->GetMaxSpacing();
  int outside = 0;
  for (vtkIdType p = 0; p < withNormals->GetNumberOfPoints(); ++p) {
    double x[3], normal[3];
    withNormals->GetPoint(p, x);
    n->GetTuple(p, normal);
    for (double side : {1.0, -1.0}) {
      double q[3];
      for (int k = 0; k < 3; ++k) q[k] = x[k] + side * params.Offset * normal[k];
      double value = 0.0;
      if (!surface->SampleAt(q, value) || value < -tolerance) ++outside;
    }
  }
  EXPECT_EQ(outside, 0);

  // The milling tool (on the processor: there is no device here) joins material.  The smooth
  // mushroom has no strong crest lines, so the tool follows a path over its points: without the
  // tool the same blockout has fewer voxels inside.
  vtkNew<vtkPolyData> path;
  vtkNew<vtkPoints> pathPoints;
  for (vtkIdType p = 0; p < mushroom->GetNumberOfPoints(); p += 40) pathPoints->InsertNextPoint(mushroom->GetPoint(p));
  path->SetPoints(pathPoints);
  params.UndercutDir[1] = 0.0;
  params.UndercutDir[2] = 1.0;
  std::shared_ptr<xVolumeLabel> milled = host.record.CreateBlockoutSurface(params, path, nullptr);
  ASSERT_NE(milled, nullptr);
  const auto inside = [](const xVolumeLabel& label) {
    vtkIdType count = 0;
    for (vtkIdType i = 0; i < label.GetVoxelCount(); ++i) count += label.GetVolumeValues()[i] > 0.0 ? 1 : 0;
    return count;
  };
  params.ApplyTool = false;
  std::shared_ptr<xVolumeLabel> plain = host.record.CreateBlockoutSurface(params, path, nullptr);
  ASSERT_NE(plain, nullptr);
  ASSERT_EQ(plain->GetVoxelCount(), milled->GetVoxelCount());
  EXPECT_GT(inside(*milled), inside(*plain));
}
