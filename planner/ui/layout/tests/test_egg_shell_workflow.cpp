// The egg shell through the main window's wizard bar from a planner implant without a tooth
// number: its tooth chosen in the Add New Reconstruction dialog, the site is linked to the
// implant and its scan body and "Margin Lines" waits for the site's marker; left at None, every
// tooth is a pontic and "Margin Lines" refuses with the cause under "Egg shell error".
#include "LayoutSwitchHost.h"
#include "ScanBoxMesh.h"

#include "AddReconstructionSteps.h"
#include "TEggShellWizard.h"
#include "TLayoutType.h"
#include "TfrmMainForm.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xEggShellReconstruction.h"
#include "xMeshLabel.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include <map>

namespace {

using EggShellWorkflow = vltest::LayoutSwitchTest;

struct UnnumberedSite {
  xEggShellReconstruction* record = nullptr;
  int implant = -1, scan = -1;
};

// A lower scan and one implant named as the planner names an implant without a tooth, with its
// scan body; the egg shell added on tooth 36 through the dialog, the implant's row set to 36 or
// left at None; then Next into the egg shell page.
UnnumberedSite AddEggShell(TLayoutManager* manager, bool chooseTooth) {
  UnnumberedSite site;
  manager->SetLayoutType(_CAD_RECONSTRUCTION_SETUP);
  xDocument* document = GetDocument();
  if (!document) return site;
  document->AddObject(std::make_shared<xMeshLabel>("lower scan", 0, document->NextObjectId(), vltest::ScanBox(), false),
                      false);
  site.implant = document->NextObjectId();
  document->AddObject(std::make_shared<xMeshLabel>("Implant", 51, site.implant, vltest::ScanBox(), false), false);
  site.scan = document->NextObjectId();
  document->AddObject(std::make_shared<xMeshLabel>("Implant", 79, site.scan, vltest::ScanBox(), false), false);
  bool oneRow = false;
  const auto fill = [&](TAddNewReconstructionWidget& dialog) {
    const auto& rows = dialog.GetImplantToothBoxes();
    oneRow = rows.size() == 1 && rows[0].first == site.implant;
    if (oneRow && chooseTooth) rows[0].second->setCurrentIndex(rows[0].second->findData(36));
  };
  if (!vltest::AddReconstructionThroughDialog(frmmainform, 1, 8, {36}, QString(), fill) || !oneRow) return site;
  manager->WizardNext();
  if (manager->currentLayoutType != _CAD_EGG_SHELL) return site;
  site.record = TEggShellWizard::GetReconstruction();
  return site;
}

}  // namespace

TEST_F(EggShellWorkflow, AnImplantWithoutToothNumberTakesTheToothChosenInTheDialog) {
  const UnnumberedSite site = AddEggShell(manager, true);
  ASSERT_NE(site.record, nullptr);
  ASSERT_EQ(site.record->GetTeeth().size(), 1u);
  const xToothInfo& tooth = *site.record->GetTeeth()[0];
  EXPECT_EQ(tooth.GetType(), 0) << "an implant site, not a pontic";
  EXPECT_EQ(site.record->IPImplantId, (std::map<int, int>{{tooth.GetId(), site.implant}}));
  EXPECT_EQ(site.record->IPScanAbutmentId, (std::map<int, int>{{tooth.GetId(), site.scan}}));
  ASSERT_TRUE(tooth.HasMarkerRegistration());

  vltest::MessageRecorder boxes;
  manager->WizardNext();
  EXPECT_EQ(site.record->GetWizardStep(), 0);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].text,
            "Markers have to be registered first.\nTooth " + tooth.GetFDIName() + ": its marker is not registered yet.");
}

TEST_F(EggShellWorkflow, WithoutAnImplantToothMarginLinesSaysWhyItStays) {
  const UnnumberedSite site = AddEggShell(manager, false);
  ASSERT_NE(site.record, nullptr);
  EXPECT_TRUE(site.record->IPImplantId.empty());

  vltest::MessageRecorder boxes;
  manager->WizardNext();
  EXPECT_EQ(manager->currentLayoutType, _CAD_EGG_SHELL);
  EXPECT_EQ(site.record->GetWizardStep(), 0) << "no teeth placement on pontics alone";
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].title, "Egg shell error");
  EXPECT_TRUE(boxes.Messages()[0].text.startsWith("No tooth of this egg shell stands on an implant"))
      << boxes.Messages()[0].text.toStdString();
}
