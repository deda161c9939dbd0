#include <gtest/gtest.h>

#include "xMeshCleaning.h"
#include "xMeshOffsetJob.h"
#include "xPolyData.h"
#include "RimMeshes.h"
#include "xTestMeshes.h"

#include <vtkCellArray.h>
#include <vtkFeatureEdges.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cmath>
#include <set>
#include <utility>

namespace {

// A flat disc of `rim` points around its centre: one open boundary of rim points.
vtkSmartPointer<vtkPolyData> Disc(int rim) {
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  points->InsertNextPoint(0, 0, 0);
  for (int i = 0; i < rim; ++i) {
    const double a = 2.0 * vtkMath::Pi() * i / rim;
    points->InsertNextPoint(5.0 * std::cos(a), 5.0 * std::sin(a), 0.0);
  }
  vtkNew<vtkCellArray> polys;
  for (int i = 0; i < rim; ++i) {
    const vtkIdType ids[3] = {0, 1 + i, 1 + (i + 1) % rim};
    polys->InsertNextCell(3, ids);
  }
  mesh->SetPoints(points);
  mesh->SetPolys(polys);
  return mesh;
}

vtkIdType BoundaryEdges(vtkPolyData* mesh) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->BoundaryEdgesOn();
  edges->FeatureEdgesOff();
  edges->NonManifoldEdgesOn();
  edges->ManifoldEdgesOff();
  edges->Update();
  return edges->GetOutput()->GetNumberOfLines();
}

}  // namespace

TEST(MeshOffsetJob, TranslatedLayersAndTheCapCountAndClose) {
  const float down[3] = {0, 0, 1};
  struct Case {
    int layers, expectedLayers;
    bool cap;
  };
  const Case cases[] = {{5, 5, false}, {5, 5, true}, {0, 1, false}, {-3, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.layers << " " << c.cap);
    auto mesh = Disc(100);
    const vtkIdType points = mesh->GetNumberOfPoints(), triangles = mesh->GetNumberOfPolys();
    xMeshOffsetJob job(mesh, down, 1.0f, false, xMeshOffsetJob::LongestLoop, c.layers);
    ASSERT_TRUE(job.Run(c.cap));
    EXPECT_EQ(mesh->GetNumberOfPoints(), points + 100 * c.expectedLayers + (c.cap ? 1 : 0));
    EXPECT_EQ(mesh->GetNumberOfPolys(), triangles + 200 * c.expectedLayers + (c.cap ? 100 : 0));
    // The last layer lies the distance against the direction; capped, nothing is open.
    double bounds[6];
    mesh->GetBounds(bounds);
    EXPECT_NEAR(bounds[4], -1.0, 1e-6);
    EXPECT_EQ(BoundaryEdges(mesh), c.cap ? 0 : 100);
    if (c.cap) {
      double apex[3];
      mesh->GetPoint(mesh->GetNumberOfPoints() - 1, apex);
      EXPECT_NEAR(apex[0], 0.0, 1e-6);
      EXPECT_NEAR(apex[2], -1.0, 1e-6);
    }
  }
}

TEST(MeshOffsetJob, WithoutALoopTheMeshStaysAndAGivenBoundaryGrows) {
  const float down[3] = {0, 0, 1};
  vtkNew<vtkPolyData> empty;
  EXPECT_FALSE(xMeshOffsetJob(empty, down, 1.0f, false, 0, 1).Run(false));
  EXPECT_FALSE(xMeshOffsetJob(empty, down, 1.0f, true, 0, 1).Run(true));
  // A closed mesh has no rim to grow from.
  auto closed = xtest::Sphere(3.0, 16);
  const vtkIdType closedPoints = closed->GetNumberOfPoints();
  EXPECT_FALSE(xMeshOffsetJob(closed, down, 1.0f, true, 0, 2).Run(true));
  EXPECT_EQ(closed->GetNumberOfPoints(), closedPoints);
  // A given boundary: the disc's own rim.
  auto disc = Disc(30);
  const vtkIdType points = disc->GetNumberOfPoints();
  vtkNew<xPolyData> rim;
  ExtractBoundaryLoops(disc, rim);
  xMeshOffsetJob given(disc, down, 2.0f, false, xMeshOffsetJob::AllLoops, 2);
  given.SetBoundary(rim);
  ASSERT_TRUE(given.Run(false));
  EXPECT_EQ(disc->GetNumberOfPoints(), points + 60);
}

namespace {

// Mean radius about the z axis and mean z of the points from `first` on.
void RadiusAndHeight(vtkPolyData* mesh, vtkIdType first, vtkIdType count, double& radius, double& z) {
  radius = z = 0.0;
  for (vtkIdType i = first; i < first + count; ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    radius += std::hypot(p[0], p[1]) / static_cast<double>(count);
    z += p[2] / static_cast<double>(count);
  }
}

// Whether every directed edge is used by one triangle at most: the triangles are wound alike.
bool ConsistentlyWound(vtkPolyData* mesh) {
  std::set<std::pair<vtkIdType, vtkIdType>> seen;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < mesh->GetNumberOfPolys(); ++c) {
    mesh->GetPolys()->GetCellAtId(c, ids);
    for (vtkIdType k = 0; k < 3; ++k)
      if (!seen.insert({ids->GetId(k), ids->GetId((k + 1) % 3)}).second) return false;
  }
  return true;
}

}  // namespace

TEST(MeshOffsetJob, InPlaneOffsetOfAFlatRimShrinksOrWidensItInItsPlane) {
  const float up[3] = {0, 0, 1};
  struct Case {
    float distance;
    double radius;
  };
  // The rim of radius 5; the last layer of two lies the distance inside (outside for a negative
  // one), the middle layer half way, all in the disc's plane.
  for (const Case c : {Case{1.0f, 4.0}, Case{-1.0f, 6.0}}) {
    SCOPED_TRACE(c.distance);
    auto disc = rimtest::Disc(5.0, 400, 5);
    const vtkIdType n = disc->GetNumberOfPoints();
    xMeshOffsetJob job(disc, up, c.distance, true, xMeshOffsetJob::AllLoops, 2);
    ASSERT_TRUE(job.Run(false));
    ASSERT_EQ(disc->GetNumberOfPoints(), n + 800);
    double lastRadius = 0.0, lastZ = 1.0, middleRadius = 0.0, middleZ = 1.0;
    // Layer j of loop point i is n + 2 i + j - 1: gather each layer.
    vtkNew<vtkPolyData> middle, last;
    vtkNew<vtkPoints> mp, lp;
    for (vtkIdType i = 0; i < 400; ++i) {
      mp->InsertNextPoint(disc->GetPoint(n + 2 * i));
      lp->InsertNextPoint(disc->GetPoint(n + 2 * i + 1));
    }
    middle->SetPoints(mp);
    last->SetPoints(lp);
    RadiusAndHeight(middle, 0, 400, middleRadius, middleZ);
    RadiusAndHeight(last, 0, 400, lastRadius, lastZ);
    EXPECT_NEAR(lastRadius, c.radius, 0.03);
    EXPECT_NEAR(middleRadius, 0.5 * (5.0 + c.radius), 0.03);
    EXPECT_NEAR(lastZ, 0.0, 1e-6);
    EXPECT_NEAR(middleZ, 0.0, 1e-6);
    EXPECT_EQ(BoundaryEdges(disc), 400);
    EXPECT_TRUE(ConsistentlyWound(disc));
  }
}

TEST(MeshOffsetJob, InPlaneStepsLeanHalfWayTowardsTheSurfaceBeyondTheRim) {
  // A tube's top rim: the surface is upright there, so the in-plane step of 1 turns by half the
  // right angle between the direction and the wall, to 1/sqrt(2) inwards and as much down.
  auto tube = rimtest::Tube(5.0, 4.0, 200, 8);
  const vtkIdType n = tube->GetNumberOfPoints();
  const float up[3] = {0, 0, 1};
  const float top[3] = {5, 0, 4};
  xMeshOffsetJob job(tube, up, 1.0f, true, xMeshOffsetJob::NearestLoop, 1);
  job.SetChoicePoint(top);
  ASSERT_TRUE(job.Run(false));
  ASSERT_EQ(tube->GetNumberOfPoints(), n + 200);
  double radius = 0.0, z = 0.0;
  RadiusAndHeight(tube, n, 200, radius, z);
  const double lean = 1.0 / std::sqrt(2.0);
  EXPECT_NEAR(z, 4.0 - lean, 0.02);
  // The moved loop is smoothed along itself, which draws it in a little more.
  EXPECT_NEAR(radius, 5.0 - lean, 0.1);
  EXPECT_LT(radius, 5.0 - lean);
}

TEST(MeshOffsetJob, CappedExtrusionsOfACupAreClosedAndWoundAlike) {
  const float up[3] = {0, 0, 1};
  for (const bool projected : {false, true}) {
    for (const bool cap : {false, true}) {
      SCOPED_TRACE(testing::Message() << projected << " " << cap);
      auto cup = rimtest::Cup(5.0, 120, 12);
      const vtkIdType n = cup->GetNumberOfPoints();
      xMeshOffsetJob job(cup, up, 1.0f, projected, xMeshOffsetJob::LongestLoop, 3);
      ASSERT_TRUE(job.Run(cap));
      EXPECT_EQ(cup->GetNumberOfPoints(), n + 360 + (cap ? 1 : 0));
      EXPECT_EQ(BoundaryEdges(cup), cap ? 0 : 120);
      EXPECT_TRUE(ConsistentlyWound(cup));
      double bounds[6];
      cup->GetBounds(bounds);
      // Translated, the rim goes the full distance down; in the plane it leans half way down.
      EXPECT_NEAR(bounds[4], projected ? -1.0 / std::sqrt(2.0) : -1.0, projected ? 0.05 : 1e-5);
    }
  }
}
