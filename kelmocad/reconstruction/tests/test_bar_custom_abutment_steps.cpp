// The bar on custom abutments' own steps walked with scripted answers: each refusal with its exact
// message and only step 13 final; the whole way from "Screw Access" over the waxup abutments, the
// bar and the merged bar to the final freeform and back again, each Next making its objects and
// each Back taking exactly those away; the telescopic turn; what the bar steps show and sculpt;
// a bar without a mesh keeping its step; and projects saved at the bar steps that reopen there.
#include "BarWorkflowJaw.h"
#include "xAbutmentTelescopic.h"
#include "xContactPairs.h"
#include "xReconstructionProjectRecords.h"
#include "xSceneProjectRecords.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <map>
#include <set>

using barjaw::Changed;
using barjaw::Jaw;

TEST(BarCustomAbutmentSteps, EachStepRefusesWithItsMessageAndOnlyTheLastIsFinal) {
  vltest::App();
  struct Row {
    int step;
    const char* message;  // empty: refused without a message
  };
  const Row rows[] = {
      {0, "Margin lines have to be defined first."}, {4, "Emergency profiles have to be defined first."},
      {8, "Abutments have to be defined first."},    {13, ""}, {16, ""}, {19, ""}, {23, ""}, {25, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.step);
    Jaw f;
    f.record.SetWizardStep(row.step);
    QString message;
    EXPECT_FALSE(f.record.CanGoNext(message, 0));
    EXPECT_EQ(message.toStdString(), row.message);
    const auto before = f.Kinds();
    f.record.NextStep(0);
    EXPECT_EQ(f.record.GetWizardStep(), row.step) << "refused";
    EXPECT_EQ(f.Kinds(), before);
    EXPECT_EQ(f.record.IsFinalStep(), row.step == 13);
    // The steps without a page have no way back either.
    if (row.step >= 16 && row.step <= 23) {
      f.record.PreviousStep();
      EXPECT_EQ(f.record.GetWizardStep(), row.step);
    }
  }
  Jaw f;
  f.record.SetWizardStep(0);
  EXPECT_FALSE(f.record.CanGoBack());
  f.record.PreviousStep();
  EXPECT_EQ(f.record.GetWizardStep(), 0);
  for (int step : {1, 3, 5, 6, 7, 9, 10, 11, 12, 14, 15, 24}) {
    f.record.SetWizardStep(step);
    QString message;
    EXPECT_TRUE(f.record.CanGoNext(message, 0)) << step;
    EXPECT_TRUE(f.record.CanGoBack()) << step;
  }
}

// Next along the waxup way to the final freeform, then Back to "Edit Emergency Profile": each
// Next lands on the next step of the table with exactly its objects, and each Back lands on the
// step before with the objects it had there.
TEST(BarCustomAbutmentSteps, TheWholeWayForwardAndBackMakesAndTakesEachStepsObjects) {
  vltest::App();
  Jaw f;
  const auto atProfile = f.Kinds();
  f.ToScrewAccess();
  EXPECT_EQ(f.record.Pillars.size(), 2u) << "a pillar on every bottom";
  EXPECT_FALSE(f.record.CrownMergedId.empty()) << "the crowns were merged on the way";
  struct Move {
    int step;                 // where Next leads
    std::multiset<int> made;  // kinds of the objects it adds
  };
  const Move forward[] = {
      {7, {63, 63}},       // the screw accesses
      {8, {}},             // the waxup abutments, no object yet
      {9, {}},             // the bar laid through them
      {10, {68, 68, 56}},  // the abutments' objects and the "Bar" object
      {15, {}},  {11, {83}},  // the merged bar
      {24, {}},  {12, {}},  {13, {}},
  };
  std::map<int, std::map<int, int>> seen{{6, f.Kinds()}};
  int at = 6;
  for (const Move& move : forward) {
    SCOPED_TRACE(move.step);
    const auto before = f.Kinds();
    QString message;
    ASSERT_TRUE(f.record.CanGoNext(message, 0)) << message.toStdString();
    f.record.NextStep(0);
    ASSERT_EQ(f.record.GetWizardStep(), move.step) << f.Told();
    EXPECT_EQ(Changed(before, f.Kinds()), move.made);
    seen[move.step] = f.Kinds();
    if (move.step == 9) {
      ASSERT_NE(f.record.GetBar(), nullptr);
      EXPECT_EQ(f.record.GetBar()->ControlPoints.size(), 4u) << "two abutments and the two ends";
    }
    at = move.step;
  }
  EXPECT_TRUE(f.record.IsFinalStep());
  EXPECT_TRUE(f.record.HasResult());
  ASSERT_EQ(f.record.GetResultMeshes().size(), 1u);
  EXPECT_EQ(f.record.GetResultMeshes()[0]->GetKind(), 83);

  // Back the same way: every step shows the objects it had on the way forward.
  const int backward[] = {12, 24, 11, 15, 10, 9, 8, 7, 6};
  for (int step : backward) {
    SCOPED_TRACE(step);
    f.record.PreviousStep();
    ASSERT_EQ(f.record.GetWizardStep(), step);
    EXPECT_EQ(f.Kinds(), seen.at(step)) << "back from " << at;
    at = step;
  }
  EXPECT_EQ(f.record.GetBar(), nullptr) << "Back from the bar construction drops the bar";
  EXPECT_EQ(f.record.GetBarMergedId(), -1);
  EXPECT_TRUE(f.record.Abutments.empty());
  f.record.PreviousStep();
  EXPECT_EQ(f.record.GetWizardStep(), 5);
  EXPECT_TRUE(f.record.Pillars.empty());
  EXPECT_TRUE(f.record.CrownMergedId.empty()) << "the merged crowns went";
  EXPECT_EQ(Changed(atProfile, f.Kinds()), (std::multiset<int>{5, 5})) << "only the fixture's domes are gone";
  EXPECT_NE(f.Find(0), nullptr);
  EXPECT_TRUE(f.messages.Messages().empty()) << f.Told();
}

// Any button of the "Screw Access" panel leads to the telescopic abutments (14), which lead on to
// the same "Abutments" step; Back from there returns to 14, then to the screw accesses.
TEST(BarCustomAbutmentSteps, ThePanelsButtonsTakeTheTelescopicWayAndBackReturnsIt) {
  vltest::App();
  Jaw f;
  f.ToScrewAccess();
  EXPECT_TRUE(f.record.CanProceedWithTelescopicAbutment());
  EXPECT_FALSE(f.record.CanProceedWithAbutments()) << "the waxup way is the plain Next";
  EXPECT_FALSE(f.record.CanFinishWork());
  const auto atScrewAccess = f.Kinds();
  for (int branch : {1, 4}) {
    SCOPED_TRACE(branch);
    f.record.NextStep(branch);
    ASSERT_EQ(f.record.GetWizardStep(), 14);
    EXPECT_EQ(Changed(atScrewAccess, f.Kinds()), (std::multiset<int>{63, 63}));
    EXPECT_EQ(f.record.GetInsertDirectionObjects(-1).size(), 2u) << "the screw accesses' directions are set";
    EXPECT_FALSE(f.record.IsInsertDirectionStep());
    f.record.NextStep(0);
    ASSERT_EQ(f.record.GetWizardStep(), 8) << f.Told();
    ASSERT_EQ(f.record.Abutments.size(), 2u);
    EXPECT_NE(dynamic_cast<xAbutmentTelescopic*>(f.record.Abutments.begin()->second.get()), nullptr);
    f.record.PreviousStep();
    EXPECT_EQ(f.record.GetWizardStep(), 14);
    EXPECT_TRUE(f.record.Abutments.empty());
    f.record.PreviousStep();
    EXPECT_EQ(f.record.GetWizardStep(), 6);
    EXPECT_EQ(f.Kinds(), atScrewAccess);
  }
  f.record.SetWizardStep(7);
  EXPECT_FALSE(f.record.CanProceedWithTelescopicAbutment()) << "only the screw-access step has the buttons";
}

// The bar steps show the bar over half-seen abutments, sculpt the bar (10) and then the merged bar
// (11, 13), pair the bar with the antagonist, and list both in the "Created" group.
TEST(BarCustomAbutmentSteps, TheBarStepsShowAndSculptTheirBar) {
  vltest::App();
  Jaw f;
  f.ToScrewAccess();
  for (int i = 0; i < 4; ++i) f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 10) << f.Told();
  xMeshLabel* barObject = f.record.GetBar()->GetBarMesh();
  ASSERT_NE(barObject, nullptr);
  EXPECT_TRUE(barObject->IsVisible());
  EXPECT_DOUBLE_EQ(barObject->GetOpacity(), 1.0);
  for (xMeshLabel* abutment : f.record.GetAbutmentMeshes()) {
    EXPECT_TRUE(abutment->IsVisible());
    EXPECT_DOUBLE_EQ(abutment->GetOpacity(), 0.5);
  }
  EXPECT_TRUE(f.arch.antagonist->IsVisible()) << "the bar is shaped against the antagonist";
  EXPECT_EQ(f.record.GetFreeformObjects(), xReconstruction::ObjectList{barObject});
  EXPECT_EQ(f.record.GetContactPairs()->GetKeys().size(), 1);
  xReconstruction::ObjectList crowns;
  f.record.GetCrownMeshes(crowns, -1);
  EXPECT_EQ(crowns, xReconstruction::ObjectList{barObject});

  f.record.NextStep(0);
  f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 11) << f.Told();
  xMeshLabel* merged = f.Find(f.record.GetBarMergedId());
  ASSERT_NE(merged, nullptr);
  EXPECT_TRUE(merged->IsVisible());
  EXPECT_FALSE(barObject->IsVisible());
  for (xMeshLabel* abutment : f.record.GetAbutmentMeshes()) EXPECT_FALSE(abutment->IsVisible());
  EXPECT_EQ(f.record.GetFreeformObjects(), xReconstruction::ObjectList{merged});
  EXPECT_TRUE(f.record.GetContactPairs()->IsEmpty());
  const xObjectsGroup::Entries groups = f.record.GetObjectGroups();
  ASSERT_FALSE(groups.empty());
  EXPECT_EQ(groups.back().name, "Created");
  ASSERT_EQ(groups.back().objects.size(), 2u);
  EXPECT_EQ(groups.back().objects[0].first, barObject);
  EXPECT_EQ(groups.back().objects[1].first, merged);
}

// A bar that cannot be meshed (one control point left) keeps "Bar Construction": no abutment
// object, no bar object, and the user is told why under "Bar error".
TEST(BarCustomAbutmentSteps, ABarWithoutAMeshKeepsItsStepAndSaysWhy) {
  vltest::App();
  Jaw f;
  f.ToScrewAccess();
  for (int i = 0; i < 3; ++i) f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 9) << f.Told();
  xIBar* bar = f.record.GetBar();
  while (bar->ControlPoints.size() > 1) bar->RemoveControlPoint(0);
  bar->MarkModified();
  const auto before = f.Kinds();
  f.record.NextStep(0);
  EXPECT_EQ(f.record.GetWizardStep(), 9);
  EXPECT_EQ(f.Kinds(), before);
  ASSERT_FALSE(f.messages.Messages().empty());
  EXPECT_EQ(f.messages.Messages().back().title, "Bar error");
  EXPECT_EQ(f.record.GetBar()->BarId, -1);
}

// Projects saved before the bar, at "Bar Modelation" and at the merged bar's "Freeform" reopen at
// their step with their bar, its object and the merged bar; the reopened record goes on: Back
// from the freeform drops the merged bar and Next builds it again from the read bar.
TEST(BarCustomAbutmentSteps, ProjectsSavedOnTheBarStepsReopenThere) {
  vltest::App();
  RegisterSceneProjectRecords();
  RegisterReconstructionProjectRecords();
  struct Row {
    int step;
    bool hasBar, hasMerged;
  };
  for (const Row& row : {Row{8, false, false}, Row{10, true, false}, Row{11, true, true}}) {
    SCOPED_TRACE(row.step);
    QTemporaryDir dir;
    std::vector<xIBar::Point> points;
    {
      Jaw f;
      f.ToScrewAccess();
      while (f.record.GetWizardStep() != row.step) {
        const int from = f.record.GetWizardStep();
        f.record.NextStep(0);
        ASSERT_NE(f.record.GetWizardStep(), from) << f.Told();
        if (f.record.GetWizardStep() == 9) {
          // The user's edit in the bar construction: the middle of the bar raised.
          f.record.GetBar()->ControlPoints[1][2] += 0.5f;
          f.record.GetBar()->MarkModified();
        }
      }
      if (f.record.GetBar()) points = f.record.GetBar()->ControlPoints;
      f.runtime.document->GetReconstructions().push_back(std::move(f.owned));
      f.runtime.document->SetMode(3);
      ASSERT_TRUE(f.runtime.document->SaveProject(dir.path(), "case"));
    }
    EXPECT_EQ(QProcess::execute("xmllint", {"--noout", dir.path() + "/case.vnpr"}), 0);
    QFile file(dir.path() + "/case.vnpr");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument xml;
    ASSERT_TRUE(xml.setContent(&file));
    const QDomElement element = xml.elementsByTagName("BarCustomAbutmentReconstruction").at(0).toElement();
    ASSERT_FALSE(element.isNull());
    EXPECT_FALSE(element.firstChildElement("BarMergedId").isNull()) << "written also when -1";
    EXPECT_EQ(element.firstChildElement("Bar").isNull(), !row.hasBar);

    CADRuntimeFixture reloaded;
    reloaded.document->SetMode(3);
    reloaded.document->ask = [](const QString&, const QString&, const bool&) { return QMessageBox::Yes; };
    ASSERT_TRUE(reloaded.document->LoadProject(dir.path(), "case"));
    ASSERT_EQ(reloaded.document->GetReconstructions().size(), 1u);
    auto* read = dynamic_cast<xBarCustomAbutmentReconstruction*>(reloaded.document->GetReconstructions()[0].get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetKind(), 16);
    EXPECT_EQ(read->GetWizardStep(), row.step);
    EXPECT_EQ(read->Abutments.size(), 2u);
    ASSERT_EQ(read->GetBar() != nullptr, row.hasBar);
    EXPECT_EQ(read->GetBarMergedId() >= 0, row.hasMerged);
    EXPECT_EQ(read->HasResult(), row.hasMerged);
    if (!row.hasBar) continue;
    EXPECT_EQ(read->GetBar()->ControlPoints, points) << "the user's bar, not a new one";
    EXPECT_EQ(read->GetBar()->GetPillars().size(), 2u) << "the read bar stands on the read abutments";
    xMeshLabel* barObject = read->GetBar()->GetBarMesh();
    ASSERT_NE(barObject, nullptr);
    EXPECT_EQ(barObject->GetKind(), 56);
    if (!row.hasMerged) {
      EXPECT_EQ(read->GetFreeformObjects(), xReconstruction::ObjectList{barObject});
      continue;
    }
    const int mergedId = read->GetBarMergedId();
    EXPECT_EQ(reloaded.document->FindMeshLabelById(mergedId)->GetKind(), 83);
    read->PreviousStep();
    EXPECT_EQ(read->GetWizardStep(), 15);
    EXPECT_EQ(reloaded.document->FindObject(mergedId), nullptr);
    read->NextStep(0);
    EXPECT_EQ(read->GetWizardStep(), 11);
    ASSERT_NE(reloaded.document->FindMeshLabelById(read->GetBarMergedId()), nullptr) << "merged again";
  }
}
