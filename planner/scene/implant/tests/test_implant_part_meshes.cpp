// The five parts of an implant that come from library files: who gets them, where they sit, what
// an empty file does, and the colour and opacity accessors of each.

#include "ImplantTestSupport.h"

#include "../../../views/meshes/tests/ImplantMeshTestFiles.h"
#include "TObjectType.h"

#include <vtkPointData.h>
#include <vtkPolyDataMapper.h>

#include <functional>

namespace {

using implanttest::ExpectNear;
using implanttest::ImplantTest;
using implanttest::Position;
using implanttest::Vec;

// One file part's accessors, so that a table walks all five.
struct PartAccess {
  // Label for SCOPED_TRACE, so a failure inside a loop over the parts says which part it belongs
  // to.
  const char* name;
  // Index for the generic GetPart, GetPartSTLFile and GetPartColor, which lets a test compare them
  // with the part's own accessors.
  int slot;
  // An empty string removes the part; a path is stored even when the object can't have the part.
  std::function<void(TImplant&, const QString&)> setFile;
  std::function<void(TImplant&, const QColor&)> setColour;
  std::function<void(TImplant&, int, QObject*)> setOpacity;
  // Answers 0 while the part has no mesh, so 0 alone doesn't tell a missing part from a
  // transparent one.
  std::function<int(const TImplant&)> opacity;
  // Null while the part has no mesh. The analogue is read through GetPart in a lambda, the other
  // four through a getter of their own.
  std::function<TPolyObjectVTK*(const TImplant&)> object;
};

// The table is built on the first call and shared by all tests, so it holds only accessors and no
// state of an implant.
const std::vector<PartAccess>& Parts() {
  static const std::vector<PartAccess> parts = {
      {"abutment", TImplant::kAbutment, &TImplant::SetAbutmentSTLFile,
       &TImplant::SetAbutmentColor, &TImplant::SetAbutmentOpacity,
       &TImplant::GetAbutmentOpacity, &TImplant::GetAbutmentObject},
      {"scan abutment", TImplant::kScanAbutment, &TImplant::SetScanAbutmentSTLFile,
       &TImplant::SetScanAbutmentColor, &TImplant::SetScanAbutmentOpacity,
       &TImplant::GetScanAbutmentOpacity, &TImplant::GetScanAbutmentObject},
      {"secondary abutment", TImplant::kSecondaryAbutment, &TImplant::SetSecondaryAbutmentSTLFile,
       &TImplant::SetSecondaryAbutmentColor, &TImplant::SetSecondaryAbutmentOpacity,
       &TImplant::GetSecondaryAbutmentOpacity, &TImplant::GetSecondaryAbutmentObject},
      {"healing cap", TImplant::kHealingCap, &TImplant::SetHealingCapSTLFile,
       &TImplant::SetHealingCapColor, &TImplant::SetHealingCapOpacity,
       &TImplant::GetHealingCapOpacity, &TImplant::GetSecondaryScanAbutmentObject},
      {"model analogue", TImplant::kAnalog, &TImplant::SetAnalogSTLFile,
       &TImplant::SetAnalogColor, &TImplant::SetAnalogOpacity, &TImplant::GetAnalogOpacity,
       [](const TImplant& i) { return i.GetPart(TImplant::kAnalog); }},
  };
  return parts;
}

class ImplantPartMeshesTest : public ImplantTest {
 protected:
  void SetUp() override {
    // A fatal failure here makes googletest skip the test body, so no test runs without its files.
    ASSERT_TRUE(folder.isValid());
    partFile = folder.filePath("part.stl");
    // The last argument is half the length: 4.0 gives the 8 that the tests read back as mesh
    // length and abutment height.
    implanttest::WriteCylinderSTL(partFile, 1.5, 4.0);  // 8 units long
    pinFile = folder.filePath("fixation_pin.stl");
    // The pin case below passes implant type 0, the same as the unplaced object, so this file
    // alone has to make the object a pin.
    implanttest::WriteCylinderSTL(pinFile, 0.75, 20.0);
  }
  // Each test gets its own folder, removed with the fixture, so the paths are valid only while the
  // test runs.
  QTemporaryDir folder;
  QString partFile;
  QString pinFile;
};

TEST_F(ImplantPartMeshesTest, EveryPartIsBuiltColouredAndMovedWithTheImplant) {
  for (const PartAccess& part : Parts()) {
    SCOPED_TRACE(part.name);
    // A fresh implant for each part, so that nothing set on one part can affect the checks of the
    // next.
    auto implant = Place({10, 10, 6}, {0, 0, 1}, 20);
    EXPECT_EQ(part.opacity(*implant), 0);
    part.setFile(*implant, partFile);
    TPolyObjectVTK* mesh = part.object(*implant);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(implant->GetPart(part.slot), mesh);
    EXPECT_EQ(implant->GetPartSTLFile(part.slot), partFile);
    // Kept in the file's own coordinates and placed on the implant axis.
    EXPECT_NEAR(static_cast<TImplantVTK*>(mesh)->GetLength(), 8, 1e-6);
    Vec platform{};
    implant->GetPlatformPoint(platform.data());
    const Vec before = Position(mesh);
    // The axis runs along z, so every point on it shares the platform's x and y. The part's z is
    // left unchecked because it may sit at any height on the axis.
    EXPECT_NEAR(before[0], platform[0], 1e-6);
    EXPECT_NEAR(before[1], platform[1], 1e-6);

    part.setColour(*implant, QColor(10, 200, 30));
    EXPECT_EQ(implant->GetPartColor(part.slot), QColor(10, 200, 30));
    // The colour has to arrive in two places: the slot's stored colour and the mesh that is drawn.
    EXPECT_TRUE(implanttest::SameColour(mesh->GetColor(), QColor(10, 200, 30)));
    part.setOpacity(*implant, 35, nullptr);
    EXPECT_EQ(part.opacity(*implant), 35);
    EXPECT_EQ(mesh->GetOpacityPercent(), 35);

    // Moving the implant moves the part as it is: not rebuilt, the same distance on the axis.
    const Vec moved = {20, 5, 6};
    // From (10, 10, 6) to (20, 5, 6) is a shift of (10, -5, 0) with the axis unchanged, so the
    // part must shift by exactly that.
    implant->SetPosition(moved.data());
    EXPECT_EQ(part.object(*implant), mesh);
    ExpectNear(Position(mesh), {before[0] + 10, before[1] - 5, before[2]}, 1e-6);

    // An empty file deletes the part.
    part.setFile(*implant, QString());
    EXPECT_EQ(part.object(*implant), nullptr);
    EXPECT_EQ(part.opacity(*implant), 0);
  }
}

// A part file of two separate regions: only the abutment shows them in two colours, and only
// the abutment takes the object's position lock.
TEST_F(ImplantPartMeshesTest, OnlyTheAbutmentColoursTwoRegionsAndFollowsTheLock) {
  const QString twoRegions = implantmeshtest::WriteStl(implantmeshtest::SeparateBoxes(2),
                                                       folder.filePath("two_regions.stl"));
  for (const PartAccess& part : Parts()) {
    SCOPED_TRACE(part.name);
    auto implant = Place({10, 10, 6}, {0, 0, 1}, 20);
    // Locked before the file is set, so the part has to take over the lock when it is built.
    implant->SetLockPosition(1);
    part.setFile(*implant, twoRegions);
    auto* mesh = static_cast<TImplantVTK*>(part.object(*implant));
    ASSERT_NE(mesh, nullptr);
    const bool abutment = part.slot == TImplant::kAbutment;
    EXPECT_EQ(mesh->GetPolyData()->GetPointData()->GetArray("RegionId") != nullptr, abutment);
    // With scalar visibility on, the mapper colours by the data array instead of the actor's
    // single colour, which is what makes two regions distinguishable.
    EXPECT_EQ(mesh->GetMapper()->GetScalarVisibility() != 0, abutment);
    EXPECT_EQ(mesh->lockPosition, abutment);
  }
  // Without the object's lock the abutment is not locked either.
  auto implant = Place({10, 10, 6}, {0, 0, 1}, 20);
  implant->SetAbutmentSTLFile(twoRegions);
  ASSERT_NE(implant->GetAbutmentObject(), nullptr);
  EXPECT_FALSE(static_cast<TImplantVTK*>(implant->GetAbutmentObject())->lockPosition);
}

TEST_F(ImplantPartMeshesTest, AnEmptyAbutmentFileClearsTheAngleAndAFileRebuildsIt) {
  auto implant = Place({10, 10, 6}, {0, 0, 1}, 20);
  implant->SetAbutmentSTLFile(partFile);
  EXPECT_NEAR(implant->GetAbutmentHeight(), 8, 1e-6);  // the mesh's length
  // A copy taken before the angle is set. It outlives the deleted mesh and is the untilted
  // position that the reload must reproduce.
  const Vec at = Position(implant->GetAbutmentObject());
  implant->SetAbutmentAngle(15);
  EXPECT_EQ(implant->GetAbutmentAngle(), 15);
  implant->SetAbutmentSTLFile("");
  EXPECT_EQ(implant->GetAbutmentObject(), nullptr);
  // The angle goes with the part; were the 15 degrees kept, the next file could come back tilted.
  EXPECT_EQ(implant->GetAbutmentAngle(), 0);
  implant->SetAbutmentSTLFile(partFile);
  ASSERT_NE(implant->GetAbutmentObject(), nullptr);
  ExpectNear(Position(implant->GetAbutmentObject()), at, 1e-6);
}

// No file part for a fixation pin, a surface object or an object not yet placed, whatever files
// are stored; their accessors answer 0.
TEST_F(ImplantPartMeshesTest, PinsSurfacesAndUnplacedObjectsGetNoParts) {
  const struct {
    const char* name;
    QString meshFile;
    // Set before the mesh file and the placement; 1 makes the same cylinder file a surface object.
    int implantType;
    bool place;
  } cases[] = {
      {"fixation pin", pinFile, 0, true},
      {"surface object", partFile, 1, true},
      {"not placed", "", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TImplant object;
    object.SetImplantType(c.implantType);
    if (!c.meshFile.isEmpty()) object.SetSTLFileName(c.meshFile);
    if (c.place) {
      const Vec origin = {10, 10, 6}, axis = {0, 0, 1}, up = {1, 0, 0};
      object.SetImplantOrientation(origin.data(), axis.data(), up.data());
      // Shows that the object's own mesh was built, so missing parts below come from the kind of
      // object and not from a failed placement.
      ASSERT_NE(object.GetImplantMesh(), nullptr);
    }
    for (const PartAccess& part : Parts()) {
      SCOPED_TRACE(part.name);
      part.setFile(object, partFile);
      EXPECT_EQ(part.object(object), nullptr);
      EXPECT_EQ(object.GetPartSTLFile(part.slot), partFile);  // kept for a later placement
      // With no mesh to carry it, the 50 is not reported back.
      part.setOpacity(object, 50, nullptr);
      EXPECT_EQ(part.opacity(object), 0);
    }
    EXPECT_EQ(object.IsAbutmentVisible(), 0);
    EXPECT_EQ(object.GetSleeveShapeOpacity(), 0);
  }
}

TEST_F(ImplantPartMeshesTest, MeshOpacityReachesTheImplantAndItsFileParts) {
  auto implant = Place({10, 10, 6}, {0, 0, 1}, 20);
  // All five parts sit on one implant here, so a single SetMeshOpacity call has to reach each of
  // them.
  for (const PartAccess& part : Parts()) part.setFile(*implant, partFile);
  implant->SetMeshOpacity(30);
  EXPECT_EQ(implant->GetMeshOpacity(), 30);
  for (const PartAccess& part : Parts()) {
    // The abutment keeps its own opacity.
    EXPECT_EQ(part.opacity(*implant), part.slot == TImplant::kAbutment ? 100 : 30) << part.name;
  }
  implant->DeleteHealingCap();
  EXPECT_EQ(implant->GetSecondaryScanAbutmentObject(), nullptr);
}

TEST_F(ImplantPartMeshesTest, HidingTheImplantHidesItsMeshAndZoneOnly) {
  auto implant = Place({10, 10, 6}, {0, 0, 1}, 20);
  implant->SetAbutmentSTLFile(partFile);
  // Creates the sleeve, which the visibility check below dereferences.
  implant->UpdateSleeve(1, 1);
  implant->SetVisible(0);
  EXPECT_EQ(implant->GetImplantMesh()->IsVisible(), 0);
  EXPECT_EQ(implant->GetSafetyZoneObject()->IsVisible(), 0);
  EXPECT_EQ(implant->IsAbutmentVisible(), 1);
  EXPECT_EQ(implant->GetSleeveObject()->IsVisible(), 1);
  // The abutment has its own switch, which works while the implant itself is hidden.
  implant->SetAbutmentVisible(0);
  EXPECT_EQ(implant->IsAbutmentVisible(), 0);
}

}  // namespace
