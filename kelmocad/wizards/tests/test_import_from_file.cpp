// Reading mesh files for "Import From File" and the dialog around it: names from the first file,
// STL by its suffix in any case, OFF in both forms, OBJ colours kept with the other files painted
// in the kind's colour, shared points merged as VTK's clean filter merges them, bad files named in
// one message; the dialog's kinds, its position modes and the new object it hands back.  "Same
// As" reads the file in the frame of the reference's own data: a file from that frame lands on the
// reference, whether its mesh was recentred on a pivot, it was moved by the user or it came back
// from a project.
#include "SetupDialogFixture.h"

#include "ReadMeshFiles.h"
#include "TImportFromFileWidget.h"
#include "xCrownBridgeReconstruction.h"
#include "xColor.h"
#include "../../scene/tests/MeshLabelProject.h"
#include "xMeshLabel.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <vtkAppendPolyData.h>
#include <vtkCleanPolyData.h>
#include <vtkDataArray.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

namespace {

using ImportFromFile = SetupDialogFixture;

// The tests write small mesh files through the fixture and check them in two ways: ReadMeshFiles
// is called directly for the merged mesh, name, colours and problem list, or TImportFromFileWidget
// is driven with a chooser that hands back the paths. ImportMesh shows the dialog and returns once
// it closes, so the clicks are registered with WhenModal beforehand. Objects meant as references
// must be in the document before a dialog is built, because its "Same As" list is already filled
// after construction. The returned label belongs to the caller, who adds it to the document if it
// is needed there.
QByteArray BinaryOffTetrahedron() {
  QByteArray bytes("OFF BINARY\n");
  // The size is passed explicitly because the data is full of zero bytes, at which a plain C
  // string append would stop.
  const auto put = [&bytes](const void* data, int size) { bytes.append(static_cast<const char*>(data), size); };
  // Vertices, faces and edges. With the 11-byte header line the file comes to 11 + 12 + 48 + 4 *
  // 14 = 127 bytes, a face being a two-byte corner count and three four-byte indices.
  const std::int32_t counts[3] = {4, 4, 0};
  put(counts, sizeof counts);
  const float points[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  put(points, sizeof points);
  // Corners run counter-clockwise seen from outside: face 0, 2, 1 lies in the plane z = 0 and its
  // normal points to -z.
  const std::int32_t faces[4][3] = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
  for (const auto& face : faces) {
    const std::uint16_t n = 3;
    put(&n, sizeof n);
    put(face, sizeof face);
  }
  return bytes;
}

// A coloured OBJ square (two triangles) and its colours.
const char* const kColouredObj =
    "v 5 0 0 255 0 0\nv 6 0 0 0 255 0\nv 6 1 0 0 0 255\nv 5 1 0 10 20 30\nf 1 2 3\nf 1 3 4\n";

// The suffix picks the reader and just the last one is cut from the name, so "a.b.STL" gives
// "a.b". A cell count of 0 marks the case that has to fail: "plain" holds good STL bytes but has
// no suffix, so it yields an empty mesh and one problem, yet still names the object.
TEST_F(ImportFromFile, NamesAndReadsEachKindOfFile) {
  struct Case {
    QString file;
    QByteArray bytes;
    QString name;
    vtkIdType cells;
  };
  QByteArray cube;
  WriteBinaryStl(Cube(0), cube);
  const QByteArray asciiStl =
      "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\nendsolid t\n";
  for (const Case& c : {Case{"upper.stl", cube, "upper", 12}, Case{"a.b.STL", cube, "a.b", 12},
                        Case{"text.stl", asciiStl, "text", 1}, Case{"tet.off", BinaryOffTetrahedron(), "tet", 4},
                        Case{"tet2.OFF", "OFF\n4 4 0\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n3 0 2 1\n3 0 1 3\n3 0 3 2\n3 1 2 3\n",
                             "tet2", 4},
                        Case{"square.obj", kColouredObj, "square", 2}, Case{"plain", cube, "plain", 0}}) {
    SCOPED_TRACE(c.file.toStdString());
    const xMeshFilesRead read = ReadMeshFiles({Write(c.file, c.bytes)}, 0);
    EXPECT_EQ(read.name, c.name);
    EXPECT_EQ(read.mesh->GetNumberOfPolys(), c.cells);
    EXPECT_EQ(read.problems.size(), c.cells ? 0 : 1);
  }
  // Only STL files: no colours.
  const xMeshFilesRead plain = ReadMeshFiles({WriteStl("one.stl", Cube(0)), WriteStl("two.stl", Cube(3))}, 0);
  EXPECT_FALSE(plain.hasColors);
  EXPECT_EQ(plain.mesh->GetPointData()->GetArray("Colors"), nullptr);
  // Two cubes of 12 triangles; at 0 and 3 they do not touch.
  EXPECT_EQ(plain.mesh->GetNumberOfPolys(), 24);
}

// One coloured file is enough to give the whole mesh a "Colors" array, so the points of the
// colourless STL need a value too, here the default colour of kind 12.
TEST_F(ImportFromFile, AColouredObjKeepsItsColoursAndTheStlTakesTheKindsColour) {
  const xMeshFilesRead read = ReadMeshFiles({Write("scan.obj", kColouredObj), WriteStl("cube.stl", Cube(0))}, 12);
  EXPECT_TRUE(read.hasColors);
  EXPECT_EQ(read.name, "scan");
  vtkDataArray* colors = read.mesh->GetPointData()->GetArray("Colors");
  ASSERT_NE(colors, nullptr);
  ASSERT_EQ(colors->GetNumberOfComponents(), 3);
  // The square's 4 corners and the cube's 8. An STL repeats its corners for every triangle, 36 for
  // a cube, so this also shows that they were merged.
  ASSERT_EQ(read.mesh->GetNumberOfPoints(), 12);
  std::uint8_t kind[3];
  GetDefaultObjectColor(12).ToRgb8(kind);
  int red = 0, painted = 0;
  for (vtkIdType i = 0; i < read.mesh->GetNumberOfPoints(); ++i) {
    const double* p = read.mesh->GetPoint(i);
    const double* c = colors->GetTuple3(i);
    // Position tells the sources apart: the square spans x from 5 to 6 and the cube stays below 5.
    if (p[0] >= 5) {
      // Adds 1 for the corner (5, 0) if it is still pure red and 0 for the other three corners,
      // hence the expected total of 1.
      red += p[0] == 5 && p[1] == 0 && c[0] == 255 && c[1] == 0 && c[2] == 0;
    } else {
      painted += c[0] == kind[0] && c[1] == kind[1] && c[2] == kind[2];
    }
  }
  EXPECT_EQ(red, 1);
  EXPECT_EQ(painted, 8);
}

TEST_F(ImportFromFile, SharedPointsMergeAsVtksCleanFilterMergesThem) {
  // Two cubes sharing a face, and a third a hair away from the second (within 1e-6 of the
  // diagonal) that merges too.
  vtkSmartPointer<vtkPolyData> a = Cube(0), b = Cube(1), c = Cube(2 + 1e-8);
  const xMeshFilesRead read = ReadMeshFiles({WriteStl("a.stl", a), WriteStl("b.stl", b), WriteStl("c.stl", c)}, 0);
  vtkNew<vtkAppendPolyData> append;
  // The filter gets the meshes from memory, not from the files. Appending leaves coincident points
  // separate, so all the merging is left to the clean filter.
  for (vtkPolyData* mesh : {a.Get(), b.Get(), c.Get()}) append->AddInputData(mesh);
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(append->GetOutputPort());
  // The tolerance is a fraction of the bounding box's diagonal. The row of cubes is 3 long, so
  // points within at least 3e-6 merge, well above the gap of 1e-8.
  clean->SetTolerance(1e-6);
  clean->Update();
  EXPECT_EQ(read.mesh->GetNumberOfPoints(), clean->GetOutput()->GetNumberOfPoints());
  // Four planes of 4 corners, at x = 0, 1, 2 and 3, where three separate cubes would have 24
  // points.
  EXPECT_EQ(read.mesh->GetNumberOfPoints(), 16);
  // Merging points does not remove the faces that now coincide inside the row; the triangle count
  // must still agree with the filter's.
  EXPECT_EQ(read.mesh->GetNumberOfPolys(), clean->GetOutput()->GetNumberOfPolys());
}

TEST_F(ImportFromFile, BadFilesAreNamedAndLeftOut) {
  QByteArray cut;
  WriteBinaryStl(Cube(0), cut);
  // A binary STL triangle takes 50 bytes, so the last record keeps 20 of them while the header
  // still announces 12 triangles.
  cut.chop(30);
  // The OFF announces three vertices but lists two, the OBJ face uses vertices 2 and 3 that do not
  // exist, and .txt is no mesh suffix. The good file comes last, so reading has to go on after
  // each failure.
  const QStringList paths = {Write("empty.stl", QByteArray()), Write("cut.stl", cut),
                             Write("broken.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n3 0 1 2\n"),
                             Write("broken.obj", "v 0 0 0\nf 1 2 3\n"), Write("notes.txt", "hello"),
                             WriteStl("good.stl", Cube(0))};
  const xMeshFilesRead read = ReadMeshFiles(paths, 0);
  EXPECT_EQ(read.name, "empty") << "the first file names the object, readable or not";
  // Just the good cube: the 11 whole triangles of the cut file are not taken over either.
  EXPECT_EQ(read.mesh->GetNumberOfPolys(), 12);
  ASSERT_EQ(read.problems.size(), 5) << read.problems.join('\n').toStdString();
  for (const char* name : {"empty.stl", "cut.stl", "broken.off", "broken.obj", "notes.txt"})
    EXPECT_EQ(read.problems.filter(name).size(), 1) << name;
}

TEST_F(ImportFromFile, TheDialogOffersTheKindsAndPlacesTheNewObject) {
  // No reference object: the file's coordinates only.
  {
    // The block ends this dialog before any object joins the document, so it sees an empty
    // reference list.
    TImportFromFileWidget dialog(true, window.get());
    auto* kinds = dialog.findChild<QComboBox*>("cmbObjectType");
    ASSERT_NE(kinds, nullptr);
    QList<int> offered;
    for (int i = 0; i < kinds->count(); ++i) offered << kinds->itemData(i).toInt();
    EXPECT_EQ(offered, (QList<int>{0, 1, 12, 15, 13, 66}));
    EXPECT_FALSE(dialog.findChild<QToolButton*>("btnSameAs")->isEnabled());
    EXPECT_FALSE(dialog.findChild<QComboBox*>("cmbSameAs")->isEnabled());
    EXPECT_TRUE(dialog.findChild<QToolButton*>("btnKeepOriginalPosition")->isChecked());
  }
  // A reference: the new object takes its frame in Same As mode.
  auto reference = std::make_shared<xMeshLabel>("Upper", 0, document().NextObjectId(), Cube(0), false);
  vtkNew<vtkTransform> frame;
  // vtkTransform premultiplies by default, so points are first turned by 30 degrees about z and
  // then moved by (4, 5, 6).
  frame->Translate(4, 5, 6);
  frame->RotateZ(30);
  reference->SetTransform(frame->GetMatrix());
  document().AddObject(reference, false);
  document().AddObject(std::make_shared<xMeshLabel>("Implant", 51, document().NextObjectId(), Cube(3), false), false);

  const QString file = WriteStl("lower.stl", Cube(0));
  TImportFromFileWidget dialog(false, window.get());
  dialog.SetFileChooser([&file](QWidget*, const QString& caption, const QString& filter) {
    EXPECT_EQ(caption, "Open Mesh");
    EXPECT_EQ(filter, "Mesh Files (*.stl *.obj *.off)");
    return QStringList{file};
  });
  auto* sameAs = dialog.findChild<QComboBox*>("cmbSameAs");
  EXPECT_EQ(sameAs->count(), 1) << "implants are no reference";
  // isHidden is asked because the dialog is not shown yet: isVisible would be false for both
  // widgets and tell nothing.
  EXPECT_FALSE(dialog.findChild<QLabel*>("label_2")->isHidden());
  EXPECT_TRUE(dialog.findChild<QComboBox*>("cmbObjectType")->isHidden());
  bool dimmed = false;
  QPoint corner;
  // The dim layer and the dialog's place are noted while it is up and compared after ImportMesh
  // returns.
  WhenModal<TImportFromFileWidget>([&](TImportFromFileWidget* shown) {
    dimmed = window->findChild<QWidget*>("dialogDimLayer") != nullptr;
    corner = shown->pos();
    shown->findChild<QToolButton*>("btnSameAs")->click();
    shown->findChild<QPushButton*>("btnOk")->click();
  });
  std::shared_ptr<xMeshLabel> label = dialog.ImportMesh();
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(dimmed);
  // Centred on a window at (100, 100) of 800 by 600, in whole pixels: a dialog 301 wide would
  // start at x = 100 + 499 / 2 = 349.
  EXPECT_EQ(corner, QPoint(100 + (800 - dialog.width()) / 2, 100 + (600 - dialog.height()) / 2));
  EXPECT_EQ(dialog.GetPositionMode(), 1);
  EXPECT_EQ(label->GetName(), "lower");
  EXPECT_EQ(label->GetKind(), 0) << "the hidden chooser keeps Model";
  EXPECT_EQ(document().GetObjects().size(), 2u) << "the dialog adds nothing";
  // Row i / 4 and column i % 4 walk the 4 by 4 matrix. This reference had no pivot reset and no
  // source frame set, so its frame is simply its transform.
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(label->GetTransform()->GetMatrix()->GetElement(i / 4, i % 4), frame->GetMatrix()->GetElement(i / 4, i % 4),
                1e-12);
}

// A planner import and the reconstruction's copy of it are both "model": the Same As list shows
// each under a text of its own (the copy with the reconstruction holding it, a second unheld
// name numbered), and the entry chosen by its text is the object whose frame the import takes.
TEST_F(ImportFromFile, SameAsTellsReferencesOfOneNameApartAndUsesTheOneChosen) {
  // Every object is the same cube moved by a different x, so taking the frame of the wrong
  // namesake shows in the matrix.
  const auto add = [](const char* name, int kind, double x) {
    auto mesh = std::make_shared<xMeshLabel>(name, kind, document().NextObjectId(), Cube(0), false);
    vtkNew<vtkTransform> frame;
    frame->Translate(x, 0, 0);
    mesh->SetTransform(frame->GetMatrix());
    document().AddObject(mesh, false);
    return mesh;
  };
  const auto imported = add("model", 47, 1);
  add("markerscan", 66, 2);
  const auto copy = add("model", 0, 3);
  add("markerscan", 13, 4);
  auto record = std::make_unique<xCrownBridgeReconstruction>();
  record->SetIdentity("Reconstruction", "", 0);
  // The record holds the copy alone, which is what gives that entry its "(Reconstruction)" text.
  // Neither markerscan is held, so the second one gets a number.
  record->AddObjectId(copy->GetId());
  document().GetReconstructions().push_back(std::move(record));

  const QString file = WriteStl("crown.stl", Cube(0));
  for (const auto& [text, chosen] : {std::pair{"model (Reconstruction)", copy}, std::pair{"model", imported}}) {
    SCOPED_TRACE(text);
    TImportFromFileWidget dialog(true, window.get());
    dialog.SetFileChooser([&file](QWidget*, const QString&, const QString&) { return QStringList{file}; });
    auto* sameAs = dialog.findChild<QComboBox*>("cmbSameAs");
    ASSERT_NE(sameAs, nullptr);
    QStringList texts;
    for (int i = 0; i < sameAs->count(); ++i) texts << sameAs->itemText(i);
    EXPECT_EQ(texts.join(" | ").toStdString(), "model | markerscan | model (Reconstruction) | markerscan (2)");
    EXPECT_EQ(sameAs->itemData(0).toInt(), imported->GetId());
    EXPECT_EQ(sameAs->itemData(2).toInt(), copy->GetId());
    WhenModal<TImportFromFileWidget>([text = QString::fromUtf8(text)](TImportFromFileWidget* shown) {
      auto* box = shown->findChild<QComboBox*>("cmbSameAs");
      // findText matches the whole text by default, so "model" does not stop at "model
      // (Reconstruction)". An unknown text would give -1 and clear the choice.
      box->setCurrentIndex(box->findText(text));
      shown->findChild<QToolButton*>("btnSameAs")->click();
      shown->findChild<QPushButton*>("btnOk")->click();
    });
    std::shared_ptr<xMeshLabel> label = dialog.ImportMesh();
    ASSERT_NE(label, nullptr);
    vtkNew<vtkMatrix4x4> expected;
    chosen->GetSourceFrame(expected);
    for (int i = 0; i < 16; ++i)
      EXPECT_NEAR(label->GetTransform()->GetMatrix()->GetElement(i / 4, i % 4), expected->GetElement(i / 4, i % 4),
                  1e-12);
  }
}

TEST_F(ImportFromFile, SameAsPutsAFileFromTheReferencesFrameOnTheReference) {
  // A scan well away from the origin, so that a pivot on its centre shows.
  vtkSmartPointer<vtkPolyData> scan = Cube(0);
  {
    vtkNew<vtkTransform> away;
    away->Translate(74.707, 72.617, 28.2);
    // Applied before the translation above, so the cube first becomes a box of 20 by 30 by 10 and
    // is then carried away from the origin.
    away->Scale(20, 30, 10);
    vtkNew<vtkPoints> moved;
    // TransformPoints appends to its output, hence a fresh vtkPoints that then replaces the old
    // one; the triangles keep their indices.
    away->TransformPoints(scan->GetPoints(), moved);
    scan->SetPoints(moved);
  }
  const QString file = WriteStl("scan.stl", scan);
  vtkNew<vtkTransform> userMove;
  userMove->Translate(5, -7, 3);
  // The turn is about the origin, about 104 away from the scan in the xy plane, so it shifts the
  // scan by some 36 units. A frame that misses the user's move therefore cannot pass the final
  // tolerance.
  userMove->RotateZ(20);
  // A planner object: its mesh in the planner's own units and placement, its data in the world.
  vtkNew<vtkTransform> plannerPlacement;
  plannerPlacement->Translate(-30, 12, -45);
  plannerPlacement->Scale(0.4, 0.4, 0.4);
  // Takes the world mesh back through the inverse placement, so that the label's transform brings
  // it home: x = 74.707 becomes (74.707 + 30) / 0.4 = 261.7675, and 261.7675 * 0.4 - 30 is 74.707
  // again.
  const auto fromPlanner = [&](vtkPolyData* world) {
    vtkNew<vtkTransform> toPlanner;
    toPlanner->SetMatrix(plannerPlacement->GetMatrix());
    toPlanner->Inverse();
    vtkNew<vtkPolyData> local;
    local->DeepCopy(world);
    vtkNew<vtkPoints> points;
    toPlanner->TransformPoints(world->GetPoints(), points);
    local->SetPoints(points);
    auto label = std::make_shared<xMeshLabel>("LowerJaw", 47, document().NextObjectId(), local, false);
    label->SetTransform(plannerPlacement->GetMatrix());
    // A new vtkMatrix4x4 is the identity, which declares the object's data to be in world
    // coordinates although its mesh carries a placement. It is set before the pivot reset
    // recentres the mesh.
    vtkNew<vtkMatrix4x4> worldFrame;
    label->SetSourceFrame(worldFrame);
    label->ResetPivot();  // as the planner import dialog does
    return label;
  };
  const auto fromFile = [&](vtkPolyData* world) {
    return std::make_shared<xMeshLabel>("Model", 0, document().NextObjectId(), world, false);
  };
  const auto moved = [&](std::shared_ptr<xMeshLabel> label) {
    label->ConcatenateTransform(userMove->GetMatrix(), 2);
    return label;
  };
  // Gives back a new label read from what was written; the one passed in never joins the document.
  // The new id is the one the dialog's list is searched for later.
  const auto throughProject = [&](std::shared_ptr<xMeshLabel> label) {
    MeshLabelProject project;
    bool ok = false;
    std::unique_ptr<xMeshLabel> read = project.Read(project.Write(*label), &ok);
    EXPECT_TRUE(ok);
    read->AfterRead(nullptr);
    read->SetId(document().NextObjectId());
    return std::shared_ptr<xMeshLabel>(std::move(read));
  };
  struct Case {
    const char* name;
    // std::function lets named lambdas and inline ones, which all have different types, share one
    // table. The makers run inside the loop, each on a freshly read mesh.
    std::function<std::shared_ptr<xMeshLabel>(vtkPolyData*)> make;
  };
  const Case cases[] = {
      {"from the planner, recentred", fromPlanner},
      {"from the planner, then moved by the user", [&](vtkPolyData* m) { return moved(fromPlanner(m)); }},
      {"imported from file", fromFile},
      {"imported from file, pivot reset, moved by the user",
       [&](vtkPolyData* m) {
         auto label = fromFile(m);
         label->ResetPivot();
         return moved(label);
       }},
      {"from the planner, moved, saved and reopened", [&](vtkPolyData* m) { return throughProject(moved(fromPlanner(m))); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reference is built from the same file by the same reader as the import, so point i of
    // one corresponds to point i of the other; the distance loop below relies on that.
    const xMeshFilesRead read = ReadMeshFiles({file}, 0);
    // With no points the distance loop would compare nothing and the test would pass with worst at
    // 0.
    ASSERT_GT(read.mesh->GetNumberOfPoints(), 0);
    std::shared_ptr<xMeshLabel> reference = c.make(read.mesh);
    document().AddObject(reference, false);

    TImportFromFileWidget dialog(true, window.get());
    dialog.SetFileChooser([&file](QWidget*, const QString&, const QString&) { return QStringList{file}; });
    WhenModal<TImportFromFileWidget>([&reference](TImportFromFileWidget* shown) {
      auto* sameAs = shown->findChild<QComboBox*>("cmbSameAs");
      // Looked up by id, since references and imports of earlier cases stay in the document and
      // shift both the positions and the texts of the list.
      sameAs->setCurrentIndex(sameAs->findData(reference->GetId()));
      shown->findChild<QToolButton*>("btnSameAs")->click();
      shown->findChild<QPushButton*>("btnOk")->click();
    });
    std::shared_ptr<xMeshLabel> label = dialog.ImportMesh();
    ASSERT_NE(label, nullptr);
    document().AddObject(label, false);

    vtkNew<vtkPolyData> shown, landed;
    reference->GetWorldMesh(shown);
    label->GetWorldMesh(landed);
    ASSERT_EQ(landed->GetNumberOfPoints(), shown->GetNumberOfPoints());
    double worst = 0;
    for (vtkIdType i = 0; i < shown->GetNumberOfPoints(); ++i)
      worst = std::max(worst, std::sqrt(vtkMath::Distance2BetweenPoints(shown->GetPoint(i), landed->GetPoint(i))));
    // Floats near 100 are about 8e-6 apart, so 1e-4 leaves room for the roundings of the file and
    // the transforms.
    EXPECT_LT(worst, 1e-4) << "the file lands on the reference (float points)";
  }
}

TEST_F(ImportFromFile, FilesThatGiveNothingAreToldAndMakeNothing) {
  TImportFromFileWidget dialog(true, window.get());
  const QString bad = Write("scan.off", "OFF\nnot a number\n");
  dialog.SetFileChooser([&bad](QWidget*, const QString&, const QString&) { return QStringList{bad}; });
  // Accepting leads on to the file chooser, whose file then fails to read: one message and a null
  // label.
  WhenModal<TImportFromFileWidget>([](TImportFromFileWidget* shown) { shown->accept(); });
  EXPECT_EQ(dialog.ImportMesh(), nullptr);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_TRUE(messages.Messages()[0].text.contains("scan.off"));

  // Cancel: nothing asked, nothing made.
  bool asked = false;
  dialog.SetFileChooser([&asked](QWidget*, const QString&, const QString&) {
    asked = true;
    return QStringList{};
  });
  // The same dialog is run a second time. Closing it by btnX must return before the chooser is
  // called, which the flag would record.
  WhenModal<TImportFromFileWidget>([](TImportFromFileWidget* shown) { shown->findChild<QToolButton*>("btnX")->click(); });
  EXPECT_EQ(dialog.ImportMesh(), nullptr);
  EXPECT_FALSE(asked);
}

}  // namespace
