// The crown-and-bridge step machine: every path forward and back as a table, the refused
// preconditions with their exact messages, the question on the way to a merged bridge, the
// overpress delegation, Back deleting exactly what its step made (never an object the record does
// not name, nor id 0), and a project saved at a step reopening at that step.

#include "../../core/tests/CADRuntimeFixture.h"
#include "../../scene/tests/MeshLabelFixtures.h"
#include "TestSupport.h"
#include "xAbutmentTelescopic.h"
#include "xCrownBridgeReconstruction.h"
#include "xEmergencyProfile.h"
#include "xMeshLabel.h"
#include "xOverpressReconstruction.h"
#include "xReconstructionProjectRecords.h"
#include "xSceneProjectRecords.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <set>

namespace {

// A document with a bystander object under id 0 and the imported model, and a record over the
// teeth 11 (crown), 12 (pontic) and 13 (crown) whose crowns have margin line 0.
struct StepFixture {
  CADRuntimeFixture runtime;
  xCrownBridgeReconstruction r{"C&B", "", 0};
  int model = -1;

  StepFixture() {
    vltest::App();  // the steps' jobs show their progress dialog
    Add(0, 0);
    model = Add(0);
    r.AddObjectId(model);
    xReconstructionRecord::Teeth teeth;
    teeth.push_back(std::make_unique<xToothInfo>(1, 1, "", 0));
    teeth.push_back(std::make_unique<xToothInfo>(1, 2, "", 1));
    teeth.push_back(std::make_unique<xToothInfo>(1, 3, "", 0));
    r.AddTeeth(std::move(teeth));
    for (int id : {0, 2}) Margin(id, 0);
  }

  // A box object of the kind, under the given id or the next free one.
  int Add(int kind, int id = -1) {
    if (id < 0) id = runtime.document->NextObjectId();
    runtime.document->GetObjects().push_back(
        std::make_shared<xMeshLabel>(QString("object %1").arg(id), kind, id, BoxMesh(2, 2, 2), false));
    return id;
  }
  void Margin(int tooth, int index) {
    r.FindToothById(tooth)->GetMarginLine(index)->AddMarginMeshPoint({0.f, 0.f, 0.f});
  }
  std::set<int> Ids() const {
    std::set<int> ids;
    for (const auto& object : runtime.document->GetObjects()) ids.insert(object->GetId());
    return ids;
  }
  void BackFrom(int step) {
    r.SetWizardStep(step);
    r.PreviousStep();
  }
  xMeshLabel* Label(int id) const { return dynamic_cast<xMeshLabel*>(runtime.document->FindObject(id)); }

  // A merged crown (kind 5) for every tooth, balls 10 apart, so that none touches another.
  void MergedCrowns() {
    std::map<int, int> merged;
    for (int tooth : {0, 1, 2}) {
      const double centre[3] = {10.0 * tooth, 0, 0};
      const int id = runtime.document->NextObjectId();
      runtime.document->GetObjects().push_back(
          std::make_shared<xMeshLabel>(QString("merged %1").arg(tooth), 5, id, SphereMesh(2, 12, centre), false));
      merged[tooth] = id;
    }
    r.SetCrownMergedIds(merged);
  }
  // The imported model taken out of the document, and put back.
  std::shared_ptr<xVisualObject> TakeModel() {
    auto& objects = runtime.document->GetObjects();
    const auto it = std::find_if(objects.begin(), objects.end(), [this](const auto& o) { return o->GetId() == model; });
    std::shared_ptr<xVisualObject> taken = *it;
    objects.erase(it);
    return taken;
  }

  // Something in every list and map, each with its own document object; the ids by role.
  std::map<std::string, std::vector<int>> Fill() {
    std::map<std::string, std::vector<int>> ids;
    for (int tooth : {0, 2}) {
      auto bottom = std::make_shared<xCrownBottom>(r.FindToothById(tooth));
      bottom->CreatedId = Add(3);
      bottom->MinimalThicknessId = Add(4);
      auto profile = std::make_shared<xEmergencyProfile>();
      profile->SetCreatedId(Add(62));
      bottom->SetEmergencyProfile(profile);
      ids["bottom"].push_back(bottom->CreatedId);
      ids["bottom"].push_back(bottom->MinimalThicknessId);
      ids["profile"].push_back(profile->GetCreatedId());
      r.CrownBottoms[tooth] = bottom;
    }
    std::map<int, int> crowns, merged;
    for (int tooth : {0, 1, 2}) ids["crown"].push_back(crowns[tooth] = Add(2));
    for (int tooth : {0, 2}) {
      ids["merged"].push_back(merged[tooth] = Add(5));
      r.CrownBottoms[tooth]->CrownId = crowns[tooth];
      r.CrownBottoms[tooth]->MergedId = merged[tooth];
    }
    r.SetCrownIds(crowns);
    r.SetCrownMergedIds(merged);
    for (int tooth : {0, 2}) {
      auto shrink = std::make_shared<xCrownShrink>();
      ids["shrink"].push_back(shrink->CrownShrinkId = Add(6));
      ids["shrunk"].push_back(shrink->ShrinkedId = Add(7));
      r.CrownShrinks[tooth] = shrink;
    }
    r.UnitBridgeIds = {Add(11)};
    ids["unit"] = {r.UnitBridgeIds[0]};
    r.BridgeMergedIds = {Add(8)};
    ids["bridge"] = {r.BridgeMergedIds[0]};
    r.Connectors.push_back(std::make_unique<xCrownConnector>(crowns[0], crowns[1]));
    r.ConnectorsModify = true;
    r.ResetAreaMask(8, "PonticArea");
    auto abutment = std::make_unique<xAbutmentTelescopic>();
    abutment->SetObjectId(Add(27));
    ids["abutment"] = {abutment->GetObjectId()};
    r.Abutments[0] = std::move(abutment);
    r.Abutments[2] = nullptr;  // a lost abutment is skipped, never dereferenced
    r.CreateTeethChain();
    return ids;
  }
};

}  // namespace

TEST(CrownBridgeSteps, EveryForwardRowLeadsToItsStep) {
  const struct {
    int from, option;
    int shrinks;   // crown shrinks in the record
    bool nested;   // one of them carries a nested shrink
    int to;
  } rows[] = {
      {0, 0, 0, false, 1},   {1, 0, 0, false, 2},   {2, 0, 0, false, 3},  {3, 0, 0, false, 4},
      {3, 1, 0, false, 12},  {3, 2, 0, false, 12},  {4, 0, 0, false, 8},  {4, 1, 0, false, 6},
      {4, 2, 0, false, 5},   {4, 3, 0, false, 4},   {6, 0, 0, false, 7},  {8, 0, 1, false, 11},
      {8, 0, 3, false, 9},   {8, 1, 2, false, 11},  {9, 0, 2, false, 20}, {12, 0, 0, false, 13},
      {12, 1, 0, false, 14}, {13, 0, 0, false, 14}, {14, 0, 0, false, 15}, {15, 0, 0, false, 16},
      {17, 0, 0, false, 18}, {19, 0, 0, false, 17}, {20, 0, 1, false, 21}, {20, 0, 1, true, 19},
      {20, 1, 1, true, 21},  {20, 2, 1, false, 19}, {5, 0, 0, false, 19}, {7, 0, 0, false, 19},
      {10, 0, 0, false, 10}, {11, 0, 0, false, 11}, {16, 0, 0, false, 16}, {18, 0, 0, false, 18},
      {21, 0, 0, false, 21},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.from << " option " << row.option);
    StepFixture f;
    f.MergedCrowns();  // the connectors and the bridges are made from them
    for (int i = 0; i < row.shrinks; ++i) {
      f.r.CrownShrinks[i] = std::make_shared<xCrownShrink>();
      if (row.nested) f.r.CrownShrinks[i]->Secondary = std::make_unique<xCrownShrink>();
    }
    f.r.SetWizardStep(row.from);
    f.r.NextStep(row.option);
    EXPECT_EQ(f.r.GetWizardStep(), row.to);
  }
}

TEST(CrownBridgeSteps, WholePathsRunForwardAndAllTheWayBack) {
  const struct {
    std::vector<int> options;  // taken at each step
    std::vector<int> forward, back;
    bool merged = false;  // the merged crowns the modelation step makes, for the connectors and bridges
  } paths[] = {
      {{0, 0, 0, 0, 0, 0}, {1, 2, 3, 4, 8, 11}, {8, 4, 3, 2, 1, 0}},
      {{0, 0, 0, 0, 1, 0, 0, 0, 0}, {1, 2, 3, 4, 6, 7, 19, 17, 18}, {17, 19, 7, 6, 4, 3, 2, 1, 0}, true},
      {{0, 0, 0, 0, 2}, {1, 2, 3, 4, 5}, {4, 3, 2, 1, 0}, true},
      // without emergence-profile lines 14 goes back to the detection, not the editing
      {{0, 0, 0, 1, 0, 0, 0, 0}, {1, 2, 3, 12, 13, 14, 15, 16}, {15, 14, 12, 3, 2, 1, 0}},
  };
  for (const auto& path : paths) {
    StepFixture f;
    if (path.merged) f.MergedCrowns();
    std::vector<int> forward, back;
    for (int option : path.options) {
      f.r.NextStep(option);
      forward.push_back(f.r.GetWizardStep());
    }
    EXPECT_EQ(forward, path.forward);
    while (f.r.CanGoBack()) {
      f.r.PreviousStep();
      back.push_back(f.r.GetWizardStep());
    }
    EXPECT_EQ(back, path.back);
  }
}

TEST(CrownBridgeSteps, EveryBackwardRowLeadsToItsStep) {
  const struct {
    int from;
    bool line1;    // every tooth has its emergence-profile line
    bool nested;   // a crown shrink carries a nested one
    bool bridges;  // bridges were merged from touching crowns
    int to;
  } rows[] = {
      {0, false, false, false, 0},  {1, false, false, false, 0},  {2, false, false, false, 1},
      {3, false, false, false, 2},  {4, false, false, false, 3},  {5, false, false, false, 4},
      {6, false, false, false, 4},  {7, false, false, false, 6},  {8, false, false, false, 4},
      {9, false, false, false, 8},  {10, false, false, false, 9}, {20, false, false, false, 9},
      {11, false, false, false, 8}, {12, false, false, false, 3}, {13, false, false, false, 12},
      {14, true, false, false, 13}, {14, false, false, false, 12}, {15, false, false, false, 14},
      {16, false, false, false, 15}, {17, false, false, false, 19}, {18, false, false, false, 17},
      {19, false, true, true, 20},  {19, false, false, false, 7}, {19, false, false, true, 5},
      {21, false, false, false, 20},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.from);
    StepFixture f;
    if (row.line1)
      for (int id : {0, 2}) f.Margin(id, 1);
    if (row.nested) {
      f.r.CrownShrinks[0] = std::make_shared<xCrownShrink>();
      f.r.CrownShrinks[0]->Secondary = std::make_unique<xCrownShrink>();
    }
    if (row.bridges) f.r.BridgeMergedIds = {f.Add(8)};
    f.r.SetWizardStep(row.from);
    f.r.PreviousStep();
    EXPECT_EQ(f.r.GetWizardStep(), row.to);
  }
}

TEST(CrownBridgeSteps, BackDeletesExactlyTheObjectsOfItsStep) {
  const struct {
    int from;
    std::vector<std::string> deleted;
  } rows[] = {
      {1, {}}, {2, {"bottom"}}, {3, {"crown", "bottom"}}, {4, {"merged"}}, {5, {"bridge"}}, {6, {}},
      {7, {"unit"}}, {8, {"shrink"}}, {9, {"shrunk"}}, {10, {"unit"}}, {11, {"shrunk"}}, {12, {}},
      {13, {}}, {14, {}}, {15, {}}, {16, {"abutment"}}, {17, {}}, {18, {}}, {19, {}}, {20, {"unit"}}, {21, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.from);
    StepFixture f;
    auto ids = f.Fill();
    std::set<int> expected = f.Ids();
    for (const auto& role : row.deleted)
      for (int id : ids[role]) expected.erase(id);
    if (row.from == 21) f.r.Overpress = std::make_unique<xOverpressReconstruction>();
    f.r.SetWizardStep(row.from);
    f.r.PreviousStep();
    EXPECT_EQ(f.Ids(), expected);
    EXPECT_EQ(f.Ids().count(0), 1u) << "object 0 is named by nothing and stays";
    EXPECT_EQ(f.r.CrownMergedId.count(1), 0u) << "the pontic never gains a merged-crown entry";
  }
}

TEST(CrownBridgeSteps, BackClearsTheRecordOfWhatItDeleted) {
  {
    StepFixture f;
    f.Fill();
    f.BackFrom(1);
    EXPECT_TRUE(f.r.CrownBottoms.empty());
  }
  {
    StepFixture f;
    f.Fill();
    f.BackFrom(3);
    EXPECT_TRUE(f.r.CrownId.empty());
    EXPECT_EQ(f.r.GetTeethChain(), nullptr);
    for (const auto& entry : f.r.CrownBottoms) {
      EXPECT_EQ(entry.second->CrownId, -1);
      EXPECT_EQ(entry.second->CreatedId, -1);
      EXPECT_EQ(entry.second->MinimalThicknessId, -1);
    }
  }
  {
    StepFixture f;
    f.Fill();
    f.r.FindToothById(1)->GetMarginLine(0);
    f.BackFrom(4);
    EXPECT_TRUE(f.r.CrownMergedId.empty());
    EXPECT_TRUE(f.r.AreaScalars.empty());
    EXPECT_EQ(f.r.CrownBottoms[0]->MergedId, -1);
    EXPECT_EQ(f.r.FindToothById(1)->GetMarginLineCount(), 0) << "the pontic loses its margin line";
    EXPECT_EQ(f.r.FindToothById(0)->GetMarginLineCount(), 1) << "a crown keeps its own";
  }
  {
    StepFixture f;
    f.Fill();
    f.BackFrom(6);
    EXPECT_TRUE(f.r.Connectors.empty());
    EXPECT_FALSE(f.r.ConnectorsModify);
  }
  {
    // Back from the unit bridges of shrunk crowns drops only the bridges: the connectors and their
    // edited contours stay, so the connectors step resumes in its modify mode and rebuilds
    // nothing; the shrunk crowns stay too.
    StepFixture f;
    f.Fill();
    f.BackFrom(20);
    EXPECT_EQ(f.r.GetWizardStep(), 9);
    EXPECT_TRUE(f.r.UnitBridgeIds.empty());
    EXPECT_EQ(f.r.Connectors.size(), 1u);
    EXPECT_TRUE(f.r.ConnectorsModify);
    EXPECT_NE(f.r.CrownShrinks[0]->ShrinkedId, -1);
  }
  {
    StepFixture f;
    f.Fill();
    f.BackFrom(9);
    EXPECT_TRUE(f.r.Connectors.empty());
    EXPECT_FALSE(f.r.ConnectorsModify) << "the next connectors step starts in its define mode";
    EXPECT_EQ(f.r.CrownShrinks.size(), 2u) << "9 -> 8 keeps the shrinks";
    EXPECT_EQ(f.r.CrownShrinks[0]->ShrinkedId, -1);
    f.r.PreviousStep();
    EXPECT_TRUE(f.r.CrownShrinks.empty()) << "8 -> 4 drops them";
  }
  {
    StepFixture f;
    f.Fill();
    for (int id : {0, 2}) f.Margin(id, 1);
    f.BackFrom(12);
    EXPECT_EQ(f.r.FindToothById(0)->GetMarginLineCount(), 1) << "12 -> 3 removes every emergence-profile line";
  }
  {
    StepFixture f;
    auto ids = f.Fill();
    f.BackFrom(13);
    EXPECT_EQ(f.r.CrownBottoms[0]->EmergencyProfile, nullptr);
    EXPECT_NE(f.runtime.document->FindObject(ids["profile"][0]), nullptr) << "the profile's object stays";
  }
  {
    StepFixture f;
    f.Fill();
    f.BackFrom(15);
    EXPECT_TRUE(f.r.Abutments.empty());
  }
  {
    StepFixture f;
    f.Fill();
    f.BackFrom(16);
    EXPECT_EQ(f.r.Abutments[0]->GetObjectId(), -1);
  }
  {
    StepFixture f;
    f.Fill();
    f.r.Overpress = std::make_unique<xOverpressReconstruction>();
    f.BackFrom(21);
    EXPECT_EQ(f.r.Overpress, nullptr);
    EXPECT_TRUE(f.r.CanGoBack()) << "at 20";
  }
}

TEST(CrownBridgeSteps, RefusalsCarryTheirExactMessage) {
  const QString kept = "kept";
  const struct {
    int step, option;
    const char* setup;
    bool ok;
    QString message;
  } rows[] = {
      {0, 0, "", true, kept},
      {0, 0, "no margin on 13", false, "Margin lines have to be defined first."},
      {0, 0, "all pontics", true, kept},
      {1, 0, "", true, kept},
      {2, 0, "", false, "Crown bottoms have to be created first."},
      {3, 0, "", true, kept},
      {4, 0, "", false, "Crowns have to be merged first."},
      {4, 0, "merged", true, kept},
      {6, 0, "enabled connector", false, "Connectors have to be defined first. Press \"Modify Connectors\" to build them."},
      {9, 0, "enabled connector", false, "Connectors have to be defined first. Press \"Modify Connectors\" to build them."},
      {6, 0, "modified connector", true, kept},
      {9, 0, "", true, kept},
      {8, 0, "", false, "Shrunk crowns have to be defined first."},
      {8, 0, "undone shrink", false, "Shrunk crowns have to be defined first."},
      {8, 0, "done shrink", true, kept},
      {12, 0, "", false, "Emergency profiles have to be defined first."},
      {12, 1, "", true, kept},
      {12, 0, "line 1", true, kept},
      {10, 0, "", false, kept},
      {11, 0, "", false, kept},
      {16, 0, "", false, kept},
      {18, 0, "", false, kept},
      {5, 0, "", true, kept},
      {20, 0, "", true, kept},
      {21, 0, "", false, kept},
      {22, 0, "", false, kept},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.step << " " << row.setup);
    StepFixture f;
    const std::string setup = row.setup;
    if (setup == "no margin on 13") f.r.FindToothById(2)->RemoveMarginLine(0);
    if (setup == "all pontics")
      for (int id : {0, 2}) f.r.FindToothById(id)->SetType(1);
    if (setup == "merged") f.r.SetCrownMergedIds({{0, f.Add(5)}});
    if (setup == "enabled connector" || setup == "modified connector") f.r.Connectors.push_back(std::make_unique<xCrownConnector>(1, 2));
    if (setup == "modified connector") f.r.SetConnectorsModify(true);
    if (setup == "undone shrink" || setup == "done shrink") {
      f.r.CrownShrinks[0] = std::make_shared<xCrownShrink>();
      if (setup == "done shrink") f.r.CrownShrinks[0]->ShrinkedId = f.Add(7);
    }
    if (setup == "line 1")
      for (int id : {0, 2}) f.Margin(id, 1);
    f.r.SetWizardStep(row.step);
    QString message = kept;
    EXPECT_EQ(f.r.CanGoNext(message, row.option), row.ok);
    EXPECT_EQ(message, row.message);
    EXPECT_EQ(f.r.GetWizardStep(), row.step) << "asking changes nothing";
  }
}

// An operation of a forward step that refuses (and says why) leaves the machine at its step,
// with what the step did before it taken back; once the cause is mended, Next goes on to where
// the step leads and builds its objects.
TEST(CrownBridgeSteps, ARefusedOperationKeepsTheStepUntilItsCauseIsMended) {
  const struct {
    const char* what;
    int from, option;
    bool merged;   // the merged crowns exist
    bool model;    // the imported model is in the document
    int to;        // where Next leads once mended
  } rows[] = {
      {"connectors need every tooth's merged crown", 4, 1, false, true, 6},
      {"the bridge merge needs the model", 4, 2, true, false, 5},
      {"unit bridges need the model", 6, 0, true, false, 7},
      {"unit bridges of shrunk crowns need the model", 9, 0, true, false, 20},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    StepFixture f;
    vltest::MessageRecorder recorder;
    if (row.merged) f.MergedCrowns();
    std::shared_ptr<xVisualObject> model;
    if (!row.model) model = f.TakeModel();
    f.r.SetWizardStep(row.from);
    const std::set<int> before = f.Ids();
    f.r.NextStep(row.option);
    EXPECT_EQ(f.r.GetWizardStep(), row.from) << "refused: the step stays";
    ASSERT_EQ(recorder.Messages().size(), 1u) << "and says why";
    EXPECT_EQ(recorder.Messages()[0].title, "Crown & bridge error");
    EXPECT_EQ(f.Ids(), before) << "nothing made";
    EXPECT_TRUE(f.r.Connectors.empty());
    EXPECT_TRUE(f.r.UnitBridgeIds.empty());
    EXPECT_TRUE(f.r.BridgeMergedIds.empty());

    recorder.Clear();
    if (!row.merged) f.MergedCrowns();
    if (model) f.runtime.document->GetObjects().push_back(model);
    f.r.NextStep(row.option);
    EXPECT_EQ(f.r.GetWizardStep(), row.to);
    if (row.to == 5) {
      // The pontic 12 touches neither crown: the bridge comes apart, which the user is told.
      ASSERT_EQ(recorder.Messages().size(), 1u);
      EXPECT_EQ(recorder.Messages()[0].title, "Crown & bridge");
      EXPECT_TRUE(recorder.Messages()[0].text.contains("11 and 12, 12 and 13"));
    } else {
      EXPECT_TRUE(recorder.Messages().empty());
    }
    // One connector between each two neighbours; one bridge per crown, as none touches another;
    // no unit bridge without connectors.
    EXPECT_EQ(f.r.Connectors.size(), row.to == 6 ? 2u : 0u);
    EXPECT_EQ(f.r.BridgeMergedIds.size(), row.to == 5 ? 3u : 0u);
    EXPECT_TRUE(f.r.UnitBridgeIds.empty());
  }
}

// Shrunk crowns that do not come about leave no connectors to place between them: the shrinking
// step stays, and the shrunk crowns the step made are taken away again.
TEST(CrownBridgeSteps, ConnectorsOfShrunkCrownsThatAreMissingKeepTheShrinkingStep) {
  StepFixture f;
  vltest::MessageRecorder recorder;
  f.MergedCrowns();
  for (int tooth : {0, 2}) f.r.CrownShrinks[tooth] = std::make_shared<xCrownShrink>();
  f.r.SetWizardStep(8);
  const std::set<int> before = f.Ids();
  f.r.NextStep(0);
  EXPECT_EQ(f.r.GetWizardStep(), 8);
  EXPECT_FALSE(recorder.Messages().empty());
  EXPECT_EQ(f.Ids(), before);
  EXPECT_TRUE(f.r.Connectors.empty());
}

// The abutment path shows what it works on: the emergency profiles at the insertion directions
// and the abutments (14, 15), the abutments alone on the model at its end (16).  The object tree
// lists every object the record names, the overpress's after its own.
TEST(CrownBridgeSteps, TheAbutmentPathShowsItsObjectsAndTheGroupsNameEveryObject) {
  StepFixture f;
  auto ids = f.Fill();
  const struct {
    int step;
    bool model, bottoms, profiles, abutments;
  } rows[] = {{14, false, true, true, false}, {15, false, true, true, false}, {16, true, false, false, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.step);
    f.r.SetWizardStep(row.step);
    f.r.UpdateDisplay(1, row.step);
    EXPECT_EQ(f.Label(f.model)->IsVisible(), row.model);
    EXPECT_EQ(f.Label(ids["bottom"][0])->IsVisible(), row.bottoms) << "the created bottom";
    for (int id : ids["profile"]) {
      EXPECT_EQ(f.Label(id)->IsVisible(), row.profiles);
      if (row.profiles) {
        EXPECT_EQ(f.Label(id)->GetOpacity(), 0.5);
      }
    }
    EXPECT_EQ(f.Label(ids["abutment"][0])->IsVisible(), row.abutments);
    if (row.abutments) {
      EXPECT_EQ(f.Label(ids["abutment"][0])->GetOpacity(), 1.0);
    }
  }

  auto overpress = std::make_unique<xOverpressReconstruction>();
  const int surface = f.Add(0);
  overpress->AddObjectId(surface);
  f.r.Overpress = std::move(overpress);
  std::map<std::string, int> found;  // object name -> how many groups hold it
  std::vector<QString> headings;
  for (const auto& group : f.r.GetObjectGroups()) {
    headings.push_back(group.name);
    for (const auto& entry : group.objects) ++found[entry.first->GetName().toStdString()];
  }
  for (const auto& role : ids)
    for (int id : role.second) {
      SCOPED_TRACE(role.first);
      EXPECT_EQ(found[f.Label(id)->GetName().toStdString()], 1);
    }
  EXPECT_EQ(found[f.Label(f.model)->GetName().toStdString()], 1) << "imported";
  EXPECT_EQ(found[f.Label(surface)->GetName().toStdString()], 1) << "the overpress's surface";
  EXPECT_EQ(headings, (std::vector<QString>{"Imported", "11", "12", "13", "Created", "Imported"}));
}

// Modelation works on the merged crowns: entering it from Teeth Placement shows the model, the
// antagonist and the crown bottoms with their minimal thickness, and hides the placed crowns;
// "Merge" brings the crowns back as the merged ones.
TEST(CrownBridgeSteps, ModelationShowsTheBottomsAndTheMergedCrownsOnly) {
  StepFixture f;
  auto ids = f.Fill();
  const int antagonist = f.Add(1);
  f.r.AddObjectId(antagonist);
  f.r.SetCrownMergedIds({});
  for (int tooth : {0, 2}) f.r.CrownBottoms[tooth]->MergedId = -1;
  f.r.SetWizardStep(3);
  f.r.Refresh();
  ASSERT_TRUE(f.Label(ids["crown"][0])->IsVisible()) << "Teeth Placement shows the placed crowns";

  f.r.NextStep(0);
  ASSERT_EQ(f.r.GetWizardStep(), 4);
  f.r.Refresh();
  EXPECT_TRUE(f.Label(f.model)->IsVisible());
  EXPECT_TRUE(f.Label(antagonist)->IsVisible());
  for (size_t i = 0; i < ids["bottom"].size(); ++i) {
    EXPECT_TRUE(f.Label(ids["bottom"][i])->IsVisible());
    EXPECT_EQ(f.Label(ids["bottom"][i])->GetOpacity(), i % 2 ? 0.5 : 1.0) << "minimal thickness see-through";
  }
  for (int id : ids["crown"]) EXPECT_FALSE(f.Label(id)->IsVisible()) << "placed crowns wait for the merge";

  f.MergedCrowns();
  f.r.Refresh();
  for (const auto& entry : f.r.CrownMergedId) EXPECT_TRUE(f.Label(entry.second)->IsVisible());
  for (int id : ids["crown"]) EXPECT_FALSE(f.Label(id)->IsVisible());
}

TEST(CrownBridgeSteps, FinalStepsAndBackAtTheStart) {
  StepFixture f;
  std::vector<int> finals;
  for (int step = 0; step <= 21; ++step) {
    f.r.SetWizardStep(step);
    if (f.r.IsFinalStep()) finals.push_back(step);
  }
  EXPECT_EQ(finals, (std::vector<int>{10, 11, 16, 18}));
  f.r.SetWizardStep(0);
  EXPECT_FALSE(f.r.CanGoBack());
  const std::set<int> before = f.Ids();
  f.r.PreviousStep();
  EXPECT_EQ(f.r.GetWizardStep(), 0);
  EXPECT_EQ(f.Ids(), before);
}

TEST(CrownBridgeSteps, MergingIntoABridgeAsksAboutMinimalThicknessOnlyThere) {
  StepFixture f;
  f.MergedCrowns();
  struct Asked {
    QString text, title;
    bool question;
  };
  std::vector<Asked> asked;
  f.runtime.document->ask = [&asked](const QString& text, const QString& title, const bool& question) {
    asked.push_back({text, title, question});
    return QMessageBox::No;
  };
  for (int option : {0, 1, 3}) {
    f.r.SetWizardStep(4);
    f.r.NextStep(option);
  }
  EXPECT_TRUE(asked.empty()) << "shrink, connectors and an unknown option ask nothing";
  f.r.SetWizardStep(4);
  f.r.NextStep(2);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, "Do you want to anticipate minimal thickness?");
  EXPECT_EQ(asked[0].title, "Minimal thickness");
  EXPECT_TRUE(asked[0].question) << "a yes/no question";
  EXPECT_EQ(f.r.GetWizardStep(), 5) << "either answer goes on";
}

TEST(CrownBridgeSteps, AnOverpressAnswersTheWorkflowWhileItExists) {
  StepFixture f;
  f.r.SetWizardStep(0);
  f.r.Overpress = std::make_unique<xOverpressReconstruction>();
  EXPECT_TRUE(f.r.CanGoBack()) << "with an overpress at any step";
  f.r.SetWizardStep(21);
  QString message = "kept";
  EXPECT_EQ(f.r.CanGoNext(message, 0), f.r.Overpress->CanGoNext(message, 0));
  EXPECT_EQ(f.r.IsFinalStep(), f.r.Overpress->IsFinalStep());
  f.r.SetWizardStep(4);
  f.r.NextStep(0);
  EXPECT_EQ(f.r.GetWizardStep(), 4) << "NextStep is the overpress's alone";
  EXPECT_NE(f.r.Overpress, nullptr);
}

TEST(CrownBridgeSteps, PlacedPonticCrownsPointAlongTheirOwnAxis) {
  StepFixture f;
  const int pontic = f.Add(2), crown = f.Add(2);
  f.Label(pontic)->SetPontic(true);
  // A quarter turn about x takes the crown's (0, 0, 1) to (0, -1, 0); the translation plays no part.
  vtkNew<vtkMatrix4x4> turn;
  turn->SetElement(1, 1, 0);
  turn->SetElement(1, 2, -1);
  turn->SetElement(2, 1, 1);
  turn->SetElement(2, 2, 0);
  turn->SetElement(0, 3, 7);
  for (int id : {pontic, crown}) f.Label(id)->SetTransform(turn);
  const double before[3] = {1, 0, 0};
  f.Label(crown)->SetUndercutDir(before);
  f.r.SetCrownIds({{1, pontic}, {0, crown}});
  f.r.SetWizardStep(2);
  f.r.NextStep(0);
  double dir[3];
  f.Label(pontic)->GetUndercutDir(dir);
  EXPECT_NEAR(dir[0], 0, 1e-12);
  EXPECT_NEAR(dir[1], -1, 1e-12);
  EXPECT_NEAR(dir[2], 0, 1e-12);
  f.Label(crown)->GetUndercutDir(dir);
  EXPECT_EQ(dir[0], 1) << "a crown on a stump keeps its direction";
}

TEST(CrownBridgeSteps, AProjectSavedAtAStepReopensAtThatStep) {
  vltest::App();  // saving shows its busy dialog
  RegisterSceneProjectRecords();
  RegisterReconstructionProjectRecords();
  QTemporaryDir dir;
  for (int step : {0, 3, 4, 8, 12, 19, 21}) {
    SCOPED_TRACE(step);
    const QString folder = dir.path() + QString("/step%1").arg(step);
    std::map<int, int> merged;
    {
      StepFixture f;
      f.Fill();
      auto record = std::make_unique<xCrownBridgeReconstruction>("C&B", "", 0);
      record->AddObjectId(f.model);
      record->AddTeeth(f.r.CopyTeeth());
      record->SetCrownIds(f.r.CrownId);
      record->SetCrownMergedIds(merged = f.r.CrownMergedId);
      record->UnitBridgeIds = f.r.UnitBridgeIds;
      record->SetWizardStep(step);
      f.runtime.document->GetReconstructions().push_back(std::move(record));
      f.runtime.document->SetMode(3);
      ASSERT_TRUE(f.runtime.document->SaveProject(folder, "case"));
    }
    EXPECT_EQ(QProcess::execute("xmllint", {"--noout", folder + "/case.vnpr"}), 0);

    CADRuntimeFixture reloaded;
    reloaded.document->SetMode(3);
    ASSERT_TRUE(reloaded.document->LoadProject(folder, "case"));
    ASSERT_EQ(reloaded.document->GetReconstructions().size(), 1u);
    auto* read = dynamic_cast<xCrownBridgeReconstruction*>(reloaded.document->GetReconstructions()[0].get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetWizardStep(), step);
    ASSERT_EQ(read->CrownId.size(), 3u);
    for (const auto& entry : read->CrownId) EXPECT_NE(reloaded.document->FindObject(entry.second), nullptr);
    if (step != 4) continue;
    // The ids still name the step's objects: going back removes exactly the merged crowns.
    const size_t count = reloaded.document->GetObjects().size();
    read->PreviousStep();
    EXPECT_EQ(read->GetWizardStep(), 3);
    EXPECT_EQ(reloaded.document->GetObjects().size(), count - merged.size());
    for (const auto& entry : merged) EXPECT_EQ(reloaded.document->FindObject(entry.second), nullptr);
  }
}
