// The crown-and-bridge workflow through the main window's wizard bar: Next on the reconstruction
// set-up makes the record from the page's choices and opens the crown-and-bridge page, whose
// title and step panel follow the steps as Next and Back go through them, with the objects tree
// held for the workflow while the page is up; a refused step shows its reason, and Back before
// the first step leads to the project set-up.
#include "LayoutSwitchHost.h"
#include "ScanBoxMesh.h"

#include "TCrownBridgeWizard.h"
#include "TLayoutType.h"
#include "TObjectsTreeListWidget.h"
#include "TTreeListWidget.h"
#include "TVLViewerToolbar.h"
#include "AddReconstructionSteps.h"
#include "TfrmMainForm.h"
#include "xCADRuntime.h"
#include "xCrownBridgeReconstruction.h"
#include "xDocument.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>

namespace {

using CrownBridgeWorkflow = vltest::LayoutSwitchTest;

}  // namespace

TEST_F(CrownBridgeWorkflow, TheWizardBarLeadsFromTheSetUpThroughTheSteps) {
  manager->SetLayoutType(_CAD_RECONSTRUCTION_SETUP);
  xDocument* document = GetDocument();
  ASSERT_NE(document, nullptr) << "the CAD module runs in its layouts";
  document->AddObject(std::make_shared<xMeshLabel>("upper scan", 0, document->NextObjectId(), vltest::ScanBox(), false), false);
  auto* wizard = dynamic_cast<TCrownBridgeWizard*>(frmmainform->GetCADWizardWidget(_CAD_CROWN_BRIDGE));
  ASSERT_NE(wizard, nullptr);
  ASSERT_NE(vltest::AddReconstructionThroughDialog(frmmainform, 0, 0, {11}), nullptr);

  vltest::MessageRecorder boxes;
  manager->WizardNext();
  EXPECT_EQ(manager->currentLayoutType, _CAD_CROWN_BRIDGE);
  EXPECT_TRUE(boxes.Messages().empty());
  auto* record = dynamic_cast<xCrownBridgeReconstruction*>(wizard->GetReconstruction());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->GetTeeth().size(), 1u);
  EXPECT_EQ(wizard->GetStepTitleLabel()->text(), "Margin Lines");
  ASSERT_NE(wizard->GetStepPanel(), nullptr);
  TObjectsTreeListWidget* objects = xKelmoCAD::Instance().GetObjectsTreePanel();
  ASSERT_NE(objects, nullptr);
  EXPECT_FALSE(objects->GetTreeList()->IsRemoveAllowed()) << "no removal while the workflow runs";
  EXPECT_TRUE(objects->GetTreeList()->IsExpandActiveOnly());

  manager->WizardNext();
  EXPECT_EQ(manager->currentLayoutType, _CAD_CROWN_BRIDGE);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].title, "Crown & bridge error");
  EXPECT_EQ(boxes.Messages()[0].text, "Margin lines have to be defined first.");

  record->FindToothById(0)->GetMarginLine(0)->AddMarginMeshPoint({0.f, 0.f, 0.f});
  manager->WizardNext();
  EXPECT_EQ(wizard->GetStepTitleLabel()->text(), "Insert Directions");
  EXPECT_EQ(record->GetWizardStep(), 1);
  manager->WizardBack();
  EXPECT_EQ(manager->currentLayoutType, _CAD_CROWN_BRIDGE);
  EXPECT_EQ(wizard->GetStepTitleLabel()->text(), "Margin Lines");
  EXPECT_EQ(record->GetWizardStep(), 0);

  manager->WizardBack();
  EXPECT_EQ(manager->currentLayoutType, _CAD_PROJECT_SETUP) << "before the first step lies the project set-up";
  EXPECT_EQ(wizard->GetStepPanel(), nullptr) << "the hidden page keeps no panel";
  if (TObjectsTreeListWidget* tree = xKelmoCAD::Instance().GetObjectsTreePanel()) {
    EXPECT_TRUE(tree->GetTreeList()->IsRemoveAllowed());
    EXPECT_FALSE(tree->GetTreeList()->IsExpandActiveOnly());
  }
}

// Extras -> CAD -> "Active Reconstruction" from the project set-up opens the active
// reconstruction's page at the step it has reached; without an active reconstruction it says so
// and leads to the reconstruction set-up, where one is chosen.
TEST_F(CrownBridgeWorkflow, TheActiveReconstructionEntryOpensItsPageFromTheProjectSetup) {
  manager->SetLayoutType(_CAD_RECONSTRUCTION_SETUP);
  xDocument* document = GetDocument();
  ASSERT_NE(document, nullptr);
  document->AddObject(std::make_shared<xMeshLabel>("upper scan", 0, document->NextObjectId(), vltest::ScanBox(), false), false);
  auto* wizard = dynamic_cast<TCrownBridgeWizard*>(frmmainform->GetCADWizardWidget(_CAD_CROWN_BRIDGE));
  ASSERT_NE(wizard, nullptr);
  ASSERT_NE(vltest::AddReconstructionThroughDialog(frmmainform, 0, 0, {11}), nullptr);
  manager->WizardNext();
  auto* record = dynamic_cast<xCrownBridgeReconstruction*>(wizard->GetReconstruction());
  ASSERT_NE(record, nullptr);
  record->FindToothById(0)->GetMarginLine(0)->AddMarginMeshPoint({0.f, 0.f, 0.f});
  manager->WizardNext();
  ASSERT_EQ(record->GetWizardStep(), 1);

  TVLViewerToolbar* bar = frmmainform->viewerToolbar;
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->cadActions[2]->text(), "Active Reconstruction");
  vltest::MessageRecorder boxes;
  manager->SetLayoutType(_CAD_PROJECT_SETUP);
  ASSERT_EQ(manager->currentLayoutType, _CAD_PROJECT_SETUP);
  bar->cadActions[2]->trigger();
  EXPECT_EQ(manager->currentLayoutType, _CAD_CROWN_BRIDGE);
  EXPECT_TRUE(wizard->isVisible());
  EXPECT_EQ(wizard->GetStepTitleLabel()->text(), "Insert Directions") << "the step it has reached";
  EXPECT_NE(wizard->GetStepPanel(), nullptr);
  EXPECT_EQ(record->GetWizardStep(), 1);
  EXPECT_TRUE(boxes.Messages().empty());

  manager->SetLayoutType(_CAD_PROJECT_SETUP);
  document->GetReconstructionSelection().clear();
  bar->cadActions[2]->trigger();
  EXPECT_EQ(manager->currentLayoutType, _CAD_RECONSTRUCTION_SETUP);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].title, "Reconstruction wizard error");
  EXPECT_EQ(boxes.Messages()[0].text, "Please select a reconstruction first.");
}

// Opening a saved reconstruction on the step it had reached builds the step's display and starts
// its tool: that is no work of the user's, so leaving at once asks nothing.  What the user then
// does on the step still counts.
TEST_F(CrownBridgeWorkflow, ResumingASavedReconstructionLeavesNothingToSave) {
  manager->SetLayoutType(_CAD_RECONSTRUCTION_SETUP);
  xDocument* document = GetDocument();
  ASSERT_NE(document, nullptr);
  document->AddObject(std::make_shared<xMeshLabel>("upper scan", 0, document->NextObjectId(), vltest::ScanBox(), false), false);
  auto* wizard = dynamic_cast<TCrownBridgeWizard*>(frmmainform->GetCADWizardWidget(_CAD_CROWN_BRIDGE));
  ASSERT_NE(wizard, nullptr);
  ASSERT_NE(vltest::AddReconstructionThroughDialog(frmmainform, 0, 0, {11}), nullptr);
  manager->WizardNext();
  auto* record = dynamic_cast<xCrownBridgeReconstruction*>(wizard->GetReconstruction());
  ASSERT_NE(record, nullptr);
  record->FindToothById(0)->GetMarginLine(0)->AddMarginMeshPoint({0.f, 0.f, 0.f});
  manager->WizardNext();
  ASSERT_EQ(record->GetWizardStep(), 1);
  manager->SetLayoutType(_CAD_PROJECT_SETUP);
  // As a save or the load of the stored project leaves it.
  document->MarkSaved();
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_FALSE(cad.HasUnsavedChanges());

  frmmainform->viewerToolbar->cadActions[2]->trigger();
  ASSERT_EQ(manager->currentLayoutType, _CAD_CROWN_BRIDGE);
  ASSERT_EQ(wizard->GetStepTitleLabel()->text(), "Insert Directions");
  EXPECT_FALSE(cad.HasUnsavedChanges()) << "the resumed step changed nothing";

  document->AddObject(std::make_shared<xMeshLabel>("lower scan", 1, document->NextObjectId(), vltest::ScanBox(), false), true);
  EXPECT_TRUE(cad.HasUnsavedChanges()) << "a change made on the resumed step";
}
