// Copying, cleaning, boundary loops, point merging and outward orientation, judged where possible
// by VTK's own filters (vtkFeatureEdges with vtkStripper, vtkStaticCleanPolyData) and the enclosed
// volume.

#include "MeshChecks.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshFilterRunner.h"
#include "xMeshMerging.h"
#include "xMeshNormals.h"
#include "xPolyData.h"
#include "xSignedVolume.h"

#include <gtest/gtest.h>

#include <vtkAlgorithm.h>
#include <vtkCallbackCommand.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPointData.h>
#include <vtkSTLReader.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkStaticCleanPolyData.h>
#include <vtkTriangleFilter.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <string>
#include <vector>

namespace {

// Coordinates are rounded to float. Near 60 neighbouring floats are about 3.8e-6 apart, so the
// gaps of 5e-5 and 5e-4 used below survive, and 1e-9 stays distinct from zero. The ids are taken
// over unchecked and must lie within the points.
vtkSmartPointer<xPolyData> MeshOf(const std::vector<std::array<double, 3>>& points,
                                  const std::vector<std::array<vtkIdType, 3>>& triangles) {
  auto mesh = vtkSmartPointer<xPolyData>::New();
  vtkNew<vtkPoints> p;
  p->SetDataTypeToFloat();
  for (const auto& q : points) {
    p->InsertNextPoint(q.data());
  }
  vtkNew<vtkCellArray> polys;
  for (const auto& t : triangles) {
    polys->InsertNextCell(3, t.data());
  }
  mesh->SetPoints(p);
  mesh->SetPolys(polys);
  return mesh;
}

// A resolution of n gives two poles and n - 2 rings of n points, all of them shared between
// triangles: n = 8 makes 50 points and 96 triangles. The source also supplies point normals but no
// cell normals. The deep copy outlives the source, which ends with this function.
vtkSmartPointer<xPolyData> Sphere(int resolution) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  sphere->SetRadius(10);
  sphere->Update();
  auto mesh = vtkSmartPointer<xPolyData>::New();
  mesh->DeepCopy(sphere->GetOutput());
  return mesh;
}

// The triangles of mesh with their own three corners each, as an STL file stores them.
vtkSmartPointer<xPolyData> Soup(vtkPolyData* mesh) {
  auto soup = vtkSmartPointer<xPolyData>::New();
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  vtkNew<vtkCellArray> polys;
  const vtkIdType* conn = GetPolysPointer(mesh);
  for (vtkIdType t = 0; t < mesh->GetNumberOfPolys(); ++t) {
    vtkIdType ids[3];
    for (int k = 0; k < 3; ++k) {
      // GetPoint hands back a pointer that the next call may overwrite, which is fine here because
      // InsertNextPoint copies the three values at once. Points are never looked up, so a mesh of
      // T triangles gives 3T points.
      ids[k] = points->InsertNextPoint(mesh->GetPoint(conn[3 * t + k]));
    }
    polys->InsertNextCell(3, ids);
  }
  soup->SetPoints(points);
  soup->SetPolys(polys);
  return soup;
}

void AddColours(vtkPolyData* mesh, unsigned char value) {
  vtkNew<vtkUnsignedCharArray> colours;
  colours->SetName("Colors");
  colours->SetNumberOfComponents(3);
  colours->SetNumberOfTuples(mesh->GetNumberOfPoints());
  colours->Fill(value);
  // Adding an array under a name already in use replaces the old one, so a repeated call recolours
  // the mesh. The length is fixed here and does not follow later changes to the points.
  mesh->GetPointData()->AddArray(colours);
}

}  // namespace

TEST(xMeshCleaningTest, CopyMeshCopiesOnlyWhatItIsAskedFor) {
  auto source = Sphere(8);
  // This gives the source cell normals as well as point normals; HasPointAndCellNormals below asks
  // for both.
  ComputeMeshNormals(source);
  AddColours(source, 9);

  auto target = vtkSmartPointer<xPolyData>::New();
  CopyMesh(source, target, false, true);
  EXPECT_EQ(target->GetNumberOfPoints(), source->GetNumberOfPoints());
  EXPECT_EQ(target->GetNumberOfPolys(), source->GetNumberOfPolys());
  EXPECT_TRUE(HasPointAndCellNormals(target));
  // The copy is independent of the source.
  FlipTriangles(source);
  // Flipping turns a, b, c into c, b, a, so the first ids differ if the target has its own cells
  // and would agree if both meshes shared one array.
  EXPECT_NE(GetPolysPointer(target)[0], GetPolysPointer(source)[0]);

  CopyMesh(source, target, false, false);  // old arrays stay, empty; normals go
  EXPECT_FALSE(HasPointAndCellNormals(target));
  ASSERT_NE(target->GetPointData()->GetArray("Colors"), nullptr);
  EXPECT_EQ(target->GetPointData()->GetArray("Colors")->GetNumberOfTuples(), 0);

  const vtkMTimeType before = target->GetMTime();
  // Copying a mesh onto itself and copying from null must both return before anything is emptied;
  // the modified time would give away even a reset that was filled again.
  CopyMesh(target, target, false, false);
  CopyMesh(nullptr, target, false, false);
  EXPECT_EQ(target->GetMTime(), before);

  auto lines = vtkSmartPointer<xPolyData>::New();
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(0, 0, 0);
  points->InsertNextPoint(1, 0, 0);
  lines->SetPoints(points);
  vtkNew<vtkCellArray> cells;
  const vtkIdType l[2] = {0, 1};
  cells->InsertNextCell(2, l);
  lines->SetLines(cells);
  // CopyMesh takes the points but not the lines, and it still clears the triangles left from the
  // sphere. Lines need the separate call below, which adds them without disturbing the points just
  // copied.
  CopyMesh(lines, target, false, false);
  EXPECT_EQ(target->GetNumberOfPoints(), 2);
  EXPECT_EQ(target->GetNumberOfPolys(), 0);
  EXPECT_EQ(target->GetNumberOfLines(), 0);
  CopyMeshLines(lines, target);
  EXPECT_EQ(target->GetNumberOfLines(), 1);
  EXPECT_EQ(target->GetNumberOfPolys(), 0);
}

TEST(xMeshCleaningTest, CleanMeshMergesWithinAMillionthOfTheDiagonal) {
  // Diagonal 100: points 5e-5 apart merge, 5e-4 apart do not.
  for (double gap : {5e-5, 5e-4}) {
    // The box is 60 by 80, so its diagonal is 100 and the tolerance 1e-4, between the two gaps.
    // Points 1 and 3 are the pair in question: merged they leave 4 points, otherwise 5.
    auto mesh = MeshOf({{0, 0, 0}, {60, 0, 0}, {0, 80, 0}, {60 + gap, 0, 0}, {60, 80, 0}},
                       {{0, 1, 2}, {3, 4, 2}});
    auto target = vtkSmartPointer<xPolyData>::New();
    EXPECT_TRUE(CleanMesh(mesh, target, false, false, false, "Mesh Clean"));
    EXPECT_EQ(target->GetNumberOfPoints(), gap < 1e-4 ? 4 : 5) << gap;
    // The run in place comes second because it overwrites the input that CleanMesh needs.
    EXPECT_TRUE(CleanMeshStatic(mesh, mesh, false, false, false, "Mesh Clean"));  // in place
    EXPECT_EQ(mesh->GetNumberOfPoints(), gap < 1e-4 ? 4 : 5) << gap;
  }
}

TEST(xMeshCleaningTest, CancelledCleanLeavesTheTargetAsItWas) {
  // The soup has 3 * 12480 = 37440 points and the target 2 + 4 * 6 = 26, so a target that took any
  // part of the result would be easy to tell by its point count.
  auto soup = Soup(Sphere(80));
  auto target = Sphere(6);
  const vtkIdType before = target->GetNumberOfPoints();

  // The user presses Cancel: the dialog answers false after the filter stopped.
  SetMeshFilterRunner([](vtkAlgorithm* filter, const std::string& title) {
    EXPECT_EQ(title, "Mesh Clean");
    // The filter runs to its end, so a complete output is there for the taking. The runner's false
    // answer alone must keep it from reaching the target.
    filter->Update();
    return false;
  });
  EXPECT_FALSE(CleanMesh(soup, target, false, false, true, "Mesh Clean"));
  EXPECT_FALSE(CleanMeshStatic(soup, target, false, false, true, "Mesh Clean"));
  EXPECT_EQ(target->GetNumberOfPoints(), before);

  // The job aborts the filter from its progress events.
  SetMeshFilterRunner([](vtkAlgorithm* filter, const std::string&) {
    vtkNew<vtkCallbackCommand> abort;
    // SetCallback takes a plain function pointer, so the lambda may capture nothing and gets the
    // filter through its caller argument.
    abort->SetCallback([](vtkObject* caller, unsigned long, void*, void*) {
      static_cast<vtkAlgorithm*>(caller)->SetAbortExecute(1);
    });
    // The filter holds its own reference to the command, which may therefore go out of scope here.
    // The observer has to be added before Update, since the progress events are sent during it.
    filter->AddObserver(vtkCommand::ProgressEvent, abort);
    filter->Update();
    // The runner reports success although the filter was stopped, so CleanMesh has to notice the
    // abort on the filter itself and not rely on the answer.
    return true;
  });
  EXPECT_FALSE(CleanMesh(soup, target, false, false, true, "Mesh Clean"));
  EXPECT_EQ(target->GetNumberOfPoints(), before);

  // Without progress the installed runner is not used.
  EXPECT_TRUE(CleanMesh(soup, target, false, false, false, "Mesh Clean"));
  EXPECT_LT(target->GetNumberOfPoints(), soup->GetNumberOfPoints());
  // The runner is shared by the whole process, so it has to be taken out again, or a later clean
  // with progress would be aborted too. An empty function means no runner, and cleaning with
  // progress still works then.
  SetMeshFilterRunner({});
  EXPECT_TRUE(CleanMesh(soup, target, false, false, true, "Mesh Clean"));
}

TEST(xMeshCleaningTest, BoundaryLoopsAgreeWithFeatureEdgesAndStripper) {
  auto single = MeshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  auto loops = vtkSmartPointer<xPolyData>::New();
  ExtractBoundaryLoops(single, loops);
  EXPECT_EQ(loops->GetNumberOfPoints(), 3);
  ASSERT_EQ(loops->GetNumberOfLines(), 1);
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  loops->GetLines()->GetCellAtId(0, n, ids);
  // A closed loop is one polyline that repeats its first id at the end: three points, four ids.
  ASSERT_EQ(n, 4);
  EXPECT_EQ(ids[0], ids[3]);

  // Closed meshes and meshes without cells leave the target alone.
  const vtkMTimeType before = loops->GetMTime();
  ExtractBoundaryLoops(Sphere(10), loops);
  ExtractBoundaryLoops(vtkSmartPointer<xPolyData>::New(), loops);
  EXPECT_EQ(loops->GetMTime(), before);
  EXPECT_FALSE(HasBoundaryEdges(Sphere(10)));

  // An edge of three triangles is no boundary edge.
  auto fin = MeshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}},
                    {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}});
  std::vector<BoundaryEdge> edges;
  CollectBoundaryEdges(fin, edges);
  EXPECT_EQ(edges.size(), 6u);
  for (const BoundaryEdge& e : edges) {
    EXPECT_FALSE(e.A == 0 && e.B == 1);
    // Each edge is stored with its smaller id first, whichever way its triangle runs, so it can be
    // compared without trying both directions.
    EXPECT_LT(e.A, e.B);
  }

  // A grid with a square hole: two loops, as VTK finds them.
  vtkNew<vtkPlaneSource> plane;
  plane->SetResolution(12, 12);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(plane->GetOutputPort());
  triangles->Update();
  auto grid = vtkSmartPointer<xPolyData>::New();
  grid->DeepCopy(triangles->GetOutput());
  vtkNew<vtkCellArray> holed;
  for (vtkIdType t = 0; t < grid->GetNumberOfPolys(); ++t) {
    // The plane lists its quads row by row and the triangle filter cuts each into two neighbouring
    // triangles, so t / 2 is the quad: triangle 101 is quad 50, in row 4 and column 2. Rows and
    // columns 4 to 7 are left out, a hole of 4 by 4 quads.
    const vtkIdType q = t / 2, row = q / 12, column = q % 12;
    if (row >= 4 && row < 8 && column >= 4 && column < 8) {
      continue;
    }
    holed->InsertNextCell(3, GetPolysPointer(grid) + 3 * t);
  }
  // The new cells are set after the loop because the loop still reads the old ones from the grid.
  grid->SetPolys(holed);
  ExtractBoundaryLoops(grid, loops);

  const vtkSmartPointer<vtkPolyData> reference = vltest::BoundaryLoops(grid);
  EXPECT_EQ(loops->GetNumberOfLines(), reference->GetNumberOfLines());
  EXPECT_EQ(loops->GetNumberOfLines(), 2);
  // The outer rim has 4 * 12 points and the hole's rim 4 * 4. The points inside the hole belong to
  // no triangle and must not appear in the loops.
  EXPECT_EQ(loops->GetNumberOfPoints(), 48 + 16);
  // Equal id counts mean that both sides close their loops the same way, with one repeated id for
  // each loop.
  EXPECT_EQ(loops->GetLines()->GetNumberOfConnectivityIds(),
            reference->GetLines()->GetNumberOfConnectivityIds());
}

TEST(xMeshCleaningTest, CopyPointArray) {
  auto source = Sphere(8);
  auto target = Sphere(8);
  // The array does not exist yet, and a missing name is answered with false.
  EXPECT_FALSE(CopyPointArray(source, target, "Colors"));
  AddColours(source, 4);
  EXPECT_TRUE(CopyPointArray(source, target, "Colors"));
  ASSERT_NE(target->GetPointData()->GetArray("Colors"), nullptr);
  EXPECT_EQ(target->GetPointData()->GetArray("Colors")->GetComponent(3, 1), 4);
  source->GetPointData()->GetArray("Colors")->SetComponent(3, 1, 5);
  EXPECT_EQ(target->GetPointData()->GetArray("Colors")->GetComponent(3, 1), 4);  // a copy

  // The same mesh: nothing to do, and the array survives.
  EXPECT_TRUE(CopyPointArray(source, source, "Colors"));
  ASSERT_NE(source->GetPointData()->GetArray("Colors"), nullptr);
  EXPECT_EQ(source->GetPointData()->GetArray("Colors")->GetNumberOfTuples(),
            source->GetNumberOfPoints());

  // An array of another length than the target's points is refused.
  auto small = Sphere(5);
  EXPECT_FALSE(CopyPointArray(source, small, "Colors"));
  EXPECT_EQ(small->GetPointData()->GetArray("Colors"), nullptr);
}

TEST(xMeshCleaningTest, AppendMeshesKeepingArrayMergesLikeVtk) {
  // Two halves of a plane sharing their seam.
  auto a = MeshOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
  auto b = MeshOf({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
  AddColours(a, 1);
  AddColours(b, 2);
  auto empty = vtkSmartPointer<xPolyData>::New();
  auto target = vtkSmartPointer<xPolyData>::New();
  std::vector<vtkPolyData*> meshes = {a, empty, b};
  AppendMeshesKeepingArray(meshes, target, "Colors");
  EXPECT_TRUE(meshes.empty());
  // Two of the 4 + 4 points lie on the seam and merge, leaving 6, and the colours must shrink with
  // them. The halves have different colours, but which one a seam point keeps is left open here.
  EXPECT_EQ(target->GetNumberOfPoints(), 6);
  EXPECT_EQ(target->GetNumberOfPolys(), 4);
  ASSERT_NE(target->GetPointData()->GetArray("Colors"), nullptr);
  EXPECT_EQ(target->GetPointData()->GetArray("Colors")->GetNumberOfTuples(), 6);

  // The only mesh with points is the target itself: it keeps its colours.
  meshes = {empty, target};
  AppendMeshesKeepingArray(meshes, target, "Colors");
  ASSERT_NE(target->GetPointData()->GetArray("Colors"), nullptr);
  EXPECT_EQ(target->GetPointData()->GetArray("Colors")->GetNumberOfTuples(), 6);

  const vtkMTimeType before = target->GetMTime();
  meshes = {empty};
  // With nothing to append, the null array name must do no harm and the target must stay
  // unmodified.
  AppendMeshesKeepingArray(meshes, target, nullptr);
  EXPECT_EQ(target->GetMTime(), before);
}

TEST(xMeshMergingTest, ExactMergeOfATriangleSoupMatchesVtk) {
  auto sphere = Sphere(40);
  auto soup = Soup(sphere);
  // The normals are there to be lost: after the merge in place, HasPointAndCellNormals must be
  // false.
  ComputeMeshNormals(soup);
  vtkNew<vtkStaticCleanPolyData> reference;
  reference->SetInputData(soup);
  reference->ToleranceIsAbsoluteOn();
  // An absolute tolerance of zero makes VTK's cleaner merge identical coordinates only, the same
  // rule as the merge under test.
  reference->SetAbsoluteTolerance(0);
  reference->Update();

  auto merged = vtkSmartPointer<xPolyData>::New();
  MergeCoincidentPoints(soup, merged, false);
  EXPECT_EQ(merged->GetNumberOfPoints(), reference->GetOutput()->GetNumberOfPoints());
  // The soup's 3 * 3040 = 9120 points must fall back to the sphere's 2 + 38 * 40 = 1522. Copying
  // the coordinates did not alter them, so every corner finds its exact partners.
  EXPECT_EQ(merged->GetNumberOfPoints(), sphere->GetNumberOfPoints());
  EXPECT_EQ(merged->GetNumberOfPolys(), soup->GetNumberOfPolys());
  // In the soup every edge is used once. No boundary edge after the merge shows that the triangles
  // were renumbered to the shared points.
  EXPECT_FALSE(HasBoundaryEdges(merged));

  MergeCoincidentPointsInPlace(soup, false);
  EXPECT_EQ(soup->GetNumberOfPoints(), merged->GetNumberOfPoints());
  EXPECT_FALSE(HasPointAndCellNormals(soup));
}

TEST(xMeshMergingTest, OnlyIdenticalPointsMergeAndCollapsedTrianglesGo) {
  auto near = MeshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1e-9, 0, 0}, {1, 1, 0}},
                     {{0, 1, 2}, {3, 4, 2}});
  // Points 0 and 3 are 1e-9 apart, which CleanMesh would merge in a mesh of this size. Here the
  // coordinates must be equal, so all 5 points stay.
  MergeCoincidentPointsInPlace(near, false);
  EXPECT_EQ(near->GetNumberOfPoints(), 5);

  // Triangle 1 has two corners on one coordinate.
  auto collapsing = MeshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}},
                           {{0, 1, 2}, {1, 3, 2}});
  MergeCoincidentPointsInPlace(collapsing, false);
  EXPECT_EQ(collapsing->GetNumberOfPoints(), 3);
  EXPECT_EQ(collapsing->GetNumberOfPolys(), 1);

  // Every triangle collapses: the target gets the source unchanged.
  auto flat = MeshOf({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, {{0, 1, 2}});
  auto target = vtkSmartPointer<xPolyData>::New();
  // Merging points 0 and 1 would leave no triangle at all. The target then gets all 3 points and
  // the degenerate triangle, so a caller cannot rely on the result being free of repeated
  // coordinates.
  MergeCoincidentPoints(flat, target, false);
  EXPECT_EQ(target->GetNumberOfPoints(), 3);
  EXPECT_EQ(target->GetNumberOfPolys(), 1);
}

// The line variant welds the corners of separate segments into one polyline's points and keeps
// a segment that shrank to one point as a one-point line.  VTK's static cleaner agrees on the
// points and the other segments; it keeps the shrunk segment with its id twice.
TEST(xMeshMergingTest, LineVariantWeldsSegmentsLikeVtk) {
  auto lines = vtkSmartPointer<xPolyData>::New();
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  const double corners[][3] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {0, 1, 1e-9}};
  for (const auto& c : corners) points->InsertNextPoint(c);
  vtkNew<vtkCellArray> cells;
  // The segments run 0-1, 2-3, 4-5 and 5-6. Corners 1 and 2 coincide, as do 3, 4 and 5, so the new
  // ids are 0, 1, 1, 2, 2, 2, 3 and the segment 4-5 shrinks to the single point 2.
  for (vtkIdType segment : {0, 2, 4, 5}) {
    const vtkIdType ids[2] = {segment, segment + 1};
    cells->InsertNextCell(2, ids);
  }
  lines->SetPoints(points);
  lines->SetLines(cells);

  vtkNew<vtkStaticCleanPolyData> reference;
  reference->SetInputData(lines);
  reference->ToleranceIsAbsoluteOn();
  reference->SetAbsoluteTolerance(0);
  // Left on, these conversions turn cells that lose corners into simpler kinds, such as a shrunk
  // line into a vertex, and the line counts could no longer be compared.
  reference->ConvertLinesToPointsOff();
  reference->ConvertPolysToLinesOff();
  reference->ConvertStripsToPolysOff();
  reference->Update();
  vtkPolyData* theirs = reference->GetOutput();

  auto merged = vtkSmartPointer<xPolyData>::New();
  MergeCoincidentPoints(lines, merged, true);
  ASSERT_EQ(merged->GetNumberOfPoints(), 4) << "the repeated corners go, the one 1e-9 off stays";
  ASSERT_EQ(theirs->GetNumberOfPoints(), 4);
  // The points are compared in order and not as a set, because the cells below are compared by id
  // and that makes sense only if both sides number their points alike.
  for (vtkIdType i = 0; i < 4; ++i) {
    double a[3], b[3];
    merged->GetPoint(i, a);
    theirs->GetPoint(i, b);
    EXPECT_EQ(std::vector<double>(a, a + 3), std::vector<double>(b, b + 3)) << i;
  }
  EXPECT_EQ(merged->GetNumberOfVerts(), 0);
  const std::vector<std::vector<vtkIdType>> expected = {{0, 1}, {1, 2}, {2}, {2, 3}};
  ASSERT_EQ(merged->GetNumberOfLines(), vtkIdType(expected.size()));
  ASSERT_EQ(theirs->GetNumberOfLines(), vtkIdType(expected.size()));
  vtkNew<vtkIdList> ids, vtkIds;
  for (vtkIdType c = 0; c < merged->GetNumberOfLines(); ++c) {
    merged->GetLines()->GetCellAtId(c, ids);
    theirs->GetLines()->GetCellAtId(c, vtkIds);
    EXPECT_EQ(std::vector<vtkIdType>(ids->begin(), ids->end()), expected[size_t(c)]) << c;
    // Cell 2 is the shrunk segment, where the two results differ by design, so only our side is
    // held to the expected ids.
    if (c != 2) {
      EXPECT_EQ(std::vector<vtkIdType>(vtkIds->begin(), vtkIds->end()), expected[size_t(c)]) << c;
    }
  }
}

TEST(xMeshMergingTest, RemoveUnusedPoints) {
  // Points 0 and 3 are in no triangle. The others keep their order and close the gaps: 1, 2, 4
  // become 0, 1, 2, and the triangle has to be renumbered to match.
  auto mesh = MeshOf({{9, 9, 9}, {0, 0, 0}, {1, 0, 0}, {8, 8, 8}, {0, 1, 0}}, {{1, 2, 4}});
  RemoveUnusedPoints(mesh);
  ASSERT_EQ(mesh->GetNumberOfPoints(), 3);
  const vtkIdType* ids = GetPolysPointer(mesh);
  EXPECT_EQ(ids[0], 0);
  EXPECT_EQ(ids[1], 1);
  EXPECT_EQ(ids[2], 2);
  EXPECT_EQ(mesh->GetPoint(2)[1], 1.0);

  const vtkMTimeType before = mesh->GetMTime();
  RemoveUnusedPoints(mesh);
  // With every point in use, the call must leave the mesh unmodified.
  EXPECT_EQ(mesh->GetMTime(), before);
}

TEST(xMeshMergingTest, RemoveBoundaryTrianglesPeelsTheLongestRimOnly) {
  auto closed = Sphere(12);
  // A closed surface has no rim, so not one triangle may go.
  const vtkIdType polys = closed->GetNumberOfPolys();
  RemoveBoundaryTriangles(closed);
  EXPECT_EQ(closed->GetNumberOfPolys(), polys);

  // A 10 x 10 grid with a 2 x 2 hole in the middle: only the outer rim's row goes.
  vtkNew<vtkPlaneSource> plane;
  plane->SetResolution(10, 10);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(plane->GetOutputPort());
  triangles->Update();
  auto grid = vtkSmartPointer<xPolyData>::New();
  grid->DeepCopy(triangles->GetOutput());
  vtkNew<vtkCellArray> holed;
  for (vtkIdType t = 0; t < grid->GetNumberOfPolys(); ++t) {
    const vtkIdType q = t / 2, row = q / 10, column = q % 10;
    if (row >= 4 && row < 6 && column >= 4 && column < 6) {
      continue;
    }
    holed->InsertNextCell(3, GetPolysPointer(grid) + 3 * t);
  }
  grid->SetPolys(holed);
  RemoveBoundaryTriangles(grid);
  // Left: the 8 x 8 inner quads minus the hole, each two triangles.
  EXPECT_EQ(grid->GetNumberOfPolys(), 2 * (64 - 4));
  auto loops = vtkSmartPointer<xPolyData>::New();
  ExtractBoundaryLoops(grid, loops);
  EXPECT_EQ(loops->GetNumberOfLines(), 2);  // the hole's rim is still there
  EXPECT_EQ(loops->GetNumberOfPoints(), 32 + 8);
}

// The most open edges meeting at one point: 2 where every boundary loop is simple.
int MostBoundaryEdgesAtAPoint(vtkPolyData* mesh) {
  std::map<std::pair<vtkIdType, vtkIdType>, int> uses;
  for (vtkIdType t = 0; t < mesh->GetNumberOfPolys(); ++t) {
    const vtkIdType* tri = GetPolysPointer(mesh) + 3 * t;
    for (int k = 0; k < 3; ++k) {
      // The key puts the smaller id first, so the two triangles beside an edge count towards one
      // entry although they run along it in opposite directions.
      ++uses[{std::min(tri[k], tri[(k + 1) % 3]), std::max(tri[k], tri[(k + 1) % 3])}];
    }
  }
  std::map<vtkIdType, int> degree;
  int most = 0;
  for (const auto& [edge, count] : uses) {
    if (count == 1) {
      // An edge used once is open and adds one to both of its end points. The running counts are
      // compared as they grow, so no second pass is needed; a closed mesh returns 0.
      most = std::max({most, ++degree[edge.first], ++degree[edge.second]});
    }
  }
  return most;
}

// A sound grid is left alone; a hole touching the rim at a corner, and two squares meeting at a
// corner, lose the triangles round that corner, leaving rims that pass each point once.
TEST(xMeshMergingTest, OpenPinchedBoundaryPointsLeavesSimpleRims) {
  vtkNew<vtkPlaneSource> plane;
  plane->SetResolution(10, 10);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(plane->GetOutputPort());
  triangles->Update();
  auto grid = vtkSmartPointer<xPolyData>::New();
  grid->DeepCopy(triangles->GetOutput());
  const vtkIdType all = grid->GetNumberOfPolys();
  EXPECT_EQ(OpenPinchedBoundaryPoints(grid), 0);
  EXPECT_EQ(grid->GetNumberOfPolys(), all);

  // In the first row, the triangle of the fifth quad without a rim edge taken out.
  vtkNew<vtkCellArray> punched;
  vtkIdType corner = -1;
  for (vtkIdType t = 0; t < all; ++t) {
    const vtkIdType* tri = GetPolysPointer(grid) + 3 * t;
    int onRim = 0;
    vtkIdType rimCorner = -1;
    for (int k = 0; k < 3; ++k) {
      // The plane spans -0.5 to 0.5 in steps of 0.1, so this picks out the bottom row of points
      // and nothing above it.
      if (grid->GetPoint(tri[k])[1] < -0.49) {
        ++onRim;
        rimCorner = tri[k];
      }
    }
    const double x = (grid->GetPoint(tri[0])[0] + grid->GetPoint(tri[1])[0] + grid->GetPoint(tri[2])[0]) / 3;
    // The fifth quad runs from x = -0.1 to 0, and the centre of either of its triangles lies
    // between. One corner on the rim means the triangle whose rim edge is missing, and corner < 0
    // limits the removal to one.
    if (corner < 0 && onRim == 1 && x > -0.1 && x < 0.0) {
      corner = rimCorner;
      continue;
    }
    punched->InsertNextCell(3, tri);
  }
  ASSERT_GE(corner, 0);
  grid->SetPolys(punched);
  // The corner now has two open edges of the outer rim and two of the hole, four in all, which is
  // the pinch to be opened.
  ASSERT_EQ(MostBoundaryEdgesAtAPoint(grid), 4);
  EXPECT_EQ(OpenPinchedBoundaryPoints(grid), 1);
  EXPECT_EQ(MostBoundaryEdgesAtAPoint(grid), 2);
  for (vtkIdType t = 0; t < grid->GetNumberOfPolys(); ++t) {
    const vtkIdType* tri = GetPolysPointer(grid) + 3 * t;
    EXPECT_TRUE(tri[0] != corner && tri[1] != corner && tri[2] != corner);
  }
  // The six include the triangle taken out by hand, so at most five more may go; the opening has
  // to stay local to the corner.
  EXPECT_GE(grid->GetNumberOfPolys(), all - 6);
  auto loops = vtkSmartPointer<xPolyData>::New();
  ExtractBoundaryLoops(grid, loops);
  // With the corner gone the hole is part of the outer rim, so one loop is left where there were
  // two touching.
  EXPECT_EQ(loops->GetNumberOfLines(), 1);

  // Two squares of two triangles each, meeting at the origin.
  auto bowtie = MeshOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 0, 0}, {-1, -1, 0}, {0, -1, 0}},
                       {{0, 1, 2}, {0, 2, 3}, {0, 4, 5}, {0, 5, 6}});
  // All four triangles have the origin as a corner, so opening this one point removes the whole
  // mesh. The result is an empty mesh and a count of 1, not a refusal.
  EXPECT_EQ(OpenPinchedBoundaryPoints(bowtie), 1);
  EXPECT_EQ(bowtie->GetNumberOfPolys(), 0);
}

// Turned outward, either way round it comes in: a sphere, and a finished inlay (decimated from a
// real one) whose leftmost point sits on its thin rim, where VTK's own outward test fails.
TEST(xMeshCleaningTest, AutoOrientTurnsAClosedSurfaceOutward) {
  // The data file is looked up beside this source file through the path given to the compiler, so
  // the source tree must be in place when the test runs.
  const std::string here = __FILE__;
  vtkNew<vtkSTLReader> reader;
  reader->SetFileName((here.substr(0, here.find_last_of('/')) + "/data/inlay_turned_inward.stl").c_str());
  reader->Update();
  vtkNew<vtkStaticCleanPolyData> inlay;
  inlay->SetInputConnection(reader->GetOutputPort());
  inlay->Update();
  // These two stop the test if the file was not read or the surface is open. A signed volume
  // measures the enclosed space, and its sign the orientation, for a closed surface only.
  ASSERT_GT(inlay->GetOutput()->GetNumberOfPolys(), 100);
  ASSERT_FALSE(HasBoundaryEdges(inlay->GetOutput()));
  vtkNew<vtkSphereSource> sphere;
  sphere->Update();
  for (vtkPolyData* closed : {sphere->GetOutput(), inlay->GetOutput()}) {
    for (bool turned : {false, true}) {
      SCOPED_TRACE(std::to_string(closed->GetNumberOfPolys()) + (turned ? " turned" : ""));
      vtkNew<vtkPolyData> in;
      in->DeepCopy(closed);
      if (turned) FlipTriangles(in);
      // Flipping changes the sign of the volume but not its size, so the absolute value is the
      // right target for both rounds.
      const double size = std::abs(SignedVolume(in));
      vtkNew<vtkPolyData> out;
      MakeOrientationConsistent(in, out, true);
      // An inward result would give -size and miss by twice the volume, so this checks both the
      // direction and that no part of the surface was left turned the other way.
      EXPECT_NEAR(SignedVolume(out), size, 1e-6 * size);
      EXPECT_EQ(out->GetNumberOfPolys(), in->GetNumberOfPolys());
    }
  }
}
