// Cutting the mesh objects of the 3D collection with the sculpting polygon: which objects are
// cut, the volume a closed model loses to the polygon's prism (against the exact value or the
// sphere's cap, measured with VTK's volume integration and CGAL's closed test), the cut of an
// open scan, the files and undo steps the cut leaves, and a failed boolean.
//
// The 3D view is a TRenderWindow without a VTK window: 400 x 400 pixels looking down -z with a
// parallel projection, so a world point (x, y) shows at a pixel the tests compute themselves.
// The volume makes one model unit 0.5 mm: the models' files are in millimetres.

#include "Item3DCollectionTestSupport.h"

#include "DataFolder.h"
#include "TImplantVTK.h"
#include "TMeshBoolean.h"
#include "TRenderWindow.h"
#include "TSimpleLogger.h"

#include <QFile>
#include <QFileInfo>
#include <QPolygonF>

#include <vtkAppendPolyData.h>
#include <vtkCamera.h>
#include <vtkCleanPolyData.h>
#include <vtkCubeSource.h>
#include <vtkMassProperties.h>
#include <vtkMatrix4x4.h>
#include <vtkPlaneSource.h>
#include <vtkRenderer.h>
#include <vtkSTLWriter.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <cmath>
#include <map>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A closed triangulated box, millimetres.
vtkSmartPointer<vtkPolyData> BoxMm(double x0, double x1, double y0, double y1, double z0, double z1) {
  vtkNew<vtkCubeSource> cube;
  cube->SetBounds(x0, x1, y0, y1, z0, z1);
  vtkNew<vtkCleanPolyData> merge;  // the source repeats each corner per face
  merge->SetInputConnection(cube->GetOutputPort());
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(merge->GetOutputPort());
  triangles->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(triangles->GetOutput());
  return mesh;
}

double Volume(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetVolume();
}

double Area(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetSurfaceArea();
}

// The bounds of the object's mesh in the world.
std::array<double, 6> WorldBounds(TImplant* object) {
  TImplantVTK* body = object->GetImplantMesh();
  std::array<double, 6> b{1e300, -1e300, 1e300, -1e300, 1e300, -1e300};
  vtkPolyData* mesh = body->GetPolyData();
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[4] = {0, 0, 0, 1}, w[4];
    mesh->GetPoint(i, p);
    body->GetActor()->GetMatrix()->MultiplyPoint(p, w);
    for (int k = 0; k < 3; ++k) {
      b[2 * k] = std::min(b[2 * k], w[k]);
      b[2 * k + 1] = std::max(b[2 * k + 1], w[k]);
    }
  }
  return b;
}

// Records the undo brackets and the object's mesh file at their start and end.
class SculptServices : public item3dtest::Services {
 public:
  struct Step {
    TUndoObject* object;
    QString text;
    QString fileAtStart;
    QString fileAtEnd;
    bool closed = false;
    // The snapshots the main window would take when the step opens and closes.
    int startSlot = -1;
    int endSlot = -1;
  };
  std::vector<Step> steps;

  int StartUndoOperation(TUndoObject* object, const QString& text, int flag) override {
    auto* implant = qobject_cast<TImplant*>(object);
    steps.push_back({object, text, implant ? implant->GetSTLFileName() : QString(), QString()});
    if (object) steps.back().startSlot = object->SaveUndoState(flag);
    return item3dtest::Services::StartUndoOperation(object, text, flag);
  }
  int EndUndoOperation(int index, int) override {
    EXPECT_GE(index, 0);
    EXPECT_LT(index, static_cast<int>(steps.size()));
    if (index < 0 || index >= static_cast<int>(steps.size())) return 0;
    Step& step = steps[static_cast<size_t>(index)];
    auto* implant = qobject_cast<TImplant*>(step.object);
    step.fileAtEnd = implant ? implant->GetSTLFileName() : QString();
    step.closed = true;
    if (step.object) step.endSlot = step.object->SaveUndoState(0);
    return 1;
  }
};

class SculptTest : public ::testing::Test {
 protected:
  SculptTest() {
    services.collection = &collection;
    services.renderWindow = &view;
    view.SetWindowSize(400, 400);
    vtkCamera* camera = view.GetRenderer()->GetActiveCamera();
    camera->SetFocalPoint(40, 20, 0);
    camera->SetPosition(40, 20, 200);
    camera->SetViewUp(0, 1, 0);
    camera->SetParallelScale(50);
    camera->SetClippingRange(1, 1000);
  }

  // The pixel of the 3D view that shows the world point (x, y) (y counting downwards).
  QPointF Pixel(double x, double y) {
    int size[2];
    view.GetWindowSize(size);
    vtkMatrix4x4* m = view.GetRenderer()->GetActiveCamera()->GetCompositeProjectionTransformMatrix(
        double(size[0]) / size[1], 0, 1);
    const double in[4] = {x, y, 0, 1};
    double out[4];
    m->MultiplyPoint(in, out);
    return QPointF((out[0] / out[3] + 1) / 2 * size[0], size[1] - (out[1] / out[3] + 1) / 2 * size[1]);
  }
  // The world rectangle as a polygon of pixels.
  QPolygonF Rectangle(double x0, double x1, double y0, double y1) {
    return QPolygonF({Pixel(x0, y0), Pixel(x1, y0), Pixel(x1, y1), Pixel(x0, y1)});
  }

  // A surface model (scan) loaded from an STL file written from the mesh (millimetres).
  TImplant* Model(const QString& name, vtkPolyData* mm) {
    const QString path = vltest::DataFolder() + "/" + name + ".stl";
    vtkNew<vtkSTLWriter> writer;
    writer->SetInputData(mm);
    const QByteArray encoded = QFile::encodeName(path);
    writer->SetFileName(encoded.constData());
    writer->SetFileTypeToBinary();
    writer->Write();
    TImplant* model = collection.CreateImplant(1, false);
    model->SetName(name);
    model->SetSTLFileName(path);
    model->SetImplantOrientation(nullptr, nullptr, nullptr);
    return model;
  }

  scenetest::WithApp app;
  scenetest::TestVolume volume;  // one model unit is 0.5 mm
  SculptServices services;
  vltest::MessageRecorder recorder;
  TRenderWindow view;
  item3dtest::Collection collection;
};

TEST_F(SculptTest, ClosedModelStaysClosedAndLosesThePrismsShare) {
  struct Case {
    const char* name;
    vtkSmartPointer<vtkPolyData> mm;
    std::array<double, 4> rectangle;  // world x0, x1, y0, y1
    double remaining;                  // expected share of the volume left
    double tolerance;
  };
  vtkNew<vtkSphereSource> sphere;
  sphere->SetCenter(15, 10, 5);  // model units: centre (30, 20, 10), radius 16
  sphere->SetRadius(8);
  sphere->SetThetaResolution(96);
  sphere->SetPhiResolution(96);
  sphere->Update();
  // Everything beyond x = 33: a cap of height h = 13 of the sphere of radius 16.
  const double h = 13, r = 16;
  const double cap = kPi * h * h * (3 * r - h) / 3 / (4.0 / 3.0 * kPi * r * r * r);
  const std::vector<Case> cases = {
      // 40 x 20 x 12 units; the square 10 x 10 lies inside the footprint: 1200 of 9600.
      {"box, square inside", BoxMm(0, 20, 0, 10, 0, 6), {10.3, 20.3, 5.1, 15.1}, 1 - 1200.0 / 9600.0, 1e-6},
      // Through the whole width: the box falls into two pieces, x < 10.3 and x > 20.3.
      {"box, band across", BoxMm(0, 20, 0, 10, 0, 6), {10.3, 20.3, -7, 27}, 1 - 10.0 / 40.0, 1e-6},
      {"sphere, cap", sphere->GetOutput(), {33, 60, -10, 50}, 1 - cap, 0.005},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TImplant* model = Model(c.name, c.mm);
    ASSERT_TRUE(model->GetImplantMesh());
    const double before = Volume(model->GetImplantMesh()->GetPolyData());
    const QString oldFile = model->GetSTLFileName();
    const auto& q = c.rectangle;
    collection.CutObjectsWithSculptingPolygon(Rectangle(q[0], q[1], q[2], q[3]));

    vtkPolyData* mesh = model->GetImplantMesh()->GetPolyData();
    const TMeshBoolean::SurfaceInfo info = TMeshBoolean::Inspect(mesh);
    EXPECT_TRUE(info.closed);
    EXPECT_TRUE(model->GetImplantMesh()->IsSurfaceClosed());
    EXPECT_NEAR(Volume(mesh) / before, c.remaining, c.tolerance);
    EXPECT_NEAR(info.volume, Volume(mesh), 1e-6 * before);
    // The cut mesh is the object's file now, in the data folder's temporary files.
    EXPECT_NE(model->GetSTLFileName(), oldFile);
    EXPECT_TRUE(model->GetSTLFileName().startsWith(AppDataFolder() + "tmp/sculpt/"));
    EXPECT_TRUE(QFileInfo::exists(model->GetSTLFileName()));
    collection.DeleteItem(c.name, 1);
  }
  EXPECT_TRUE(recorder.Messages().empty());
  EXPECT_EQ(collection.FindItemByName("sculpt_test"), nullptr);
}

TEST_F(SculptTest, CutsOnlyVisibleModelsWithOneUndoStepEachAndKeepsTheirPlace) {
  TImplant* first = Model("first", BoxMm(0, 20, 0, 10, 0, 6));    // units x 0..40
  TImplant* second = Model("second", BoxMm(30, 40, 0, 10, 0, 6));  // units x 60..80
  TImplant* hidden = Model("hidden", BoxMm(0, 20, 0, 10, 0, 6));
  hidden->SetVisible(0);
  TImplant* tooth = Model("tooth", BoxMm(0, 20, 0, 10, 0, 6));
  tooth->SetType(_TOOTH);
  // The second model was moved: its mesh keeps its file's frame, the actor carries the shift.
  double origin[3];
  second->GetOrigin(origin);
  origin[1] += 4;
  second->SetPosition(origin);
  const auto secondBefore = WorldBounds(second);
  const int items = collection.GetCount();
  const std::map<TImplant*, QString> files = {{hidden, hidden->GetSTLFileName()},
                                              {tooth, tooth->GetSTLFileName()}};
  vtkPolyData* hiddenMesh = hidden->GetImplantMesh()->GetPolyData();
  vtkPolyData* toothMesh = tooth->GetImplantMesh()->GetPolyData();

  // x 10.3..70.3, y 5.1..15.1 (world): 29.7 x 10 of the first box, 10.3 x 10 of the second.
  collection.CutObjectsWithSculptingPolygon(Rectangle(10.3, 70.3, 5.1, 15.1));

  EXPECT_NEAR(Volume(first->GetImplantMesh()->GetPolyData()), 9600 - 29.7 * 10 * 12, 1e-3);
  EXPECT_NEAR(Volume(second->GetImplantMesh()->GetPolyData()), 4800 - 10.3 * 10 * 12, 1e-3);
  const auto secondAfter = WorldBounds(second);
  for (int k : {0, 1, 3, 4, 5}) EXPECT_NEAR(secondAfter[static_cast<size_t>(k)], secondBefore[static_cast<size_t>(k)], 1e-4) << k;
  EXPECT_NEAR(secondAfter[2], 4, 1e-4);  // the moved box still starts at y = 4
  EXPECT_EQ(hidden->GetImplantMesh()->GetPolyData(), hiddenMesh);
  EXPECT_EQ(tooth->GetImplantMesh()->GetPolyData(), toothMesh);
  for (const auto& [object, file] : files) EXPECT_EQ(object->GetSTLFileName(), file);

  ASSERT_EQ(services.steps.size(), 2u);
  EXPECT_EQ(services.steps[0].object, first);
  EXPECT_EQ(services.steps[1].object, second);
  for (const auto& step : services.steps) {
    EXPECT_EQ(step.text, "Cut Scan");
    EXPECT_TRUE(step.closed);
    EXPECT_NE(step.fileAtStart, step.fileAtEnd);  // the step holds the file before and after
  }
  // Undo gives back each model's uncut mesh and file, Redo the cut ones.
  const std::vector<std::pair<TImplant*, double>> uncut = {{first, 9600}, {second, 4800}};
  for (size_t k = 0; k < uncut.size(); ++k) {
    TImplant* object = uncut[k].first;
    const SculptServices::Step& step = services.steps[k];
    const double cutVolume = Volume(object->GetImplantMesh()->GetPolyData());
    ASSERT_EQ(object->RestoreUndoState(step.startSlot), 1);
    EXPECT_NEAR(Volume(object->GetImplantMesh()->GetPolyData()), uncut[k].second, 1e-3) << k;
    EXPECT_EQ(object->GetSTLFileName(), step.fileAtStart);
    ASSERT_EQ(object->RestoreUndoState(step.endSlot), 1);
    EXPECT_NEAR(Volume(object->GetImplantMesh()->GetPolyData()), cutVolume, 1e-9) << k;
    EXPECT_EQ(object->GetSTLFileName(), step.fileAtEnd);
  }
  // Each closed model was cut with its own temporary model, which went again.
  EXPECT_EQ(services.removedNames.count("sculpt_test"), 2);
  EXPECT_EQ(collection.GetCount(), items);
  EXPECT_EQ(collection.FindItemByName("sculpt_test"), nullptr);
  EXPECT_TRUE(recorder.Messages().empty());
}

TEST_F(SculptTest, OpenScanIsCutByThePolygonItself) {
  vtkNew<vtkPlaneSource> plane;  // units: 40 x 20 at z = 6
  plane->SetOrigin(0, 0, 3);
  plane->SetPoint1(20, 0, 3);
  plane->SetPoint2(0, 10, 3);
  plane->SetResolution(40, 20);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(plane->GetOutputPort());
  triangles->Update();
  TImplant* scan = Model("scan", triangles->GetOutput());
  ASSERT_FALSE(scan->GetImplantMesh()->IsSurfaceClosed());

  collection.CutObjectsWithSculptingPolygon(Rectangle(10.3, 20.3, 5.1, 15.1));

  // The cut follows the sides exactly and rounds the corners within their cells (1 x 1).
  EXPECT_NEAR(Area(scan->GetImplantMesh()->GetPolyData()), 800 - 100, 2.0);
  EXPECT_FALSE(scan->GetImplantMesh()->IsSurfaceClosed());
  EXPECT_EQ(services.steps.size(), 1u);
  EXPECT_EQ(collection.FindItemByName("sculpt_test"), nullptr);
  EXPECT_TRUE(recorder.Messages().empty());
}

TEST_F(SculptTest, PolygonWithoutAreaCutsNothing) {
  TImplant* model = Model("model", BoxMm(0, 20, 0, 10, 0, 6));
  vtkPolyData* mesh = model->GetImplantMesh()->GetPolyData();
  const QString file = model->GetSTLFileName();
  const std::vector<QPolygonF> polygons = {
      QPolygonF(),
      QPolygonF(QVector<QPointF>{Pixel(10, 5), Pixel(20, 15)}),
      QPolygonF({Pixel(10, 5), Pixel(20, 15), Pixel(20, 15), Pixel(10, 5)}),  // repeated points
  };
  for (const QPolygonF& polygon : polygons) {
    SCOPED_TRACE(polygon.size());
    collection.CutObjectsWithSculptingPolygon(polygon);
    EXPECT_EQ(model->GetImplantMesh()->GetPolyData(), mesh);
    EXPECT_EQ(model->GetSTLFileName(), file);
  }
  EXPECT_TRUE(services.steps.empty());
  EXPECT_TRUE(recorder.Messages().empty());
}

TEST_F(SculptTest, ACutThroughASelfCrossingIsReportedAndLeavesTheModel) {
  // Two overlapping boxes in one file: closed, but through itself.
  vtkNew<vtkAppendPolyData> append;
  append->AddInputData(BoxMm(0, 20, 0, 10, 0, 6));
  append->AddInputData(BoxMm(5, 25, 3, 13, 2, 8));
  append->Update();
  TImplant* broken = Model("broken", append->GetOutput());
  TImplant* good = Model("good", BoxMm(0, 20, 0, 10, 0, 6));
  vtkPolyData* brokenMesh = broken->GetImplantMesh()->GetPolyData();
  const QString brokenFile = broken->GetSTLFileName();

  // The first cut runs where the boxes cross: the broken model is reported and left alone.
  collection.CutObjectsWithSculptingPolygon(Rectangle(10.3, 20.3, 5.1, 15.1));
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(recorder.Messages()[0].text, "Some guide extrusions were not created.");
  EXPECT_EQ(broken->GetImplantMesh()->GetPolyData(), brokenMesh);
  EXPECT_EQ(broken->GetSTLFileName(), brokenFile);
  ASSERT_EQ(services.steps.size(), 1u);
  EXPECT_EQ(services.steps[0].object, good);

  // The boolean only looks at the triangles near the cutting prism, so a cut away from the
  // crossing goes through on both models.
  collection.CutObjectsWithSculptingPolygon(Rectangle(2.3, 5.3, 2.1, 4.1));
  EXPECT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(services.steps.size(), 3u);
  EXPECT_NE(broken->GetImplantMesh()->GetPolyData(), brokenMesh);
  EXPECT_NEAR(Volume(good->GetImplantMesh()->GetPolyData()), 9600 - 1200 - 3 * 2 * 12, 1e-3);
  EXPECT_EQ(collection.FindItemByName("sculpt_test"), nullptr);
}

TEST_F(SculptTest, SelfCrossingPolygonIsReportedAndLeavesTheModel) {
  TImplant* model = Model("model", BoxMm(0, 20, 0, 10, 0, 6));
  vtkPolyData* mesh = model->GetImplantMesh()->GetPolyData();
  // A figure eight: its prism runs through itself.
  collection.CutObjectsWithSculptingPolygon(
      QPolygonF({Pixel(10.3, 5.1), Pixel(20.3, 15.1), Pixel(20.3, 5.1), Pixel(10.3, 15.1)}));
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(recorder.Messages()[0].text, "Some guide extrusions were not created.");
  EXPECT_EQ(model->GetImplantMesh()->GetPolyData(), mesh);
  EXPECT_TRUE(services.steps.empty());
  EXPECT_EQ(collection.FindItemByName("sculpt_test"), nullptr);
}

TEST_F(SculptTest, CutThatWouldLeaveNothingKeepsTheModel) {
  TImplant* model = Model("model", BoxMm(0, 20, 0, 10, 0, 6));
  const QString file = model->GetSTLFileName();
  const auto bounds = WorldBounds(model);

  collection.CutObjectsWithSculptingPolygon(Rectangle(-10.3, 60.3, -10.1, 40.1));

  EXPECT_EQ(model->GetSTLFileName(), file);
  EXPECT_NEAR(Volume(model->GetImplantMesh()->GetPolyData()), 9600, 1e-3);
  EXPECT_EQ(WorldBounds(model), bounds);
  EXPECT_TRUE(services.steps.empty());
  EXPECT_EQ(collection.FindItemByName("sculpt_test"), nullptr);
}

TEST_F(SculptTest, FullCollectionStillCutsWithoutAToolModel) {
  TImplant* model = Model("model", BoxMm(0, 20, 0, 10, 0, 6));
  while (!collection.IsFull()) collection.Append(std::make_unique<TObject3D>());

  collection.CutObjectsWithSculptingPolygon(Rectangle(10.3, 20.3, 5.1, 15.1));

  EXPECT_NEAR(Volume(model->GetImplantMesh()->GetPolyData()), 9600 - 1200, 1e-3);
  EXPECT_TRUE(recorder.Messages().empty());  // no "collection full" box either
  EXPECT_EQ(services.steps.size(), 1u);
}

TEST_F(SculptTest, LogsEachStepOfTheCut) {
  const QString name = "sculpt_log_test.txt";
  CreateGlobalLogger(name);
  Model("model", BoxMm(0, 20, 0, 10, 0, 6));
  collection.CutObjectsWithSculptingPolygon(Rectangle(10.3, 20.3, 5.1, 15.1));
  QFile log(GlobalLogger()->Path());
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(log.readAll());
  const QStringList expected = {"CutObjectsWithSculptingPolygon START with Items:1",
                                "CutObjectsWithSculptingPolygon for START:model",
                                "CutObjectsWithSculptingPolygon for IsSurfaceClosed",
                                "CutObjectsWithSculptingPolygon before cutting",
                                "CutObjectsWithSculptingPolygon surface closed",
                                "BinaryOperation START",
                                "BinaryOperation END",
                                "CutObjectsWithSculptingPolygon after cutting",
                                "CutObjectsWithSculptingPolygon for END",
                                "save modified model",
                                "CutObjectsWithSculptingPolygon END"};
  int at = 0;
  for (const QString& line : expected) {
    const int found = text.indexOf(line, at);
    EXPECT_GE(found, 0) << line.toStdString();
    if (found >= 0) at = found + line.size();
  }
}

}  // namespace
