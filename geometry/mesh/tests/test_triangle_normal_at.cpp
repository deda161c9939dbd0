// The normal at a point of a triangle: face normal inside, edge and corner normals from the
// angle-weighted vertex normals, on a closed cube and on a flat sheet.

#include <gtest/gtest.h>
#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTriangle.h>

#include <array>
#include <cmath>
#include <vector>

#include "xMeshAccess.h"
#include "xMeshNormals.h"
#include "xMeshTopology.h"
#include "xTriangleCells.h"
#include "xTriangleNormalAt.h"

namespace {

struct Mesh {
  vtkSmartPointer<vtkPolyData> poly = vtkSmartPointer<vtkPolyData>::New();
  xMeshTopology topology;
  std::vector<float> faceNormals;
  std::vector<vtkIdType> polys;

  Mesh(const std::vector<std::array<float, 3>>& points,
       const std::vector<std::array<vtkIdType, 3>>& triangles) {
    vtkNew<vtkPoints> p;
    p->SetDataTypeToFloat();
    for (const auto& q : points) p->InsertNextPoint(q[0], q[1], q[2]);
    vtkNew<vtkCellArray> cells;
    for (const auto& t : triangles) {
      cells->InsertNextCell(3, t.data());
      polys.insert(polys.end(), t.begin(), t.end());
    }
    poly->SetPoints(p);
    poly->SetPolys(cells);
    topology.Build(poly);
    faceNormals.resize(3 * triangles.size());
    ComputeCellNormals(poly, faceNormals.data());
  }

  std::array<float, 3> At(vtkIdType cell, std::array<double, 3> weights) {
    vtkNew<vtkTriangle> triangle;
    for (int i = 0; i < 3; ++i) triangle->GetPointIds()->SetId(i, polys[3 * cell + i]);
    std::array<float, 3> out = {7.f, 7.f, 7.f};
    TriangleNormalAt(out.data(), cell, topology, triangle, weights.data(), polys.data(),
                     GetPointsPointer(poly), faceNormals.data(), 1e-6);
    return out;
  }
};

// The unit cube, outward triangles; triangle 0 is (0, 2, 1) on z = 0, normal (0, 0, -1).
Mesh Cube() {
  return Mesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
              {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
               {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}});
}

void ExpectNear(const std::array<float, 3>& a, const std::array<float, 3>& b) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-5) << "component " << i;
}

TEST(TriangleNormalAt, PicksFaceEdgeOrCornerNormalByTheZeroWeights) {
  Mesh cube = Cube();
  const float r3 = 1.f / std::sqrt(3.f);
  const float r2 = 1.f / std::sqrt(2.f);
  // Triangle 0 is (0, 2, 1): corner 0 is cube vertex 0, corner 1 vertex 2, corner 2 vertex 1.
  ExpectNear(cube.At(0, {0.2, 0.3, 0.5}), {0, 0, -1});
  ExpectNear(cube.At(0, {1, 0, 0}), {-r3, -r3, -r3});  // the cube corner at the origin
  ExpectNear(cube.At(0, {0, 1, 0}), {r3, r3, -r3});    // vertex 2 = (1, 1, 0)
  // On the edge from vertex 2 to vertex 1 (x = 1, z = 0): the mean of their vertex normals.
  ExpectNear(cube.At(0, {0, 0.4, 0.6}), {r2, 0, -r2});
}

TEST(TriangleNormalAt, TakesAbsoluteWeightsAndLeavesThreeZerosAlone) {
  Mesh cube = Cube();
  vtkNew<vtkTriangle> triangle;
  for (int i = 0; i < 3; ++i) triangle->GetPointIds()->SetId(i, cube.polys[i]);
  double weights[3] = {-0.2, 0.3, -0.5};
  float out[3] = {7, 7, 7};
  TriangleNormalAt(out, 0, cube.topology, triangle, weights, cube.polys.data(),
                   GetPointsPointer(cube.poly), cube.faceNormals.data(), 1e-6);
  EXPECT_DOUBLE_EQ(weights[0], 0.2);
  EXPECT_DOUBLE_EQ(weights[2], 0.5);
  EXPECT_FLOAT_EQ(out[2], -1.f);

  ExpectNear(cube.At(0, {0, 0, 0}), {7, 7, 7});
}

TEST(TriangleNormalAt, FlatSheetGivesOneNormalEverywhere) {
  // Two triangles in z = 0, seen counter-clockwise from +z.
  Mesh sheet({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
  for (const auto& w : std::vector<std::array<double, 3>>{{0.2, 0.3, 0.5}, {0, 0.4, 0.6}, {1, 0, 0}}) {
    ExpectNear(sheet.At(0, w), {0, 0, 1});
  }
}

}  // namespace
