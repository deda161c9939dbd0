// The way into the provisional workflow as a user clicks it: the Add New Reconstruction dialog
// makes the provisional record with its waxup scan and implant; the margin panel's buttons choose
// the workflow, the page goes on
// and back through the step machine, titles itself after the step, shows the step's tools and
// shows refusals under "Immediate load provisional error"; at the waxup-bridge step the page walks
// the bridge's own steps with their titles and panels.

#include "TActiveToolWidget.h"
#include "TBarAttachmentsWidget.h"
#include "TCrownBridgeInsertDirectionsWidget.h"
#include "TCrownBridgeWaxupEditWaxupWidget.h"
#include "TCrownBridgeWaxupShrinkingWidget.h"
#include "TILProvisionalMarginWidget.h"
#include "TILProvisionalSpacerSetupWidget.h"
#include "TILProvisionalSpacerSlotSetupWidget.h"
#include "TILProvisionalWaxupVolumeWidget.h"
#include "TILProvisionalWizard.h"
#include "TAddNewReconstructionWidget.h"
#include "TSelectTeethWidget.h"
#include "../../core/tests/TeethLibraryFixture.h"
#include "WizardPageFixture.h"
#include "xILProvisionalBlockoutWidget.h"
#include "xILProvisionalReconstruction.h"
#include "xILProvisionalWaxupVolumeWidget.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xToolFactory.h"
#include "xWaxupBridgeILWithoutBarReconstruction.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <vector>

namespace {

// The active tool panels the user sees on the page.
std::vector<TActiveToolWidget*> ShownToolPanels(const QWidget& page) {
  std::vector<TActiveToolWidget*> shown;
  for (TActiveToolWidget* panel : page.findChildren<TActiveToolWidget*>())
    if (panel->isVisibleTo(&page)) shown.push_back(panel);
  return shown;
}

struct ProvisionalFixture : WizardPageFixture<TILProvisionalWizard> {
  int Next() {
    int page = 0;
    EXPECT_TRUE(wizard->Next(page, 0));
    return page;
  }
};

}  // namespace

TEST(ILProvisionalWizard, SetUpThenChooseTheWorkflowAndStepBack) {
  ProvisionalFixture f;
  f.AddMesh(0, "model");
  const int waxup = f.AddMesh(49, "planned teeth");
  f.AddMesh(51, "31");
  TeethLibraryFixture library;
  f.window.show();
  f.wizard->show();
  int page = 0;
  EXPECT_FALSE(f.wizard->Start(page)) << "no provisional yet";

  TAddNewReconstructionWidget dialog(&f.window);
  dialog.GetDesignBox()->setCurrentIndex(dialog.GetDesignBox()->findData(1));
  dialog.GetWorkflowBox()->setCurrentIndex(dialog.GetWorkflowBox()->findData(10));
  dialog.GetWaxupBox()->setCurrentIndex(dialog.GetWaxupBox()->findText("planned teeth"));
  EXPECT_TRUE(dialog.GetTeethWidget()->GetToothBox(31)->isChecked()) << "the implant's tooth";
  ASSERT_NE(dialog.Create(), nullptr);
  ASSERT_EQ(f.runtime.document->GetReconstructions().size(), 1u);
  auto* r = dynamic_cast<xILProvisionalReconstruction*>(f.runtime.document->GetReconstructions()[0].get());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetType(), 1);
  EXPECT_EQ(r->FindObjectByType(12, -1), f.runtime.document->FindObject(waxup)) << "the chosen scan is the waxup";
  EXPECT_EQ(r->IPImplantId.at(0), f.runtime.document->GetMeshLabelsOfKind(51).front()->GetId()) << "linked";

  ASSERT_TRUE(f.wizard->Start(page));
  EXPECT_EQ(page, 39);
  EXPECT_EQ(f.wizard->GetStepTitleLabel()->text(), "Margin Lines");
  ASSERT_NE(qobject_cast<TILProvisionalMarginWidget*>(f.wizard->GetStepPanel()), nullptr);
  const auto spacers = [&f] {
    return f.wizard->GetStepPanel()->findChild<QAbstractButton*>(QStringLiteral("btnProceedToSpacerCreation"));
  };
  ASSERT_NE(spacers(), nullptr);
  EXPECT_TRUE(spacers()->isVisible());
  spacers()->click();
  ASSERT_EQ(f.messages.Messages().size(), 1u);
  EXPECT_EQ(f.messages.Messages()[0].title, "Immediate load provisional error");
  EXPECT_EQ(f.messages.Messages()[0].text, "Margin lines have to be defined first.");
  EXPECT_EQ(r->GetWizardStep(), 0);

  r->FindToothById(0)->GetMarginLine(0)->AddMarginMeshPoint({0.f, 0.f, 0.f});
  spacers()->click();
  EXPECT_EQ(r->GetWizardStep(), 7);
  EXPECT_EQ(r->Workflow, 1);
  EXPECT_EQ(f.wizard->GetStepTitleLabel()->text(), "Spacer Construction");
  EXPECT_NE(qobject_cast<TILProvisionalSpacerSetupWidget*>(f.wizard->GetStepPanel()), nullptr);
  EXPECT_EQ(f.Next(), 35) << "step 7 is final: the workflow ends on the project set-up page";
  EXPECT_NE(r->SpacersId, -1) << "finishing made the joined spacers";

  ASSERT_TRUE(f.wizard->Back(page));
  EXPECT_EQ(r->GetWizardStep(), 0);
  EXPECT_EQ(page, 39);
  EXPECT_TRUE(r->Spacers.empty());
  ASSERT_TRUE(f.wizard->Back(page));
  EXPECT_EQ(page, 35) << "before the first step lies the project set-up";
  EXPECT_EQ(r->GetWizardStep(), 0);
}

TEST(ILProvisionalWizard, TheStepToolsActOnTheRecord) {
  ProvisionalFixture f;
  InstallToolFactory(f.runtime.mode.get());
  xInputMode* mode = f.runtime.mode.get();
  auto record = std::make_unique<xILProvisionalReconstruction>("IL", "", 1);
  auto* r = record.get();
  r->AddObjectId(f.AddMesh(0, "model"));
  r->AddObjectId(f.AddMesh(12, "waxup"));
  f.runtime.document->GetReconstructions().push_back(std::move(record));
  f.runtime.document->GetReconstructionSelection() = {r};
  r->SetWizardStep(5);
  f.window.show();
  f.wizard->show();
  int page = 0;
  // The waxup-volume step runs the waxup volume tool on the record.
  ASSERT_TRUE(f.wizard->Start(page));
  EXPECT_EQ(f.wizard->GetStepTitleLabel()->text(), "Waxup Volume");
  EXPECT_NE(qobject_cast<TILProvisionalWaxupVolumeWidget*>(f.wizard->GetStepPanel()), nullptr);
  EXPECT_EQ(mode->GetToolId(), 69);
  auto* volumeTool = dynamic_cast<xILProvisionalWaxupVolumeWidget*>(mode->GetActiveWidget());
  ASSERT_NE(volumeTool, nullptr);
  EXPECT_EQ(volumeTool->GetReconstruction(), r);
  ASSERT_TRUE(volumeTool->GetParams()->GenerateWaxupVolume.visible);
  volumeTool->GetParams()->GenerateWaxupVolume.Invoke();
  ASSERT_NE(r->GetWaxupVolume(), nullptr);
  EXPECT_EQ(r->GetWaxupVolume()->GetKind(), 59);
  EXPECT_FALSE(volumeTool->GetParams()->GenerateWaxupVolume.visible);
  EXPECT_TRUE(volumeTool->GetParams()->DeleteWaxupVolume.visible);
  volumeTool->GetParams()->DeleteWaxupVolume.Invoke();
  EXPECT_EQ(r->WaxupVolumeId, -1);

  // The blockout step runs the blockout tool on the reconstruction; without a blockout model it
  // has no arrow, and its Generate passes on the reconstruction's reason.
  r->SetWizardStep(4);
  ASSERT_TRUE(f.wizard->Start(page));
  EXPECT_EQ(mode->GetToolId(), 68);
  auto* blockout = dynamic_cast<xILProvisionalBlockoutWidget*>(mode->GetActiveWidget());
  ASSERT_NE(blockout, nullptr);
  EXPECT_EQ(blockout->GetReconstruction(), static_cast<xBlockoutReconstruction*>(r));
  EXPECT_EQ(blockout->GetArrow(), nullptr);
  EXPECT_TRUE(blockout->GetParams()->GenerateBlockoutSurface.visible);
  blockout->GetParams()->GenerateBlockoutSurface.Invoke();
  ASSERT_EQ(f.messages.Messages().size(), 1u) << "no blockout model yet";
  EXPECT_EQ(f.messages.Messages()[0].text, "Blockout model has to be created first.");
  EXPECT_EQ(r->BlockoutSurfaceId, -1);
}

// Leaving the spacer step of workflow 3 from the page opens the waxup bridge's first step; the
// page then shows each of the bridge's steps with its title and panel, passes its refusals on and
// leads back from the bridge's first step to the spacer step.
TEST(ILProvisionalWizard, TheWaxupBridgeStepShowsTheBridgesOwnSteps) {
  ProvisionalFixture f;
  InstallToolFactory(f.runtime.mode.get());
  auto record = std::make_unique<xILProvisionalReconstruction>("IL", "", 1);
  auto* r = record.get();
  r->AddObjectId(f.AddMesh(0, "model"));
  r->AddObjectId(f.AddMesh(12, "waxup"));
  f.runtime.document->GetReconstructions().push_back(std::move(record));
  f.runtime.document->GetReconstructionSelection() = {r};
  r->Workflow = 3;
  r->SetWizardStep(8);
  f.window.show();
  f.wizard->show();
  EXPECT_EQ(f.wizard->GetStepTitleLabel()->text(), "Spacer/Slot Construction");
  EXPECT_NE(qobject_cast<TILProvisionalSpacerSlotSetupWidget*>(f.wizard->GetStepPanel()), nullptr);
  EXPECT_EQ(f.Next(), 39);
  ASSERT_EQ(r->GetWizardStep(), 9);
  ASSERT_NE(r->WaxupBridge, nullptr);
  EXPECT_EQ(f.wizard->GetStepTitleLabel()->text(), "Insert Directions");
  EXPECT_EQ(f.infoTitle->text(), "Insert Directions");
  EXPECT_NE(qobject_cast<TCrownBridgeInsertDirectionsWidget*>(f.wizard->GetStepPanel()), nullptr);
  // One set of the tool's controls: the bridge's panel's, not the page's as well.
  const std::vector<TActiveToolWidget*> shown = ShownToolPanels(*f.wizard);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(f.wizard->GetStepPanel()->isAncestorOf(shown.front()));

  const char* const titles[] = {"Insert Directions", "Crown Bottoms", "Detect Emergency Profile",
                                "Edit Emergency Profile", "Edit Waxup", "Modelation", "Freeform", "Shrink", "Freeform"};
  for (int step = 0; step <= 8; ++step) {
    SCOPED_TRACE(step);
    r->WaxupBridge->SetWizardStep(step);
    f.infoTitle->setText("old");
    f.wizard->hide();
    f.wizard->show();
    EXPECT_EQ(f.infoTitle->text(), titles[step]);
    EXPECT_EQ(f.wizard->GetStepTitleLabel()->text(), titles[step]);
    EXPECT_NE(f.wizard->GetStepPanel(), nullptr);
    EXPECT_EQ(ShownToolPanels(*f.wizard).size(), 1u);
  }
  r->WaxupBridge->SetWizardStep(4);
  f.wizard->hide();
  f.wizard->show();
  EXPECT_NE(qobject_cast<TCrownBridgeWaxupEditWaxupWidget*>(f.wizard->GetStepPanel()), nullptr);
  r->WaxupBridge->SetWizardStep(7);
  f.wizard->hide();
  f.wizard->show();
  EXPECT_NE(qobject_cast<TCrownBridgeWaxupShrinkingWidget*>(f.wizard->GetStepPanel()), nullptr);

  // The modelation's "Proceed With Shrink" leads the bridge to its shrink step through the page.
  r->WaxupBridge->WaxupMergedId = f.AddMesh(67, "merged");
  r->WaxupBridge->SetWizardStep(5);
  f.wizard->hide();
  f.wizard->show();
  auto* shrink = f.wizard->GetStepPanel()->findChild<QAbstractButton*>("btnProceedWithShrink");
  ASSERT_NE(shrink, nullptr);
  EXPECT_TRUE(shrink->isVisible());
  shrink->click();
  EXPECT_EQ(r->WaxupBridge->GetWizardStep(), 7);
  EXPECT_EQ(f.wizard->GetStepTitleLabel()->text(), "Shrink");

  // The bridge's refusal under the page's error title; the step stays.
  r->WaxupBridge->SetWizardStep(1);
  int page = 0;
  f.wizard->Next(page, 0);
  EXPECT_EQ(r->WaxupBridge->GetWizardStep(), 1);
  ASSERT_FALSE(f.messages.Messages().empty());
  EXPECT_EQ(f.messages.Messages().back().title, "Immediate load provisional error");
  EXPECT_EQ(f.messages.Messages().back().text, "Crown bottoms have to be created first.");

  ASSERT_TRUE(f.wizard->Back(page));
  EXPECT_EQ(r->WaxupBridge->GetWizardStep(), 0);
  EXPECT_EQ(f.wizard->GetStepTitleLabel()->text(), "Insert Directions");
  ASSERT_TRUE(f.wizard->Back(page));
  EXPECT_EQ(r->GetWizardStep(), 8);
  EXPECT_EQ(r->WaxupBridge, nullptr);
  EXPECT_EQ(f.wizard->GetStepTitleLabel()->text(), "Spacer/Slot Construction");
  EXPECT_NE(qobject_cast<TILProvisionalSpacerSlotSetupWidget*>(f.wizard->GetStepPanel()), nullptr);
  ASSERT_EQ(ShownToolPanels(*f.wizard).size(), 1u);
  // "Bar Attachments" has its own panel too: its tool's controls show once, inside it.
  r->SetWizardStep(10);
  f.wizard->hide();
  f.wizard->show();
  EXPECT_EQ(f.wizard->GetStepTitleLabel()->text(), "Bar Attachments");
  auto* attachments = qobject_cast<TBarAttachmentsWidget*>(f.wizard->GetStepPanel());
  ASSERT_NE(attachments, nullptr);
  ASSERT_EQ(ShownToolPanels(*f.wizard).size(), 1u);
  EXPECT_EQ(ShownToolPanels(*f.wizard).front()->parentWidget(), attachments);
}
