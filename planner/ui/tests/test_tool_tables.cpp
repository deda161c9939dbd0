// The guide and model tables of the implant panel in the planner window made by the real create
// entry, on library files that python3's configparser wrote: the values that reach the implant
// (sign flags, "true" as a flag, keys left out), the rows of implants and pins with the names
// they choose and remember, entries the library lacks (no tool is built, the user hears which),
// re-reading after a library change, the settings page the rows open, and the hidden tables the
// layout manager keeps.

#include "CylinderStlFile.h"
#include "ImplantMath.h"
#include "PlannerHost.h"
#include "GlobalSettings.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TMainToolbar.h"
#include "TModalRunner.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TTabContentGuides.h"
#include "TTabContentModels.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>


#include <memory>

namespace {

using implantmath::MmToModel;

// Writes the INI file with python3's configparser, keys kept as written; `sections` is a Python
// dict literal of sections, each a dict of key and text value.
bool WriteWithConfigParser(const QString& path, const QString& sections) {
  QProcess python;
  python.start("python3", {"-c",
                           "import configparser, ast, sys\n"
                           "c = configparser.ConfigParser(interpolation=None)\n"
                           "c.optionxform = str\n"
                           "c.read_dict(ast.literal_eval(sys.argv[2]))\n"
                           "with open(sys.argv[1], 'w') as f: c.write(f)\n",
                           path, sections});
  return python.waitForFinished(20000) && python.exitCode() == 0;
}

void WriteCylinder(const QString& file, double radius, double height) { vltest::WriteCylinderStl(file, radius, height, 16); }

class ToolTables : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_TRUE(folder.isValid());
    host = std::make_unique<vltest::PlannerHost>(vltest::RampPlannerHost());
    ASSERT_EQ(host->Create(), 1);
    items = frmmainform->GetItem3DCollection();
    for (const char* key : {"LastModelUsed", "LastPinModelUsed", "LastGuideUsed", "LastPinGuideUsed"})
      WriteSettingString(QString(), key, QString());
  }
  void TearDown() override {
    models.reset();
    guides.reset();
    for (int kind : {TPlannerServices::kImplantSleeves, TPlannerServices::kPinSleeves,
                     TPlannerServices::kImplantModels, TPlannerServices::kPinModels})
      Library(kind, "{}");
    delete frmmainform;
  }

  // The library of the kind, its file written anew by configparser and read again.
  QSettings* Library(int kind, const QString& sections) {
    QSettings* library = PlannerServices().GetToolLibrary(kind);
    if (!library) return nullptr;
    EXPECT_TRUE(WriteWithConfigParser(library->fileName(), sections));
    library->sync();
    return library;
  }

  TImplant* AddImplant(const QString& tooth, double x = 20) {
    const double centre[3] = {x, 20, 12};
    TImplant* implant = items->AddImplantAtPoint(centre, nullptr);
    if (implant) {
      implant->SetName(tooth);
      implant->SetToothPosition(tooth);
    }
    return implant;
  }

  TImplant* AddPin() {
    const QString file = folder.filePath("fixation_pin_test.stl");
    if (!QFileInfo::exists(file)) WriteCylinder(file, 1.0, 10.0);
    auto* pin = dynamic_cast<TImplant*>(items->AddObject(_IMPLANT, _FIXATION_PIN));
    if (!pin || pin->SetSTLFileName(file) != 1) return nullptr;
    const double origin[3] = {14, 20, 12}, axis[3] = {0, 0, 1}, up[3] = {1, 0, 0};
    pin->SetImplantOrientation(origin, axis, up);
    pin->SetName("pin_1");
    return pin;
  }

  TTabContentModels& Models() {
    if (!models) {
      models = std::make_unique<TTabContentModels>();
      models->resize(900, 300);
    }
    return *models;
  }
  TTabContentGuides& Guides() {
    if (!guides) {
      guides = std::make_unique<TTabContentGuides>();
      guides->resize(900, 300);
    }
    return *guides;
  }

  static int RowOf(TTabContent& table, TObject3D* object) {
    for (int row = 0; row < table.GetTable()->rowCount(); ++row)
      if (table.ObjectAtRow(row) == object) return row;
    return -1;
  }
  // The user picks the entry in the row's selector.
  static void Pick(TTabContentTools& table, TObject3D* object, const QString& entry) {
    QComboBox* selector = table.RowSelector(RowOf(table, object));
    ASSERT_NE(selector, nullptr);
    const int index = selector->findText(entry);
    ASSERT_GE(index, 0) << entry.toStdString();
    selector->setCurrentIndex(index);
    emit selector->textActivated(entry);
  }
  static QStringList Entries(QComboBox* selector) {
    QStringList names;
    for (int i = 0; selector && i < selector->count(); ++i) names << selector->itemText(i);
    return names;
  }

  QTemporaryDir folder;
  std::unique_ptr<vltest::PlannerHost> host;
  TItem3DCollection* items = nullptr;
  std::unique_ptr<TTabContentModels> models;
  std::unique_ptr<TTabContentGuides> guides;
};

const char* const kImplantModels =
    "{'Acme 4.5': {'supportRModel': '7', 'd1Model': '4.1', 'd2Model': '3.5', 'l1Model': '10',"
    "              'l2Model': '5', 'bottomExtrusionRModel': '2.4', 'cutSizeModel': '1.5', 'doubleCutModel': '1'},"
    " 'Word flag': {'d1Model': '4', 'cutSizeModel': '1.5', 'doubleCutModel': 'true'},"
    " 'Zero flag': {'cutSizeModel': '1.5', 'doubleCutModel': '0', 'l1Model': '4,5'},"
    " 'Empty': {}}";

}  // namespace

// Each entry's values reach the implant as configparser wrote them: a set flag negates the cut,
// the word "true" is no flag, keys left out take 6.2 and 2.2, the lengths are 30 and 40 mm; a pin
// reads only its channel; an entry without values is no entry.
TEST_F(ToolTables, ModelEntriesReachTheImplantAsTheLibraryHoldsThem) {
  QSettings* library = Library(TPlannerServices::kImplantModels, kImplantModels);
  QSettings* pinLibrary = Library(TPlannerServices::kPinModels, "{'Pin 2': {'dModelPin': '2', 'd1Model': '9'}}");
  ASSERT_NE(library, nullptr);
  struct Case {
    const char* entry;
    bool pin;
    bool held;
    TModelToolValues expected;
  };
  const Case cases[] = {
      {"Acme 4.5", false, true, {7, 4.1, 3.5, 10, 5, 2.4, -1.5}},
      {"Word flag", false, true, {6.2, 4, 0, 0, 0, 2.2, 1.5}},
      {"Zero flag", false, true, {6.2, 0, 0, 4.5, 0, 2.2, 1.5}},
      {"Pin 2", true, true, {0, 0, 0, 0, 0, 2, 0}},
      {"Empty", false, false, {}},
      {"Absent", false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    TModelToolValues read;
    read.cut = 99;  // untouched unless held
    ASSERT_EQ(TTabContentModels::ReadModelTool(c.pin ? pinLibrary : library, c.entry, c.pin, &read), c.held);
    if (!c.held) {
      EXPECT_EQ(read.cut, 99);
      continue;
    }
    EXPECT_DOUBLE_EQ(read.supportDiameter, c.expected.supportDiameter);
    EXPECT_DOUBLE_EQ(read.diameter1, c.expected.diameter1);
    EXPECT_DOUBLE_EQ(read.diameter2, c.expected.diameter2);
    EXPECT_DOUBLE_EQ(read.length1, c.expected.length1);
    EXPECT_DOUBLE_EQ(read.length2, c.expected.length2);
    EXPECT_DOUBLE_EQ(read.bottomDiameter, c.expected.bottomDiameter);
    EXPECT_DOUBLE_EQ(read.cut, c.expected.cut);
  }

  // Picked in the table, the entry is what the implant builds its tool from.
  TImplant* implant = AddImplant("36");
  TImplant* pin = AddPin();
  ASSERT_NE(implant, nullptr);
  ASSERT_NE(pin, nullptr);
  ASSERT_TRUE(pin->IsFixationPin());
  vltest::MessageRecorder boxes;
  Models().FillTable(false);
  Pick(Models(), implant, "Acme 4.5");
  EXPECT_NE(implant->GetModelToolObject(), nullptr);
  EXPECT_DOUBLE_EQ(implant->GetModelCutSize(), MmToModel(-1.5));
  EXPECT_DOUBLE_EQ(implant->GetModelBottomRadius(), MmToModel(1.2));
  EXPECT_DOUBLE_EQ(implant->GetModelTopLength(), MmToModel(30));
  EXPECT_DOUBLE_EQ(implant->GetModelBottomLength(), MmToModel(40));
  Pick(Models(), implant, "Word flag");
  EXPECT_DOUBLE_EQ(implant->GetModelCutSize(), MmToModel(1.5));
  EXPECT_DOUBLE_EQ(implant->GetModelBottomRadius(), MmToModel(1.1));
  Pick(Models(), pin, "Pin 2");
  EXPECT_DOUBLE_EQ(pin->GetModelBottomRadius(), MmToModel(1));
  EXPECT_DOUBLE_EQ(pin->GetModelTopLength(), 0);
  EXPECT_DOUBLE_EQ(pin->GetModelBottomLength(), MmToModel(40));
  EXPECT_TRUE(boxes.Messages().empty());
}

// One row per implant and pin (none for an object without mesh or a tooth object), with the tool headers, the
// buttons column hidden and the radio first; each row offers its own kind's library and takes
// the last tool used for that kind; a pick is remembered per kind; a row whose object went does
// nothing.
TEST_F(ToolTables, RowsOfImplantsAndPinsOfferTheirLibraryAndRememberTheLastPick) {
  Library(TPlannerServices::kImplantModels, kImplantModels);
  Library(TPlannerServices::kPinModels, "{'Pin 2': {'dModelPin': '2'}, 'Pin 3': {'dModelPin': '3'}}");
  WriteSettingString(QString(), "LastModelUsed", "Zero flag");
  TImplant* named = AddImplant("11");
  named->SetModelToolName("Acme 4.5");
  TImplant* fresh = AddImplant("21", 26);
  fresh->SetModelToolName(QString());  // placing gave it the library's first tool
  TImplant* pin = AddPin();
  auto* bare = dynamic_cast<TImplant*>(items->AddObject(_IMPLANT, 0));
  ASSERT_NE(bare, nullptr);
  ASSERT_EQ(bare->GetImplantMesh(), nullptr);
  // A tooth object carries an implant's mesh but no guide tools.
  auto* tooth = dynamic_cast<TImplant*>(items->AddObject(_IMPLANT, _TOOTH));
  ASSERT_NE(tooth, nullptr);
  WriteCylinder(folder.filePath("tooth.stl"), 3, 8);
  ASSERT_EQ(tooth->SetSTLFileName(folder.filePath("tooth.stl")), 1);
  // A pin whose mesh file was missing has a stand-in mesh and is still a pin.
  auto* standIn = dynamic_cast<TImplant*>(items->AddObject(_IMPLANT, _FIXATION_PIN));
  ASSERT_NE(standIn, nullptr);
  standIn->SetGenericMesh(2, 10);
  ASSERT_FALSE(standIn->IsFixationPin());

  vltest::MessageRecorder boxes;
  TTabContentModels& table = Models();
  table.FillTable(false);
  QTableWidget* grid = table.GetTable();
  ASSERT_EQ(grid->rowCount(), 4);
  EXPECT_EQ(RowOf(table, bare), -1);
  EXPECT_EQ(RowOf(table, tooth), -1);
  EXPECT_TRUE(tooth->GetModelToolName().isEmpty());
  ASSERT_EQ(grid->columnCount(), 6);
  EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Models");
  EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), "Attributes");
  EXPECT_TRUE(grid->isColumnHidden(3));
  EXPECT_EQ(grid->horizontalHeader()->visualIndex(4), 0);
  EXPECT_EQ(grid->columnWidth(2), 550);

  EXPECT_EQ(named->GetModelToolName(), "Acme 4.5");
  EXPECT_EQ(fresh->GetModelToolName(), "Zero flag");  // the last one used
  EXPECT_EQ(pin->GetModelToolName(), "Pin 2");        // no pin tool used yet: the first
  EXPECT_EQ(table.RowSelector(RowOf(table, fresh))->currentText(), "Zero flag");
  EXPECT_EQ(Entries(table.RowSelector(RowOf(table, pin))), QStringList({"Pin 2", "Pin 3"}));
  EXPECT_EQ(Entries(table.RowSelector(RowOf(table, standIn))), QStringList({"Pin 2", "Pin 3"}));
  EXPECT_TRUE(Entries(table.RowSelector(RowOf(table, named))).contains("Acme 4.5"));
  // A refresh applies the tools.
  EXPECT_DOUBLE_EQ(named->GetModelCutSize(), MmToModel(-1.5));
  EXPECT_DOUBLE_EQ(pin->GetModelBottomRadius(), MmToModel(1));
  EXPECT_TRUE(table.RowAttributes(RowOf(table, named))->text().contains("7"));

  Pick(table, pin, "Pin 3");
  Pick(table, named, "Word flag");
  EXPECT_EQ(pin->GetModelToolName(), "Pin 3");
  EXPECT_EQ(ReadSettingString(QString(), "LastPinModelUsed", "?"), "Pin 3");
  EXPECT_EQ(ReadSettingString(QString(), "LastModelUsed", "?"), "Word flag");
  EXPECT_DOUBLE_EQ(pin->GetModelBottomRadius(), MmToModel(1.5));

  // A row whose object was deleted (kept for undo) acts on nothing.
  QComboBox* orphaned = table.RowSelector(RowOf(table, fresh));
  ASSERT_TRUE(items->DeleteItemByPointer(fresh));
  ASSERT_TRUE(fresh->IsDeleted());
  orphaned->setCurrentIndex(orphaned->findText("Acme 4.5"));
  emit orphaned->textActivated("Acme 4.5");
  EXPECT_EQ(fresh->GetModelToolName(), "Zero flag");
  EXPECT_EQ(ReadSettingString(QString(), "LastModelUsed", "?"), "Word flag");
  EXPECT_TRUE(boxes.Messages().empty());
}

// A stored name the library no longer holds, an entry without values or an empty library never
// gives invented sizes: the name stays, no tool is built, and the user is told the entry's name
// and file once per refresh, at each pick.
TEST_F(ToolTables, AnEntryTheLibraryLacksBuildsNoToolAndSaysWhichEntry) {
  Library(TPlannerServices::kImplantModels, kImplantModels);
  TImplant* a = AddImplant("11");
  TImplant* b = AddImplant("21", 26);
  TImplant* c = AddImplant("31", 14);
  for (TImplant* implant : {a, b}) {
    implant->SetModelToolName("Acme 4.5");
    Models().ApplyModelTool(implant, "Acme 4.5");
    implant->UpdateModelTool(1, 0);
    ASSERT_NE(implant->GetModelToolObject(), nullptr);
    implant->SetModelToolName("Gone");
  }
  // A section without keys is no entry (and no group a selector could offer).
  c->SetModelToolName("Empty");

  vltest::MessageRecorder boxes;
  Models().FillTable(false);
  ASSERT_EQ(boxes.Messages().size(), 2u) << "one warning per missing entry, however many rows lack it";
  EXPECT_TRUE(boxes.Messages()[0].text.contains("\"Gone\""));
  EXPECT_TRUE(boxes.Messages()[0].text.contains("models.imp"));
  EXPECT_TRUE(boxes.Messages()[1].text.contains("\"Empty\""));
  EXPECT_FALSE(Entries(Models().RowSelector(RowOf(Models(), c))).contains("Empty"));
  EXPECT_EQ(c->GetModelToolName(), "Empty");
  EXPECT_EQ(c->GetModelToolObject(), nullptr);
  for (TImplant* implant : {a, b}) {
    EXPECT_EQ(implant->GetModelToolName(), "Gone");
    EXPECT_EQ(implant->GetModelToolObject(), nullptr);
    EXPECT_DOUBLE_EQ(implant->GetModelCutSize(), MmToModel(-1.5)) << "the values stay those last applied";
    QComboBox* selector = Models().RowSelector(RowOf(Models(), implant));
    EXPECT_EQ(selector->currentIndex(), -1);
  }
  EXPECT_TRUE(Models().RowAttributes(RowOf(Models(), a))->text().contains("not in the library"));

  // A pick applies at once and warns at once, every time.
  boxes.Clear();
  Models().RowSelector(RowOf(Models(), a))->addItem("Gone");
  for (int pick = 0; pick < 2; ++pick) Pick(Models(), a, "Gone");
  EXPECT_EQ(boxes.Messages().size(), 2u);

  // An empty library and nothing chosen or remembered: no name, no tool, nothing to name in a
  // warning.
  Library(TPlannerServices::kImplantModels, "{}");
  WriteSettingString(QString(), "LastModelUsed", QString());
  TImplant* d = AddImplant("41", 32);
  d->SetModelToolName(QString());
  const double bottomBefore = d->GetModelBottomRadius();
  boxes.Clear();
  models.reset();
  Models().FillTable(false);
  EXPECT_TRUE(d->GetModelToolName().isEmpty());
  EXPECT_EQ(d->GetModelToolObject(), nullptr);
  EXPECT_DOUBLE_EQ(d->GetModelBottomRadius(), bottomBefore) << "no 2.2 mm bottom made up";
  EXPECT_EQ(boxes.Messages().size(), 2u) << "\"Gone\" and \"Empty\" are still missing; the nameless row is no entry";
}

// A guide entry (a sleeve entry's head keys) sets the sleeve head of the implant and builds its
// guide part; a pin's entry comes from the pin sleeves; a refresh builds no guide; an entry the
// library lacks removes the guide part and is named in a warning.
TEST_F(ToolTables, GuideEntriesSetTheSleeveHeadAndBuildTheGuidePart) {
  Library(TPlannerServices::kImplantSleeves,
          "{'S1': {'dExtSleeve': '5', 'hexagon_diameterGuide': '5', 'cylinder_hexagonGuide': '1',"
          "        'lip_heightGuide': '0.8', 'cut_sizeGuide': '2', 'double_cutGuide': '1'},"
          " 'S2': {'hexagon_diameterGuide': '4.2', 'cylinder_hexagonGuide': 'true', 'cut_sizeGuide': '1.5'}}");
  Library(TPlannerServices::kPinSleeves, "{'P1': {'dExtSleevePin': '3'}}");
  TImplant* implant = AddImplant("36");
  TImplant* pin = AddPin();
  vltest::MessageRecorder boxes;
  TTabContentGuides& table = Guides();
  table.FillTable(true);
  ASSERT_EQ(table.GetTable()->rowCount(), 2);
  EXPECT_EQ(table.GetTable()->horizontalHeaderItem(1)->text(), "Guides");
  EXPECT_EQ(table.GetTable()->columnWidth(2), 500);
  EXPECT_EQ(implant->GetGuideObject(), nullptr);
  EXPECT_EQ(table.RowSelector(RowOf(table, implant))->currentIndex(), -1);
  EXPECT_EQ(Entries(table.RowSelector(RowOf(table, pin))), QStringList({"P1"}));

  Pick(table, implant, "S1");
  EXPECT_EQ(implant->GetGuideName(), "S1");
  EXPECT_EQ(ReadSettingString(QString(), "LastGuideUsed", "?"), "S1");
  EXPECT_DOUBLE_EQ(implant->GetGuideHexagonRadius(), MmToModel(-2.5));
  EXPECT_DOUBLE_EQ(implant->GetGuideLipHeight(), MmToModel(0.8));
  EXPECT_DOUBLE_EQ(implant->GetGuideCutSize(), MmToModel(-2));
  EXPECT_NE(implant->GetGuideObject(), nullptr);
  Pick(table, implant, "S2");
  EXPECT_DOUBLE_EQ(implant->GetGuideHexagonRadius(), MmToModel(2.1));
  EXPECT_DOUBLE_EQ(implant->GetGuideLipHeight(), 0);
  EXPECT_DOUBLE_EQ(implant->GetGuideCutSize(), MmToModel(1.5));
  Pick(table, pin, "P1");
  EXPECT_EQ(ReadSettingString(QString(), "LastPinGuideUsed", "?"), "P1");
  EXPECT_NE(pin->GetGuideObject(), nullptr);
  EXPECT_TRUE(boxes.Messages().empty());

  // The entry goes from the file; the next pick of it finds nothing to build.
  implant->SetGuideName("S1");
  EXPECT_FALSE(table.ApplyGuide(implant, "Gone"));
  EXPECT_EQ(implant->GetGuideObject(), nullptr);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_TRUE(boxes.Messages()[0].text.contains("\"Gone\""));
  EXPECT_TRUE(boxes.Messages()[0].text.contains("sleeves.imp"));
}

// When the settings dialog writes an entry, the rows whose entry is still there take its new
// values; a row whose entry went keeps its object as it was.
TEST_F(ToolTables, LibraryChangesReapplyTheRowsThatStillFindTheirEntry) {
  QSettings* library = Library(TPlannerServices::kImplantModels, kImplantModels);
  TImplant* kept = AddImplant("11");
  TImplant* orphan = AddImplant("21", 26);
  kept->SetModelToolName("Acme 4.5");
  orphan->SetModelToolName("Word flag");
  vltest::MessageRecorder boxes;
  Models().FillTable(false);
  ASSERT_DOUBLE_EQ(orphan->GetModelCutSize(), MmToModel(1.5));

  library->setValue("Acme 4.5/cutSizeModel", 2.5);
  library->remove("Word flag");
  library->sync();
  emit frmmainform->mainToolbar->implantModelsChangedSignal();
  EXPECT_DOUBLE_EQ(kept->GetModelCutSize(), MmToModel(-2.5));
  EXPECT_EQ(orphan->GetModelToolName(), "Word flag");
  EXPECT_DOUBLE_EQ(orphan->GetModelCutSize(), MmToModel(1.5));
  EXPECT_FALSE(Entries(Models().RowSelector(RowOf(Models(), orphan))).contains("Word flag"));
  EXPECT_TRUE(Models().RowAttributes(RowOf(Models(), orphan))->text().contains("not in the library"));
  EXPECT_TRUE(boxes.Messages().empty());

  // The guide table follows the sleeve files the same way.
  QSettings* sleeves = Library(TPlannerServices::kImplantSleeves, "{'S1': {'lip_heightGuide': '1'}}");
  Guides().FillTable(false);
  Pick(Guides(), kept, "S1");
  sleeves->setValue("S1/lip_heightGuide", 1.25);
  sleeves->sync();
  emit frmmainform->mainToolbar->implantSleevesChangedSignal(-1);
  EXPECT_DOUBLE_EQ(kept->GetGuideLipHeight(), MmToModel(1.25));
}

// A row's library button selects the row and opens the settings dialog on the table's page.
TEST_F(ToolTables, TheLibraryButtonOpensTheTablesSettingsPage) {
  Library(TPlannerServices::kImplantModels, kImplantModels);
  AddImplant("11");
  TImplant* second = AddImplant("21", 26);
  QStringList pages;
  const TModalRunner::DialogRunner previous = TModalRunner::SetDialogRunner([&pages](QDialog& dialog) {
    auto* tabs = dialog.findChild<QTabWidget*>("settingsWidget");
    pages << (tabs && tabs->currentWidget() ? tabs->currentWidget()->objectName() : QString("?"));
    return int(QDialog::Rejected);
  });
  Models().FillTable(false);
  Guides().FillTable(false);
  for (TTabContentTools* table : std::initializer_list<TTabContentTools*>{&Models(), &Guides()}) {
    const int row = RowOf(*table, second);
    auto* button = qobject_cast<QAbstractButton*>(table->WidgetAt(row, TTabContentTools::kAttributesColumn, 0));
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(table->GetCurrentRow(), row);
  }
  TModalRunner::SetDialogRunner(previous);
  // The guide entries are edited on the sleeve page while the dialog has no guide page.
  EXPECT_EQ(pages, QStringList({"modelTab", "sleeveTab"}));
}

// The layout manager keeps one guide and one model table, hidden and not yet filled, for the
// implant tool box to page.
TEST_F(ToolTables, TheLayoutManagerKeepsHiddenUnfilledTables) {
  ASSERT_TRUE(vltest::ShowPlanner(1000, 800));
  TLayoutManager* manager = frmmainform->tLayoutManager;
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->tabContentGuides, nullptr);
  ASSERT_NE(manager->tabContentModels, nullptr);
  EXPECT_TRUE(manager->tabContentGuides->isHidden());
  EXPECT_TRUE(manager->tabContentModels->isHidden());
  EXPECT_EQ(manager->tabContentModels->GetTable(), nullptr);
}
