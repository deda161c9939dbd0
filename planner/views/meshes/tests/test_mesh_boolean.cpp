// The mesh boolean (TMeshBoolean on CGAL's corefinement) and the mesh objects' editing
// operations built on it: subtracting a placed mesh, cutting with a polygon prism, the
// boundary-edge closed test.  Volumes are checked against the exact values and against VTK's
// own volume integration (vtkMassProperties), which shares no code with the boolean.

#include "MeshTestSupport.h"
#include "TMeshBoolean.h"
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

vtkSmartPointer<vtkPolyData> Sphere(double radius, double cx, double cy, double cz, int resolution) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(radius);
  sphere->SetCenter(cx, cy, cz);
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  sphere->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(sphere->GetOutput());
  return mesh;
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

// ---- TMeshBoolean ---------------------------------------------------------------------------------

TEST(TMeshBoolean, OperationsOnOverlappingAndTouchingBoxesGiveExactClosedVolumes) {
  struct Case {
    const char* name;
    vtkSmartPointer<vtkPolyData> a, b;
    int operation;
    double volume;
  };
  const std::vector<Case> cases = {
      // Unit cubes overlapping in an eighth of each.
      {"union", Box(0, 0, 0, 1, 1, 1, false), Cube(1, 0.5, 0.5, 0.5), TMeshBoolean::kUnion, 1.875},
      {"intersection", Cube(1), Cube(1, 0.5, 0.5, 0.5), TMeshBoolean::kIntersection, 0.125},
      {"difference", Cube(1), Cube(1, 0.5, 0.5, 0.5), TMeshBoolean::kDifference, 0.875},
      // A slab through the whole box: the box falls into two pieces.
      {"split in two", Box(0, 0, 0, 4, 2, 2), Box(0, 0, 0, 1, 3, 3), TMeshBoolean::kDifference, 12.0},
      // Boxes sharing a face: coplanar faces are handled exactly.
      {"touching union", Cube(1), Cube(1, 1, 0, 0), TMeshBoolean::kUnion, 2.0},
      {"touching difference", Cube(1), Cube(1, 1, 0, 0), TMeshBoolean::kDifference, 1.0},
      {"flush cut", Box(0, 0, 0, 2, 2, 2), Box(0.5, 0, 0, 1, 2, 2), TMeshBoolean::kDifference, 4.0},
      {"disjoint difference", Cube(1), Cube(1, 5, 5, 5), TMeshBoolean::kDifference, 1.0},
      {"hole through", Box(0, 0, 0, 3, 3, 1), Box(0, 0, 0, 1, 1, 2), TMeshBoolean::kDifference, 8.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const vtkIdType pointsBefore = c.a->GetNumberOfPoints();
    const TMeshBoolean::Result result = TMeshBoolean::Compute(c.a, c.b, c.operation);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_TRUE(result.message.empty());
    ASSERT_TRUE(result.mesh);
    EXPECT_EQ(c.a->GetNumberOfPoints(), pointsBefore);  // the input is not touched
    const TMeshBoolean::SurfaceInfo info = TMeshBoolean::Inspect(result.mesh);
    EXPECT_TRUE(info.closed);
    EXPECT_FALSE(info.selfIntersecting);
    EXPECT_TRUE(info.boundsVolume) << info.message;
    EXPECT_NEAR(info.volume, c.volume, 1e-9);
    EXPECT_NEAR(VtkVolume(result.mesh), c.volume, 1e-9);
  }
}

TEST(TMeshBoolean, CurvedOperandsSatisfyInclusionExclusionInVtkVolumes) {
  // Placed so that no corner lies on the other's faces.
  const auto a = Sphere(1.0, 0, 0, 0, 48);
  const auto b = Sphere(0.7, 0.63, 0.11, 0.07, 40);
  const auto c = Box(0.31, 0.27, 0.23, 1.3, 1.1, 0.9);
  for (vtkPolyData* other : {b.Get(), c.Get()}) {
    const auto united = TMeshBoolean::Compute(a, other, TMeshBoolean::kUnion);
    const auto common = TMeshBoolean::Compute(a, other, TMeshBoolean::kIntersection);
    const auto rest = TMeshBoolean::Compute(a, other, TMeshBoolean::kDifference);
    ASSERT_TRUE(united.ok && common.ok && rest.ok);
    const double va = VtkVolume(a), vb = VtkVolume(other);
    const double vu = VtkVolume(united.mesh), vi = VtkVolume(common.mesh), vd = VtkVolume(rest.mesh);
    EXPECT_GT(vi, 0.05);
    EXPECT_NEAR(vu + vi, va + vb, 1e-6);
    EXPECT_NEAR(vd + vi, va, 1e-6);
    for (const auto* r : {&united, &common, &rest}) {
      const TMeshBoolean::SurfaceInfo info = TMeshBoolean::Inspect(r->mesh);
      EXPECT_TRUE(info.closed);
      EXPECT_NEAR(info.volume, VtkVolume(r->mesh), 1e-9);
    }
  }
}

TEST(TMeshBoolean, InvalidOperandsFailWithTheirReasonAndNoMesh) {
  const auto cube = Cube(1);
  const auto open = WithoutLastFaces(cube, 2);
  const auto crossing = Joined(Cube(1), Cube(1, 0.3, 0.3, 0.3));  // one mesh through itself
  auto nonFinite = Cube(1);
  nonFinite->GetPoints()->SetPoint(0, std::numeric_limits<double>::quiet_NaN(), 0, 0);
  auto flat = vtkSmartPointer<vtkPolyData>::New();  // two triangles back to back: no volume
  {
    vtkNew<vtkPoints> points;
    points->InsertNextPoint(0, 0, 0);
    points->InsertNextPoint(1, 0, 0);
    points->InsertNextPoint(0, 1, 0);
    points->InsertNextPoint(1, 1, 0);
    vtkNew<vtkCellArray> polys;
    const vtkIdType t1[3] = {0, 1, 2}, t2[3] = {2, 1, 0};
    polys->InsertNextCell(3, t1);
    polys->InsertNextCell(3, t2);
    flat->SetPoints(points);
    flat->SetPolys(polys);
  }
  const auto empty = vtkSmartPointer<vtkPolyData>::New();

  struct Case {
    const char* name;
    vtkPolyData* a;
    vtkPolyData* b;
    int operation;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"open first", open, cube, TMeshBoolean::kDifference, "The first mesh is not closed."},
      {"open second", cube, open, TMeshBoolean::kUnion, "The second mesh is not closed."},
      {"self-intersecting", crossing, cube, TMeshBoolean::kDifference, "The first mesh intersects itself."},
      {"not finite", cube, nonFinite, TMeshBoolean::kDifference, "The second mesh has invalid coordinates."},
      {"empty", empty, cube, TMeshBoolean::kDifference, "The first mesh is empty."},
      {"null", cube, nullptr, TMeshBoolean::kIntersection, "The second mesh is missing."},
      {"flat", cube, flat, TMeshBoolean::kDifference, "The second mesh is not closed."},
      {"unknown operation", cube, cube, 7, "Unknown boolean operation 7."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TMeshBoolean::Result result = TMeshBoolean::Compute(c.a, c.b, c.operation);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, c.message);
    EXPECT_FALSE(result.mesh);
  }
}

TEST(TMeshBoolean, InspectReportsClosednessSelfIntersectionAndOutwardVolume) {
  // Inward-facing faces still enclose the same volume.
  vtkNew<vtkReverseSense> reverse;
  reverse->SetInputData(Cube(2));
  reverse->Update();
  const TMeshBoolean::SurfaceInfo inverted = TMeshBoolean::Inspect(reverse->GetOutput());
  EXPECT_TRUE(inverted.boundsVolume);
  EXPECT_NEAR(inverted.volume, 8.0, 1e-12);
  EXPECT_EQ(inverted.faces, 12);
  EXPECT_TRUE(inverted.message.empty());

  const TMeshBoolean::SurfaceInfo quads = TMeshBoolean::Inspect(Box(0, 0, 0, 1, 2, 3, false));
  EXPECT_EQ(quads.faces, 12);  // the quads are triangulated
  EXPECT_NEAR(quads.volume, 6.0, 1e-12);

  const TMeshBoolean::SurfaceInfo crossing = TMeshBoolean::Inspect(Joined(Cube(1), Cube(1, 0.3, 0.3, 0.3)));
  EXPECT_TRUE(crossing.closed);
  EXPECT_TRUE(crossing.selfIntersecting);
  EXPECT_FALSE(crossing.boundsVolume);
  EXPECT_EQ(crossing.volume, 0.0);
  EXPECT_EQ(crossing.message, "The mesh intersects itself.");

  // A hollow cube whose inner wall faces outwards like the outer one: turned to enclose the
  // shell between them.
  const TMeshBoolean::SurfaceInfo hollow = TMeshBoolean::Inspect(Joined(Cube(3), Cube(1)));
  EXPECT_TRUE(hollow.boundsVolume);
  EXPECT_NEAR(hollow.volume, 26.0, 1e-12);

  const TMeshBoolean::SurfaceInfo open = TMeshBoolean::Inspect(WithoutLastFaces(Cube(1), 1));
  EXPECT_FALSE(open.closed);
  EXPECT_FALSE(open.selfIntersecting);
  EXPECT_EQ(open.message, "The mesh is not closed.");
}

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
