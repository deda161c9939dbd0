// The crown-and-bridge waxup's "Waxup Merge" and its steps: the refusals with their exact
// messages, the shrink and stitch paths walked forward and back (Back takes away exactly what
// Next made, object 0 stays), a shrink result that cannot be made keeping the step, a kept
// result not left behind by the next one, the record with its shrink and the imported waxup's
// copy (xmllint, read back with the shrink's bottoms, written again byte for byte), and a
// reopened shrink that goes back to its shrunk waxup and on again.
#include "../../tests/RecordProjectIO.h"
#include "MessageSink.h"
#include "WaxupFixture.h"
#include "CreasedStumpWaxup.h"
#include "xAbutmentTelescopic.h"
#include "xComputeContact.h"
#include "xContactPairs.h"
#include "xEmergencyProfile.h"
#include "xWaxupShrink.h"
#include "xWaxupStitcher.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <vtkAppendPolyData.h>

#include <map>
#include <set>

using waxupfixture::Fixture;

namespace {

std::set<int> DocumentIds(const Fixture& f) {
  std::set<int> ids;
  for (const auto& object : f.runtime.document->GetObjects()) ids.insert(object->GetId());
  return ids;
}

using waxupfixture::Messages;

// The fixture with its waxup merged ("Waxup Merge"), at step 3.
struct MergedFixture : Fixture {
  Messages messages;
  MergedFixture() {
    record.SetWizardStep(3);
    record.MergeCrowns(0.8f);
  }
  void Shrink() {
    QString message;
    ASSERT_NE(record.GetWaxupShrink(), nullptr);
    ASSERT_TRUE(record.GetWaxupShrink()->CreateShrink(0.4f, 0.8f, 0.2f, message)) << message.toStdString();
  }
};

}  // namespace

TEST(CrownBridgeWaxupSteps, WaxupMergeMakesOneMergedWaxupAndRefreshesIt) {
  Fixture f;
  Messages messages;
  const size_t before = f.ObjectCount();
  ASSERT_TRUE(f.record.MergeCrowns(0.7f));
  xMeshLabel* merged = f.Find(f.record.WaxupMergedId);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->GetKind(), 67);
  EXPECT_EQ(merged->GetName(), "Waxup");
  EXPECT_FLOAT_EQ(f.record.PreservationIndex, 0.7f);
  EXPECT_EQ(f.ObjectCount(), before + 1);
  EXPECT_GT(shrinkfixture::BoundaryEdgeCount(merged->GetMesh()), 0) << "opened over the bottoms";
  const int id = f.record.WaxupMergedId;
  ASSERT_TRUE(f.record.MergeCrowns(0.8f));
  EXPECT_EQ(f.record.WaxupMergedId, id) << "the same object gets the new mesh";
  EXPECT_EQ(f.ObjectCount(), before + 1);

  // Without the imported waxup nothing is merged.
  Fixture bare;
  bare.runtime.document->DeleteObject(bare.waxup.get(), false);
  EXPECT_FALSE(bare.record.MergeCrowns(0.8f));
  EXPECT_EQ(bare.record.WaxupMergedId, -1);
}

// A merge that makes nothing warns, stays on its step and gives back what it changed before it
// ran: the merged waxup (none, or the one made before), the imported waxup's direction, the
// preservation value and the contact source.
TEST(CrownBridgeWaxupSteps, AFailedWaxupMergeWarnsAndLeavesNothingBehind) {
  for (const bool mergedBefore : {false, true}) {
    SCOPED_TRACE(mergedBefore);
    Fixture f;
    Messages messages;
    f.runtime.document->SetComputeContact(std::make_unique<xComputeContact>(true));
    auto* contacts = dynamic_cast<xComputeContact*>(f.runtime.document->GetComputeContact());
    f.record.SetWizardStep(3);
    if (mergedBefore) {
      ASSERT_TRUE(f.record.MergeCrowns(0.7f));
    }
    const int mergedId = f.record.WaxupMergedId;
    const vtkIdType mergedPolys = mergedBefore ? f.Find(mergedId)->GetMesh()->GetNumberOfPolys() : 0;
    const double direction[3] = {1, 0, 0};
    f.waxup->SetUndercutDir(direction);
    contacts->SetContactSource(std::make_shared<xContactPairs>(), false);
    const std::shared_ptr<xContactPairs> source = contacts->GetContactSource();
    const float index = f.record.PreservationIndex;
    const std::set<int> before = DocumentIds(f);

    f.waxup->SetMesh(vtkSmartPointer<vtkPolyData>::New(), false);  // nothing to merge
    EXPECT_FALSE(f.record.MergeCrowns(0.3f));
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_TRUE(messages.texts[0].startsWith("The waxup could not be merged onto the crown bottoms"))
        << messages.texts[0].toStdString();
    EXPECT_EQ(DocumentIds(f), before);
    EXPECT_EQ(f.record.WaxupMergedId, mergedId);
    if (mergedBefore) {
      EXPECT_EQ(f.Find(mergedId)->GetMesh()->GetNumberOfPolys(), mergedPolys) << "kept as it was";
    }
    EXPECT_EQ(f.record.PreservationIndex, index);
    double kept[3];
    f.waxup->GetUndercutDir(kept);
    EXPECT_EQ(kept[0], 1);
    EXPECT_EQ(kept[2], 0);
    EXPECT_EQ(contacts->GetContactSource(), source);
    if (!mergedBefore) {
      f.record.NextStep(0);
      EXPECT_EQ(f.record.GetWizardStep(), 3) << "no merged waxup to go on with";
      EXPECT_EQ(DocumentIds(f), before);
    }
    f.runtime.document->SetComputeContact(nullptr);
  }
}

TEST(CrownBridgeWaxupSteps, EachStepRefusesWithItsMessage) {
  struct Row {
    int step, option;
    const char* message;  // empty: refused without a message (the end of a path)
  };
  const Row rows[] = {
      {0, 0, "Margin lines have to be defined first."},
      {3, 0, "Waxup has to be merged first."},
      {3, 1, "Waxup has to be merged first."},
      {5, 0, "Shrunk waxup has to be defined first."},
      {6, 1, "Shrunk waxup has to be defined first."},
      {7, 0, "Emergency profiles have to be defined first."},
      {11, 0, ""},
      {13, 0, ""},
      {15, 0, ""},
  };
  for (const Row& row : rows) {
    Fixture f;
    f.record.SetWizardStep(row.step);
    QString message;
    EXPECT_FALSE(f.record.CanGoNext(message, row.option)) << row.step;
    EXPECT_EQ(message.toStdString(), row.message) << row.step;
    const std::set<int> before = DocumentIds(f);
    f.record.NextStep(row.option);
    EXPECT_EQ(f.record.GetWizardStep(), row.step) << "refused";
    EXPECT_EQ(DocumentIds(f), before);
    EXPECT_EQ(f.record.IsFinalStep(), row.step == 11 || row.step == 13) << row.step;
  }
  // Leaving the emergence margins by "Skip" needs no profile.
  Fixture f;
  f.record.SetWizardStep(7);
  QString message;
  EXPECT_TRUE(f.record.CanGoNext(message, 1));
}

// What the step panels offer at each step: "Finish Work" on the freeform pages after the stitch and
// after the shrink (not on the final freeforms, where Next ends the work), the merge frame on
// "Modelation" (the slider hidden: the merge runs at the stored index) and, once the waxup is
// merged, the way to the shrink there; the way to the emergence path on the crown bottoms; the
// skip on the emergence margins; never connectors.
TEST(CrownBridgeWaxupSteps, EachStepOffersTheControlsOfItsOwnTable) {
  Fixture f;
  MergedFixture m;
  for (int step = 0; step <= 15; ++step) {
    SCOPED_TRACE(step);
    f.record.SetWizardStep(step);
    m.record.SetWizardStep(step);
    EXPECT_EQ(f.record.CanFinishWork(), step == 4 || step == 6);
    EXPECT_EQ(f.record.ShowsMergePanel(), step == 3);
    EXPECT_FALSE(f.record.ShowsPreservationIndex());
    EXPECT_FALSE(f.record.CanProceedWithShrink()) << "nothing to shrink before the merge";
    EXPECT_EQ(m.record.CanProceedWithShrink(), step == 3);
    EXPECT_EQ(f.record.IsInsertDirectionStep(), step == 1);
    EXPECT_EQ(f.record.IsEmergencyProfileStep(), step == 7);
    EXPECT_EQ(f.record.CanSkipStep(), step == 7);
    EXPECT_FALSE(f.record.CanProceedWithConnectors());
    EXPECT_FALSE(f.record.CanProceedWithAbutments());
    EXPECT_EQ(f.record.CanProceedWithTelescopicAbutment(), step == 2) << "the crown bottoms' way to the emergence path";
  }
}

TEST(CrownBridgeWaxupSteps, TheShrinkAndStitchPathsRunForwardAndBackAgain) {
  MergedFixture f;
  // An object under id 0 that is none of the record's: no step may take it for an unset id.
  f.runtime.document->AddObject(std::make_shared<xMeshLabel>("Zero", 5, 0, shrinkfixture::Ball(40, 0, 1), false), false);
  ASSERT_NE(f.Find(0), nullptr);
  // Each row: Next (with its branch) or Back, the step it reaches, the new objects' kinds.
  struct Move {
    bool next;
    int option;
    int step;
    std::multiset<int> newKinds;  // of the objects added, forward; the objects taken, back
  };
  const std::vector<Move> path = {
      {true, 1, 5, {}},   // the shrink is made, no object yet
      {true, 0, 6, {8}},  // the shrunk waxup stitched onto the bottoms
      {true, 0, 14, {}},
      {true, 0, 12, {}},
      {true, 0, 13, {}},
      {false, 0, 12, {}},
      {false, 0, 14, {}},
      {false, 0, 6, {}},   // the shrink path was taken
      {false, 0, 5, {8}},  // its result goes
      {false, 0, 3, {}},   // and the shrink
      {true, 0, 4, {8}},   // the stitch path
      {true, 0, 14, {}},
      {false, 0, 4, {}},
      {false, 0, 3, {8}},
      {false, 0, 2, {67}},  // the merged waxup goes with the bottoms' objects
  };
  std::vector<std::set<int>> seen{DocumentIds(f)};
  for (size_t i = 0; i < path.size(); ++i) {
    const Move& move = path[i];
    const std::set<int> before = DocumentIds(f);
    std::map<int, int> kindOf;
    for (int id : before) kindOf[id] = f.Find(id) ? f.Find(id)->GetKind() : -1;
    if (move.next) {
      if (f.record.GetWizardStep() == 5) f.Shrink();
      f.record.NextStep(move.option);
    } else {
      f.record.PreviousStep();
    }
    ASSERT_EQ(f.record.GetWizardStep(), move.step) << "move " << i;
    const std::set<int> after = DocumentIds(f);
    std::multiset<int> kinds;
    if (move.next) {
      for (int id : after)
        if (!before.count(id)) kinds.insert(f.Find(id)->GetKind());
      EXPECT_EQ(kinds, move.newKinds) << "move " << i;
      seen.push_back(after);
    } else {
      for (int id : before)
        if (!after.count(id)) kinds.insert(kindOf[id]);
      EXPECT_NE(f.Find(0), nullptr) << "object 0 stays, back " << i;
      seen.pop_back();
      if (!seen.empty()) {
        EXPECT_EQ(kinds, move.newKinds) << "back " << i;
        EXPECT_EQ(after, seen.back()) << "back " << i << " restores the objects before the matching Next";
      } else {
        EXPECT_EQ(kinds.count(67), 1u) << "the merged waxup goes";
      }
    }
    if (move.step == 5) {
      EXPECT_NE(f.record.GetWaxupShrink(), nullptr);
    }
    if (move.step == 3) {
      EXPECT_EQ(f.record.GetWaxupShrink(), nullptr);
    }
    if (move.step == 6) {
      ASSERT_NE(f.record.GetWaxupShrink(), nullptr);
      EXPECT_EQ(f.record.GetWaxupShrink()->ShrinkedId, f.record.WaxupShrinkedId);
      EXPECT_EQ(f.Find(f.record.WaxupShrinkedId)->GetName(), "Waxup");
    }
  }
  EXPECT_EQ(f.record.WaxupMergedId, -1);
  EXPECT_TRUE(f.messages.texts.empty());
}

TEST(CrownBridgeWaxupSteps, AShrinkResultThatCannotBeMadeKeepsTheStepAndAKeptOneIsReplaced) {
  MergedFixture f;
  f.record.NextStep(1);
  f.Shrink();
  // A stitched waxup kept from an earlier pass must not be left behind by the shrink's result.
  ASSERT_TRUE(f.record.StitchWaxup(false, false, true, false));
  const int kept = f.record.WaxupShrinkedId;
  const std::set<int> before = DocumentIds(f);

  const int waxupId = f.record.GetWaxupShrink()->WaxupId;
  f.record.GetWaxupShrink()->WaxupId = -1;  // the merged waxup it shrinks is gone
  f.record.NextStep(0);
  EXPECT_EQ(f.record.GetWizardStep(), 5);
  EXPECT_EQ(DocumentIds(f), before);
  ASSERT_EQ(f.messages.texts.size(), 1u);
  EXPECT_EQ(f.messages.texts[0], "The shrunk waxup could not be stitched onto the crown bottoms.");

  f.record.GetWaxupShrink()->WaxupId = waxupId;
  f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 6);
  EXPECT_EQ(DocumentIds(f).count(kept), 0u) << "the kept stitch went first";
  EXPECT_EQ(DocumentIds(f).size(), before.size());
}

TEST(CrownBridgeWaxupSteps, TheRecordKeepsItsShrinkAndTheImportedWaxup) {
  MergedFixture f;
  f.record.SaveInitialWaxup();
  EXPECT_EQ(f.record.InitialWaxupMesh->GetNumberOfPoints(), f.waxup->GetMesh()->GetNumberOfPoints());
  f.record.NextStep(1);
  f.Shrink();
  f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 6);
  const xWaxupShrink& shrink = *f.record.GetWaxupShrink();

  QTemporaryDir dir;
  const SavedRecord saved = SaveRecord(f.record, dir.path());
  QFile file(dir.path() + "/waxup.xml");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(saved.xml);
  file.close();
  EXPECT_EQ(QProcess::execute("xmllint", {"--noout", file.fileName()}), 0);
  xCrownBridgeWaxupReconstruction loaded;
  ASSERT_TRUE(LoadRecord(saved, dir.path(), loaded));
  EXPECT_EQ(loaded.GetWizardStep(), 6);
  ASSERT_NE(loaded.GetWaxupShrink(), nullptr);
  const xWaxupShrink& back = *loaded.GetWaxupShrink();
  EXPECT_EQ(back.WaxupId, shrink.WaxupId);
  EXPECT_EQ(back.ShrinkedId, shrink.ShrinkedId);
  EXPECT_FLOAT_EQ(back.ShrinkValue, 0.4f);
  EXPECT_EQ(back.GetBottoms().size(), 2u) << "handed the bottoms again";
  EXPECT_EQ(loaded.InitialWaxupMesh->GetNumberOfPoints(), f.record.InitialWaxupMesh->GetNumberOfPoints());
  EXPECT_EQ(loaded.InitialWaxupMesh->GetNumberOfPolys(), f.record.InitialWaxupMesh->GetNumberOfPolys());
  EXPECT_EQ(SaveRecord(loaded, dir.path()).xml, saved.xml) << "written again byte for byte";

  // Back to the modelation: the shrink goes, and a record without one reads back without one.
  f.record.PreviousStep();
  f.record.PreviousStep();
  ASSERT_EQ(f.record.GetWizardStep(), 3);
  xCrownBridgeWaxupReconstruction plain;
  ASSERT_TRUE(LoadRecord(SaveRecord(f.record, dir.path()), dir.path(), plain));
  EXPECT_EQ(plain.GetWaxupShrink(), nullptr);

  // The imported waxup gets its kept mesh back.
  const vtkIdType points = f.waxup->GetMesh()->GetNumberOfPoints();
  vtkNew<vtkPolyData> empty;
  f.waxup->SetMesh(empty, false);
  f.record.RestoreInitialWaxup();
  EXPECT_EQ(f.waxup->GetMesh()->GetNumberOfPoints(), points);
  EXPECT_EQ(f.record.InitialWaxupMesh->GetNumberOfPoints(), 0);
}

TEST(CrownBridgeWaxupSteps, AReopenedShrinkGoesBackToItsShrunkWaxupAndOnAgain) {
  MergedFixture f;
  f.record.NextStep(1);
  f.Shrink();
  // A sculpt stroke's stand-in on the shrunk waxup: the reopened project must give it back.
  vtkPolyData* work = f.record.GetWaxupShrink()->GetWorkMesh()->GetMesh();
  double p[3];
  work->GetPoint(0, p);
  p[2] += 0.25;
  work->GetPoints()->SetPoint(0, p);
  work->Modified();
  const vtkIdType points = work->GetNumberOfPoints();
  f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 6);

  QTemporaryDir dir;
  const SavedRecord saved = SaveRecord(f.record, dir.path());
  xCrownBridgeWaxupReconstruction loaded;
  ASSERT_TRUE(LoadRecord(saved, dir.path(), loaded));
  ASSERT_EQ(loaded.GetWizardStep(), 6);
  loaded.PreviousStep();
  ASSERT_EQ(loaded.GetWizardStep(), 5);
  ASSERT_TRUE(loaded.AreCrownShrinksDefined());
  vtkPolyData* back = loaded.GetWaxupShrink()->GetWorkMesh()->GetMesh();
  ASSERT_EQ(back->GetNumberOfPoints(), points);
  double q[3];
  back->GetPoint(0, q);
  EXPECT_NEAR(q[2], p[2], 1e-6) << "the shrunk waxup as it was sculpted";
  QString message;
  EXPECT_TRUE(loaded.CanGoNext(message, 0)) << message.toStdString();
  loaded.NextStep(0);
  ASSERT_EQ(loaded.GetWizardStep(), 6);
  xMeshLabel* result = f.Find(loaded.WaxupShrinkedId);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->GetKind(), 8);
  EXPECT_EQ(loaded.GetWaxupShrink()->ShrinkedId, loaded.WaxupShrinkedId);
  EXPECT_TRUE(f.messages.texts.empty());

  // A project written before the shrunk waxup was kept still reads; its shrink is made afresh.
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(saved.xml));
  QDomElement shrink = doc.elementsByTagName("WaxupShrink").at(0).toElement();
  ASSERT_FALSE(shrink.removeChild(shrink.firstChildElement("MeshLabel")).isNull());
  xCrownBridgeWaxupReconstruction older;
  ASSERT_TRUE(LoadRecord({doc.toByteArray(), saved.data}, dir.path(), older));
  older.PreviousStep();
  ASSERT_EQ(older.GetWizardStep(), 5);
  EXPECT_FALSE(older.CanGoNext(message, 0));
  EXPECT_EQ(message, "Shrunk waxup has to be defined first.");
}

TEST(CrownBridgeWaxupSteps, TheToolsAndTheObjectTreeGetWhatTheStepShows) {
  MergedFixture f;
  f.record.NextStep(1);
  f.Shrink();
  f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 6);
  xMeshLabel* result = f.Find(f.record.WaxupShrinkedId);
  xMeshLabel* merged = f.Find(f.record.WaxupMergedId);
  // Step 6 shows the result alone over the model; the merged waxup and the bottoms are hidden.
  EXPECT_TRUE(result->IsVisible());
  EXPECT_FALSE(merged->IsVisible());
  EXPECT_TRUE(f.model->IsVisible());
  EXPECT_FALSE(f.antagonist->IsVisible());
  EXPECT_FALSE(f.waxup->IsVisible());
  for (const auto& entry : f.record.CrownBottoms) EXPECT_FALSE(f.Find(entry.second->CreatedId)->IsVisible());
  xReconstruction::ObjectList crowns;
  f.record.GetCrownMeshes(crowns, 1);
  EXPECT_EQ(crowns, xReconstruction::ObjectList{result});

  // The milling direction is set on the result, the bottoms' directions on their labels, the
  // abutments' on the minimal-thickness objects.
  f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 14);
  EXPECT_EQ(f.record.GetInsertDirectionObjects(), xReconstruction::ObjectList{result});
  f.record.SetWizardStep(9);
  xReconstruction::ObjectList thickness;
  for (const auto& entry : f.record.CrownBottoms) thickness.push_back(f.Find(entry.second->MinimalThicknessId));
  EXPECT_EQ(f.record.GetInsertDirectionObjects(), thickness);
  f.record.SetWizardStep(1);
  xReconstruction::ObjectList labels;
  for (xMeshLabel* label : f.record.GetBottomLabels()) labels.push_back(label);
  EXPECT_EQ(f.record.GetInsertDirectionObjects(), labels);
  f.record.SetWizardStep(3);
  EXPECT_TRUE(f.record.GetInsertDirectionObjects().empty());

  // The emergence margins are drawn on the gingiva once one is imported.
  f.record.SetWizardStep(7);
  EXPECT_EQ(f.record.GetActiveAreaType(), 0);
  f.record.AddObjectId(f.Add("Gingiva", 15, shrinkfixture::Gum())->GetId());
  EXPECT_EQ(f.record.GetActiveAreaType(), 15);
  f.record.SetWizardStep(12);
  EXPECT_EQ(f.record.GetActiveAreaType(), 0) << "step 12 is the milling subtraction here";

  const auto groups = f.record.GetObjectGroups();
  std::vector<std::string> names;
  for (const auto& group : groups) names.push_back(group.name.toStdString());
  EXPECT_EQ(names, (std::vector<std::string>{"Imported", "14", "16", "Created"}));
  EXPECT_EQ(groups[1].objects.size(), 2u) << "the bottom and its minimal thickness";
  EXPECT_EQ(groups[3].objects.size(), 2u) << "the merged waxup and the result";
}

// The emergence path and the milling steps: each row from a step, with or without every tooth's
// emergence line, to where Next or Back leads, Back deleting exactly the objects of its step.
TEST(CrownBridgeWaxupSteps, TheEmergenceAndMillingRowsLeadToTheirSteps) {
  struct Row {
    bool next;
    int from, option;
    bool line1;
    int to;
    const char* deleted;  // "bottom", "abutment" or "" (none)
  };
  const Row rows[] = {
      {true, 1, 0, false, 2, ""},    {true, 7, 1, false, 9, ""},    {true, 7, 0, true, 8, ""},
      {true, 8, 0, false, 9, ""},    {true, 10, 0, false, 11, ""},  {true, 4, 0, false, 14, ""},
      {true, 6, 0, false, 14, ""},   {true, 14, 0, false, 12, ""},  {true, 12, 0, false, 13, ""},
      {false, 2, 0, false, 1, "bottom"}, {false, 7, 0, false, 2, "bottom"}, {false, 8, 0, false, 7, ""},
      {false, 9, 0, true, 8, ""},    {false, 9, 0, false, 7, ""},   {false, 10, 0, false, 9, ""},
      {false, 11, 0, false, 10, "abutment"}, {false, 12, 0, false, 14, ""}, {false, 13, 0, false, 12, ""},
      {false, 14, 0, false, 4, ""},  {false, 15, 0, false, 6, ""},  {false, 0, 0, false, 0, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << (row.next ? "next from " : "back from ") << row.from);
    Fixture f;
    Messages messages;
    f.runtime.document->AddObject(std::make_shared<xMeshLabel>("Zero", 5, 0, shrinkfixture::Ball(40, 0, 1), false), false);
    std::map<std::string, std::set<int>> roles;
    for (const auto& entry : f.record.CrownBottoms) {
      roles["bottom"].insert(entry.second->CreatedId);
      roles["bottom"].insert(entry.second->MinimalThicknessId);
    }
    auto abutment = std::make_unique<xAbutmentTelescopic>();
    abutment->SetObjectId(f.Add("Abutment", 27, shrinkfixture::Ball(0, 0, 1))->GetId());
    roles["abutment"] = {abutment->GetObjectId()};
    f.record.Abutments[0] = std::move(abutment);
    if (row.line1)
      for (const auto& tooth : f.record.GetTeeth()) tooth->GetMarginLine(1)->AddMarginMeshPoint({0.f, 0.f, 0.f});
    f.record.SetWizardStep(row.from);
    const std::set<int> before = DocumentIds(f);
    if (row.next)
      f.record.NextStep(row.option);
    else
      f.record.PreviousStep();
    EXPECT_EQ(f.record.GetWizardStep(), row.to);
    std::set<int> gone;
    for (int id : before)
      if (!DocumentIds(f).count(id)) gone.insert(id);
    if (!row.next) {
      EXPECT_EQ(gone, roles[row.deleted]);
    }
    EXPECT_NE(f.Find(0), nullptr) << "object 0 stays";
  }
}

TEST(CrownBridgeWaxupSteps, AMinimalThicknessTheStitchCannotAddIsToldByTooth) {
  MergedFixture f;
  // Tooth 16's minimal-thickness object lies under its stump, in the cavity, where it bounds no
  // layer of the crown.
  vtkSmartPointer<vtkPolyData> under = shrinkfixture::FrustumStump(waxupfixture::kToothX[1], 3.2, 2.2, 4.2, 48);
  for (vtkIdType i = 0; i < under->GetNumberOfPoints(); ++i) {
    double p[3];
    under->GetPoint(i, p);
    under->GetPoints()->SetPoint(i, p[0], p[1], p[2] - 10.0);
  }
  f.Find(f.record.CrownBottoms[waxupfixture::kTeeth[1]]->MinimalThicknessId)->SetMesh(under, true);
  ASSERT_TRUE(f.record.StitchWaxup(true, false, true, false));
  EXPECT_NE(f.Find(f.record.WaxupShrinkedId), nullptr) << "the stitched waxup stands without that thickness";
  ASSERT_EQ(f.messages.texts.size(), 1u);
  EXPECT_TRUE(f.messages.texts[0].startsWith("The minimal thickness could not be added")) << f.messages.texts[0].toStdString();
  EXPECT_TRUE(f.messages.texts[0].contains("\n16: ")) << f.messages.texts[0].toStdString();
  EXPECT_FALSE(f.messages.texts[0].contains("\n14: ")) << "tooth 14's thickness was added";
}

// Pieces ending 1.5 above the margins, their crowns' lower edges then pulled 0.4 into the stumps,
// leave stitched crowns crossing themselves where they meet the stumps, which the repair cannot free:
// with 32 points round stitched as they are, with 24 shrunk first.  The crowns are kept, and the
// user learns which they are and what to do; the others (48 round as they are, 32 shrunk)
// stitch without a word.
TEST(CrownBridgeWaxupSteps, AStitchedCrownThatCrossesItselfIsToldByTooth) {
  struct Case {
    const char* name;
    int around;
    bool shrunk;
    bool crossing;
  };
  for (const Case& c : {Case{"sound", 48, false, false}, Case{"crossing", 32, false, true},
                        Case{"sound, shrunk", 32, true, false}, Case{"crossing, shrunk", 24, true, true}}) {
    SCOPED_TRACE(c.name);
    MergedFixture f;
    creasedstumpwaxup::MergeCoarsePiecesOverCreasedStumps(f, *f.waxup, c.around, 1.5, c.crossing ? 0.4 : 0.0);
    if (HasFailure()) return;
    if (c.shrunk) {
      f.record.CreateWaxupShrink();
      f.Shrink();
      QString message;
      ASSERT_TRUE(f.record.CreateWaxupShrinkResult(message)) << message.toStdString();
    } else {
      ASSERT_TRUE(f.record.StitchWaxup(false, false, true, false));
    }
    EXPECT_NE(f.Find(f.record.WaxupShrinkedId), nullptr) << "the stitched crown is kept";
    if (!c.crossing) {
      EXPECT_TRUE(f.messages.texts.empty());
      continue;
    }
    ASSERT_EQ(f.messages.texts.size(), 1u);
    const QString& text = f.messages.texts[0];
    EXPECT_TRUE(text.startsWith("The stitched crown of ")) << text.toStdString();
    for (const int id : {0, 1}) {
      const xToothInfo* tooth = f.record.FindToothById(id);
      ASSERT_NE(tooth, nullptr);
      EXPECT_TRUE(text.contains(tooth->GetFDIName())) << text.toStdString();
    }
    EXPECT_TRUE(text.contains("merge again")) << text.toStdString();
  }
}

// A minimal-thickness layer clear of the crown (a closed body above it) makes a union in two
// pieces: the crown goes on without it, and the user is told so for that tooth.
TEST(CrownBridgeWaxupSteps, AMinimalThicknessLayerThatMissesTheCrownIsToldByTooth) {
  MergedFixture f;
  f.Find(f.record.CrownBottoms[waxupfixture::kTeeth[1]]->MinimalThicknessId)
      ->SetMesh(shrinkfixture::Ball(waxupfixture::kToothX[1], 30, 2), true);
  ASSERT_TRUE(f.record.StitchWaxup(true, false, true, false));
  ASSERT_EQ(f.messages.texts.size(), 1u);
  EXPECT_TRUE(f.messages.texts[0].contains("\n16: The minimal-thickness layer does not meet the crown."))
      << f.messages.texts[0].toStdString();
  EXPECT_FALSE(f.messages.texts[0].contains("\n14: ")) << "tooth 14's thickness was added";
}

// Two separate crowns over 14 and 16 fill a run of three teeth (15 between them), so the merge makes
// one surface of the whole waxup and keeps its largest piece: the tooth that loses its crown is
// named, at the merge and again at the stitch, which cannot join that bottom.
TEST(CrownBridgeWaxupSteps, ACrownTheMergeDropsIsToldByTooth) {
  Fixture f;
  f.waxup->SetMesh(waxupfixture::Balls(), false);
  Messages messages;
  f.record.SetWizardStep(3);
  ASSERT_TRUE(f.record.MergeCrowns(0.8f));
  ASSERT_EQ(messages.texts.size(), 1u);
  const QString merge = messages.texts[0];
  EXPECT_TRUE(merge.contains("1 piece(s) of the waxup were dropped")) << merge.toStdString();
  const bool lost14 = merge.contains("\n14: "), lost16 = merge.contains("\n16: ");
  EXPECT_NE(lost14, lost16) << "exactly the dropped crown's tooth: " << merge.toStdString();
  ASSERT_TRUE(f.record.StitchWaxup(false, false, true, false));
  ASSERT_EQ(messages.texts.size(), 2u);
  const QString stitch = messages.texts[1];
  EXPECT_TRUE(stitch.contains(lost14 ? "\n14: " : "\n16: ")) << stitch.toStdString();
  EXPECT_FALSE(stitch.contains("dropped")) << "the stitch dropped nothing itself";

  // The two crowns of one closed waxup reach both bottoms: nothing to tell.
  Fixture whole;
  Messages quiet;
  whole.record.SetWizardStep(3);
  ASSERT_TRUE(whole.record.MergeCrowns(0.8f));
  ASSERT_TRUE(whole.record.StitchWaxup(false, false, true, false));
  EXPECT_TRUE(quiet.texts.empty()) << quiet.texts.front().toStdString();
}

namespace {

// The waxup whose crown bottoms count as made, so that the bottoms' page can be left.
struct BottomsMade : xCrownBridgeWaxupReconstruction {
  BottomsMade() : xCrownBridgeWaxupReconstruction("Waxup", "{lib}", 6) {}
  bool AreCrownBottomsDone() override { return true; }
};

}  // namespace

// The crown bottoms' page chooses the path: Next to "Modelation", the telescopic abutment's branch
// to the emergence margins.
TEST(CrownBridgeWaxupSteps, TheCrownBottomsLeadToTheModelationOrTheEmergencePath) {
  for (const auto& [branch, to] : std::vector<std::pair<int, int>>{{0, 3}, {1, 7}}) {
    SCOPED_TRACE(branch);
    QApplication* app = vltest::App();
    (void)app;
    CADRuntimeFixture runtime;
    runtime.document->ask = [](const QString&, const QString&, const bool&) { return QMessageBox::Yes; };
    BottomsMade record;
    waxupfixture::Arch arch(*runtime.document, record);
    Messages messages;
    record.SetWizardStep(2);
    ASSERT_TRUE(record.CanProceedWithTelescopicAbutment());
    record.NextStep(branch);
    EXPECT_EQ(record.GetWizardStep(), to);
  }
}
