// The implant object itself: a fresh object's state, the mesh file (STL and OFF, and files
// that must change nothing), the mesh that stands for the object in exports, the picked part and
// the selection colours.

#include "ImplantTestSupport.h"

#include "DataFolder.h"
#include "ResourcePaths.h"
#include "TCurveVTK.h"
#include "TObjectType.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vtkActor.h>
#include <vtkBoxWidget2.h>
#include <vtkMatrix4x4.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

namespace {

using implanttest::ExpectNear;
using implanttest::ImplantTest;
using implanttest::Origin;
using implanttest::Vec;

// The data folder of one test, so that converted files never meet another test's.
class ImplantObjectTest : public ImplantTest {
 protected:
  // Saves the variable's old value before overwriting it, because TearDown writes it back; tests
  // later in the same process would otherwise keep a path to a folder that has been deleted.
  void SetUp() override {
    ASSERT_TRUE(data.isValid());
    previous = qgetenv("VARNOLITH_DATA_DIR");
    // The environment holds bytes, so the path goes through QFile::encodeName to get the encoding
    // Qt uses for file names.
    qputenv("VARNOLITH_DATA_DIR", QFile::encodeName(data.path()));
  }
  void TearDown() override { qputenv("VARNOLITH_DATA_DIR", previous); }

  // Writes the bytes into the source folder and returns the full path. The QFile is local, so its
  // destructor closes and flushes it before the caller hands the path to the code under test. The
  // check is an EXPECT because a gtest ASSERT cannot be used in a function that returns a value.
  QString WriteFile(const QString& name, const QByteArray& bytes) {
    const QString path = source.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  // A closed box OFF of the side and height (millimetres) standing on z = 0.
  static QByteArray BoxOff(double side, double height) {
    const double s = side / 2;
    QByteArray text = "OFF\n8 12 0\n";
    // The bits of the index choose the corner: bit 0 the x side, bit 1 the y side, bit 2 bottom or
    // top. Index 5 (binary 101) is therefore (s, -s, height), corners 0 to 3 lie on z = 0 and 4 to
    // 7 on z = height.
    for (int i = 0; i < 8; ++i) {
      text += QByteArray::number(i & 1 ? s : -s) + "\t" + QByteArray::number(i & 2 ? s : -s) +
              "\t" + QByteArray::number(i & 4 ? height : 0.0) + "\n";
    }
    // Two triangles for each of the six sides, wound so that their normals point outwards. The
    // indices depend on the corner numbering of the loop above: 0 2 1 faces down, 4 5 6 faces up.
    text +=
        "3 0 2 1\n3 1 2 3\n3 4 5 6\n3 5 7 6\n3 0 1 4\n3 1 5 4\n"
        "3 2 6 3\n3 3 6 7\n3 0 4 2\n3 2 4 6\n3 1 3 5\n3 3 7 5\n";
    return text;
  }

  // Input files go into "source" and never into "data", so whatever turns up under the data
  // folder's "tmp/" was put there by the conversion. Both folders are deleted with the fixture.
  QTemporaryDir data;
  QTemporaryDir source;
  QByteArray previous;
  implanttest::OpenSettings settings;
};

// Runs the same checks with and without stored colours. The settings are written before the object
// is constructed, and the colours are read back with no further call in between.
TEST_F(ImplantObjectTest, AFreshObjectHasItsDefaults) {
  const struct {
    const char* name;
    bool set;
  } cases[] = {{"settings unset", false}, {"settings set", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the whole group first, so that the "unset" case really sees the built-in fallbacks
    // and not colours left behind by an earlier test.
    GlobalSettings()->remove("Implant");
    if (c.set) {
      WriteSettingInt("Implant", "Color_red", 10);
      WriteSettingInt("Implant", "Color_green", 20);
      WriteSettingInt("Implant", "Color_blue", 30);
      WriteSettingInt("Implant", "Abutment_Color_red", 1);
      WriteSettingInt("Implant", "Abutment_Color_green", 2);
      WriteSettingInt("Implant", "Abutment_Color_blue", 3);
    }
    TImplant implant;
    EXPECT_EQ(implant.GetType(), _IMPLANT);
    EXPECT_EQ(implant.GetModelName(), "Custom");
    EXPECT_EQ(implant.GetOpacity(), 100);
    EXPECT_EQ(implant.IsCenterlineVisible(), 1);
    EXPECT_EQ(implant.GetImplantType(), 0);
    EXPECT_EQ(implant.GetColor(), c.set ? QColor(10, 20, 30) : QColor(0, 255, 0));
    EXPECT_EQ(implant.GetAbutmentColor(), c.set ? QColor(1, 2, 3) : QColor(255, 170, 0));
    // These three parts keep the orange fallback in both cases: the stored abutment colour (1, 2,
    // 3) applies to the abutment alone.
    EXPECT_EQ(implant.GetPartColor(TImplant::kHealingCap), QColor(255, 170, 0));
    EXPECT_EQ(implant.GetPartColor(TImplant::kScanAbutment), QColor(255, 170, 0));
    EXPECT_EQ(implant.GetPartColor(TImplant::kSecondaryAbutment), QColor(255, 170, 0));
    // The analog has no colour of its own, which shows as an invalid QColor; callers must test
    // isValid() before using it.
    EXPECT_FALSE(implant.GetPartColor(TImplant::kAnalog).isValid());
    EXPECT_EQ(implant.GetImplantMesh(), nullptr);
    for (int slot = 0; slot < TImplant::kPartCount; ++slot) EXPECT_EQ(implant.GetPart(slot), nullptr);
    EXPECT_EQ(implant.GetMeshOpacity(), 0);
    EXPECT_EQ(implant.GetImplantDiameter(), 0);
    EXPECT_EQ(implant.GetImplantLength(), 0);
    EXPECT_TRUE(implant.GetRegistrationMatrix()->IsIdentity());
    EXPECT_TRUE(implant.GetRegistrationMatrixInverse()->IsIdentity());
    vtkNew<vtkActor> any;
    // Without any part, a foreign actor and a null pointer both give kPickNone.
    EXPECT_EQ(implant.GetPickedPart(any), TImplant::kPickNone);
    EXPECT_EQ(implant.GetPickedPart(nullptr), TImplant::kPickNone);
  }
}

// An OFF file, whatever the case of its suffix, becomes an STL file of its base name in the
// data folder's "tmp/" and is loaded from there; the platform stays where it was.
TEST_F(ImplantObjectTest, AnOffFileIsConvertedAndLoadedKeepingThePlatform) {
  // Also under a non-ASCII name, which must survive a C locale as well as a UTF-8 one.
  for (const char* name : {"box.off", "box.OFF", "kiefer-\xc3\xa4.Off"}) {
    SCOPED_TRACE(name);
    // box.off and box.OFF share the base name "box". A box.stl left over from the previous round
    // could push the next one to a numbered name, so each round starts without the folder, and the
    // conversion has to create it again.
    QDir(data.path()).removeRecursively();
    auto implant = Place({10, 10, 6}, {0, 0, 1}, 20);
    // The platform is read before the mesh is exchanged, as it is the point that has to stay fixed
    // while the length changes.
    Vec platform{};
    implant->GetPlatformPoint(platform.data());
    const QString file = QString::fromUtf8(name);
    const QString off = WriteFile(file, BoxOff(4, 6));  // 12 units high
    messages.Clear();
    ASSERT_EQ(implant->SetSTLFileName(off), 1);
    EXPECT_TRUE(messages.Messages().empty());
    const QString converted = AppDataFolder() + "tmp/" + QFileInfo(file).completeBaseName() + ".stl";
    EXPECT_EQ(implant->GetSTLFileName(), converted);
    EXPECT_TRUE(QFileInfo(converted).isFile());
    // The box is 6 mm high and one unit is 0.5 mm, hence 12.
    EXPECT_NEAR(implant->GetImplantMesh()->GetLength(), 12, 1e-5);
    Vec after{};
    implant->GetPlatformPoint(after.data());
    ExpectNear(after, platform, 1e-5);
    // The origin is the middle of the mesh, so with the platform fixed it lies half the new
    // length, 12 / 2 = 6 units, below the platform along the z axis. x and y do not change.
    ExpectNear(Origin(*implant), {10, 10, platform[2] - 6}, 1e-5);
  }
}

// The two boxes differ in height, 6 mm against 8 mm (12 against 16 units), so an overwritten first
// file would show in its length and not only in its name.
TEST_F(ImplantObjectTest, AnotherOffOfTheSameNameDoesNotOverwriteTheFirst) {
  auto first = Place({10, 10, 6}, {0, 0, 1});
  auto second = Place({30, 10, 6}, {0, 0, 1});
  QTemporaryDir other;
  ASSERT_EQ(first->SetSTLFileName(WriteFile("box.off", BoxOff(4, 6))), 1);
  const QString elsewhere = other.filePath("box.off");
  QFile file(elsewhere);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(BoxOff(2, 8));
  // Closed by hand because the QFile is still in scope when the path is loaded; bytes left in its
  // buffer would be missing from the file.
  file.close();
  ASSERT_EQ(second->SetSTLFileName(elsewhere), 1);
  EXPECT_EQ(first->GetSTLFileName(), AppDataFolder() + "tmp/box.stl");
  EXPECT_EQ(second->GetSTLFileName(), AppDataFolder() + "tmp/box_2.stl");
  // The first implant's file still holds its own mesh (a project would embed it).
  TImplantVTK probe(nullptr);
  QString error;
  // The file is read again from disk by a separate mesh. The first implant's own mesh is already
  // in memory and would not reveal that its file had been replaced.
  ASSERT_TRUE(probe.LoadSTL(first->GetSTLFileName(), &error));
  EXPECT_NEAR(probe.GetLength(), 12, 1e-5);
}

// Files that cannot be taken: 0, a message, and the object keeps its mesh and its name; a
// refused OFF leaves nothing in "tmp/" (no stand-in triangle).
TEST_F(ImplantObjectTest, AFileThatCannotBeTakenChangesNothing) {
  const QString good = source.filePath("good.stl");
  implanttest::WriteCylinderSTL(good, 2.0, 10.0);
  // An empty message means that the wording is not compared; the number of messages and the title
  // are checked for every case.
  const struct {
    const char* name;
    QString file;
    QString message;
  } cases[] = {
      {"missing STL", source.filePath("missing.stl"), ""},
      {"empty STL", WriteFile("empty.stl", ""), ""},
      {"missing OFF", source.filePath("missing.off"), ""},
      {"OFF with NaN",
       WriteFile("nan.off", "OFF\n3 1 0\n0 0 0\n1 nan 0\n0 1 0\n3 0 1 2\n"),
       "Invalid vertices coordinates."},
      {"OFF without faces", WriteFile("nothing.off", "OFF\n3 0 0\n0 0 0\n1 0 0\n0 1 0\n"), ""},
      {"OFF of another kind", WriteFile("colour.off", "COFF\n3 1 0\n0 0 0 1 1 1 1\n"), ""},
      {"OFF with a bad index", WriteFile("index.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 9\n"),
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Makes the later look into "tmp/" speak for this case alone.
    QDir(data.path()).removeRecursively();
    TImplant implant;
    ASSERT_EQ(implant.SetSTLFileName(good), 1);
    const Vec origin = {10, 10, 6}, axis = {0, 0, 1}, up = {1, 0, 0};
    // The mesh exists only once the object is placed. The name is therefore set first, and the
    // refusal below is tested on an object that already has a mesh to lose.
    implant.SetImplantOrientation(origin.data(), axis.data(), up.data());
    ASSERT_NE(implant.GetImplantMesh(), nullptr);
    messages.Clear();
    EXPECT_EQ(implant.SetSTLFileName(c.file), 0);
    // An ASSERT, since the following lines read element 0 and must not run on an empty list.
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].title, "Error");
    if (!c.message.isEmpty()) {
      EXPECT_EQ(messages.Messages()[0].text, c.message);
    }
    EXPECT_EQ(implant.GetSTLFileName(), good);
    // Still the good cylinder: 10 mm is 20 units.
    EXPECT_NEAR(implant.GetImplantMesh()->GetLength(), 20, 1e-6);
    ExpectNear(Origin(implant), origin, 1e-6);
    // The list is also empty when "tmp/" does not exist, so a refusal may leave an empty folder or
    // none at all.
    EXPECT_TRUE(QDir(AppDataFolder() + "tmp/").entryList(QDir::Files).isEmpty());

    // Before placement the name alone is kept the same way.
    TImplant unplaced;
    ASSERT_EQ(unplaced.SetSTLFileName(good), 1);
    // Only the OFF cases are tried here. Before placement an STL name is just stored, even if no
    // such file exists, as the display name test relies on; an OFF has to be read at once for the
    // conversion and can therefore be refused at once.
    if (QFileInfo(c.file).suffix().toUpper() == "OFF") {
      EXPECT_EQ(unplaced.SetSTLFileName(c.file), 0);
      EXPECT_EQ(unplaced.GetSTLFileName(), good);
    }
  }
}

TEST_F(ImplantObjectTest, TheExportMeshIsTheBodyBelowTheConnection) {
  const QString file = source.filePath("implant.stl");
  implanttest::WriteCylinderSTL(file, 2.0, 10.0);  // 20 x 4 units (radius 2 mm)
  TImplant implant;
  implant.SetSTLFileName(file);
  const Vec origin = {10, 10, 6}, axis = {0, 1, 0}, up = {1, 0, 0};
  implant.SetImplantOrientation(origin.data(), axis.data(), up.data());
  implant.SetImplantConnectionHeight(1.0);  // 2 units

  // Argument 0 asks for the shortened body. It is a separate mesh that belongs to no renderer, so
  // making it does not alter what the view shows.
  TImplantVTK* copy = implant.GetSTLExportObject(0);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, implant.GetImplantMesh());
  EXPECT_EQ(copy->GetRenderer(), nullptr);
  // VTK returns a pointer to the actor's own array, ordered xmin, xmax, ymin, ymax, zmin, zmax.
  // The whole implant spans y from 0 to 20 (origin 10, half length 10); with 2 units cut off at
  // the connection end, the copy spans 0 to 18 and its centre is at 9.
  const double* bounds = copy->GetActor()->GetBounds();
  // 18 long along y, centred 1 unit below the implant's centre, 4 units wide.
  EXPECT_NEAR(bounds[3] - bounds[2], 18, 1e-6);
  EXPECT_NEAR((bounds[2] + bounds[3]) / 2, 9, 1e-6);
  // Across the axis the copy spans the full diameter: a radius of 2 mm is 4 units, so 8. A
  // cylinder built from flat triangles can fall slightly short of that, which the wider tolerance
  // allows for.
  EXPECT_NEAR(bounds[1] - bounds[0], 8, 0.05);
  EXPECT_NEAR((bounds[0] + bounds[1]) / 2, 10, 1e-6);
  EXPECT_NEAR((bounds[4] + bounds[5]) / 2, 6, 1e-6);
  EXPECT_EQ(implant.GetSTLExportObject(0), copy);  // cached
  // Argument 1 gives the implant's own, uncut mesh.
  EXPECT_EQ(implant.GetSTLExportObject(1), implant.GetImplantMesh());

  // A moved implant exports where it stands now.
  const Vec moved = {20, 10, 6};
  implant.SetPosition(moved.data());
  // The export object is fetched again after the move; the cached copy must not answer with the
  // old position, where the x centre was 10.
  bounds = implant.GetSTLExportObject(0)->GetActor()->GetBounds();
  EXPECT_NEAR((bounds[0] + bounds[1]) / 2, 20, 1e-6);
  implant.ClearExportCopies();
  EXPECT_FALSE(implant.HasExportCopy());
}

TEST_F(ImplantObjectTest, ObjectsExportTheirOwnMesh) {
  const QString file = source.filePath("implant.stl");
  implanttest::WriteCylinderSTL(file, 2.0, 10.0);
  const QString pinFile = source.filePath("fixation_pin.stl");
  implanttest::WriteCylinderSTL(pinFile, 0.75, 20.0);
  // Three kinds of object that have no connection to cut off: one without a file, one with implant
  // type 1, and a pin known by its file name. For them the export is the displayed mesh itself and
  // no copy is made.
  const struct {
    const char* name;
    QString file;
    int implantType;
  } cases[] = {
      {"parametric implant", "", 0},
      {"surface object", file, 1},
      {"fixation pin", pinFile, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TImplant implant;
    implant.SetImplantType(c.implantType);
    if (!c.file.isEmpty()) implant.SetSTLFileName(c.file);
    const Vec origin = {10, 10, 6}, axis = {0, 0, 1}, up = {1, 0, 0};
    implant.SetImplantOrientation(origin.data(), axis.data(), up.data());
    EXPECT_EQ(implant.GetSTLExportObject(0), implant.GetImplantMesh());
    EXPECT_FALSE(implant.HasExportCopy());
  }
  // An object that was never placed has no mesh to export: the result is null and exactly one
  // message appears.
  TImplant unplaced;
  messages.Clear();
  EXPECT_EQ(unplaced.GetSTLExportObject(0), nullptr);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text,
            "Critical error! Please contact technical support. Error: implantHandle is NULL in "
            "GetSTLExportObject.");
}

TEST_F(ImplantObjectTest, ThePickedPartIsNamed) {
  const QString part = source.filePath("part.stl");
  implanttest::WriteCylinderSTL(part, 1.0, 2.0);
  auto implant = Place({10, 10, 6}, {0, 0, 1});
  // All four parts load the same file. The lookup must therefore tell them apart by actor, since
  // their geometry is identical.
  implant->SetAbutmentSTLFile(part);
  implant->SetScanAbutmentSTLFile(part);
  implant->SetSecondaryAbutmentSTLFile(part);
  implant->SetHealingCapSTLFile(part);
  implant->UpdateSleeve(1, 1);
  implant->UpdateGuidePart(1, 0, nullptr);
  // The sleeve and its shape both count as the sleeve, and the guide part is not pickable at all.
  // The healing cap's mesh comes from GetSecondaryScanAbutmentObject, although it is set through
  // SetHealingCapSTLFile.
  const struct {
    const char* name;
    const TPolyObjectVTK* mesh;
    int expected;
  } cases[] = {
      {"implant", implant->GetImplantMesh(), TImplant::kPickBody},
      {"abutment", implant->GetAbutmentObject(), TImplant::kPickAbutment},
      {"scan abutment", implant->GetScanAbutmentObject(), TImplant::kPickScanAbutment},
      {"secondary abutment", implant->GetSecondaryAbutmentObject(),
       TImplant::kPickSecondaryAbutment},
      {"sleeve", implant->GetSleeveObject(), TImplant::kPickSleeve},
      {"sleeve shape", implant->GetSleeveShapeObject(), TImplant::kPickSleeve},
      {"safety zone", implant->GetSafetyZoneObject(), TImplant::kPickSafetyZone},
      {"healing cap", implant->GetSecondaryScanAbutmentObject(), TImplant::kPickHealingCap},
      {"guide part", implant->GetGuideObject(), TImplant::kPickNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.mesh, nullptr);
    EXPECT_EQ(implant->GetPickedPart(c.mesh->GetActor()), c.expected);
    // The 3D view's lookup of the implant under the pointer names the same part.
    EXPECT_EQ(implant->FindPart(c.mesh->GetActor()), c.expected);
  }
}

TEST_F(ImplantObjectTest, SelectionShowsOnTheImplantButNotOnARegistrationScan) {
  const struct {
    const char* name;
    int subType;
    double selectedAmbient;
  } cases[] = {{"implant", 0, 0.3}, {"registration scan", _MESH_OBJECT, 0.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto implant = Place({10, 10, 6}, {0, 0, 1});
    implant->SetSubType(c.subType);
    // The property is fetched once and watched through all the state changes, so the test also
    // relies on the actor keeping the same property object.
    vtkProperty* look = implant->GetImplantMesh()->GetActor()->GetProperty();
    implant->SetSelected(1);
    EXPECT_EQ(implant->IsSelected(), 1);
    EXPECT_DOUBLE_EQ(look->GetAmbient(), c.selectedAmbient);
    implant->SetSelected(0);
    EXPECT_DOUBLE_EQ(look->GetAmbient(), 0.0);
    // Highlighting is tried after deselecting, which shows that it raises the ambient light by
    // itself and to the same value as selection.
    implant->SetHighlighted(1);
    EXPECT_DOUBLE_EQ(look->GetAmbient(), c.selectedAmbient);
    implant->SetHighlighted(0);
    // The shown colour stays the implant's own.
    EXPECT_TRUE(implanttest::SameColour(implant->GetImplantMesh()->GetColor(), implant->GetColor()));
  }
}

TEST_F(ImplantObjectTest, SettersKeepTheirValues) {
  auto implant = Place({10, 10, 6}, {0, 0, 1});
  // The four heights differ from each other, so a setter that wrote into another one's field would
  // be noticed.
  implant->SetImplantConnectionHeight(1.5);
  implant->SetAbutmentConnectionHeight(0.5);
  implant->SetModelAnalogConnectionHeight(2);
  implant->SetScanAbutmentConnectionHeight(0.25);
  EXPECT_DOUBLE_EQ(implant->GetImplantConnectionHeight(), 1.5);
  EXPECT_DOUBLE_EQ(implant->GetAbutmentConnectionHeight(), 0.5);
  EXPECT_DOUBLE_EQ(implant->GetModelAnalogConnectionHeight(), 2);
  EXPECT_DOUBLE_EQ(implant->GetScanAbutmentConnectionHeight(), 0.25);
  EXPECT_EQ(implant->IsModified(), 1);

  implant->SetMeshOpacity(40);
  EXPECT_EQ(implant->GetMeshOpacity(), 40);
  implant->SetCrossSectionFollow(1);
  EXPECT_EQ(implant->GetCrossSectionFollow(), 1);
  // An empty model name is not stored as such; it falls back to the default "Custom".
  implant->SetModelName("");
  EXPECT_EQ(implant->GetModelName(), "Custom");

  vtkNew<vtkMatrix4x4> shift;
  // Row 0, column 3 holds the translation along x.
  shift->SetElement(0, 3, 5);
  // A null inverse leaves the stored one alone. It is not derived from the first matrix, which
  // would have put -5 into the same element instead of leaving the identity.
  implant->SetRegistrationMatrices(shift, nullptr);
  EXPECT_EQ(implant->GetRegistrationMatrix()->GetElement(0, 3), 5);
  EXPECT_TRUE(implant->GetRegistrationMatrixInverse()->IsIdentity());

  // Report sizes: a missing first or last pair stores nothing.
  const double a[2] = {1, 2}, b[2] = {3, 4}, c[2] = {5, 6};
  const int ints[2] = {7, 8};
  messages.Clear();
  // One missing pointer refuses the whole call: the valid text is not stored either, and only the
  // complete call further down sets it.
  implant->SetImplantReportDims(nullptr, b, ints, "text", Qt::red, c);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].title, "Critical!");
  EXPECT_EQ(messages.Messages()[0].text,
            "Critical error! Please contact technical support. Error: pointer NULL in "
            "SetImplantReportDims.");
  EXPECT_TRUE(implant->GetReportText().isEmpty());
  implant->SetImplantReportDims(a, b, ints, "text", Qt::red, c);
  EXPECT_EQ(implant->GetReportText(), "text");
}

TEST_F(ImplantObjectTest, TheDisplayNameStartsAtTheFirstLetter) {
  // The folder is dropped first, then every leading character that is not a letter. Digits after
  // the first letter stay, as in "Implant 4.1.stl". In "0815.stl" the digits and the dot both go,
  // so only the suffix is left.
  const struct {
    const char* file;
    const char* shown;
  } cases[] = {
      {"", ""},
      {"a/b/Implant.stl", "Implant.stl"},
      {"a/b/12_3-Implant 4.1.stl", "Implant 4.1.stl"},
      {"a/b/0815.stl", "stl"},
      {"a/b/__x.stl", "x.stl"},
  };
  for (const auto& c : cases) {
    TImplant implant;
    implant.SetSTLFileName(c.file);  // not placed: the name alone is kept
    EXPECT_EQ(implant.GetSTLDisplayName(), c.shown) << c.file;
  }
}

// The installed pin mesh: a closed 20 mm pin, 2.5 mm wide at its collar, that the object takes
// for a fixation pin by its name.
TEST_F(ImplantObjectTest, TheInstalledFixationPinIsAClosedTwentyMillimetrePin) {
  const QString file = ResourceFolder() + "fixation_pin.stl";
  ASSERT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
  TImplant pin;
  // The subtype is set before the file and the placement, so it is already known when the mesh is
  // built.
  pin.SetSubType(_FIXATION_PIN);
  ASSERT_EQ(pin.SetSTLFileName(file), 1);
  const Vec origin = {10, 10, 6}, axis = {1, 0, 0}, up = {0, 1, 0};
  pin.SetImplantOrientation(origin.data(), axis.data(), up.data());
  TImplantVTK* mesh = pin.GetImplantMesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_FALSE(mesh->IsGeneric());
  EXPECT_TRUE(pin.IsFixationPin());
  EXPECT_NEAR(mesh->GetLength(), 40, 1e-4);       // 20 mm in 0.5 mm units
  // A width of 2.5 mm is a radius of 1.25 mm, which happens to be 2.5 again in units of 0.5 mm.
  EXPECT_NEAR(mesh->GetRadius(1), 2.5, 1e-4);     // the 2.5 mm collar
  EXPECT_TRUE(mesh->IsSurfaceClosed());
  ExpectNear(Origin(pin), origin, 1e-6);
}

TEST_F(ImplantObjectTest, AMatrixMovesTheImplantAndTheStoredPlacementBringsItBack) {
  auto implant = Place({10, 10, 6}, {0, 0, 1});
  // A quarter turn about x, then 5 units along x: the axis z goes to -y, the origin to
  // (15, -6, 10).
  vtkNew<vtkMatrix4x4> matrix;
  // The rows read x' = x + 5, y' = -z, z' = y. The origin (10, 10, 6) thus becomes (15, -6, 10),
  // and the axis, which takes the turn but not the shift, goes from (0, 0, 1) to (0, -1, 0).
  const double rows[4][4] = {{1, 0, 0, 5}, {0, 0, -1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) matrix->SetElement(r, c, rows[r][c]);
  }
  implant->ApplyMatrix(matrix);
  ExpectNear(Origin(*implant), {15, -6, 10}, 1e-9);
  ExpectNear(implanttest::Axis(*implant), {0, -1, 0}, 1e-9);
  Vec stored{};
  // ApplyMatrix updates the stored placement as well as the mesh; the restore at the end of the
  // test depends on it.
  implant->GetStoredOrigin(stored.data());
  ExpectNear(stored, {15, -6, 10}, 1e-9);

  // The registration matrix is the mesh's placement (the inverse was the identity).
  implant->UpdateRegistrationMatrix();
  vtkMatrix4x4* placement = implant->GetImplantMesh()->GetActor()->GetMatrix();
  vtkNew<vtkMatrix4x4> product;
  // The product must be the identity, which proves that the inverse was renewed together with the
  // matrix and not left at its old value.
  vtkMatrix4x4::Multiply4x4(implant->GetRegistrationMatrix(),
                            implant->GetRegistrationMatrixInverse(), product);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      EXPECT_NEAR(implant->GetRegistrationMatrix()->GetElement(r, c), placement->GetElement(r, c),
                  1e-9);
      EXPECT_NEAR(product->GetElement(r, c), r == c ? 1 : 0, 1e-9);
    }
  }

  const Vec elsewhere = {0, 0, 0}, tilted = {1, 0, 0}, up = {0, 0, 1};
  // Moves the implant away on purpose. A new orientation must not overwrite the stored placement,
  // otherwise there would be nothing to return to.
  implant->SetImplantOrientation(elsewhere.data(), tilted.data(), up.data());
  implant->RestoreStoredPlacement();
  ExpectNear(Origin(*implant), {15, -6, 10}, 1e-9);
  ExpectNear(implanttest::Axis(*implant), {0, -1, 0}, 1e-9);
}

}  // namespace

namespace {

// A box widget needs a render window with an interactor; the interactor is never started.
struct BoxScene {
  vtkNew<vtkRenderWindow> window;
  vtkNew<vtkRenderWindowInteractor> interactor;
  vtkNew<vtkRenderer> renderer;
  BoxScene() {
    // Rendering off screen keeps the test from opening a window.
    window->SetOffScreenRendering(1);
    window->AddRenderer(renderer);
    window->SetInteractor(interactor);
  }
};

}  // namespace

TEST_F(ImplantObjectTest, TheBoxWidgetGoesWithTheSelectionAndWithTheLock) {
  // Declared before the tooth so that it is destroyed after it: the renderer and the interactor
  // outlive the box widget that uses them.
  BoxScene scene;
  TImplant tooth(scene.renderer);
  tooth.SetName("tooth_11");
  tooth.SetType(_TOOTH);
  const Vec origin = {10, 10, 6}, axis = {0, 0, 1}, up = {1, 0, 0};
  tooth.SetImplantOrientation(origin.data(), axis.data(), up.data(), 20);
  vtkBoxWidget2* box = tooth.GetBoxWidget();
  ASSERT_NE(box, nullptr);

  // The box is switched on by hand, so the check after selecting only says that selection leaves
  // it on.
  box->EnabledOn();
  tooth.SetSelected(1);
  EXPECT_EQ(box->GetEnabled(), 1);
  tooth.SetSelected(0);
  EXPECT_EQ(box->GetEnabled(), 0) << "deselected: the handles go";

  // Deselecting has just switched the box off. Without turning it on again, the check after the
  // lock would pass without the lock doing anything.
  box->EnabledOn();
  tooth.SetEnabled(1);
  EXPECT_EQ(box->GetEnabled(), 1);
  tooth.SetEnabled(0);
  EXPECT_EQ(box->GetEnabled(), 0) << "locked: the box cannot move it";
}
