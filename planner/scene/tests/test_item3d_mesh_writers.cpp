// The collection's STL and OBJ writers and its numbered temporary files: what lands in the file
// (read back by VTK, admesh and assimp), where it lands (model x 0.5 mm + the volume offset), the
// overwrite question, the placement in the registered frame, and numbers with a decimal point
// under a decimal-comma locale.

#include "ExportTestSupport.h"

#include "TImplantVTK.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkCubeSource.h>
#include <vtkFloatArray.h>
#include <vtkOBJReader.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using exporttest::ReadStl;

// Sends small meshes through the collection's STL and OBJ writers and reads the files back. The
// fixture supplies a triangulated cube and sphere with one actor for each; a mesh gives the shape,
// its actor the placement, and the volume turns the result into patient millimetres by scale and
// offset. Two pieces of state carry over between calls and are set or checked by the tests:
// overwriteMode, which remembers the user's answer, and the running vertex number that links the
// objects of one OBJ file.
constexpr double kOffset[3] = {10.0, -20.0, 5.0};
constexpr double kScale = 0.5;  // mm per model unit of the test volume

// The cube source repeats its corners for each face, 24 points in all; cleaning merges them to 8,
// and the filter turns 6 quads into 12 triangles. Returning a smart pointer keeps the mesh alive
// after the local filters are gone.
vtkSmartPointer<vtkPolyData> Triangulated(vtkPolyDataAlgorithm* source) {
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(source->GetOutputPort());
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(clean->GetOutputPort());
  triangles->Update();
  return triangles->GetOutput();
}

// Points and one cell of the given kind over them.
vtkSmartPointer<vtkPolyData> CellMesh(const std::vector<std::array<double, 3>>& points, char kind) {
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> p;
  vtkNew<vtkCellArray> cell;
  // The announced size must match the number of InsertCellPoint calls that follow.
  cell->InsertNextCell(static_cast<int>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    p->InsertNextPoint(points[i].data());
    cell->InsertCellPoint(static_cast<vtkIdType>(i));
  }
  mesh->SetPoints(p);
  // The letter decides which cell array receives the same point list: face, strip, line or
  // vertices. Any other letter leaves a mesh with points but no cells.
  if (kind == 'f') mesh->SetPolys(cell);
  if (kind == 's') mesh->SetStrips(cell);
  if (kind == 'l') mesh->SetLines(cell);
  if (kind == 'p') mesh->SetVerts(cell);
  return mesh;
}

class MeshWriterTest : public ::testing::Test {
 protected:
  // The constructor body runs after all members exist, so the services can be given the
  // collection's address.
  MeshWriterTest() {
    services.collection = &collection;
    volume.Get()->SetOffset(kOffset);
    vtkNew<vtkCubeSource> cubeSource;
    cubeSource->SetBounds(0, 10, 0, 4, 0, 2);
    cube = Triangulated(cubeSource);
    vtkNew<vtkSphereSource> sphereSource;
    // With 10 by 6 divisions the sphere comes to 80 triangles, 20 at the poles and 60 between the
    // four rings.
    sphereSource->SetRadius(3);
    sphereSource->SetThetaResolution(10);
    sphereSource->SetPhiResolution(6);
    sphere = Triangulated(sphereSource);
    // The actors have no mapper; they carry a placement alone, and the mesh is handed to the
    // writer beside them.
    cubeActor->SetPosition(4, 0, 0);
    sphereActor->SetPosition(0, 0, 20);
  }

  QString Path(const QString& name) const { return folder.filePath(name); }

  // Bounds of the two placed meshes (cube shifted by (4, 0, 0), sphere by (0, 0, 20)) in patient
  // millimetres.
  std::array<double, 6> ExpectedBounds() const {
    // Bounds are taken from the meshes because a faceted sphere falls short of its radius: rings
    // 36 degrees apart make the widest one 3 * sin(72°), about 2.85.
    double c[6], s[6];
    cube->GetBounds(c);
    sphere->GetBounds(s);
    const double model[6] = {std::min(c[0] + 4, s[0]), std::max(c[1] + 4, s[1]), std::min(c[2], s[2]),
                             std::max(c[3], s[3]),     std::min(c[4], s[4] + 20), std::max(c[5], s[5] + 20)};
    std::array<double, 6> mm{};
    // Bounds come in min/max pairs, so i / 2 picks the axis. The cube's right edge, for example,
    // is (10 + 4) * 0.5 + 10 = 17.
    for (int i = 0; i < 6; ++i) mm[i] = model[i] * kScale + kOffset[i / 2];
    return mm;
  }

  scenetest::WithApp app;
  scenetest::TestVolume volume;
  exporttest::Services services;
  vltest::MessageRecorder recorder;
  item3dtest::Collection collection;
  QTemporaryDir folder;
  vtkSmartPointer<vtkPolyData> cube;
  vtkSmartPointer<vtkPolyData> sphere;
  vtkNew<vtkActor> cubeActor;
  vtkNew<vtkActor> sphereActor;
};

TEST_F(MeshWriterTest, MeshesMergeIntoOneStlInPatientMillimetres) {
  // 12 for the cube and 80 for the sphere, 92 together.
  const vtkIdType triangles = cube->GetNumberOfPolys() + sphere->GetNumberOfPolys();
  for (int ascii : {0, 1}) {
    SCOPED_TRACE(ascii ? "ascii" : "binary");
    const QString path = Path(ascii ? "ascii.stl" : "binary.stl");
    {
      exporttest::CommaLocale comma;
      // On a machine without such a locale this check is skipped and the export is still tested.
      if (comma.Active()) {
        char printed[16];
        std::snprintf(printed, sizeof(printed), "%g", 1.5);
        ASSERT_STREQ(printed, "1,5") << "the locale is in force";
      }
      EXPECT_TRUE(collection.ExportObjectsToSTL(path, {cubeActor, sphereActor}, {cube, sphere}, ascii, 0, nullptr));
    }
    const exporttest::StlRead read = ReadStl(path);
    EXPECT_EQ(read.triangles, triangles);
    // A second count by a separate tool, so that a quirk of one reader cannot hide a malformed
    // file.
    EXPECT_EQ(exporttest::AdmeshFacets(path), triangles);
    const std::array<double, 6> expected = ExpectedBounds();
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(read.bounds[i], expected[i], 1e-4) << i;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    if (ascii) {
      EXPECT_TRUE(bytes.startsWith("solid"));
      EXPECT_FALSE(bytes.contains(',')) << "numbers keep their decimal point";
    } else {
      EXPECT_TRUE(bytes.startsWith("Tarvelonix (Binary STL)"));
      // Binary STL is an 80-byte header, a 4-byte count and 50 bytes per triangle: 84 + 50 * 92 =
      // 4684.
      ASSERT_EQ(bytes.size(), 84 + 50 * triangles);
      quint32 count = 0;
      // The count follows the header at byte 80. It is copied in host byte order, which matches
      // the little-endian format on little-endian machines.
      std::memcpy(&count, bytes.constData() + 80, 4);
      EXPECT_EQ(count, static_cast<quint32>(triangles));
    }
  }
  EXPECT_TRUE(recorder.Messages().empty());
}

TEST_F(MeshWriterTest, NothingToTriangulateWritesNoFile) {
  const auto lines = CellMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 'l');
  const auto verts = CellMesh({{0, 0, 0}, {1, 0, 0}}, 'p');
  const struct {
    const char* name;
    std::vector<vtkActor*> actors;
    std::vector<vtkPolyData*> meshes;
  } cases[] = {{"no actors", {}, {}}, {"lines only", {cubeActor}, {lines}}, {"vertices only", {cubeActor}, {verts}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Path(QString(c.name) + ".stl");
    // Having nothing to write returns false without any message, unlike the unwritable target
    // further down.
    EXPECT_FALSE(collection.ExportObjectsToSTL(path, c.actors, c.meshes, 0, 0, nullptr));
    EXPECT_FALSE(QFileInfo::exists(path));
  }
  EXPECT_TRUE(recorder.Messages().empty());
}

TEST_F(MeshWriterTest, OverwriteIsAskedOnceAndTheAnswerHolds) {
  const struct {
    int answer;
    int modeAfter;
    bool rewritten;
  } cases[] = {{QMessageBox::No, 2, false}, {QMessageBox::Yes, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    recorder.Clear();
    recorder.SetAnswer(c.answer);
    // Mode 1 means ask. It is set anew for each case because the previous answer has changed it:
    // No leaves 2, Yes leaves 0.
    collection.overwriteMode = 1;
    QStringList paths;
    for (int i = 0; i < 3; ++i) {
      paths << Path(QString("old%1.stl").arg(i));
      QFile old(paths.last());
      ASSERT_TRUE(old.open(QIODevice::WriteOnly));
      // The file closes when old goes out of scope at the end of the pass, so the three bytes are
      // on disk before the export starts.
      old.write("old");
    }
    // All three files exist before the first export, so a question per file would give three
    // messages.
    for (const QString& path : paths) collection.ExportObjectsToSTL(path, {cubeActor}, {cube}, 0, 0, nullptr);
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(recorder.Messages()[0].title, "Warning");
    EXPECT_EQ(recorder.Messages()[0].text, "Overwrite existing files?");
    EXPECT_EQ(collection.overwriteMode, c.modeAfter);
    // A size of 3 is the untouched "old"; the cube as binary STL takes 84 + 50 * 12 = 684 bytes.
    for (const QString& path : paths) EXPECT_EQ(QFileInfo(path).size() != 3, c.rewritten) << path.toStdString();
  }
}

TEST_F(MeshWriterTest, RegisteredFrameUndoesThePlacementAndTurnsOnlyThere) {
  // The cube placed by a turn and a shift that the layout's user matrix also holds.
  vtkNew<vtkTransform> placement;
  // vtkTransform applies the later call first: the cube is turned to x -4..0, y 0..10 and then
  // moved to x 26..30, y 5..15, the figures of the last case.
  placement->Translate(30, 5, 0);
  placement->RotateZ(90);
  vtkNew<vtkActor> placed;
  placed->SetUserMatrix(placement->GetMatrix());
  // With the same matrix held by the layout, undoing it in layout 26 must bring back the cube's
  // own coordinates.
  services.userMatrix->DeepCopy(placement->GetMatrix());
  // Converts model bounds to patient millimetres, so the table can state plain cube coordinates.
  // The half turn about y negates x and z, giving -10..0 and -2..0.
  const auto mm = [](double x0, double x1, double y0, double y1, double z0, double z1) {
    return std::array<double, 6>{x0 * kScale + kOffset[0], x1 * kScale + kOffset[0], y0 * kScale + kOffset[1],
                                 y1 * kScale + kOffset[1], z0 * kScale + kOffset[2], z1 * kScale + kOffset[2]};
  };
  const struct {
    const char* name;
    int layout;
    int turn;
    std::array<double, 6> expected;
  } cases[] = {
      {"project manager: own coordinates", 26, 0, mm(0, 10, 0, 4, 0, 2)},
      {"project manager, turned about y", 26, 1, mm(-10, 0, 0, 4, -2, 0)},
      {"volume: placed, the turn ignored", 0, 1, mm(26, 30, 5, 15, 0, 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both settings outlive a pass, so each case sets both.
    services.layoutType = c.layout;
    collection.turnGuideForPrinting = c.turn;
    const QString path = Path(QString(c.name) + ".stl");
    ASSERT_TRUE(collection.ExportObjectsToSTL(path, {placed}, {cube}, 0, 0, nullptr));
    const exporttest::StlRead read = ReadStl(path);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(read.bounds[i], c.expected[i], 1e-4) << i;
  }
}

TEST_F(MeshWriterTest, UserMatrixAloneAndItsAbsenceReported) {
  vtkNew<vtkTransform> user;
  user->Translate(0, 10, 0);
  cubeActor->SetUserMatrix(user->GetMatrix());  // position (4, 0, 0) is left out
  ASSERT_TRUE(collection.ExportObjectsToSTL(Path("user.stl"), {cubeActor}, {cube}, 0, 1, nullptr));
  // The left edge is 0 * 0.5 + 10 = 10; had the actor's position counted too, it would be 12.
  EXPECT_NEAR(ReadStl(Path("user.stl")).bounds[0], kOffset[0], 1e-4);
  EXPECT_NEAR(ReadStl(Path("user.stl")).bounds[2], 10 * kScale + kOffset[1], 1e-4);

  // The sphere's actor has no user matrix: reported and left out, the cube still written.
  ASSERT_TRUE(collection.ExportObjectsToSTL(Path("mixed.stl"), {cubeActor, sphereActor}, {cube, sphere}, 0, 1, nullptr));
  EXPECT_EQ(ReadStl(Path("mixed.stl")).triangles, cube->GetNumberOfPolys());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  // The call above still returned true, so the message is the one sign that an object was left
  // out.
  EXPECT_TRUE(recorder.Messages()[0].text.contains("error matrix"));
}

TEST_F(MeshWriterTest, UnwritableTargetWarnsAndLeavesNoFile) {
  // The folders in this path are not created.
  const QString path = Path("missing/folder/x.stl");
  EXPECT_FALSE(collection.ExportObjectsToSTL(path, {cubeActor}, {cube}, 0, 0, nullptr));
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(recorder.Messages()[0].title, "Warning");
  EXPECT_EQ(recorder.Messages()[0].text, "Can not save file:" + path);
  EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(MeshWriterTest, ObjNumbersEachObjectFromTheRunningVertexNumber) {
  // A quad with normals (4 points) and a triangle (3 points), the quad shifted by its actor.
  auto quad = CellMesh({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, 'f');
  vtkNew<vtkFloatArray> normals;
  normals->SetNumberOfComponents(3);
  // One normal per point, which lets the face line use the same number for vertex and normal.
  for (int i = 0; i < 4; ++i) normals->InsertNextTuple3(0, 0, 1);
  quad->GetPointData()->SetNormals(normals);
  auto triangle = CellMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 'f');
  vtkNew<vtkActor> shifted;
  shifted->SetPosition(3, 0, 1);
  const QString path = Path("two.obj");
  // OBJ counts vertices from 1. WriteOBJ moves this number on by the points it wrote: 1 + 4 + 3 =
  // 8.
  int idStart = 1;
  {
    exporttest::CommaLocale comma;
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "w");
    ASSERT_NE(file, nullptr);
    collection.WriteOBJ(shifted, quad, file, idStart);
    // Without an actor there is no shift, but scale and offset still apply, so this triangle
    // starts at (10, -20, 5).
    collection.WriteOBJ(nullptr, triangle, file, idStart);
    // Must be closed before the text is read, or buffered output could be missing.
    std::fclose(file);
  }
  EXPECT_EQ(idStart, 8);
  const QString text = exporttest::ReadText(path);
  EXPECT_TRUE(text.startsWith("v 11.5 -20 5.5\n")) << text.toStdString();  // (3, 0, 1) x 0.5 + offset
  EXPECT_TRUE(text.contains("vn 0 0 1\n"));
  EXPECT_TRUE(text.contains("\ng grp1\nf 1//1 2//2 3//3 4//4 \n"));
  // The triangle has no normals, so its face lists bare vertex numbers, going on from the quad's
  // four.
  EXPECT_TRUE(text.contains("\ng grp5\nf 5 6 7 \n"));
  EXPECT_FALSE(text.contains(','));

  vtkNew<vtkOBJReader> reader;
  reader->SetFileName(QFile::encodeName(path).constData());
  reader->Update();
  EXPECT_EQ(reader->GetOutput()->GetNumberOfPoints(), 7);
  EXPECT_EQ(reader->GetOutput()->GetNumberOfPolys(), 2);

  // Skipping ends the test here; the checks above have already run.
  if (QStandardPaths::findExecutable("assimp").isEmpty()) GTEST_SKIP() << "assimp is not installed";
  QProcess assimp;
  assimp.start("assimp", {"info", path});
  ASSERT_TRUE(assimp.waitForFinished(30000));
  const QString info = QString::fromLocal8Bit(assimp.readAllStandardOutput());
  EXPECT_TRUE(info.contains(QRegularExpression(R"(Vertices:\s+7\b)"))) << info.toStdString();
  // The minimum comes from the unshifted triangle, the maximum from the quad's corner: (2 + 3) *
  // 0.5 + 10 = 12.5, 2 * 0.5 - 20 = -19 and 1 * 0.5 + 5 = 5.5.
  EXPECT_TRUE(info.contains("Minimum point      (10.000000 -20.000000 5.000000)")) << info.toStdString();
  EXPECT_TRUE(info.contains("Maximum point      (12.500000 -19.000000 5.500000)")) << info.toStdString();
}

// Five strip points make three triangles. The middle one swaps its first two points, 3 2 4 in
// place of 2 3 4, because neighbours in a strip run in opposite directions; without the swap it
// would face the other way.
TEST_F(MeshWriterTest, ObjStripBecomesTrianglesOfAlternatingSense) {
  const auto strip = CellMesh({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 's');
  const QString path = Path("strip.obj");
  FILE* file = std::fopen(QFile::encodeName(path).constData(), "w");
  ASSERT_NE(file, nullptr);
  int idStart = 1;
  collection.WriteOBJ(nullptr, strip, file, idStart);
  std::fclose(file);
  EXPECT_TRUE(exporttest::ReadText(path).endsWith("g grp1\nf 1 2 3\nf 3 2 4\nf 3 4 5\n"));
}

TEST_F(MeshWriterTest, TempFilesTakeTheFirstFreeNumberAndAlwaysWrite) {
  services.plannerDataFolder = folder.path() + "/data/";
  // The numbered files are expected in "tmp/" below the planner's data folder, which the test
  // creates itself.
  const QString tmp = services.plannerDataFolder + "tmp/";
  ASSERT_TRUE(QDir().mkpath(tmp));
  for (const char* name : {"0.stl", "1.stl"}) {
    // Opening for writing creates the file, and its mere presence takes the number.
    QFile taken(tmp + name);
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
  }
  // An earlier "No" to the overwrite question does not keep the temporary file from being written.
  collection.overwriteMode = 2;
  const QString second = collection.ExportToTempFile(QString(), cube, cubeActor, QString(), nullptr, QString());
  EXPECT_EQ(second, tmp + "2.stl");
  EXPECT_EQ(ReadStl(second).triangles, cube->GetNumberOfPolys());
  EXPECT_EQ(collection.overwriteMode, 2) << "the caller's mode is put back";
  // The suffix belongs to the name being looked for: 0.stl does not occupy 0_x.stl, so counting
  // starts at 0 again.
  EXPECT_EQ(collection.ExportToTempFile("_x", cube, nullptr, QString(), nullptr, QString()), tmp + "0_x.stl");

  // A texture makes an OBJ with the picture beside it; a forced path is used as it is.
  const QString picture = folder.filePath("skin.jpg");
  // Kept outside the tmp folder, so the picture found beside the OBJ must have been put there by
  // the export.
  QImage(4, 4, QImage::Format_RGB32).save(picture);
  const QString forced = folder.filePath("forced.obj");
  EXPECT_EQ(collection.ExportToTempFile(QString(), cube, nullptr, picture, nullptr, forced), forced);
  EXPECT_TRUE(QFileInfo::exists(forced + ".jpg"));
  vtkNew<vtkOBJReader> reader;
  reader->SetFileName(QFile::encodeName(forced).constData());
  reader->Update();
  EXPECT_EQ(reader->GetOutput()->GetNumberOfPolys(), cube->GetNumberOfPolys());
  // Nothing to write: no path.
  EXPECT_TRUE(collection.ExportToTempFile(QString(), nullptr, nullptr, QString(), nullptr, QString()).isEmpty());
}

}  // namespace
