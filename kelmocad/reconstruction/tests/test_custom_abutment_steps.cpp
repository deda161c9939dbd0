// The custom-abutment reconstruction's own steps walked with scripted answers: each refusal with
// its exact message, each "Screw Access" branch to its step and back (Back takes away exactly the
// objects Next made, object 0 stays), the pillars moved into the crown shrinks and back, the
// channels cut through the shrunk crowns, the abutment path with its waxup and telescopic turns
// into the crowns-on-abutments child (kind 8) and back, the milling pair, and a project saved on
// the abutment path that reopens at its step.
#include "BarWorkflowJaw.h"
#include "MessageSink.h"
#include "RecordProjectIO.h"
#include "xAbutmentTelescopic.h"
#include "xCrownBridgeAbutmentReconstruction.h"
#include "xCustomAbutmentReconstruction.h"
#include "xPillar.h"
#include "xReconstructionProjectRecords.h"
#include "xSceneProjectRecords.h"

#include <gtest/gtest.h>

#include <array>

#include "xCrownShrink.h"

#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>

#include <vtkTransform.h>

#include <map>
#include <set>

namespace {

using waxupfixture::Messages;

// The kind-2 record on the two stumps (barjaw::ImplantJaw), the questions recorded with the
// answer given.
struct Jaw : barjaw::ImplantJaw<xCustomAbutmentReconstruction> {
  Messages messages;
  std::vector<QString> questions;
  QMessageBox::StandardButton answer = QMessageBox::Yes;

  Jaw() : ImplantJaw(std::make_unique<xCustomAbutmentReconstruction>("Manual implant", "{lib}", 2)) {
    runtime.document->ask = [this](const QString&, const QString& title, const bool&) {
      questions.push_back(title);
      return answer;
    };
  }
  // At "Screw Access" (Next from the modelation) with a pillar on each stump, standing on its
  // margin plane along +z.
  void ToScrewAccess() {
    record.SetWizardStep(6);
    record.NextStep(0);
    ASSERT_EQ(record.GetWizardStep(), 7);
    StandPillars();
  }
  std::string Told() const { return messages.texts.empty() ? std::string() : messages.texts.back().toStdString(); }
  // "Shrink" on the "Shrinking" page: every crown shrink shrunk with its own values.
  void PressShrink() {
    for (const auto& entry : record.CrownShrinks) {
      xCrownShrink& innermost = entry.second->GetInnermost();
      QString why;
      innermost.Shrink(innermost.ShrinkValue, innermost.CustomShrinkValue, innermost.TubeThickness, why);
    }
  }
};

using barjaw::Changed;

}  // namespace

TEST(CustomAbutmentSteps, EachStepRefusesWithItsMessageAndTheFinalStepsAreFinal) {
  struct Row {
    int step;
    const char* message;  // empty: refused without a message
  };
  const Row rows[] = {
      {0, "Margin lines have to be defined first."},       {4, "Emergency profiles have to be defined first."},
      {9, "Connectors have to be defined first. Press \"Modify Connectors\" to build them."},         {12, "Connectors have to be defined first. Press \"Modify Connectors\" to build them."},
      {11, "Shrinked crowns have to be defined first."},   {15, "Abutments have to be defined first."},
      {13, ""}, {17, ""}, {19, ""}, {20, ""}, {22, ""}, {26, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.step);
    Jaw f;
    // An enabled connector that is not set yet.
    f.record.Connectors.push_back(std::make_unique<xCrownConnector>(0, 1));
    f.record.Connectors.back()->SetEnabled(true);
    f.record.SetWizardStep(row.step);
    QString message;
    EXPECT_FALSE(f.record.CanGoNext(message, 0));
    EXPECT_EQ(message.toStdString(), row.message);
    const auto before = f.Kinds();
    f.record.NextStep(0);
    EXPECT_EQ(f.record.GetWizardStep(), row.step) << "refused";
    EXPECT_EQ(f.Kinds(), before);
    EXPECT_EQ(f.record.IsFinalStep(), row.step == 13 || row.step == 17 || row.step == 20 || row.step == 22);
  }
  Jaw f;
  f.record.CrownMergedId.clear();
  f.record.SetWizardStep(6);
  QString message;
  EXPECT_FALSE(f.record.CanGoNext(message, 0));
  EXPECT_EQ(message, "Crowns have to be merged first.");
  f.record.SetWizardStep(0);
  EXPECT_FALSE(f.record.CanGoBack());
  f.record.PreviousStep();
  EXPECT_EQ(f.record.GetWizardStep(), 0);
}

// What the step panels offer at each step: at "Screw Access" its ways on (the pillar panel's
// "Finish Work" is the merged-crowns branch; connectors only for a bridge), "Finish Work" on the
// freeform pages before milling (not on the final ones, where Next ends the work), the merge on
// "Modelation", the insert directions after the margins.
TEST(CustomAbutmentSteps, EachStepOffersTheControlsOfItsOwnTable) {
  Jaw f;
  ASSERT_GT(f.record.CrownMergedId.size(), 1u) << "a bridge";
  for (int step = 0; step <= 26; ++step) {
    SCOPED_TRACE(step);
    f.record.SetWizardStep(step);
    EXPECT_EQ(f.record.CanFinishWork(), step == 7 || step == 8 || step == 10 || step == 25);
    EXPECT_EQ(f.record.CanProceedWithConnectors(), step == 7);
    EXPECT_EQ(f.record.CanProceedWithAbutments(), step == 7);
    EXPECT_EQ(f.record.CanProceedWithTelescopicAbutment(), step == 7);
    EXPECT_EQ(f.record.ShowsMergePanel(), step == 6);
    EXPECT_EQ(f.record.IsInsertDirectionStep(), step == 1);
    EXPECT_FALSE(f.record.CanProceedWithShrink());
    EXPECT_FALSE(f.record.CanProceedWithOverpress());
  }
  f.record.CrownMergedId.erase(f.record.CrownMergedId.begin());
  f.record.SetWizardStep(7);
  EXPECT_FALSE(f.record.CanProceedWithConnectors()) << "one crown has no connectors";
}

// Next from "Screw Access" along each branch the panel's buttons pass, and Back again: each
// branch makes its step's objects, Back takes exactly those away and keeps the pillars.
TEST(CustomAbutmentSteps, EachScrewAccessBranchLeadsToItsStepAndBackTakesItsObjectsAway) {
  struct Row {
    int branch;
    int step;
    std::multiset<int> made;  // kinds of the objects the branch adds
    bool asked;               // the minimal-thickness question
  };
  const Row rows[] = {
      {1, 9, {63, 63}, false},       // the connectors are no document objects
      {2, 8, {8, 8, 63, 63}, true},  // the touching crowns merged: here none touch, one bridge each
      {3, 14, {63, 63}, false},
      {4, 23, {63, 63}, false},
      {5, 7, {}, false},  // a branch the step does not know
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.branch);
    Jaw f;
    f.ToScrewAccess();
    const auto atScrewAccess = f.Kinds();
    std::map<int, xPillar*> pillars = f.record.GetPillarsByTooth();
    f.record.NextStep(row.branch);
    ASSERT_EQ(f.record.GetWizardStep(), row.step) << f.Told();
    EXPECT_EQ(Changed(atScrewAccess, f.Kinds()), row.made);
    EXPECT_EQ(f.questions, row.asked ? std::vector<QString>{"Minimal thickness"} : std::vector<QString>{});
    if (row.step == 14 || row.step == 23) {
      EXPECT_EQ(f.record.GetInsertDirectionObjects(-1).size(), 2u) << "the screw accesses' directions are set";
      EXPECT_FALSE(f.record.IsInsertDirectionStep());
    }
    if (row.step != 7) f.record.PreviousStep();
    EXPECT_EQ(f.record.GetWizardStep(), 7);
    EXPECT_EQ(f.Kinds(), atScrewAccess);
    EXPECT_TRUE(f.record.ScrewAccessIds.empty());
    EXPECT_EQ(f.record.GetPillarsByTooth(), pillars) << "the same pillars";
    EXPECT_TRUE(f.record.BridgeMergedIds.empty());
  }
  // Back from "Screw Access" drops the pillars; object 0 stays through it all.
  Jaw f;
  f.ToScrewAccess();
  f.record.PreviousStep();
  EXPECT_EQ(f.record.GetWizardStep(), 6);
  EXPECT_TRUE(f.record.Pillars.empty());
  EXPECT_NE(f.Find(0), nullptr);
}

// The connector branch: one connector between the two crowns, the unit bridges (here one per
// crown: 14 and 16 are no neighbours) with the channels cut through them, the milling direction,
// and back the same way.
TEST(CustomAbutmentSteps, TheConnectorBranchMakesUnitBridgesAndBackTakesThemAway) {
  Jaw f;
  f.ToScrewAccess();
  const auto atScrewAccess = f.Kinds();
  f.record.NextStep(1);
  ASSERT_EQ(f.record.GetWizardStep(), 9) << f.Told();
  EXPECT_EQ(f.record.Connectors.size(), 1u);
  const auto atConnectors = f.Kinds();
  f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 10) << f.Told();
  EXPECT_EQ(Changed(atConnectors, f.Kinds()), (std::multiset<int>{11, 11}));
  EXPECT_EQ(f.record.GetFreeformObjects().size(), 2u) << "the unit bridges";
  f.record.NextStep(0);
  EXPECT_EQ(f.record.GetWizardStep(), 24);
  f.record.PreviousStep();
  EXPECT_EQ(f.record.GetWizardStep(), 10) << "no merged bridge: back to the unit bridges";
  f.record.PreviousStep();
  EXPECT_EQ(f.record.GetWizardStep(), 9);
  EXPECT_EQ(f.Kinds(), atConnectors);
  f.record.PreviousStep();
  EXPECT_EQ(f.record.GetWizardStep(), 7);
  EXPECT_EQ(f.Kinds(), atScrewAccess);
  EXPECT_TRUE(f.record.Connectors.empty());
  EXPECT_NE(f.Find(0), nullptr);
}

// The shrinking branch (plain Next): the crown shrinks take the pillars over and the screw
// accesses come from them; the channels are cut through the shrunk crowns; one way to the final
// freeform, and Back returns the same pillars to the reconstruction.
TEST(CustomAbutmentSteps, TheShrinkingBranchMovesThePillarsIntoTheShrinksAndBack) {
  Jaw f;
  f.ToScrewAccess();
  const auto atScrewAccess = f.Kinds();
  const std::map<int, xPillar*> pillars = f.record.GetPillarsByTooth();
  f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 11) << f.Told();
  EXPECT_TRUE(f.record.Pillars.empty()) << "the shrinks are the only holders";
  ASSERT_EQ(f.record.CrownShrinks.size(), 2u);
  for (const auto& entry : f.record.CrownShrinks) {
    EXPECT_EQ(entry.second->GetRootPillar(), pillars.at(entry.first));
    EXPECT_NE(f.Find(entry.second->ScrewAccessId), nullptr) << "its screw access";
  }
  const auto atShrinking = f.Kinds();
  EXPECT_EQ(std::count_if(atShrinking.begin(), atShrinking.end(), [](const auto& e) { return e.second == 63; }), 2);

  // Next before "Shrink" is refused: the page, its objects and its shrinks stay as they were.
  QString why;
  EXPECT_FALSE(f.record.CanGoNext(why, 1));
  EXPECT_EQ(why.toStdString(), "Shrinked crowns have to be defined first.");
  f.record.NextStep(1);
  EXPECT_EQ(f.record.GetWizardStep(), 11);
  EXPECT_EQ(f.Kinds(), atShrinking);
  for (const auto& entry : f.record.CrownShrinks)
    EXPECT_FALSE(entry.second->GetInnermost().HasShrinkResult()) << entry.first << ": nothing shrunk by itself";

  // Two shrinks and branch 1: straight to the final freeform, the shrunk crowns cut.
  f.PressShrink();
  f.record.NextStep(1);
  ASSERT_EQ(f.record.GetWizardStep(), 13) << f.Told();
  EXPECT_TRUE(f.record.IsFinalStep());
  for (const auto& entry : f.record.CrownShrinks) {
    xMeshLabel* shrunk = entry.second->GetShrinkedMesh();
    ASSERT_NE(shrunk, nullptr);
    const auto& mask = shrunk->GetProtectionMask();
    EXPECT_GT(std::count(mask.begin(), mask.end(), 1), 0) << "the channel wall and the old region are protected";
  }
  EXPECT_EQ(f.record.GetFreeformObjects().size(), 2u) << "the shrunk crowns";
  f.record.PreviousStep();
  EXPECT_EQ(f.record.GetWizardStep(), 11);
  EXPECT_EQ(f.Kinds(), atShrinking) << "the shrunk crowns went";

  f.record.PreviousStep();
  EXPECT_EQ(f.record.GetWizardStep(), 7);
  EXPECT_EQ(f.Kinds(), atScrewAccess);
  EXPECT_TRUE(f.record.CrownShrinks.empty());
  EXPECT_EQ(f.record.GetPillarsByTooth(), pillars) << "the same pillars back";
  EXPECT_NE(f.Find(0), nullptr);
}

// Two shrinks and plain Next: the shrinking connectors, the unit bridges of the shrunk crowns to
// the final freeform, and back again.
TEST(CustomAbutmentSteps, TwoShrinksGoOnToTheShrinkingConnectorsAndBack) {
  Jaw f;
  f.ToScrewAccess();
  f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 11) << f.Told();
  const auto atShrinking = f.Kinds();
  f.PressShrink();
  f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 12) << f.Told();
  EXPECT_EQ(f.record.Connectors.size(), 1u);
  const auto atConnectors = f.Kinds();
  EXPECT_EQ(Changed(atShrinking, atConnectors), (std::multiset<int>{7, 7})) << "the shrunk crowns";
  f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 20) << f.Told();
  EXPECT_TRUE(f.record.IsFinalStep());
  EXPECT_EQ(Changed(atConnectors, f.Kinds()), (std::multiset<int>{11, 11}));
  f.record.PreviousStep();
  EXPECT_EQ(f.record.GetWizardStep(), 12);
  EXPECT_EQ(f.Kinds(), atConnectors);
  f.record.PreviousStep();
  EXPECT_EQ(f.record.GetWizardStep(), 11);
  EXPECT_EQ(f.Kinds(), atShrinking);
  EXPECT_TRUE(f.record.Connectors.empty());
}

TEST(CustomAbutmentSteps, OneShrinkGoesToTheFinalFreeformWhateverTheBranch) {
  Jaw f;
  f.ToScrewAccess();
  f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 11) << f.Told();
  f.record.CrownShrinks.erase(1);
  f.PressShrink();
  f.record.NextStep(0);
  EXPECT_EQ(f.record.GetWizardStep(), 13) << f.Told();
}

// Tooth 14's crown drawn so low that its abutment's top pierces it: the merge refuses to close it
// on its bottom (closed there it would cross itself, and no screw-access tube could be cut through
// it either).  Next stays at "Shrinking" and names the tooth once with that first cause, with no
// shrunk crown made, not even tooth 16's.  Back, a crown that covers the abutment, and Next goes
// on as usual.
TEST(CustomAbutmentSteps, NextKeepsTheShrinkingStepWhileACrownCannotBeShrunk) {
  for (const int option : {0, 1}) {
    SCOPED_TRACE(option);
    Jaw f;
    const vltest::MessageRecorder told;
    const std::vector<vl::MessageRequest>& boxes = told.Messages();
    f.ToScrewAccess();
    xMeshLabel* crown = f.Find(f.record.CrownMergedId.at(0));
    ASSERT_NE(crown, nullptr);
    crown->SetMesh(shrinkfixture::CrownOverStump(waxupfixture::kToothX[0], 3.5), true);
    f.record.NextStep(0);
    ASSERT_EQ(f.record.GetWizardStep(), 11);
    const auto atShrinking = f.Kinds();
    // The merge has already said that this crown dips into its bottom.
    const std::size_t before = boxes.size();

    f.PressShrink();
    QString why;
    ASSERT_TRUE(f.record.CanGoNext(why, option)) << why.toStdString();
    f.record.NextStep(option);
    EXPECT_EQ(f.record.GetWizardStep(), 11);
    ASSERT_EQ(boxes.size(), before + 1) << "the reason once";
    EXPECT_EQ(boxes[before].title.toStdString(), "Crown & bridge error");
    EXPECT_EQ(boxes[before].text.toStdString(),
              "Tooth 14: The shrunk crown could not be made: the crown could not be closed onto its bottom. Please "
              "mend it at Modelation.");
    EXPECT_EQ(f.Kinds(), atShrinking) << "no shrunk crown, not even of tooth 16";
    for (const auto& entry : f.record.CrownShrinks) EXPECT_EQ(entry.second->ShrinkedId, -1) << entry.first;

    f.record.PreviousStep();
    ASSERT_EQ(f.record.GetWizardStep(), 7);
    crown->SetMesh(shrinkfixture::CrownOverStump(waxupfixture::kToothX[0]), true);
    f.record.NextStep(0);
    ASSERT_EQ(f.record.GetWizardStep(), 11);
    f.PressShrink();
    f.record.NextStep(option);
    EXPECT_EQ(f.record.GetWizardStep(), option == 0 ? 12 : 13);
    EXPECT_EQ(boxes.size(), before + 1);
    for (const auto& entry : f.record.CrownShrinks) {
      const xMeshLabel* shrunk = entry.second->GetShrinkedMesh();
      ASSERT_NE(shrunk, nullptr) << entry.first;
      EXPECT_EQ(shrunk->GetKind(), 7);
    }
  }
}

// The waxup abutments through the notch step into the child and back, and the telescopic ones
// that skip the notch step, each Back taking away what its Next made.
TEST(CustomAbutmentSteps, TheAbutmentPathsLeadIntoTheCrownsOnAbutmentsChildAndBack) {
  Jaw f;
  f.ToScrewAccess();
  f.record.NextStep(3);
  ASSERT_EQ(f.record.GetWizardStep(), 14);
  const auto atDirections = f.Kinds();
  f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 15) << f.Told();
  ASSERT_EQ(f.record.Abutments.size(), 2u);
  for (const auto& entry : f.record.Abutments)
    EXPECT_EQ(entry.second->GetScrewAccessId(), f.record.ScrewAccessIds.at(entry.first)) << "on its screw access";
  EXPECT_EQ(f.Kinds(), atDirections) << "no object yet";
  f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 16) << f.Told();
  const auto atNotch = f.Kinds();
  EXPECT_EQ(Changed(atDirections, atNotch), (std::multiset<int>{68, 68})) << "two \"Abutment Shrinked\" objects";

  f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 17);
  EXPECT_TRUE(f.record.IsFinalStep());
  EXPECT_EQ(f.record.GetFreeformObjects().size(), 2u) << "the abutments";
  f.record.PreviousStep();
  EXPECT_EQ(f.record.GetWizardStep(), 16);
  EXPECT_EQ(f.Kinds(), atNotch);

  f.record.NextStep(1);
  ASSERT_EQ(f.record.GetWizardStep(), 18);
  f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 19) << f.Told();
  EXPECT_EQ(f.Kinds(), atNotch) << "the hand-over adds no document object";
  xCrownBridgeAbutmentReconstruction* child = f.record.GetDelegate();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetKind(), 8);
  EXPECT_EQ(child->CrownBottoms.size(), 2u);
  EXPECT_EQ(child->GetWizardStep(), 0);
  EXPECT_TRUE(f.record.CanGoBack());
  QString message;
  EXPECT_TRUE(f.record.CanGoNext(message, 0)) << "the child answers: " << message.toStdString();
  f.record.NextStep(0);
  EXPECT_EQ(child->GetWizardStep(), 1) << "the child's own step machine";
  f.record.PreviousStep();
  EXPECT_EQ(child->GetWizardStep(), 0);
  f.record.PreviousStep();
  EXPECT_EQ(f.record.GetDelegate(), nullptr);
  EXPECT_EQ(f.record.GetWizardStep(), 18);

  for (int step : {16, 15, 14, 7}) {
    f.record.PreviousStep();
    EXPECT_EQ(f.record.GetWizardStep(), step);
  }
  EXPECT_TRUE(f.record.Abutments.empty());
  EXPECT_TRUE(f.record.ScrewAccessIds.empty());
  EXPECT_NE(f.Find(0), nullptr);

  // Telescopic abutments: from 15 straight to 17 (branch 0) or 18, and back to 15, then 23.
  f.record.NextStep(4);
  ASSERT_EQ(f.record.GetWizardStep(), 23);
  f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 15) << f.Told();
  ASSERT_NE(dynamic_cast<xAbutmentTelescopic*>(f.record.Abutments.at(0).get()), nullptr);
  const auto atAbutments = f.Kinds();
  for (int branch : {0, 1}) {
    f.record.NextStep(branch);
    EXPECT_EQ(f.record.GetWizardStep(), branch == 0 ? 17 : 18) << f.Told();
    f.record.PreviousStep();
    EXPECT_EQ(f.record.GetWizardStep(), 15);
    EXPECT_EQ(f.Kinds(), atAbutments) << "the telescopic abutments' objects went";
  }
  f.record.PreviousStep();
  EXPECT_EQ(f.record.GetWizardStep(), 23);
  EXPECT_TRUE(f.record.Abutments.empty());
  f.record.PreviousStep();
  EXPECT_EQ(f.record.GetWizardStep(), 7);
  EXPECT_NE(f.Find(0), nullptr);
}

// Each Next shows its step's objects as the step needs them: the screw-access step the
// modelation crowns half seen over the bottoms without the jaws, the abutments' insert
// directions the screw accesses, the notch the abutments, the merged result its bridges.
TEST(CustomAbutmentSteps, EachStepShowsItsObjects) {
  struct Look {
    double opacity;
    bool shown;
  };
  const auto Expect = [](const xVisualObject* object, Look look, const char* what) {
    ASSERT_NE(object, nullptr) << what;
    EXPECT_EQ(object->IsVisible(), look.shown) << what;
    if (look.shown) {
      EXPECT_DOUBLE_EQ(object->GetOpacity(), look.opacity) << what;
    }
  };
  Jaw f;
  f.ToScrewAccess();
  Expect(f.arch.model.get(), {1, false}, "model at 7");
  Expect(f.arch.antagonist.get(), {1, false}, "antagonist at 7");
  Expect(f.Find(f.record.CrownMergedId.at(0)), {0.5, true}, "modelation crown at 7");
  Expect(f.Find(f.record.CrownBottoms.at(0)->CreatedId), {1, true}, "crown bottom at 7");
  Expect(f.Find(f.record.CrownBottoms.at(0)->MinimalThicknessId), {1, false}, "minimal thickness at 7");
  f.record.NextStep(3);
  ASSERT_EQ(f.record.GetWizardStep(), 14);
  Expect(f.Find(f.record.ScrewAccessIds.at(0)), {1, true}, "screw access at 14");
  f.record.NextStep(0);
  f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 16) << f.Told();
  Expect(f.Find(f.record.ScrewAccessIds.at(0)), {1, false}, "screw access at 16");
  Expect(f.Find(f.record.Abutments.at(0)->GetObjectId()), {1, true}, "abutment at 16");
  Expect(f.Find(f.record.CrownMergedId.at(0)), {0.1, false}, "modelation crown at 16");

  Jaw merged;
  merged.ToScrewAccess();
  merged.record.NextStep(2);
  ASSERT_EQ(merged.record.GetWizardStep(), 8) << merged.Told();
  ASSERT_FALSE(merged.record.BridgeMergedIds.empty());
  Expect(merged.Find(merged.record.BridgeMergedIds.front()), {1, true}, "merged bridge at 8");
  Expect(merged.arch.model.get(), {1, true}, "model at 8");
  Expect(merged.Find(merged.record.CrownMergedId.at(0)), {1, false}, "modelation crown at 8");
  EXPECT_EQ(merged.record.GetFreeformObjects().size(), merged.record.BridgeMergedIds.size()) << "the bridges are sculpted";
}

// The milling pair runs Milling Direction before Milling Subtraction; Back from Milling Direction
// returns to the freeform it came from.
TEST(CustomAbutmentSteps, TheMillingPairAndItsWayBack) {
  struct Row {
    bool merged;
    int back;
  };
  for (const Row& row : {Row{true, 8}, Row{false, 10}}) {
    SCOPED_TRACE(row.back);
    Jaw f;
    const int result = waxupfixture::AddLabel(*f.runtime.document, "Result", 8, waxupfixture::Bar())->GetId();
    (row.merged ? f.record.BridgeMergedIds : f.record.UnitBridgeIds).push_back(result);
    f.record.SetWizardStep(row.back);
    const std::vector<std::pair<bool, int>> walk = {{true, 24}, {true, 21}, {true, 22}, {false, 21}, {false, 24},
                                                    {false, row.back}};
    const auto before = f.Kinds();
    for (const auto& move : walk) {
      move.first ? f.record.NextStep(0) : f.record.PreviousStep();
      EXPECT_EQ(f.record.GetWizardStep(), move.second);
    }
    EXPECT_EQ(f.Kinds(), before) << "the milling steps make no object";
    f.record.SetWizardStep(22);
    EXPECT_TRUE(f.record.IsFinalStep());
  }
}

// A project saved on the abutment path passes xmllint, reopens at its step with its pillars,
// screw accesses and abutments, each abutment finding its displayed object, is written again byte
// for byte, and Back then removes exactly the abutments' objects.  Projects written before the
// abutments' objects were "Abutment Shrinked" (68) hold them as "Abutment Waxup" (74) or
// "Abutment" (16): they open the same way, their objects keep their kind and still rebuild.
TEST(CustomAbutmentSteps, AProjectSavedAtTheAbutmentNotchReopensThere) {
  RegisterSceneProjectRecords();
  RegisterReconstructionProjectRecords();
  for (int stored : {68, 74, 16}) {
    SCOPED_TRACE(stored);
    QTemporaryDir dir;
    std::map<int, vtkIdType> shown;  // tooth -> points of its displayed object when saved
    std::map<int, std::array<double, 3>> pillarAt;  // tooth -> where its pillar's foot stands
    {
      Jaw f;
      f.ToScrewAccess();
      f.record.NextStep(3);
      f.record.NextStep(0);
      f.record.NextStep(0);
      ASSERT_EQ(f.record.GetWizardStep(), 16) << f.Told();
      for (const auto& entry : f.record.Abutments) {
        xMeshLabel* object = entry.second->GetAbutmentMesh();
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(object->GetKind(), 68);
        object->SetKind(stored);
        shown[entry.first] = object->GetNumberOfPoints();
      }
      for (const auto& entry : f.record.Pillars) {
        const double foot[3] = {0, 0, 0};
        entry.second->GetTotalTransform()->TransformPoint(foot, pillarAt[entry.first].data());
      }
      f.runtime.document->GetReconstructions().push_back(std::move(f.owned));
      f.runtime.document->SetMode(3);
      ASSERT_TRUE(f.runtime.document->SaveProject(dir.path(), "case"));
    }
    EXPECT_EQ(QProcess::execute("xmllint", {"--noout", dir.path() + "/case.vnpr"}), 0);

    CADRuntimeFixture reloaded;
    reloaded.document->SetMode(3);
    ASSERT_TRUE(reloaded.document->LoadProject(dir.path(), "case"));
    ASSERT_EQ(reloaded.document->GetReconstructions().size(), 1u);
    auto* read = dynamic_cast<xCustomAbutmentReconstruction*>(reloaded.document->GetReconstructions()[0].get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetKind(), 2);
    EXPECT_EQ(read->GetWizardStep(), 16);
    EXPECT_EQ(read->Pillars.size(), 2u);
    for (const auto& entry : read->Pillars) {
      // The pillar stands on its tooth's implant axis again, not at the origin.
      const double foot[3] = {0, 0, 0};
      double at[3];
      entry.second->GetTotalTransform()->TransformPoint(foot, at);
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(at[c], pillarAt.at(entry.first)[c], 1e-4) << entry.first;
    }
    EXPECT_EQ(read->ScrewAccessIds.size(), 2u);
    ASSERT_EQ(read->Abutments.size(), 2u);
    for (const auto& entry : read->Abutments) {
      const xMeshLabel* object = entry.second->GetAbutmentMesh();
      ASSERT_NE(object, nullptr) << "the abutment finds its object by its id";
      EXPECT_EQ(object->GetKind(), stored);
      EXPECT_EQ(object->GetNumberOfPoints(), shown.at(entry.first));
      EXPECT_TRUE(entry.second->HasTempMesh());
    }
    const SavedRecord again = SaveRecord(*read, dir.path());
    xCustomAbutmentReconstruction second;
    ASSERT_TRUE(LoadRecord(again, dir.path(), second));
    EXPECT_EQ(SaveRecord(second, dir.path()).xml, again.xml) << "save, load and save again give the same record";

    // The notch step's way on rebuilds the read objects in place; its way back restores them.
    std::map<int, int> before;
    for (const auto& object : reloaded.document->GetObjects()) before[object->GetId()] = object->GetKind();
    read->NextStep(1);
    ASSERT_EQ(read->GetWizardStep(), 18);
    for (const auto& entry : read->Abutments) {
      const xMeshLabel* object = entry.second->GetAbutmentMesh();
      ASSERT_NE(object, nullptr);
      EXPECT_EQ(object->GetKind(), stored);
      EXPECT_EQ(object->GetProtectionMask().size(), size_t(object->GetNumberOfPoints())) << "rebuilt with its mask";
    }
    read->PreviousStep();
    ASSERT_EQ(read->GetWizardStep(), 16);
    read->PreviousStep();
    EXPECT_EQ(read->GetWizardStep(), 15);
    std::map<int, int> after;
    for (const auto& object : reloaded.document->GetObjects()) after[object->GetId()] = object->GetKind();
    EXPECT_EQ(Changed(before, after), (std::multiset<int>{stored, stored}));
    EXPECT_NE(reloaded.document->FindObject(0), nullptr);
  }
}
