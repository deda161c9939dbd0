// The implant's project keys: a parametric and a file implant written and read back, stores with
// keys missing or damaged, stored file names that try to leave the extraction folder, and a
// mesh file that cannot be extracted.

#include "CXml.h"
#include "DataFolder.h"
#include "ImplantTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>
#include <stdexcept>

namespace {

using implanttest::Axis;
using implanttest::ExpectNear;
using implanttest::ImplantTest;
using implanttest::Origin;
using implanttest::Vec;

// The tests put an implant's keys into a CXml store under one prefix and check what a second
// TImplant makes of them. A live implant is saved first where the round trip matters, and keys are
// set by hand where the store has to hold something unusual. Embedded meshes are extracted to
// tmp/decs/ below AppDataFolder(), outside the temporary source folders, so a test that extracts
// files removes the copies itself.
const QString kPrefix = "OBJ::";

class ImplantPersistenceTest : public ImplantTest {
 protected:
  // Written by `implant`, read into a fresh implant.
  std::unique_ptr<TImplant> RoundTrip(TImplant& implant) {
    // Saves into the fixture's store and not a local one, so a test can still look at the written
    // keys after the call.
    implant.SaveToXML(&store, kPrefix);
    auto loaded = std::make_unique<TImplant>();
    loaded->LoadFromXML(&store, kPrefix);
    return loaded;
  }
  // GoogleTest builds a new fixture object for each test, so the store starts empty whatever ran
  // before.
  CXml store;
};

TEST_F(ImplantPersistenceTest, AParametricImplantComesBackAsItWas) {
  // The axis has unit length (0.36 + 0.64 = 1) and is perpendicular to the up vector. The length
  // of 24 is in model units of 0.5 mm, hence the 12 mm expected after loading.
  auto implant = Place({10, 12, 6}, {0, 0.6, 0.8}, 24, {1, 0, 0});
  implant->SetGenericDiameter(3.5);
  implant->SetName("Implant 3");
  implant->SetColor(QColor(12, 34, 56));
  implant->SetToothPosition("36");
  implant->SetToothNumber(36);
  implant->SetModelName("Line");
  implant->SetManufacturerName("Maker");
  implant->SetOriginalName("3.5 x 12mm");
  implant->SetNamed(true);
  implant->SetSleeveName("S1");
  implant->SetModelToolName("M1");
  implant->SetSameManufacturerImplants({"3.5 x 10mm|a.stl", "3.5 x 12mm|b.stl"});
  implant->SetDrillLength(70, 0);
  implant->RotateAboutAxis(30);
  implant->UpdateDirections();
  Vec first{}, second{}, tangent{};
  // Read after the turn by 30, so the comparison with the loaded directions covers the rotation as
  // well as the axis.
  implant->GetDirections(first.data(), second.data(), tangent.data());

  auto loaded = RoundTrip(*implant);
  ASSERT_NE(loaded->GetImplantMesh(), nullptr);
  EXPECT_EQ(loaded->GetName(), "Implant 3");
  ExpectNear(Origin(*loaded), {10, 12, 6});
  Vec loadedFirst{}, loadedSecond{}, loadedTangent{};
  loaded->GetDirections(loadedFirst.data(), loadedSecond.data(), loadedTangent.data());
  ExpectNear(loadedFirst, first, 1e-9);
  ExpectNear(loadedSecond, second, 1e-9);
  EXPECT_DOUBLE_EQ(loaded->GetRotation(), 30);
  EXPECT_NEAR(loaded->GetImplantLength(), 12, 1e-9);
  EXPECT_NEAR(loaded->GetImplantDiameter(), 3.5, 1e-9);
  EXPECT_EQ(loaded->GetImplantColor(), QColor(12, 34, 56));
  EXPECT_EQ(loaded->GetToothPosition(), "36");
  EXPECT_EQ(loaded->GetToothNumber(), 36);
  EXPECT_EQ(loaded->GetModelName(), "Line");
  EXPECT_EQ(loaded->GetManufacturerName(), "Maker");
  EXPECT_EQ(loaded->GetOriginalName(), "3.5 x 12mm");
  EXPECT_TRUE(loaded->IsNamed());
  EXPECT_EQ(loaded->GetSleeveName(), "S1");
  EXPECT_EQ(loaded->GetModelToolName(), "M1");
  // The entries contain spaces and a bar, so they compare equal only if the stored form keeps
  // both.
  EXPECT_EQ(loaded->GetSameManufacturerImplants(), implant->GetSameManufacturerImplants());
  EXPECT_DOUBLE_EQ(loaded->GetDrillLength(), 70);
  EXPECT_EQ(loaded->GetImplantType(), 0);
  EXPECT_TRUE(loaded->GetSTLFileName().isEmpty());
  EXPECT_NE(loaded->GetSecurityZoneObject(), nullptr);
  Vec stored{};
  loaded->GetStoredOrigin(stored.data());
  ExpectNear(stored, {10, 12, 6});
  // Reading the keys does not count as an edit.
  EXPECT_EQ(loaded->IsModified(), 0);
  // The key is left out altogether for a parametric implant, not written with an empty value.
  EXPECT_FALSE(store.HasTag(kPrefix + "STLFileName"));
}

TEST_F(ImplantPersistenceTest, AFileImplantAndItsPartsAreEmbeddedAndExtracted) {
  QTemporaryDir folder;
  const QString meshFile = folder.filePath("implant source.stl");
  const QString capFile = folder.filePath("cap.stl");
  implanttest::WriteCylinderSTL(meshFile, 2.0, 10.0);
  implanttest::WriteCylinderSTL(capFile, 2.5, 3.0);

  TImplant implant;
  implant.SetName("Implant 1");
  implant.SetOriginalName("4.1 x 10mm");
  implant.SetToothPosition("36");
  implant.SetSTLFileName(meshFile);
  const Vec origin = {10, 10, 6}, axis = {0, 0, 1}, up = {1, 0, 0};
  implant.SetImplantOrientation(origin.data(), axis.data(), up.data());
  implant.SetPartSTLFile(TImplant::kHealingCap, capFile);
  // Checked before the save, so that a cap lacking after the load cannot come from the setup.
  ASSERT_NE(implant.GetPart(TImplant::kHealingCap), nullptr);

  implant.SaveToXML(&store, kPrefix);
  // Outside a collection the index part of the composed name is -1.
  QString stored;
  store.GetStringData(kPrefix + "STLFileName", stored);
  // Built from the original name, the tooth position and the name, with spaces turned into
  // underscores: "4.1_x_10mm" + "36" + "Implant_1" + "-1". The source file's own name plays no
  // part.
  EXPECT_EQ(stored, "4.1_x_10mm36Implant_1-1.stl");

  TImplant loaded;
  loaded.LoadFromXML(&store, kPrefix);
  const QString extracted = AppDataFolder() + "tmp/decs/" + stored;
  EXPECT_EQ(loaded.GetSTLFileName(), extracted);
  EXPECT_TRUE(QFileInfo::exists(extracted));
  ExpectNear(Origin(loaded), origin, 1e-6);
  // The 10 mm cylinder measures 20 model units.
  EXPECT_NEAR(loaded.GetImplantMesh()->GetLength(), 20, 1e-6);
  EXPECT_NEAR(loaded.GetImplantLength(), 10, 1e-9);  // from the size name
  ASSERT_NE(loaded.GetPart(TImplant::kHealingCap), nullptr);
  // A part keeps its source file name and gains "dec" at the end, while the main mesh keeps a
  // plain .stl name.
  EXPECT_EQ(loaded.GetPartSTLFile(TImplant::kHealingCap), AppDataFolder() + "tmp/decs/cap.stldec");
  EXPECT_EQ(loaded.IsHealingCapVisible(), 1);
  // A copy left behind could satisfy the exists check of a later run even if nothing was extracted
  // then.
  QFile::remove(extracted);
  QFile::remove(AppDataFolder() + "tmp/decs/cap.stldec");
}

TEST_F(ImplantPersistenceTest, MissingOrDamagedKeysLoadSafely) {
  // Base keys only: an implant without mesh.
  {
    TImplant unplaced;
    unplaced.SetName("Empty");
    unplaced.SaveToXML(&store, kPrefix);
    // ORIGIN decides whether a mesh is placed: without it, or with an unreadable one as in the
    // last block, the loaded implant has none.
    EXPECT_FALSE(store.HasTag(kPrefix + "ORIGIN"));
    TImplant loaded;
    loaded.LoadFromXML(&store, kPrefix);
    EXPECT_EQ(loaded.GetName(), "Empty");
    EXPECT_EQ(loaded.GetImplantMesh(), nullptr);
    EXPECT_EQ(loaded.GetModelName(), "");
  }
  // Only an origin: the defaults place a parametric implant along +z.
  {
    CXml partial;
    const double origin[3] = {3, 4, 5};
    partial.SetDoubleArrayData(kPrefix + "ORIGIN", origin, 3);
    // Two numbers out of three drop the whole value: the axis becomes the default (0, 0, 1) and
    // takes nothing from the 1 and 2.
    partial.SetStringData(kPrefix + "NORMAL", "1 2");  // too few numbers
    TImplant loaded;
    loaded.LoadFromXML(&partial, kPrefix);
    ASSERT_NE(loaded.GetImplantMesh(), nullptr);
    ExpectNear(Origin(loaded), {3, 4, 5});
    ExpectNear(Axis(loaded), {0, 0, 1});
    EXPECT_EQ(loaded.GetImplantType(), 0);
  }
  // Values that are not numbers count as missing.
  {
    CXml damaged;
    // Number parsers commonly accept "nan" and "inf", so a value has to be finite as well as
    // readable. One bad number of the three discards the whole origin.
    damaged.SetStringData(kPrefix + "ORIGIN", "nan 1 2");
    damaged.SetStringData(kPrefix + "ROTATION", "inf");
    TImplant loaded;
    loaded.LoadFromXML(&damaged, kPrefix);
    EXPECT_EQ(loaded.GetImplantMesh(), nullptr);
  }
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ImplantPersistenceTest, StoredFileNamesCannotLeaveTheExtractionFolder) {
  QTemporaryDir folder;
  const QString meshFile = folder.filePath("m.stl");
  implanttest::WriteCylinderSTL(meshFile, 2.0, 10.0);
  // The file's content and its name are separate keys, so a valid mesh can be paired with any
  // name.
  store.SetFileData(kPrefix + "STLFile", meshFile);
  store.SetStringData(kPrefix + "STLFileName", "../../outside.stl");
  const double origin[3] = {10, 10, 6};
  store.SetDoubleArrayData(kPrefix + "ORIGIN", origin, 3);

  TImplant loaded;
  loaded.LoadFromXML(&store, kPrefix);
  // Only the last part of the stored name is used, and the load carries on with it instead of
  // failing.
  const QString inside = AppDataFolder() + "tmp/decs/outside.stl";
  EXPECT_EQ(loaded.GetSTLFileName(), inside);
  EXPECT_TRUE(QFileInfo::exists(inside));
  EXPECT_FALSE(QFileInfo::exists(QDir(AppDataFolder()).absoluteFilePath("../outside.stl")));
  QFile::remove(inside);
}

TEST_F(ImplantPersistenceTest, AMeshFileThatCannotBeExtractedFailsTheLoad) {
  // The name is stored without an STLFile record, so there is no content to extract.
  store.SetStringData(kPrefix + "STLFileName", "gone.stl");
  const double origin[3] = {10, 10, 6};
  // An origin alone would place a parametric implant. With a mesh file named as well, the load
  // must throw and not put such an implant in its place.
  store.SetDoubleArrayData(kPrefix + "ORIGIN", origin, 3);
  TImplant loaded;
  EXPECT_THROW(loaded.LoadFromXML(&store, kPrefix), std::runtime_error);
  EXPECT_EQ(CountMessages("Error loading object " + AppDataFolder() + "tmp/decs/gone.stl"), 1);
  // After the failure the object does not keep the name of a file that was never extracted.
  EXPECT_TRUE(loaded.GetSTLFileName().isEmpty());
}

}  // namespace
