// Surfaces from loops: fans to the centroid, flat triangulations carried back onto the loops,
// extrusions of rims and refinement along a loop, measured with VTK's own filters.

#include "MeshChecks.h"
#include "xLoopPrisms.h"
#include "xLoopSurfaces.h"
#include "xMeshCleaning.h"
#include "xPolyData.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkMassProperties.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

// Points are stored in float and in the given order, and the loop's closing edge is implied: the
// first point is not repeated at the end.
vtkSmartPointer<vtkPoints> LoopOf(const std::vector<std::array<float, 3>>& xyz) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  for (const auto& p : xyz) points->InsertNextPoint(p[0], p[1], p[2]);
  return points;
}

// Runs counter-clockwise seen from +z and starts on the +x axis, so the largest x of the loop is
// exactly its radius; the bounds checks below rely on that.
vtkSmartPointer<vtkPoints> CircleLoop(int n, float radius, float z) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * vtkMath::Pi() * i / n;
    points->InsertNextPoint(radius * std::cos(a), radius * std::sin(a), z);
  }
  return points;
}

// The filter sums the areas of single triangles, so a triangle that overlaps another counts again
// and a collapsed one adds nothing. An expected area therefore also catches double cover.
double Area(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetSurfaceArea();
}

// A square from the origin in the plane z = 0, with (resolution + 1)² points and 2 · resolution²
// triangles: Grid(4, 4.0) has 25 points and 32 triangles.
vtkSmartPointer<xPolyData> Grid(int resolution, double size) {
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(0, 0, 0);
  plane->SetPoint1(size, 0, 0);
  plane->SetPoint2(0, size, 0);
  plane->SetResolution(resolution, resolution);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(plane->GetOutputPort());
  triangles->Update();
  auto mesh = vtkSmartPointer<xPolyData>::New();
  CopyMesh(triangles->GetOutput(), mesh, false, false);
  return mesh;
}

// The phi range stops at 90 degrees, which leaves the upper half of the sphere: a dome open at z =
// 0 and as high as its radius. Its rim has one edge per theta step, so resolution is also the
// number of open edges.
vtkSmartPointer<xPolyData> Hemisphere(double radius, int resolution) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(radius);
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  sphere->SetEndPhi(90);
  sphere->Update();
  auto mesh = vtkSmartPointer<xPolyData>::New();
  CopyMesh(sphere->GetOutput(), mesh, false, false);
  return mesh;
}

TEST(FillLoopToCentroid, RingsCountsAndArea) {
  auto square = LoopOf({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
  struct Case { unsigned rings; vtkIdType points, triangles; };
  // A loop of n points and r rings gives 1 + n·r points and n + 2n·(r - 1) triangles. For the
  // square, three rings give 1 + 12 = 13 points and 4 + 16 = 20 triangles; zero rings count as
  // one. The area stays 4 however many rings there are.
  for (const Case& c : {Case{0, 5, 4}, Case{1, 5, 4}, Case{3, 13, 20}}) {
    vtkNew<xPolyData> out;
    FillLoopToCentroid(square, out, c.rings);
    EXPECT_EQ(out->GetNumberOfPoints(), c.points) << c.rings;
    EXPECT_EQ(out->GetNumberOfPolys(), c.triangles) << c.rings;
    EXPECT_NEAR(Area(out), 4.0, 1e-5) << c.rings;
    double p[3];
    // Point 0 is the centroid; the loop's points and their rings follow it.
    out->GetPoint(0, p);
    EXPECT_DOUBLE_EQ(p[0], 1.0);
    EXPECT_DOUBLE_EQ(p[1], 1.0);
  }
  // With three rings the third ring of every loop point lies on the centroid.
  vtkNew<xPolyData> out;
  FillLoopToCentroid(square, out, 3);
  // The rings of one loop point are stored together, so ring k of point i has the index 1 + i * 3
  // + k, and k = 2 is the innermost.
  for (vtkIdType i = 0; i < 4; ++i) {
    double p[3];
    out->GetPoint(1 + i * 3 + 2, p);
    EXPECT_NEAR(p[0], 1.0, 1e-6);
    EXPECT_NEAR(p[1], 1.0, 1e-6);
  }
}

TEST(FillLoopToCentroid, LoopUnderThreePointsLeavesOutput) {
  vtkNew<xPolyData> out;
  // Three points are enough even on one straight line: this call fills the output with the three
  // points and their centroid, the 4 points that must still be there after the refused call.
  FillLoopToCentroid(LoopOf({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}), out, 1);
  const vtkIdType before = out->GetNumberOfPolys();
  FillLoopToCentroid(LoopOf({{0, 0, 0}, {1, 0, 0}}), out, 1);
  EXPECT_EQ(out->GetNumberOfPolys(), before);
  EXPECT_EQ(out->GetNumberOfPoints(), 4);
}

TEST(TriangulateLoopsInBestPlane, TiltedLoopKeepsItsPoints) {
  // A unit square tilted 40 degrees about x, with a square hole: the triangles cover the ring.
  auto outer = LoopOf({{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0, 3, 0}});
  // The hole runs the other way round from the outer square. The ring between them covers 9 - 1 =
  // 8.
  auto inner = LoopOf({{1, 1, 0}, {1, 2, 0}, {2, 2, 0}, {2, 1, 0}});
  vtkNew<xPolyData> loops;
  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> lines;
  // A rotation by 0.7 radians about x and a lift of 5 keep lengths and areas, so the expected area
  // can be taken from the flat squares.
  const double c = std::cos(0.7), s = std::sin(0.7);
  for (vtkPoints* loop : {outer.Get(), inner.Get()}) {
    std::vector<vtkIdType> ids;
    for (vtkIdType i = 0; i < 4; ++i) {
      double p[3];
      loop->GetPoint(i, p);
      ids.push_back(points->InsertNextPoint(p[0], p[1] * c, p[1] * s + 5.0));
    }
    // The polyline is closed by repeating its first id, not its point: five ids per loop, but only
    // eight points in all.
    ids.push_back(ids.front());
    lines->InsertNextCell(static_cast<vtkIdType>(ids.size()), ids.data());
  }
  loops->SetPoints(points);
  loops->SetLines(lines);
  vtkNew<xPolyData> out;
  TriangulateLoopsInBestPlane(loops, out);
  // A polygon of 8 points with one hole splits into 8 + 2 · 1 - 2 = 8 triangles when no points are
  // added.
  EXPECT_EQ(out->GetNumberOfPolys(), 8);
  EXPECT_NEAR(Area(out), 8.0, 1e-4);
  ASSERT_EQ(out->GetNumberOfPoints(), 8);
  for (vtkIdType i = 0; i < 8; ++i) {
    double a[3], b[3];
    out->GetPoint(i, a);
    loops->GetPoint(i, b);
    // The heights must match index by index, which shows that the result is back on the tilted
    // loops and has kept their point order.
    EXPECT_DOUBLE_EQ(a[2], b[2]);
  }
}

// Seen along z, whatever the heights: every triangle turns the loop's way and together they
// cover its outline once (their areas add up to the outline's), even beside a notch two
// micrometres wide; an outline that crosses itself, or no direction, gets no cap.
TEST(TriangulateLoopAcross, CoversASimpleOutlineOnceAndRefusesOthers) {
  const float up[3] = {0, 0, 1}, none[3] = {0, 0, 0};
  const struct {
    const char* name;
    std::vector<std::array<double, 2>> outline;
    const float* direction;
    double area;  // 0: no cap
  } cases[] = {
      {"comb with a narrow notch",
       {{0, 0}, {4, 0}, {4, 3}, {2.001, 3}, {2.001, 1}, {1.999, 1}, {1.999, 3}, {0, 3}},
       up, 12 - 0.002 * 2},
      {"bow tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, up, 0},
      {"no direction", {{0, 0}, {1, 0}, {0, 1}}, none, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vtkNew<xPolyData> loop;
    vtkNew<vtkPoints> points;
    vtkNew<vtkCellArray> line;
    line->InsertNextCell(static_cast<vtkIdType>(c.outline.size() + 1));
    // The height 0.5x + y² bends the outline out of any plane, so the result can only be judged in
    // x and y. Ids are handed out from 0 in outline order, which is why the id 0 added below
    // closes the line.
    for (const auto& p : c.outline) line->InsertCellPoint(points->InsertNextPoint(p[0], p[1], 0.5 * p[0] + p[1] * p[1]));
    line->InsertCellPoint(0);
    loop->SetPoints(points);
    loop->SetLines(line);
    vtkNew<xPolyData> out;
    TriangulateLoopAcross(loop, c.direction, out);
    if (c.area == 0) {
      EXPECT_EQ(out->GetNumberOfPolys(), 0);
      continue;
    }
    // A simple polygon of n points without new points gives n - 2 triangles: 6 for the comb's 8
    // points.
    ASSERT_EQ(out->GetNumberOfPolys(), static_cast<vtkIdType>(c.outline.size() - 2));
    double covered = 0;
    vtkNew<vtkIdList> ids;
    for (vtkIdType cell = 0; cell < out->GetNumberOfPolys(); ++cell) {
      out->GetCellPoints(cell, ids);
      double a[3], b[3], d[3];
      out->GetPoint(ids->GetId(0), a);
      out->GetPoint(ids->GetId(1), b);
      out->GetPoint(ids->GetId(2), d);
      // Twice the signed area of the triangle seen along z, positive when it turns
      // counter-clockwise like the comb. Since no triangle may be negative, a fold cannot cancel
      // out in the sum, and a total equal to the outline's area rules out overlaps.
      const double turn = (b[0] - a[0]) * (d[1] - a[1]) - (b[1] - a[1]) * (d[0] - a[0]);
      EXPECT_GT(turn, 0.0) << "triangle " << cell << " folds over";
      covered += turn / 2;
    }
    // Compared exactly, not within a tolerance: the points must come through with unchanged
    // coordinates, heights included.
    for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i)
      for (int k = 0; k < 3; ++k) EXPECT_EQ(out->GetPoint(i)[k], points->GetPoint(i)[k]) << "on the loop's own points";
    EXPECT_NEAR(covered, c.area, 1e-5);
  }
}

TEST(ExtrudeLoop, LastRingAtTheDistance) {
  for (bool negate : {false, true}) {
    auto mesh = Grid(4, 4.0);
    const vtkIdType m = mesh->GetNumberOfPoints();
    auto loop = LoopOf({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}});
    const float up[3] = {0, 0, 1};
    ExtrudeLoop(mesh, loop, 2.f, up, negate, 20);
    ASSERT_EQ(mesh->GetNumberOfPoints(), m + 4 * 20);
    // Each of the 4 loop edges gets a strip of 20 steps with two triangles each, 160 on top of the
    // grid's 32.
    EXPECT_EQ(mesh->GetNumberOfPolys(), 32 + 4 * 2 * 20);
    for (vtkIdType i = 0; i < 4; ++i) {
      // The new points of one loop point lie together, nearest first, so offset 19 of its 20 is
      // the far end.
      double last[3], loopPoint[3];
      mesh->GetPoint(m + i * 20 + 19, last);
      loop->GetPoint(i, loopPoint);
      EXPECT_NEAR(last[2], negate ? -2.0 : 2.0, 1e-6);
      EXPECT_NEAR(last[0], loopPoint[0], 1e-6);
      EXPECT_NEAR(last[1], loopPoint[1], 1e-6);
    }
  }
}

TEST(ExtrudeBoundary, ClosedMeshUnchangedOpenMeshGetsAWall) {
  vtkNew<vtkSphereSource> sphere;
  sphere->Update();
  vtkNew<xPolyData> closed;
  CopyMesh(sphere->GetOutput(), closed, false, false);
  const float up[3] = {0, 0, 1};
  // An unchanged modification time shows that the mesh was not even written to, which equal counts
  // alone would not prove.
  const vtkMTimeType before = closed->GetMTime();
  ExtrudeBoundary(closed, 1.f, up, false, false, 5);
  EXPECT_EQ(closed->GetMTime(), before);
  EXPECT_EQ(closed->GetNumberOfPolys(), sphere->GetOutput()->GetNumberOfPolys());

  // The rim has 16 edges, so six steps add 16 · 2 · 6 = 192 triangles. The wall runs against the
  // direction, from the rim at z = 0 down to -3.
  auto cup = Hemisphere(5.0, 16);
  const vtkIdType triangles = cup->GetNumberOfPolys();
  ExtrudeBoundary(cup, 3.f, up, true, false, 6);
  EXPECT_EQ(cup->GetNumberOfPolys(), triangles + 16 * 2 * 6);
  double bounds[6];
  cup->GetBounds(bounds);
  EXPECT_NEAR(bounds[4], -3.0, 1e-5);
  EXPECT_EQ(vltest::OpenEdgeCount(cup, vltest::kWithNonManifold), 16);  // the new rim only
}

TEST(RefineMeshAlongLoop, LongSegmentsSplitAndShortOnesLeaveTheMesh) {
  // Short segments only: unchanged.
  auto mesh = Grid(1, 4.0);
  const vtkMTimeType before = mesh->GetMTime();
  RefineMeshAlongLoop(LoopOf({{0, 0, 0}, {4, 0, 0}}), mesh, 5.f);
  EXPECT_EQ(mesh->GetMTime(), before);
  EXPECT_EQ(mesh->GetNumberOfPolys(), 2);

  // A segment of four maximum lengths along a triangle's edge: three points, a fan of three.
  RefineMeshAlongLoop(LoopOf({{0, 0, 0}, {4, 0, 0}}), mesh, 1.f);
  // The first call left the mesh alone, so the counts start from 4 points and 2 triangles. Cutting
  // the edge of 4 into four parts turns its one triangle into four, a gain of three.
  EXPECT_EQ(mesh->GetNumberOfPoints(), 4 + 3);
  EXPECT_EQ(mesh->GetNumberOfPolys(), 2 + 3);
  EXPECT_NEAR(Area(mesh), 16.0, 1e-4);
}

TEST(RefineMeshAlongLoop, SegmentsWithoutASharedTriangleAddNothing) {
  // (0,0) and (2,0) of a unit grid share no triangle: that segment adds no point, and the next
  // one (along one edge) only its own; every point of the result is used and finite.
  auto mesh = Grid(2, 2.0);
  const vtkIdType points = mesh->GetNumberOfPoints();
  // The first segment passes through the grid point (1, 0), so its ends lie in different
  // triangles. The second is 1 long, four times the maximum, and adds three points.
  RefineMeshAlongLoop(LoopOf({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}}), mesh, 0.25f);
  EXPECT_EQ(mesh->GetNumberOfPoints(), points + 3);
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]));
    EXPECT_GE(p[0], -1e-6);
    EXPECT_LE(p[0], 2.0 + 1e-6);
  }
  EXPECT_NEAR(Area(mesh), 4.0, 1e-4);

  // Only such segments: the mesh stays as it was.
  auto untouched = Grid(2, 2.0);
  const vtkMTimeType before = untouched->GetMTime();
  RefineMeshAlongLoop(LoopOf({{0, 0, 0}, {2, 0, 0}}), untouched, 0.25f);
  EXPECT_EQ(untouched->GetMTime(), before);
}

TEST(LoopPrisms, LowReferenceGivesTheDiskAloneAndOffsetWidens) {
  auto loop = CircleLoop(24, 5.f, 1.f);
  vtkNew<xPolyData> low;
  auto flat = Grid(1, 1.0);  // zero height: no wall
  const float up[3] = {0, 0, 1};
  BuildLoopPrism(flat, loop, up, 0.f, 0.f, low);
  // The 24 loop points and a centre, which is point 0; the loop therefore starts at 1 below.
  EXPECT_EQ(low->GetNumberOfPoints(), 25);
  EXPECT_EQ(low->GetNumberOfPolys(), 24);
  for (vtkIdType i = 1; i < 25; ++i) {
    double p[3];
    low->GetPoint(i, p);
    EXPECT_NEAR(std::hypot(p[0], p[1]), 5.0, 1e-5);
    EXPECT_NEAR(p[2], 1.0, 1e-6);
  }
  // Widened by 1, moved by 2, under a reference 4 high: a wall of 2.
  auto reference = Hemisphere(4.0, 8);
  vtkNew<xPolyData> cup;
  BuildLoopPrism(reference, loop, up, 1.f, 2.f, cup);
  // The disk's 24 triangles plus nine wall steps of 48. As 0.2f is slightly more than 0.2, the
  // quotient ends just under 10.
  EXPECT_EQ(cup->GetNumberOfPolys(), 24 + 24 * 2 * 9);  // 2 / 0.2f rounds down to 9
  double bounds[6];
  cup->GetBounds(bounds);
  // The radius is 5 + 1, the disk lies at 1 + 2 = 3 and the wall goes 2 down from there to 1. Only
  // its lower rim of 24 edges stays open.
  EXPECT_NEAR(bounds[1], 6.0, 1e-5);
  EXPECT_NEAR(bounds[5], 3.0, 1e-5);
  EXPECT_NEAR(bounds[4], 1.0, 1e-5);
  EXPECT_EQ(vltest::OpenEdgeCount(cup, vltest::kWithNonManifold), 24);

  vtkNew<xPolyData> through;
  BuildLoopPrismThrough(reference, loop, up, through);
  through->GetBounds(bounds);
  // This prism reaches the reference's height of 4 to both sides of the loop at z = 1.
  EXPECT_NEAR(bounds[5], 5.0, 1e-5);
  EXPECT_NEAR(bounds[4], -3.0, 1e-5);
}

TEST(CapBoundaryLoops, ClosedMeshUnchangedCupClosed) {
  const float up[3] = {0, 0, 1};
  vtkNew<vtkSphereSource> sphere;
  sphere->Update();
  vtkNew<xPolyData> closed, out;
  CopyMesh(sphere->GetOutput(), closed, false, false);
  CapBoundaryLoops(closed, up, out);
  EXPECT_EQ(out->GetNumberOfPolys(), closed->GetNumberOfPolys());

  auto cup = Hemisphere(3.0, 20);
  const vtkIdType triangles = cup->GetNumberOfPolys(), points = cup->GetNumberOfPoints();
  // Input and output are the same mesh here, so capping in place has to work. The cap is a fan:
  // one centre point and a triangle for each of the 20 rim edges.
  CapBoundaryLoops(cup, up, cup);
  EXPECT_EQ(cup->GetNumberOfPolys(), triangles + 20);
  EXPECT_EQ(cup->GetNumberOfPoints(), points + 1);
  EXPECT_EQ(vltest::OpenEdgeCount(cup, vltest::kWithNonManifold), 0);
}

}  // namespace
