// The custom-abutment page (kind 2) as a user drives it: every step shows its title and panel
// (the child's step 19 has none; the finished result 22 shows the finished state), the "Screw Access" panel starts the
// pillar tool and its buttons lead along their branches, refusals show under "Custom abutment
// error", and once Next hands the abutments to the crowns-on-abutments child the page shows the
// child's steps with their titles and panels under the child's heading; Back from the child's
// first step returns to the abutments.

#include "../../reconstruction/crownbridge/tests/WaxupFixture.h"
#include "TCrownBridgeFreeformWidget.h"
#include "TCrownBridgeInsertDirectionsWidget.h"
#include "TCrownBridgeModelationWidget.h"
#include "TCustomAbutmentWizard.h"
#include "TAddNewReconstructionWidget.h"
#include "TILProvisionalPillarSetupWidget.h"
#include "TWaxupBridgeAbutmentNotchWidget.h"
#include "ImplantJawPage.h"
#include "WizardPageFixture.h"
#include "xAbutmentWaxup.h"
#include "xCrownBridgeAbutmentReconstruction.h"
#include "xCrownBridgeAbutmentsWidget.h"
#include "xCustomAbutmentReconstruction.h"
#include "xInputMode.h"
#include "xPillar.h"
#include "xReconstructionProjectRecords.h"
#include "xSceneProjectRecords.h"
#include "xToolFactory.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>

#include <vtkTransform.h>

#include <map>
#include <vector>

namespace {

struct Fixture : WizardPageFixture<TCustomAbutmentWizard> {
  xCustomAbutmentReconstruction* StartAt(int step, bool abutmentObjects) {
    auto record = std::make_unique<xCustomAbutmentReconstruction>();
    record->SetIdentity("Manual", "", 2);
    record->AddObjectId(AddMesh(0, "model"));
    xReconstructionRecord::Teeth teeth;
    teeth.push_back(std::make_unique<xToothInfo>(1, 1, "", 0));
    teeth.push_back(std::make_unique<xToothInfo>(1, 2, "", 0));
    record->AddTeeth(std::move(teeth));
    // Each abutment with its screw access and its merged top (an open dome) when it is finished.
    for (int tooth : {0, 1}) {
      auto abutment = std::make_unique<xAbutmentWaxup>(nullptr, abutmentObjects ? AddMesh(16, "abutment") : -1, -1);
      if (abutmentObjects) {
        abutment->SetScrewAccessId(AddMesh(63, "access"));
        abutment->GetMergedTopMesh()->DeepCopy(shrinkfixture::Dome(10.0 * tooth, 3));
      }
      record->Abutments[tooth] = std::move(abutment);
    }
    record->SetWizardStep(step);
    auto* added = record.get();
    runtime.document->GetReconstructions().push_back(std::move(record));
    runtime.document->GetReconstructionSelection() = {added};
    window.show();
    wizard->show();
    int page = 0;
    EXPECT_TRUE(wizard->Start(page));
    EXPECT_EQ(page, 40);
    return added;
  }
};

// The record on teeth 14 and 16 over their stumps with merged crowns, as the user adds it.
struct JawPage : ImplantJawPage<TCustomAbutmentWizard, xCustomAbutmentReconstruction> {
  explicit JawPage(std::unique_ptr<xCustomAbutmentReconstruction> owned =
                       std::make_unique<xCustomAbutmentReconstruction>("Manual", "{lib}", 2))
      : ImplantJawPage(std::move(owned)) {}
};

}  // namespace

TEST(CustomAbutmentWizard, EveryStepShowsItsTitleAndPanel) {
  JawPage f;
  const std::map<int, const char*> titles = {
      {0, "Margin Lines"},     {1, "Insert Directions"},   {2, "Crown Bottoms"},        {3, "Teeth Placement"},
      {4, "Detect Emergency Profile"}, {5, "Edit Emergency Profile"}, {6, "Modelation"}, {7, "Screw Access"},
      {8, "Freeform"},         {9, "Connectors"},          {10, "Freeform"},            {11, "Shrinking"},
      {12, "Shrinking Connectors"}, {13, "Freeform"},      {14, "Insert Directions"},   {15, "Abutments"},
      {16, "Abutment Notch"},  {17, "Freeform"},           {18, "Abutment Freeform"},   {20, "Freeform"},
      {21, "Milling Subtraction"}, {22, "Finished"}, {23, "Insert Directions"}, {24, "Milling Direction"},
      {25, "Freeform"}};
  for (int step = 0; step <= 25; ++step) {
    SCOPED_TRACE(step);
    f.Show(step);
    const auto title = titles.find(step);
    if (title == titles.end()) {
      EXPECT_EQ(f.infoTitle->text(), "") << "no page of its own";
      continue;
    }
    EXPECT_EQ(f.infoTitle->text(), title->second);
    EXPECT_NE(f.wizard->GetStepPanel(), nullptr);
  }
  // The steps whose panel starts one tool, and that tool; the panels the abutment steps reuse.
  for (const auto& [step, tool] : std::vector<std::pair<int, int>>{{7, 63}, {16, 72}, {14, 44}}) {
    SCOPED_TRACE(step);
    f.Show(step);
    EXPECT_EQ(f.runtime.mode->GetToolId(), tool);
  }
  f.Show(16);
  EXPECT_NE(qobject_cast<TWaxupBridgeAbutmentNotchWidget*>(f.wizard->GetStepPanel()), nullptr);
  for (int step : {17, 18}) {
    f.Show(step);
    EXPECT_NE(qobject_cast<TCrownBridgeFreeformWidget*>(f.wizard->GetStepPanel()), nullptr) << step;
  }
}

// The "Screw Access" panel offers the merged result, connectors (two crowns), waxup and
// telescopic abutments; each button leads along its branch, plain Next to the shrinking.
TEST(CustomAbutmentWizard, TheScrewAccessButtonsLeadAlongTheirBranches) {
  struct Way {
    const char* button;
    int step;
  };
  for (const Way& way : {Way{"btnFinishWork", 8}, Way{"btnProceedWithAbutments", 14},
                         Way{"btnProceedWithTelescopicAbutments", 23}}) {
    SCOPED_TRACE(way.button);
    JawPage f;
    f.record->SetWizardStep(6);
    f.record->NextStep(0);
    f.StandPillars();
    f.Show(7);
    QWidget* panel = f.wizard->GetStepPanel();
    ASSERT_NE(qobject_cast<TILProvisionalPillarSetupWidget*>(panel), nullptr);
    EXPECT_FALSE(panel->findChild<QAbstractButton*>("btnProceedWithShrink")->isVisible());
    EXPECT_TRUE(panel->findChild<QAbstractButton*>("btnProceedWithConnectors")->isVisible());
    auto* button = panel->findChild<QAbstractButton*>(way.button);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    button->click();
    EXPECT_EQ(f.record->GetWizardStep(), way.step);
  }
}

// "Finish Work" at "Screw Access" and then Next through the milling steps: every page the user
// lands on has its title and panel, and the Next that leaves "Milling Subtraction" finishes the
// work at the project set-up rather than stopping on the finished result's empty page.  The
// project saved there and opened again shows the finished state with its way out (its "Finish
// Work" leads to the project set-up) and Back from it to "Milling Subtraction".
TEST(CustomAbutmentWizard, FinishWorkWalksPagesWithTitlesToTheProjectSetup) {
  RegisterSceneProjectRecords();
  RegisterReconstructionProjectRecords();
  JawPage f;
  f.record->SetWizardStep(6);
  f.record->NextStep(0);
  f.StandPillars();
  f.Show(7);
  auto* finish = f.wizard->GetStepPanel()->findChild<QAbstractButton*>("btnFinishWork");
  ASSERT_NE(finish, nullptr);
  finish->click();
  const std::pair<int, const char*> pages[] = {{8, "Freeform"}, {24, "Milling Direction"}, {21, "Milling Subtraction"}};
  for (const auto& [step, title] : pages) {
    SCOPED_TRACE(step);
    ASSERT_EQ(f.record->GetWizardStep(), step);
    EXPECT_EQ(f.infoTitle->text(), title);
    EXPECT_NE(f.wizard->GetStepPanel(), nullptr);
    if (step != 21) {
      EXPECT_EQ(f.Next(), 40);
    }
  }
  EXPECT_EQ(f.Next(), 35) << "the finished result has no page: Next ends the work";
  EXPECT_EQ(f.record->GetWizardStep(), 22) << "the record keeps its finished step";

  // Saved at the project set-up, opened again; the reconstruction set-up's Next starts the page.
  // (The fixture's open domes have already drawn the minimal-thickness and screw-channel
  // warnings on the way; nothing from here on may add one.)
  const size_t told = f.messages.Messages().size();
  f.wizard->hide();
  QTemporaryDir dir;
  f.runtime.document->SetMode(3);
  ASSERT_TRUE(f.runtime.document->SaveProject(dir.path(), "case"));
  ASSERT_TRUE(f.runtime.document->LoadProject(dir.path(), "case"));
  ASSERT_EQ(f.runtime.document->GetReconstructions().size(), 1u);
  auto* read = dynamic_cast<xCustomAbutmentReconstruction*>(f.runtime.document->GetReconstructions()[0].get());
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->GetWizardStep(), 22);
  f.runtime.document->GetReconstructionSelection() = {read};
  f.infoTitle->setText("old");
  int page = -1;
  ASSERT_TRUE(f.wizard->Start(page));
  ASSERT_EQ(page, 40);
  f.wizard->show();
  EXPECT_EQ(f.infoTitle->text(), "Finished");
  QWidget* panel = f.wizard->GetStepPanel();
  ASSERT_NE(panel, nullptr) << "the page is not empty";
  EXPECT_TRUE(panel->isVisible());
  auto* note = panel->findChild<QLabel*>("lblFinished");
  ASSERT_NE(note, nullptr);
  EXPECT_FALSE(note->text().isEmpty());
  auto* out = panel->findChild<QAbstractButton*>("btnFinishWork");
  ASSERT_NE(out, nullptr);
  EXPECT_TRUE(out->isVisible());
  EXPECT_EQ(out->text(), "Finish Work");
  // Back leads into the road again, and Next from there finishes it once more.
  EXPECT_EQ(f.Back(), 40);
  EXPECT_EQ(read->GetWizardStep(), 21);
  EXPECT_EQ(f.infoTitle->text(), "Milling Subtraction");
  EXPECT_EQ(f.Next(), 35);
  EXPECT_EQ(read->GetWizardStep(), 22);
  // The page's own button finishes as the wizard bar's Next does: the record keeps its step.
  f.wizard->hide();
  f.wizard->show();
  ASSERT_NE(f.wizard->GetStepPanel(), nullptr);
  int finishedAt = -1;
  xKelmoCAD::Instance().SetWizardNextHandler([&f, &finishedAt](int branch) { f.wizard->Next(finishedAt, branch); });
  f.wizard->GetStepPanel()->findChild<QAbstractButton*>("btnFinishWork")->click();
  EXPECT_EQ(finishedAt, 35);
  EXPECT_EQ(read->GetWizardStep(), 22);
  EXPECT_EQ(f.messages.Messages().size(), told);
}

TEST(CustomAbutmentWizard, ARefusedStepShowsItsMessageUnderItsTitle) {
  Fixture f;
  xCustomAbutmentReconstruction* record = f.StartAt(0, false);
  EXPECT_EQ(f.infoTitle->text(), "Margin Lines");
  EXPECT_EQ(f.Next(), -1);
  ASSERT_EQ(f.messages.Messages().size(), 1u);
  EXPECT_EQ(f.messages.Messages()[0].title, "Custom abutment error");
  EXPECT_EQ(f.messages.Messages()[0].text, "Margin lines have to be defined first.");
  EXPECT_EQ(record->GetWizardStep(), 0);
}

TEST(CustomAbutmentWizard, NextFromTheAbutmentsShowsTheChildsStepsAndBackReturns) {
  Fixture f;
  xCustomAbutmentReconstruction* record = f.StartAt(18, true);
  QLabel* heading = f.wizard->GetTitleLabel();
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(f.infoTitle->text(), "Abutment Freeform");
  EXPECT_EQ(heading->text(), "Custom Abutment");
  EXPECT_NE(dynamic_cast<TCrownBridgeFreeformWidget*>(f.wizard->GetStepPanel()), nullptr);
  EXPECT_EQ(f.Next(), 40);
  ASSERT_NE(record->GetDelegate(), nullptr);
  EXPECT_EQ(record->GetDelegate()->CrownBottoms.size(), 2u);
  EXPECT_EQ(f.infoTitle->text(), "Insert Directions");
  // The page's heading names the crowns child while the child runs the steps.
  EXPECT_EQ(heading->text(), "C & B - Abutment");
  EXPECT_NE(dynamic_cast<TCrownBridgeInsertDirectionsWidget*>(f.wizard->GetStepPanel()), nullptr);
  EXPECT_EQ(f.Next(), 40);
  EXPECT_EQ(record->GetDelegate()->GetWizardStep(), 1);
  EXPECT_EQ(f.infoTitle->text(), "Crown Bottoms");
  EXPECT_EQ(f.Back(), 40);
  EXPECT_EQ(f.infoTitle->text(), "Insert Directions");
  EXPECT_EQ(f.Back(), 40);
  EXPECT_EQ(record->GetDelegate(), nullptr);
  EXPECT_EQ(record->GetWizardStep(), 18);
  EXPECT_EQ(f.infoTitle->text(), "Abutment Freeform");
  EXPECT_EQ(heading->text(), "Custom Abutment");
  EXPECT_TRUE(f.messages.Messages().empty());
}

// A new project's custom abutments (as Add New Reconstruction makes them) walked by the user from
// the modelation to the crowns on the abutments: "Proceed With Abutments" on the screw-access
// panel, Next through the insert directions and the abutments, "Proceed With Crown And Bridge" on
// the notch panel, Next from the abutment freeform; the page then shows the child's (kind 8)
// first step.
TEST(CustomAbutmentWizard, ANewProjectReachesTheCrownsOnItsAbutments) {
  std::unique_ptr<xReconstructionRecord> made = TAddNewReconstructionWidget::MakeReconstruction(0, 2);
  ASSERT_NE(dynamic_cast<xCustomAbutmentReconstruction*>(made.get()), nullptr);
  EXPECT_EQ(made->GetKind(), 2);
  JawPage f(std::unique_ptr<xCustomAbutmentReconstruction>(static_cast<xCustomAbutmentReconstruction*>(made.release())));
  f.record->SetWizardStep(6);
  f.record->NextStep(0);
  f.StandPillars();
  f.Show(7);
  const auto Click = [&f](const char* name) {
    auto* button = f.wizard->GetStepPanel()->findChild<QAbstractButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_TRUE(button->isVisible()) << name;
    button->click();
  };
  const auto Next = [&f] {
    int page = -1;
    EXPECT_TRUE(f.wizard->Next(page, 0));
  };
  Click("btnProceedWithAbutments");
  EXPECT_EQ(f.infoTitle->text(), "Insert Directions");
  Next();
  EXPECT_EQ(f.infoTitle->text(), "Abutments");
  // "Apply To All" gives every abutment the values on the page (those of the chosen one until the
  // user changes them): a new angle reaches both abutments.
  auto* abutments = dynamic_cast<xCrownBridgeAbutmentsWidget*>(f.runtime.mode->GetActiveWidget());
  ASSERT_NE(abutments, nullptr);
  ASSERT_NE(abutments->GetWaxupParams(), nullptr);
  ASSERT_EQ(f.record->Abutments.size(), 2u);
  for (const auto& entry : f.record->Abutments) {
    auto* waxup = dynamic_cast<xAbutmentWaxup*>(entry.second.get());
    ASSERT_NE(waxup, nullptr);
    EXPECT_NE(waxup->GetAngle(), 2.0f);
  }
  abutments->GetWaxupParams()->SetAngle(2.0f);
  // The page's own button; the controls it adds show once the event loop runs.
  QCoreApplication::processEvents();
  std::vector<QAbstractButton*> applyToAll;
  for (auto* button : f.wizard->GetStepPanel()->findChildren<QAbstractButton*>())
    if (button->text() == "Apply To All" && button->isVisible()) applyToAll.push_back(button);
  ASSERT_EQ(applyToAll.size(), 1u);
  applyToAll.front()->click();
  for (const auto& entry : f.record->Abutments)
    EXPECT_FLOAT_EQ(static_cast<xAbutmentWaxup*>(entry.second.get())->GetAngle(), 2.0f) << entry.first;
  Next();
  ASSERT_EQ(f.record->GetWizardStep(), 16);
  EXPECT_EQ(f.infoTitle->text(), "Abutment Notch");
  Click("btnProceedWithCrownAndbridge");
  ASSERT_EQ(f.record->GetWizardStep(), 18);
  EXPECT_EQ(f.infoTitle->text(), "Abutment Freeform");
  Next();
  ASSERT_NE(f.record->GetDelegate(), nullptr);
  EXPECT_EQ(f.record->GetDelegate()->GetKind(), 8);
  EXPECT_EQ(f.record->GetDelegate()->CrownBottoms.size(), 2u);
  EXPECT_EQ(f.infoTitle->text(), "Insert Directions");
  EXPECT_EQ(f.wizard->GetTitleLabel()->text(), "C & B - Abutment");
  EXPECT_NE(qobject_cast<TCrownBridgeInsertDirectionsWidget*>(f.wizard->GetStepPanel()), nullptr);
  // The abutment tops are open along their rims until the crowns' child joins them to their
  // bottoms: the screw channel's tube is laid onto them all the same, and nothing went wrong.
  for (const auto& message : f.messages.Messages()) ADD_FAILURE() << message.text.toStdString();
}
