// The bar-on-custom-abutments page (kind 16, page 49) as a user drives it: every step shows its
// title and panel (16-23 none), the bar construction step runs tool 66 on the record's bar and
// the attachments step tool 67, the screw-access panel offers only the telescopic way, refusals
// show under "Bar error", and a new record (as Add New Reconstruction makes it) is walked from
// the screw accesses to the finished merged bar.

#include "TAddNewReconstructionWidget.h"
#include "TAbutmentBarConstructionWidget.h"
#include "TBarConstructionWidget.h"
#include "TBarCustomAbutmentWizard.h"
#include "TCrownBridgeModelationWidget.h"
#include "TILProvisionalPillarSetupWidget.h"
#include "ImplantJawPage.h"
#include "xBarConstructionWidget.h"
#include "xBarCustomAbutmentReconstruction.h"

#include <gtest/gtest.h>

#include <QAbstractButton>

#include <map>

namespace {

// The record on teeth 14 and 16 over their stumps with merged crowns.
struct BarPage : ImplantJawPage<TBarCustomAbutmentWizard, xBarCustomAbutmentReconstruction> {
  explicit BarPage(std::unique_ptr<xBarCustomAbutmentReconstruction> owned =
                       std::make_unique<xBarCustomAbutmentReconstruction>("Bar", "{lib}", 16))
      : ImplantJawPage(std::move(owned)) {}
  // Out of "Edit Emergency Profile" (crowns merged, pillars made), a pillar along +z per stump.
  void ToScrewAccess() {
    record->SetWizardStep(5);
    record->NextStep(0);
    ASSERT_EQ(record->GetWizardStep(), 6);
    StandPillars();
  }
};

}  // namespace

TEST(BarCustomAbutmentWizard, EveryStepShowsItsTitleAndPanel) {
  BarPage f;
  const std::map<int, const char*> titles = {
      {0, "Margin Lines"},        {1, "Insert Directions"},      {2, "Crown Bottoms"},
      {3, "Teeth Placement"},     {4, "Detect Emergency Profile"}, {5, "Edit Emergency Profile"},
      {6, "Screw Access"},        {7, "Insert Directions"},      {8, "Abutments"},
      {9, "Bar Construction"},    {10, "Bar Modelation"},        {11, "Freeform"},
      {12, "Milling Subtraction"}, {13, "Freeform"},             {14, "Insert Directions"},
      {15, "Bar Attachments"},    {24, "Milling Direction"}};
  for (int step = 0; step <= 24; ++step) {
    SCOPED_TRACE(step);
    f.Show(step);
    const auto title = titles.find(step);
    if (title == titles.end()) {
      EXPECT_EQ(f.infoTitle->text(), "") << "no page of its own";
      EXPECT_EQ(f.wizard->GetStepPanel(), nullptr);
      continue;
    }
    EXPECT_EQ(f.infoTitle->text(), title->second);
    EXPECT_NE(f.wizard->GetStepPanel(), nullptr);
  }
  // The steps whose panel starts one tool, and that tool.
  for (const auto& [step, tool] : std::vector<std::pair<int, int>>{{6, 63}, {7, 44}, {9, 66}, {15, 67}, {24, 44}}) {
    SCOPED_TRACE(step);
    f.Show(step);
    EXPECT_EQ(f.runtime.mode->GetToolId(), tool);
  }
  f.Show(10);
  EXPECT_NE(qobject_cast<TCrownBridgeModelationWidget*>(f.wizard->GetStepPanel()), nullptr);
}

// "Screw Access" offers one button, the telescopic abutments; plain Next takes the waxup way.
// A refusal is shown under "Bar error" and the step stays.
TEST(BarCustomAbutmentWizard, TheScrewAccessButtonTakesTheTelescopicWayAndRefusalsAreBarErrors) {
  BarPage f;
  f.ToScrewAccess();
  f.Show(6);
  QWidget* panel = f.wizard->GetStepPanel();
  ASSERT_NE(qobject_cast<TILProvisionalPillarSetupWidget*>(panel), nullptr);
  for (const char* hidden : {"btnFinishWork", "btnProceedWithConnectors", "btnProceedWithAbutments", "btnProceedWithShrink"})
    EXPECT_FALSE(panel->findChild<QAbstractButton*>(hidden)->isVisible()) << hidden;
  auto* telescopic = panel->findChild<QAbstractButton*>("btnProceedWithTelescopicAbutments");
  ASSERT_NE(telescopic, nullptr);
  ASSERT_TRUE(telescopic->isVisible());
  telescopic->click();
  EXPECT_EQ(f.record->GetWizardStep(), 14);
  EXPECT_EQ(f.infoTitle->text(), "Insert Directions");

  f.record->ClearAbutments();
  f.Show(8);
  EXPECT_EQ(f.Next(), -1);
  ASSERT_EQ(f.messages.Messages().size(), 1u);
  EXPECT_EQ(f.messages.Messages()[0].title, "Bar error");
  EXPECT_EQ(f.messages.Messages()[0].text, "Abutments have to be defined first.");
  EXPECT_EQ(f.record->GetWizardStep(), 8);
}

// A new record from Add New Reconstruction walked by the user with the page's Next from the
// screw accesses: the bar construction tool works on the record's bar, Next turns the bar into
// its object, then the attachments, the merged bar, the milling pair and the final freeform,
// where Next finishes the workflow.
TEST(BarCustomAbutmentWizard, ANewRecordIsWalkedToItsMergedBar) {
  std::unique_ptr<xReconstructionRecord> made = TAddNewReconstructionWidget::MakeReconstruction(2, 11);
  ASSERT_NE(dynamic_cast<xBarCustomAbutmentReconstruction*>(made.get()), nullptr);
  EXPECT_EQ(made->GetKind(), 16);
  BarPage f(std::unique_ptr<xBarCustomAbutmentReconstruction>(static_cast<xBarCustomAbutmentReconstruction*>(made.release())));
  f.ToScrewAccess();
  f.Show(6);
  struct Stop {
    int step;
    const char* title;
  };
  for (const Stop& stop : {Stop{7, "Insert Directions"}, Stop{8, "Abutments"}, Stop{9, "Bar Construction"}}) {
    ASSERT_EQ(f.Next(), 49) << stop.title;
    ASSERT_EQ(f.record->GetWizardStep(), stop.step);
    EXPECT_EQ(f.infoTitle->text(), stop.title);
  }
  // The step's panel starts in "Bar" mode: the bar construction panel inside it.
  auto* modes = qobject_cast<TAbutmentBarConstructionWidget*>(f.wizard->GetStepPanel());
  ASSERT_NE(modes, nullptr);
  ASSERT_NE(qobject_cast<TBarConstructionWidget*>(modes->GetModePanel()), nullptr);
  auto* tool = dynamic_cast<xBarConstructionWidget*>(f.runtime.mode->GetActiveWidget());
  ASSERT_NE(tool, nullptr) << "tool 66 runs";
  EXPECT_TRUE(static_cast<bool>(tool->editCallback)) << "with the panel's cross-section handlers";
  ASSERT_NE(f.record->GetBar(), nullptr);
  for (const Stop& stop : {Stop{10, "Bar Modelation"}, Stop{15, "Bar Attachments"}, Stop{11, "Freeform"},
                           Stop{24, "Milling Direction"}, Stop{12, "Milling Subtraction"}, Stop{13, "Freeform"}}) {
    ASSERT_EQ(f.Next(), 49) << stop.title;
    ASSERT_EQ(f.record->GetWizardStep(), stop.step);
    EXPECT_EQ(f.infoTitle->text(), stop.title);
    if (stop.step == 10) {
      EXPECT_NE(f.record->GetBar()->GetBarMesh(), nullptr) << "the bar's object";
    }
  }
  EXPECT_NE(f.runtime.document->FindMeshLabelById(f.record->GetBarMergedId()), nullptr);
  EXPECT_EQ(f.Next(), 35) << "the final step finishes the workflow";
  for (const auto& message : f.messages.Messages()) ADD_FAILURE() << message.text.toStdString();
}
