// Walls along a loop: the band from the outer offset row through the loop to the inner row, the
// fan closing the inner row, and the extrusion of the rim.  The wall must be one consistently
// oriented sheet, open only along its outer rows.

#include "xLoopSurfaces.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkFeatureEdges.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <cmath>
#include <map>
#include <utility>

namespace {

// The mesh holds points only, without lines or polygons, so the order of the points alone defines
// the loop.
vtkSmartPointer<vtkPolyData> CircleLoopMesh(int n, double radius, double z, bool inDouble = false) {
  vtkNew<vtkPoints> points;
  if (inDouble) {
    points->SetDataTypeToDouble();
  } else {
    points->SetDataTypeToFloat();
  }
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * vtkMath::Pi() * i / n;
    points->InsertNextPoint(radius * std::cos(a), radius * std::sin(a), z);
  }
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(points);
  return mesh;
}

// What InspectWall measures. The radii are distances from the z axis, so they only mean something
// for walls around that axis; the minimum starts huge so that the first boundary point replaces
// it.
struct WallEdges {
  vtkIdType boundary = 0;
  vtkIdType nonManifold = 0;
  // Directed edges met twice: two neighbouring triangles facing opposite ways.
  vtkIdType flipped = 0;
  double boundaryRadiusMin = 1e30, boundaryRadiusMax = 0;
};

WallEdges InspectWall(vtkPolyData* mesh) {
  WallEdges result;
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  edges->BoundaryEdgesOn();
  edges->NonManifoldEdgesOff();
  edges->Update();
  // The filter is run twice with different switches. The boundary count and radii must be read
  // before the second update, which replaces this output.
  result.boundary = edges->GetOutput()->GetNumberOfLines();
  for (vtkIdType i = 0; i < edges->GetOutput()->GetNumberOfPoints(); ++i) {
    double p[3];
    edges->GetOutput()->GetPoint(i, p);
    result.boundaryRadiusMin = std::min(result.boundaryRadiusMin, std::hypot(p[0], p[1]));
    result.boundaryRadiusMax = std::max(result.boundaryRadiusMax, std::hypot(p[0], p[1]));
  }
  edges->BoundaryEdgesOff();
  edges->NonManifoldEdgesOn();
  edges->Update();
  result.nonManifold = edges->GetOutput()->GetNumberOfLines();

  // In a consistently oriented sheet two neighbours run along their shared edge in opposite
  // directions: triangles 0 1 2 and 2 1 3 give (1, 2) and (2, 1). With 1 2 3 as the second, (1, 2)
  // is counted twice and the pair shows up as flipped.
  std::map<std::pair<vtkIdType, vtkIdType>, int> directed;
  vtkNew<vtkIdList> cell;
  for (vtkIdType c = 0; c < mesh->GetPolys()->GetNumberOfCells(); ++c) {
    mesh->GetPolys()->GetCellAtId(c, cell);
    for (vtkIdType k = 0; k < cell->GetNumberOfIds(); ++k)
      ++directed[{cell->GetId(k), cell->GetId((k + 1) % cell->GetNumberOfIds())}];
  }
  for (const auto& entry : directed)
    if (entry.second > 1) ++result.flipped;
  return result;
}

}  // namespace

TEST(BuildLoopWall, BandsAndCapFormOneSheetOpenOnlyAtTheOuterRow) {
  struct Case {
    bool noCap;
    vtkIdType boundaryEdges;
    double innerRim;
  };
  // Circle of radius 5 moved 1 up; outer row 5 + 1.5, inner row 5 - 2.
  for (const Case c : {Case{false, 60, 6.5}, Case{true, 120, 3.0}}) {
    SCOPED_TRACE(c.noCap);
    auto loop = CircleLoopMesh(200, 5.0, 2.0, c.noCap);  // double-precision points read alike
    const float up[3] = {0, 0, 1};
    vtkNew<vtkPolyData> wall;
    ASSERT_TRUE(BuildLoopWall(loop, wall, 1.0f, 2.0f, 1.5f, 0.0f, up, 60, c.noCap, 125));
    // Three rows of 60 points, outer, loop and inner, and one more for the centre of the cap.
    EXPECT_EQ(wall->GetNumberOfPoints(), c.noCap ? 180 : 181);
    const WallEdges edges = InspectWall(wall);
    EXPECT_EQ(edges.boundary, c.boundaryEdges);
    EXPECT_EQ(edges.nonManifold, 0);
    EXPECT_EQ(edges.flipped, 0);
    EXPECT_NEAR(edges.boundaryRadiusMax, 6.5, 0.02);
    EXPECT_NEAR(edges.boundaryRadiusMin, c.innerRim, 0.02);
    double bounds[6];
    wall->GetBounds(bounds);
    EXPECT_NEAR(bounds[4], 3.0, 1e-4);  // shifted along the direction, nothing extruded
    EXPECT_NEAR(bounds[5], 3.0, 1e-4);
  }
}

TEST(BuildLoopWall, ExtrusionRunsAgainstTheDirectionFromTheRim) {
  auto loop = CircleLoopMesh(90, 4.0, 0.0);
  const float up[3] = {0, 0, 1};
  vtkNew<vtkPolyData> wall;
  // The outer row lies at radius 4 + 1 and is extruded by 3 from z = 0, so the lowest point is at
  // -3 and nothing rises above the loop.
  ASSERT_TRUE(BuildLoopWall(loop, wall, 0.0f, 1.0f, 1.0f, 3.0f, up, 48, false, 64));
  double bounds[6];
  wall->GetBounds(bounds);
  EXPECT_NEAR(bounds[4], -3.0, 1e-4);
  EXPECT_NEAR(bounds[5], 0.0, 1e-4);
  const WallEdges edges = InspectWall(wall);
  EXPECT_EQ(edges.boundary, 48);  // the extruded rim, the rest closed
  EXPECT_EQ(edges.nonManifold, 0);
  EXPECT_EQ(edges.flipped, 0);
}

TEST(BuildLoopWall, RefusedInputLeavesTheOutput) {
  auto circle = CircleLoopMesh(40, 2.0, 0.0);
  auto two = CircleLoopMesh(2, 2.0, 0.0);
  const float up[3] = {0, 0, 1}, zero[3] = {0, 0, 0};
  struct Case {
    const char* what;
    vtkPolyData* loop;
    float lowerDepth;
    const float* direction;
    int count;
  };
  // Each case breaks one condition and keeps the others valid. In the second the inner row would
  // need a radius of 2 - 2.5, which is below zero.
  const Case cases[] = {{"two points", two, 0.5f, up, 30},
                        {"inner row vanishes", circle, 2.5f, up, 30},
                        {"zero direction", circle, 0.5f, zero, 30},
                        {"count below 3", circle, 0.5f, up, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The output starts with seven points of its own, so a refused call that cleared or partly
    // filled it would change the count.
    auto out = CircleLoopMesh(7, 1.0, 0.0);
    EXPECT_FALSE(BuildLoopWall(c.loop, out, 0.0f, c.lowerDepth, 1.0f, 0.0f, c.direction, c.count,
                               false, 50));
    EXPECT_EQ(out->GetNumberOfPoints(), 7);
  }
}
