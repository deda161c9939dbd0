// The two ways the planner window reaches the implant library, a new implant's creation and a
// placed implant's edit, remember the same choice under the same keys: the names, which replace
// the file names, the scan abutment's file when it has no name, and nothing for a part not chosen
// or a cancelled run; a placed implant keeps every part's names through an unchanged edit and a
// save and reopening.

#include "CXml.h"
#include "CylinderStlFile.h"
#include "GlobalSettings.h"
#include "MessageSink.h"
#include "PlannerHost.h"
#include "TImplant.h"
#include "ImplantLibraryRun.h"
#include "TImplantLibraryEditing.h"
#include "TItem3DCollection.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTemporaryDir>


namespace {

// The order matters: Remembered() returns the values in this order, and the expected lists in the
// cases are compared with it position by position.
const char* const kKeys[] = {"LastImplantSelected", "LastAbutmentSelected", "LastScanAbutmentSelected"};

void WriteCylinder(const QString& file) { vltest::WriteCylinderStl(file, 2, 10); }

// Runs a real planner window with the library dialog replaced by a function that returns `answer`,
// so a test sets `answer` first and then calls the creation or edit command.
class LibraryChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    // Messages are answered with OK here instead of being shown, and the sink that was there
    // before is kept for TearDown to put back.
    previousSink = vl::SetMessageSink([](const vl::MessageRequest&) { return int(QMessageBox::Ok); });
    host = std::make_unique<vltest::PlannerHost>(vltest::RampPlannerHost());
    ASSERT_EQ(host->Create(), 1);
    // The lambda reads `answer` when it is called, so a test can change the answer between runs
    // without installing the runner again.
    SetImplantLibraryRunner([this](const TImplantParameters&) { return answer; });
    items = frmmainform->GetItem3DCollection();
    WriteCylinder(folder.filePath("implant.stl"));
  }
  // Settings, runner and sink outlive the fixture, so each is put back here. The runner and its
  // captured `this` must be gone before the fixture is destroyed.
  void TearDown() override {
    for (const char* key : kKeys) WriteSettingString("Implant", key, "");
    WriteSettingInt("Implant", "OpenSTLLibrary", 0);
    delete frmmainform;
    SetImplantLibraryRunner({});
    vl::SetMessageSink(previousSink);
  }
  // A marker text instead of an empty one: a key that was left alone still reads "before", while a
  // key overwritten with an empty name would read "".
  static void Forget() {
    for (const char* key : kKeys) WriteSettingString("Implant", key, "before");
  }
  static QStringList Remembered() {
    QStringList values;
    for (const char* key : kKeys) values << ReadSettingString("Implant", key, "?");
    return values;
  }

  std::unique_ptr<vltest::PlannerHost> host;
  vl::MessageSink previousSink;
  // A default-constructed value has an empty implantName and stands for a cancelled run.
  TImplantParameters answer;
  QTemporaryDir folder;
  TItem3DCollection* items = nullptr;
};

TEST_F(LibraryChoice, CreationAndEditRememberTheSameKeys) {
  const QString file = folder.filePath("implant.stl");
  struct Case {
    const char* what;
    QString entry, implantFile, abutment, abutmentFile, scan, scanFile;
    QStringList remembered;
  };
  // In the second case the abutment is empty, so its key stays "before", while the scan abutment
  // has only a file, so its key takes "scan_b.stl". In the first case both name and file are given
  // and the name is the one kept.
  const Case cases[] = {
      {"names win over files", "4.1 x 10mm", file, "Straight", "straight.stl", "Scan A", "scan_a.stl",
       {"4.1 x 10mm", "Straight", "Scan A"}},
      {"a scan abutment without name", "3.5 x 8mm", file, "", "", "", "scan_b.stl",
       {"3.5 x 8mm", "before", "scan_b.stl"}},
      {"a parametric size: no files", "4.0 x 12mm", "", "", "", "", "", {"4.0 x 12mm", "before", "before"}},
      {"cancelled", "", "", "", "", "", "", {"before", "before", "before"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Start from defaults so that no field of the previous case reaches this one.
    answer = TImplantParameters();
    answer.implantName = c.entry;
    answer.implantFile = c.implantFile;
    answer.abutmentSize = c.abutment;
    answer.abutmentFile = c.abutmentFile;
    answer.scanAbutment = c.scan;
    answer.scanAbutment = c.scan;
    answer.scanAbutmentFile = c.scanFile;

    Forget();
    // Set again for every case, because a completed choice puts the setting back to 0 and creation
    // would then not ask the library.
    WriteSettingInt("Implant", "OpenSTLLibrary", 1);
    TImplant* created = frmmainform->SetImplantFromLibrary("30");
    // Only the cancelled case has an empty entry, and only there must creation return null.
    EXPECT_EQ(created != nullptr, !c.entry.isEmpty());
    const QStringList byCreation = Remembered();

    // Reset again, otherwise the edit could pass on values the creation had written.
    Forget();
    // The edit gets its own implant, made without the library, so it can also be tested in the
    // cancelled case, where creation returns none.
    TImplant* placed = items->CreateImplant(0, false);
    ASSERT_NE(placed, nullptr);
    const double origin[3] = {20, 20, 12}, axis[3] = {0, 0, 1};
    placed->SetImplantOrientation(origin, axis, nullptr, 20);
    frmmainform->EditImplantFromLibrary(placed);
    const QStringList byEdit = Remembered();

    // This ties creation to the expected values; the next check then holds the edit to the same
    // result.
    EXPECT_EQ(byCreation, c.remembered);
    EXPECT_EQ(byEdit, byCreation);
  }
}

// Each part's names as the library answers them, and where a placed implant keeps them.
struct KeptName {
  const char* what;
  // Pointers to members let one loop compare every name: `answer.*answered` is read as a field,
  // `(implant.*kept)()` is called as a getter.
  QString TImplantParameters::*answered;
  QString (TImplant::*kept)() const;
};
// The two sides use different words: the answer's abutmentName is the implant's abutment model
// name, and its abutmentSize is what GetAbutmentName returns.
const KeptName kKeptNames[] = {
    {"abutment company", &TImplantParameters::abutmentCompany, &TImplant::GetAbutmentManufacturerName},
    {"abutment type", &TImplantParameters::abutmentName, &TImplant::GetAbutmentModelName},
    {"abutment size", &TImplantParameters::abutmentSize, &TImplant::GetAbutmentName},
    {"healing cap", &TImplantParameters::secondaryScanAbutment, &TImplant::GetSecondaryScanAbutmentName},
    {"scan abutment", &TImplantParameters::scanAbutment, &TImplant::GetScanAbutmentName},
    {"secondary abutment", &TImplantParameters::secondaryAbutment, &TImplant::GetSecondaryAbutmentName},
    {"analogue company", &TImplantParameters::analogueCompany, &TImplant::GetModelAnalogCompanyName},
    {"analogue", &TImplantParameters::analogueName, &TImplant::GetModelAnalogName},
};
const int kFileParts[] = {TImplant::kAbutment, TImplant::kHealingCap, TImplant::kScanAbutment,
                          TImplant::kSecondaryAbutment, TImplant::kAnalog};

// A placed implant keeps every part's names with its file: an edit of it is preset from them,
// and the edit applied unchanged gives the implant back with all its parts, before and after
// the project is saved and reopened; the reopened project saves the analogue's names again.
TEST_F(LibraryChoice, APlacedAbutmentKeepsItsCompanyAndTypeThroughAnUnchangedEdit) {
  // One file for each slot in kFileParts; the implant's own file was already written by SetUp.
  for (const char* file : {"abutment.stl", "cap.stl", "scan.stl", "second.stl", "analog.stl"}) {
    WriteCylinder(folder.filePath(file));
  }
  answer.implantManufacturer = "Alpha Implants";
  answer.implantModel = "Conical";
  answer.implantName = "3.5 x 12 mm";
  answer.implantFile = folder.filePath("implant.stl");
  answer.abutmentCompany = "Alpha Implants";
  answer.abutmentName = "Straight";
  answer.abutmentSize = "GH 2";
  answer.abutmentFile = folder.filePath("abutment.stl");
  answer.secondaryScanAbutment = "Heal A";
  answer.secondaryScanAbutmentFile = folder.filePath("cap.stl");
  answer.scanAbutment = "Scan A";
  answer.scanAbutmentFile = folder.filePath("scan.stl");
  answer.secondaryAbutment = "Sec A";
  answer.secondaryAbutmentFile = folder.filePath("second.stl");
  answer.analogueCompany = "Alpha Implants";
  answer.analogueName = "Lab Analog";
  answer.analogueFile = folder.filePath("analog.stl");
  answer.analogueColor = 0x336699;
  WriteSettingInt("Implant", "OpenSTLLibrary", 1);
  TImplant* implant = frmmainform->SetImplantFromLibrary("30");
  ASSERT_NE(implant, nullptr);
  const double origin[3] = {20, 20, 12}, axis[3] = {0, 0, 1};
  implant->SetImplantOrientation(origin, axis, nullptr, 20);

  // Compares with the fixture's `answer`, which must therefore stay unchanged for the rest of the
  // test.
  const auto expectKept = [this](const TImplant& i) {
    for (const KeptName& k : kKeptNames) EXPECT_EQ((i.*k.kept)().toStdString(), (answer.*k.answered).toStdString()) << k.what;
    for (const int slot : kFileParts) EXPECT_FALSE(i.GetPartSTLFile(slot).isEmpty()) << "part " << slot;
    EXPECT_EQ(i.GetPartColor(TImplant::kAnalog), TImplantParameters::ToColor(answer.analogueColor));
  };
  const auto expectPreset = [this](const TImplant& i) {
    const TImplantParameters preset = SelectionOfImplant(i);
    for (const KeptName& k : kKeptNames) EXPECT_EQ((preset.*k.answered).toStdString(), (answer.*k.answered).toStdString()) << k.what;
    // The preset has to name the file the implant itself holds, so it is compared with the
    // implant's part and not with the path in `answer`.
    EXPECT_EQ(preset.analogueFile, i.GetPartSTLFile(TImplant::kAnalog));
  };
  {
    SCOPED_TRACE("placed");
    expectKept(*implant);
    expectPreset(*implant);
  }
  // The dialog's answer to an untouched preset is the preset itself.
  SetImplantLibraryRunner([](const TImplantParameters& p) { return p; });
  // With SetUp's runner the full `answer` would come back and refill any name the preset had lost;
  // echoing the preset lets such a loss show.
  frmmainform->EditImplantFromLibrary(implant);
  {
    SCOPED_TRACE("edited unchanged");
    expectKept(*implant);
  }

  const QString prefix = "OBJECT_1::";
  CXml saved;
  implant->SaveToXML(&saved, prefix);
  QByteArray bytes;
  // The success values differ: SaveToData returns 1, LoadFromData returns 0.
  ASSERT_EQ(saved.SaveToData(bytes), 1);
  CXml project;
  ASSERT_EQ(project.LoadFromData(bytes), 0);
  // A new implant that never saw `answer`, so the names found on it below must have come through
  // the saved bytes.
  TImplant* reopened = items->CreateImplant(0, false);
  ASSERT_NE(reopened, nullptr);
  reopened->LoadFromXML(&project, prefix);
  {
    SCOPED_TRACE("reopened");
    expectKept(*reopened);
    expectPreset(*reopened);
  }
  frmmainform->EditImplantFromLibrary(reopened);
  {
    SCOPED_TRACE("reopened and edited unchanged");
    expectKept(*reopened);
  }
  // Saving the reopened implant shows that the loaded analogue names are written out again and not
  // only readable through the getters.
  CXml savedAgain;
  reopened->SaveToXML(&savedAgain, prefix);
  QString company, name;
  savedAgain.GetStringData(prefix + "ModelAnalogCompanyName", company);
  savedAgain.GetStringData(prefix + "ModelAnalogName", name);
  EXPECT_EQ(company, "Alpha Implants");
  EXPECT_EQ(name, "Lab Analog");
  EXPECT_TRUE(savedAgain.HasTag(prefix + "ModelAnalogSTLFile"));
}

}  // namespace
