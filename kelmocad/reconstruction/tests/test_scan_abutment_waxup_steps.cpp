// The scan abutment waxup's step machine (kind 7) on two registered implant sites and an imported
// waxup: its refusals and final step as a table; its four ways from "Screw Access" (the stitch,
// waxup abutments with their notch and the waxup-on-abutments child, telescopic abutments past the
// notch, the waxup shrink) walked forward as a table of steps and back again, each Back leaving
// the document as it was before its Next; the hand-over to the child and back; the record saved
// with its child and reopened there.
#include "RecordProjectIO.h"
#include "SupportSiteArch.h"
#include "xContactPairs.h"
#include "xEmergencyProfile.h"
#include "xScanAbutmentWaxupReconstruction.h"
#include "xSupportBottom.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <set>
#include <vector>

namespace {

struct WaxupArch : supportsites::BasicArch<xScanAbutmentWaxupReconstruction> {
  WaxupArch() : BasicArch(std::make_unique<xScanAbutmentWaxupReconstruction>(), 7, true, nullptr) {}

  // Next with `option` to exactly `expected`, without a message (unless `mayTell`); the document's
  // objects and the step before it are kept for Back.
  bool Go(int expected, int option = 0, bool mayTell = false) {
    before.push_back({egg.GetWizardStep(), Ids()});
    QString message;
    if (!egg.CanGoNext(message, option)) {
      lastMessage = message;
      return false;
    }
    const int told = messages;
    egg.NextStep(option);
    return egg.GetWizardStep() == expected && (mayTell || messages == told);
  }
  void ExpectBackTakesEveryStepAway() {
    while (!before.empty()) {
      const auto [step, ids] = before.back();
      before.pop_back();
      SCOPED_TRACE(testing::Message() << "back to step " << step);
      egg.PreviousStep();
      ASSERT_EQ(egg.GetWizardStep(), step);
      EXPECT_EQ(Ids(), ids);
    }
  }
  // From the new record to "Screw Access" (5), the margin lines drawn and the waxup merged where
  // the tools would do it.
  bool WalkToScrewAccess() {
    if (!Go(1) || !Go(2)) return false;
    DrawMarginLines();
    if (!Go(3) || !Go(4)) return false;
    MergeCrowns();
    return Go(5);
  }

  std::vector<std::pair<int, std::set<int>>> before;
};

struct Row {
  int step;
  const char* refusal;  // null: Next is allowed; "": refused without a message
  bool final = false;
};

}  // namespace

TEST(ScanAbutmentWaxupSteps, EveryStepHasItsRefusalAndStep15EndsTheWork) {
  WaxupArch arch;
  xScanAbutmentWaxupReconstruction& r = arch.egg;
  // Nothing is registered, merged, shrunk or placed yet.
  for (const auto& tooth : r.GetTeeth()) tooth->GetMarkerRegistration()->GetMarkerMesh()->Initialize();
  const std::vector<Row> rows = {{0, "Markers have to be registered first."},
                                 {1, nullptr},
                                 {2, "Emergency profiles have to be defined first."},
                                 {3, nullptr},
                                 {4, "Crowns have to be merged first."},
                                 {5, nullptr},
                                 {6, nullptr},
                                 {7, nullptr},
                                 {8, "Shrinked abutments have to be defined first."},
                                 {9, nullptr},
                                 {10, nullptr},
                                 {11, ""},  // the child's pages, without a child
                                 {12, "Shrinked waxup has to be defined first."},
                                 {13, nullptr},
                                 {14, nullptr},
                                 {15, "", true},
                                 {16, nullptr},
                                 {17, nullptr},
                                 {18, ""}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "step " << row.step);
    r.SetWizardStep(row.step);
    QString message = "stale";
    EXPECT_EQ(r.CanGoNext(message, 0), row.refusal == nullptr);
    EXPECT_EQ(message, QString(row.refusal ? row.refusal : ""));
    EXPECT_EQ(r.IsFinalStep(), row.final);
    EXPECT_EQ(r.CanGoBack(), row.step != 0);
    // The screw-access page's ways on are offered there only.
    EXPECT_EQ(r.CanProceedWithAbutments(), row.step == 5);
    EXPECT_EQ(r.CanProceedWithTelescopicAbutment(), row.step == 5);
    EXPECT_EQ(r.CanProceedWithShrink(), row.step == 5);
  }
  // A refused Next stays and makes nothing.
  r.SetWizardStep(0);
  const std::set<int> ids = arch.Ids();
  r.NextStep(0);
  EXPECT_EQ(r.GetWizardStep(), 0);
  EXPECT_EQ(arch.Ids(), ids);
}

// What each step's panels offer, by this kind's own step numbers: "Finish Work" on the freeform
// pages before milling, the ways on from "Screw Access", the waxup merge with its index on
// "Modelation" (and on "Screw Access", whose page shows none), the insert directions at "Bottom
// Margin"; nothing else at any step, even with two merged crowns in the record (the crown and
// bridge kinds' connector and bridge controls count them).
TEST(ScanAbutmentWaxupSteps, EachStepOffersTheControlsOfItsOwnTable) {
  WaxupArch arch;
  xScanAbutmentWaxupReconstruction& r = arch.egg;
  r.SetCrownMergedIds({{0, arch.Add("merged 11", 5, shrinkfixture::Dome(0, 5))->GetId()},
                       {1, arch.Add("merged 12", 5, shrinkfixture::Dome(12, 5))->GetId()}});
  struct Row {
    int step;
    bool finish, screwAccessWays, merge, insertDirections;
  };
  const std::vector<Row> rows = {
      {0, false, false, false, false}, {1, false, false, false, true},  {2, false, false, false, false},
      {3, false, false, false, false}, {4, false, false, true, false},  {5, false, true, true, false},
      {6, true, false, false, false},  {7, false, false, false, false}, {8, false, false, false, false},
      {9, false, false, false, false}, {10, false, false, false, false}, {11, false, false, false, false},
      {12, false, false, false, false}, {13, true, false, false, false}, {14, false, false, false, false},
      {15, false, false, false, false}, {16, false, false, false, false}, {17, false, false, false, false},
      {18, false, false, false, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "step " << row.step);
    r.SetWizardStep(row.step);
    EXPECT_EQ(r.CanFinishWork(), row.finish);
    EXPECT_EQ(r.CanProceedWithAbutments(), row.screwAccessWays);
    EXPECT_EQ(r.CanProceedWithTelescopicAbutment(), row.screwAccessWays);
    EXPECT_EQ(r.CanProceedWithShrink(), row.screwAccessWays);
    EXPECT_EQ(r.ShowsMergePanel(), row.merge);
    EXPECT_EQ(r.ShowsPreservationIndex(), row.merge);
    EXPECT_EQ(r.IsInsertDirectionStep(), row.insertDirections);
    for (const auto& [name, offered] : std::vector<std::pair<const char*, bool>>{
             {"connectors", r.CanProceedWithConnectors()},
             {"bridge merge", r.CanMergeBridge()},
             {"crown and bridge", r.CanProceedWithCrownAndBridge()},
             {"overpress", r.CanProceedWithOverpress()},
             {"emergence profile", r.IsEmergencyProfileStep()},
             {"skip", r.CanSkipStep()},
             {"shell settings", r.HasShellSettings()},
             {"milling", r.VariantCheckA()},
             {"abutment", r.VariantCheckB()}})
      EXPECT_FALSE(offered) << name;
  }
}

// Along one walk, each step that may not be left yet refuses with its message (those at steps 0
// and 2 come before anything is made, see the table above), and the refused Next keeps the step,
// tells nothing and neither adds nor deletes an object.
TEST(ScanAbutmentWaxupSteps, ARefusedNextKeepsEveryObject) {
  struct Refusal {
    int step;
    const char* message;  // "": refused without one
    std::function<bool(WaxupArch&)> reach;  // from the step before
  };
  const std::vector<Refusal> refusals = {
      {4, "Crowns have to be merged first.",
       [](WaxupArch& a) {
         if (!a.Go(1) || !a.Go(2)) return false;
         a.DrawMarginLines();
         return a.Go(3) && a.Go(4);
       }},
      {12, "Shrinked waxup has to be defined first.",
       [](WaxupArch& a) {
         a.MergeCrowns();
         return a.Go(5) && a.Go(12, 3);
       }},
      {15, "",
       [](WaxupArch& a) {
         a.egg.PreviousStep();
         return a.egg.GetWizardStep() == 5 && a.Go(6, 0, true) && a.Go(17) && a.Go(14) && a.Go(15);
       }},
  };
  WaxupArch arch;
  xScanAbutmentWaxupReconstruction& r = arch.egg;
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(testing::Message() << "step " << refusal.step);
    ASSERT_TRUE(refusal.reach(arch)) << r.GetWizardStep() << ": " << arch.lastMessage.toStdString();
    ASSERT_EQ(r.GetWizardStep(), refusal.step);
    QString message;
    EXPECT_FALSE(r.CanGoNext(message, 0));
    EXPECT_EQ(message, refusal.message);
    const std::set<int> ids = arch.Ids();
    const int told = arch.messages;
    r.NextStep(0);
    EXPECT_EQ(r.GetWizardStep(), refusal.step);
    EXPECT_EQ(arch.Ids(), ids);
    EXPECT_EQ(arch.messages, told);
  }
}

// Leaving the markers makes the implant parts and the support bottoms at once, each bottom's crown
// the imported waxup; the profiles follow, and the merged waxup and the profiles meet the
// antagonist and the model (there is no gingiva).
TEST(ScanAbutmentWaxupSteps, TheMarkersHandOverToSupportBottomsCrownedByTheWaxup) {
  WaxupArch arch;
  xScanAbutmentWaxupReconstruction& r = arch.egg;
  const int waxup = r.FindObjectByType(12, -1)->GetId();
  ASSERT_TRUE(arch.Go(1)) << arch.lastMessage.toStdString();
  EXPECT_EQ(r.MarkerId.size(), 2u);
  ASSERT_EQ(r.SupportBottoms.size(), 2u);
  for (const auto& entry : r.SupportBottoms) EXPECT_EQ(entry.second->CrownId, waxup);
  EXPECT_TRUE(arch.Find(r.SupportId.at(0))->IsVisible()) << "the supports show at \"Bottom Margin\"";
  EXPECT_FALSE(arch.Find(r.MarkerId.at(0))->IsVisible());
  ASSERT_TRUE(arch.Go(2)) << arch.lastMessage.toStdString();
  EXPECT_FALSE(arch.Find(r.SupportId.at(0))->IsVisible());
  for (const auto& entry : r.SupportBottoms) EXPECT_NE(arch.Find(entry.second->CreatedId), nullptr);
  EXPECT_EQ(r.GetActiveAreaType(), 0) << "no gingiva: the tools pick on no surface";
  arch.DrawMarginLines();
  ASSERT_TRUE(arch.Go(3) && arch.Go(4)) << arch.lastMessage.toStdString();
  EXPECT_EQ(r.GetActiveAreaType(), 66);
  ASSERT_EQ(r.GetEmergencyProfiles().size(), 2u);
  EXPECT_EQ(r.GetContactPairs()->GetKeys().size(), 2) << "each profile against the model";
  arch.MergeCrowns();
  EXPECT_EQ(r.GetContactPairs()->GetKeys().size(), 3) << "and the merged waxup against the antagonist";
  EXPECT_EQ(r.GetFreeformObjects().size(), 3u);
  // The object tree: the imported objects, each tooth, and the merged waxup under "Created".
  const xObjectsGroup::Entries groups = r.GetObjectGroups();
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_EQ(groups[1].name, "11");
  EXPECT_EQ(groups[3].name, "Created");
  ASSERT_EQ(groups[3].objects.size(), 1u);
  EXPECT_EQ(groups[3].objects[0].first, r.GetWaxupMerged());
}

// Without a "Waxup" object the support bottoms keep the crown they were made with (none here).
TEST(ScanAbutmentWaxupSteps, WithoutAWaxupTheSupportBottomsKeepTheirCrowns) {
  supportsites::BasicArch<xScanAbutmentWaxupReconstruction> arch(std::make_unique<xScanAbutmentWaxupReconstruction>(),
                                                                 7, false, nullptr);
  ASSERT_EQ(arch.egg.FindObjectByType(12, -1), nullptr);
  arch.egg.NextStep(0);
  ASSERT_EQ(arch.egg.GetWizardStep(), 1);
  ASSERT_EQ(arch.egg.SupportBottoms.size(), 2u);
  for (const auto& entry : arch.egg.SupportBottoms) EXPECT_EQ(entry.second->CrownId, -1);
}

// From "Screw Access" on every way as a table of Next steps (option, the step it lands on, work
// the tools would do before it), then back step by step to "Margin Lines".
TEST(ScanAbutmentWaxupSteps, EveryWayFromScrewAccessGoesForwardAndBackAgain) {
  struct Step {
    int option;
    int to;
    // The fixture's dome waxup is open, so cutting the channels into the stitched waxup fails:
    // the step is taken and the failure told, as a failed boolean is.
    bool mayTell = false;
  };
  struct Way {
    const char* name;
    std::vector<Step> steps;
  };
  const std::vector<Way> ways = {
      {"waxup abutments", {{1, 7}, {0, 8}, {0, 9}, {0, 10}}},
      {"telescopic abutments, past the notch", {{2, 16}, {0, 8}, {0, 10}}},
      {"the stitch and milling", {{0, 6, true}, {0, 17}, {0, 14}, {0, 15}}},
      {"the waxup shrink", {{3, 12}}},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    WaxupArch arch;
    xScanAbutmentWaxupReconstruction& r = arch.egg;
    ASSERT_TRUE(arch.WalkToScrewAccess()) << r.GetWizardStep() << ": " << arch.lastMessage.toStdString();
    EXPECT_EQ(r.Pillars.size(), 2u) << "a pillar on every support bottom";
    for (const Step& step : way.steps) {
      SCOPED_TRACE(testing::Message() << "to " << step.to);
      ASSERT_TRUE(arch.Go(step.to, step.option, step.mayTell)) << r.GetWizardStep() << ": " << arch.lastMessage.toStdString();
    }
    if (way.steps.front().to == 7 || way.steps.front().to == 16) {
      r.SetWizardStep(way.steps.front().to);
      EXPECT_EQ(r.GetInsertDirectionObjects().size(), 2u) << "the screw accesses are oriented";
      r.SetWizardStep(way.steps.back().to);
    }
    switch (way.steps.back().to) {
      case 10:
        EXPECT_EQ(r.Abutments.size(), 2u);
        EXPECT_EQ(r.GetFreeformObjects().size(), 2u) << "the abutment freeform works on the abutments";
        break;
      case 15: {
        EXPECT_TRUE(r.IsFinalStep());
        QString message;
        EXPECT_FALSE(r.CanGoNext(message, 0));
        ASSERT_EQ(r.GetFreeformObjects().size(), 1u);
        EXPECT_EQ(r.GetFreeformObjects()[0], r.GetWaxupShrinked()) << "the stitched waxup";
        EXPECT_TRUE(r.GetWaxupShrinked()->IsVisible());
        break;
      }
      case 12: {
        QString message;
        EXPECT_FALSE(r.CanGoNext(message, 0));
        EXPECT_EQ(message, "Shrinked waxup has to be defined first.");
        break;
      }
      default:
        break;
    }
    if (!way.steps.front().mayTell) {
      EXPECT_EQ(arch.messages, 0) << arch.lastMessage.toStdString();
    }
    arch.ExpectBackTakesEveryStepAway();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(r.SupportBottoms.empty());
    EXPECT_TRUE(r.MarkerId.empty());
    EXPECT_TRUE(r.Abutments.empty());
    EXPECT_EQ(r.WaxupMergedId, -1);
  }
}

// Leaving "Abutment Freeform" hands the abutments to the waxup-on-abutments child, which answers
// the workflow from then on; saved there and reopened, the child comes back with the record; Back
// from the child's first step deletes it and returns to "Abutment Freeform".
TEST(ScanAbutmentWaxupSteps, TheAbutmentsGoToTheChildAndComeBack) {
  WaxupArch arch;
  xScanAbutmentWaxupReconstruction& r = arch.egg;
  ASSERT_TRUE(arch.WalkToScrewAccess()) << r.GetWizardStep() << ": " << arch.lastMessage.toStdString();
  for (const auto& [option, to] : std::vector<std::pair<int, int>>{{1, 7}, {0, 8}, {0, 9}, {0, 10}})
    ASSERT_TRUE(arch.Go(to, option)) << arch.lastMessage.toStdString();
  const std::set<int> beforeChild = arch.Ids();
  ASSERT_TRUE(arch.Go(xScanAbutmentWaxupReconstruction::kChildStep)) << arch.lastMessage.toStdString();
  ASSERT_NE(r.GetChild(), nullptr);
  EXPECT_EQ(r.GetChild()->GetWizardStep(), 0);
  QString message, childMessage;
  EXPECT_EQ(r.CanGoNext(message, 0), r.GetChild()->CanGoNext(childMessage, 0));
  EXPECT_EQ(message, childMessage) << "the child answers";
  EXPECT_EQ(r.IsFinalStep(), r.GetChild()->IsFinalStep());
  EXPECT_TRUE(r.CanGoBack());

  {
    QTemporaryDir folder;
    const SavedRecord saved = SaveRecord(r, folder.path());
    EXPECT_TRUE(saved.xml.contains("<ScanAbutmentWaxupReconstruction"));
    EXPECT_FALSE(saved.xml.contains("<BarScanAbutmentReconstruction")) << "one element holds every key";
    xScanAbutmentWaxupReconstruction read;
    ASSERT_TRUE(LoadRecord(saved, folder.path(), read));
    EXPECT_EQ(read.GetWizardStep(), xScanAbutmentWaxupReconstruction::kChildStep);
    EXPECT_EQ(read.GetKind(), 7);
    EXPECT_EQ(read.MarkerId, r.MarkerId);
    EXPECT_EQ(read.ScrewAccessIds, r.ScrewAccessIds);
    EXPECT_EQ(read.SupportBottoms.size(), 2u);
    EXPECT_EQ(read.Abutments.size(), 2u);
    ASSERT_NE(read.GetChild(), nullptr) << "the child comes back with the record";
  }

  r.PreviousStep();
  EXPECT_EQ(r.GetWizardStep(), 10);
  EXPECT_EQ(r.GetChild(), nullptr);
  EXPECT_EQ(arch.Ids(), beforeChild);
  EXPECT_EQ(arch.messages, 0) << arch.lastMessage.toStdString();
}
