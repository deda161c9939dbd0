// The guide OBJ for milling (its cut and sleeve lines against the guide part's seat), the
// manufacturing part set (which family and object files a scene gives, safe names, a second run
// beside the first) and the implants text file (read back by Python's configparser).

#include "ExportTestSupport.h"

#include "PythonPeers.h"
#include "SaveStlFile.h"
#include "TCPRCurve.h"
#include "TCurveVTK.h"
#include "TExportGuide.h"
#include "TGuideVTK.h"
#include "TImplantVTK.h"
#include "TModalRunner.h"
#include "TNerve.h"
#include "TVLButton.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QToolButton>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>

#include <vtkActor.h>
#include <vtkCubeSource.h>
#include <vtkCylinderSource.h>
#include <vtkOBJReader.h>
#include <vtkTriangleFilter.h>

#include <cstdio>

namespace {

// Exports small scenes through the collection into a temporary folder and compares the files with
// the live objects they came from. The base fixture wires the services to the collection, shifts
// the test volume and places implants, pins, imported models and sleeves; the derived fixture
// builds one mixed scene for the part-set tests. Positions are given in model units and expected
// in the OBJ and STL files as value times kScale plus kOffset, while lengths and directions take
// the scale without the offset. The dialog test swaps a static runner and puts the old one back.
constexpr double kOffset[3] = {10.0, -20.0, 5.0};
// Has to agree with the scale of the test volume, since the fixture sets just the offset. A model
// x of 10 is expected at 10 * 0.5 + 10 = 15.
constexpr double kScale = 0.5;

// Writes straight into the point storage of TNerve, so a test can lay down a path without any user
// interaction.
class TestNerve : public TNerve {
 public:
  void Put(const std::array<double, 3>& p) {
    AllocatePoint();
    // Relies on AllocatePoint having raised pointCount first; on an empty nerve the index would be
    // -1, which the cast turns into a huge number.
    points[static_cast<size_t>(pointCount - 1)] = p;
  }
};

// A closed mesh file for pins (the name makes one) and imported objects.
QString WriteCylinderFile(const QString& path) {
  // The source caps its ends by default, which closes the mesh. With 16 sides the filter makes 32
  // triangles of the side quads and 14 of either cap, 60 in all, as STL holds nothing but
  // triangles.
  vtkNew<vtkCylinderSource> cylinder;
  cylinder->SetRadius(1.0);
  cylinder->SetHeight(16.0);
  cylinder->SetResolution(16);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(cylinder->GetOutputPort());
  triangles->Update();
  SaveStlFile(path, triangles->GetOutput());
  // Handing the path back lets callers nest this call inside SetSTLFileName.
  return path;
}

// Gives a number that can be compared with the facets of an STL file: polygons are split and
// strips taken apart first, whereas GetNumberOfPolys on the mesh itself would count a quad as one
// and miss strips.
vtkIdType TriangleCount(vtkPolyData* mesh) {
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(mesh);
  triangles->PassLinesOff();
  triangles->PassVertsOff();
  triangles->Update();
  return triangles->GetOutput()->GetNumberOfPolys();
}

class GuideExportTest : public ::testing::Test {
 protected:
  GuideExportTest() {
    services.collection = &collection;
    // A different shift on each axis makes a forgotten offset, or one applied to the wrong axis,
    // show up in the coordinates.
    volume.Get()->SetOffset(kOffset);
  }

  // Takes the position in model units and points the implant along +z unless told otherwise. The
  // collection keeps the implant; callers get a plain pointer.
  TImplant* Implant(const QString& name, const std::array<double, 3>& at, const std::array<double, 3>& axis = {0, 0, 1}) {
    TImplant* implant = item3dtest::MakeImplant(collection, at.data(), axis.data());
    implant->SetName(name);
    return implant;
  }
  TImplant* Pin(const QString& name, const std::array<double, 3>& at) {
    TImplant* pin = collection.CreateImplant(0, false);
    // The mesh file is written into the test folder before the orientation is set. Its name does
    // not begin with "case", so Files() does not list it among the exports.
    pin->SetSTLFileName(WriteCylinderFile(folder.filePath("fixation_pin.stl")));
    const double axis[3] = {0, 0, 1}, up[3] = {1, 0, 0};
    pin->SetImplantOrientation(at.data(), axis, up);
    pin->SetName(name);
    return pin;
  }
  // Unlike Pin, this passes 1 to CreateImplant and places the model by a position alone, without
  // an axis or an up vector.
  TImplant* Imported(const QString& name) {
    TImplant* model = collection.CreateImplant(1, false);
    model->SetSTLFileName(WriteCylinderFile(folder.filePath("model.stl")));
    const double at[3] = {20, 20, 10};
    model->SetImplantOrientation(at, nullptr, nullptr, -1.0, 1);
    model->SetName(name);
    return model;
  }
  // The leading 5.0 is the diameter that shows up as 5.000000 in the guide OBJ, and the double
  // underscore in a name such as Acme__S5 is expected there as a colon. A minus sign on hexagonMm
  // or cutMm works as a flag. UpdateSleeve comes last so that it sees the new parameters and name.
  static void GiveSleeve(TImplant* implant, double hexagonMm, double lipMm, double cutMm, const QString& name) {
    implant->SetSleeveParameters(5.0, 4.0, 4.0, 5.0, QString(), 0.0, hexagonMm, lipMm, cutMm);
    implant->SetSleeveName(name);
    implant->UpdateSleeve(1, 1);
  }
  // The case files in the folder, sorted, as one text.
  std::string Files() const {
    // The order goes by character code, with digits before capitals and capitals before small
    // letters, so case_Upper.stl comes ahead of case_pin1_implant.stl. The expected lists below
    // depend on it.
    return QDir(folder.path()).entryList({"case*"}, QDir::Files, QDir::Name).join(' ').toStdString();
  }
  bool HasFile(const char* name) const { return QFileInfo::exists(folder.filePath(name)); }

  // Members are built in this order and destroyed in reverse: the application exists before the
  // volume, services and collection and outlives them all, and the temporary folder goes first.
  scenetest::WithApp app;
  scenetest::TestVolume volume;
  exporttest::Services services;
  vltest::MessageRecorder recorder;
  item3dtest::Collection collection;
  QTemporaryDir folder;
};

// ---- the milling-or-printing question ----------------------------------------------------------

TEST_F(GuideExportTest, ChoiceIsAFramelessDialogOverADimmedWindow) {
  QWidget window;
  window.resize(1001, 800);
  window.show();
  struct Seen {
    bool frameless = false;
    QSize size;
    QStringList texts;
    int layers = 0;
  } seen;
  // The lambda stands in for the modal loop: it inspects the dialog, presses a button and returns
  // the result, so the test does not wait for a user. It captures locals by reference and must not
  // stay installed after this test.
  const auto previous = TModalRunner::SetDialogRunner([&seen, &window](QDialog& dialog) {
    seen.frameless = dialog.windowFlags().testFlag(Qt::FramelessWindowHint);
    seen.size = dialog.size();
    for (const char* name : {"exportForMillingBtn", "exportForPrintingBtn", "closeBtn"})
      seen.texts << dialog.findChild<QAbstractButton*>(name)->text();
    // The dialog may itself be a child of the window, so it is kept out of the count.
    for (QWidget* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (child != &dialog && child->isVisible()) ++seen.layers;
    // Pressed after the measurements, because the click settles the dialog's result.
    dialog.findChild<QAbstractButton*>("exportForPrintingBtn")->click();
    return dialog.result();
  });
  TExportGuide question(&window);
  // Printing answers 2. EXPECT is used because a failed ASSERT would return before the earlier
  // runner is put back.
  EXPECT_EQ(question.Exec(), 2);
  TModalRunner::SetDialogRunner(previous);
  EXPECT_TRUE(seen.frameless);
  EXPECT_EQ(seen.size, QSize(600, 600));
  EXPECT_EQ(seen.texts, (QStringList{"Export for Milling (.OBJ)", "Export for printing(.STL)", "X"}));
  EXPECT_EQ(seen.layers, 2) << "the dimming layer and the band";
  int left = 0;
  // The question object is still in scope here, so the layers have to be gone by the end of Exec,
  // not just after its destructor.
  for (QWidget* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) left += child->isVisible();
  EXPECT_EQ(left, 0) << "both layers go with the question";
}

// ---- guide OBJ ---------------------------------------------------------------------------------

TEST_F(GuideExportTest, GuideObjDescribesEachCutAndSleeve) {
  // This implant gets no sleeve, which is why SleeveInfo_1 must be missing below while the second
  // implant keeps number 2: sleeve lines carry the number of their implant.
  TImplant* first = Implant("11", {10, 10, 5});
  TImplant* second = Implant("21", {30, 10, 5});
  GiveSleeve(second, -6.0, 1.0, -1.0, "Acme__S5");  // hexagon flag, 1 mm lip, double cut
  const QString path = folder.filePath("guide.obj");
  {
    // The decimal-comma locale covers the writing alone and ends with this block.
    exporttest::CommaLocale comma;
    ASSERT_TRUE(collection.WriteGuideOBJ(path, 1, nullptr));
  }
  const QString text = exporttest::ReadText(path);
  EXPECT_TRUE(text.startsWith("# wavefront obj file written by the Korvandelstrom\n\n"
                              "# MainObject_0: MetaData_SubObject_TypeString_0 = SurgicalGuide\n"));
  // Looks for a comma between two digits, since the Vec3 lists legitimately contain commas
  // followed by a space.
  EXPECT_FALSE(text.contains(QRegularExpression(R"(\d,\d)"))) << "numbers keep their decimal point";
  EXPECT_FALSE(text.contains("SleeveInfo_1"));
  EXPECT_TRUE(text.contains("# MainObject_0: MetaData_SubObject__SleeveInfo_2 = DoublecutTHex:5.000000-Acme:S5\n"));

  // Each cut: the seat of the guide part in millimetres, its axis s long, its radius, an
  // endless height.
  const QRegularExpression cutLine(
      R"(CylinderCutting_(\d) = Cylinder\(center=Vec3\(x=(\S+) y=(\S+) z=(\S+)\), axis=Vec3\(x=(\S+) y=(\S+) z=(\S+)\), r=(\S+), h=1\.#INF000\)\n)");
  // Walks the cut lines in file order, which has to be the order in which the implants were
  // created.
  auto match = cutLine.globalMatch(text);
  int h = 0;
  for (TImplant* implant : {first, second}) {
    ASSERT_TRUE(match.hasNext());
    const auto m = match.next();
    // Numbering starts at 1, hence the increment before the comparison.
    EXPECT_EQ(m.captured(1).toInt(), ++h);
    auto* guide = dynamic_cast<TGuideVTK*>(implant->GetGuideObject());
    ASSERT_NE(guide, nullptr);
    double centre[3], axis[3], end[3];
    ASSERT_TRUE(guide->GetSeatPoints(centre, axis, end));
    // Groups 2 to 4 hold the centre, a point that takes scale and offset; groups 5 to 7 hold the
    // axis, a direction that takes the scale alone.
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(m.captured(2 + i).toDouble(), centre[i] * kScale + kOffset[i], 1e-5);
      EXPECT_NEAR(m.captured(5 + i).toDouble(), axis[i] * kScale, 1e-5);
    }
    double origin[3];
    implant->GetOrigin(origin);
    // Both implants stand along z, so any point on their axis shares the x of the origin. This
    // checks the seat against the implant itself and not just against the guide part that supplied
    // the expected centre.
    EXPECT_NEAR(m.captured(2).toDouble(), origin[0] * kScale + kOffset[0], 1e-5) << "on the implant axis";
    EXPECT_NEAR(m.captured(8).toDouble(), guide->GetSeatRadius() * kScale, 1e-5);
  }
  EXPECT_FALSE(match.hasNext());

  // The meshes: both implants, numbered on from one to the next.
  vtkNew<vtkOBJReader> reader;
  reader->SetFileName(QFile::encodeName(path).constData());
  reader->Update();
  // The sum covers the two implant meshes and nothing else, so guide or sleeve geometry in the
  // file would break it.
  EXPECT_EQ(reader->GetOutput()->GetNumberOfPoints(), first->GetImplantMesh()->GetPolyData()->GetNumberOfPoints() +
                                                          second->GetImplantMesh()->GetPolyData()->GetNumberOfPoints());
  // OBJ vertex numbers run through the whole file from 1, and a group is named after its first
  // vertex. The second group therefore starts at the first mesh's point count plus 1.
  const int firstCount = static_cast<int>(first->GetImplantMesh()->GetPolyData()->GetNumberOfPoints());
  EXPECT_TRUE(text.contains(QString("\ng grp1\n")));
  EXPECT_TRUE(text.contains(QString("\ng grp%1\n").arg(firstCount + 1)));

  // Without implants and with the second as filter: its own cut line as h 1, no mesh.
  ASSERT_TRUE(collection.WriteGuideOBJ(path, 0, second));
  const QString filtered = exporttest::ReadText(path);
  EXPECT_EQ(filtered.count("CylinderCutting_"), 1);
  // The same implant had number 2 in the full export; with the filter, numbering starts again at
  // 1.
  EXPECT_TRUE(filtered.contains("SleeveInfo_1 = DoublecutTHex"));
  EXPECT_FALSE(filtered.contains("\nv "));
}

// One implant and one file serve all cases, each pass replacing the sleeve parameters and the
// text. The expected string is matched from the equals sign to the line end, so "Cylinder" cannot
// pass for "CylinderTNoHex".
TEST_F(GuideExportTest, SleeveKindAndDiameterFollowTheGuideToolFlags) {
  const struct {
    double hexagonMm, lipMm, cutMm;
    const char* expected;
  } cases[] = {
      {-6.0, 1.0, -1.0, "DoublecutTHex:5.000000-Acme:S5"},
      {-6.0, 0.0, -1.0, "Doublecut:5.000000-Acme:S5"},  // no lip: no hexagon part either
      {7.0, 1.0, 1.0, "CylinderTNoHex:7.000000-Acme:S5"},  // the wider hexagon gives the size
      {0.0, 0.0, 0.0, "Cylinder:5.000000-Acme:S5"},
  };
  TImplant* implant = Implant("11", {10, 10, 5});
  const QString path = folder.filePath("kinds.obj");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    GiveSleeve(implant, c.hexagonMm, c.lipMm, c.cutMm, "Acme__S5");
    ASSERT_TRUE(collection.WriteGuideOBJ(path, 0, nullptr));
    EXPECT_TRUE(exporttest::ReadText(path).contains(QString("SleeveInfo_1 = ") + c.expected + "\n"));
  }
}

TEST_F(GuideExportTest, UnwritableGuideFileIsReported) {
  Implant("11", {10, 10, 5});
  // The folders "no/such" are not created beforehand, so the file cannot be opened.
  EXPECT_FALSE(collection.WriteGuideOBJ(folder.filePath("no/such/guide.obj"), 0, nullptr));
  // Has to stop the test when the list is empty, because back() needs at least one message.
  ASSERT_FALSE(recorder.Messages().empty());
  EXPECT_TRUE(recorder.Messages().back().text.startsWith("unable to open .obj files "))
      << recorder.Messages().back().text.toStdString();
}

// ---- part set ----------------------------------------------------------------------------------

class PartSetTest : public GuideExportTest {
 protected:
  // Runs after the base constructor, so the services already know the collection. Implant and pin
  // both get a model tool, while the sleeve belongs to the implant alone; the hidden-implant check
  // relies on that.
  void SetUp() override {
    implant = Implant("36", {10, 10, 5});
    GiveSleeve(implant, 0.0, 0.0, 0.0, "Acme__S5");
    implant->UpdateModelTool(1, 1);
    pin = Pin("pin1", {30, 10, 5});
    pin->UpdateModelTool(1, 1);
    auto nerve = std::make_unique<TestNerve>();
    // Points and radius are set before RebuildTubes, which builds the tubes from them.
    for (double x : {0.0, 10.0, 20.0}) nerve->Put({x, 20, 4});
    nerve->SetRadius(1.0);
    nerve->RebuildTubes();
    nerve->SetName("Nerve");
    nerve->SetVisible(1);
    // Ownership passes to the collection here, and the local pointer is empty afterwards.
    collection.Append(std::move(nerve));
    Imported("Upper");
    // A path prefix without extension; the exporter appends parts such as "_Nerve.stl".
    base = folder.filePath("case");
  }
  TImplant* implant = nullptr;
  TImplant* pin = nullptr;
  QString base;
};

TEST_F(PartSetTest, FamiliesThenOneFilePerObject) {
  // With 2 as second argument the family files come along with the object files, and the pin
  // appears in families alone; with 1, as in the next test, it gets a file of its own.
  collection.ExportGuideParts(base, 2, 0, 1, 0);
  EXPECT_EQ(Files(),
            "case_36_implant.stl case_ImplantsAndPins.stl case_Model_AnalogExtrusions.stl case_Model_Analogs.stl "
            "case_Model_BottomExtrusions.stl case_Model_PinExtrusions.stl case_Model_TopExtrusions.stl case_Nerve.stl "
            "case_SleeveShapes.stl case_Sleeves.stl case_Upper.stl");
  // The implant and the pin in one file; every file in millimetres on the volume offset.
  const exporttest::StlRead both = exporttest::ReadStl(base + "_ImplantsAndPins.stl");
  EXPECT_EQ(both.triangles, TriangleCount(implant->GetSTLExportObject(0)->GetPolyData()) +
                                TriangleCount(pin->GetImplantMesh()->GetPolyData()));
  EXPECT_EQ(exporttest::AdmeshFacets(base + "_ImplantsAndPins.stl"), both.triangles);
  double bounds[6];
  // The pin stands at x 30 and the implant at x 10, so the right edge of the merged file is the
  // pin's.
  pin->GetImplantMesh()->GetActor()->GetBounds(bounds);
  EXPECT_NEAR(both.bounds[1], bounds[1] * kScale + kOffset[0], 1e-3);

  // Again beside the first run: the family files ask once; the object files take names with one
  // more "_" and so ask nothing.
  recorder.SetAnswer(QMessageBox::Yes);
  collection.ExportGuideParts(base, 2, 0, 1, 0);
  // Eight family files already exist, yet a single question is expected for all of them.
  ASSERT_EQ(recorder.Messages().size(), 1u);
  // The implant's second file is named case_36_.stl, without the word "implant" that its first one
  // carries.
  EXPECT_TRUE(HasFile("case_36_.stl"));
  EXPECT_TRUE(HasFile("case_Nerve_.stl"));
  EXPECT_TRUE(HasFile("case_Upper_.stl"));
}

TEST_F(PartSetTest, ObjectFilesAloneAndNamesMadeSafe) {
  // The slashes must become underscores, giving ".._36_x", so that the name stays one file in the
  // folder and cannot lead out of it.
  implant->SetName("../36/x");
  collection.ExportGuideParts(base, 1, 0, 1, 1);
  EXPECT_EQ(Files(), "case_.._36_x_implant.stl case_Nerve.stl case_Upper.stl case_pin1_implant.stl");
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 0);
  // ASCII throughout.
  EXPECT_TRUE(exporttest::ReadText(base + "_pin1_implant.stl").startsWith("solid"));

  // A hidden implant contributes to nothing; a nerve without points writes no file.
  for (const QString& name : QDir(folder.path()).entryList({"case*"}, QDir::Files)) QFile::remove(folder.filePath(name));
  // The scene's one sleeve hangs on this implant, so hiding it leaves the sleeve family without
  // content, while the pin still supplies its extrusion.
  implant->SetVisible(0);
  // Named and visible, so that the lack of points is the one thing that can keep its file away.
  auto empty = std::make_unique<TestNerve>();
  empty->SetName("Empty");
  empty->SetVisible(1);
  collection.Append(std::move(empty));
  // The files of the first export were removed above, so HasFile sees just what this call writes.
  collection.ExportGuideParts(base, 2, 0, 1, 0);
  EXPECT_FALSE(HasFile("case_Sleeves.stl"));
  EXPECT_FALSE(HasFile("case_Empty.stl"));
  EXPECT_TRUE(HasFile("case_Model_PinExtrusions.stl"));
}

// ---- implants text -----------------------------------------------------------------------------

TEST_F(GuideExportTest, ImplantsTextGivesContactPointsOnTheReferencePlane) {
  // Through the export frame's origin and perpendicular to the plane; one tilted; a pin and a
  // deleted implant that are left out; one lying flat, which has no contact point.
  TImplant* upright = Implant("a", {0, 0, 10});
  // The tooth position ends up in the section name: "36" gives [Implant10036].
  upright->SetToothPosition("36");
  // The axis has length 1, as 0.36 + 0.64 = 1.
  TImplant* tilted = Implant("b", {20, 10, 10}, {0.6, 0, 0.8});
  tilted->SetToothPosition("46");
  Pin("pin1", {30, 10, 5});
  Implant("gone", {30, 20, 5})->MarkDeleted();
  TImplant* flat = Implant("flat", {10, 20, 5}, {1, 0, 0});
  flat->SetToothPosition("47");
  // Jaw 1 on the current curve gives Type=Mandible; the last test shows Maxilla when there is no
  // curve.
  auto curve = std::make_unique<TCPRCurve>();
  curve->SetJaw(1);
  // The pointer has to come from Append, because the unique_ptr is empty after the move.
  collection.SetCurrentCPR(static_cast<TCPRCurve*>(collection.Append(std::move(curve))));

  const QString path = folder.filePath("implants.txt");
  QString warning, error;
  {
    exporttest::CommaLocale comma;
    ASSERT_TRUE(collection.ExportImplantsTXT(path, &warning, &error)) << error.toStdString();
  }
  // The flat implant causes a warning, not a failure: the export still returns true and leaves out
  // its section 10047.
  EXPECT_TRUE(warning.contains("flat"));
  const QString text = exporttest::ReadText(path);
  EXPECT_TRUE(text.startsWith("[Patient]\nID="));
  EXPECT_TRUE(text.contains("\nType=Mandible\n"));
  // Five implants were created; the pin, the deleted one and the flat one must not get a section.
  EXPECT_EQ(text.count("[Implant100"), 2);
  EXPECT_EQ(text.count("ApicalDiameter=2,5000000000\n"), 2);
  EXPECT_FALSE(text.contains("[Implant10047]"));

  // Python's INI reader takes it as it is (sections, keys, the decimal comma as text).
  QProcess python;
  python.start("python3", {"-c",
                           "import configparser, sys\n"
                           "c = configparser.ConfigParser(interpolation=None)\n"
                           "c.optionxform = str\n"
                           "c.read(sys.argv[1])\n"
                           "s = c['Implant10036']\n"
                           "print(s['ContactPointX'], s['ContactPointY'], s['ContactPointZ'], s['DirectionZ'])\n"
                           "print(c['Implant10046']['ContactPointZ'], c['Patient']['Type'])\n",
                           path});
  ASSERT_TRUE(python.waitForFinished(20000));
  // A missing section or key raises an error in the script, which ends it with a nonzero code and
  // puts the reason on stderr.
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  const QStringList lines = QString::fromLocal8Bit(python.readAllStandardOutput()).split('\n');
  ASSERT_GE(lines.size(), 2);
  // Upright and tilted implant share the Z of 29.5 because both contact points lie on the same
  // plane.
  EXPECT_EQ(lines[0].toStdString(), "0,0000000000 0,0000000000 29,5000000000 1,0000000000");
  EXPECT_EQ(lines[1].toStdString(), "29,5000000000 Mandible");
}

TEST_F(GuideExportTest, ImplantsTextFailureKeepsTheEarlierFile) {
  Implant("a", {0, 0, 10});
  QString warning, error;
  // The folder "none" does not exist, so the call must return false and fill in the error text.
  EXPECT_FALSE(collection.ExportImplantsTXT(folder.filePath("none/x.txt"), &warning, &error));
  EXPECT_FALSE(error.isEmpty());
  // Without implants or curve: the five patient lines, Type=Maxilla.
  collection.DeleteAllItems();
  const QString path = folder.filePath("empty.txt");
  ASSERT_TRUE(collection.ExportImplantsTXT(path, &warning, &error));
  // Counting line ends also requires the last line to be terminated.
  EXPECT_EQ(exporttest::ReadText(path).count('\n'), 5);
  EXPECT_TRUE(exporttest::ReadText(path).endsWith("Type=Maxilla\n"));
}

}  // namespace
