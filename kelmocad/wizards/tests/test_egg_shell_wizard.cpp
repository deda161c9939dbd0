// The egg shell pages (kinds 12 and 18) as a user drives them: every step shows its title and
// panel, a refusal shows under "Egg shell error", and Next from "Blockout" shows the shell
// delegate's steps; Back from its first step returns to "Blockout"; a new egg shell goes from
// "Margin Lines" through "Insert Direction" and the abutment pages to "Blockout"; "Bottom
// Margin" stays on a closed support, and "Detect Emergency Profile" ticks only drawn lines.
#include "../../reconstruction/crownbridge/tests/WaxupFixture.h"
#include "../../panels/steppanels/tests/StepPanelTestSupport.h"
#include "../../reconstruction/tests/SupportSiteArch.h"
#include "TCrownBridgeMarginWidget.h"
#include "TCrownBridgeModelationWidget.h"
#include "TEggShellWaxupWizard.h"
#include "TEggShellWizard.h"
#include "TILProvisionalBlockoutWidget.h"
#include "TScanAbutmentBottomMarginLinesWidget.h"
#include "WizardPageFixture.h"
#include "xAbutmentTelescopic.h"
#include "xEggShellWaxupReconstruction.h"
#include "xReconstructionProjectRecords.h"

#include <gtest/gtest.h>

#include <QListWidget>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

template <typename Page, typename Record>
struct EggPage : RecordPageFixture<Page, Record> {
  explicit EggPage(int kind)
      : RecordPageFixture<Page, Record>(kind, [](RecordPageFixture<Page, Record>& f, Record& r) {
          RegisterReconstructionProjectRecords();
          // The abutment with its document mesh and merged top, ready for the shell.
          auto abutment = std::make_unique<xAbutmentTelescopic>();
          abutment->SetShrinkedId(f.AddMesh(2, "abutment"));
          abutment->GetMergedTopMesh()->DeepCopy(shrinkfixture::Dome(0, 3));
          r.Abutments[0] = std::move(abutment);
        }) {}
};

using EggShellPage = EggPage<TEggShellWizard, xEggShellReconstruction>;
using EggShellWaxupPage = EggPage<TEggShellWaxupWizard, xEggShellWaxupReconstruction>;

const char* const kTitles[] = {"Margin Lines",      "Teeth Placement", "Bottom Margin",  "Detect Emergency Profile",
                               "Edit Emergency Profile", "Modelation", "Screw Access",   "Insert Direction",
                               "Abutments",         "Abutment Notch",  "Abutment Freeform", "Blockout",
                               "",                  "Insert Direction"};

template <typename Fixture>
void ExpectTitlesAndPanels(Fixture& f, int last) {
  for (int step = 0; step <= last; ++step) {
    SCOPED_TRACE(step);
    f.Show(step);
    const QString title = f.record->GetStepTitle(step);
    const int row = f.record->StepOf(step);
    EXPECT_EQ(title, QString(kTitles[row]));
    if (row == xEggShellReconstruction::kShell) {
      EXPECT_EQ(f.infoTitle->text(), "") << "the shell phase without its delegate has no page";
      continue;
    }
    EXPECT_EQ(f.infoTitle->text(), title);
    EXPECT_NE(f.wizard->GetStepPanel(), nullptr);
  }
}

}  // namespace

TEST(EggShellWizard, EveryStepShowsItsTitleAndPanel) {
  {
    EggShellPage f(12);
    ExpectTitlesAndPanels(f, 13);
    f.Show(2);
    EXPECT_NE(qobject_cast<TScanAbutmentBottomMarginLinesWidget*>(f.wizard->GetStepPanel()), nullptr);
    f.Show(11);
    EXPECT_NE(qobject_cast<TILProvisionalBlockoutWidget*>(f.wizard->GetStepPanel()), nullptr);
  }
  {
    EggShellWaxupPage f(18);
    ExpectTitlesAndPanels(f, 12);
    f.Show(1);
    EXPECT_EQ(f.infoTitle->text(), "Bottom Margin") << "no teeth placement";
    f.Show(10);
    EXPECT_NE(qobject_cast<TILProvisionalBlockoutWidget*>(f.wizard->GetStepPanel()), nullptr);
  }
}

// The egg shell's refusals stand under "Egg shell error", the egg shell waxup's under the crown and
// bridge title.
TEST(EggShellWizard, ARefusedStepShowsItsMessageUnderItsTitle) {
  {
    EggShellPage f(12);
    f.Show(11);
    int page = -1;
    EXPECT_FALSE(f.wizard->Next(page, 0));
    ASSERT_EQ(f.messages.Messages().size(), 1u);
    EXPECT_EQ(f.messages.Messages()[0].title, "Egg shell error");
    EXPECT_EQ(f.messages.Messages()[0].text, "Blockout surface has to be created first.");
    EXPECT_EQ(f.record->GetWizardStep(), 11);
  }
  {
    EggShellWaxupPage f(18);
    f.Show(10);
    int page = -1;
    EXPECT_FALSE(f.wizard->Next(page, 0));
    ASSERT_EQ(f.messages.Messages().size(), 1u);
    EXPECT_EQ(f.messages.Messages()[0].title, "Crown & bridge error");
    EXPECT_EQ(f.record->GetWizardStep(), 10);
  }
}

TEST(EggShellWizard, NextFromBlockoutShowsTheShellsStepsAndBackReturns) {
  for (const int kind : {12, 18}) {
    SCOPED_TRACE(kind);
    const auto Walk = [](auto& f, int blockout) {
      f.Show(blockout);
      xBlockoutParameters params;
      params.ApplyTool = false;
      f.record->AddBlockoutSurface(params);
      ASSERT_NE(f.record->GetBlockoutSurface(), nullptr);
      int page = -1;
      ASSERT_TRUE(f.wizard->Next(page, 0));
      ASSERT_NE(f.record->GetShell(), nullptr);
      EXPECT_EQ(f.record->GetShell()->GetKind(), f.record->GetKind() == 12 ? 13 : 19);
      EXPECT_EQ(f.infoTitle->text(), "Modelation");
      EXPECT_NE(qobject_cast<TCrownBridgeModelationWidget*>(f.wizard->GetStepPanel()), nullptr);
      EXPECT_EQ(f.record->Abutments.at(0)->GetMergedTopMesh()->GetNumberOfPoints(), 0);
      ASSERT_TRUE(f.wizard->Back(page));
      EXPECT_EQ(f.record->GetShell(), nullptr);
      EXPECT_EQ(f.record->GetWizardStep(), blockout);
      EXPECT_EQ(f.infoTitle->text(), "Blockout");
      EXPECT_EQ(f.record->Abutments.at(0)->GetMergedTopMesh()->GetNumberOfPoints(),
                shrinkfixture::Dome(0, 3)->GetNumberOfPoints());
    };
    if (kind == 12) {
      EggShellPage f(12);
      Walk(f, 11);
    } else {
      EggShellWaxupPage f(18);
      Walk(f, 10);
    }
  }
}

// A new egg shell driven by its pages from "Margin Lines": at "Insert Direction" Next places an
// abutment on each support bottom and shows "Abutments" (no error), Back from there shows
// "Insert Direction" with the abutments gone, and the abutment pages lead on to "Blockout".
TEST(EggShellWizard, ANewEggShellPlacesItsAbutmentsAtInsertDirectionAndReachesBlockout) {
  WizardPageFixture<TEggShellWizard> f;
  supportsites::Arch arch(false, &f.runtime);
  xEggShellReconstruction* record = f.Adopt(arch);
  EXPECT_EQ(f.infoTitle->text(), "Margin Lines");
  ASSERT_TRUE(arch.WalkToScrewAccess()) << record->GetWizardStep() << ": " << arch.lastMessage.toStdString();
  EXPECT_EQ(f.infoTitle->text(), "Screw Access");
  ASSERT_TRUE(arch.Next(7)) << arch.lastMessage.toStdString();
  EXPECT_EQ(f.infoTitle->text(), "Insert Direction");
  ASSERT_TRUE(arch.Next(8)) << arch.lastMessage.toStdString();
  EXPECT_EQ(f.infoTitle->text(), "Abutments");
  EXPECT_NE(f.wizard->GetStepPanel(), nullptr);
  EXPECT_EQ(record->Abutments.size(), 2u);
  int page = -1;
  ASSERT_TRUE(f.wizard->Back(page));
  EXPECT_EQ(f.infoTitle->text(), "Insert Direction");
  EXPECT_TRUE(record->Abutments.empty());
  ASSERT_TRUE(arch.Next(8));
  for (const auto& [step, title] : std::vector<std::pair<int, QString>>{
           {9, "Abutment Notch"}, {10, "Abutment Freeform"}, {11, "Blockout"}}) {
    ASSERT_TRUE(arch.Next(step)) << title.toStdString() << ": " << arch.lastMessage.toStdString();
    EXPECT_EQ(f.infoTitle->text(), title);
  }
  EXPECT_NE(qobject_cast<TILProvisionalBlockoutWidget*>(f.wizard->GetStepPanel()), nullptr);
  EXPECT_EQ(arch.messages, 0);
}

namespace {

// Margin line 0 of the arch's tooth, finished: the circle the sites' emergence profiles end on.
void DrawLine(xToothInfo& tooth, double x) {
  xMarginLine* line = tooth.GetMarginLine(0);
  for (int i = 0; i < 40; ++i) {
    const double a = 2 * M_PI * i / 40;
    const Vec3f p{float(x + supportsites::kMarginRadius * std::cos(a)), float(supportsites::kMarginRadius * std::sin(a)),
                  float(supportsites::kMarginHeight)};
    line->AddLinePoint(p);
    line->AddMarginMeshPoint(p);
  }
}

// The state pictures of the "Detect Emergency Profile" panel's rows, "done" or "open".
template <typename Fixture>
QStringList RowStates(Fixture& f) {
  QStringList states;
  auto* panel = qobject_cast<TCrownBridgeMarginWidget*>(f.wizard->GetStepPanel());
  if (!panel) return {"no margin panel"};
  const auto* list = panel->template findChild<QListWidget*>();
  if (!list) return {"no list"};
  for (int row = 0; row < list->count(); ++row)
    states << list->item(row)->text() +
                  (steptest::ShowsPicture(list->item(row), "state2_icon_list.png")   ? " done"
                   : steptest::ShowsPicture(list->item(row), "state0_icon_list.png") ? " open"
                                                                                       : " other");
  return states;
}

// Either egg shell on the two implant sites, driven by its pages.
template <typename Page>
struct SitesPage {
  WizardPageFixture<Page> f;
  supportsites::Arch arch;
  xEggShellReconstruction* record;

  explicit SitesPage(bool waxup) : arch(waxup, &f.runtime), record(f.Adopt(arch)) {}
  bool ToBottomMargin() {
    if (!arch.waxup) {
      if (!arch.Next(1)) return false;
      arch.PlaceCrowns();
    }
    return arch.Next(2);
  }
};

template <typename Page>
void ExpectBottomMarginStaysOnAClosedSupport(bool waxup) {
  SitesPage<Page> p(waxup);
  ASSERT_TRUE(p.ToBottomMargin()) << p.arch.lastMessage.toStdString();
  xMeshLabel* support = p.arch.Find(p.record->SupportId.at(0));
  ASSERT_NE(support, nullptr);
  support->SetMesh(shrinkfixture::Ball(0, 0, 1.5), false);
  p.f.Next();
  EXPECT_EQ(p.f.infoTitle->text(), "Bottom Margin");
  EXPECT_EQ(p.record->GetWizardStep(), p.arch.Step(2));
  ASSERT_EQ(p.arch.messages, 1);
  EXPECT_EQ(p.arch.lastMessage.toStdString(),
            "No support bottom could be made for 11: the tooth needs a crown and a support whose top rim is open.");
}

template <typename Page>
void ExpectDetectEmergencyProfileTicksDrawnLinesOnly(bool waxup) {
  SitesPage<Page> p(waxup);
  ASSERT_TRUE(p.ToBottomMargin()) << p.arch.lastMessage.toStdString();
  ASSERT_TRUE(p.arch.Next(3)) << p.arch.lastMessage.toStdString();
  EXPECT_EQ(p.f.infoTitle->text(), "Detect Emergency Profile");
  ASSERT_TRUE(p.record->FindToothById(1)->IsMarkerRegistered());
  EXPECT_EQ(RowStates(p.f), QStringList({"11 open", "12 open"})) << "a registered marker is no line";
  EXPECT_EQ(p.f.Next(), -1);
  EXPECT_EQ(p.arch.lastMessage, "Emergency profiles have to be defined first.");

  // A line on 12 alone: 12 is done, 11 still open, and Next still refused.
  DrawLine(*p.record->FindToothById(1), supportsites::kToothX[1]);
  p.f.ShowAt(*p.record, p.record->GetWizardStep());
  EXPECT_EQ(RowStates(p.f), QStringList({"11 open", "12 done"}));
  p.arch.lastMessage.clear();
  EXPECT_EQ(p.f.Next(), -1);
  EXPECT_EQ(p.arch.lastMessage, "Emergency profiles have to be defined first.");

  DrawLine(*p.record->FindToothById(0), supportsites::kToothX[0]);
  ASSERT_TRUE(p.arch.Next(4)) << p.arch.lastMessage.toStdString();
  EXPECT_EQ(p.f.infoTitle->text(), "Edit Emergency Profile");
}

}  // namespace

// "Bottom Margin" stays, and names the tooth, while an implant site's support has no open rim to
// make its bottom of.
TEST(EggShellWizard, BottomMarginStaysWhileAToothHasNoSupportBottom) {
  ExpectBottomMarginStaysOnAClosedSupport<TEggShellWizard>(false);
  ExpectBottomMarginStaysOnAClosedSupport<TEggShellWaxupWizard>(true);
}

// "Detect Emergency Profile" ticks a tooth when its line is drawn, not because its marker is
// registered, and Next waits for a line on every implant site.
TEST(EggShellWizard, DetectEmergencyProfileTicksOnlyTheTeethWithALine) {
  ExpectDetectEmergencyProfileTicksDrawnLinesOnly<TEggShellWizard>(false);
  ExpectDetectEmergencyProfileTicksDrawnLinesOnly<TEggShellWaxupWizard>(true);
}
