// The custom-abutment page as a user drives it: refusals under "Custom abutment error", the
// abutments' freeform and then, once Next hands the abutments to the crowns-on-abutments child,
// the child's steps with their titles and panels; Back from the child's first step returns to the
// abutments.

#include "TCrownBridgeInsertDirectionsWidget.h"
#include "TCrownBridgeModelationWidget.h"
#include "TCustomAbutmentWizard.h"
#include "WizardPageFixture.h"
#include "xAbutmentWaxup.h"
#include "xCrownBridgeAbutmentReconstruction.h"
#include "xCustomAbutmentReconstruction.h"

#include <gtest/gtest.h>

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
    for (int tooth : {0, 1})
      record->Abutments[tooth] = std::make_unique<xAbutmentWaxup>(nullptr, abutmentObjects ? AddMesh(16, "abutment") : -1, -1);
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
  int Next() {
    int page = -1;
    return wizard->Next(page, 0) ? page : -1;
  }
  int Back() {
    int page = -1;
    EXPECT_TRUE(wizard->Back(page));
    return page;
  }
};

}  // namespace

TEST(CustomAbutmentWizard, WithoutAbutmentsTheCrownStageIsRefusedUnderItsTitle) {
  Fixture f;
  xCustomAbutmentReconstruction* record = f.StartAt(0, false);
  EXPECT_EQ(f.infoTitle->text(), "Margin Lines");
  EXPECT_EQ(f.Next(), -1);
  ASSERT_EQ(f.messages.Messages().size(), 1u);
  EXPECT_EQ(f.messages.Messages()[0].title, "Custom abutment error");
  EXPECT_EQ(f.messages.Messages()[0].text, "Abutments have to be defined first.");
  EXPECT_EQ(record->GetWizardStep(), 0);
}

TEST(CustomAbutmentWizard, NextFromTheAbutmentsShowsTheChildsStepsAndBackReturns) {
  Fixture f;
  xCustomAbutmentReconstruction* record = f.StartAt(18, true);
  EXPECT_EQ(f.infoTitle->text(), "Abutment Freeform");
  EXPECT_NE(dynamic_cast<TCrownBridgeModelationWidget*>(f.wizard->GetStepPanel()), nullptr);
  EXPECT_EQ(f.Next(), 40);
  ASSERT_NE(record->GetDelegate(), nullptr);
  EXPECT_EQ(record->GetDelegate()->CrownBottoms.size(), 2u);
  EXPECT_EQ(f.infoTitle->text(), "Insert Directions");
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
  EXPECT_TRUE(f.messages.Messages().empty());
}
