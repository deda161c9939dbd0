// The crown-and-bridge waxup page from the merged waxup to its overpress follow-up, as the user
// walks it: Next at "Modelation" stitches the waxup onto the bottoms and Back takes it away,
// "Proceed With Shrink" opens the "Shrink" page whose tool shrinks the waxup, Next stitches the
// shrunk waxup, the freeform page's
// "Proceed With Overpress" makes the follow-up whose "Blockout" page the wizard then shows; its
// final "Freeform" page offers "Finish Work", one click of which leaves for the project set-up,
// and Back from its first page takes the follow-up away again.

#include "../../reconstruction/crownbridge/tests/WaxupFixture.h"
#include "../../tests/LayoutRecorder.h"
#include "TCrownBridgeModelationWidget.h"
#include "TCrownBridgeWaxupWizard.h"
#include "WizardPageFixture.h"
#include "xBlockoutParameters.h"
#include "xInputMode.h"
#include "xOverpressWaxupReconstruction.h"
#include "xToolFactory.h"
#include "xCrownBridgeWaxupShrinkingWidget.h"
#include "xWaxupShrink.h"
#include "xWaxupStitcher.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>

TEST(CrownBridgeWaxupPage, FromTheMergedWaxupToTheOverpressBlockoutAndBack) {
  WizardPageFixture<TCrownBridgeWaxupWizard> f;
  InstallToolFactory(f.runtime.mode.get());
  f.runtime.document->ask = [](const QString&, const QString&, const bool&) { return QMessageBox::Yes; };
  auto owned = std::make_unique<xCrownBridgeWaxupReconstruction>("Waxup", "{lib}", 6);
  xCrownBridgeWaxupReconstruction* record = owned.get();
  waxupfixture::Arch arch(*f.runtime.document, *record);
  f.runtime.document->GetReconstructions().push_back(std::move(owned));
  f.runtime.document->GetReconstructionSelection() = {record};
  vtkNew<vtkPolyData> merged;
  xWaxupStitcher(arch.waxup.get(), record->GetBottoms()).Merge(merged, 0.8f, 0.05f, false);
  record->WaxupMergedId = waxupfixture::AddLabel(*f.runtime.document, "Merged", 67, merged)->GetId();
  record->SetWizardStep(3);
  f.window.show();
  f.wizard->show();
  EXPECT_EQ(f.infoTitle->text(), "Modelation");

  int page = -1;
  f.wizard->Next(page, 0);
  ASSERT_EQ(record->GetWizardStep(), 4) << "the stitch ran";
  ASSERT_NE(record->GetWaxupShrinked(), nullptr);
  EXPECT_EQ(f.infoTitle->text(), "Freeform");
  f.wizard->Back(page);
  ASSERT_EQ(record->GetWizardStep(), 3);
  EXPECT_EQ(record->GetWaxupShrinked(), nullptr) << "Back took the stitch away";

  // The modelation page's "Proceed With Shrink" leads to the "Shrink" page, whose tool works on
  // the reconstruction's waxup shrink.
  auto* toShrink = f.wizard->GetStepPanel()->findChild<QAbstractButton*>("btnProceedWithShrink");
  ASSERT_NE(toShrink, nullptr);
  EXPECT_TRUE(toShrink->isVisible());
  toShrink->click();
  ASSERT_EQ(record->GetWizardStep(), 5);
  EXPECT_EQ(f.infoTitle->text(), "Shrink");
  auto* tool = dynamic_cast<xCrownBridgeWaxupShrinkingWidget*>(f.runtime.mode->GetActiveWidget());
  ASSERT_NE(tool, nullptr) << "the page started the shrinking tool";
  EXPECT_TRUE(tool->GetParams()->GetShrinkEnable());
  tool->GetParams()->InvokeShrink();
  ASSERT_TRUE(record->GetWaxupShrink()->HasWorkMesh());
  f.wizard->Next(page, 0);
  ASSERT_EQ(record->GetWizardStep(), 6);
  EXPECT_EQ(f.infoTitle->text(), "Freeform");
  ASSERT_NE(record->GetWaxupShrinked(), nullptr) << "the shrunk waxup stitched onto the bottoms";

  QWidget* panel = f.wizard->GetStepPanel();
  ASSERT_NE(panel, nullptr);
  auto* proceed = panel->findChild<QAbstractButton*>("btnProceedWithOverpress");
  ASSERT_NE(proceed, nullptr);
  EXPECT_TRUE(proceed->isVisible());
  proceed->click();
  EXPECT_EQ(record->GetWizardStep(), 15);
  ASSERT_NE(record->OverpressWaxup, nullptr);
  EXPECT_EQ(f.infoTitle->text(), "Blockout") << "the follow-up's first page";

  // Next without the blockout surface stays, saying what is missing.
  f.wizard->Next(page, 0);
  EXPECT_EQ(record->OverpressWaxup->GetWizardStep(), 0);
  bool told = false;
  for (const auto& message : f.messages.Messages())
    told = told || message.text == "Blockout surface has to be created first.";
  EXPECT_TRUE(told);

  // With its surface the follow-up goes on to "Modelation", which goes on to the final
  // "Freeform": only there may the work end, and one click of "Finish Work" leaves the workflow.
  xOverpressWaxupReconstruction& followUp = *record->OverpressWaxup;
  xBlockoutParameters quick;
  quick.ApplyTool = false;
  followUp.AddBlockoutSurface(quick);
  f.wizard->Next(page, 0);
  ASSERT_EQ(followUp.GetWizardStep(), 1);
  EXPECT_EQ(f.infoTitle->text(), "Modelation");
  auto* modelation = qobject_cast<TCrownBridgeModelationWidget*>(f.wizard->GetStepPanel());
  ASSERT_NE(modelation, nullptr);
  EXPECT_FALSE(modelation->GetFinishWorkButton()->isVisible());
  f.wizard->Next(page, 0);
  ASSERT_EQ(followUp.GetWizardStep(), 2);
  ASSERT_NE(followUp.GetWaxupShrinked(), nullptr) << "the modelled waxup stitched";
  EXPECT_EQ(f.infoTitle->text(), "Freeform");
  auto* freeform = qobject_cast<TCrownBridgeModelationWidget*>(f.wizard->GetStepPanel());
  ASSERT_NE(freeform, nullptr);
  QAbstractButton* finish = freeform->GetFinishWorkButton();
  ASSERT_TRUE(finish->isVisible()) << "the follow-up's final step may end the work";
  ASSERT_TRUE(finish->isEnabled());
  EXPECT_FALSE(freeform->GetOverpressButton()->isVisible());
  LayoutRecorder planner;
  xKelmoCAD::Instance().SetPlannerScene(&planner);
  finish->click();
  xKelmoCAD::Instance().SetPlannerScene(nullptr);
  ASSERT_EQ(planner.asked.size(), 1u);
  EXPECT_EQ(planner.asked[0].type, 35);
  EXPECT_EQ(followUp.GetWizardStep(), 2) << "no step of the workflow is taken";
  f.wizard->Back(page);
  f.wizard->Back(page);
  ASSERT_EQ(followUp.GetWizardStep(), 0);
  EXPECT_EQ(f.infoTitle->text(), "Blockout");

  const int followUpWaxup = record->OverpressWaxup->WaxupMergedId;
  f.wizard->Back(page);
  EXPECT_EQ(record->GetWizardStep(), 6);
  EXPECT_EQ(record->OverpressWaxup, nullptr);
  EXPECT_EQ(f.runtime.document->FindObject(followUpWaxup), nullptr);
  EXPECT_EQ(f.infoTitle->text(), "Freeform");
  f.runtime.mode->SetTool(0);
}
