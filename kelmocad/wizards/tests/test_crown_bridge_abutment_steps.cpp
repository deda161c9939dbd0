// The crown-and-bridge abutments step as a user reaches it: the step's panel starts the abutments
// tool on the record and hands it the tooth chosen in its list; another step's panel starts its
// own tool.

#include "TCrownBridgeWizard.h"
#include "WizardPageFixture.h"
#include "xAbutmentTelescopic.h"
#include "xCrownBridgeAbutmentsWidget.h"
#include "xCrownBridgeReconstruction.h"
#include "xInputMode.h"
#include "xToolFactory.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>

namespace {

TEST(CrownBridgeAbutmentSteps, TheAbutmentsStepStartsTheToolsOnTheFirstTooth) {
  WizardPageFixture<TCrownBridgeWizard> f;
  InstallToolFactory(f.runtime.mode.get());
  auto record = std::make_unique<xCrownBridgeReconstruction>("C&B", "", 0);
  xReconstructionRecord::Teeth teeth;
  teeth.push_back(std::make_unique<xToothInfo>(1, 4, "", 0));
  teeth.push_back(std::make_unique<xToothInfo>(1, 6, "", 0));
  record->AddTeeth(std::move(teeth));
  const int first = record->GetTeeth().front()->GetId();
  record->Abutments[first] = std::make_unique<xAbutmentTelescopic>();
  record->Abutments[record->GetTeeth().back()->GetId()] = std::make_unique<xAbutmentTelescopic>();
  xCrownBridgeReconstruction* r = record.get();
  f.runtime.document->GetReconstructions().push_back(std::move(record));
  f.runtime.document->GetReconstructionSelection() = {r};
  f.window.show();
  f.wizard->show();

  r->SetWizardStep(15);
  int page = 0;
  ASSERT_TRUE(f.wizard->Start(page));
  EXPECT_EQ(f.wizard->GetStepTitleLabel()->text(), "Abutments");
  EXPECT_EQ(f.runtime.mode->GetToolId(), 75);
  auto* abutments = dynamic_cast<xCrownBridgeAbutmentsWidget*>(f.runtime.mode->GetActiveWidget());
  ASSERT_NE(abutments, nullptr);
  // The panel makes its first tooth current once it hears the switch; without a running module
  // it hears none, so the user's choice stands in.
  auto* list = f.wizard->GetStepPanel()->findChild<QListWidget*>(QStringLiteral("lstTeethList"));
  ASSERT_NE(list, nullptr);
  list->setCurrentRow(0);
  EXPECT_EQ(abutments->GetSelectedAbutment(), r->Abutments[first].get());
  ASSERT_NE(abutments->GetTelescopicParams(), nullptr);
  EXPECT_FLOAT_EQ(abutments->GetTelescopicParams()->GetDiameterValue(), 1.1f);

  f.runtime.mode->SetTool(0);  // as the step change does
  r->SetWizardStep(14);
  ASSERT_TRUE(f.wizard->Start(page));
  EXPECT_EQ(f.wizard->GetStepTitleLabel()->text(), "Insert Directions");
  EXPECT_EQ(f.runtime.mode->GetToolId(), 44) << "the insertion directions panel's tool";
}

}  // namespace
