// Editing a placed implant through the implant library from its context menu, in the planner
// window: the dialog is preset from the implant, its answer replaces mesh, parts and names and
// is remembered; a cancelled dialog, a library entry without implant and an unreadable implant
// file leave the implant as it was (the last two with a message).

#include "CylinderStlFile.h"
#include "GlobalSettings.h"
#include "MessageSink.h"
#include "PlannerHost.h"
#include "TImplant.h"
#include "ImplantLibraryRun.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>


namespace {

void WriteCylinder(const QString& file, double radius, double height) { vltest::WriteCylinderStl(file, radius, height, 24); }

// Stands in for the two dialogs an edit can raise: the message sink records texts in messages, and
// the library runner records what it was preset with in presets and returns answer. A test fills
// answer, calls ChooseEditImplant and then compares the implant, the settings and the two records.
class ImplantEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    // Installed before the window is created, so a message raised during creation is recorded too.
    // Each request is answered with Ok.
    previousSink = vl::SetMessageSink([this](const vl::MessageRequest& r) {
      messages.push_back(r.text);
      return int(QMessageBox::Ok);
    });
    host = std::make_unique<vltest::PlannerHost>(vltest::RampPlannerHost());
    ASSERT_EQ(host->Create(), 1);
    // A marker value: a setting that still reads "kept" after an edit was not written by it.
    for (const char* key : {"LastImplantSelected", "LastAbutmentSelected", "LastScanAbutmentSelected"})
      WriteSettingString("Implant", key, "kept");
    // The runner reads answer when it is called, so a test must fill it before choosing the menu
    // entry.
    SetImplantLibraryRunner([this](const TImplantParameters& preset) {
      presets.push_back(preset);
      return answer;
    });
    WriteCylinder(folder.path() + "/implant_a.stl", 2, 10);
    WriteCylinder(folder.path() + "/implant_b.stl", 2.5, 12);
    WriteCylinder(folder.path() + "/abutment.stl", 2, 5);
    items = frmmainform->GetItem3DCollection();
    implant = items->CreateImplant(0, false);
    implant->SetName("36");
    implant->SetOriginalName("4.0 x 10mm");
    implant->SetModelName("Line A");
    implant->SetSTLFileName(folder.path() + "/implant_a.stl");
    const double origin[3] = {20, 20, 12}, axis[3] = {0, 0, 1};
    implant->SetImplantOrientation(origin, axis, nullptr, -1.0);
    // The implant starts with an abutment so that a test can tell its removal from its being left
    // alone.
    implant->SetAbutmentName("straight");
    implant->SetAbutmentSTLFile(folder.path() + "/abutment.stl");
  }
  void TearDown() override {
    // The window goes while the sink and the runner are still in place. Both capture this fixture,
    // so they must be taken out before it is destroyed.
    delete frmmainform;
    SetImplantLibraryRunner({});
    vl::SetMessageSink(previousSink);
  }

  // The menu's "Edit Implant..." entry, chosen as a click would.
  void ChooseEditImplant() {
    QMenu* menu = implant->GetContextMenu();
    implant->BuildContextMenu(nullptr, nullptr, menu);
    // The entry is found by its data key, not its caption. If no entry has the key nothing is
    // triggered, and presets stays empty.
    for (QAction* action : menu->actions()) {
      if (action->data().toString() == "editimplant") action->trigger();
    }
  }

  std::unique_ptr<vltest::PlannerHost> host;
  vl::MessageSink previousSink;
  QStringList messages;
  std::vector<TImplantParameters> presets;
  TImplantParameters answer;
  QTemporaryDir folder;
  TItem3DCollection* items = nullptr;
  TImplant* implant = nullptr;
};

TEST_F(ImplantEdit, TheAnswerReplacesTheImplantAndIsRemembered) {
  answer.implantManufacturer = "Maker";
  // An empty model name is stored on the implant as "Custom", as checked below.
  answer.implantModel = "";
  answer.implantName = "4.5 x 12mm";
  answer.implantFile = folder.path() + "/implant_b.stl";
  answer.sameModelImplants = QStringList{"4.5 x 10mm|b10.stl", "4.5 x 12mm|b12.stl"};
  ChooseEditImplant();
  // Stops the test here if the library did not run exactly once, since the next checks index the
  // first preset.
  ASSERT_EQ(presets.size(), 1u);
  EXPECT_EQ(presets[0].implantName, "4.0 x 10mm");
  EXPECT_EQ(presets[0].implantFile, folder.path() + "/implant_a.stl");
  EXPECT_EQ(presets[0].abutmentSize, "straight");
  EXPECT_EQ(presets[0].abutmentFile, folder.path() + "/abutment.stl");

  EXPECT_EQ(implant->GetSTLFileName(), folder.path() + "/implant_b.stl");
  EXPECT_EQ(implant->GetOriginalName(), "4.5 x 12mm");
  EXPECT_EQ(implant->GetModelName(), "Custom");
  EXPECT_EQ(implant->GetManufacturerName(), "Maker");
  EXPECT_EQ(implant->GetSameManufacturerImplants(), answer.sameModelImplants);
  // An entry without abutment removes the abutment.
  EXPECT_EQ(implant->GetAbutmentObject(), nullptr);
  EXPECT_TRUE(implant->GetAbutmentSTLFile().isEmpty());
  EXPECT_EQ(ReadSettingString("Implant", "LastImplantSelected", ""), "4.5 x 12mm");
  // The answer has no abutment, so the implant loses its own, but the last abutment choices in the
  // settings are not overwritten with blanks.
  EXPECT_EQ(ReadSettingString("Implant", "LastAbutmentSelected", ""), "kept");
  EXPECT_EQ(ReadSettingString("Implant", "LastScanAbutmentSelected", ""), "kept");
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ImplantEdit, BadAnswersLeaveTheImplantAsItWas) {
  struct Case {
    const char* name;
    QString entry;
    QString file;
    bool message;
  };
  const Case cases[] = {
      {"cancelled", "", "", false},
      {"entry without implant", "empty entry", "", true},
      {"unreadable implant file", "4.5 x 12mm", folder.path() + "/missing.stl", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One implant and one message list serve all three cases, so the texts of the previous case
    // must go before counting.
    messages.clear();
    // Starts from a default answer; with entry and file both empty it stays one, which stands for
    // a cancelled dialog.
    answer = TImplantParameters();
    answer.implantName = c.entry;
    answer.implantFile = c.file;
    ChooseEditImplant();
    // For the missing file the answer carries a usable name, yet neither path nor names may
    // change: a failed edit must not be half applied.
    EXPECT_EQ(implant->GetSTLFileName(), folder.path() + "/implant_a.stl");
    EXPECT_EQ(implant->GetOriginalName(), "4.0 x 10mm");
    EXPECT_EQ(implant->GetModelName(), "Line A");
    EXPECT_NE(implant->GetAbutmentObject(), nullptr);
    EXPECT_EQ(messages.size(), c.message ? 1 : 0);
    // EXPECT_EQ does not end the test, so the list may still be empty here and messages[0] needs
    // the guard.
    if (c.message && !messages.isEmpty()) {
      EXPECT_TRUE(messages[0].contains(c.entry));
    }
  }
}

}  // namespace
