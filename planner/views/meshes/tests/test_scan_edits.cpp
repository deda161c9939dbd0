// Mesh edits of a scan (subtraction, sculpt removal, base extrusion, boundary normals) and the
// sculpt labels, cut locators and small services of the mesh objects.  Volumes are checked with
// VTK's own volume integration (vtkMassProperties), which shares no code with the edits.

#include "MeshChecks.h"
#include "MeshTestSupport.h"
#include "TViewServices.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QString>

#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkCubeSource.h>
#include <vtkDataArray.h>
#include <vtkDoubleArray.h>
#include <vtkMassProperties.h>
#include <vtkMath.h>
#include <vtkMultiThreader.h>
#include <vtkPlaneSource.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

using meshtest::Object;

namespace {

double Volume(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetVolume();
}

// A closed triangulated cube whose faces share their corners.
vtkSmartPointer<vtkPolyData> ClosedCube(double edge) {
  vtkNew<vtkCubeSource> cube;
  cube->SetXLength(edge);
  cube->SetYLength(edge);
  cube->SetZLength(edge);
  return meshtest::Triangulated(cube, true);
}

// The open grid of size x size unit squares in z = 0 (points at integer x, y), triangulated.
vtkSmartPointer<vtkPolyData> Grid(int size) {
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(0, 0, 0);
  plane->SetPoint1(size, 0, 0);
  plane->SetPoint2(0, size, 0);
  plane->SetResolution(size, size);
  auto mesh = meshtest::Triangulated(plane);
  mesh->GetPointData()->Initialize();
  return mesh;
}

// The main window's side of the base extrusion: it keeps every added object.
class FakeServices : public TViewServices {
 public:
  struct Added {
    QString name;
    QColor colour;
    vtkActor* placement;
    std::unique_ptr<TImplantVTK> object;
  };
  FakeServices() { SetViewServices(this); }
  ~FakeServices() override { SetViewServices(nullptr); }
  TPolyObjectVTK* AddPolyDataObject(vtkPolyData* mesh, const QString& name, const QColor& colour,
                                    vtkActor* placement, const QString&, bool) override {
    auto object = std::make_unique<TImplantVTK>(nullptr);
    object->SetPolyData(mesh);
    added.push_back({name, colour, placement, std::move(object)});
    return added.back().object.get();
  }
  TPolyObjectVTK* FindObjectMesh(const QString& name) override {
    for (const Added& entry : added)
      if (entry.name == name) return entry.object.get();
    return nullptr;
  }
  std::vector<Added> added;
};

}  // namespace

TEST(ScanEdits, CubeMinusCylinderLosesTheFacetedPrism) {
  // A cube of edge a with a cylinder of radius r bored through along z: a^3 - pi r^2 a, less the
  // faceting of the cylinder.  The exact value takes the prism's own cross-section, its volume
  // over its length.
  const double a = 10, r = 2, length = 14;
  auto cube = Object(ClosedCube(a));
  auto cylinder = meshtest::Cylinder(2 * r, length);
  const double top[3] = {0, 0, length / 2};  // the cylinder spans z -7..7
  cylinder->SetPosition(top);
  const double section = Volume(cylinder->GetPolyData()) / length;
  ASSERT_NEAR(section, vtkMath::Pi() * r * r, 0.01);

  vltest::MessageRecorder messages;
  ASSERT_TRUE(cube->BinaryOperation(cylinder.get()));
  EXPECT_TRUE(messages.Messages().empty());
  vtkPolyData* bored = cube->GetPolyData();
  EXPECT_NEAR(Volume(bored), a * a * a - section * a, 1e-6);
  EXPECT_NEAR(Volume(bored), a * a * a - vtkMath::Pi() * r * r * a, 0.1);
  EXPECT_EQ(vltest::BoundaryEdges(bored, vltest::kWithNonManifold)->GetNumberOfCells(), 0);
  EXPECT_TRUE(bored->GetPointData()->GetNormals());
  EXPECT_FALSE(cube->GetMapper()->GetScalarVisibility());
}

TEST(ScanEdits, ExtrudeToBasePlaneClosesAHeightFieldScan) {
  // A dome z = 5 - 0.05 (x^2 + y^2) over -5..5, placed at world x + 20.  The base plane
  // z = -1 (world, through (20, 0, -1)); the direction need not be a unit vector.
  auto grid = Grid(10);
  for (vtkIdType i = 0; i < grid->GetNumberOfPoints(); ++i) {
    double p[3];
    grid->GetPoint(i, p);
    p[0] -= 5;
    p[1] -= 5;
    p[2] = 5 - 0.05 * (p[0] * p[0] + p[1] * p[1]);
    grid->GetPoints()->SetPoint(i, p);
  }
  // Under each triangle the solid is a prism of its projected area times its mean height.
  double expected = 0;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < grid->GetNumberOfCells(); ++c) {
    grid->GetCellPoints(c, ids);
    double p[3][3];
    for (int k = 0; k < 3; ++k) grid->GetPoint(ids->GetId(k), p[k]);
    const double area =
        0.5 * std::fabs((p[1][0] - p[0][0]) * (p[2][1] - p[0][1]) - (p[2][0] - p[0][0]) * (p[1][1] - p[0][1]));
    expected += area * ((p[0][2] + p[1][2] + p[2][2]) / 3 + 1);
  }
  auto scan = Object(grid, 20, 0, 0);
  FakeServices services;
  vltest::MessageRecorder messages;
  const double direction[3] = {0, 0, -3}, base[3] = {20, 0, -1};

  TPolyObjectVTK* model = scan->ExtrudeToBasePlane(direction, base);

  ASSERT_NE(model, nullptr);
  ASSERT_EQ(services.added.size(), 1u);
  EXPECT_EQ(services.added[0].name, "model_object");
  EXPECT_EQ(services.added[0].colour, QColor(Qt::white));
  EXPECT_EQ(services.added[0].placement, scan->GetActor());
  EXPECT_EQ(services.added[0].object.get(), model);
  EXPECT_TRUE(messages.Messages().empty());
  vtkPolyData* solid = model->GetPolyData();
  EXPECT_EQ(vltest::BoundaryEdges(solid, vltest::kWithNonManifold)->GetNumberOfCells(), 0);
  EXPECT_NEAR(Volume(solid), expected, 1e-6 * expected);
  double bounds[6];
  solid->GetBounds(bounds);
  EXPECT_NEAR(bounds[4], -1, 1e-12);
  // The scan is untouched.
  EXPECT_EQ(scan->GetPolyData()->GetNumberOfPoints(), 121);

  // Nothing to extrude or no direction: nothing is added.
  const double none[3] = {0, 0, 0};
  EXPECT_EQ(scan->ExtrudeToBasePlane(none, base), nullptr);
  EXPECT_EQ(Object(vtkSmartPointer<vtkPolyData>::New())->ExtrudeToBasePlane(direction, base), nullptr);
  EXPECT_EQ(services.added.size(), 1u);
}

TEST(ScanEdits, FinishSculptingRemovesCellsWhosePointsAreAllPainted) {
  // Two triangles (0 1 2) and (1 3 2), and a line (0 1).  Points 0, 1, 2 are painted for removal,
  // point 3 with the second selection, which does not count.
  vtkNew<vtkPoints> points;
  for (const auto& p : {std::array<double, 3>{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {4, 4, 0}})
    points->InsertNextPoint(p.data());
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(points);
  vtkNew<vtkCellArray> polys, lines;
  const vtkIdType first[3] = {0, 1, 2}, second[3] = {1, 3, 2}, line[2] = {0, 1};
  polys->InsertNextCell(3, first);
  polys->InsertNextCell(3, second);
  lines->InsertNextCell(2, line);
  mesh->SetPolys(polys);
  mesh->SetLines(lines);
  auto object = Object(mesh);
  EXPECT_EQ(object->FinishSculpting(), 0);  // no labels yet

  for (int i = 0; i < 3; ++i) object->MarkSculptSphere(points->GetPoint(i), 0.5, 1);
  object->MarkSculptSphere(points->GetPoint(3), 0.5, 2);
  ASSERT_EQ(object->CountSculptLabels(1), 3);

  EXPECT_EQ(object->FinishSculpting(), 2);
  vtkPolyData* left = object->GetPolyData();
  ASSERT_EQ(left->GetNumberOfCells(), 1);
  EXPECT_EQ(left->GetNumberOfLines(), 0);
  vtkNew<vtkIdList> ids;
  left->GetCellPoints(0, ids);
  ASSERT_EQ(ids->GetNumberOfIds(), 3);
  EXPECT_EQ(ids->GetId(1), 3);
  // The points stay, so do the labels; the mesh shows them, not a stale copy.
  EXPECT_EQ(left->GetNumberOfPoints(), 4);
  EXPECT_EQ(left->GetPointData()->GetScalars(), object->GetSculptLabels());
  object->ResetSculptLabels();
  EXPECT_EQ(left->GetPointData()->GetScalars()->GetComponent(0, 0), 0);
}

TEST(ScanEdits, SculptLabelsFollowTheBrush) {
  // An 11 x 11 grid of points at integer x, y.
  auto object = Object(Grid(10));
  object->SetColor(1, 0, 0);
  struct Step {
    const char* what;
    char op;  // 'm' mark, 'i' invert, 'r' reset
    double centre[3];
    double radius;
    int type;
    int selected, second;
  };
  const Step steps[] = {
      {"a sphere without points still shows the labels", 'm', {50, 50, 0}, 1, 1, 0, 0},
      {"type 1 paints the points inside", 'm', {0, 0, 0}, 2.5, 1, 8, 0},
      {"type 0 clears the points inside", 'm', {0, 0, 0}, 1.5, 0, 4, 0},
      {"type 2 is the second selection", 'm', {10, 10, 0}, 1.1, 2, 4, 3},
      {"a negative radius paints nothing", 'm', {10, 10, 0}, -5, 1, 4, 3},
      {"invert selects the unlabelled and clears the rest", 'i', {0, 0, 0}, 0, 0, 121 - 7, 0},
      {"reset clears everything", 'r', {0, 0, 0}, 0, 0, 0, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.op == 'm') object->MarkSculptSphere(step.centre, step.radius, step.type);
    if (step.op == 'i') object->InvertSculptLabels();
    if (step.op == 'r') object->ResetSculptLabels();
    EXPECT_EQ(object->CountSculptLabels(1), step.selected);
    EXPECT_EQ(object->CountSculptLabels(2), step.second);
    EXPECT_EQ(object->CountSculptLabels(0), 0);
    EXPECT_EQ(object->CountSculptLabels(3), 0);
  }
  vtkDataArray* labels = object->GetSculptLabels();
  ASSERT_NE(labels, nullptr);
  EXPECT_STREQ(labels->GetName(), "Colors");
  EXPECT_EQ(labels->GetNumberOfComponents(), 3);
  EXPECT_EQ(object->GetPolyData()->GetPointData()->GetScalars(), labels);
  EXPECT_TRUE(object->GetMapper()->GetScalarVisibility());
  // Marking turns the object gray; reset keeps the colour.
  double red, green, blue;
  object->GetColor(red, green, blue);
  EXPECT_NEAR(red, 160 / 255.0, 1e-12);
  EXPECT_NEAR(green, 160 / 255.0, 1e-12);
  EXPECT_NEAR(blue, 164 / 255.0, 1e-12);

  // The label colours.
  const double origin[3] = {0, 0, 0}, far[3] = {10, 0, 0};
  object->MarkSculptSphere(origin, 0.5, 1);
  object->MarkSculptSphere(far, 0.5, 2);
  double colour[3];
  labels->GetTuple(0, colour);
  EXPECT_EQ(colour[0], 255);
  EXPECT_EQ(colour[1], 192);
  EXPECT_EQ(colour[2], 1);
  labels->GetTuple(10, colour);
  EXPECT_EQ(colour[0], 254);
  EXPECT_EQ(colour[1] + colour[2], 0);

  // A mesh of another point count gets fresh, empty labels, on marking and on reset; inverting
  // labels of another mesh does nothing.
  object->SetPolyData(Grid(5));
  object->InvertSculptLabels();
  EXPECT_EQ(object->CountSculptLabels(1), 1);
  object->MarkSculptSphere(origin, 0.5, 1);
  EXPECT_EQ(object->GetSculptLabels()->GetNumberOfTuples(), 36);
  EXPECT_EQ(object->CountSculptLabels(1), 1);
  EXPECT_EQ(object->CountSculptLabels(2), 0);
  object->SetPolyData(Grid(2));
  object->ResetSculptLabels();
  EXPECT_EQ(object->GetSculptLabels()->GetNumberOfTuples(), 9);
}

TEST(ScanEdits, AverageCellNormalNormalisesTheSum) {
  vtkNew<vtkDoubleArray> normals;
  normals->SetNumberOfComponents(3);
  normals->InsertNextTuple3(1, 0, 0);
  normals->InsertNextTuple3(0, 1, 0);
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->GetCellData()->SetNormals(normals);
  double out[3];
  TPolyObjectVTK::AverageCellNormal(out, mesh);
  EXPECT_NEAR(out[0], std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(out[1], std::sqrt(0.5), 1e-12);
  EXPECT_EQ(out[2], 0);

  vltest::MessageRecorder messages;
  normals->InsertNextTuple3(-1, -1, 0);
  TPolyObjectVTK::AverageCellNormal(out, mesh);
  EXPECT_EQ(out[0] * out[0] + out[1] * out[1] + out[2] * out[2], 0);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_TRUE(messages.Messages()[0].text.contains("Normalize: zero vector!"));
}

TEST(ScanEdits, CutLocatorsAndSmallServices) {
  auto box = Object(ClosedCube(2), 10, 0, 0);
  vltest::MessageRecorder messages;
  const double above[3] = {10, 0, 5}, below[3] = {10, 0, -5};
  double t = -1;
  EXPECT_EQ(box->IntersectWithLocator(above, below, &t, 0), 0);
  EXPECT_EQ(messages.Messages().size(), 1u);

  box->BuildCutLocators();
  const int threads = std::max(1, vtkMultiThreader::GetGlobalDefaultNumberOfThreads());
  ASSERT_EQ(box->GetSculptLocatorCount(), threads);
  EXPECT_EQ(box->IntersectWithLocator(above, below, &t, threads - 1), 1);
  EXPECT_NEAR(t, 0.4, 1e-9);  // the top face z = 1 of the placed box
  // Built once: moving the box does not reach them until they are released.
  const double away[3] = {50, 0, 0};
  box->SetPosition(away);
  box->BuildCutLocators();
  EXPECT_EQ(box->IntersectWithLocator(above, below, &t, 0), 1);
  box->ReleaseSculptLocators();

  double extents[3];
  Object(meshtest::Cube(3))->GetSize(extents);
  EXPECT_DOUBLE_EQ(extents[0], 3);
  EXPECT_DOUBLE_EQ(extents[2], 3);
  Object(vtkSmartPointer<vtkPolyData>::New())->GetSize(extents);
  EXPECT_EQ(extents[0] + extents[1] + extents[2], 0);

  box->SetMaterial(0.25, 0.5, 0.75, 20);
  double ambient, diffuse, specular, power;
  box->GetMaterial(ambient, diffuse, specular, power);
  EXPECT_EQ(ambient, 0.25);
  EXPECT_EQ(diffuse, 0.5);
  EXPECT_EQ(specular, 0.75);
  EXPECT_EQ(power, 20);
  EXPECT_EQ(messages.Messages().size(), 1u);
}
