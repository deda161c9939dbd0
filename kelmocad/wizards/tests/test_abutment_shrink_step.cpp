// The abutments' freeform step of a custom abutment reconstruction offers the shrink tools only
// while a read project gave it abutment shrinks: then "Shrinking Abutments" starts tool 71 on the
// reconstruction's shrinks and "Movement Constraints" tool 73; without shrinks neither shows.
// A column too short for the step's controls and the tool's scrolls them.

#include "../../reconstruction/tests/AbutmentShrinkRecords.h"
#include "TCustomAbutmentWizard.h"
#include "WizardPageFixture.h"
#include "xAbutmentWaxup.h"
#include "xCustomAbutmentReconstruction.h"
#include "xInputMode.h"
#include "xShrinkingAbutmentsWidget.h"
#include "xToolFactory.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

// Runs the real wizard in the page fixture's window and reads the outcome from the mode's current
// tool id. Show builds a two-tooth reconstruction, hands it to the document, selects it and starts
// the wizard on it; only then does Button have a step panel to search. The document owns the
// reconstruction, and the tests keep a plain pointer to it. The destructor's body runs before the
// temporary folder and the base fixture go, so the mode is back on tool 0 while they still exist.
struct ShrinkStep : WizardPageFixture<TCustomAbutmentWizard> {
  ShrinkStep() { InstallToolFactory(runtime.mode.get()); }
  ~ShrinkStep() { runtime.mode->SetTool(0); }
  xCustomAbutmentReconstruction* Show(bool withShrinks) {
    auto record = std::make_unique<xCustomAbutmentReconstruction>();
    record->SetIdentity("Manual", "", 2);
    record->AddObjectId(AddMesh(0, "model"));
    xReconstructionRecord::Teeth teeth;
    teeth.push_back(std::make_unique<xToothInfo>(1, 1, "", 0));
    teeth.push_back(std::make_unique<xToothInfo>(1, 2, "", 0));
    record->AddTeeth(std::move(teeth));
    // The abutments are stored under keys 0 and 1, the same keys handed to ReadShrinksInto below.
    for (int tooth : {0, 1}) record->Abutments[tooth] = std::make_unique<xAbutmentWaxup>(nullptr, AddMesh(16, "abutment"), -1);
    if (withShrinks) {
      // EXPECT rather than ASSERT, because a fatal assertion returns without a value and Show has
      // to return the record.
      EXPECT_TRUE(ReadShrinksInto(*record, {0, 1}, folder.path()));
    }
    record->SetWizardStep(xCustomAbutmentReconstruction::kAbutmentFreeformStep);
    // Taken before the move, which leaves record null.
    auto* added = record.get();
    runtime.document->GetReconstructions().push_back(std::move(record));
    runtime.document->GetReconstructionSelection() = {added};
    // Qt reports a widget as visible only when its ancestors are shown too, so the tests'
    // isVisible checks depend on this.
    window.show();
    wizard->show();
    int page = 0;
    EXPECT_TRUE(wizard->Start(page));
    return added;
  }
  // Null means either no step panel or no button of that name in it.
  QAbstractButton* Button(const char* name) const {
    QWidget* panel = wizard->GetStepPanel();
    return panel ? panel->findChild<QAbstractButton*>(name) : nullptr;
  }
  QTemporaryDir folder;
};

}  // namespace

TEST(AbutmentShrinkStep, WithShrinksTheFreeformStepStartsBothShrinkTools) {
  ShrinkStep f;
  xCustomAbutmentReconstruction* record = f.Show(true);
  EXPECT_EQ(f.infoTitle->text(), "Abutment Freeform");
  QAbstractButton* shrinking = f.Button("btnShrinkingAbutments");
  QAbstractButton* profiles = f.Button("btnMovementConstraints");
  ASSERT_NE(shrinking, nullptr);
  ASSERT_NE(profiles, nullptr);
  EXPECT_EQ(shrinking->text(), "Shrinking Abutments");
  EXPECT_EQ(profiles->text(), "Movement Constraints");
  ASSERT_TRUE(shrinking->isVisible());
  ASSERT_TRUE(profiles->isVisible());
  shrinking->click();
  EXPECT_EQ(f.runtime.mode->GetToolId(), 71);
  auto* tool = dynamic_cast<xShrinkingAbutmentsWidget*>(f.runtime.mode->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetShrinks(), record->GetAbutmentShrinks());
  // Tool 71 is still running, so this also covers a direct switch: the id goes from 71 to 73, then
  // to 0 on the second click.
  profiles->click();
  EXPECT_EQ(f.runtime.mode->GetToolId(), 73);
  profiles->click();
  EXPECT_EQ(f.runtime.mode->GetToolId(), 0) << "the running tool's button leaves it";
}

TEST(AbutmentShrinkStep, WithoutShrinksNoShrinkToolIsOffered) {
  ShrinkStep f;
  f.Show(false);
  for (const char* name : {"btnShrinkingAbutments", "btnMovementConstraints"}) {
    QAbstractButton* button = f.Button(name);
    // A missing button and a hidden one both count as not offered.
    if (button) {
      EXPECT_FALSE(button->isVisible()) << name;
    }
  }
}

// In a side column too short for the step's controls and the tool's under them, the panel
// scrolls: "Shrink All" and "Shrink Selected" keep the height their captions need.
TEST(AbutmentShrinkStep, AStepPanelTallerThanItsColumnScrollsAndKeepsItsButtonsWhole) {
  ShrinkStep f;
  f.Show(true);
  f.wizard->resize(300, 320);
  ASSERT_NE(f.Button("btnShrinkingAbutments"), nullptr);
  f.Button("btnShrinkingAbutments")->click();
  ASSERT_EQ(f.runtime.mode->GetToolId(), 71);
  // The click changes the panel's contents; handling events, activating the layout and handling
  // events again lets the geometry settle before it is measured.
  QApplication::processEvents();
  f.wizard->layout()->activate();
  QApplication::processEvents();
  auto* scroll = f.wizard->findChild<QScrollArea*>("scrItems");
  ASSERT_NE(scroll, nullptr);
  EXPECT_LE(scroll->geometry().bottom(), f.wizard->height());
  EXPECT_TRUE(scroll->verticalScrollBar()->isVisible()) << "the panel is taller than its column";
  // Counted because the loop would pass without checking anything if neither caption were found.
  int found = 0;
  for (QAbstractButton* button : f.wizard->findChildren<QAbstractButton*>()) {
    if (button->text() != "Shrink All" && button->text() != "Shrink Selected") continue;
    ++found;
    EXPECT_GE(button->height(), button->minimumSizeHint().height()) << button->text().toStdString();
  }
  EXPECT_EQ(found, 2);
}
