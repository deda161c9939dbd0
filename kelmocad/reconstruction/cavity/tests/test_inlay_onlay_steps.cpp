// The inlay/onlay step machine on the prepared tooth of CavityMeshes.h: the refusals of every
// step, the moves of the paths after "Modelation" both ways, the cavity bottom handed on from
// "Margin Lines" to "Teeth Placement" and taken back step by step, and the record saved and
// opened again (a bottom whose tooth is gone is left out).
#include "CavityToothFixture.h"

#include "xCavityBottom.h"
#include "xInlayOnlayReconstruction.h"
#include "xLoadProject.h"
#include "xSaveProject.h"

#include <gtest/gtest.h>

#include <QDomDocument>

#include <vtkNew.h>
#include <vtkTransform.h>

#include <cmath>

namespace {

struct InlayOnlayStepsTest : ::testing::Test, cavitytest::CavityToothFixture {
  // One lower molar whose margin line runs along the cavity's rim, and a pontic beside it.
  void AddTeeth(xInlayOnlayReconstruction& r, bool withMargin = true) {
    xReconstructionRecord::Teeth teeth;
    teeth.push_back(std::make_unique<xToothInfo>(3, 6, QString(), 0));
    teeth.push_back(std::make_unique<xToothInfo>(3, 5, QString(), 1));
    if (withMargin) {
      xMarginLine* margin = teeth.front()->GetMarginLine(0);
      margin->GetMarginMesh()->DeepCopy(cavitytest::CavitySurface());
      margin->SetLinePoints(cavitytest::RimOf(margin->GetMarginMesh()));
    }
    r.AddTeeth(std::move(teeth));
    r.AddObjectId(model->GetId());
  }
  xMeshLabel* Find(int id) const { return runtime.document->FindMeshLabelById(id); }
};

TEST_F(InlayOnlayStepsTest, EveryStepRefusesWithItsMessage) {
  xInlayOnlayReconstruction r;
  AddTeeth(r, false);
  EXPECT_EQ(r.GetType(), 20);
  struct Row {
    int step;
    bool ok;
    const char* message;
  };
  const Row rows[] = {
      {0, false, "Margin lines have to be defined first."},
      {1, true, ""},
      {2, false, "Bottoms have to be created first."},
      {3, true, ""},
      {4, false, "Crowns have to be merged first."},
      {5, false, ""},
      {6, true, ""},  // no connector is left enabled undefined
      {7, false, ""},
      {8, false, "Shrunk crowns have to be defined first."},
      {9, true, ""},
      {10, false, ""},
      {11, false, ""},
      {12, false, ""},
  };
  for (const Row& row : rows) {
    r.Connectors.clear();
    r.SetWizardStep(row.step);
    QString message = QStringLiteral("stale");
    EXPECT_EQ(r.CanGoNext(message, 0), row.ok) << row.step;
    EXPECT_EQ(message, QString::fromLatin1(row.message)) << row.step;
    EXPECT_EQ(r.IsFinalStep(), row.step == 5 || row.step == 7 || row.step == 10 || row.step == 11) << row.step;
    EXPECT_EQ(r.CanGoBack(), row.step != 0) << row.step;
    // As for crowns and bridges: Modelation's "Finish Work" is the way to step 5.
    EXPECT_EQ(r.CanFinishWork(), row.step == 4 || row.step == 5 || row.step == 7) << row.step;
  }
}

TEST_F(InlayOnlayStepsTest, TheStepTableBothWays) {
  // Moves that need no geometry: (from, branch) -> to on Next; from -> to on Back.
  struct Move {
    int from;
    int branch;
    int to;
  };
  const Move next[] = {
      {3, 0, 4},   // teeth placement to modelation
      {4, 0, 8},   // Next at modelation goes to shrinking
      {4, 3, 4},   // a branch the step does not know changes nothing
      {8, 0, 11},  // at most one crown shrink: straight to the end
      {8, 1, 11},  // the other branch ends too
      {5, 0, 5},  {7, 0, 7}, {10, 0, 10}, {11, 0, 11}, {12, 0, 12},
  };
  for (const Move& move : next) {
    xInlayOnlayReconstruction r;
    AddTeeth(r);
    r.SetWizardStep(move.from);
    r.NextStep(move.branch);
    EXPECT_EQ(r.GetWizardStep(), move.to) << move.from << "/" << move.branch;
  }
  const Move back[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {3, 0, 2},  {4, 0, 3},  {5, 0, 4}, {6, 0, 4},
                       {7, 0, 6}, {8, 0, 4}, {9, 0, 8}, {10, 0, 9}, {11, 0, 8}, {12, 0, 12}};
  for (const Move& move : back) {
    xInlayOnlayReconstruction r;
    AddTeeth(r);
    r.SetWizardStep(move.from);
    r.PreviousStep();
    EXPECT_EQ(r.GetWizardStep(), move.to) << move.from;
  }
}

TEST_F(InlayOnlayStepsTest, TheCavityBottomIsHandedOnAndTakenBack) {
  xInlayOnlayReconstruction r;
  AddTeeth(r);
  QString message;
  ASSERT_TRUE(r.CanGoNext(message, 0)) << message.toStdString();
  r.NextStep(0);
  ASSERT_EQ(r.GetWizardStep(), 1);
  // The pontic gets no bottom.
  ASSERT_EQ(r.GetCavityBottoms().size(), 1u);
  xCavityBottom* bottom = r.GetCavityBottoms().begin()->second.get();
  EXPECT_EQ(bottom->ModelId, model->GetId());
  EXPECT_EQ(r.GetInsertDirectionObjects().size(), 1u);

  r.NextStep(0);  // "Mesh Preprocessing"
  ASSERT_EQ(r.GetWizardStep(), 2);
  ASSERT_NE(bottom->GetUndercutBottomMesh(), nullptr);
  EXPECT_GT(bottom->GetUndercutBottomMesh()->GetNumberOfPolys(), 0);
  EXPECT_TRUE(r.GetInsertDirectionObjects().empty());
  EXPECT_FALSE(r.CanGoNext(message, 0));
  EXPECT_EQ(message, "Bottoms have to be created first.");

  r.PreprocessMeshes();  // the bottoms tool's "Create Crown Bottoms": surface, then band
  EXPECT_FALSE(r.CanGoNext(message, 0)) << "a surface without its band is not done";
  r.ApplyBottomParameters();
  ASSERT_TRUE(r.CanGoNext(message, 0)) << message.toStdString();
  r.NextStep(0);  // "Create Bottoms", "Segment Crowns", placement
  ASSERT_EQ(r.GetWizardStep(), 3);
  const xMeshLabel* created = Find(bottom->CreatedId);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->GetKind(), 86);
  EXPECT_EQ(created->GetName(), "36");
  EXPECT_GT(created->GetNumberOfPoints(), 0);
  const xMeshLabel* shell = Find(bottom->MinimalThicknessId);
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->GetKind(), 4);
  ASSERT_NE(bottom->GetSegmentedCrownScalars(), nullptr);
  EXPECT_EQ(bottom->GetSegmentedCrownScalars()->GetNumberOfTuples(), bottom->GetSegmentedCrown()->GetNumberOfPoints());
  EXPECT_EQ(r.GetCrownBottoms().size(), 1u);
  // The bottom's objects are shown with the placed teeth and hidden on the final steps.
  struct Look {
    int step;
    bool shown;
  };
  for (const Look look : {Look{3, true}, Look{5, false}, Look{8, true}, Look{11, false}}) {
    r.ApplyStepVisibility(look.step);
    EXPECT_EQ(created->IsVisible(), look.shown) << look.step;
    EXPECT_EQ(shell->IsVisible(), look.shown) << look.step;
    if (look.shown) {
      EXPECT_DOUBLE_EQ(shell->GetOpacity(), 0.5);
    }
  }
  // The object tree: the tooth's group holds its bottom's two objects.
  bool grouped = false;
  for (const auto& group : r.GetObjectGroups())
    if (group.name == "36") {
      grouped = true;
      ASSERT_GE(group.objects.size(), 2u);
      EXPECT_EQ(group.objects[0].first, created);
      EXPECT_EQ(group.objects[1].first, shell);
    }
  EXPECT_TRUE(grouped);
  r.ApplyStepVisibility(12);
  EXPECT_FALSE(created->IsVisible()) << "a step past the workflow keeps what is shown";

  const int createdId = bottom->CreatedId;
  const int shellId = bottom->MinimalThicknessId;
  r.PreviousStep();
  EXPECT_EQ(r.GetWizardStep(), 2);
  EXPECT_EQ(Find(createdId), nullptr);
  EXPECT_EQ(Find(shellId), nullptr);
  EXPECT_EQ(bottom->CreatedId, -1);
  EXPECT_EQ(bottom->MinimalThicknessId, -1);
  EXPECT_EQ(bottom->GetSegmentedCrownScalars(), nullptr);

  r.PreviousStep();
  EXPECT_EQ(r.GetWizardStep(), 1);
  EXPECT_TRUE(bottom->GetUndercutBottomMesh() == nullptr || bottom->GetUndercutBottomMesh()->GetNumberOfPolys() == 0);
  r.PreviousStep();
  EXPECT_EQ(r.GetWizardStep(), 0);
  EXPECT_TRUE(r.GetCavityBottoms().empty());
}

TEST_F(InlayOnlayStepsTest, TheCrownIsFittedAndMergedOnTheCavity) {
  xInlayOnlayReconstruction r;
  AddTeeth(r);
  r.NextStep(0);
  r.NextStep(0);
  r.PreprocessMeshes();
  r.ApplyBottomParameters();
  r.NextStep(0);
  ASSERT_EQ(r.GetWizardStep(), 3);
  xCavityBottom* bottom = r.GetCavityBottoms().begin()->second.get();
  // The library crown as the placement leaves it, 0.5 mm beside the natural crown.
  vtkNew<vtkTransform> off;
  off->Translate(0.5, 0.0, 0.0);
  auto crown = std::make_shared<xMeshLabel>(QStringLiteral("36"), 1, runtime.document->NextObjectId(),
                                            cavitytest::LibraryCrown(), false);
  crown->SetTransform(off->GetMatrix());
  runtime.document->AddObject(crown, false);
  bottom->SetCrownId(crown->GetId());
  r.CrownId[r.GetCavityBottoms().begin()->first] = crown->GetId();
  r.RefineCrownPlacement();
  EXPECT_LT(std::abs(crown->GetTransform()->GetPosition()[0]), 0.25) << "fitted back onto the natural crown";

  r.NextStep(0);
  ASSERT_EQ(r.GetWizardStep(), 4);
  QString message;
  EXPECT_FALSE(r.CanGoNext(message, 0));
  ASSERT_TRUE(r.MergeCrowns(0.8f));  // the modelation panel's merge
  ASSERT_EQ(r.CrownMergedId.size(), 1u);
  const xMeshLabel* merged = Find(r.CrownMergedId.begin()->second);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->GetKind(), 5);
  EXPECT_EQ(merged->GetName(), "36");
  EXPECT_EQ(bottom->MergedId, merged->GetId());
  EXPECT_TRUE(r.CanGoNext(message, 0)) << message.toStdString();

  // Back takes the merged crown away again.
  r.PreviousStep();
  EXPECT_EQ(r.GetWizardStep(), 3);
  EXPECT_TRUE(r.CrownMergedId.empty());
  EXPECT_EQ(bottom->MergedId, -1);
}

TEST_F(InlayOnlayStepsTest, NoModelMakesNoBottomsAndInsidePartsCannotBeLeft) {
  runtime.document->DeleteObject(model.get(), false);
  xInlayOnlayReconstruction r;
  AddTeeth(r);
  r.NextStep(0);
  EXPECT_EQ(r.GetWizardStep(), 1);
  EXPECT_TRUE(r.GetCavityBottoms().empty());
  r.NextStep(0);
  QString message;
  EXPECT_FALSE(r.CanGoNext(message, 0));
  EXPECT_EQ(message, "Bottoms have to be created first.");
}

TEST_F(InlayOnlayStepsTest, SavedAndOpenedAgain) {
  xInlayOnlayReconstruction r;
  AddTeeth(r);
  r.NextStep(0);
  r.NextStep(0);
  ASSERT_EQ(r.GetWizardStep(), 2);
  const int key = r.GetCavityBottoms().begin()->first;

  QDomDocument doc;
  QDomElement root = doc.createElement("Root");
  doc.appendChild(root);
  xSaveProject saved("/nowhere", "p", 3);
  QDomElement element = r.WriteData(doc, root, &saved);
  EXPECT_EQ(element.tagName(), "InlayOnlayReconstruction");
  QDomElement entry = element.firstChildElement("CavityBottoms").firstChildElement("CavityBottom");
  ASSERT_EQ(entry.attribute("Key"), QString::number(key));

  xLoadProject load("/nowhere", "p", 3);
  load.SetDataBytes(saved.GetData());
  xInlayOnlayReconstruction read;
  ASSERT_TRUE(read.ReadChildren(element, &load));
  EXPECT_EQ(read.GetWizardStep(), 2);
  EXPECT_EQ(read.GetTeeth().size(), 2u);
  xCavityBottom* back = read.FindCavityBottom(key);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetUndercutBottomMesh()->GetNumberOfPolys(),
            r.FindCavityBottom(key)->GetUndercutBottomMesh()->GetNumberOfPolys());
  // Back from the reopened step takes the preparation away as before.
  read.PreviousStep();
  EXPECT_EQ(read.GetWizardStep(), 1);

  // A bottom whose "Key" names no tooth is left out; the rest of the project reads.
  entry.setAttribute("Key", "99");
  xLoadProject again("/nowhere", "p", 3);
  again.SetDataBytes(saved.GetData());
  xInlayOnlayReconstruction orphan;
  ASSERT_TRUE(orphan.ReadChildren(element, &again));
  EXPECT_TRUE(orphan.GetCavityBottoms().empty());
  EXPECT_EQ(orphan.GetTeeth().size(), 2u);
}

}  // namespace
