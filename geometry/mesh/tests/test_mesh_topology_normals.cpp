// Vertex adjacency, edge triangles and normals; normals judged by vtkPolyDataNormals (splitting
// and re-orienting off) on generated spheres and OpenCASCADE's head sample.

#include <gtest/gtest.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyDataNormals.h>
#include <vtkSMPTools.h>
#include <vtkSTLReader.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkTriangle.h>
#include <vtkUnsignedCharArray.h>

#include <array>
#include <cmath>
#include <fstream>
#include <vector>

#include "xMeshAccess.h"
#include "xMeshNormals.h"
#include "xMeshTopology.h"
#include "xPolyData.h"

namespace {

// Builds small triangle meshes by hand, where the right adjacency and normals are known exactly,
// and takes larger ones from VTK's sphere source and an STL file, where a second implementation
// supplies the expected values. The topology tests build an xMeshTopology from a mesh and then
// query it by vertex or by edge. The normals tests run UpdateMeshNormals and ComputeMeshNormals,
// which attach their results to the mesh passed in, and read them back from its point and cell
// data. The thread test changes VTK's process-wide thread setting and puts it back afterwards.
vtkSmartPointer<xPolyData> MeshOf(const std::vector<std::array<float, 3>>& points,
                                  const std::vector<std::array<vtkIdType, 3>>& triangles) {
  auto mesh = vtkSmartPointer<xPolyData>::New();
  vtkNew<vtkPoints> p;
  // The precision is fixed before the first insert, because vtkPoints swaps in a new, empty array
  // when its data type changes.
  p->SetDataTypeToFloat();
  for (const auto& q : points) {
    p->InsertNextPoint(q[0], q[1], q[2]);
  }
  vtkNew<vtkCellArray> polys;
  for (const auto& t : triangles) {
    // Ids go in unchecked, which is what lets Fan() add a triangle that names one point twice.
    polys->InsertNextCell(3, t.data());
  }
  mesh->SetPoints(p);
  mesh->SetPolys(polys);
  return mesh;
}

// A flat fan of six triangles around point 0 in z = 0, counter-clockwise seen from +z, plus an
// isolated point 7 and a degenerate triangle (1, 1, 2) at the end.
vtkSmartPointer<xPolyData> Fan() {
  std::vector<std::array<float, 3>> points = {{0, 0, 0}};
  for (int i = 0; i < 6; ++i) {
    // Rim point i + 1 sits at i times 60 degrees on the unit circle, so i = 1 puts point 2 at
    // about (0.5, 0.866).
    const double a = i * vtkMath::Pi() / 3;
    points.push_back({float(std::cos(a)), float(std::sin(a)), 0});
  }
  points.push_back({9, 9, 9});
  std::vector<std::array<vtkIdType, 3>> triangles;
  for (vtkIdType i = 0; i < 6; ++i) {
    // The modulo closes the fan: i = 2 gives (0, 3, 4), and i = 5 wraps round to (0, 6, 1).
    triangles.push_back({0, 1 + i, 1 + (i + 1) % 6});
  }
  triangles.push_back({1, 1, 2});
  return MeshOf(points, triangles);
}

// The filter's output is compared index by index with the mesh, so its points and polygons must
// keep their numbering and winding. Splitting would duplicate points along sharp edges, and the
// consistency and auto-orient passes could reverse polygons. The deep copy gives the caller a
// result independent of the filter, which is released on return.
vtkSmartPointer<vtkPolyData> Reference(vtkPolyData* mesh) {
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputData(mesh);
  normals->SplittingOff();
  normals->ConsistencyOff();
  normals->AutoOrientNormalsOff();
  normals->ComputeCellNormalsOn();
  normals->ComputePointNormalsOn();
  normals->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->DeepCopy(normals->GetOutput());
  return out;
}

// Largest component difference between two normals arrays.
double MaxDifference(vtkDataArray* a, vtkDataArray* b) {
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so need a
  // void function.
  EXPECT_EQ(a->GetNumberOfTuples(), b->GetNumberOfTuples());
  double worst = 0;
  for (vtkIdType i = 0; i < a->GetNumberOfTuples(); ++i) {
    for (int k = 0; k < 3; ++k) {
      worst = std::max(worst, std::fabs(a->GetComponent(i, k) - b->GetComponent(i, k)));
    }
  }
  return worst;
}

// Strips a copy of the source, has VTK and this library compute normals from the same bare
// geometry, and compares them to within 1e-4 per component. Both entry points are covered:
// UpdateMeshNormals on a mesh without normals, then ComputeMeshNormals on one that already has
// them.
void ExpectNormalsLikeVtk(vtkPolyData* source) {
  auto mesh = vtkSmartPointer<xPolyData>::New();
  mesh->DeepCopy(source);
  // vtkSphereSource delivers point normals of its own. Left in place, they could pass for computed
  // ones.
  mesh->GetPointData()->Initialize();
  mesh->GetCellData()->Initialize();
  // Taken while the mesh is still bare, and as a separate object, so the normals attached next
  // cannot reach it.
  auto reference = Reference(mesh);
  UpdateMeshNormals(mesh);
  ASSERT_TRUE(HasPointAndCellNormals(mesh));
  EXPECT_LT(
      MaxDifference(mesh->GetCellData()->GetNormals(), reference->GetCellData()->GetNormals()),
      1e-4);
  EXPECT_LT(
      MaxDifference(mesh->GetPointData()->GetNormals(), reference->GetPointData()->GetNormals()),
      1e-4);
  ComputeMeshNormals(mesh);
  EXPECT_LT(
      MaxDifference(mesh->GetPointData()->GetNormals(), reference->GetPointData()->GetNormals()),
      1e-4);
}

}  // namespace

// Checks the layout of the adjacency: the triangles of vertex v stand in CellIds from Begin(v) up
// to, but not including, End(v), highest id first. All points coincide, which does no harm since
// only ids matter here.
TEST(xMeshTopologyTest, CountingSortListsPolygonsInDecreasingOrder) {
  // Vertex 5 is used by triangles 3, 7 and 9 of ten.
  std::vector<std::array<float, 3>> points(8, {0, 0, 0});
  std::vector<std::array<vtkIdType, 3>> triangles;
  for (vtkIdType i = 0; i < 10; ++i) {
    const bool uses5 = i == 3 || i == 7 || i == 9;
    triangles.push_back({uses5 ? 5 : 0, 1, 2});
  }
  auto mesh = MeshOf(points, triangles);
  xMeshTopology topology;
  topology.Build(mesh);
  // Eight points need nine offsets, the last one closing the range of point 7. Ten triangles have
  // 30 corners, and one extra entry at the end makes 31.
  ASSERT_EQ(topology.Offsets.size(), 9u);
  ASSERT_EQ(topology.CellIds.size(), 31u);
  EXPECT_EQ(topology.CellIds[30], 8);  // the number of points
  EXPECT_EQ(topology.Offsets[8], 30);
  ASSERT_EQ(topology.End(5) - topology.Begin(5), 3);
  EXPECT_EQ(topology.CellIds[topology.Begin(5)], 9);
  EXPECT_EQ(topology.CellIds[topology.Begin(5) + 1], 7);
  EXPECT_EQ(topology.CellIds[topology.Begin(5) + 2], 3);
  // A point without triangles gets an empty range, not a missing one.
  EXPECT_EQ(topology.End(7) - topology.Begin(7), 0);

  // A rebuild after the mesh loses its polys keeps the capacity and lists nothing.
  const size_t capacity = topology.CellIds.capacity();
  mesh->SetPolys(vtkSmartPointer<vtkCellArray>::New());
  topology.Build(mesh);
  EXPECT_EQ(topology.CellIds.capacity(), capacity);
  // With no corners left, just the closing entry remains, still holding the point count 8.
  ASSERT_EQ(topology.CellIds.size(), 1u);
  EXPECT_EQ(topology.CellIds[0], 8);
  EXPECT_EQ(topology.Offsets, std::vector<std::int32_t>(9, 0));
}

TEST(xMeshTopologyTest, EdgeTriangles) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetThetaResolution(12);
  sphere->SetPhiResolution(8);
  sphere->Update();
  auto closed = vtkSmartPointer<xPolyData>::New();
  closed->DeepCopy(sphere->GetOutput());
  xMeshTopology topology;
  // The source emits triangles by default, so the connectivity can be read as three ids per
  // triangle, with no counts in between.
  topology.Build(closed);
  // Every edge of the closed sphere has two triangles, each holding both ends.
  const vtkIdType* polys = GetPolysPointer(closed);
  for (vtkIdType t = 0; t < closed->GetNumberOfPolys(); ++t) {
    for (int k = 0; k < 3; ++k) {
      // The modulo yields the edges (0,1), (1,2) and (2,0) of the triangle.
      const auto a = std::int32_t(polys[3 * t + k]), b = std::int32_t(polys[3 * t + (k + 1) % 3]);
      std::vector<vtkIdType> found = {-7};
      GetEdgeTriangles(a, b, found, topology);
      ASSERT_EQ(found.size(), 3u);
      EXPECT_EQ(found[0], -7);  // earlier contents stay in front
      EXPECT_TRUE(found[1] == t || found[2] == t);
    }
  }

  auto fan = Fan();
  xMeshTopology fanTopology;
  fanTopology.Build(fan);
  vtkNew<vtkIdList> list;
  list->InsertNextId(42);
  GetEdgeTrianglesIdList(0, 7, list, fanTopology);  // share nothing: the list stays
  ASSERT_EQ(list->GetNumberOfIds(), 1);
  EXPECT_EQ(list->GetId(0), 42);
  // Edge 3-4 belongs to triangle 2 = (0, 3, 4) alone. The 42 is gone, so a hit replaces the list's
  // contents, whereas GetEdgeTriangles appends to its vector.
  GetEdgeTrianglesIdList(3, 4, list, fanTopology);  // the rim is a boundary
  ASSERT_EQ(list->GetNumberOfIds(), 1);
  EXPECT_EQ(list->GetId(0), 2);
  // A spoke lies between two triangles, here 0 = (0, 1, 2) and 1 = (0, 2, 3).
  GetEdgeTrianglesIdList(0, 2, list, fanTopology);
  ASSERT_EQ(list->GetNumberOfIds(), 2);

  // The order of an edge's triangles depends on their ids only, not on which end comes first.
  std::vector<vtkIdType> once, again;
  GetEdgeTriangles(0, 2, once, fanTopology);
  GetEdgeTriangles(2, 0, again, fanTopology);
  EXPECT_EQ(once, again);
}

TEST(xMeshNormalsTest, TriangleFanIsolatedPointAndDegenerateTriangle) {
  auto single = MeshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  UpdateMeshNormals(single);
  for (vtkIdType v = 0; v < 3; ++v) {
    // Exact equality is fair here: the edges (1,0,0) and (0,1,0) have the cross product (0,0,1),
    // with no rounding.
    EXPECT_EQ(single->GetPointData()->GetNormals()->GetComponent(v, 2), 1.0);
  }
  EXPECT_EQ(single->GetCellData()->GetNormals()->GetComponent(0, 2), 1.0);

  auto fan = Fan();
  UpdateMeshNormals(fan);
  vtkDataArray* cellNormals = fan->GetCellData()->GetNormals();
  vtkDataArray* pointNormals = fan->GetPointData()->GetNormals();
  EXPECT_EQ(cellNormals->GetComponent(6, 0), 0.0);  // degenerate: zero vector
  EXPECT_EQ(cellNormals->GetComponent(6, 2), 0.0);
  EXPECT_NEAR(pointNormals->GetComponent(1, 2), 1.0, 1e-6);  // left to its neighbours
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(pointNormals->GetComponent(7, k), 0.0);  // used by no triangle
  }

  // The pseudo-normal of the fan's centre: the corner angles add to a full turn.
  xMeshTopology topology;
  // Adjacency is built separately from the normals, but the pseudo-normal needs both: the cell
  // normals must already be attached by UpdateMeshNormals.
  topology.Build(fan);
  vtkNew<vtkTriangle> triangle;
  triangle->GetPointIds()->SetId(0, 0);
  triangle->GetPointIds()->SetId(1, 1);
  triangle->GetPointIds()->SetId(2, 2);
  float out[3];
  // The first argument picks a corner of the triangle, not a mesh point; corner 0 holds point 0
  // for now. Six equilateral triangles each add an angle of pi/3 along +z, so the sum is 2 pi
  // long, while out comes back at unit length.
  const float length = ComputeVertexPseudoNormal(0, out, topology, triangle, GetPolysPointer(fan),
                                                 GetPointsPointer(fan), GetCellNormalsPointer(fan));
  EXPECT_NEAR(length, 2 * vtkMath::Pi(), 1e-5);
  EXPECT_FLOAT_EQ(out[2], 1.f);
  triangle->GetPointIds()->SetId(0, 7);
  // The same corner 0 now names point 7, which has no triangles: the length is 0 and out is
  // zeroed.
  EXPECT_EQ(ComputeVertexPseudoNormal(0, out, topology, triangle, GetPolysPointer(fan),
                                      GetPointsPointer(fan), GetCellNormalsPointer(fan)),
            0.f);
  EXPECT_EQ(out[0], 0.f);
}

TEST(xMeshNormalsTest, UpdateReusesFloatArraysAndReplacesOthers) {
  auto mesh = Fan();
  vtkNew<vtkDoubleArray> doubles;
  doubles->SetNumberOfComponents(3);
  doubles->SetNumberOfTuples(mesh->GetNumberOfPolys());
  doubles->Fill(5);
  // Double normals sit where float ones are expected, so the update must put a new array in their
  // place instead of writing into them.
  mesh->GetCellData()->SetNormals(doubles);
  vtkNew<vtkUnsignedCharArray> colours;
  colours->SetName("Colors");
  colours->SetNumberOfTuples(mesh->GetNumberOfPoints());
  colours->Fill(3);
  mesh->GetPointData()->AddArray(colours);

  UpdateMeshNormals(mesh);
  auto* cellNormals = vtkFloatArray::SafeDownCast(mesh->GetCellData()->GetNormals());
  ASSERT_NE(cellNormals, nullptr);
  EXPECT_EQ(mesh->GetCellData()->GetNumberOfArrays(), 1);  // the double array left
  EXPECT_EQ(colours->GetNumberOfTuples(), mesh->GetNumberOfPoints());

  // A borrowed pointer, kept to tell whether a later call fills this array or swaps it for
  // another.
  vtkDataArray* pointNormals = mesh->GetPointData()->GetNormals();
  FlipTriangles(mesh);
  UpdateMeshNormals(mesh);
  EXPECT_EQ(mesh->GetPointData()->GetNormals(), pointNormals);  // the same object
  EXPECT_EQ(mesh->GetCellData()->GetNormals(), cellNormals);
  // Flipping reverses the winding, so the centre's normal turns from +z to -z, read here through
  // the pointer taken before the flip.
  EXPECT_NEAR(pointNormals->GetComponent(0, 2), -1.0, 1e-6);

  ComputeMeshNormals(mesh);  // replaces the normals, empties every other array
  // Compared by address and not read, since the mesh may have held the last reference to the old
  // array.
  EXPECT_NE(mesh->GetPointData()->GetNormals(), pointNormals);
  EXPECT_EQ(colours->GetNumberOfTuples(), 0);
}

TEST(xMeshNormalsTest, MeshesWithoutPolys) {
  auto lines = vtkSmartPointer<xPolyData>::New();
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(0, 0, 0);
  points->InsertNextPoint(1, 0, 0);
  lines->SetPoints(points);
  vtkNew<vtkCellArray> cells;
  const vtkIdType l[2] = {0, 1};
  cells->InsertNextCell(2, l);
  lines->SetLines(cells);
  // A vtkPolyData's modification time takes in its points, cells and attributes, so an unchanged
  // value shows that nothing was attached.
  const vtkMTimeType before = lines->GetMTime();
  UpdateMeshNormals(lines);
  EXPECT_EQ(lines->GetMTime(), before);
  EXPECT_EQ(lines->GetPointData()->GetNormals(), nullptr);
  ComputeMeshNormals(lines);  // attaches all-zero normals
  ASSERT_NE(lines->GetPointData()->GetNormals(), nullptr);
  EXPECT_EQ(lines->GetPointData()->GetNormals()->GetComponent(1, 0), 0.0);

  auto empty = vtkSmartPointer<xPolyData>::New();
  // Without points even ComputeMeshNormals attaches nothing, unlike the lines above.
  ComputeMeshNormals(empty);
  UpdateMeshNormals(empty);
  EXPECT_EQ(empty->GetPointData()->GetNormals(), nullptr);
}

TEST(xMeshNormalsTest, SpheresAgreeWithVtkPolyDataNormals) {
  // From 96 triangles with wide angles between neighbours to 28,320 at resolution 120, that is 2 *
  // 120 * (120 - 2).
  for (int resolution : {8, 33, 120}) {
    vtkNew<vtkSphereSource> sphere;
    sphere->SetThetaResolution(resolution);
    sphere->SetPhiResolution(resolution);
    sphere->SetRadius(3);
    sphere->Update();
    SCOPED_TRACE(resolution);
    ExpectNormalsLikeVtk(sphere->GetOutput());
  }
}

TEST(xMeshNormalsTest, HeadSampleAgreesWithVtkPolyDataNormals) {
  const char* path = "/usr/share/opencascade/data/stl/head.stl";
  if (!std::ifstream(path)) {
    GTEST_SKIP() << "occt-misc is not installed";
  }
  vtkNew<vtkSTLReader> reader;
  reader->SetFileName(path);
  reader->Update();
  // Guards against a file that opens but reads as next to nothing, which would leave little to
  // compare.
  ASSERT_GT(reader->GetOutput()->GetNumberOfPolys(), 1000);
  ExpectNormalsLikeVtk(reader->GetOutput());
}

TEST(xMeshNormalsThreads, SameNormalsAtOneTwoAndEightThreads) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetThetaResolution(90);
  sphere->SetPhiResolution(70);
  sphere->Update();
  std::vector<vtkSmartPointer<xPolyData>> results;
  for (int threads : {1, 2, 8}) {
    // The setting is global to the process, so it has to precede the computation it is meant for.
    vtkSMPTools::Initialize(threads);
    auto mesh = vtkSmartPointer<xPolyData>::New();
    mesh->DeepCopy(sphere->GetOutput());
    mesh->GetPointData()->Initialize();
    UpdateMeshNormals(mesh);
    results.push_back(mesh);
  }
  // Zero hands the choice of thread count back to VTK for the tests that follow.
  vtkSMPTools::Initialize(0);
  for (size_t r = 1; r < results.size(); ++r) {
    // No tolerance: floating-point sums can change with the order of their terms, so a result that
    // depended on how threads split the work could show up here.
    EXPECT_EQ(MaxDifference(results[0]->GetPointData()->GetNormals(),
                            results[r]->GetPointData()->GetNormals()),
              0.0);
    EXPECT_EQ(MaxDifference(results[0]->GetCellData()->GetNormals(),
                            results[r]->GetCellData()->GetNormals()),
              0.0);
  }
}
