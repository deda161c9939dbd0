// SmoothBoundaryLoop on libcgal-demo's meshes, judged by vtkFeatureEdges: the closed sphere.off
// is left point for point as it was; on mesh_with_border.off only the border and the points
// within the strength of it move, and the border stays one manifold loop, shorter than before,
// whether the loop is chosen by a point on it or as the longest.
#include "xArchivedMeshes.h"
#include "../BorderMeasure.h"
#include "xBoundaryLoopSmoothing.h"

#include <gtest/gtest.h>

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkStaticPointLocator.h>

#include <cmath>

using vltest::MeasureBorder;

TEST(BoundaryLoopSmoothingPeer, TheClosedSphereIsUnchanged) {
  QTemporaryDir dir;
  auto sphere = vltest::ReadArchivedOff(dir, "sphere.off");
  if (!sphere) GTEST_SKIP() << "libcgal-demo's data archive is not installed";
  ASSERT_EQ(MeasureBorder(sphere).edges->GetNumberOfCells(), 0);
  vtkNew<vtkPolyData> before;
  before->DeepCopy(sphere);
  const double onSurface[3] = {0.5, 0, 0};
  for (const double* point : {static_cast<const double*>(nullptr), onSurface}) {
    SmoothBoundaryLoop(sphere, point, 1.0f, 10);
    ASSERT_EQ(sphere->GetNumberOfPoints(), before->GetNumberOfPoints());
    ASSERT_EQ(sphere->GetNumberOfPolys(), before->GetNumberOfPolys());
    for (vtkIdType i = 0; i < before->GetNumberOfPoints(); ++i)
      for (int k = 0; k < 3; ++k) ASSERT_EQ(sphere->GetPoint(i)[k], before->GetPoint(i)[k]);
    vtkNew<vtkIdList> a, b;
    for (vtkIdType c = 0; c < before->GetNumberOfCells(); ++c) {
      before->GetCellPoints(c, a);
      sphere->GetCellPoints(c, b);
      ASSERT_EQ(a->GetNumberOfIds(), b->GetNumberOfIds());
      for (vtkIdType k = 0; k < a->GetNumberOfIds(); ++k) ASSERT_EQ(a->GetId(k), b->GetId(k));
    }
  }
}

TEST(BoundaryLoopSmoothingPeer, OnlyTheBorderAndItsRingMoveAndTheBorderGetsShorter) {
  QTemporaryDir dir;
  auto original = vltest::ReadArchivedOff(dir, "mesh_with_border.off");
  if (!original) GTEST_SKIP() << "libcgal-demo's data archive is not installed";
  const vltest::BorderMeasure before = MeasureBorder(original);
  ASSERT_EQ(before.loops, 1);
  vtkNew<vtkStaticPointLocator> nearBorder;
  nearBorder->SetDataSet(before.edges);
  nearBorder->BuildLocator();
  const float strength = 1.0f;

  double onBorder[3];
  before.edges->GetPoint(0, onBorder);
  for (const double* point : {static_cast<const double*>(onBorder), static_cast<const double*>(nullptr)}) {
    SCOPED_TRACE(point ? "the loop nearest to a point of it" : "the longest loop");
    vtkNew<vtkPolyData> mesh;
    mesh->DeepCopy(original);
    SmoothBoundaryLoop(mesh, point, strength, 10);

    const vltest::BorderMeasure after = MeasureBorder(mesh);
    EXPECT_EQ(after.loops, 1);
    EXPECT_LT(after.length, before.length);
    EXPECT_GT(after.length, 0.8 * before.length) << "smoothed, not shrunk away";
    EXPECT_EQ(after.nonManifold, 0);
    EXPECT_GE(mesh->GetNumberOfPolys(), original->GetNumberOfPolys());

    // A point farther than the strength from every border point is farther along the edges too:
    // it must stay where it was.  Some point off the border moves.
    ASSERT_GE(mesh->GetNumberOfPoints(), original->GetNumberOfPoints());
    int ringMoved = 0;
    for (vtkIdType i = 0; i < original->GetNumberOfPoints(); ++i) {
      double p[3], now[3];
      original->GetPoint(i, p);
      mesh->GetPoint(i, now);
      const double moved = std::sqrt(vtkMath::Distance2BetweenPoints(p, now));
      if (moved < 1e-6) continue;
      double q[3];
      before.edges->GetPoint(nearBorder->FindClosestPoint(p), q);
      const double distance = std::sqrt(vtkMath::Distance2BetweenPoints(p, q));
      EXPECT_LE(distance, strength + 1e-5) << "point " << i << " moved by " << moved;
      if (distance > 1e-6) ++ringMoved;
    }
    EXPECT_GT(ringMoved, 0) << "the ring is smoothed with the loop";
  }
}
