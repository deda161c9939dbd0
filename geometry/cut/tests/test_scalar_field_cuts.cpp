// Cuts by scalar fields: clipping, polygon outlines, heights above a cutter, labelled regions
// and the split of triangles by a box.

#include "xScalarFieldCuts.h"
#include "../../mesh/tests/xTestMeshes.h"

#include <gtest/gtest.h>

#include <vtkFloatArray.h>
#include <vtkMassProperties.h>
#include <vtkPointData.h>
#include <vtkUnsignedCharArray.h>

#include <cmath>

namespace {

double Area(vtkPolyData* mesh) {
  if (mesh->GetNumberOfPolys() == 0) return 0.0;
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetSurfaceArea();
}

vtkSmartPointer<vtkPolyData> Square(double lo, double hi) {
  auto polygon = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  for (auto xy : {std::array<double, 2>{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}})
    points->InsertNextPoint(xy[0], xy[1], 0.0);
  polygon->SetPoints(points);
  return polygon;
}

// A box of columns: a grid raised into z so that the mesh spans z = 0 .. 10 (a ramp along x).
vtkSmartPointer<vtkPolyData> Ramp() {
  auto grid = xtest::Grid(20, 4, 0.5);  // x 0..10
  for (vtkIdType i = 0; i < grid->GetNumberOfPoints(); ++i) {
    double p[3];
    grid->GetPoint(i, p);
    grid->GetPoints()->SetPoint(i, p[0], p[1], p[0]);
  }
  return grid;
}

double MinMaxZ(vtkPolyData* mesh, bool max) {
  double b[6];
  mesh->GetBounds(b);
  return max ? b[5] : b[4];
}

}  // namespace

TEST(xScalarFieldCutsTest, ClipKeepsEverythingAboveTheValue) {
  auto grid = xtest::Grid(4, 4, 1.0);
  auto field = vtkSmartPointer<vtkFloatArray>::New();
  field->SetName("f");
  field->SetNumberOfValues(grid->GetNumberOfPoints());
  field->Fill(2.0);
  grid->GetPointData()->SetScalars(field);
  vtkNew<vtkPolyData> kept, clipped;
  ClipMeshByScalars(grid, kept, clipped, 1.f, false, false);
  EXPECT_NEAR(Area(kept), 16.0, 1e-6);
  EXPECT_EQ(clipped->GetNumberOfPolys(), 0);
  // The target may be the mesh itself.
  ClipMeshByScalars(grid, grid, nullptr, 3.f, false, true);
  EXPECT_NEAR(Area(grid), 16.0, 1e-6);
}

TEST(xScalarFieldCutsTest, PolygonCutGrowsTheOutline) {
  auto grid = xtest::Grid(80, 80, 0.25, -5.0, -5.0);  // -5 .. 15
  auto square = Square(0.0, 10.0);
  const float up[3] = {0.f, 0.f, 1.f};
  vtkNew<vtkPolyData> inside, outside;
  CutMeshByPolygon(grid, square, inside, up, false, 1.f, false, 0.1f);
  const double grown = 100.0 + 40.0 + vtkMath::Pi();
  EXPECT_NEAR(Area(inside), grown, 0.005 * grown);
  double b[6];
  inside->GetBounds(b);
  EXPECT_NEAR(b[0], -1.0, 0.02);
  EXPECT_NEAR(b[1], 11.0, 0.02);
  CutMeshByPolygon(grid, square, outside, up, true, 1.f, false, 0.1f);
  EXPECT_NEAR(Area(inside) + Area(outside), 400.0, 1e-2);
  EXPECT_EQ(grid->GetPointData()->GetArray("Scalars"), nullptr);

  // A negative distance shrinks the outline.
  CutMeshByPolygon(grid, square, inside, up, false, -1.f, false, 0.1f);
  EXPECT_NEAR(Area(inside), 64.0, 0.5);
  EXPECT_EQ(inside->GetPointData()->GetArray("Scalars"), nullptr) << "no attributes asked for";
  // With the attributes the region keeps its outline distances, at most -1 inside the shrunk one.
  CutMeshByPolygon(grid, square, inside, up, false, -1.f, true, 0.1f);
  vtkDataArray* distances = inside->GetPointData()->GetScalars();
  ASSERT_NE(distances, nullptr);
  EXPECT_STREQ(distances->GetName(), "Scalars");
  double range[2];
  distances->GetRange(range);
  EXPECT_LE(range[1], -1.0 + 1e-4);
  EXPECT_NEAR(range[0], -5.0, 0.1) << "the square's centre, 5 inside";
  EXPECT_EQ(grid->GetPointData()->GetArray("Scalars"), nullptr);

  // A polygon of fewer than three points leaves the target alone.
  vtkNew<vtkPolyData> untouched;
  CutMeshByPolygon(grid, vtkNew<vtkPolyData>(), untouched, up, false, 1.f, false, 0.1f);
  EXPECT_EQ(untouched->GetNumberOfPoints(), 0);
}

TEST(xScalarFieldCutsTest, PolygonDistanceAccumulatesTheMinimum) {
  auto grid = xtest::Grid(10, 10, 1.0, -5.0, -5.0);
  auto square = Square(-1.0, 1.0);
  const float up[3] = {0.f, 0.f, 1.f};
  vtkNew<vtkFloatArray> values;
  values->SetNumberOfValues(grid->GetNumberOfPoints());
  values->Fill(-5.0);
  ComputePolygonDistanceScalars(grid, square, values, up, true, 1.f, 0.25f);
  for (vtkIdType i = 0; i < grid->GetNumberOfPoints(); ++i) EXPECT_EQ(values->GetValue(i), -5.f);
  ComputePolygonDistanceScalars(grid, square, values, up, false, 1.f, 0.25f);
  const vtkIdType centre = 5 * 11 + 5;  // (0, 0): one inside the outline
  EXPECT_NEAR(values->GetValue(centre), -1.f, 1e-5);
  EXPECT_NEAR(values->GetValue(5 * 11 + 7), 1.f, 1e-4);  // (2, 0)
  // (3, 0) lies beyond the grid (margin 1 + spacing): the nearest node's value, 1.25.
  EXPECT_NEAR(values->GetValue(5 * 11 + 8), 1.25f, 1e-4);
  // Seen along y, the plane is x-z: the outline's x extent still decides.
  const float along[3] = {0.f, 1.f, 0.f};
  ComputePolygonDistanceScalars(grid, square, values, along, false, 1.f, 0.25f);
  EXPECT_GT(values->GetValue(centre), -1e-5f);  // the square is edge-on: no inside
}

TEST(xScalarFieldCutsTest, HeightCutKeepsWhatLiesAboveTheOffset) {
  auto ramp = Ramp();
  auto cutter = xtest::Grid(10, 10, 4.0, -20.0, -20.0);  // z = 0, wider than the ramp
  for (vtkIdType i = 0; i < cutter->GetNumberOfPoints(); ++i) {
    double p[3];
    cutter->GetPoint(i, p);
    cutter->GetPoints()->SetPoint(i, p[0], p[1], 3.0);
  }
  double cutterBefore[3];
  cutter->GetPoint(7, cutterBefore);
  const float up[3] = {0.f, 0.f, 1.f};
  vtkNew<vtkPolyData> above, below;
  CutMeshBySurfaceHeight(ramp, cutter, above, up, false, 1.f);
  EXPECT_NEAR(MinMaxZ(above, false), 4.0, 1e-4);
  EXPECT_NEAR(MinMaxZ(above, true), 10.0, 1e-4);
  CutMeshBySurfaceHeight(ramp, cutter, below, up, true, 1.f);
  EXPECT_NEAR(MinMaxZ(below, true), 4.0, 1e-4);
  double cutterAfter[3];
  cutter->GetPoint(7, cutterAfter);
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(cutterAfter[a], cutterBefore[a], 1e-4);
  EXPECT_EQ(ramp->GetPointData()->GetArray("Scalars"), nullptr);
}

TEST(xScalarFieldCutsTest, LabelCutRunsAlongEdgeMidpoints) {
  auto grid = xtest::Grid(6, 6, 1.0);
  const vtkIdType n = grid->GetNumberOfPoints();
  vtkNew<vtkUnsignedCharArray> labels;
  labels->SetName("Labels");
  labels->SetNumberOfValues(n);
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    grid->GetPoint(i, p);
    labels->SetValue(i, p[0] <= 2.0 ? 3 : (p[0] >= 5.0 ? 9 : 0));
  }
  CutMeshByPointLabel(grid, labels, 3, 0);
  ASSERT_EQ(labels->GetNumberOfTuples(), grid->GetNumberOfPoints());
  EXPECT_GT(grid->GetNumberOfPoints(), n);
  EXPECT_NEAR(Area(grid), 36.0, 1e-4);
  EXPECT_EQ(grid->GetPointData()->GetArray("CutScalars"), nullptr);
  EXPECT_EQ(grid->GetPointData()->GetArray("Labels"), nullptr);
  for (vtkIdType i = 0; i < grid->GetNumberOfPoints(); ++i) {
    double p[3];
    grid->GetPoint(i, p);
    const int label = labels->GetValue(i);
    // The border lies on x = 2.5, half-way between labelled and unlabelled points.
    if (p[0] <= 2.5 + 1e-5) {
      EXPECT_EQ(label, 3) << p[0];
    } else {
      EXPECT_NE(label, 3) << p[0];
    }
    if (p[0] >= 5.0 - 1e-5) {
      EXPECT_EQ(label, 9) << p[0];
    }
  }

  // Labels of another length: nothing changes.
  vtkNew<vtkUnsignedCharArray> wrong;
  wrong->SetNumberOfValues(3);
  const vtkIdType points = grid->GetNumberOfPoints();
  CutMeshByPointLabel(grid, wrong, 3, 2);
  EXPECT_EQ(grid->GetNumberOfPoints(), points);
  EXPECT_EQ(wrong->GetNumberOfTuples(), 3);
}

TEST(xScalarFieldCutsTest, BoxSplitsTrianglesByTheirBounds) {
  auto grid = xtest::Grid(4, 4, 1.0);
  vtkNew<vtkPolyData> inside, outside;
  SplitTrianglesByBox(grid, -1, 5, -1, 5, -1, 1, inside, outside);
  EXPECT_EQ(inside->GetNumberOfPolys(), 32);
  EXPECT_EQ(inside->GetNumberOfPoints(), 25);
  EXPECT_EQ(outside->GetNumberOfPolys(), 0);
  EXPECT_EQ(outside->GetNumberOfPoints(), 0);

  SplitTrianglesByBox(grid, -1, 0.5, -1, 5, -1, 1, inside, outside);
  EXPECT_EQ(inside->GetNumberOfPolys(), 8);  // the first column of cells
  EXPECT_EQ(outside->GetNumberOfPolys(), 24);
  EXPECT_NEAR(Area(inside) + Area(outside), 16.0, 1e-6);
}
