// The pages of the workflows on registered scan markers as a user drives them: every step of the
// scan abutments (kind 4) and of the bar on scan abutments (kind 17) shows its title and panel, a
// refusal shows under the page's error title, and a new kind-4 record goes from "Margin Lines"
// through the support bottoms and the abutment pages to the final "Freeform", where the page's
// Next finishes the work; a new kind-17 record's "Bar Modelation" and "Freeform" pages sculpt and
// cut the bar and the merged bar, and the finished record's result is the merged bar.
#include "../../reconstruction/tests/SupportSiteArch.h"
#include "TAbutmentBarConstructionWidget.h"
#include "TBarAttachmentsWidget.h"
#include "TBarConstructionWidget.h"
#include "TBarScanAbutmentWizard.h"
#include "TCrownBridgeModelationWidget.h"
#include "TCrownBridgeParametricAbutmentsWidget.h"
#include "TScanAbutmentBottomMarginLinesWidget.h"
#include "TScanAbutmentMarginWidget.h"
#include "TScanAbutmentWizard.h"
#include "WizardPageFixture.h"
#include "xBarScanAbutmentReconstruction.h"
#include "xCrownBridgeCutIntersectionsWidget.h"
#include "xFreeformVisualObjects.h"
#include "xIBar.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xReconstruction.h"
#include "xToolButtons.h"
#include "xToolFactory.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QRadioButton>

#include <vtkPolyData.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

template <typename Page, typename Record>
struct ScanPage : RecordPageFixture<Page, Record> {
  using RecordPageFixture<Page, Record>::RecordPageFixture;
  template <typename Panel>
  Panel* PanelAs() const {
    return qobject_cast<Panel*>(this->wizard->GetStepPanel());
  }
};

using ScanAbutmentPage = ScanPage<TScanAbutmentWizard, xScanAbutmentReconstruction>;
using BarScanAbutmentPage = ScanPage<TBarScanAbutmentWizard, xBarScanAbutmentReconstruction>;

// Title by step; "" for a step without a page; the finished milled result (21) shows the
// finished state.
const std::vector<const char*> kScanTitles = {
    "Margin Lines", "Teeth Placement", "Bottom Margin", "Detect Emergency Profile", "Edit Emergency Profile",
    "Modelation", "Screw Access", "Freeform", "Connectors", "Freeform", "Shrinking", "Shrinking Connectors",
    "Freeform", "Insert Direction", "Abutments", "Abutment Notch", "Freeform", "Abutment Freeform", "",
    "Freeform", "Milling Subtraction", "Finished", "Insert Direction", "Milling Direction", "Freeform"};
const std::vector<const char*> kBarTitles = {
    "Margin Lines", "Teeth Placement", "Bottom Margin", "Detect Emergency Profile", "Edit Emergency Profile",
    "Screw Access", "Insert Directions", "Abutments", "Bar Construction", "Bar Modelation", "Freeform",
    "Milling Subtraction", "Freeform", "Insert Directions", "Milling Direction", "Bar Attachments"};

template <typename Fixture>
void ExpectTitlesAndPanels(Fixture& f, const std::vector<const char*>& titles, bool everyStepHasAPanel) {
  for (int step = 0; step < int(titles.size()); ++step) {
    SCOPED_TRACE(testing::Message() << "step " << step);
    f.Show(step);
    EXPECT_EQ(f.infoTitle->text(), QString(titles[size_t(step)]));
    if (*titles[size_t(step)] && (everyStepHasAPanel || step != 15)) {
      EXPECT_NE(f.wizard->GetStepPanel(), nullptr);
    }
  }
}

}  // namespace

TEST(ScanAbutmentWizard, EveryStepShowsItsTitleAndPanel) {
  {
    ScanAbutmentPage f(4);
    ExpectTitlesAndPanels(f, kScanTitles, true);
    f.Show(0);
    auto* margin = f.PanelAs<TScanAbutmentMarginWidget>();
    ASSERT_NE(margin, nullptr);
    EXPECT_TRUE(margin->findChild<QRadioButton*>("rbPontic")->isVisibleTo(margin)) << "the crown/pontic choice";
    f.Show(2);
    EXPECT_NE(f.PanelAs<TScanAbutmentBottomMarginLinesWidget>(), nullptr);
    f.Show(14);
    EXPECT_NE(f.PanelAs<TCrownBridgeParametricAbutmentsWidget>(), nullptr);
    // "Screw Access" offers the custom abutments' ways on.
    f.Show(6);
    for (const char* button : {"btnFinishWork", "btnProceedWithAbutments", "btnProceedWithTelescopicAbutments"}) {
      auto* control = f.wizard->GetStepPanel()->findChild<QWidget*>(button);
      ASSERT_NE(control, nullptr) << button;
      EXPECT_TRUE(control->isVisibleTo(f.wizard->GetStepPanel())) << button;
    }
  }
  {
    BarScanAbutmentPage f(17);
    ExpectTitlesAndPanels(f, kBarTitles, false);
    f.Show(2);
    EXPECT_NE(f.PanelAs<TScanAbutmentBottomMarginLinesWidget>(), nullptr);
    f.Show(8);
    auto* modes = f.PanelAs<TAbutmentBarConstructionWidget>();
    ASSERT_NE(modes, nullptr);
    EXPECT_NE(qobject_cast<TBarConstructionWidget*>(modes->GetModePanel()), nullptr) << "in Bar mode";
    f.Show(15);
    EXPECT_NE(f.PanelAs<TBarAttachmentsWidget>(), nullptr);
    // "Screw Access": Next to waxup abutments, the panel's branch to telescopic ones.
    f.Show(5);
    for (const auto& [button, shown] : std::vector<std::pair<const char*, bool>>{
             {"btnProceedWithTelescopicAbutments", true}, {"btnProceedWithAbutments", false},
             {"btnFinishWork", false}, {"btnProceedWithConnectors", false}}) {
      auto* control = f.wizard->GetStepPanel()->findChild<QWidget*>(button);
      ASSERT_NE(control, nullptr) << button;
      EXPECT_EQ(control->isVisibleTo(f.wizard->GetStepPanel()), shown) << button;
    }
  }
}

TEST(ScanAbutmentWizard, ARefusedStepShowsItsMessageUnderThePagesTitle) {
  const auto Refused = [](auto& f, const char* title) {
    f.Show(0);
    int page = -1;
    EXPECT_FALSE(f.wizard->Next(page, 0));
    ASSERT_EQ(f.messages.Messages().size(), 1u);
    EXPECT_EQ(f.messages.Messages()[0].title, title);
    EXPECT_EQ(f.messages.Messages()[0].text, "Markers have to be registered first.");
    EXPECT_EQ(f.record->GetWizardStep(), 0);
    EXPECT_EQ(f.infoTitle->text(), "Margin Lines");
  };
  {
    ScanAbutmentPage f(4);
    Refused(f, "Scan abutment error");
  }
  {
    BarScanAbutmentPage f(17);
    Refused(f, "Bar error");
  }
}

// A new kind-4 record driven by its page from the registered markers to the final "Freeform":
// every Next shows the next step's title without a message; Back from "Abutments" shows "Insert
// Direction" with the abutments gone; Next at the final step finishes (the project set-up page).
TEST(ScanAbutmentWizard, ANewScanAbutmentGoesFromTheMarkersToTheFinalFreeform) {
  WizardPageFixture<TScanAbutmentWizard> f;
  using Arch = supportsites::BasicArch<xScanAbutmentReconstruction>;
  Arch arch(std::make_unique<xScanAbutmentReconstruction>(), 4, false, &f.runtime);
  xScanAbutmentReconstruction* record = f.Adopt(arch);
  EXPECT_EQ(f.infoTitle->text(), "Margin Lines");
  ASSERT_TRUE(arch.WalkToScrewAccess()) << record->GetWizardStep() << ": " << arch.lastMessage.toStdString();
  EXPECT_EQ(record->SupportBottoms.size(), 2u);
  EXPECT_EQ(f.infoTitle->text(), "Screw Access");
  // The screw-access page's abutment way (branch 3).
  ASSERT_TRUE(arch.Next(13, 3)) << arch.lastMessage.toStdString();
  EXPECT_EQ(f.infoTitle->text(), "Insert Direction");
  ASSERT_TRUE(arch.Next(14)) << arch.lastMessage.toStdString();
  EXPECT_EQ(f.infoTitle->text(), "Abutments");
  EXPECT_EQ(record->Abutments.size(), 2u);
  int page = -1;
  ASSERT_TRUE(f.wizard->Back(page));
  EXPECT_EQ(f.infoTitle->text(), "Insert Direction");
  EXPECT_TRUE(record->Abutments.empty());
  ASSERT_TRUE(arch.Next(14));
  for (const auto& [step, title] :
       std::vector<std::pair<int, QString>>{{15, "Abutment Notch"}, {16, "Freeform"}}) {
    ASSERT_TRUE(arch.Next(step)) << title.toStdString() << ": " << arch.lastMessage.toStdString();
    EXPECT_EQ(f.infoTitle->text(), title);
  }
  EXPECT_NE(f.wizard->GetStepPanel(), nullptr);
  EXPECT_EQ(arch.messages, 0) << arch.lastMessage.toStdString();
  page = -1;
  ASSERT_TRUE(f.wizard->Next(page, 0));
  EXPECT_EQ(page, 35) << "the final step finishes the work";
}

namespace {
using BarArch = supportsites::BasicArch<xBarScanAbutmentReconstruction>;

// A new kind-17 record from its markers through the crown steps to "Bar Modelation".
void WalkToBarModelation(BarArch& arch) {
  ASSERT_TRUE(arch.Next(1)) << arch.lastMessage.toStdString();
  arch.PlaceCrowns();
  ASSERT_TRUE(arch.Next(2) && arch.Next(3)) << arch.lastMessage.toStdString();
  arch.DrawMarginLines();
  for (int step : {4, 5, 6, 7, 8, 9}) ASSERT_TRUE(arch.Next(step)) << step << ": " << arch.lastMessage.toStdString();
}
}  // namespace

// A new kind-17 record driven by its page: at "Bar Modelation" and at both "Freeform" steps the
// modelation panel offers the freeform tools (the crowns were merged on the way to "Screw
// Access"), and "Smooth" starts the brush on what the step shapes: the bar, then the merged bar.
TEST(ScanAbutmentWizard, TheBarsModelationAndFreeformPagesSculptTheBar) {
  WizardPageFixture<TBarScanAbutmentWizard> f;
  InstallToolFactory(f.runtime.mode.get());
  BarArch arch(std::make_unique<xBarScanAbutmentReconstruction>(), 17, false, &f.runtime);
  xBarScanAbutmentReconstruction* record = f.Adopt(arch);
  WalkToBarModelation(arch);
  if (HasFatalFailure()) return;

  // The page's tools on the step's object; `title` is the page's.
  const auto ExpectSculpts = [&](const char* title, xVisualObject* shaped) {
    SCOPED_TRACE(title);
    EXPECT_EQ(f.infoTitle->text(), title);
    auto* panel = qobject_cast<TCrownBridgeModelationWidget*>(f.wizard->GetStepPanel());
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(shaped, nullptr);
    for (const char* name : {"btnSmooth", "btnFill", "btnAdd", "btnRemove", "btnLocalGeometryTransform"}) {
      auto* button = panel->findChild<QAbstractButton*>(name);
      ASSERT_NE(button, nullptr) << name;
      EXPECT_TRUE(button->isEnabled()) << name;
    }
    EXPECT_EQ(f.runtime.mode->GetToolId(), 0) << "the page starts no tool";
    panel->findChild<QAbstractButton*>("btnSmooth")->click();
    EXPECT_EQ(f.runtime.mode->GetToolId(), 8);
    ASSERT_NE(f.runtime.mode->GetActiveWidget(), nullptr);
    for (const auto& entry : panel->GetToolButtons().GetEntries()) {
      if (entry->toolId != 8) continue;
      auto* objects = entry->argument->GetProperty("FreeformVisualObjects").value<xFreeformVisualObjects*>();
      ASSERT_NE(objects, nullptr);
      EXPECT_EQ(objects->GetFreeformObjects(), std::vector<xVisualObject*>{shaped});
    }
  };
  ExpectSculpts("Bar Modelation", record->GetBar()->GetBarMesh());

  ASSERT_TRUE(arch.Next(15)) << arch.lastMessage.toStdString();
  // The merged bar (on this fixture one of its protections is refused and told).
  f.Next();
  ASSERT_EQ(record->GetWizardStep(), 10);
  ExpectSculpts("Freeform", arch.Find(record->GetBarMergedId()));
  for (int step : {14, 11, 12}) ASSERT_TRUE(arch.Next(step)) << step << ": " << arch.lastMessage.toStdString();
  ExpectSculpts("Freeform", arch.Find(record->GetBarMergedId()));
}

// The same walk with the page's cut tools: "Occlusal" (against the antagonist) and "Approximal"
// open on exactly what the step shapes, the bar at "Bar Modelation" and the merged bar at both
// "Freeform" steps, never on nothing.  The merged bar is also what a finished record hands on as
// its result (a new reconstruction may take it as its antagonist); before it there is none.
TEST(ScanAbutmentWizard, TheBarsModelationAndFreeformPagesCutTheBar) {
  WizardPageFixture<TBarScanAbutmentWizard> f;
  InstallToolFactory(f.runtime.mode.get());
  BarArch arch(std::make_unique<xBarScanAbutmentReconstruction>(), 17, false, &f.runtime);
  xBarScanAbutmentReconstruction* record = f.Adopt(arch);
  WalkToBarModelation(arch);
  if (HasFatalFailure()) return;

  const auto ExpectCuts = [&](const char* title, xMeshLabel* shaped) {
    SCOPED_TRACE(title);
    EXPECT_EQ(f.infoTitle->text(), title);
    auto* panel = qobject_cast<TCrownBridgeModelationWidget*>(f.wizard->GetStepPanel());
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(shaped, nullptr);
    for (const auto& [name, toolId] :
         std::vector<std::pair<const char*, int>>{{"btnOcclusalIntersections", 50}, {"btnApproximalIntersections", 51}}) {
      SCOPED_TRACE(name);
      auto* button = panel->findChild<QAbstractButton*>(name);
      ASSERT_NE(button, nullptr);
      ASSERT_TRUE(button->isEnabled());
      button->click();
      ASSERT_EQ(f.runtime.mode->GetToolId(), toolId);
      auto* cut = dynamic_cast<xCrownBridgeCutIntersectionsWidget*>(f.runtime.mode->GetActiveWidget());
      ASSERT_NE(cut, nullptr);
      EXPECT_EQ(cut->GetCrowns(), std::vector<xMeshLabel*>{shaped});
      button->click();
      EXPECT_EQ(f.runtime.mode->GetToolId(), 0);
    }
  };
  ExpectCuts("Bar Modelation", record->GetBar()->GetBarMesh());
  EXPECT_FALSE(record->HasResult());
  EXPECT_EQ(record->GetResultMesh(), nullptr);

  ASSERT_TRUE(arch.Next(15)) << arch.lastMessage.toStdString();
  f.Next();
  ASSERT_EQ(record->GetWizardStep(), 10);
  ExpectCuts("Freeform", arch.Find(record->GetBarMergedId()));
  for (int step : {14, 11, 12}) ASSERT_TRUE(arch.Next(step)) << step << ": " << arch.lastMessage.toStdString();
  xMeshLabel* merged = arch.Find(record->GetBarMergedId());
  ExpectCuts("Freeform", merged);
  ASSERT_NE(merged, nullptr);
  EXPECT_TRUE(record->HasResult());
  const std::shared_ptr<xMeshLabel> result = record->GetResultMesh();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->GetMesh()->GetNumberOfPolys(), merged->GetMesh()->GetNumberOfPolys());
}
