// The scan abutment waxup's page (kind 7) as a user drives it: every step shows its title and
// panel, a refusal shows under the page's error title, "Screw Access" offers its three ways on,
// and a new record goes from "Margin Lines" through the abutments and their notch to the
// waxup-on-abutments child's pages and back.
#include "../../reconstruction/tests/SupportSiteArch.h"
#include "TCrownBridgeParametricAbutmentsWidget.h"
#include "TScanAbutmentBottomMarginLinesWidget.h"
#include "TScanAbutmentWaxupWizard.h"
#include "TWaxupBridgeAbutmentNotchWidget.h"
#include "WizardPageFixture.h"
#include "xScanAbutmentWaxupReconstruction.h"

#include <gtest/gtest.h>

#include <QAbstractButton>

#include <utility>
#include <vector>

namespace {

using WaxupPage = RecordPageFixture<TScanAbutmentWaxupWizard, xScanAbutmentWaxupReconstruction>;

// Title by step; "" for the child's phase, which has no page of the record's own.
const std::vector<const char*> kTitles = {
    "Margin Lines", "Bottom Margin", "Detect Emergency Profile", "Edit Emergency Profile", "Modelation",
    "Screw Access", "Freeform", "Insert Directions", "Abutments", "Abutment Notch", "Abutment Freeform", "",
    "Shrink", "Freeform", "Milling Subtraction", "Freeform", "Insert Directions", "Milling Direction"};

}  // namespace

TEST(ScanAbutmentWaxupWizard, EveryStepShowsItsTitleAndPanel) {
  WaxupPage f(7);
  for (int step = 0; step < int(kTitles.size()); ++step) {
    SCOPED_TRACE(testing::Message() << "step " << step);
    f.Show(step);
    EXPECT_EQ(f.infoTitle->text(), QString(kTitles[size_t(step)]));
    EXPECT_EQ(f.wizard->GetStepPanel() != nullptr, *kTitles[size_t(step)] != '\0');
  }
  f.Show(1);
  EXPECT_NE(qobject_cast<TScanAbutmentBottomMarginLinesWidget*>(f.wizard->GetStepPanel()), nullptr);
  f.Show(9);
  EXPECT_NE(qobject_cast<TWaxupBridgeAbutmentNotchWidget*>(f.wizard->GetStepPanel()), nullptr);
  // "Screw Access": Next stitches; the panel's branches lead to the abutments and the shrink.
  f.Show(5);
  for (const auto& [button, shown] : std::vector<std::pair<const char*, bool>>{
           {"btnProceedWithAbutments", true}, {"btnProceedWithTelescopicAbutments", true},
           {"btnProceedWithShrink", true}, {"btnFinishWork", false}, {"btnProceedWithConnectors", false}}) {
    auto* control = f.wizard->GetStepPanel()->findChild<QWidget*>(button);
    ASSERT_NE(control, nullptr) << button;
    EXPECT_EQ(control->isVisibleTo(f.wizard->GetStepPanel()), shown) << button;
  }
}

// "Modelation" may be left only with the merged waxup, so its page shows the merge with its
// preservation index; the freeform pages before milling offer "Finish Work", the final one
// leaves by Next.
TEST(ScanAbutmentWaxupWizard, TheModelationPageOffersTheMergeAndTheFreeformPagesTheFinish) {
  WaxupPage f(7);
  const auto Shown = [&f](const char* name) {
    auto* control = f.wizard->GetStepPanel()->findChild<QWidget*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control && control->isVisibleTo(f.wizard->GetStepPanel());
  };
  f.Show(4);
  EXPECT_TRUE(Shown("frmMerge"));
  EXPECT_TRUE(Shown("sbPreservationIndex"));
  EXPECT_FALSE(Shown("btnFinishWork"));
  EXPECT_FALSE(Shown("btnProceedWithConnectors"));
  for (const auto& [step, finish] : std::vector<std::pair<int, bool>>{{6, true}, {13, true}, {15, false}}) {
    SCOPED_TRACE(testing::Message() << "step " << step);
    f.Show(step);
    EXPECT_EQ(Shown("btnFinishWork"), finish);
    EXPECT_FALSE(Shown("frmMerge"));
  }
}

TEST(ScanAbutmentWaxupWizard, ARefusedStepShowsItsMessageUnderThePagesTitle) {
  WaxupPage f(7);
  for (const auto& [step, text] : std::vector<std::pair<int, const char*>>{
           {0, "Markers have to be registered first."}, {4, "Crowns have to be merged first."}}) {
    f.messages.Clear();
    f.Show(step);
    int page = -1;
    EXPECT_FALSE(f.wizard->Next(page, 0));
    ASSERT_EQ(f.messages.Messages().size(), 1u);
    EXPECT_EQ(f.messages.Messages()[0].title, "Scan abutment waxup error");
    EXPECT_EQ(f.messages.Messages()[0].text, text);
    EXPECT_EQ(f.record->GetWizardStep(), step);
    EXPECT_EQ(f.infoTitle->text(), kTitles[size_t(step)]);
  }
}

// A new kind-7 record driven by its page: each Next shows the next step's title without a
// message; "Abutment Notch" shows its panel; leaving "Abutment Freeform" shows the child's first
// page; Back there shows "Abutment Freeform" again with the child gone.
TEST(ScanAbutmentWaxupWizard, ANewRecordGoesFromTheMarkersToTheChildAndBack) {
  WizardPageFixture<TScanAbutmentWaxupWizard> f;
  supportsites::BasicArch<xScanAbutmentWaxupReconstruction> arch(std::make_unique<xScanAbutmentWaxupReconstruction>(),
                                                                 7, true, &f.runtime);
  xScanAbutmentWaxupReconstruction* record = f.Adopt(arch);
  EXPECT_EQ(f.infoTitle->text(), "Margin Lines");
  // BasicArch counts in the egg shells' numbers: kind 7's step n >= 1 is their n + 1.
  const auto Next = [&arch](int step, int option = 0) { return arch.Next(step == 0 ? 0 : step + 1, option); };
  ASSERT_TRUE(Next(1) && Next(2)) << arch.lastMessage.toStdString();
  arch.DrawMarginLines();
  ASSERT_TRUE(Next(3) && Next(4)) << arch.lastMessage.toStdString();
  EXPECT_EQ(f.infoTitle->text(), "Modelation");
  arch.MergeCrowns();
  ASSERT_TRUE(Next(5)) << arch.lastMessage.toStdString();
  EXPECT_EQ(f.infoTitle->text(), "Screw Access");
  for (const auto& [step, option] : std::vector<std::pair<int, int>>{{7, 1}, {8, 0}, {9, 0}, {10, 0}}) {
    ASSERT_TRUE(Next(step, option)) << step << ": " << arch.lastMessage.toStdString();
    EXPECT_EQ(f.infoTitle->text(), kTitles[size_t(step)]);
    EXPECT_NE(f.wizard->GetStepPanel(), nullptr);
  }
  ASSERT_TRUE(Next(xScanAbutmentWaxupReconstruction::kChildStep)) << arch.lastMessage.toStdString();
  ASSERT_NE(record->GetChild(), nullptr);
  EXPECT_FALSE(f.infoTitle->text().isEmpty()) << "the child's first page";
  EXPECT_NE(f.wizard->GetStepPanel(), nullptr);
  EXPECT_EQ(f.wizard->GetTitleLabel()->text(), "C & B - Waxup Abutment") << "the heading names the child";
  int page = -1;
  ASSERT_TRUE(f.wizard->Back(page));
  EXPECT_EQ(page, 44);
  EXPECT_EQ(record->GetChild(), nullptr);
  EXPECT_EQ(f.infoTitle->text(), "Abutment Freeform");
  EXPECT_EQ(f.wizard->GetTitleLabel()->text(), f.wizard->GetTitle());
  EXPECT_EQ(arch.messages, 0) << arch.lastMessage.toStdString();
}

// The user's way past "Modelation": the page's merge button merges the imported waxup onto the
// support bottoms, after which Next goes on to "Screw Access".
TEST(ScanAbutmentWaxupWizard, TheModelationPagesMergeLetsTheUserGoOn) {
  WizardPageFixture<TScanAbutmentWaxupWizard> f;
  supportsites::BasicArch<xScanAbutmentWaxupReconstruction> arch(std::make_unique<xScanAbutmentWaxupReconstruction>(),
                                                                 7, true, &f.runtime);
  xScanAbutmentWaxupReconstruction* record = f.Adopt(arch);
  const auto Next = [&arch](int step) { return arch.Next(step == 0 ? 0 : step + 1); };
  ASSERT_TRUE(Next(1) && Next(2)) << arch.lastMessage.toStdString();
  arch.DrawMarginLines();
  ASSERT_TRUE(Next(3) && Next(4)) << arch.lastMessage.toStdString();
  ASSERT_EQ(f.infoTitle->text(), "Modelation");
  auto* merge = f.wizard->GetStepPanel()->findChild<QAbstractButton*>("btnMerge");
  ASSERT_NE(merge, nullptr);
  ASSERT_TRUE(merge->isVisibleTo(f.wizard->GetStepPanel()));
  merge->click();
  ASSERT_NE(record->GetWaxupMerged(), nullptr) << arch.lastMessage.toStdString();
  ASSERT_TRUE(Next(5)) << arch.lastMessage.toStdString();
  EXPECT_EQ(f.infoTitle->text(), "Screw Access");
  EXPECT_EQ(arch.messages, 0) << arch.lastMessage.toStdString();
}
