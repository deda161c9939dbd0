// The mesh objects' editing operations built on the mesh boolean: subtracting a placed mesh,
// cutting with a polygon prism, the boundary-edge closed test.  Volumes are checked against the exact values and against VTK's
// own volume integration (vtkMassProperties), which shares no code with the boolean.

#include "MeshTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkCubeSource.h>
#include <vtkMassProperties.h>
#include <vtkPlaneSource.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyDataMapper.h>
#include <vtkReverseSense.h>
#include <vtkSphereSource.h>
#include <vtkTexture.h>
#include <vtkTriangleFilter.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using meshtest::Object;

namespace {

// An axis-aligned box of the three edge lengths around the centre; quads unless triangulated.
vtkSmartPointer<vtkPolyData> Box(double cx, double cy, double cz, double ex, double ey, double ez,
                                 bool triangulate = true) {
  vtkNew<vtkCubeSource> cube;
  cube->SetCenter(cx, cy, cz);
  cube->SetXLength(ex);
  cube->SetYLength(ey);
  cube->SetZLength(ez);
  // The source repeats each corner per face; merged, the faces share their edges.
  vtkNew<vtkCleanPolyData> merge;
  merge->SetInputConnection(cube->GetOutputPort());
  merge->PointMergingOn();
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(merge->GetOutputPort());
  vtkAlgorithm* last = triangulate ? static_cast<vtkAlgorithm*>(triangles) : merge;
  last->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(vtkPolyData::SafeDownCast(last->GetOutputDataObject(0)));
  return mesh;
}

vtkSmartPointer<vtkPolyData> Cube(double edge, double cx = 0, double cy = 0, double cz = 0) {
  return Box(cx, cy, cz, edge, edge, edge);
}

// The meshes as one mesh, points of equal position merged.
vtkSmartPointer<vtkPolyData> Joined(vtkPolyData* a, vtkPolyData* b) {
  vtkNew<vtkAppendPolyData> append;
  append->AddInputData(a);
  append->AddInputData(b);
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(append->GetOutputPort());
  clean->PointMergingOn();
  clean->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(clean->GetOutput());
  return mesh;
}

// The mesh without its last `drop` polygons (an open surface).
vtkSmartPointer<vtkPolyData> WithoutLastFaces(vtkPolyData* mesh, vtkIdType drop) {
  auto open = vtkSmartPointer<vtkPolyData>::New();
  open->SetPoints(mesh->GetPoints());
  vtkNew<vtkCellArray> polys;
  vtkNew<vtkIdList> ids;
  const vtkIdType keep = mesh->GetNumberOfPolys() - drop;
  for (vtkIdType c = 0; c < keep; ++c) {
    mesh->GetCellPoints(c, ids);
    polys->InsertNextCell(ids);
  }
  open->SetPolys(polys);
  return open;
}

// VTK's volume integration of a closed triangle mesh (orientation-independent magnitude).
double VtkVolume(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetVolume();
}

double VtkArea(vtkPolyData* mesh) {
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(mesh);
  vtkNew<vtkMassProperties> mass;
  mass->SetInputConnection(triangles->GetOutputPort());
  mass->Update();
  return mass->GetSurfaceArea();
}

int CountMessages(const vltest::MessageRecorder& recorder, const QString& text) {
  int n = 0;
  for (const auto& message : recorder.Messages()) n += message.text.contains(text) ? 1 : 0;
  return n;
}

}  // namespace

// ---- TPolyObjectVTK editing -------------------------------------------------------------------------

TEST(TPolyObjectVTKEditing, BinaryOperationSubtractsThePlacedToolInObjectSpace) {
  // A 4 x 2 x 2 box turned 90 degrees about z and moved: in the world it spans x 9..11,
  // y -2..2, z -1..1.  The tool, a cube of 3 placed at (10, 2.5, 0), takes the world part
  // y > 1 (it reaches beyond the box on the other sides, so no faces lie flush).
  auto box = Object(Box(0, 0, 0, 4, 2, 2));
  box->RotateWXYZ(90, 0, 0, 1, nullptr);
  const double at[3] = {10, 0, 0};
  box->SetPosition(at);
  auto tool = Object(Cube(3), 10, 2.5, 0);
  vtkNew<vtkMatrix4x4> before;
  before->DeepCopy(box->GetActor()->GetMatrix());

  vltest::MessageRecorder messages;
  ASSERT_TRUE(box->BinaryOperation(tool.get()));
  EXPECT_TRUE(messages.Messages().empty());
  vtkPolyData* mesh = box->GetPolyData();
  EXPECT_NEAR(VtkVolume(mesh), 12.0, 1e-9);
  EXPECT_TRUE(box->IsSurfaceClosed());
  EXPECT_EQ(box->IsClosed(), 1);
  EXPECT_TRUE(mesh->GetPointData()->GetNormals());
  // Object space keeps its frame: the box lost its +x end (the world +y side).
  double bounds[6];
  mesh->GetBounds(bounds);
  EXPECT_NEAR(bounds[0], -2, 1e-9);
  EXPECT_NEAR(bounds[1], 1, 1e-9);
  EXPECT_NEAR(bounds[3] - bounds[2], 2, 1e-9);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(box->GetActor()->GetMatrix()->GetElement(r, c), before->GetElement(r, c));
  // The tool is untouched.
  EXPECT_NEAR(VtkVolume(tool->GetPolyData()), 27.0, 1e-12);
}

TEST(TPolyObjectVTKEditing, EveryFailedBooleanKeepsTheMeshAndIsReported) {
  auto first = Object(Cube(2));
  auto second = Object(Cube(2));
  auto openTool = Object(WithoutLastFaces(Cube(1), 2), 1, 0, 0);
  auto crossingTool = Object(Joined(Cube(1), Cube(1, 0.3, 0.3, 0.3)), 1, 0, 0);
  vtkPolyData* before = first->GetPolyData();
  const vtkIdType cells = before->GetNumberOfCells();

  vltest::MessageRecorder messages;
  EXPECT_FALSE(first->BinaryOperation(openTool.get()));
  EXPECT_FALSE(first->BinaryOperation(crossingTool.get()));
  EXPECT_FALSE(first->BinaryOperation(nullptr));
  EXPECT_EQ(CountMessages(messages, "Some guide extrusions were not created."), 3);
  EXPECT_EQ(messages.Messages().size(), 3u);
  EXPECT_EQ(first->GetPolyData(), before);
  EXPECT_EQ(first->GetNumberOfCells(), cells);

  // An open object as the first operand fails too.
  auto openObject = Object(WithoutLastFaces(Cube(2), 1));
  EXPECT_FALSE(second->BinaryOperation(openTool.get()));
  EXPECT_FALSE(openObject->BinaryOperation(second.get()));
  EXPECT_EQ(CountMessages(messages, "Some guide extrusions were not created."), 5);

  // A failure does not block later valid operations.
  EXPECT_TRUE(first->BinaryOperation(Object(Cube(2), 1, 0, 0).get()));
  EXPECT_NEAR(VtkVolume(first->GetPolyData()), 4.0, 1e-9);
}

TEST(TPolyObjectVTKEditing, CutByLoopRemovesThePrismOfTheLoop) {
  // An open 10 x 10 sheet of 1 x 1 squares in z = 0, tilted loops included.
  auto sheet = [] {
    vtkNew<vtkPlaneSource> plane;
    plane->SetOrigin(0, 0, 0);
    plane->SetPoint1(10, 0, 0);
    plane->SetPoint2(0, 10, 0);
    plane->SetResolution(10, 10);
    plane->Update();
    return Object(plane->GetOutput());
  };
  auto loop = [](std::vector<std::array<double, 3>> corners) {
    auto points = vtkSmartPointer<vtkPoints>::New();
    for (const auto& p : corners) points->InsertNextPoint(p.data());
    return points;
  };
  // A square 2.5..6.5 in x and y, lifted to z = 3: the prism runs along z through the sheet.
  const auto square = loop({{2.5, 2.5, 3}, {6.5, 2.5, 3}, {6.5, 6.5, 3}, {2.5, 6.5, 3}});

  // Cells on the loop are split: along its sides the cut is exact, within a cell of its corners
  // the interpolated distance rounds them a little.
  auto split = sheet();
  ASSERT_TRUE(split->CutByLoop(square));
  vtkPolyData* cut = split->GetPolyData();
  EXPECT_NEAR(VtkArea(cut), 100.0 - 16.0, 0.5);
  for (vtkIdType i = 0; i < cut->GetNumberOfPoints(); ++i) {
    double p[3];
    cut->GetPoint(i, p);
    const bool inside = p[0] > 2.5 + 1e-9 && p[0] < 6.5 - 1e-9 && p[1] > 2.5 + 1e-9 && p[1] < 6.5 - 1e-9;
    const double cornerX = p[0] < 4.5 ? 2.5 : 6.5, cornerY = p[1] < 4.5 ? 2.5 : 6.5;
    const bool nearCorner = std::hypot(p[0] - cornerX, p[1] - cornerY) < 1.0;
    EXPECT_FALSE(inside && !nearCorner) << p[0] << ", " << p[1];
  }
  EXPECT_FALSE(split->IsSurfaceClosed());

  // A textured mesh keeps whole cells only: no triangle is split (every corner is a grid point)
  // and every one left lies wholly outside the loop; the triangles the loop crosses go with
  // those inside.
  auto whole = sheet();
  whole->GetActor()->SetTexture(vtkNew<vtkTexture>());
  ASSERT_TRUE(whole->CutByLoop(square));
  vtkPolyData* kept = whole->GetPolyData();
  const double keptArea = VtkArea(kept);
  EXPECT_GE(keptArea, 100.0 - 25.0 - 1e-9);
  EXPECT_LT(keptArea, 100.0 - 16.0 - 0.4);
  for (vtkIdType i = 0; i < kept->GetNumberOfPoints(); ++i) {
    double p[3];
    kept->GetPoint(i, p);
    EXPECT_EQ(p[0], std::round(p[0]));
    EXPECT_EQ(p[1], std::round(p[1]));
  }
  vtkNew<vtkIdList> corners;
  for (vtkIdType c = 0; c < kept->GetNumberOfCells(); ++c) {
    kept->GetCellPoints(c, corners);
    for (vtkIdType k = 0; k < corners->GetNumberOfIds(); ++k) {
      double p[3];
      kept->GetPoint(corners->GetId(k), p);
      EXPECT_FALSE(p[0] > 2.5 && p[0] < 6.5 && p[1] > 2.5 && p[1] < 6.5);
    }
  }
  EXPECT_TRUE(kept->GetPointData()->GetNormals());

  // Too few points, or no area: nothing happens.
  for (const auto& bad : {loop({{1, 1, 0}, {2, 2, 0}}), loop({{1, 1, 0}, {2, 2, 0}, {3, 3, 0}})}) {
    auto untouched = sheet();
    vtkPolyData* before = untouched->GetPolyData();
    EXPECT_FALSE(untouched->CutByLoop(bad));
    EXPECT_EQ(untouched->GetPolyData(), before);
  }
  EXPECT_FALSE(sheet()->CutByLoop(nullptr));
  EXPECT_FALSE(Object(vtkSmartPointer<vtkPolyData>::New())->CutByLoop(square));  // empty mesh
  // A loop around everything leaves nothing.
  auto all = sheet();
  ASSERT_TRUE(all->CutByLoop(loop({{-1, -1, 0}, {11, -1, 0}, {11, 11, 0}, {-1, 11, 0}})));
  EXPECT_EQ(all->GetNumberOfCells(), 0);
}

TEST(TPolyObjectVTKEditing, IsSurfaceClosedLooksForBoundaryEdgesOnly) {
  // Two cubes sharing one edge: no boundary edge, but a non-manifold edge.
  auto shared = Object(Joined(Cube(1), Cube(1, 1, 1, 0)));
  EXPECT_TRUE(shared->IsSurfaceClosed());
  EXPECT_EQ(shared->IsClosed(), 0);
  EXPECT_TRUE(Object(Cube(1))->IsSurfaceClosed());
  EXPECT_TRUE(Object(Box(0, 0, 0, 1, 1, 1, false))->IsSurfaceClosed());
  EXPECT_FALSE(Object(WithoutLastFaces(Cube(1), 1))->IsSurfaceClosed());
  EXPECT_FALSE(Object(vtkSmartPointer<vtkPolyData>::New())->IsSurfaceClosed());
}
