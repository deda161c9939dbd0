// The step lists of the crown-and-bridge kinds as the pages use them: the crown-and-bridge step
// machine walked from its first step along every branch reaches only steps its list knows, and
// every listed step of kinds 0, 6 and 20 gives a title and a panel whose tool the factory builds
// (shown as the page shows it); steps a list does not know give nothing; the slot always holds
// exactly the new panel; a missing blockout part starts no tool rather than one on nothing.

#include "CrownBridgeStepLists.h"
#include "TCrownBridgeMarginWidget.h"
#include "TCrownBridgeMockupWizard.h"
#include "TCrownBridgeParametricAbutmentsWidget.h"
#include "TCrownBridgeWaxupWizard.h"
#include "TCrownBridgeWizard.h"
#include "TFinishedWorkWidget.h"
#include "TILProvisionalBlockoutWidget.h"
#include "TInlayOnlayWizard.h"
#include "TSingleToolStepWidget.h"
#include "TTelescopicStepWidget.h"
#include "TestSupport.h"
#include "WizardPageFixture.h"
#include "WorkflowProtocol.h"
#include "xCrownBridgeMockupReconstruction.h"
#include "xCrownBridgeReconstruction.h"
#include "xCrownBridgeWaxupAbutmentReconstruction.h"
#include "xCrownBridgeWaxupReconstruction.h"
#include "xInlayOnlayReconstruction.h"
#include "xInputMode.h"
#include "xOverpressReconstruction.h"
#include "xOverpressWaxupReconstruction.h"
#include "xToolFactory.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

namespace {

// The tool a step panel starts.
int ToolOf(const QWidget* panel) {
  if (const auto* single = qobject_cast<const TSingleToolStepWidget*>(panel)) return single->GetToolId();
  if (qobject_cast<const TCrownBridgeMarginWidget*>(panel)) return TCrownBridgeMarginWidget::kToolId;
  if (qobject_cast<const TCrownBridgeParametricAbutmentsWidget*>(panel))
    return TCrownBridgeParametricAbutmentsWidget::kToolId;
  if (qobject_cast<const TFinishedWorkWidget*>(panel)) return 0;  // the finished work runs no tool
  return -1;
}

// Kinds whose step machines are still to come: their steps are set by the test.
template <class Record>
struct Scripted : Record {
  void SetWizardStep(int step) { this->wizardStep = step; }
};

// A selected record of the page's kind on 14 and 16 over a model.
template <class Page, class Record>
struct StepListFixture : WizardPageFixture<Page> {
  explicit StepListFixture(int kind) {
    InstallToolFactory(this->runtime.mode.get());
    auto owned = std::make_unique<Record>();
    owned->SetKind(kind);
    owned->AddObjectId(this->AddMesh(0, "model"));
    xReconstructionRecord::Teeth teeth;
    teeth.push_back(std::make_unique<xToothInfo>(1, 4, "", 0));
    teeth.push_back(std::make_unique<xToothInfo>(1, 6, "", 0));
    owned->AddTeeth(std::move(teeth));
    record = owned.get();
    this->runtime.document->GetReconstructions().push_back(std::move(owned));
    this->runtime.document->GetReconstructionSelection() = {record};
    this->runtime.document->ask = [](const QString&, const QString&, const bool&) { return QMessageBox::Yes; };
    this->window.show();
  }
  ~StepListFixture() { this->runtime.mode->SetTool(0); }

  // The page shown at the step as the main window shows it after a step change (which ends the
  // running tool first); the panel's tool must be the one running then.
  void ExpectStepShown(int step, bool listed) {
    this->ShowAt(*record, step);
    QWidget* panel = this->wizard->GetStepPanel();
    if (!listed) {
      EXPECT_EQ(this->infoTitle->text(), "") << "step " << step;
      EXPECT_EQ(this->wizard->GetStepPanel(), nullptr) << "step " << step;
      return;
    }
    EXPECT_FALSE(this->infoTitle->text().isEmpty()) << "step " << step;
    ASSERT_NE(panel, nullptr) << "step " << step;
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(this->runtime.mode->GetToolId(), ToolOf(panel))
        << "step " << step << ": the factory refused tool " << ToolOf(panel);
  }

  Record* record = nullptr;
};

// Every step the machine leads to from step 0 along branches 0 to 4, its checks aside.  The
// overpress follow-up has its own list (below); the walk stays on the crown's.
std::set<int> ReachedSteps(xCrownBridgeReconstruction& r) {
  std::set<int> reached = {0};
  std::vector<int> open = {0};
  while (!open.empty()) {
    const int step = open.back();
    open.pop_back();
    for (int branch = 0; branch <= 4; ++branch) {
      r.SetWizardStep(step);
      if (r.IsFinalStep()) break;
      r.NextStep(branch);
      if (r.Overpress) r.DeleteOverpress();
      if (reached.insert(r.GetWizardStep()).second) open.push_back(r.GetWizardStep());
    }
  }
  return reached;
}

const std::set<int> kCrownBridgeSteps = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};

TEST(CrownBridgeStepLists, TheCrownBridgeMachineReachesOnlyListedStepsAndEachShowsItsTool) {
  StepListFixture<TCrownBridgeWizard, xCrownBridgeReconstruction> f(0);
  xCrownBridgeReconstruction* r = f.record;
  const std::set<int> reached = ReachedSteps(*r);
  EXPECT_GT(reached.size(), 2u);
  for (int step : reached) EXPECT_TRUE(kCrownBridgeSteps.count(step)) << "the machine reaches step " << step;
  for (int step = -1; step <= 22; ++step) f.ExpectStepShown(step, kCrownBridgeSteps.count(step) > 0);
}

TEST(CrownBridgeStepLists, TheInlayOnlayMachineReachesOnlyListedSteps) {
  StepListFixture<TInlayOnlayWizard, xInlayOnlayReconstruction> f(20);
  const std::set<int> reached = ReachedSteps(*f.record);
  // None of the crown-and-bridge steps past the workflow's 11; the first steps and the
  // shrinking path's end need no geometry to be reached.
  for (int step : reached) EXPECT_LE(step, 11) << "the machine reaches step " << step;
  for (int step : {0, 1, 2, 3, 4, 8, 11}) EXPECT_TRUE(reached.count(step)) << step;
}

TEST(CrownBridgeStepLists, InlayOnlayAndWaxupStepsShowTheirPanels) {
  {
    StepListFixture<TInlayOnlayWizard, Scripted<xInlayOnlayReconstruction>> f(20);
    const std::set<int> listed = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 18};
    for (int step = -1; step <= 21; ++step) f.ExpectStepShown(step, listed.count(step) > 0);
  }
  {
    StepListFixture<TCrownBridgeWaxupWizard, Scripted<xCrownBridgeWaxupReconstruction>> f(6);
    for (int step = -1; step <= 16; ++step) f.ExpectStepShown(step, step >= 0 && step <= 14);
  }
}

// The mock-up's list: steps 0-8, 10 and 18, each with its title and panel; the machine walked
// from "Blockout" along every branch, its checks aside, reaches only listed steps, and every
// listed step past the placement that the machine reaches leads back down by Back.
TEST(CrownBridgeStepLists, TheMockupMachineReachesOnlyListedStepsAndEachShowsItsPanel) {
  StepListFixture<TCrownBridgeMockupWizard, xCrownBridgeMockupReconstruction> f(11);
  xCrownBridgeMockupReconstruction* r = f.record;
  r->FindObjectByType(0, -1)->SetMaxilla(true);  // the upper teeth's landmarks lie on it
  const struct {
    int step;
    const char* title;
    const char* panel;
  } rows[] = {{0, "Blockout", "TILProvisionalBlockoutWidget"},
              {1, "Teeth Landmark", "TCrownBridgeMockupTeethLandmarkWidget"},
              {2, "Teeth Placement", "TCrownBridgeTeethPlacementWidget"},
              {3, "Modelation", "TCrownBridgeModelationWidget"},
              {4, "Freeform", "TCrownBridgeModelationWidget"},
              {5, "Connectors", "TCrownBridgeConnectorsWidget"},
              {6, "Freeform", "TCrownBridgeModelationWidget"},
              {7, "Shrinking", "TCrownBridgeShrinkingWidget"},
              {8, "Shrinking Connectors", "TCrownBridgeShrinkingConnectorsWidget"},
              {10, "Freeform", "TCrownBridgeModelationWidget"},
              {18, "Freeform", "TCrownBridgeModelationWidget"}};
  std::set<int> listed;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.step);
    listed.insert(row.step);
    f.ExpectStepShown(row.step, true);
    EXPECT_EQ(f.infoTitle->text(), row.title);
    ASSERT_NE(f.wizard->GetStepPanel(), nullptr);
    EXPECT_STREQ(f.wizard->GetStepPanel()->metaObject()->className(), row.panel);
  }
  // The unit bridges of the shrunk crowns (9) end the work without a page of their own: Next
  // onto them finishes, and a project saved there shows the finished state.
  listed.insert(9);
  f.ExpectStepShown(9, true);
  EXPECT_EQ(f.infoTitle->text(), "Finished");
  ASSERT_NE(f.wizard->GetStepPanel(), nullptr);
  EXPECT_STREQ(f.wizard->GetStepPanel()->metaObject()->className(), "TFinishedWorkWidget");
  for (int step = -1; step <= 20; ++step)
    if (!listed.count(step)) f.ExpectStepShown(step, false);

  EXPECT_EQ(ReachedSteps(*r), (std::set<int>{0, 1, 2, 3})) << "without crowns no merge or connectors are made";
  const struct {
    int from, back;
  } backs[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 3}, {6, 5}, {7, 3}, {8, 7}, {9, 8}, {10, 7}};
  for (const auto& row : backs) {
    r->SetWizardStep(row.from);
    r->PreviousStep();
    EXPECT_EQ(r->GetWizardStep(), row.back) << "Back from " << row.from;
  }
}

TEST(CrownBridgeStepLists, TheSlotHoldsTheNewPanelAndGapsChangeNothing) {
  StepListFixture<TCrownBridgeWizard, xCrownBridgeReconstruction> f(0);
  xCrownBridgeReconstruction& r = *f.record;
  QString title;
  QWidget* slot = nullptr;
  r.SetWizardStep(12);
  vl::cad::BuildCrownBridgeStep(r, title, slot);
  EXPECT_EQ(title, "Detect Emergency Profile");
  auto* margin = qobject_cast<TCrownBridgeMarginWidget*>(slot);
  ASSERT_NE(margin, nullptr);
  EXPECT_EQ(margin->GetMarginLineIdx(), 1);
  EXPECT_TRUE(margin->GetPonticFilter());

  QPointer<QWidget> old = slot;
  r.SetWizardStep(0);
  vl::cad::BuildCrownBridgeStep(r, title, slot);
  EXPECT_TRUE(old.isNull()) << "the old panel went";
  margin = qobject_cast<TCrownBridgeMarginWidget*>(slot);
  ASSERT_NE(margin, nullptr);
  EXPECT_EQ(title, "Margin Lines");
  EXPECT_EQ(margin->GetMarginLineIdx(), 0);
  EXPECT_FALSE(margin->GetPonticFilter());

  for (int step : {21, -1}) {
    r.SetWizardStep(step);
    vl::cad::BuildCrownBridgeStep(r, title, slot);
    EXPECT_EQ(slot, margin) << step;
    EXPECT_EQ(title, "Margin Lines") << step;
  }
  for (auto [step, text] : std::vector<std::pair<int, const char*>>{{1, "Insert Directions"}, {14, "Insert Directions"},
                                                                    {19, "Milling Direction"}}) {
    r.SetWizardStep(step);
    vl::cad::BuildCrownBridgeStep(r, title, slot);
    EXPECT_EQ(title, text);
    ASSERT_NE(qobject_cast<TSingleToolStepWidget*>(slot), nullptr);
    EXPECT_EQ(qobject_cast<TSingleToolStepWidget*>(slot)->GetToolId(), 44);
  }
  delete slot;
}

// The waxup crowns on abutments (kind 9): each of steps 0-8 its title and a panel, nothing for a
// step past them; while the overpress follow-up exists (step 9) the follow-up's own steps.
TEST(CrownBridgeStepLists, TheWaxupOnAbutmentsStepsHaveTheirTitlesAndTheFollowUpItsOwn) {
  StepListFixture<TCrownBridgeWaxupWizard, xCrownBridgeWaxupAbutmentReconstruction> f(9);
  xCrownBridgeWaxupAbutmentReconstruction& r = *f.record;
  const char* const titles[] = {"Insert Directions",   "Crown Bottoms", "Modelation",        "Freeform", "Shrink",
                                "Freeform",            "Milling Subtraction", "Freeform",   "Milling Direction"};
  QString title;
  QWidget* slot = nullptr;
  for (int step = 0; step <= 8; ++step) {
    r.SetWizardStep(step);
    QPointer<QWidget> old = slot;
    vl::cad::BuildCrownBridgeWaxupAbutmentStep(r, title, slot);
    EXPECT_EQ(title, titles[step]) << step;
    ASSERT_NE(slot, nullptr) << step;
    if (step > 0) {
      EXPECT_TRUE(old.isNull()) << "the old panel went, step " << step;
    }
  }
  EXPECT_EQ(qobject_cast<TSingleToolStepWidget*>(slot)->GetToolId(), 44) << "the direction tool";
  QWidget* last = slot;
  for (int step : {9, 10, -1}) {
    r.SetWizardStep(step);
    vl::cad::BuildCrownBridgeWaxupAbutmentStep(r, title, slot);
    EXPECT_EQ(slot, last) << step;
    EXPECT_EQ(title, "Milling Direction") << step;
  }
  r.SetWizardStep(9);
  r.OverpressWaxup = std::make_unique<xOverpressWaxupReconstruction>();
  vl::cad::BuildCrownBridgeWaxupAbutmentStep(r, title, slot);
  EXPECT_EQ(title, "Blockout");
  EXPECT_NE(qobject_cast<TILProvisionalBlockoutWidget*>(slot), nullptr);
  delete slot;
}

// The plain crown-and-bridge inside parts offer no telescopic abutment; its teeth placement does.
TEST(CrownBridgeStepLists, TheTelescopicBranchShowsWhereTheStepAllowsIt) {
  StepListFixture<TCrownBridgeWizard, xCrownBridgeReconstruction> f(0);
  for (auto [step, shown] : std::vector<std::pair<int, bool>>{{2, false}, {3, true}}) {
    f.ExpectStepShown(step, true);
    auto* panel = qobject_cast<TTelescopicStepWidget*>(f.wizard->GetStepPanel());
    ASSERT_NE(panel, nullptr) << step;
    EXPECT_EQ(panel->GetTelescopicButton()->isVisible(), shown) << step;
    EXPECT_EQ(panel->GetTelescopicButton()->text(), "Proceed With Telescopic Abutment");
  }
}

// The waxup's crown bottoms lead to its emergence path (branch 1), one request per click however
// often the page was shown; the waxup crowns on abutments have no such path.
TEST(CrownBridgeStepLists, TheWaxupsCrownBottomsLeadToTheTelescopicAbutments) {
  {
    StepListFixture<TCrownBridgeWaxupWizard, xCrownBridgeWaxupReconstruction> f(6);
    std::vector<int> branches;
    xKelmoCAD::Instance().SetWizardNextHandler([&branches](int branch) { branches.push_back(branch); });
    f.ShowAt(*f.record, 2);
    f.wizard->hide();
    f.wizard->show();
    EXPECT_EQ(f.infoTitle->text(), "Crown Bottoms");
    auto* panel = qobject_cast<TTelescopicStepWidget*>(f.wizard->GetStepPanel());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->GetTelescopicButton()->isVisible());
    panel->GetTelescopicButton()->click();
    EXPECT_EQ(branches, std::vector<int>{1});
    f.ShowAt(*f.record, 3);
    EXPECT_EQ(f.infoTitle->text(), "Modelation") << "no other page offers it";
    EXPECT_FALSE(f.record->CanProceedWithTelescopicAbutment());
  }
  {
    StepListFixture<TCrownBridgeWaxupWizard, xCrownBridgeWaxupAbutmentReconstruction> f(9);
    f.record->SetWizardStep(1);
    QString title;
    QWidget* slot = nullptr;
    vl::cad::BuildCrownBridgeWaxupAbutmentStep(*f.record, title, slot);
    EXPECT_EQ(title, "Crown Bottoms");
    auto* panel = qobject_cast<TTelescopicStepWidget*>(slot);
    ASSERT_NE(panel, nullptr);
    panel->setParent(&f.window);
    panel->show();
    EXPECT_FALSE(panel->GetTelescopicButton()->isVisible());
    delete slot;
  }
}

// The overpress is its own blockout part: its blockout panel names it, and Next without a
// blockout surface says what is missing through the message sink and stays.
TEST(CrownBridgeStepLists, TheOverpressBlockoutStepNamesItsPartAndNextReportsTheMissingSurface) {
  StepListFixture<TCrownBridgeWizard, xCrownBridgeReconstruction> f(0);
  xOverpressReconstruction overpress;
  QString title;
  QWidget* slot = nullptr;
  vl::cad::BuildOverpressStep(overpress, title, slot);
  EXPECT_EQ(title, "Blockout");
  auto* blockout = qobject_cast<TILProvisionalBlockoutWidget*>(slot);
  ASSERT_NE(blockout, nullptr);
  EXPECT_EQ(blockout->GetToolId(), 68);
  const auto& bag = blockout->GetProperties();
  EXPECT_TRUE(std::any_of(bag.begin(), bag.end(), [](const auto& p) { return QString(p.first) == "Reconstruction"; }))
      << "the overpress's blockout part";
  vltest::MessageRecorder messages;
  EXPECT_EQ(vl::cad::WorkflowNext(overpress, 0, nullptr, "Error"), vl::cad::WorkflowMove::Stayed);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "Blockout surface has to be created first.");
  EXPECT_EQ(overpress.GetWizardStep(), 0);
  for (auto [step, text] : std::vector<std::pair<int, const char*>>{{1, "Modelation"}, {2, "Freeform"}}) {
    overpress.SetWizardStep(step);
    vl::cad::BuildOverpressStep(overpress, title, slot);
    EXPECT_EQ(title, text);
  }
  overpress.SetWizardStep(3);
  QWidget* kept = slot;
  vl::cad::BuildOverpressStep(overpress, title, slot);
  EXPECT_EQ(slot, kept);
  delete slot;
}

}  // namespace
