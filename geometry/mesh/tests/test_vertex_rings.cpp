// Vertex and cell rings: breadth-first order, depth counts on a regular grid, and the same
// rings whatever the thread count.

#include "xMeshAccess.h"
#include "xMeshTopology.h"
#include "xVertexRings.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

namespace {

// All points lie on the x axis at (i, 0, 0), so the triangles have no area; the ring tests depend
// on the ids alone. Asking for more points than the triangles name leaves unused ones, as point 5
// in the corner-sharing test.
vtkSmartPointer<vtkPolyData> MeshOf(int points, const std::vector<std::array<vtkIdType, 3>>& tris) {
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> p;
  p->SetDataTypeToFloat();
  for (int i = 0; i < points; ++i) {
    p->InsertNextPoint(i, 0, 0);
  }
  vtkNew<vtkCellArray> polys;
  for (const auto& t : tris) {
    polys->InsertNextCell(3, t.data());
  }
  mesh->SetPoints(p);
  mesh->SetPolys(polys);
  return mesh;
}

// An n x n torus grid of regular triangles: every vertex has valence 6, no boundary.
vtkSmartPointer<vtkPolyData> TorusGrid(int n) {
  std::vector<std::array<vtkIdType, 3>> tris;
  // Wraps rows and columns at the far side: with n = 10, id(10, 3) is row 0, column 3, so 3, which
  // joins the last row to the first.
  auto id = [n](int i, int j) { return vtkIdType(((i + n) % n) * n + (j + n) % n); };
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      tris.push_back({id(i, j), id(i + 1, j), id(i + 1, j + 1)});
      tris.push_back({id(i, j), id(i + 1, j + 1), id(i, j + 1)});
    }
  }
  return MeshOf(n * n, tris);
}

// Held by unique_ptr because the ring builders take the pointer itself, and an empty one is a case
// they accept.
std::unique_ptr<xMeshTopology> TopologyOf(vtkPolyData* mesh) {
  auto topology = std::make_unique<xMeshTopology>();
  topology->Build(mesh);
  return topology;
}

// InitVertexRings comes first so that the list has its entries before the build fills them; the
// lists start empty, so the result holds only what this build found.
xRingList VertexRings(vtkPolyData* mesh, std::uint32_t depth) {
  auto topology = TopologyOf(mesh);
  xRingList rings;
  InitVertexRings(rings, mesh);
  BuildVertexRings(rings, mesh, topology, depth);
  return rings;
}

// Same steps for triangles: entry c lists the triangles that share at least a corner with triangle
// c.
xRingList CellRings(vtkPolyData* mesh, std::uint32_t depth) {
  auto topology = TopologyOf(mesh);
  xRingList rings;
  InitCellRings(rings, mesh);
  BuildCellRings(rings, mesh, topology, depth);
  return rings;
}

}  // namespace

TEST(xVertexRingsTest, SingleTriangleCornerSharingAndRepeatedVertex) {
  auto single = MeshOf(3, {{0, 1, 2}});
  EXPECT_EQ(VertexRings(single, 1),
            (xRingList{{1, 2}, {0, 2}, {0, 1}}));
  // Depth 0 is expected to act as depth 1, not to give empty rings.
  EXPECT_EQ(VertexRings(single, 0), VertexRings(single, 1));
  EXPECT_EQ(CellRings(single, 1), (xRingList{{}}));

  // Triangles (0, 1, 2) and (2, 3, 4) share only corner 2; point 5 is used by none; the third
  // triangle names vertex 3 twice.
  auto mesh = MeshOf(6, {{0, 1, 2}, {2, 3, 4}, {3, 3, 4}});
  const xRingList cells = CellRings(mesh, 1);
  EXPECT_EQ(cells[0], (std::vector<vtkIdType>{1}));
  // Triangle 1 meets triangle 0 at corner 2 and triangle 2 at both 3 and 4, yet triangle 2 is
  // listed once.
  EXPECT_EQ(cells[1], (std::vector<vtkIdType>{0, 2}));
  const xRingList deep = VertexRings(mesh, 3);
  EXPECT_TRUE(deep[5].empty());
  EXPECT_EQ(VertexRings(mesh, 1)[5].size(), 0u);
  const xRingList ring = VertexRings(mesh, 1);
  EXPECT_EQ(ring[3], (std::vector<vtkIdType>{4, 2}));  // triangle 2 first, no duplicate
  // Depth 3 from 0: 1, 2 (one step), 3, 4 (two steps), nothing beyond.
  EXPECT_EQ(deep[0], (std::vector<vtkIdType>{1, 2, 3, 4}));
}

TEST(xVertexRingsTest, RegularGridGivesSixThenEighteen) {
  auto grid = TorusGrid(10);
  // On a valence-6 grid the first step adds 6 vertices and the second 12, so depth 2 holds 18. A
  // side of 10 is wide enough that two steps each way do not meet round the torus.
  const xRingList one = VertexRings(grid, 1);
  const xRingList two = VertexRings(grid, 2);
  for (size_t v = 0; v < one.size(); ++v) {
    ASSERT_EQ(one[v].size(), 6u);
    ASSERT_EQ(two[v].size(), 18u);
    // The deeper ring must begin with the whole shallower one in the same order, which is what
    // breadth-first order means here.
    EXPECT_TRUE(std::equal(one[v].begin(), one[v].end(), two[v].begin()));
    const std::set<vtkIdType> unique(two[v].begin(), two[v].end());
    EXPECT_EQ(unique.size(), 18u);
    EXPECT_EQ(unique.count(vtkIdType(v)), 0u);
  }
  // Cell rings of a valence-6 grid: each triangle touches 12 others at depth 1.
  EXPECT_EQ(CellRings(grid, 1)[0].size(), 12u);
}

TEST(xVertexRingsTest, GuardsAndSecondBuild) {
  auto grid = TorusGrid(6);
  xRingList rings;
  InitVertexRings(rings, grid);
  rings[0] = {77};
  std::unique_ptr<xMeshTopology> none;
  BuildVertexRings(rings, grid, none, 2);  // no topology: untouched
  EXPECT_EQ(rings[0], (std::vector<vtkIdType>{77}));

  auto topology = TopologyOf(grid);
  // Clears the marker 77 before the real build; the grid has only 36 vertices, so 77 is no valid
  // id.
  rings.assign(rings.size(), {});
  BuildVertexRings(rings, grid, topology, 1);
  const xRingList first = rings;
  BuildVertexRings(rings, grid, topology, 1);
  EXPECT_EQ(rings, first);  // depth 1 finds every neighbour already there

  auto empty = vtkSmartPointer<vtkPolyData>::New();
  xRingList emptyRings(3, std::vector<vtkIdType>{1});
  // The topology passed here is a valid one, so it is the mesh without points that must leave the
  // list alone.
  BuildVertexRings(emptyRings, empty, topology, 1);
  EXPECT_EQ(emptyRings[2], (std::vector<vtkIdType>{1}));
}

TEST(xVertexRingsThreads, SameRingsAtOneTwoAndEightThreads) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetThetaResolution(60);
  sphere->SetPhiResolution(40);
  sphere->Update();
  vtkPolyData* mesh = sphere->GetOutput();
  std::vector<xRingList> vertex, cell;
  // The comparison below is of whole vectors, so the order inside each ring must match too, not
  // just its members.
  for (int threads : {1, 2, 8}) {
    vtkSMPTools::Initialize(threads);
    vertex.push_back(VertexRings(mesh, 3));
    cell.push_back(CellRings(mesh, 2));
  }
  // Zero gives the thread choice back to VTK, so later tests in the same process don't inherit 8
  // threads.
  vtkSMPTools::Initialize(0);
  EXPECT_EQ(vertex[0], vertex[1]);
  EXPECT_EQ(vertex[0], vertex[2]);
  EXPECT_EQ(cell[0], cell[1]);
  EXPECT_EQ(cell[0], cell[2]);
}
