// The mock-up, denture and digital waxup wizards over their records: Start shows "Blockout",
// Next reaches "Teeth Landmark", whose panel starts the landmark tool (77) on the record; Next is
// refused there with the step's message until the tool has placed every landmark, then goes on
// to "Teeth Placement"; Back returns to the landmarks.  Without a model on the teeth's jaw the
// landmark step's tool is refused with its message and the wizard stays.
#include "BlockoutSurfaces.h"
#include "TCrownBridgeMockupWizard.h"
#include "TDentureWizard.h"
#include "TDigitalWaxupWizard.h"
#include "WizardPageFixture.h"
#include "xCrownBridgeMockupReconstruction.h"
#include "xDentureReconstruction.h"
#include "xDigitalWaxupReconstruction.h"
#include "x3DPointsRepresentation.h"
#include "xInputMode.h"
#include "xTeethLandmarkWidget.h"
#include "xToolFactory.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

template <class Wizard, class Record>
struct LandmarkWizard : WizardPageFixture<Wizard> {
  LandmarkWizard(int kind, bool withModel) {
    InstallToolFactory(this->runtime.mode.get());
    auto owned = std::make_unique<Record>();
    owned->SetKind(kind);
    if (withModel) owned->AddObjectId(this->AddMesh(0, "model"));
    xReconstructionRecord::Teeth teeth;
    teeth.push_back(std::make_unique<xToothInfo>(3, 4, "", 0));
    teeth.push_back(std::make_unique<xToothInfo>(3, 6, "", 0));
    owned->AddTeeth(std::move(teeth));
    owned->AssignJawToImportedObjects();
    record = owned.get();
    this->runtime.document->GetReconstructions().push_back(std::move(owned));
    this->runtime.document->GetReconstructionSelection() = {record};
    this->window.show();
  }
  ~LandmarkWizard() { this->runtime.mode->SetTool(0); }
  int Tool() const { return this->runtime.mode->GetToolId(); }
  Record* record = nullptr;
};

template <class Wizard, class Record>
void WalkThroughTheLandmarks(int kind, int page) {
  LandmarkWizard<Wizard, Record> f(kind, true);
  int next = -1;
  ASSERT_TRUE(f.wizard->Start(next));
  EXPECT_EQ(next, page);
  f.wizard->show();
  EXPECT_EQ(f.infoTitle->text(), "Blockout");
  blockout_steps::BuildBlockoutSurfaces(*f.record);
  ASSERT_TRUE(f.wizard->Next(next, 0));
  EXPECT_EQ(f.record->GetWizardStep(), 1);
  EXPECT_EQ(f.infoTitle->text(), "Teeth Landmark");
  ASSERT_NE(f.wizard->GetStepPanel(), nullptr);
  EXPECT_EQ(f.Tool(), 77) << "the landmark panel starts the landmark tool";
  auto* tool = dynamic_cast<xTeethLandmarkWidget*>(f.runtime.mode->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  ASSERT_EQ(tool->GetTeeth().size(), 2u);
  EXPECT_EQ(tool->GetTeeth()[0]->GetFDIName(), "36") << "in arch order";
  EXPECT_EQ(tool->GetTeeth()[1]->GetFDIName(), "34");

  // Refused until every landmark is placed.
  EXPECT_FALSE(f.wizard->Next(next, 0));
  EXPECT_EQ(f.record->GetWizardStep(), 1);
  ASSERT_FALSE(f.messages.Messages().empty());
  EXPECT_EQ(f.messages.Messages().back().text, "Teeth's landmarks have to be defined first.");

  // The tool's points are the records' landmarks.
  for (int i = 0; i < 2; ++i) {
    const float p[3] = {float(i), 0.f, 1.f};
    tool->GetRepresentation()->AddPoint(p, 0);
  }
  EXPECT_TRUE(f.record->AreLandmarksDefined());
  ASSERT_TRUE(f.wizard->Next(next, 0));
  EXPECT_EQ(f.record->GetWizardStep(), 2);
  EXPECT_EQ(f.infoTitle->text(), "Teeth Placement");
  ASSERT_TRUE(f.wizard->Back(next));
  EXPECT_EQ(f.record->GetWizardStep(), 1);
  EXPECT_EQ(f.Tool(), 77);
}

}  // namespace

TEST(LandmarkWorkflowWizards, TheLandmarkStepStartsTheToolAndHoldsUntilTheLandmarksArePlaced) {
  WalkThroughTheLandmarks<TCrownBridgeMockupWizard, xCrownBridgeMockupReconstruction>(11, 45);
  WalkThroughTheLandmarks<TDentureWizard, xDentureReconstruction>(14, 47);
  WalkThroughTheLandmarks<TDigitalWaxupWizard, xDigitalWaxupReconstruction>(15, 48);
}

TEST(LandmarkWorkflowWizards, WithoutTheJawModelTheToolIsRefusedWithAMessage) {
  LandmarkWizard<TDentureWizard, xDentureReconstruction> f(14, false);
  f.record->SetWizardStep(1);
  int next = -1;
  ASSERT_TRUE(f.wizard->Start(next));
  f.wizard->show();
  EXPECT_EQ(f.infoTitle->text(), "Teeth Landmark");
  EXPECT_EQ(f.Tool(), 0);
  ASSERT_FALSE(f.messages.Messages().empty());
  EXPECT_EQ(f.messages.Messages().front().text, "The teeth's landmarks need the model of their jaw!");
  EXPECT_FALSE(f.wizard->Next(next, 0));
  EXPECT_EQ(f.record->GetWizardStep(), 1);
}
