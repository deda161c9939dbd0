// The sleeve table in the planner window made by the real create entry, on sleeve libraries
// written by python3's configparser: the values that reach the implants (sign flags, a flag
// written as the word true, absent keys), missing and empty entries (no sleeve is made up, the
// user hears which entry is missing), the choice of an entry, the one collision check of a
// refresh, the sleeve for all pins, the drill-length dialog and the reset of drill lengths when
// an implant entry changes.

#include "ImplantMath.h"
#include "../../tests/PlannerHost.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TObjectType.h"
#include "TMainToolbar.h"
#include "TModalRunner.h"
#include "TTabContentSleeves.h"
#include "TestSupport.h"
#include "Ui_guideToolsForm.h"
#include "TfrmMainForm.h"
#include "GlobalSettings.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

using implantmath::MmToModel;

// Writes the sections (entry -> key -> value text) with python3's configparser, keys spelled as
// given; no sections give an empty file.
void WriteLibrary(const QString& file, const QJsonObject& sections) {
  const QString script = QStringLiteral(
      "import configparser, json, sys\n"
      "c = configparser.ConfigParser(interpolation=None)\n"
      "c.optionxform = str\n"
      "c.read_dict(json.loads(sys.argv[2]))\n"
      "with open(sys.argv[1], 'w') as f:\n"
      "    c.write(f)\n");
  QProcess python;
  python.start(QStringLiteral("python3"),
               {QStringLiteral("-c"), script, file, QString::fromUtf8(QJsonDocument(sections).toJson())});
  ASSERT_TRUE(python.waitForFinished(20000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
}

class SleeveTable : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    previousSink = vl::SetMessageSink([this](const vl::MessageRequest& r) {
      messages.push_back(r.text);
      return int(QMessageBox::Ok);
    });
    host = std::make_unique<vltest::PlannerHost>(vltest::RampPlannerHost());
    ASSERT_EQ(host->Create(), 1);
    items = frmmainform->GetItem3DCollection();
    for (const char* key : {"LastSleeveUsed", "LastPinSleeveUsed"}) GlobalSettings()->remove(key);
  }
  void TearDown() override {
    table.reset();
    delete frmmainform;
    TModalRunner::SetDialogRunner({});
    vl::SetMessageSink(previousSink);
  }

  // Writes the implant (or pin) library and makes the planner read it again.
  void Library(bool pins, const QJsonObject& sections) {
    QSettings* library = pins ? frmmainform->mainToolbar->PinSleeveLibrary() : frmmainform->mainToolbar->ImplantSleeveLibrary();
    WriteLibrary(library->fileName(), sections);
    library->sync();
  }

  TImplant* AddImplant(const QString& tooth, double x = 20) {
    const double centre[3] = {x, 20, 12};
    TImplant* implant = items->AddImplantAtPoint(centre, nullptr);
    if (implant) implant->SetName(tooth);
    return implant;
  }
  TImplant* AddPin(double x = 10) {
    const double centre[3] = {x, 10, 12};
    return items->AddPinAtPoint(centre);
  }

  TTabContentSleeves& Table(bool apply) {
    if (!table) table = std::make_unique<TTabContentSleeves>();
    table->FillTable(apply);
    return *table;
  }
  int RowOf(TObject3D* object) {
    for (int row = 0; row < table->GetTable()->rowCount(); ++row)
      if (table->ObjectAtRow(row) == object) return row;
    return -1;
  }
  int CountMessages(const QString& part) const {
    return int(std::count_if(messages.begin(), messages.end(), [&](const QString& m) { return m.contains(part); }));
  }

  std::unique_ptr<vltest::PlannerHost> host;
  std::unique_ptr<TTabContentSleeves> table;
  TItem3DCollection* items = nullptr;
  std::vector<QString> messages;
  vl::MessageSink previousSink;
};

// What an entry's keys give the implant, signs and flags included.
TEST_F(SleeveTable, LibraryValuesReachTheImplant) {
  Library(false, QJsonObject{
                     {"A_signs", QJsonObject{{"dExtSleeve", "5"}, {"dIntSleeve", "4"}, {"lSlSleeve", "6"},
                                             {"hSlSleeve", "3"}, {"drillLengthSleeve", "10"},
                                             {"reductionSystemSleeve", "1.5"}, {"hexagon_diameterGuide", "5"},
                                             {"cylinder_hexagonGuide", "1"}, {"lip_heightGuide", "0.5"},
                                             {"cut_sizeGuide", "2"}, {"double_cutGuide", "1"}}},
                     {"B_words", QJsonObject{{"dExtSleeve", "4.5"}, {"dIntSleeve", "3.5"}, {"lSlSleeve", "5"},
                                             {"hSlSleeve", "2"}, {"hexagon_diameterGuide", "5"},
                                             {"cylinder_hexagonGuide", "true"}, {"cut_sizeGuide", "2"},
                                             {"double_cutGuide", "true"}}},
                     {"C_sparse", QJsonObject{{"dExtSleeve", "6"}}},
                 });
  struct Case {
    const char* entry;
    double outer, inner, length, reduction, hexagon, lip, cut;
    int drills;
  };
  const Case cases[] = {
      {"A_signs", 5, 4, 6, 1.5, -5, 0.5, -2, 1},
      {"B_words", 4.5, 3.5, 5, 0, 5, 0, 2, 0},  // "true" is no number: no negation
      {"C_sparse", 6, 0, 0, 0, 0, 0, 0, 0},
  };
  std::vector<TImplant*> implants;
  for (const Case& c : cases) {
    TImplant* implant = AddImplant(QString::number(11 + int(implants.size())), 8 + 8 * double(implants.size()));
    ASSERT_NE(implant, nullptr);
    implant->SetSleeveName(c.entry);
    implants.push_back(implant);
  }
  Table(true);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.entry);
    TImplant* implant = implants[i];
    EXPECT_EQ(implant->GetSleeveName(), c.entry);
    EXPECT_NEAR(implant->GetSleeveOuterRadius(), MmToModel(c.outer / 2), 1e-9);
    EXPECT_NEAR(implant->GetSleeveInnerRadius(), MmToModel(c.inner / 2), 1e-9);
    EXPECT_NEAR(implant->GetSleeveLength(), MmToModel(c.length), 1e-9);
    EXPECT_NEAR(implant->GetSleeveReduction(), c.reduction, 1e-9);
    EXPECT_NEAR(implant->GetGuideHexagonRadius(), MmToModel(c.hexagon / 2), 1e-9);
    EXPECT_NEAR(implant->GetGuideLipHeight(), MmToModel(c.lip), 1e-9);
    EXPECT_NEAR(implant->GetGuideCutSize(), MmToModel(c.cut), 1e-9);
    EXPECT_EQ(implant->GetSleeveDrillLengths().size(), c.drills);
  }
  EXPECT_EQ(CountMessages("Sleeve Parameters are not set!"), 0);
}

// A pin reads its own four keys from the pin library.
TEST_F(SleeveTable, PinsTakeThePinLibrary) {
  Library(false, QJsonObject{{"Implant_S", QJsonObject{{"dExtSleeve", "5"}}}});
  Library(true, QJsonObject{{"Pin_S", QJsonObject{{"dExtSleevePin", "2.5"}, {"dIntSleevePin", "1.5"},
                                                  {"lSlSleevePin", "4"}, {"lPinSleeve", "7"}}}});
  TImplant* pin = AddPin();
  ASSERT_NE(pin, nullptr);
  ASSERT_TRUE(TTabContentSleeves::IsPin(pin));
  Table(true);
  EXPECT_EQ(pin->GetSleeveName(), "Pin_S");
  EXPECT_NEAR(pin->GetSleeveOuterRadius(), MmToModel(1.25), 1e-9);
  EXPECT_NEAR(pin->GetSleeveInnerRadius(), MmToModel(0.75), 1e-9);
  EXPECT_NEAR(pin->GetSleeveLength(), MmToModel(4), 1e-9);
  EXPECT_NEAR(pin->GetSleeveOffset(), MmToModel(7), 1e-9);
  const int row = RowOf(pin);
  ASSERT_GE(row, 0);
  EXPECT_EQ(table->SelectorAt(row)->currentText(), "Pin_S");
}

// The name an implant goes with: its own, the last one used, else the first entry.
TEST_F(SleeveTable, ChoosesOwnThenLastUsedThenFirstEntry) {
  Library(false, QJsonObject{{"Alpha", QJsonObject{{"dExtSleeve", "5"}}}, {"Beta", QJsonObject{{"dExtSleeve", "6"}}}});
  struct Case {
    const char* own;
    const char* lastUsed;
    const char* chosen;
  };
  const Case cases[] = {
      {"Beta", "Alpha", "Beta"}, {"", "Beta", "Beta"}, {"", "Gone", "Alpha"}, {"Gone", "", "Alpha"}, {"", "", "Alpha"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.own) + "/" + c.lastUsed);
    TImplant* implant = AddImplant("21");
    ASSERT_NE(implant, nullptr);
    implant->SetSleeveName(c.own);
    WriteSettingString(QString(), "LastSleeveUsed", c.lastUsed);
    QComboBox selector;
    TTabContentSleeves sleeves;
    EXPECT_EQ(sleeves.ChooseSleeve(&selector, implant), c.chosen);
    EXPECT_EQ(implant->GetSleeveName(), c.chosen);
    EXPECT_EQ(selector.currentText(), c.chosen);
    EXPECT_EQ(selector.count(), 2);
  }
}

// A missing or empty entry, or an empty library: no sleeve from invented sizes, and a warning
// naming the entry at every refresh that would have applied it.
TEST_F(SleeveTable, MissingEntriesLeaveTheSleeveUnset) {
  struct Case {
    const char* name;
    QJsonObject library;
    const char* sleeveName;
  };
  const Case cases[] = {
      {"empty file", QJsonObject{}, ""},
      {"empty entry", QJsonObject{{"Hollow", QJsonObject{}}}, "Hollow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Library(false, c.library);
    TImplant* implant = AddImplant("31");
    ASSERT_NE(implant, nullptr);
    implant->SetSleeveName(c.sleeveName);  // as a project names it
    const double outerBefore = implant->GetSleeveOuterRadius();
    messages.clear();
    for (int refresh = 1; refresh <= 2; ++refresh) {
      Table(true);
      EXPECT_EQ(implant->GetSleeveName(), c.sleeveName);
      EXPECT_DOUBLE_EQ(implant->GetSleeveOuterRadius(), outerBefore);
      EXPECT_EQ(implant->GetSleeveObject(), nullptr);
      EXPECT_EQ(CountMessages(QString("no entry \"%1\"").arg(c.sleeveName)), refresh);
      EXPECT_EQ(CountMessages("sleeves.imp"), refresh);
    }
    EXPECT_EQ(CountMessages("Sleeve Parameters are not set!"), 0);
    items->DeleteItemByPointer(implant);
    table.reset();
  }
}

// Refreshing without apply only names the sleeves; the geometry stays.
TEST_F(SleeveTable, RefreshWithoutApplyChangesNoGeometry) {
  TImplant* implant = AddImplant("11");
  ASSERT_NE(implant, nullptr);
  Library(false, QJsonObject{{"Alpha", QJsonObject{{"dExtSleeve", "5"}, {"drillLengthSleeve", "8;10;12"}}}});
  const double outer = implant->GetSleeveOuterRadius();
  Table(false);
  EXPECT_EQ(implant->GetSleeveName(), "Alpha");
  EXPECT_DOUBLE_EQ(implant->GetSleeveOuterRadius(), outer);
  EXPECT_TRUE(implant->GetSleeveDrillLengths().isEmpty());
  EXPECT_TRUE(messages.empty());
  // With apply the three drills arrive; the sleeve built for the check is gone again.
  Table(true);
  EXPECT_EQ(implant->GetSleeveDrillLengths().size(), 3);
  EXPECT_EQ(implant->GetSleeveObject(), nullptr);
}

// One check after the whole refresh leaves the states a check of the plan gives.
TEST_F(SleeveTable, RefreshEndsInTheCollisionStateOfThePlan) {
  Library(false, QJsonObject{{"Alpha", QJsonObject{{"dExtSleeve", "5"}, {"dIntSleeve", "4"}, {"lSlSleeve", "4"},
                                                   {"hSlSleeve", "2"}}}});
  std::vector<TImplant*> implants = {AddImplant("11", 20), AddImplant("12", 20.5), AddImplant("13", 34)};
  for (TImplant* implant : implants) ASSERT_NE(implant, nullptr);
  Table(true);
  std::vector<int> afterRefresh;
  for (TImplant* implant : implants) afterRefresh.push_back(implant->GetCollisionStatus());
  EXPECT_NE(afterRefresh[0] & TImplant::kStatusTouch, 0);
  EXPECT_NE(afterRefresh[1] & TImplant::kStatusTouch, 0);
  items->CheckCollisions(nullptr, 1);
  for (size_t i = 0; i < implants.size(); ++i) EXPECT_EQ(implants[i]->GetCollisionStatus(), afterRefresh[i]) << i;
}

// A refresh of an unchanged plan keeps each row's controls and brings them up to date with the
// library and the implant; an implant more or less gets the rows made anew.
TEST_F(SleeveTable, RefreshKeepsTheRowsOfAnUnchangedPlanUpToDate) {
  Library(false, QJsonObject{{"Alpha", QJsonObject{{"dExtSleeve", "5"}}}, {"Beta", QJsonObject{{"dExtSleeve", "7"}}}});
  WriteSettingString(QString(), "LastSleeveUsed", "");
  TImplant* first = AddImplant("11", 20);
  TImplant* second = AddImplant("12", 34);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  first->SetSleeveName("Beta");
  Table(true);
  QComboBox* selector = table->SelectorAt(RowOf(second));
  ASSERT_NE(selector, nullptr);
  EXPECT_EQ(selector->currentText(), "Alpha");

  // Alpha leaves the library and Gamma arrives; the second implant is renamed.
  Library(false, QJsonObject{{"Beta", QJsonObject{{"dExtSleeve", "7"}}}, {"Gamma", QJsonObject{{"dExtSleeve", "6"}}}});
  second->SetName("13");
  Table(true);
  ASSERT_EQ(table->GetTable()->rowCount(), 2);
  EXPECT_EQ(table->SelectorAt(RowOf(second)), selector);
  QStringList listed;
  for (int i = 0; i < selector->count(); ++i) listed << selector->itemText(i);
  EXPECT_EQ(listed, (QStringList{"Beta", "Gamma"}));
  EXPECT_EQ(selector->currentText(), "Beta");  // the name it had is gone: the first entry
  EXPECT_EQ(second->GetSleeveName(), "Beta");
  EXPECT_NEAR(second->GetSleeveOuterRadius(), MmToModel(7.0 / 2), 1e-9);
  EXPECT_EQ(table->SelectorAt(RowOf(first))->currentText(), "Beta");
  auto* tooth = qobject_cast<QLabel*>(table->WidgetAt(RowOf(second), 0, 0));
  ASSERT_NE(tooth, nullptr);
  EXPECT_EQ(tooth->text(), "13");

  // A new implant: the rows are made again, in the plan's order.
  TImplant* third = AddImplant("14", 48);
  ASSERT_NE(third, nullptr);
  Table(true);
  ASSERT_EQ(table->GetTable()->rowCount(), 3);
  EXPECT_NE(table->SelectorAt(RowOf(third)), nullptr);
  EXPECT_EQ(RowOf(first), 0);
  EXPECT_EQ(RowOf(third), 2);
  EXPECT_EQ(third->GetSleeveName(), "Beta");
}

// The user's choice in a row: stored, remembered for the next implant, built and shown.
TEST_F(SleeveTable, ChoosingInARowAppliesAndRemembers) {
  Library(false, QJsonObject{{"Alpha", QJsonObject{{"dExtSleeve", "5"}}}, {"Beta", QJsonObject{{"dExtSleeve", "7"}}}});
  TImplant* implant = AddImplant("11");
  ASSERT_NE(implant, nullptr);
  Table(true);
  const int row = RowOf(implant);
  ASSERT_GE(row, 0);
  QComboBox* selector = table->SelectorAt(row);
  ASSERT_NE(selector, nullptr);
  selector->setCurrentIndex(1);
  emit selector->textActivated("Beta");
  EXPECT_EQ(implant->GetSleeveName(), "Beta");
  EXPECT_NEAR(implant->GetSleeveOuterRadius(), MmToModel(3.5), 1e-9);
  EXPECT_NE(implant->GetSleeveObject(), nullptr);
  EXPECT_EQ(ReadSettingString(QString(), "LastSleeveUsed", QString()), "Beta");
  EXPECT_EQ(ReadSettingString(QString(), "LastPinSleeveUsed", QString()), "");
}

// One sleeve for every pin: implants keep theirs; the implants' variant changes nothing.
TEST_F(SleeveTable, OneSleeveForAllPins) {
  Library(false, QJsonObject{{"Alpha", QJsonObject{{"dExtSleeve", "5"}}}});
  Library(true, QJsonObject{{"P1", QJsonObject{{"dExtSleevePin", "2"}}}, {"P2", QJsonObject{{"dExtSleevePin", "3"}}}});
  TImplant* implant = AddImplant("11");
  std::vector<TImplant*> pins = {AddPin(6), AddPin(30)};
  Table(true);
  ASSERT_EQ(implant->GetSleeveName(), "Alpha");
  table->sleevesChangedToAllImplans();
  EXPECT_EQ(implant->GetSleeveName(), "Alpha");
  table->sleevesChangedToAllPins("P2");
  for (TImplant* pin : pins) {
    EXPECT_EQ(pin->GetSleeveName(), "P2");
    EXPECT_NEAR(pin->GetSleeveOuterRadius(), MmToModel(1.5), 1e-9);
    EXPECT_NE(pin->GetSleeveObject(), nullptr);
  }
  EXPECT_EQ(implant->GetSleeveName(), "Alpha");
  EXPECT_NEAR(implant->GetSleeveOuterRadius(), MmToModel(2.5), 1e-9);
}

// The dialog lists the drills as Python's '%.6g' writes them; OK sets the one chosen.
TEST_F(SleeveTable, DrillLengthDialog) {
  Library(false, QJsonObject{{"Alpha", QJsonObject{{"dExtSleeve", "5"}, {"lSlSleeve", "5"},
                                                   {"drillLengthSleeve", "8;12.5;10;9.87654321"}}}});
  TImplant* implant = AddImplant("11");
  ASSERT_NE(implant, nullptr);
  Table(true);
  const int row = RowOf(implant);
  auto* button = qobject_cast<QPushButton*>(table->WidgetAt(row, 2, TTabContentSleeves::kDrillLengthButton));
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());

  QProcess python;
  python.start(QStringLiteral("python3"),
               {QStringLiteral("-c"), QStringLiteral("print(' '.join('%.6g' % v for v in (8, 12.5, 10, 9.87654321)))")});
  ASSERT_TRUE(python.waitForFinished(20000));
  const QStringList expected = QString::fromUtf8(python.readAllStandardOutput()).trimmed().split(' ');

  QStringList listed;
  int answer = QDialog::Rejected;
  TModalRunner::SetDialogRunner([&](QDialog& dialog) {
    auto* lengths = dialog.findChild<QComboBox*>("drillLenCmb");
    listed.clear();
    for (int i = 0; lengths && i < lengths->count(); ++i) listed << lengths->itemText(i);
    if (lengths) lengths->setCurrentIndex(1);
    return answer;
  });
  button->click();
  EXPECT_EQ(listed, expected);
  EXPECT_DOUBLE_EQ(implant->GetDrillLength(), 0);  // cancelled

  answer = QDialog::Accepted;
  button->click();
  EXPECT_NEAR(implant->GetDrillLength(), MmToModel(12.5), 1e-9);
  // Drill 12.5 = implant length + sleeve length 5 + offset.
  EXPECT_NEAR(implant->GetSleeveOffset(), MmToModel(12.5 - implant->GetImplantLength() - 5), 1e-9);
  EXPECT_EQ(button->text(), "Drill 12.5 mm");
}

// A changed implant entry resets the drills of the table's own kind only.
TEST_F(SleeveTable, EntryChangeResetsDrillsOfTheTablesKind) {
  Library(false, QJsonObject{{"Alpha", QJsonObject{{"dExtSleeve", "5"}}}});
  Library(true, QJsonObject{{"P1", QJsonObject{{"dExtSleevePin", "2"}}}});
  TImplant* implant = AddImplant("11");
  TImplant* pin = AddPin();
  Table(true);
  for (bool implantTable : {true, false}) {
    SCOPED_TRACE(implantTable);
    implant->SetDrillLength(30, 0);
    pin->SetDrillLength(30, 0);
    table->isImplantTable = implantTable;
    table->implantSleevesChangedSlot(0);
    EXPECT_DOUBLE_EQ(implant->GetDrillLength(), implantTable ? 0 : 30);
    EXPECT_DOUBLE_EQ(pin->GetDrillLength(), implantTable ? 30 : 0);
  }
}

}  // namespace

namespace {

// The selected-implant panel keeps two hidden sleeve tables, the first in the layout manager's
// place, told whether it shows an implant or a pin.
TEST_F(SleeveTable, SelectedImplantPanelKeepsTwoHiddenTables) {
  frmmainform->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frmmainform));
  QApplication::processEvents();
  TLayoutManager* manager = frmmainform->tLayoutManager;
  ASSERT_NE(manager, nullptr);
  TImplant* implant = AddImplant("11");
  TImplant* pin = AddPin();
  ASSERT_TRUE(implant && pin);
  for (TImplant* shown : {pin, implant, pin}) {
    manager->UpdateImplantPanel(shown);
    ASSERT_NE(manager->selectedSleeveTables[0], nullptr);
    ASSERT_NE(manager->selectedSleeveTables[1], nullptr);
    EXPECT_EQ(manager->tabContentSleeves, manager->selectedSleeveTables[0]);
    for (TTabContentSleeves* t : manager->selectedSleeveTables) {
      EXPECT_FALSE(t->isVisible());
      EXPECT_EQ(t->isImplantTable, shown == implant);
    }
  }
  const TTabContentSleeves* first = manager->selectedSleeveTables[0];
  manager->UpdateImplantPanel(implant);
  EXPECT_EQ(manager->selectedSleeveTables[0], first) << "made once";
}

}  // namespace

namespace {

// The sleeve panel's "Apply to all" hands the sleeve on with its sizes, to implants only.
TEST_F(SleeveTable, SleevePanelAppliesTheSleeveToAll) {
  frmmainform->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frmmainform));
  QApplication::processEvents();
  TLayoutManager* manager = frmmainform->tLayoutManager;
  ASSERT_NE(manager, nullptr);
  Library(false, QJsonObject{{"Alpha", QJsonObject{{"dExtSleeve", "5"}}}, {"Beta", QJsonObject{{"dExtSleeve", "7"}}}});
  Library(true, QJsonObject{{"P1", QJsonObject{{"dExtSleevePin", "2"}}}});
  ASSERT_NE(items->AddObject(_CPR_CURVE, _DENTAL_CPR_CURVE), nullptr);
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_IMPLANT_SLIDES, false), 1);
  TImplant* first = AddImplant("11", 10);
  TImplant* second = AddImplant("21", 30);
  TImplant* pin = AddPin();
  ASSERT_TRUE(first && second && pin);
  first->SetSleeveName("Beta");
  const QString pinSleeve = pin->GetSleeveName();
  const double pinOuter = pin->GetSleeveOuterRadius();

  manager->sleeveStage = true;
  frmmainform->SelectSceneObject(first, 0);
  ASSERT_NE(manager->guideToolsUi, nullptr);
  manager->guideToolsUi->setSleeveToAllImplantsBtn->click();
  manager->sleeveStage = false;
  EXPECT_EQ(second->GetSleeveName(), "Beta");
  EXPECT_NEAR(second->GetSleeveOuterRadius(), MmToModel(3.5), 1e-9);
  EXPECT_NE(second->GetSleeveObject(), nullptr);
  EXPECT_EQ(pin->GetSleeveName(), pinSleeve);
  EXPECT_DOUBLE_EQ(pin->GetSleeveOuterRadius(), pinOuter);
}

}  // namespace
