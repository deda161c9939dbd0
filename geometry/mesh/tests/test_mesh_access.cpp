// The mesh type's bounds, centroid and the whole-mesh chores on the raw arrays.

#include "xMeshAccess.h"
#include "xPolyData.h"
#include "xTriangleCells.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkUnsignedCharArray.h>

#include <cmath>
#include <limits>

namespace {

// Two triangles (0, 1, 2) and (0, 2, 3) over the unit square plus one point no cell uses.
vtkSmartPointer<xPolyData> Square() {
  auto mesh = vtkSmartPointer<xPolyData>::New();
  vtkNew<vtkPoints> points;
  // The raw getter test compares these coordinates with float constants, so the storage type is
  // set here and not left to a default.
  points->SetDataTypeToFloat();
  points->InsertNextPoint(0, 0, 0);
  points->InsertNextPoint(1, 0, 0);
  points->InsertNextPoint(1, 1, 0);
  points->InsertNextPoint(0, 1, 0);
  points->InsertNextPoint(5, -2, 7);  // unused
  vtkNew<vtkCellArray> polys;
  const vtkIdType t0[3] = {0, 1, 2}, t1[3] = {0, 2, 3};
  polys->InsertNextCell(3, t0);
  polys->InsertNextCell(3, t1);
  mesh->SetPoints(points);
  mesh->SetPolys(polys);
  return mesh;
}

// The mesh must already have its points and polys, since the tuple counts are taken from it:
// Square() gets 5 point normals, 5 colours and 2 cell normals. The cell normals are counted by
// polys, so they fit the cell data while polys are the mesh's one kind of cell.
void AddNormalsAndColours(vtkPolyData* mesh) {
  vtkNew<vtkFloatArray> pn;
  pn->SetNumberOfComponents(3);
  pn->SetNumberOfTuples(mesh->GetNumberOfPoints());
  pn->Fill(0);
  mesh->GetPointData()->SetNormals(pn);
  vtkNew<vtkFloatArray> cn;
  cn->SetNumberOfComponents(3);
  cn->SetNumberOfTuples(mesh->GetNumberOfPolys());
  cn->Fill(0);
  mesh->GetCellData()->SetNormals(cn);
  vtkNew<vtkUnsignedCharArray> colours;
  colours->SetName("Colors");
  colours->SetNumberOfComponents(3);
  colours->SetNumberOfTuples(mesh->GetNumberOfPoints());
  colours->Fill(7);
  mesh->GetPointData()->SetScalars(colours);
}

// Bounds come in VTK's order xmin, xmax, ymin, ymax, zmin, zmax. EXPECT_DOUBLE_EQ allows four
// units in the last place of a double, so a value that had passed through float, such as 0.1 with
// an error near 1.5e-9, would be reported.
void ExpectBounds(vtkPolyData* mesh, const double expected[6]) {
  double b[6];
  mesh->GetBounds(b);
  for (int i = 0; i < 6; ++i) {
    EXPECT_DOUBLE_EQ(b[i], expected[i]) << "bound " << i;
  }
}

}  // namespace

TEST(xPolyDataTest, IsAVtkPolyDataAndMakesItsOwnKind) {
  auto mesh = vtkSmartPointer<xPolyData>::New();
  EXPECT_STREQ(mesh->GetClassName(), "xPolyData");
  EXPECT_TRUE(mesh->IsA("vtkPolyData"));
  EXPECT_TRUE(mesh->IsA("vtkDataObject"));
  // NewInstance gives the caller a reference of its own. Take adopts it without adding another, so
  // the object is freed when the test ends.
  auto other = vtkSmartPointer<vtkDataObject>::Take(mesh->NewInstance());
  EXPECT_TRUE(xPolyData::SafeDownCast(other) != nullptr);
}

TEST(xPolyDataTest, BoundsCoverEveryPointAndIgnoreNaN) {
  auto empty = vtkSmartPointer<xPolyData>::New();
  // A minimum above its maximum is how VTK marks bounds that hold nothing; a box of zeros would
  // read as a point at the origin.
  const double none[6] = {1, -1, 1, -1, 1, -1};
  ExpectBounds(empty, none);

  auto mesh = Square();
  const double all[6] = {0, 5, -2, 1, 0, 7};  // the unused point widens the box
  ExpectBounds(mesh, all);

  mesh->GetPoints()->InsertNextPoint(std::numeric_limits<double>::quiet_NaN(), 0.5, 0.5);
  // InsertNextPoint does not raise the modified time. Without this call the bounds could be
  // answered from the earlier computation, and the check would pass without the NaN having been
  // looked at. The point's other two coordinates lie inside the box, so they cannot widen it
  // either.
  mesh->GetPoints()->Modified();
  ExpectBounds(mesh, all);
}

// Neither 0.1 nor 1/3 is exact in binary, and each has a different nearest float and nearest
// double, which makes a detour through float visible. The mesh has no cells, so the box must come
// from the points alone: y runs from the second point's 0 to the first point's 0.2.
TEST(xPolyDataTest, DoublePointsGiveBoundsWithoutFloatRounding) {
  auto mesh = vtkSmartPointer<xPolyData>::New();
  vtkNew<vtkPoints> points;
  points->SetDataTypeToDouble();
  points->InsertNextPoint(0.1, 0.2, 0.3);
  points->InsertNextPoint(1.0 / 3.0, 0, 0);
  mesh->SetPoints(points);
  const double expected[6] = {0.1, 1.0 / 3.0, 0, 0.2, 0, 0.3};
  ExpectBounds(mesh, expected);
}

TEST(xPolyDataTest, FrozenBoundsStayUntilThawed) {
  auto mesh = Square();
  const double before[6] = {0, 5, -2, 1, 0, 7};
  // Asking for the bounds before freezing gives the mesh a computed box to hold on to.
  ExpectBounds(mesh, before);
  mesh->SetBoundsFrozen(true);
  vtkNew<vtkTransform> shift;
  shift->Translate(10, 0, 0);
  TransformMesh(mesh, shift, false);  // marks the points modified
  ExpectBounds(mesh, before);
  // Thawing has to bring the shifted points into view without another change to the mesh: x from
  // 0..5 becomes 10..15.
  mesh->SetBoundsFrozen(false);
  const double after[6] = {10, 15, -2, 1, 0, 7};
  ExpectBounds(mesh, after);
}

TEST(xPolyDataTest, Centroid) {
  // The nines show that an empty mesh writes zeros into the output and does not leave it
  // untouched.
  double c[3] = {9, 9, 9};
  auto empty = vtkSmartPointer<xPolyData>::New();
  empty->GetCentroid(c);
  EXPECT_EQ(c[0], 0);
  EXPECT_EQ(c[1], 0);
  EXPECT_EQ(c[2], 0);

  auto mesh = Square();
  mesh->GetCentroid(c);
  // The centroid is the plain mean of all points, the unused one included: x is (0+1+1+0+5)/5 =
  // 1.4, y is (0+0+1+1-2)/5 = 0 and z is 7/5. Weighting by triangle area would give 0.5, 0.5, 0.
  EXPECT_NEAR(c[0], 7.0 / 5, 1e-6);
  EXPECT_NEAR(c[1], 0.0 / 5, 1e-6);
  EXPECT_NEAR(c[2], 7.0 / 5, 1e-6);
  EXPECT_EQ(mesh->GetStoredCentroid()[0], c[0]);
}

TEST(xMeshAccessTest, RawGettersAddressPointsTrianglesAndNormals) {
  auto mesh = Square();
  EXPECT_TRUE(HasPointsAndPolys(mesh));
  EXPECT_FALSE(HasPointAndCellNormals(mesh));
  AddNormalsAndColours(mesh);
  EXPECT_TRUE(HasPointAndCellNormals(mesh));
  // Coordinates are packed three to a point, so 3 * 2 + 1 is the y of point 2, which is (1, 1, 0).
  EXPECT_EQ(GetPointsPointer(mesh)[3 * 2 + 1], 1.f);
  const vtkIdType* polys = GetPolysPointer(mesh);
  // The ids are packed three to a triangle with no cell size in front, so triangle 1 starts at
  // index 3 and reads 0, 2, 3.
  EXPECT_EQ(polys[3 * 1 + 0], 0);
  EXPECT_EQ(polys[3 * 1 + 1], 2);
  EXPECT_EQ(polys[3 * 1 + 2], 3);
  // Writing through the raw pointer and reading back through VTK shows that the pointer addresses
  // the mesh's own array and not a copy. Index 14 is the z of the last point's normal.
  GetPointNormalsPointer(mesh)[3 * 4 + 2] = 1.f;
  EXPECT_EQ(mesh->GetPointData()->GetNormals()->GetComponent(4, 2), 1.0);
  GetCellNormalsPointer(mesh)[3 * 1] = 2.f;
  EXPECT_EQ(mesh->GetCellData()->GetNormals()->GetComponent(1, 0), 2.0);

  auto empty = vtkSmartPointer<xPolyData>::New();
  EXPECT_FALSE(HasPointsAndPolys(empty));
}

// A read view widens 32-bit ids for itself and leaves the cells as they are; a write view
// (and GetPolysPointer, the owner's raw access) switches them to 64 bits and writes in place.
TEST(xMeshAccessTest, TriangleAdapterReadsThirtyTwoBitStorageAndConvertsOnlyToWrite) {
  vtkNew<vtkCellArray> cells;
  // Choosing the storage width erases what the cell array holds, so it comes before the first
  // insertion.
  cells->Use32BitStorage();
  const vtkIdType t[3] = {4, 5, 6}, u[3] = {6, 5, 7};
  cells->InsertNextCell(3, t);
  cells->InsertNextCell(3, u);
  const vtkMTimeType before = cells->GetMTime();
  {
    const xTriangleCells view(cells);
    ASSERT_EQ(view.NumberOfTriangles(), 2);
    EXPECT_EQ(view.Id(0, 2), 6);
    EXPECT_EQ(view.Triangle(1)[2], 7);
    EXPECT_EQ(view.Data()[3], 6);
    EXPECT_TRUE(view.IsTriangles());
  }
  // The cells are not const here, yet the plain constructor still gives a read view. Width and
  // modified time are checked after both views have been made, so neither may have touched the
  // cells.
  xTriangleCells view(cells);
  EXPECT_EQ(view.MutableData(), nullptr) << "a read view has nothing to write";
  EXPECT_FALSE(cells->IsStorage64Bit());
  EXPECT_EQ(cells->GetMTime(), before);

  xTriangleCells writer = xTriangleCells::ForWriting(cells);
  EXPECT_TRUE(cells->IsStorage64Bit());
  writer.MutableTriangle(1)[2] = 8;
  // VTK cannot see a write through a raw pointer, so whoever writes has to report the change for
  // it to reach the modified time.
  writer.Modified();
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  cells->GetCellAtId(1, n, ids);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(ids[2], 8);
  EXPECT_GT(cells->GetMTime(), before);

  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkCellArray> narrow;
  narrow->Use32BitStorage();
  narrow->InsertNextCell(3, t);
  mesh->SetPolys(narrow);
  EXPECT_EQ(GetPolysPointer(mesh)[1], 5);
  EXPECT_TRUE(narrow->IsStorage64Bit());

  const vtkIdType quad[4] = {0, 1, 2, 3};
  cells->InsertNextCell(4, quad);
  // The cells now have 3, 3 and 4 corners. A view may be made over such a mix, but indexing by
  // three is valid only where IsTriangles() holds.
  EXPECT_FALSE(xTriangleCells(cells).IsTriangles());
}

TEST(xMeshAccessTest, ClearResetAndRemoveNormals) {
  auto mesh = Square();
  AddNormalsAndColours(mesh);
  vtkNew<vtkCellArray> lines;
  // The line gives the mesh a cell that is no triangle, so a cell count of zero after the reset
  // proves that more than the polys went.
  const vtkIdType l[2] = {0, 4};
  lines->InsertNextCell(2, l);
  mesh->SetLines(lines);

  auto reset = vtkSmartPointer<xPolyData>::New();
  // Each routine works on a deep copy of its own, which keeps the mesh whole for the next one.
  // ClearMesh comes last because it empties the mesh itself.
  reset->DeepCopy(mesh);
  ResetMesh(reset);
  EXPECT_EQ(reset->GetNumberOfPoints(), 5);
  EXPECT_EQ(reset->GetNumberOfCells(), 0);
  EXPECT_EQ(reset->GetPointData()->GetNormals(), nullptr);
  EXPECT_EQ(reset->GetCellData()->GetNormals(), nullptr);
  ASSERT_NE(reset->GetPointData()->GetArray("Colors"), nullptr);
  // The array keeps its name and place but has no tuples while 5 points remain, so it must be
  // refilled before it is read by point id.
  EXPECT_EQ(reset->GetPointData()->GetArray("Colors")->GetNumberOfTuples(), 0);

  auto attributes = vtkSmartPointer<xPolyData>::New();
  attributes->DeepCopy(mesh);
  ResetMeshAttributes(attributes);
  EXPECT_EQ(attributes->GetNumberOfPolys(), 2);
  EXPECT_EQ(attributes->GetPointData()->GetNumberOfArrays(), 1);

  auto normals = vtkSmartPointer<xPolyData>::New();
  normals->DeepCopy(mesh);
  RemoveMeshNormals(normals);
  EXPECT_FALSE(HasPointAndCellNormals(normals));
  EXPECT_EQ(normals->GetPointData()->GetArray("Colors")->GetNumberOfTuples(), 5);

  mesh->SetBoundsFrozen(true);
  ClearMesh(mesh);
  EXPECT_TRUE(mesh->GetBoundsFrozen());
  EXPECT_EQ(mesh->GetNumberOfPoints(), 0);
  ASSERT_NE(mesh->GetPolys(), nullptr);
  ASSERT_NE(mesh->GetLines(), nullptr);
  EXPECT_EQ(mesh->GetNumberOfPolys(), 0);
  EXPECT_EQ(mesh->GetNumberOfLines(), 0);
  EXPECT_EQ(mesh->GetPointData()->GetNumberOfArrays(), 0);
  EXPECT_EQ(mesh->GetCellData()->GetNumberOfArrays(), 0);
  EXPECT_EQ(mesh->GetPoints()->GetDataType(), VTK_FLOAT);
}

TEST(xMeshAccessTest, FlipTrianglesReversesOrderAndSkipsEmptyMeshes) {
  auto mesh = Square();
  FlipTriangles(mesh);
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  mesh->GetPolys()->GetCellAtId(0, n, ids);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(ids[0], 2);
  EXPECT_EQ(ids[1], 1);
  EXPECT_EQ(ids[2], 0);
  FlipTriangles(mesh);
  mesh->GetPolys()->GetCellAtId(1, n, ids);
  EXPECT_EQ(ids[0], 0);
  EXPECT_EQ(ids[2], 3);

  auto empty = vtkSmartPointer<xPolyData>::New();
  ClearMesh(empty);
  // A polydata's modified time takes in its points and cell arrays, so an unchanged value shows
  // that these were not touched either.
  const vtkMTimeType before = empty->GetMTime();
  FlipTriangles(empty);
  EXPECT_EQ(empty->GetMTime(), before);
}

TEST(xMeshAccessTest, TransformInvertedThenForwardRestoresPoints) {
  auto mesh = Square();
  vtkNew<vtkTransform> t;
  t->Translate(1, 2, 3);
  t->RotateWXYZ(33, 1, 2, 0.5);
  t->Scale(2, 1, 0.5);
  double before[16];
  vtkMatrix4x4::DeepCopy(before, t->GetMatrix());

  TransformMesh(mesh, t, true);
  double after[16];
  vtkMatrix4x4::DeepCopy(after, t->GetMatrix());
  for (int i = 0; i < 16; ++i) {
    EXPECT_NEAR(after[i], before[i], 1e-12);  // handed back in its former sense
  }
  // This guards the round trip: if neither call moved a point, the comparison below would pass as
  // well.
  EXPECT_GT(std::fabs(mesh->GetPoint(1)[0] - 1.0), 0.1);
  TransformMeshAlias(mesh, t, false);
  const double expected[5][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {5, -2, 7}};
  for (vtkIdType i = 0; i < 5; ++i) {
    for (int k = 0; k < 3; ++k) {
      // The points are stored as floats and rounded after each of the two passes, hence a looser
      // tolerance than for the matrix.
      EXPECT_NEAR(mesh->GetPoint(i)[k], expected[i][k], 1e-5);
    }
  }
}

TEST(xMeshAccessTest, CopyTriangleCellsMakesAnIndependentCopy) {
  auto mesh = Square();
  vtkNew<vtkCellArray> target;
  const vtkIdType old[3] = {7, 8, 9};
  // The old triangle tells the outcomes apart: 1 cell means untouched, 2 means replaced and 3
  // would mean appended.
  target->InsertNextCell(3, old);

  vtkNew<vtkCellArray> empty;
  CopyTriangleCells(empty, target);
  EXPECT_EQ(target->GetNumberOfCells(), 1);  // an empty source leaves the target alone

  CopyTriangleCells(mesh->GetPolys(), target);
  ASSERT_EQ(target->GetNumberOfCells(), 2);
  // Flipping the source turns its first triangle into 2, 1, 0; the target must still read 0 first
  // and 2 last, which it could not if the ids were shared.
  FlipTriangles(mesh);
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  target->GetCellAtId(0, n, ids);
  EXPECT_EQ(ids[0], 0);
  EXPECT_EQ(ids[2], 2);
}
