// Primitive meshes: counts, facing and shapes.  Closed ones are judged by admesh in the peer
// binary.

#include "xMeshCleaning.h"
#include "xPolyData.h"
#include "xPrimitiveMeshes.h"
#include "xSignedVolume.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyDataConnectivityFilter.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Builds simple solids, disks and polylines and checks them by counts, bounds, triangle direction
// and enclosed volume. A round shape is made of flat facets, so its volume is compared with that
// of the inscribed regular prism from PrismVolume and not with the ideal cylinder. SignedVolume
// also gives away facing, since inward triangles would make it negative, while HasBoundaryEdges
// shows whether walls and caps share their points. The last test feeds in unusable sizes and
// expects the mesh to keep what it held.
double PrismVolume(int steps, double radius, double height) {
  return steps / 2.0 * radius * radius * std::sin(2 * M_PI / steps) * height;
}

// Number of distinct z values among the points (to count vertex rings).
int DistinctHeights(vtkPolyData* mesh) {
  std::vector<double> zs;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    const double z = mesh->GetPoint(i)[2];
    bool seen = false;
    // Heights within 1e-5 count as one, since points of the same ring may differ by rounding.
    for (double s : zs) seen = seen || std::abs(s - z) < 1e-5;
    if (!seen) zs.push_back(z);
  }
  return static_cast<int>(zs.size());
}

const float kOrigin[3] = {0, 0, 0};

}  // namespace

TEST(PrimitiveMeshes, DiskFacesDownAndCircleClosesOnItsFirstPoint) {
  vtkNew<xPolyData> disk;
  MakeDiskMesh(disk, kOrigin, 1.0f, 4);
  // Four rim points and the centre, with one triangle per rim step.
  EXPECT_EQ(disk->GetNumberOfPoints(), 5);
  ASSERT_EQ(disk->GetNumberOfPolys(), 4);
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < 4; ++c) {
    disk->GetPolys()->GetCellAtId(c, ids);
    double a[3], b[3], d[3];
    disk->GetPoint(ids->GetId(0), a);
    disk->GetPoint(ids->GetId(1), b);
    disk->GetPoint(ids->GetId(2), d);
    // This is the z component of the triangle's normal. Negative means the corners run clockwise
    // seen from +z, so the disk faces down.
    EXPECT_LT((b[0] - a[0]) * (d[1] - a[1]) - (b[1] - a[1]) * (d[0] - a[0]), 0.0);
  }

  vtkNew<xPolyData> ellipse;
  MakeEllipseDiskMesh(ellipse, kOrigin, 2.0f, 1.0f, 8);
  // VTK orders bounds as xmin, xmax, ymin, ymax, zmin, zmax, so entries 1 and 3 are the half axes.
  // Eight steps put a rim point exactly on both axes.
  EXPECT_NEAR(ellipse->GetBounds()[1], 2.0, 1e-6);
  EXPECT_NEAR(ellipse->GetBounds()[3], 1.0, 1e-6);

  vtkNew<xPolyData> circle;
  const float centre[3] = {1, 2, 3};
  MakeCirclePolyline(circle, centre, 2.0f, 8);
  ASSERT_EQ(circle->GetNumberOfLines(), 1);
  circle->GetLines()->GetCellAtId(0, ids);
  // Eight points but nine ids: the polyline closes by naming point 0 again, not by storing a
  // second copy of it.
  ASSERT_EQ(ids->GetNumberOfIds(), 9);
  EXPECT_EQ(ids->GetId(0), 0);
  EXPECT_EQ(ids->GetId(8), 0);
  // Point 2 of 8 lies at 90 degrees, so y = 2 + 2 = 4.
  EXPECT_NEAR(circle->GetPoint(2)[1], 4.0, 1e-6);  // a quarter turn counter-clockwise
  EXPECT_NEAR(circle->GetPoint(2)[2], 3.0, 1e-6);
}

TEST(PrimitiveMeshes, CylinderDirectAndWithRings) {
  const float centre[3] = {1, -1, 2};
  vtkNew<xPolyData> plain;
  MakeCylinderMesh(plain, centre, 2.0f, 3.0f, 16, 0);
  // Two rims of 16 and two cap centres make 34 points; 32 wall triangles and 16 on each cap make
  // 64.
  EXPECT_EQ(plain->GetNumberOfPoints(), 34);
  EXPECT_EQ(plain->GetNumberOfPolys(), 64);
  // 16 / 2 * 2 * 2 * sin(22.5 degrees) * 3 is about 36.74, against 37.70 for a true cylinder, far
  // outside the tolerance.
  EXPECT_NEAR(SignedVolume(plain), PrismVolume(16, 2, 3), 1e-4);
  EXPECT_FALSE(HasBoundaryEdges(plain));

  vtkNew<xPolyData> ringed;
  MakeCylinderMesh(ringed, centre, 2.0f, 3.0f, 16, 2);
  EXPECT_EQ(DistinctHeights(ringed), 4);  // two caps and two extra rings
  EXPECT_EQ(ringed->GetNumberOfPoints(), 2 + 4 * 16);
  // Extra rings split the flat walls without moving them, so the volume stays that of the plain
  // prism.
  EXPECT_NEAR(SignedVolume(ringed), PrismVolume(16, 2, 3), 1e-4);
  EXPECT_FALSE(HasBoundaryEdges(ringed));
  // The given centre is the middle of the height: 2 - 1.5 = 0.5 and 2 + 1.5 = 3.5.
  EXPECT_NEAR(ringed->GetBounds()[4], 0.5, 1e-5);
  EXPECT_NEAR(ringed->GetBounds()[5], 3.5, 1e-5);
}

TEST(PrimitiveMeshes, RoundedCylinderBetweenCylinderAndSphere) {
  vtkNew<xPolyData> plain;
  MakeCylinderMesh(plain, kOrigin, 2.0f, 4.0f, 24, 0);
  vtkNew<xPolyData> noRounding;
  // Rounding 0 must fall back to the plain cylinder, without extra arc points in spite of the 30
  // asked for.
  MakeRoundedCylinderMesh(noRounding, kOrigin, 2.0f, 4.0f, 0.0f, 30, 24);
  EXPECT_EQ(noRounding->GetNumberOfPoints(), plain->GetNumberOfPoints());
  EXPECT_NEAR(SignedVolume(noRounding), SignedVolume(plain), 1e-6);

  vtkNew<xPolyData> sphere;
  // Rounding 1 gives a full sphere here because half the height equals the radius, 2.
  MakeRoundedCylinderMesh(sphere, kOrigin, 2.0f, 4.0f, 1.0f, 30, 24);
  for (vtkIdType i = 0; i < sphere->GetNumberOfPoints(); ++i) {
    // The pointer refers to a buffer that the next GetPoint call may overwrite, so it is used up
    // within this pass.
    const double* p = sphere->GetPoint(i);
    EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 2.0, 1e-5);
  }

  // Half rounding: smaller than the cylinder, larger than the inscribed shape, facing out.
  vtkNew<xPolyData> rounded;
  MakeRoundedCylinderMesh(rounded, kOrigin, 2.0f, 4.0f, 0.5f, 30, 24);
  const double v = SignedVolume(rounded);
  EXPECT_GT(v, 0.0);
  EXPECT_LT(v, SignedVolume(plain));
  EXPECT_GT(v, 0.8 * SignedVolume(plain));
  EXPECT_FALSE(HasBoundaryEdges(rounded));
  // Rounding takes material off the edges but keeps the full height: the top stays at 4 / 2 = 2.
  EXPECT_NEAR(rounded->GetBounds()[5], 2.0, 1e-5);

  // One arc point would divide by zero: it is raised to two.
  vtkNew<xPolyData> coarse;
  MakeRoundedCylinderMesh(coarse, kOrigin, 2.0f, 4.0f, 0.5f, 1, 24);
  EXPECT_GT(SignedVolume(coarse), 0.0);
}

TEST(PrimitiveMeshes, TubeRingDashesAndOtherShapes) {
  vtkNew<xPolyData> tube;
  MakeTubeRingMesh(tube, kOrigin, 3.0f, 1.0f, 2.0f, 32);
  // Four rings of 32 points: an inner and an outer one at each end. Four walls with two triangles
  // per step make 4 * 2 * 32 = 256.
  EXPECT_EQ(tube->GetNumberOfPoints(), 128);
  EXPECT_EQ(tube->GetNumberOfPolys(), 256);
  // The wall of 1 goes inwards from radius 3, so the hole is a prism of radius 2.
  EXPECT_NEAR(SignedVolume(tube), PrismVolume(32, 3, 2) - PrismVolume(32, 2, 2), 1e-4);

  vtkNew<xPolyData> dashes;
  MakeDashedRingMesh(dashes, 10.0f, 0.5f, 0.1f, 360);
  // Tube caps carry their own copies of the end points: merge them to count whole dashes.
  vtkNew<xPolyData> merged;
  CleanMesh(dashes, merged, false, false, false, "");
  vtkNew<vtkPolyDataConnectivityFilter> parts;
  parts->SetInputData(merged);
  parts->SetExtractionModeToAllRegions();
  parts->Update();
  EXPECT_EQ(parts->GetNumberOfExtractedRegions(), 12);  // 10 raised to a multiple of 4

  vtkNew<xPolyData> cone;
  const float centre[3] = {0, 0, 5};
  MakeConeMesh(cone, centre, 1.0f, 2.0f, 20);
  // The centre sits at mid-height, so a height of 2 about z = 5 spans 4 to 6.
  EXPECT_NEAR(cone->GetBounds()[4], 4.0, 1e-6);
  EXPECT_NEAR(cone->GetBounds()[5], 6.0, 1e-6);

  vtkNew<xPolyData> plane;
  // The normal has length 2 on purpose: it must set the direction without scaling the plane.
  const double c[3] = {1, 1, 1}, n[3] = {0, 0, 2};
  MakePlaneMesh(plane, c, n, 4.0f, 3);
  // Three divisions each way make 9 squares of two triangles.
  EXPECT_EQ(plane->GetNumberOfPolys(), 18);
  EXPECT_NEAR(plane->GetBounds()[4], 1.0, 1e-6);
  EXPECT_NEAR(plane->GetBounds()[5], 1.0, 1e-6);
  double farthest = 0;  // half the diagonal of a square of side size / 2
  for (vtkIdType i = 0; i < plane->GetNumberOfPoints(); ++i) {
    const double* p = plane->GetPoint(i);
    farthest = std::max(farthest, std::hypot(p[0] - 1.0, p[1] - 1.0));
  }
  // Size 4 gives a side of 2, so a corner is sqrt(1 + 1) away from the centre.
  EXPECT_NEAR(farthest, std::sqrt(2.0), 1e-5);

  vtkNew<xPolyData> torus;
  MakeTorusMesh(torus, 3.0f, 1.0f, 40);
  // The second number is the tube's full thickness: the reach is 3 + 0.5 along x and 0.5 along z.
  EXPECT_NEAR(torus->GetBounds()[1], 3.5, 5e-3);
  EXPECT_NEAR(torus->GetBounds()[5], 0.5, 5e-3);
}

TEST(PrimitiveMeshes, DegenerateCountsLeaveTheMeshAlone) {
  vtkNew<xPolyData> mesh;
  // A valid mesh comes first, so that a call which clears its target before checking its arguments
  // is caught.
  MakeCylinderMesh(mesh, kOrigin, 1.0f, 1.0f, 8, 0);
  const vtkIdType points = mesh->GetNumberOfPoints();
  MakeDiskMesh(mesh, kOrigin, 1.0f, 2);
  MakeCylinderMesh(mesh, kOrigin, 1.0f, 1.0f, 0, 0);
  MakeSphereMesh(mesh, kOrigin, 1.0f, 2);
  MakeDashedRingMesh(mesh, 1.0f, 0.1f, 0.0f, 36);
  const double zeroNormal[3] = {0, 0, 0}, c[3] = {0, 0, 0};
  MakePlaneMesh(mesh, c, zeroNormal, 1.0f, 2);
  // Each of the five calls has a count, length or normal too small to build from, and must return
  // without touching the points.
  EXPECT_EQ(mesh->GetNumberOfPoints(), points);

  vtkNew<xPolyData> single;
  vtkNew<vtkPoints> one;
  one->InsertNextPoint(1, 2, 3);
  single->SetPoints(one);
  SetLinesFromPoints(single, true);
  // One point cannot form a segment, so asking for a closed line adds no cell at all.
  EXPECT_EQ(single->GetNumberOfLines(), 0);

  vtkNew<vtkIdList> ids;
  SetLinesFromPoints(mesh, true);
  ASSERT_EQ(mesh->GetNumberOfLines(), 1);
  mesh->GetLines()->GetCellAtId(0, ids);
  // A single polyline runs through the points in order and repeats the first id at the end, hence
  // one more id than points.
  EXPECT_EQ(ids->GetNumberOfIds(), points + 1);
  EXPECT_EQ(mesh->GetNumberOfPolys(), 32);  // polygons stay
}
