// vtkTesselateBoundaryLoops: the caps of open prisms (a square and a non-convex L section) have
// the section's area, face the way the switch says, and appended to the input close it; a sphere
// with two holes has two loops; loops longer than the maximum length are capped piece by piece.

#include "MeshChecks.h"
#include "vtkTesselateBoundaryLoops.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkDataArray.h>
#include <vtkIdList.h>
#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <cmath>
#include <vector>

namespace {

// The side walls of a prism of height 1 over the polygon (x, y pairs) in z = 0, without caps.
vtkSmartPointer<vtkPolyData> OpenPrism(const std::vector<double>& xy) {
  vtkNew<vtkPoints> points;
  const vtkIdType n = static_cast<vtkIdType>(xy.size() / 2);
  for (vtkIdType i = 0; i < n; ++i) points->InsertNextPoint(xy[2 * i], xy[2 * i + 1], 0);
  for (vtkIdType i = 0; i < n; ++i) points->InsertNextPoint(xy[2 * i], xy[2 * i + 1], 1);
  vtkNew<vtkCellArray> quads;
  for (vtkIdType i = 0; i < n; ++i) {
    const vtkIdType j = (i + 1) % n;
    const vtkIdType quad[4] = {i, j, n + j, n + i};
    quads->InsertNextCell(4, quad);
  }
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(points);
  mesh->SetPolys(quads);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(mesh);
  triangles->Update();
  mesh->DeepCopy(triangles->GetOutput());
  return mesh;
}

double Area(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetSurfaceArea();
}

TEST(TesselateBoundaryLoops, CapsHaveTheSectionsAreaAndCloseTheInput) {
  struct Case {
    const char* name;
    std::vector<double> section;
    double area;
  };
  const Case cases[] = {
      {"square", {0, 0, 2, 0, 2, 2, 0, 2}, 4},
      {"non-convex L", {0, 0, 3, 0, 3, 1, 1, 1, 1, 3, 0, 3}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto prism = OpenPrism(c.section);
    vtkNew<vtkTesselateBoundaryLoops> caps;
    caps->SetInputData(prism);
    caps->Update();
    vtkPolyData* out = caps->GetOutput();
    EXPECT_NEAR(Area(out), 2 * c.area, 1e-9);  // both ends
    EXPECT_EQ(out->GetNumberOfPolys(), out->GetNumberOfCells());

    caps->AppendInputOn();
    caps->Update();
    EXPECT_EQ(vltest::BoundaryEdges(caps->GetOutput(), vltest::kWithNonManifold)->GetNumberOfCells(), 0);
    EXPECT_NEAR(Area(caps->GetOutput()), Area(prism) + 2 * c.area, 1e-9);
  }
}

TEST(TesselateBoundaryLoops, ReverseCellsTurnsTheCaps) {
  auto prism = OpenPrism({0, 0, 1, 0, 1, 1, 0, 1});
  double normals[2][3];
  for (int reverse = 0; reverse < 2; ++reverse) {
    vtkNew<vtkTesselateBoundaryLoops> caps;
    caps->SetInputData(prism);
    caps->SetReverseCells(reverse);
    caps->Update();
    vtkNew<vtkPolyDataNormals> normal;
    normal->SetInputConnection(caps->GetOutputPort());
    normal->ComputeCellNormalsOn();
    normal->ConsistencyOff();
    normal->AutoOrientNormalsOff();
    normal->Update();
    normal->GetOutput()->GetCellData()->GetNormals()->GetTuple(0, normals[reverse]);
  }
  EXPECT_NEAR(normals[0][2], -normals[1][2], 1e-12);
  EXPECT_NEAR(std::fabs(normals[0][2]), 1, 1e-12);
}

TEST(TesselateBoundaryLoops, AClosedOrEmptyInputGivesNoCaps) {
  vtkNew<vtkTesselateBoundaryLoops> caps;
  caps->SetInputData(vtkSmartPointer<vtkPolyData>::New());
  caps->Update();
  EXPECT_EQ(caps->GetOutput()->GetNumberOfCells(), 0);
  // A triangular prism: two caps; once they are appended it has no boundary left.
  auto section = OpenPrism({0, 0, 1, 0, 1, 1});
  caps->SetInputData(section);
  caps->Update();
  EXPECT_EQ(caps->GetOutput()->GetNumberOfCells(), 2);
  vtkNew<vtkTesselateBoundaryLoops> again;
  caps->AppendInputOn();
  caps->Update();
  again->SetInputConnection(caps->GetOutputPort());
  again->Update();
  EXPECT_EQ(again->GetOutput()->GetNumberOfCells(), 0);
}

// A sphere without the triangle fans around its poles: two round holes.
vtkSmartPointer<vtkPolyData> SphereWithTwoHoles() {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(5);
  sphere->SetThetaResolution(24);
  sphere->SetPhiResolution(12);
  sphere->Update();
  vtkPolyData* whole = sphere->GetOutput();
  vtkNew<vtkCellArray> kept;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < whole->GetNumberOfCells(); ++c) {
    whole->GetCellPoints(c, ids);
    bool pole = false;
    for (vtkIdType i = 0; i < ids->GetNumberOfIds(); ++i) pole = pole || ids->GetId(i) < 2;  // the two poles
    if (!pole) kept->InsertNextCell(ids);
  }
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(whole->GetPoints());
  mesh->SetPolys(kept);
  return mesh;
}

TEST(TesselateBoundaryLoops, LoopsAreCountedAndCappedPieceByPiece) {
  std::vector<double> octagon;
  for (int i = 0; i < 8; ++i) {
    octagon.push_back(2 * std::cos(M_PI / 4 * i));
    octagon.push_back(2 * std::sin(M_PI / 4 * i));
  }
  const double octagonArea = 8 * 0.5 * 4 * std::sin(M_PI / 4);
  struct Case {
    const char* name;
    vtkSmartPointer<vtkPolyData> mesh;
    int maximumLength;
    int loops;
    double capArea;  // < 0: not checked
  };
  const Case cases[] = {
      {"sphere with two holes", SphereWithTwoHoles(), 1000, 2, -1},
      {"octagon prism", OpenPrism(octagon), 1000, 2, octagonArea * 2},
      // Each loop of eight edges comes as two polylines of four lines: two pentagons per end.
      {"octagon prism, four lines a polyline", OpenPrism(octagon), 4, 4, octagonArea * 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vtkNew<vtkTesselateBoundaryLoops> caps;
    caps->SetInputData(c.mesh);
    caps->SetMaximumLength(c.maximumLength);
    caps->Update();
    EXPECT_EQ(caps->GetNumberOfLoops(), c.loops);
    vtkPolyData* out = caps->GetOutput();
    EXPECT_GT(out->GetNumberOfPolys(), 0);
    EXPECT_EQ(out->GetNumberOfLines(), 0);
    if (c.capArea >= 0) {
      EXPECT_NEAR(Area(out), c.capArea, 1e-5);  // float points
    }
    caps->AppendInputOn();
    caps->Update();
    EXPECT_EQ(vltest::BoundaryEdges(caps->GetOutput(), vltest::kWithNonManifold)->GetNumberOfCells(), 0);
    EXPECT_EQ(caps->GetOutput()->GetNumberOfLines(), 0);
    // A second run takes the input once again, not twice.
    const vtkIdType cells = caps->GetOutput()->GetNumberOfCells();
    c.mesh->Modified();
    caps->Update();
    EXPECT_EQ(caps->GetOutput()->GetNumberOfCells(), cells);
  }
}

}  // namespace
