// The sleeve library dialog in the planner window made by the real create entry, on sleeve
// libraries python3's configparser wrote: the company and size lists (names without "__" left
// out, sizes in text order), the default sleeve an implant without one takes by name, the rows a
// click selects and previews, what Apply and the two "Apply to all" buttons hand implants and
// pins (deleted implants skipped), and the isolate switch restoring every visibility.

#include "../../tests/CylinderStlFile.h"
#include "ImplantMath.h"
#include "../../tests/GuideToolLibraryFile.h"
#include "../../tests/PlannerHost.h"
#include "GlobalSettings.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TMainToolbar.h"
#include "TObjectType.h"
#include "TSleeveLibrary.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"
#include "Ui_sleeveLibraryForm.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>


#include <memory>

namespace {

using implantmath::MmToModel;

using vltest::WriteLibrary;

// Gives the first column of the top-level rows in display order, so comparing the result checks
// the sorting as well as the contents.
QStringList Rows(const QTreeWidget* tree) {
  QStringList rows;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) rows << tree->topLevelItem(i)->text(0);
  return rows;
}

// Gives the first top-level row whose first column equals the text, or null. The tests pass the
// result straight to the dialog's slots, so they name only rows that the libraries of SetUp
// supply.
QTreeWidgetItem* Row(QTreeWidget* tree, const QString& text) {
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    if (tree->topLevelItem(i)->text(0) == text) return tree->topLevelItem(i);
  return nullptr;
}

void WriteCylinder(const QString& file, double radius, double height) { vltest::WriteCylinderStl(file, radius, height, 16); }

QString Current(const QTreeWidget* tree) { return tree->currentItem() ? tree->currentItem()->text(0) : "<none>"; }

// Each test gets its own planner window, freshly written libraries and a new dialog. The order in
// SetUp matters: the toolbar that knows the library files exists only once the host has created
// the window, and the dialog is built on that window last.
class SleeveLibraryDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    host = std::make_unique<vltest::PlannerHost>(vltest::RampPlannerHost());
    ASSERT_EQ(host->Create(), 1);
    items = frmmainform->GetItem3DCollection();
    // Settings can outlast a test. A remembered name left here would become the default sleeve in
    // the test that expects none.
    for (const char* key : {"LastSleeveUsed", "LastPinSleeveUsed"}) GlobalSettings()->remove(key);
    Library(false, {{"Alpha__5.0", QJsonObject{{"dExtSleeve", "5"}, {"dIntSleeve", "2.5"}}},
                    {"Alpha__4.5",
                     QJsonObject{{"dExtSleeve", "4.5"}, {"dIntSleeve", "2.2"}, {"lSlSleeve", "5"}, {"hSlSleeve", "9"},
                                 {"hexagon_diameterGuide", "8"}, {"cylinder_hexagonGuide", "1"},
                                 {"cut_sizeGuide", "1.5"}, {"double_cutGuide", "1"}}},
                    {"Beta__5.0", QJsonObject{{"dExtSleeve", "5"}}},
                    {"Gamma", QJsonObject{{"dExtSleeve", "7"}}},
                    {"Delta__8", QJsonObject{{"dExtSleeve", "8"}}},
                    {"Delta__10", QJsonObject{{"dExtSleeve", "10"}}}});
    Library(true, {{"Pin__2", QJsonObject{{"dExtSleevePin", "2.5"}, {"dIntSleevePin", "1.5"},
                                          {"lSlSleevePin", "4"}, {"lPinSleeve", "12"}}}});
    dialog = std::make_unique<TSleeveLibrary>(frmmainform);
  }
  // The dialog goes before the window it was built on. Library() reaches its files through
  // frmmainform, so they must be emptied before the window is deleted.
  void TearDown() override {
    dialog.reset();
    Library(false, {});
    Library(true, {});
    delete frmmainform;
  }
  void Library(bool pins, const QJsonObject& sections) {
    QSettings* library =
        pins ? frmmainform->mainToolbar->PinSleeveLibrary() : frmmainform->mainToolbar->ImplantSleeveLibrary();
    WriteLibrary(library->fileName(), sections);
    // The file was rewritten behind the back of this QSettings object; sync() makes it read the
    // new entries instead of its cached ones.
    library->sync();
  }
  // Implants far enough apart not to collide.
  TImplant* AddImplant(double x, double y = 20) {
    const double centre[3] = {x, y, 12};
    return items->AddImplantAtPoint(centre, nullptr);
  }
  // A fixation pin: an implant object whose mesh file is a pin's.
  TImplant* AddPin(double x, double y = 20) {
    const QString file = folder.filePath("fixation_pin_test.stl");
    // The pins of one test share this mesh file, which is written for the first of them only.
    if (!QFileInfo::exists(file)) WriteCylinder(file, 1.0, 10.0);
    auto* pin = dynamic_cast<TImplant*>(items->AddObject(_IMPLANT, _FIXATION_PIN));
    // A failed cast or a refused mesh file gives null, which the callers assert against before
    // they use the pin.
    if (!pin || pin->SetSTLFileName(file) != 1) return nullptr;
    const double origin[3] = {x, y, 12}, axis[3] = {0, 0, 1}, up[3] = {1, 0, 0};
    pin->SetImplantOrientation(origin, axis, up);
    return pin;
  }
  Ui_sleeveLibraryForm& Form() { return *dialog->Form(); }

  // Declared first and so destroyed last: the mesh files stay on disk until the other members are
  // gone.
  QTemporaryDir folder;
  vltest::MessageRecorder messages;
  std::unique_ptr<vltest::PlannerHost> host;
  // Belongs to the window, so it must not be used once TearDown has deleted frmmainform.
  TItem3DCollection* items = nullptr;
  std::unique_ptr<TSleeveLibrary> dialog;
};

TEST_F(SleeveLibraryDialog, ListsCompaniesAndSizesAndSelectsByClick) {
  TImplant* implant = AddImplant(20);
  ASSERT_NE(implant, nullptr);
  // Without a name of its own the implant has to take the default sleeve in LoadSleeves.
  implant->SetSleeveName(QString());
  const double radiusBefore = implant->GetSleeveOuterRadius();
  // Beta is not the first company in the list, so finding it chosen proves that the remembered
  // name was used and not simply the first row.
  WriteSettingString(QString(), "LastSleeveUsed", "Beta__5.0");

  dialog->SetPinMode(false);
  EXPECT_EQ(Form().titleLbl->text(), "Select implant sleeve");
  EXPECT_EQ(dialog->LoadSleeves(implant), "Beta__5.0");
  // Gamma has no "__": not listed.
  EXPECT_EQ(Rows(Form().sleeveTree), (QStringList{"Alpha", "Beta", "Delta"}));
  // The default sleeve is given by name only; its rows stand current, nothing is selected yet.
  EXPECT_EQ(implant->GetSleeveName(), "Beta__5.0");
  EXPECT_DOUBLE_EQ(implant->GetSleeveOuterRadius(), radiusBefore);
  EXPECT_EQ(Current(Form().sleeveTree), "Beta");
  EXPECT_EQ(Current(Form().sizeTree), "5.0");
  EXPECT_EQ(dialog->SelectedSleeve(), "");

  // Clicking a company also chooses its first size: "4.5" sorts before "5.0", and company and size
  // joined by "__" give the entry Alpha__4.5.
  dialog->sleeveItemSelected(Row(Form().sleeveTree, "Alpha"), 0);
  EXPECT_EQ(Rows(Form().sizeTree), (QStringList{"4.5", "5.0"}));
  EXPECT_EQ(Current(Form().sizeTree), "4.5");
  EXPECT_EQ(dialog->SelectedSleeve(), "Alpha__4.5");
  EXPECT_EQ(dialog->SelectedSize(), "4.5");
  EXPECT_EQ(dialog->PreviewedSleeve(), "Alpha__4.5");
  EXPECT_EQ(implant->GetSleeveName(), "Beta__5.0") << "a click chooses, only Apply applies";

  // Sizes sort as text.
  dialog->sleeveItemSelected(Row(Form().sleeveTree, "Delta"), 0);
  // As text "10" comes before "8", because '1' is less than '8'. The click on the company
  // therefore lands on 10, and 8 needs a click of its own.
  EXPECT_EQ(Rows(Form().sizeTree), (QStringList{"10", "8"}));
  dialog->sizeItemSelected(Row(Form().sizeTree, "8"), 0);
  EXPECT_EQ(dialog->SelectedSleeve(), "Delta__8");

  // A pin lists the pin sleeves under its own title.
  TImplant* pin = AddPin(10);
  ASSERT_NE(pin, nullptr);
  ASSERT_TRUE(pin->IsFixationPin());
  // The mode sets the title. The lists follow the loaded object: the next test loads a pin without
  // setting the mode and still finds the pin sleeves.
  dialog->SetPinMode(true);
  dialog->LoadSleeves(pin);
  EXPECT_EQ(Form().titleLbl->text(), "Select pin sleeve");
  EXPECT_EQ(Rows(Form().sleeveTree), QStringList{"Pin"});
}

// What Apply and "Apply to all" hand implants and pins.
TEST_F(SleeveLibraryDialog, ApplyHandsTheChosenSleeveToTheObjectAllImplantsOrAllPins) {
  TImplant* first = AddImplant(8, 8);
  TImplant* second = AddImplant(32, 8);
  TImplant* deleted = AddImplant(20, 20);
  TImplant* pin1 = AddPin(8, 32);
  TImplant* pin2 = AddPin(32, 32);
  for (TImplant* object : {first, second, deleted, pin1, pin2}) ASSERT_NE(object, nullptr);
  // Naming a sleeve does not apply its sizes, so the radii checked later can only come from the
  // buttons.
  for (TImplant* object : {first, second, deleted}) object->SetSleeveName("Beta__5.0");
  for (TImplant* object : {pin1, pin2}) object->SetSleeveName("Pin__2");
  // The object is only marked, not freed, which lets the test read its name and radius again after
  // the buttons have run.
  deleted->MarkDeleted();
  const double pinRadius = pin1->GetSleeveOuterRadius();
  const double deletedRadius = deleted->GetSleeveOuterRadius();

  dialog->LoadSleeves(first);
  dialog->sleeveItemSelected(Row(Form().sleeveTree, "Alpha"), 0);  // Alpha__4.5
  // A drill length other than zero, set just before Apply, makes the reset to 0 visible.
  first->SetDrillLength(MmToModel(20), 0);
  dialog->applySleeve();
  EXPECT_EQ(dialog->result(), int(QDialog::Accepted));
  Ui_TfrmMainFormClass* ui = frmmainform->ui;
  // The entry name is split at "__": Alpha__4.5 shows as "Alpha 4.5" here and as the size "4.5" in
  // the next label.
  EXPECT_EQ(ui->companyLbl->text().toStdString(), "Selected sleeve:Alpha 4.5");
  EXPECT_EQ(ui->implantLbl->text().toStdString(), "Size:4.5");
  EXPECT_EQ(ui->measurementLbl->text(), " ");

  struct Expect {
    const char* what;
    TImplant* object;
    QString sleeve;
    double outerRadius, innerRadius, hexagonRadius, cut;
  };
  // Library diameters arrive as radii in model units: 4.5 gives 2.25, 2.2 gives 1.1 and hexagon 8
  // gives 4. The hexagon turns negative because cylinder_hexagonGuide is 1, and the cut of 1.5
  // because double_cutGuide is 1.
  const Expect applied = {"the object", first, "Alpha__4.5", MmToModel(2.25), MmToModel(1.1), -MmToModel(4),
                          -MmToModel(1.5)};
  auto check = [](const Expect& e) {
    SCOPED_TRACE(e.what);
    EXPECT_EQ(e.object->GetSleeveName().toStdString(), e.sleeve.toStdString());
    EXPECT_DOUBLE_EQ(e.object->GetSleeveOuterRadius(), e.outerRadius);
    EXPECT_DOUBLE_EQ(e.object->GetSleeveInnerRadius(), e.innerRadius);
    EXPECT_DOUBLE_EQ(e.object->GetGuideHexagonRadius(), e.hexagonRadius);
    EXPECT_DOUBLE_EQ(e.object->GetGuideCutSize(), e.cut);
  };
  check(applied);
  EXPECT_DOUBLE_EQ(first->GetDrillLength(), 0) << "the drill length starts again";

  dialog->sleevesChangedToAllImplants();
  const Expect afterImplants[] = {
      applied,
      {"another implant", second, "Alpha__4.5", MmToModel(2.25), MmToModel(1.1), -MmToModel(4), -MmToModel(1.5)},
  };
  for (const Expect& e : afterImplants) check(e);
  EXPECT_EQ(deleted->GetSleeveName(), "Beta__5.0");
  EXPECT_DOUBLE_EQ(deleted->GetSleeveOuterRadius(), deletedRadius);
  for (TImplant* pin : {pin1, pin2}) {
    EXPECT_EQ(pin->GetSleeveName().toStdString(), "Pin__2");
    EXPECT_DOUBLE_EQ(pin->GetSleeveOuterRadius(), pinRadius);
  }

  dialog->LoadSleeves(pin1);
  // Loading a pin selects nothing by itself; this click chooses Pin__2, which the button then
  // hands on.
  dialog->sleeveItemSelected(Row(Form().sleeveTree, "Pin"), 0);
  dialog->sleevesChangedToAllPins();
  for (TImplant* pin : {pin1, pin2}) {
    SCOPED_TRACE("pin");
    EXPECT_EQ(pin->GetSleeveName().toStdString(), "Pin__2");
    // The pins already carried this name, so the sizes are the evidence: 2.5 / 2 = 1.25 and 1.5 /
    // 2 = 0.75, while the length 4 is taken whole. The pin entry has no hexagon key, hence 0
    // below.
    EXPECT_DOUBLE_EQ(pin->GetSleeveOuterRadius(), MmToModel(1.25));
    EXPECT_DOUBLE_EQ(pin->GetSleeveInnerRadius(), MmToModel(0.75));
    EXPECT_DOUBLE_EQ(pin->GetSleeveLength(), MmToModel(4));
    EXPECT_DOUBLE_EQ(pin->GetGuideHexagonRadius(), 0);
  }
  for (const Expect& e : afterImplants) check(e);
  // Every sleeve handed on was found: no implant fell back to its standard sleeve.
  for (const auto& m : messages.Messages()) EXPECT_NE(m.text, "Sleeve Parameters are not set!");
}

TEST_F(SleeveLibraryDialog, NothingChosenChangesNothingAndIsolatingRestoresVisibility) {
  TImplant* implant = AddImplant(8, 8);
  TImplant* other = AddImplant(32, 8);
  TImplant* hidden = AddImplant(20, 32);
  for (TImplant* object : {implant, other, hidden}) ASSERT_NE(object, nullptr);
  implant->SetSleeveName(QString());
  other->SetSleeveName("Beta__5.0");
  // Hidden before isolating starts, so it must still be hidden after the switch goes off.
  hidden->SetVisible(0);
  dialog->LoadSleeves(implant);  // no default sleeve either
  dialog->sleevesChangedToAllImplants();
  dialog->applySleeve();
  int asked = 0;
  for (const auto& m : messages.Messages()) asked += m.text == "Please choose a sleeve first." ? 1 : 0;
  // One request from "Apply to all" and one from Apply; neither changes a name nor accepts the
  // dialog.
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(other->GetSleeveName(), "Beta__5.0");
  EXPECT_EQ(implant->GetSleeveName(), "");
  EXPECT_NE(dialog->result(), int(QDialog::Accepted));

  // The loaded implant starts hidden, yet it is expected visible and selected in all four passes,
  // also after the switch is off.
  implant->SetVisible(0);
  // Each state is sent twice. A second "on" must not record the isolated view as the one to
  // restore, or the other implant would stay hidden after "off"; a second "off" must change
  // nothing.
  for (bool on : {true, true, false, false}) {
    dialog->sleevesMeasurementsToggle(on);
    SCOPED_TRACE(on);
    EXPECT_TRUE(implant->IsVisible());
    EXPECT_TRUE(implant->IsSelected());
    EXPECT_EQ(other->IsVisible(), !on);
    EXPECT_FALSE(hidden->IsVisible());
  }
}

}  // namespace
