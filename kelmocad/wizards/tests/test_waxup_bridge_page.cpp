// The waxup bridge page (kind 3) as the user walks it: every step shows its title and panel (the
// child's step 12 has none of its own), the "Screw Access" panel starts the pillar tool on the
// reconstruction's pillars and offers the abutment, telescopic and shrink ways, whose buttons
// lead to their steps; the "Abutment Notch" panel starts the notch tool; a refused step shows its message under "Waxup and bridge error".

#include "CrownBridgeStepLists.h"
#include "StumpJawPage.h"
#include "TILProvisionalPillarSetupWidget.h"
#include "TWaxupBridgeAbutmentNotchWidget.h"
#include "TWaxupBridgeWizard.h"
#include "WizardPageFixture.h"
#include "xInputMode.h"
#include "xCrownBridgeWaxupAbutmentReconstruction.h"
#include "xToolFactory.h"
#include "xWaxupBridgeReconstruction.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>

namespace {

struct BridgePage : StumpJawPage<TWaxupBridgeWizard, xWaxupBridgeReconstruction> {
  BridgePage() : StumpJawPage(std::make_unique<xWaxupBridgeReconstruction>("Bridge", "{lib}", 3)) {}
};

}  // namespace

TEST(WaxupBridgePage, EveryStepShowsItsTitleAndPanel) {
  BridgePage f;
  const std::map<int, const char*> titles = {
      {0, "Margin Lines"},      {1, "Insert Directions"}, {2, "Crown Bottoms"},   {3, "Detect Emergency Profile"},
      {4, "Edit Emergency Profile"}, {5, "Modelation"},   {6, "Screw Access"},    {7, "Freeform"},
      {8, "Insert Directions"}, {9, "Abutments"},         {10, "Abutment Notch"}, {11, "Abutment Freeform"},
      {13, "Shrink"},           {14, "Freeform"},         {15, "Milling Subtraction"}, {16, "Freeform"},
      {17, "Insert Directions"}, {18, "Milling Direction"}};
  for (int step = 0; step <= 18; ++step) {
    SCOPED_TRACE(step);
    f.Show(step);
    const auto title = titles.find(step);
    if (title == titles.end()) {
      EXPECT_EQ(f.infoTitle->text(), "") << "the child's step has no page here";
      continue;
    }
    EXPECT_EQ(f.infoTitle->text(), title->second);
    EXPECT_NE(f.wizard->GetStepPanel(), nullptr);
  }
  // The steps whose panel starts one tool, and that tool.
  const std::pair<int, int> tools[] = {{6, 63}, {10, 72}};
  for (const auto& [step, tool] : tools) {
    SCOPED_TRACE(step);
    f.Show(step);
    EXPECT_EQ(f.runtime.mode->GetToolId(), tool);
  }
  EXPECT_NE(qobject_cast<TWaxupBridgeAbutmentNotchWidget*>(f.wizard->GetStepPanel()), nullptr)
      << "the notch step's own panel";
}

// While the waxup-on-abutments child exists the page walks the child's own steps (its step 0 is
// the insert directions, 4 the shrink), not the waxup crown's, under the child's name; it goes
// with the child.
TEST(WaxupBridgePage, TheChildShowsItsOwnSteps) {
  BridgePage f;
  QLabel* heading = f.wizard->GetTitleLabel();
  ASSERT_NE(heading, nullptr);
  f.Show(11);
  EXPECT_EQ(heading->text(), "Waxup Bridge");
  f.record->Child = std::make_unique<xCrownBridgeWaxupAbutmentReconstruction>("Bridge", "{lib}", 9);
  const std::pair<int, const char*> rows[] = {{0, "Insert Directions"}, {1, "Crown Bottoms"}, {2, "Modelation"},
                                              {4, "Shrink"},            {6, "Milling Subtraction"},
                                              {8, "Milling Direction"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.first);
    f.record->SetWizardStep(12);
    f.record->Child->SetWizardStep(row.first);
    f.infoTitle->setText("old");
    f.wizard->hide();
    f.wizard->show();
    EXPECT_EQ(f.infoTitle->text(), row.second);
    EXPECT_EQ(heading->text(), "C & B - Waxup Abutment");
  }
  f.record->DeleteWaxupAbutmentChild();
  f.Show(11);
  EXPECT_EQ(f.infoTitle->text(), "Abutment Freeform");
  EXPECT_EQ(heading->text(), "Waxup Bridge");
}

TEST(WaxupBridgePage, TheScrewAccessButtonsLeadAlongTheirBranches) {
  struct Way {
    const char* button;
    int step;
  };
  for (const Way& way : {Way{"btnProceedWithAbutments", 8}, Way{"btnProceedWithTelescopicAbutments", 17},
                         Way{"btnProceedWithShrink", 13}}) {
    SCOPED_TRACE(way.button);
    BridgePage f;
    f.Show(6);
    QWidget* panel = f.wizard->GetStepPanel();
    ASSERT_NE(qobject_cast<TILProvisionalPillarSetupWidget*>(panel), nullptr);
    for (const char* hidden : {"btnFinishWork", "btnProceedWithConnectors"}) {
      auto* button = panel->findChild<QAbstractButton*>(hidden);
      ASSERT_NE(button, nullptr);
      EXPECT_FALSE(button->isVisible()) << hidden;
    }
    auto* button = panel->findChild<QAbstractButton*>(way.button);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    button->click();
    EXPECT_EQ(f.record->GetWizardStep(), way.step);
  }
}

TEST(WaxupBridgePage, ARefusedStepShowsItsMessage) {
  BridgePage f;
  f.Show(5);
  int page = -1;
  f.wizard->Next(page, 0);
  EXPECT_EQ(f.record->GetWizardStep(), 5);
  bool told = false;
  for (const auto& message : f.messages.Messages())
    told = told || (message.title == "Waxup and bridge error" && message.text == "Waxup has to be merged first.");
  EXPECT_TRUE(told);
  EXPECT_EQ(TWaxupBridgeWizard::GetReconstruction(), f.record);
}
