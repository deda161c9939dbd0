// The implant-borne provisional through the main window's wizard bar: Next on the reconstruction
// set-up, with the provisional kind and a waxup scan chosen, makes the record and opens the
// "IL Provisional" page; Next goes into workflow 0 and Back returns, the page titled after the step.
#include "LayoutSwitchHost.h"
#include "ScanBoxMesh.h"

#include "TILProvisionalWizard.h"
#include "TLayoutType.h"
#include "AddReconstructionSteps.h"
#include "TfrmMainForm.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xILProvisionalReconstruction.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace {

using ILProvisionalWorkflow = vltest::LayoutSwitchTest;

}  // namespace

TEST_F(ILProvisionalWorkflow, TheWizardBarLeadsFromTheSetUpIntoTheProvisional) {
  manager->SetLayoutType(_CAD_RECONSTRUCTION_SETUP);
  xDocument* document = GetDocument();
  ASSERT_NE(document, nullptr);
  document->AddObject(std::make_shared<xMeshLabel>("lower scan", 0, document->NextObjectId(), vltest::ScanBox(), false), false);
  const int waxup = document->NextObjectId();
  document->AddObject(std::make_shared<xMeshLabel>("planned teeth", 49, waxup, vltest::ScanBox(), false), false);
  // An implant not yet numbered: the teeth are chosen by hand.
  document->AddObject(std::make_shared<xMeshLabel>("implant", 51, document->NextObjectId(), vltest::ScanBox(), false), false);
  auto* wizard = dynamic_cast<TILProvisionalWizard*>(frmmainform->GetCADWizardWidget(_CAD_IL_PROVISIONAL));
  ASSERT_NE(wizard, nullptr);
  ASSERT_NE(vltest::AddReconstructionThroughDialog(frmmainform, 1, 10, {36}, "planned teeth"), nullptr);

  vltest::MessageRecorder boxes;
  manager->WizardNext();
  EXPECT_EQ(manager->currentLayoutType, _CAD_IL_PROVISIONAL);
  EXPECT_TRUE(boxes.Messages().empty());
  xILProvisionalReconstruction* record = wizard->GetReconstruction();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->FindObjectByType(12, -1), document->FindObject(waxup));
  EXPECT_EQ(wizard->GetStepTitleLabel()->text(), "Margin Lines");

  record->FindToothById(0)->GetMarginLine(0)->AddMarginMeshPoint({0.f, 0.f, 0.f});
  manager->WizardNext();
  EXPECT_EQ(record->GetWizardStep(), 1);
  EXPECT_EQ(record->Pillars.size(), 1u);
  EXPECT_EQ(wizard->GetStepTitleLabel()->text(), "Pillar Construction");
  manager->WizardBack();
  EXPECT_EQ(manager->currentLayoutType, _CAD_IL_PROVISIONAL);
  EXPECT_EQ(record->GetWizardStep(), 0);
  EXPECT_TRUE(record->Pillars.empty());
}
