// The crown-and-bridge waxup page from the merged waxup to its overpress follow-up, as the user
// walks it: Next at "Modelation" stitches the waxup onto the bottoms, the freeform page's
// "Proceed With Overpress" makes the follow-up whose "Blockout" page the wizard then shows, and
// Back from there takes the follow-up away again.

#include "../../reconstruction/crownbridge/tests/WaxupFixture.h"
#include "TCrownBridgeWaxupWizard.h"
#include "WizardPageFixture.h"
#include "xInputMode.h"
#include "xOverpressWaxupReconstruction.h"
#include "xToolFactory.h"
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

  record->SetWizardStep(6);
  f.runtime.mode->SetTool(0);
  f.wizard->hide();
  f.wizard->show();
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

  const int followUpWaxup = record->OverpressWaxup->WaxupMergedId;
  f.wizard->Back(page);
  EXPECT_EQ(record->GetWizardStep(), 6);
  EXPECT_EQ(record->OverpressWaxup, nullptr);
  EXPECT_EQ(f.runtime.document->FindObject(followUpWaxup), nullptr);
  EXPECT_EQ(f.infoTitle->text(), "Freeform");
  f.runtime.mode->SetTool(0);
}
