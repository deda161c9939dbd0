// Kind 8, the crowns on custom abutments: its fifteen steps over the crown-and-bridge chain (the
// step table forward and back, the refusals' exact messages, only a step's own objects deleted
// on the way back), its groups and its record in an element of its own.

#include "../../tests/RecordProjectIO.h"
#include "../../tests/ShrinkOpsFixture.h"
#include "xCrownBridgeAbutmentReconstruction.h"
#include "xLoadProject.h"
#include "xSaveProject.h"

#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace shrinkfixture;

// The arch of the crown-and-bridge fixture on a kind 8 record at its modelation (step 2).
struct AbutmentArch {
  // Members are built in this order and destroyed in reverse, so the application exists before the
  // runtime and its document, and the record goes away while both still stand.
  QApplication* app = vltest::App();
  CADRuntimeFixture runtime;
  xCrownBridgeAbutmentReconstruction record{"Abutment", "{lib}", 8};
  // The document's question callback reads this at the moment it is asked, so a test may change it
  // at any time before the step that asks.
  QMessageBox::StandardButton answer = QMessageBox::Yes;

  AbutmentArch() {
    // The callback holds a pointer to this object, so an arch has to stay where it was built: a
    // copy would still answer from the first one's field.
    runtime.document->ask = [this](const QString&, const QString&, const bool&) { return answer; };
    xReconstructionRecord::Teeth teeth;
    teeth.push_back(std::make_unique<xToothInfo>(QString("14"), "{lib}", 0));
    teeth.push_back(std::make_unique<xToothInfo>(QString("15"), "{lib}", 1));
    teeth.push_back(std::make_unique<xToothInfo>(QString("16"), "{lib}", 0));
    // The teeth have to be in the record before the loop below, which looks them up by id and uses
    // the result at once.
    record.AddTeeth(std::move(teeth));
    record.AddObjectId(Add("Model", 0, Gum()));
    // The order of these two calls matters: the visibility test picks the antagonist as the second
    // entry of the record's object ids.
    record.AddObjectId(Add("Antagonist", 1, Ball(10, 12, 4)));
    for (int tooth : {0, 2}) {
      auto bottom = std::make_shared<xCrownBottom>(record.FindToothById(tooth));
      const QString fdi = record.FindToothById(tooth)->GetFDIName();
      const double x = Fixture::kToothX[tooth];
      // Each result goes into the document first, and the bottom then keeps only its id. A test
      // can therefore see a result dropped in two places: the id set of the document and the id
      // turning to -1.
      bottom->CreatedId = Add(fdi, 3, FrustumStump(x, 3, 2, 4));
      bottom->MinimalThicknessId = Add(fdi, 4, FrustumStump(x, 3.2, 2.2, 4.2));
      // The merged crown encloses its stump (4 high, 2 wide at the top): one that passes through
      // its bottom is refused by the merge.
      bottom->MergedId = Add(fdi, 5, Dome(x, 5.0));
      // The same merged crown is known twice, through the bottom's MergedId and through the
      // record's map. Clearing the map alone is enough to make the modelation refuse to go on.
      record.CrownBottoms[tooth] = bottom;
      record.CrownMergedId[tooth] = bottom->MergedId;
    }
    // Tooth 1 has a merged crown but no crown bottom, so all three teeth count as merged while
    // loops over the bottoms visit just 0 and 2.
    record.CrownMergedId[1] = Add("15", 5, Ball(Fixture::kToothX[1], 3, 3));
    record.SetWizardStep(2);
  }
  // Puts a mesh into the document under the next free id and returns that id. The object is not
  // tied to the record: the caller has to store the id in the field that the step under test
  // reads.
  int Add(const QString& name, int kind, vtkPolyData* mesh) {
    auto label = std::make_shared<xMeshLabel>(name, kind, runtime.document->NextObjectId(), mesh, false);
    label->SetMaxilla(true);
    runtime.document->AddObject(label, false);
    return label->GetId();
  }
  // A snapshot of the ids, sorted by the set, so two of them compare equal whatever order the
  // document lists its objects in. An object deleted and made again under a new id still shows as
  // a difference.
  std::set<int> Ids() const {
    std::set<int> ids;
    for (const auto& object : runtime.document->GetObjects()) ids.insert(object->GetId());
    return ids;
  }
};

}  // namespace

TEST(CrownBridgeAbutment, ItsStepsStandForTheCrownBridgeSteps) {
  // The index is this record's step and the value is the crown-and-bridge step it stands for. The
  // values jump over 3 and over 12 to 16, so step 2 gives 4 and step 10 gives 17, and neither
  // direction is a fixed shift.
  const int expected[15] = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 17, 18, 19, 20, 21};
  for (int step = 0; step < 15; ++step) {
    EXPECT_EQ(xCrownBridgeAbutmentReconstruction::ToCrownBridgeStep(step), expected[step]);
    EXPECT_EQ(xCrownBridgeAbutmentReconstruction::FromCrownBridgeStep(expected[step]), step);
  }
  // Steps run from 0 to 14, so 15 is the first one past the end.
  EXPECT_EQ(xCrownBridgeAbutmentReconstruction::ToCrownBridgeStep(15), -1);
  EXPECT_EQ(xCrownBridgeAbutmentReconstruction::FromCrownBridgeStep(3), -1) << "no teeth placement here";
}

TEST(CrownBridgeAbutment, TheStepChecksRefuseWithTheirMessages) {
  struct Case {
    int step;
    bool goes;
    const char* message;
  };
  AbutmentArch a;  // no connectors: none is left to define
  // An empty message with a refusal marks a step that has nowhere to go: 8, 9 and 11, which are
  // also final steps, and 14, which is not. Step 6 is the one here that names something still to
  // be done.
  for (const Case& c : {Case{0, true, ""}, Case{3, true, ""}, Case{4, true, ""},
                        Case{5, true, ""}, Case{6, false, "Shrinked crowns have to be defined first."},
                        Case{7, true, ""}, Case{8, false, ""}, Case{9, false, ""},
                        Case{10, true, ""}, Case{11, false, ""}, Case{12, true, ""}, Case{13, true, ""},
                        Case{14, false, ""}}) {
    SCOPED_TRACE(c.step);
    a.record.SetWizardStep(c.step);
    // The starting text is not empty, so the rows that expect an empty message also prove that the
    // call clears it.
    QString message = "x";
    EXPECT_EQ(a.record.CanGoNext(message, 0), c.goes);
    EXPECT_EQ(message.toStdString(), c.message);
    EXPECT_EQ(a.record.GetWizardStep(), c.step) << "asking changes no step";
    EXPECT_EQ(a.record.IsFinalStep(), c.step == 8 || c.step == 9 || c.step == 11);
  }
  a.record.SetWizardStep(2);
  a.record.CrownMergedId.clear();
  QString message;
  EXPECT_FALSE(a.record.CanGoNext(message, 0));
  EXPECT_EQ(message, "Crowns have to be merged first.");
}

TEST(CrownBridgeAbutment, FromTheModelationForwardAndBackOnlyTheStepsObjectsGo) {
  struct Case {
    int option;
    int next;
  };
  for (const Case& c : {Case{0, 6}, Case{1, 4}, Case{2, 3}, Case{5, 2}}) {
    SCOPED_TRACE(c.option);
    AbutmentArch a;
    a.answer = QMessageBox::No;  // from the merge: No still merges, without the minimal thickness
    const std::set<int> before = a.Ids();
    a.record.NextStep(c.option);
    ASSERT_EQ(a.record.GetWizardStep(), c.next);
    // Option 5 leaves the record at step 2, and going back from there would lead to step 1, so
    // this case ends before the way back is tried.
    if (c.next == 2) {
      EXPECT_EQ(a.Ids(), before) << "an unknown option does nothing";
      continue;
    }
    if (c.next == 4) {
      EXPECT_FALSE(a.record.Connectors.empty()) << "the connectors are records, not objects";
    } else {
      EXPECT_GT(a.Ids().size(), before.size()) << "the step made its objects";
    }
    a.record.PreviousStep();
    EXPECT_TRUE(a.record.Connectors.empty());
    EXPECT_EQ(a.record.GetWizardStep(), 2);
    EXPECT_EQ(a.Ids(), before) << "only the step's own objects were deleted";
  }
  AbutmentArch a;
  a.record.PreviousStep();
  EXPECT_EQ(a.record.GetWizardStep(), 1) << "back from the modelation to the crown bottoms";
  for (int tooth : {0, 2}) EXPECT_EQ(a.record.CrownBottoms.at(tooth)->CreatedId, -1) << "the bottoms' results go";
  a.record.PreviousStep();
  EXPECT_EQ(a.record.GetWizardStep(), 0);
  a.record.PreviousStep();
  EXPECT_EQ(a.record.GetWizardStep(), 0);
}

TEST(CrownBridgeAbutment, GroupsAreNamedApartAndTheRecordHasItsOwnElement) {
  AbutmentArch a;
  QStringList names;
  for (const xObjectsGroup::Entry& group : a.record.GetObjectGroups()) names << group.name;
  EXPECT_EQ(names, (QStringList{"14 - C & B", "15 - C & B", "16 - C & B"}));
  // The id belongs to an object already in the document. Listing it as a merged bridge is enough
  // to add the group, which comes last.
  a.record.BridgeMergedIds.push_back(a.record.CrownMergedId.at(1));
  names.clear();
  for (const xObjectsGroup::Entry& group : a.record.GetObjectGroups()) names << group.name;
  EXPECT_EQ(names.last(), "Created - C & B");

  QTemporaryDir dir;
  const SavedRecord saved = SaveRecord(a.record, dir.path());
  EXPECT_TRUE(saved.xml.contains("<CrownBridgeAbutmentReconstruction")) << saved.xml.left(300).toStdString();
  // The two element names part right after "CrownBridge", so this search cannot match the abutment
  // element by accident.
  EXPECT_FALSE(saved.xml.contains("<CrownBridgeReconstruction"));
  QFile file(dir.path() + "/kind8.xml");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(saved.xml);
  // Closing flushes the text to disk before the other process reads it.
  file.close();
  // The result is the exit code of xmllint, or a negative number if it cannot be started, so the
  // test needs that tool on the path.
  EXPECT_EQ(QProcess::execute("xmllint", {"--noout", file.fileName()}), 0);
  xCrownBridgeAbutmentReconstruction read;
  ASSERT_TRUE(LoadRecord(saved, dir.path(), read));
  EXPECT_EQ(read.GetKind(), 8);
  EXPECT_EQ(read.GetWizardStep(), 2);
  EXPECT_EQ(read.CrownMergedId, a.record.CrownMergedId);
  EXPECT_EQ(read.BridgeMergedIds, a.record.BridgeMergedIds);
}

TEST(CrownBridgeAbutment, TheStepTableForwardGoesWhereItsStepsLead) {
  struct Case {
    int from;
    int option;
    int to;
  };
  // Transitions whose work needs nothing beyond the arch; a last step (8, 9, 11) and the
  // overpress step without its follow-up stay.
  for (const Case& c : {Case{0, 0, 1}, Case{3, 0, 12}, Case{5, 0, 12}, Case{10, 0, 11}, Case{12, 0, 10}, Case{13, 2, 12},
                        Case{8, 0, 8}, Case{9, 0, 9}, Case{11, 0, 11}, Case{14, 0, 14}}) {
    SCOPED_TRACE(testing::Message() << c.from << " option " << c.option);
    AbutmentArch a;
    const std::set<int> before = a.Ids();
    // The step is set directly, without the work of the steps before it, so each move starts from
    // the plain arch.
    a.record.SetWizardStep(c.from);
    a.record.NextStep(c.option);
    EXPECT_EQ(a.record.GetWizardStep(), c.to);
    // The move from 12 to 10 is the one row left out of the comparison of objects.
    if (c.to != 10) {
      EXPECT_EQ(a.Ids(), before) << "no object made or deleted";
    }
  }
}

TEST(CrownBridgeAbutment, TheStepTableBackDeletesOnlyTheStepsObjects) {
  struct Case {
    int from;
    int to;
    bool bridgeMerged;  // a merged bridge exists (else a unit bridge)
    bool deleted;       // the bridge is the step's own object
  };
  // Step 12 appears twice because its way back depends on the bridge: with a merged bridge it
  // returns to 3, with a unit bridge to 5. The bridge survives both ways.
  for (const Case& c : {Case{3, 2, true, true}, Case{5, 4, false, true}, Case{8, 7, false, true}, Case{13, 7, false, true},
                        Case{11, 10, false, false}, Case{12, 5, false, false}, Case{12, 3, true, false},
                        Case{10, 12, false, false}, Case{0, 0, false, false}}) {
    SCOPED_TRACE(c.from);
    AbutmentArch a;
    const int bridge = a.Add("Bridge", c.bridgeMerged ? 8 : 11, Ball(10, 3, 6));
    (c.bridgeMerged ? a.record.BridgeMergedIds : a.record.UnitBridgeIds).push_back(bridge);
    // Taken after the bridge is added, so a row that keeps the bridge expects it in the set and a
    // row that deletes it expects exactly that one id to be gone.
    std::set<int> expected = a.Ids();
    if (c.deleted) expected.erase(bridge);
    a.record.SetWizardStep(c.from);
    a.record.PreviousStep();
    EXPECT_EQ(a.record.GetWizardStep(), c.to);
    EXPECT_EQ(a.Ids(), expected);
  }
}

TEST(CrownBridgeAbutment, ThePanelsQuestionsAreAskedAtTheStepsTheyStandFor) {
  AbutmentArch a;
  for (int step = 0; step < 14; ++step) {
    SCOPED_TRACE(step);
    a.record.SetWizardStep(step);
    EXPECT_EQ(a.record.IsInsertDirectionStep(), step == 0);
    EXPECT_EQ(a.record.ShowUndercutPreview(), step == 0);
    EXPECT_EQ(a.record.ShowsMergePanel(), step == 2);
    EXPECT_EQ(a.record.CanProceedWithConnectors(), step == 2) << "three merged crowns";
    EXPECT_EQ(a.record.CanFinishWork(), step == 2 || step == 3 || step == 5 || step == 13);
    EXPECT_TRUE(a.record.ShowsPreservationIndex());
    EXPECT_FALSE(a.record.IsEmergencyProfileStep());
    EXPECT_EQ(a.record.GetWizardStep(), step) << "asking changes no step";
  }
  a.record.SetWizardStep(2);
  EXPECT_EQ(a.record.GetFreeformObjects().size(), 3u) << "the merged crowns";
  a.record.SetWizardStep(4);
  EXPECT_TRUE(a.record.GetFreeformObjects().empty());
}

TEST(CrownBridgeAbutment, EachStepShowsItsObjectsAndLeavesTheOthersAlone) {
  AbutmentArch a;
  const int bridge = a.Add("Bridge", 11, Ball(10, 3, 6));
  a.record.UnitBridgeIds.push_back(bridge);
  xVisualObject* antagonist = a.runtime.document->FindObject(a.record.GetObjectIds()[1]);
  xVisualObject* bottom = a.runtime.document->FindObject(a.record.CrownBottoms.at(0)->CreatedId);
  xVisualObject* merged = a.runtime.document->FindObject(a.record.CrownMergedId.at(1));
  xVisualObject* unit = a.runtime.document->FindObject(bridge);
  struct Row {
    int step;
    int antagonist, bottom, merged, unit;  // 1 shown, 0 hidden, -1 left as it was
  };
  for (const Row& r : {Row{0, 0, -1, -1, -1}, Row{2, 1, 1, 1, -1}, Row{3, 0, 0, 0, 1}, Row{4, 0, 0, 1, -1},
                       Row{6, 0, 1, 0, -1}, Row{7, 0, 0, 0, -1}, Row{8, 0, 0, 0, 1}, Row{10, 0, 0, 0, 1},
                       Row{13, 0, 0, 0, 1}, Row{14, -1, -1, -1, -1}}) {
    SCOPED_TRACE(r.step);
    // Both starting states are needed to tell "left as it was" from "set". At step 0 the bottom is
    // marked -1: a step that wrongly hid it would pass when starting hidden and fail when starting
    // shown.
    for (bool before : {false, true}) {
      for (xVisualObject* object : {antagonist, bottom, merged, unit}) object->SetVisible(before);
      // The step is passed in, and the record's own wizard step stays at the modelation
      // throughout.
      a.record.ApplyStepVisibility(r.step);
      const auto Expect = [before](xVisualObject* object, int want) {
        EXPECT_EQ(object->IsVisible(), want < 0 ? before : want == 1);
      };
      Expect(antagonist, r.antagonist);
      Expect(bottom, r.bottom);
      Expect(merged, r.merged);
      Expect(unit, r.unit);
    }
  }
}
