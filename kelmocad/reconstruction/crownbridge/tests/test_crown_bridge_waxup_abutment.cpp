// The waxup crowns on abutments (kind 9): the hand-over from the waxup bridge (one complete bottom
// per tooth on its dome abutment, the margin on the dome's rim, no crown id 0 for a tooth without
// a merged crown), the merge starting from the bridge's merged waxup, the step table both ways
// with its exact refusals, the overpress follow-up's step, and the record (xmllint, read back
// through the project's record registry, written again byte for byte).
#include "../../tests/RecordProjectIO.h"
#include "CreasedStumpWaxup.h"
#include "MeshFixtures.h"
#include "MessageSink.h"
#include "WaxupFixture.h"
#include "xCrownBridgeWaxupAbutmentReconstruction.h"
#include "xComputeContact.h"
#include "xContactPairs.h"
#include "xMarginLine.h"
#include "xOverpressWaxupReconstruction.h"
#include "xReconstructionProjectRecords.h"
#include "xSceneProjectRecords.h"
#include "xWaxupShrink.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <vtkNew.h>
#include <vtkPolyData.h>

#include <cmath>
#include <map>
#include <set>

namespace {

using Record = xCrownBridgeWaxupAbutmentReconstruction;

std::set<int> DocumentIds(const CADRuntimeFixture& runtime) {
  std::set<int> ids;
  for (const auto& object : runtime.document->GetObjects()) ids.insert(object->GetId());
  return ids;
}

using waxupfixture::Messages;

// The waxup crown fixture's arch under a kind 9 record, with the bridge's merged waxup (kind 67,
// the same body as the scanned one) among its objects, and an object 0 that is none of its own.
struct AbutmentFixture {
  QApplication* app = vltest::App();
  CADRuntimeFixture runtime;
  Messages messages;
  Record record{"Bridge", "{lib}", Record::kKind};
  waxupfixture::Arch arch{*runtime.document, record};
  std::shared_ptr<xMeshLabel> bridgeWaxup;

  AbutmentFixture() {
    runtime.document->ask = [](const QString&, const QString&, const bool&) { return QMessageBox::Yes; };
    bridgeWaxup = waxupfixture::AddLabel(*runtime.document, "Wax-up Merged", 67, waxupfixture::Bar());
    record.AddObjectId(bridgeWaxup->GetId());
    runtime.document->AddObject(std::make_shared<xMeshLabel>("Zero", 5, 0, shrinkfixture::Ball(40, 0, 1), false), false);
  }
  xMeshLabel* Find(int id) const { return dynamic_cast<xMeshLabel*>(runtime.document->FindObject(id)); }
  std::set<int> Ids() const { return DocumentIds(runtime); }
  void Shrink() {
    QString message;
    ASSERT_NE(record.GetWaxupShrink(), nullptr);
    ASSERT_TRUE(record.GetWaxupShrink()->CreateShrink(0.4f, 0.8f, 0.2f, message)) << message.toStdString();
  }
};

// At the modelation with the bridge's waxup merged onto the bottoms.
struct MergedFixture : AbutmentFixture {
  MergedFixture() {
    record.SetWizardStep(2);
    record.MergeCrowns(0.8f);
  }
};

}  // namespace

TEST(CrownBridgeWaxupAbutment, TheHandOverGivesEachAbutmentToothACompleteBottomOnItsRim) {
  QApplication* app = vltest::App();
  (void)app;
  CADRuntimeFixture runtime;
  xCrownBridgeWaxupReconstruction parent("Bridge", "{lib}", 3);
  xReconstructionRecord::Teeth teeth;
  for (const char* fdi : {"14", "15", "16"}) teeth.push_back(std::make_unique<xToothInfo>(QString(fdi), "{lib}", 0));
  parent.AddTeeth(std::move(teeth));
  parent.AddObjectId(7);
  parent.AddObjectId(8);
  // Tooth 0 has a merged crown, tooth 2 none (and no map entry); tooth 1's abutment is closed, so
  // it has no rim to follow.
  parent.CrownMergedId[0] = 12;
  const double centres[2][3] = {{0, 0, 0}, {20, 0, 0}};
  std::map<int, Record::AbutmentSite> sites;
  sites[0].mesh = vltest::DomeMesh(48, 16, 3.0, centres[0]);
  sites[2].mesh = vltest::DomeMesh(48, 16, 3.0, centres[1]);
  sites[2].direction = {0.0, 0.0, 2.0};
  sites[1].mesh = vltest::SphereMesh(16, 8, 2.0);
  // Tooth 2's abutment has a notch: where it met the abutment goes to the bottom's milling.
  sites[2].notchCurve = vtkSmartPointer<vtkPolyData>::New();
  sites[2].notchCurve->DeepCopy(vltest::DomeMesh(12, 2, 1.0, centres[1]));

  const std::unique_ptr<Record> child = Record::CreateFromParent(parent, sites, 9);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetType(), 9);
  EXPECT_EQ(child->GetName(), "Bridge");
  EXPECT_EQ(child->GetTeethLibraryGuid(), "{lib}");
  EXPECT_EQ(child->GetTeeth().size(), 3u);
  EXPECT_EQ(child->GetObjectIds(), (std::vector<std::int32_t>{7, 8, 9})) << "the parent's, then its merged waxup";
  ASSERT_EQ(child->CrownBottoms.size(), 2u) << "one bottom per tooth with an open abutment";
  EXPECT_TRUE(child->FindToothById(1)->GetMarginLine(0)->GetLinePoints().empty()) << "the closed one's tooth keeps its margin";
  for (int id = 0; id < 3; ++id)
    EXPECT_TRUE(parent.FindToothById(id)->GetMarginLine(0)->GetLinePoints().empty()) << "the parent's teeth stay as they were";
  EXPECT_TRUE(child->AreCrownBottomsDone()) << "complete: the crown bottoms step can go on";
  EXPECT_EQ(child->CrownBottoms.at(0)->CrownId, 12);
  EXPECT_EQ(child->CrownBottoms.at(2)->CrownId, -1) << "no merged crown: -1, never 0";
  EXPECT_EQ(child->CrownId, (std::map<int, int>{{0, 12}}));
  EXPECT_EQ(parent.CrownMergedId.count(2), 0u) << "nothing entered for the tooth without a crown";

  for (int i = 0; i < 2; ++i) {
    const int toothId = i == 0 ? 0 : 2;
    SCOPED_TRACE(toothId);
    // The margin on the child's copy of the tooth is the dome's rim: radius 3 in z = 0.
    {
      const std::vector<Vec3f> rim = child->FindToothById(toothId)->GetMarginLine(0)->GetLinePoints();
      ASSERT_GE(rim.size(), 40u);
      for (const Vec3f& p : rim) {
        EXPECT_NEAR(std::hypot(p[0] - centres[i][0], p[1] - centres[i][1]), 3.0, 1e-3);
        EXPECT_NEAR(p[2], 0.0, 1e-3);
      }
    }
    const xCrownBottom& bottom = *child->CrownBottoms.at(toothId);
    EXPECT_EQ(bottom.GetTooth(), child->FindToothById(toothId)) << "the bottom keeps the child's tooth";
    ASSERT_NE(bottom.GetBottomLabel(), nullptr);
    double direction[3];
    bottom.GetBottomLabel()->GetUndercutDir(direction);
    EXPECT_NEAR(direction[2], 1.0, 1e-9) << "the screw access's direction, normalised";
    EXPECT_EQ(bottom.GetExternalMillingPath()->GetNumberOfPoints(),
              toothId == 2 ? sites[2].notchCurve->GetNumberOfPoints() : 0)
        << "the notch's curve, only where there is a notch";
    const double* origin = bottom.GetBottomLabel()->GetUndercutOrigin();
    EXPECT_NEAR(origin[0], centres[i][0], 0.05);
    EXPECT_NEAR(origin[2], 0.0, 0.05);
  }

  // No sites: a child without bottoms, and no merged waxup id when there is none.
  const std::unique_ptr<Record> bare = Record::CreateFromParent(parent, {}, -1);
  EXPECT_TRUE(bare->CrownBottoms.empty());
  EXPECT_EQ(bare->GetObjectIds(), (std::vector<std::int32_t>{7, 8}));
  QString message;
  bare->SetWizardStep(1);
  EXPECT_FALSE(bare->CanGoNext(message, 0));
  EXPECT_EQ(message, "Crown bottoms have to be created first.");
}

TEST(CrownBridgeWaxupAbutment, TheMergeStartsFromTheBridgesMergedWaxup) {
  AbutmentFixture f;
  f.record.SetWizardStep(2);
  EXPECT_EQ(f.record.GetWaxupObject(), f.bridgeWaxup.get());
  // The scanned waxup plays no part: emptied, the merge still has the bridge's waxup.
  f.arch.waxup->SetMesh(vtkSmartPointer<vtkPolyData>::New(), false);
  ASSERT_TRUE(f.record.MergeCrowns(0.8f));
  xMeshLabel* merged = f.Find(f.record.WaxupMergedId);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->GetKind(), 67);
  EXPECT_NE(merged, f.bridgeWaxup.get());
  EXPECT_EQ(f.record.GetWaxupObject(), f.bridgeWaxup.get()) << "never its own merged waxup";
  f.record.AddObjectId(merged->GetId());
  EXPECT_EQ(f.record.GetWaxupObject(), f.bridgeWaxup.get()) << "not even among its objects";

  // Without the bridge's waxup there is nothing to merge.
  AbutmentFixture bare;
  bare.runtime.document->DeleteObject(bare.bridgeWaxup.get(), false);
  bare.record.SetWizardStep(2);
  EXPECT_EQ(bare.record.GetWaxupObject(), nullptr);
  EXPECT_FALSE(bare.record.MergeCrowns(0.8f));
  EXPECT_EQ(bare.record.WaxupMergedId, -1);
}

TEST(CrownBridgeWaxupAbutment, EachStepRefusesWithItsMessageOrGoesOn) {
  struct Row {
    int step;
    bool allowed;
    const char* message;
    bool final;
  };
  const Row rows[] = {
      {0, true, "", false},
      {1, false, "Crown bottoms have to be created first.", false},
      {2, false, "Waxup has to be merged first.", false},
      {3, true, "", false},
      {4, false, "Shrunk waxup has to be defined first.", false},
      {5, true, "", false},
      {6, true, "", false},
      {7, false, "", true},
      {8, true, "", false},
      {9, false, "", false},
      {10, false, "", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.step);
    AbutmentFixture f;
    f.record.SetWizardStep(row.step);
    QString message = "stale";
    EXPECT_EQ(f.record.CanGoNext(message, 0), row.allowed);
    EXPECT_EQ(message.toStdString(), row.message);
    EXPECT_EQ(f.record.IsFinalStep(), row.final);
    if (!row.allowed) {
      const std::set<int> before = f.Ids();
      f.record.NextStep(0);
      EXPECT_EQ(f.record.GetWizardStep(), row.step) << "refused";
      EXPECT_EQ(f.Ids(), before);
    }
  }
}

// Both paths from the modelation forward and back again: each move's step, the kinds of the
// objects it adds (forward) or takes (back), Back restoring exactly the objects before the matching
// Next, and object 0 never taken for an unset id.
TEST(CrownBridgeWaxupAbutment, TheStitchAndShrinkPathsRunForwardAndBackAgain) {
  MergedFixture f;
  ASSERT_NE(f.record.WaxupMergedId, -1);
  struct Move {
    bool next;
    int option;
    int step;
    std::multiset<int> kinds;
  };
  const std::vector<Move> path = {
      {true, 1, 4, {}},    // the shrink is made, no object yet
      {true, 0, 5, {8}},   // the shrunk waxup stitched onto the bottoms
      {true, 0, 8, {}},    {true, 0, 6, {}},   {true, 0, 7, {}},
      {false, 0, 6, {}},   {false, 0, 8, {}},
      {false, 0, 5, {}},   // the shrink path was taken
      {false, 0, 4, {8}},  {false, 0, 2, {}},
      {true, 0, 3, {8}},   // the stitch path, the minimal thickness asked (Yes)
      {true, 0, 8, {}},
      {false, 0, 3, {}},   // no shrink: back to the stitched waxup
      {false, 0, 2, {8}},
      {false, 0, 1, {3, 3, 4, 4, 67}},  // the merged waxup and the bottoms' objects go; the bottoms stay
  };
  std::vector<std::set<int>> seen{f.Ids()};
  for (size_t i = 0; i < path.size(); ++i) {
    SCOPED_TRACE(i);
    const Move& move = path[i];
    const std::set<int> before = f.Ids();
    std::map<int, int> kindOf;
    for (int id : before) kindOf[id] = f.Find(id) ? f.Find(id)->GetKind() : -1;
    if (move.next) {
      if (f.record.GetWizardStep() == 4) f.Shrink();
      f.record.NextStep(move.option);
    } else {
      f.record.PreviousStep();
    }
    ASSERT_EQ(f.record.GetWizardStep(), move.step);
    const std::set<int> after = f.Ids();
    std::multiset<int> kinds;
    if (move.next) {
      for (int id : after)
        if (!before.count(id)) kinds.insert(f.Find(id)->GetKind());
      seen.push_back(after);
    } else {
      for (int id : before)
        if (!after.count(id)) kinds.insert(kindOf[id]);
      seen.pop_back();
      if (!seen.empty()) {
        EXPECT_EQ(after, seen.back());
      }
    }
    EXPECT_EQ(kinds, move.kinds);
    EXPECT_NE(f.Find(0), nullptr) << "object 0 stays";
  }
  EXPECT_EQ(f.record.CrownBottoms.size(), 2u);
  EXPECT_EQ(f.record.WaxupMergedId, -1);
  EXPECT_TRUE(f.messages.texts.empty());
}

TEST(CrownBridgeWaxupAbutment, AStitchAnsweredNoStillStitchesAndBackFromEightFollowsThePath) {
  MergedFixture f;
  int asked = 0;
  f.runtime.document->ask = [&asked](const QString& text, const QString& title, const bool&) {
    ++asked;
    EXPECT_EQ(text, "Do you want to anticipate minimal thickness?");
    EXPECT_EQ(title, "Minimal thickness");
    return QMessageBox::No;
  };
  f.record.NextStep(0);
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(f.record.GetWizardStep(), 3);
  EXPECT_NE(f.Find(f.record.WaxupShrinkedId), nullptr);
  f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 8);
  EXPECT_EQ(f.record.GetInsertDirectionObjects(), xReconstruction::ObjectList{f.Find(f.record.WaxupShrinkedId)});
  f.record.PreviousStep();
  EXPECT_EQ(f.record.GetWizardStep(), 3);

  // A stitch that makes nothing stays on the modelation and says why.
  MergedFixture g;
  g.runtime.document->DeleteObject(g.Find(g.record.WaxupMergedId), false);
  const std::set<int> before = g.Ids();
  g.record.SetWizardStep(2);
  g.record.WaxupMergedId = -1;
  g.record.NextStep(0);
  EXPECT_EQ(g.record.GetWizardStep(), 2);
  EXPECT_EQ(g.Ids(), before);
}

TEST(CrownBridgeWaxupAbutment, TheOverpressFollowUpAnswersStepNineUntilBackRemovesIt) {
  MergedFixture f;
  f.record.NextStep(1);
  f.Shrink();
  f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 5);
  EXPECT_TRUE(f.record.CanProceedWithOverpress());
  EXPECT_TRUE(f.record.CanFinishWork());
  const std::set<int> before = f.Ids();
  f.record.NextStep(1);
  ASSERT_EQ(f.record.GetWizardStep(), 9);
  ASSERT_NE(f.record.OverpressWaxup, nullptr);
  EXPECT_EQ(f.record.OverpressWaxup->GetWizardStep(), 0);
  // The follow-up answers: its own step and precondition, not step 9's refusal.
  QString message, childMessage;
  EXPECT_EQ(f.record.CanGoNext(message, 0), f.record.OverpressWaxup->CanGoNext(childMessage, 0));
  EXPECT_EQ(message, childMessage);
  EXPECT_EQ(f.record.IsFinalStep(), f.record.OverpressWaxup->IsFinalStep());
  EXPECT_FALSE(f.record.CanFinishWork());
  const auto groups = f.record.GetObjectGroups();
  EXPECT_GT(groups.size(), 3u) << "the follow-up's groups follow the record's";
  // Back from the follow-up's first step removes it and returns to the freeform of the shrink.
  f.record.PreviousStep();
  EXPECT_EQ(f.record.GetWizardStep(), 5);
  EXPECT_EQ(f.record.OverpressWaxup, nullptr);
  for (int id : before) EXPECT_TRUE(f.Ids().count(id)) << id << " is still there";
}

TEST(CrownBridgeWaxupAbutment, TheToolsTheContactsAndTheObjectTreeGetWhatTheStepShows) {
  AbutmentFixture f;
  xMeshLabel* antagonist = f.arch.antagonist.get();
  // Before the merge: per-tooth groups of the bottoms' meshes, no "Created - C & B", no "Imported".
  auto names = [&f] {
    std::vector<std::string> list;
    for (const auto& group : f.record.GetObjectGroups()) list.push_back(group.name.toStdString());
    return list;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"14 - C & B", "16 - C & B"}));
  f.record.CrownBottoms.at(1)->CreatedId = -1;
  f.record.CrownBottoms.at(1)->MinimalThicknessId = -1;
  EXPECT_EQ(names(), (std::vector<std::string>{"14 - C & B"})) << "a bottom without meshes is left out";
  f.record.SetWizardStep(2);
  EXPECT_FALSE(f.record.CanProceedWithShrink()) << "nothing to shrink before the merge";

  MergedFixture m;
  xMeshLabel* merged = m.Find(m.record.WaxupMergedId);
  EXPECT_EQ(m.record.GetFreeformObjects(), xReconstruction::ObjectList{merged});
  auto pairs = m.record.GetContactPairs();
  ASSERT_EQ(pairs->GetKeys().size(), 1u);
  EXPECT_EQ(pairs->GetKeys()[0].second, merged);
  EXPECT_TRUE(m.record.ShowsMergePanel());
  EXPECT_TRUE(m.record.CanProceedWithShrink());
  m.record.UpdateDisplay(0, -1);
  EXPECT_TRUE(merged->IsVisible());
  EXPECT_TRUE(m.arch.antagonist->IsVisible());
  EXPECT_FALSE(m.arch.waxup->IsVisible()) << "the scanned waxup stays hidden";
  m.record.NextStep(0);
  ASSERT_EQ(m.record.GetWizardStep(), 3);
  xMeshLabel* stitched = m.Find(m.record.WaxupShrinkedId);
  EXPECT_EQ(m.record.GetFreeformObjects(), xReconstruction::ObjectList{stitched});
  EXPECT_TRUE(stitched->IsVisible());
  EXPECT_FALSE(merged->IsVisible());
  EXPECT_FALSE(m.arch.antagonist->IsVisible());
  for (const auto& entry : m.record.CrownBottoms) EXPECT_FALSE(m.Find(entry.second->CreatedId)->IsVisible());
  const auto groups = m.record.GetObjectGroups();
  ASSERT_FALSE(groups.empty());
  EXPECT_EQ(groups.back().name, "Created - C & B");
  EXPECT_EQ(groups.back().objects.size(), 2u) << "the merged and the stitched waxup";
  m.record.SetWizardStep(0);
  xReconstruction::ObjectList labels;
  for (xMeshLabel* label : m.record.GetBottomLabels()) labels.push_back(label);
  EXPECT_EQ(m.record.GetInsertDirectionObjects(), labels);
  EXPECT_TRUE(m.record.IsInsertDirectionStep());
  m.record.SetWizardStep(6);
  EXPECT_TRUE(m.record.GetContactPairs()->IsEmpty());
  EXPECT_TRUE(m.record.GetInsertDirectionObjects().empty());
  (void)antagonist;
}

// Each step's row of the visibility table, and contacts computed at the modelation alone.  The
// display hides every object before a row shows its own, so what a row leaves unchanged keeps
// its opacity (0.7) and is hidden.
TEST(CrownBridgeWaxupAbutment, EachStepShowsItsObjectsAndComputesContactsAtTheModelationOnly) {
  MergedFixture f;
  f.runtime.document->SetComputeContact(std::make_unique<xComputeContact>(true));
  auto* contacts = dynamic_cast<xComputeContact*>(f.runtime.document->GetComputeContact());
  auto gingiva = waxupfixture::AddLabel(*f.runtime.document, "Gingiva", 15, shrinkfixture::Gum());
  f.record.AddObjectId(gingiva->GetId());
  xMeshLabel* merged = f.Find(f.record.WaxupMergedId);
  ASSERT_NE(merged, nullptr);
  struct Look {
    double opacity;
    bool shown;
  };
  struct Row {
    int step;
    Look antagonist, gingiva, merged, created, thickness;
    bool contacts;
  };
  constexpr Look kKept{0.7, false};
  const Row rows[] = {
      {0, {1, false}, {1, false}, kKept, kKept, kKept, false},
      {1, {1, false}, {1, false}, kKept, kKept, kKept, false},
      {2, {1, true}, {0.5, true}, {1, true}, {1, true}, {0.5, true}, true},
      {4, {1, false}, {0.5, true}, {0.5, true}, {1, true}, {0.5, true}, false},
      {3, {1, false}, {0.5, false}, {1, false}, {1, false}, {1, false}, false},
      {8, {1, false}, {0.5, false}, {1, false}, {1, false}, {1, false}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.step);
    std::vector<xMeshLabel*> kept{merged};
    for (const auto& entry : f.record.CrownBottoms) {
      kept.push_back(f.Find(entry.second->CreatedId));
      kept.push_back(f.Find(entry.second->MinimalThicknessId));
    }
    for (xMeshLabel* label : kept) {
      label->SetOpacity(kKept.opacity);
      label->SetVisible(true);
    }
    f.record.SetWizardStep(row.step);
    f.record.UpdateDisplay(0, -1);
    f.record.UpdateContacts();
    const auto Expect = [](const xMeshLabel* label, const Look& look, const char* what) {
      EXPECT_DOUBLE_EQ(label->GetOpacity(), look.opacity) << what;
      EXPECT_EQ(label->IsVisible(), look.shown) << what;
    };
    Expect(f.arch.antagonist.get(), row.antagonist, "antagonist");
    Expect(gingiva.get(), row.gingiva, "gingiva");
    Expect(merged, row.merged, "merged waxup");
    Expect(f.arch.model.get(), {1, true}, "model");
    Expect(f.arch.waxup.get(), {1, false}, "scanned waxup");
    for (const auto& entry : f.record.CrownBottoms) {
      Expect(f.Find(entry.second->CreatedId), row.created, "bottom");
      Expect(f.Find(entry.second->MinimalThicknessId), row.thickness, "minimal thickness");
    }
    EXPECT_EQ(contacts->IsEnabled(), row.contacts);
  }
  f.runtime.document->SetComputeContact(nullptr);
}

TEST(CrownBridgeWaxupAbutment, TheRecordHasItsOwnElementAndReadsBackByteForByte) {
  MergedFixture f;
  f.record.NextStep(1);
  f.Shrink();
  f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 5);

  QTemporaryDir dir;
  const SavedRecord saved = SaveRecord(f.record, dir.path());
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(saved.xml));
  EXPECT_EQ(doc.documentElement().firstChildElement().tagName(), "CrownBridgeWaxupAbutmentReconstruction");
  QFile file(dir.path() + "/abutment.xml");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(saved.xml);
  file.close();
  EXPECT_EQ(QProcess::execute("xmllint", {"--noout", file.fileName()}), 0);

  Record loaded;
  ASSERT_TRUE(LoadRecord(saved, dir.path(), loaded));
  EXPECT_EQ(loaded.GetType(), 9);
  EXPECT_EQ(loaded.GetWizardStep(), 5);
  EXPECT_EQ(loaded.WaxupMergedId, f.record.WaxupMergedId);
  EXPECT_EQ(loaded.WaxupShrinkedId, f.record.WaxupShrinkedId);
  ASSERT_NE(loaded.GetWaxupShrink(), nullptr);
  EXPECT_EQ(loaded.GetWaxupShrink()->GetBottoms().size(), 2u) << "handed the bottoms again";
  EXPECT_EQ(SaveRecord(loaded, dir.path()).xml, saved.xml) << "written again byte for byte";
}

// A project holding the record is written as well-formed XML and reopens with it, through the
// project's registry of record elements.
TEST(CrownBridgeWaxupAbutment, ASavedProjectPassesXmllintAndReopensWithTheRecord) {
  vltest::App();
  RegisterSceneProjectRecords();
  RegisterReconstructionProjectRecords();
  QTemporaryDir dir;
  {
    CADRuntimeFixture runtime;
    auto record = std::make_unique<Record>("Bridge", "{lib}", Record::kKind);
    waxupfixture::Arch arch(*runtime.document, *record);
    record->SetWizardStep(3);
    record->WaxupMergedId = arch.waxup->GetId();
    runtime.document->GetReconstructions().push_back(std::move(record));
    runtime.document->SetMode(3);
    ASSERT_TRUE(runtime.document->SaveProject(dir.path(), "case"));
  }
  {
    // The project's XML as the reader gets it, checked by xmllint.
    xLoadProject project(dir.path(), "case", 3);
    ASSERT_TRUE(project.ReadProjectFiles());
    QFile file(dir.filePath("project.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(project.GetProjectBytes());
    file.close();
    EXPECT_TRUE(project.GetProjectBytes().contains("<CrownBridgeWaxupAbutmentReconstruction"));
    EXPECT_EQ(QProcess::execute("xmllint", {"--noout", file.fileName()}), 0);
  }
  CADRuntimeFixture reloaded;
  reloaded.document->SetMode(3);
  ASSERT_TRUE(reloaded.document->LoadProject(dir.path(), "case"));
  ASSERT_EQ(reloaded.document->GetReconstructions().size(), 1u);
  auto* read = dynamic_cast<Record*>(reloaded.document->GetReconstructions()[0].get());
  ASSERT_NE(read, nullptr) << "read back as the waxup crowns on abutments";
  EXPECT_EQ(read->GetType(), 9);
  EXPECT_EQ(read->GetWizardStep(), 3);
  EXPECT_EQ(read->GetName(), "Bridge");
  EXPECT_EQ(read->CrownBottoms.size(), 2u);
  EXPECT_NE(read->WaxupMergedId, -1);
}

// The bridge's abutments handed over, then "Create Crown Bottoms" on the child's bottoms page: 36's
// dome takes its cement gap; 34's abutment is so low that all of it lies within the band without
// cement gap.  36's bottom is made, 34's is put back as the hand-over made it and the user is told
// which tooth failed and why, and Next goes on with both.
TEST(CrownBridgeWaxupAbutment, CreatingTheBottomsKeepsTheOneThatFailsSaysWhyAndNextGoesOn) {
  vltest::App();
  CADRuntimeFixture runtime;
  Messages messages;
  xCrownBridgeWaxupReconstruction parent("Bridge", "{lib}", 3);
  xReconstructionRecord::Teeth teeth;
  for (const char* fdi : {"36", "34"}) teeth.push_back(std::make_unique<xToothInfo>(QString(fdi), "{lib}", 0));
  parent.AddTeeth(std::move(teeth));
  const double centres[2][3] = {{0, 0, 0}, {20, 0, 0}};
  std::map<int, Record::AbutmentSite> sites;
  sites[0].mesh = vltest::DomeMesh(48, 16, 3.0, centres[0]);
  sites[1].mesh = vltest::DomeMesh(48, 16, 0.7, centres[1]);
  const std::unique_ptr<Record> child = Record::CreateFromParent(parent, sites, -1);
  ASSERT_EQ(child->CrownBottoms.size(), 2u);
  child->SetWizardStep(1);
  ASSERT_TRUE(child->AreCrownBottomsDone()) << "the hand-over's bottoms";
  const xCrownBottom& made = *child->CrownBottoms.at(0);
  const xCrownBottom& low = *child->CrownBottoms.at(1);
  vtkNew<vtkPolyData> handedOver;
  handedOver->DeepCopy(low.GetCrownBottomMesh());

  xCrownBottomParameters settings;
  settings.ApplyTool = false;
  child->PreprocessMeshes(settings);
  child->ApplyBottomParameters(settings);
  EXPECT_TRUE(made.IsBuilt());
  EXPECT_GT(made.GetClippedMeshBottom()->GetNumberOfPolys(), 0) << "36's bottom has its band without gap";
  EXPECT_TRUE(low.IsBuilt()) << "34 keeps the bottom it had";
  EXPECT_EQ(low.GetCrownBottomMesh()->GetNumberOfPolys(), handedOver->GetNumberOfPolys());
  EXPECT_EQ(low.GetCrownBottomMesh()->GetNumberOfPoints(), handedOver->GetNumberOfPoints());
  EXPECT_EQ(messages.texts,
            std::vector<QString>{"The crown bottom of tooth 34 could not be made: all of it lies within the No Cement "
                                 "Gap height of its margin. The tooth keeps the bottom it had."});

  QString message = "stale";
  EXPECT_TRUE(child->CanGoNext(message, 0)) << message.toStdString();
  child->NextStep(0);
  EXPECT_EQ(child->GetWizardStep(), 2);
  for (const auto& entry : child->CrownBottoms) {
    SCOPED_TRACE(entry.first);
    const auto* created = dynamic_cast<xMeshLabel*>(runtime.document->FindObject(entry.second->CreatedId));
    ASSERT_NE(created, nullptr) << "each tooth's bottom object is in the document";
    EXPECT_GT(created->GetMesh()->GetNumberOfPolys(), 0);
  }
}

// The bridge's waxup merged onto creased stumps by coarse pieces ending 1.5 above the margins, each
// crown's lower edge then pulled 0.4 into its stump, leaves crowns crossing themselves that the repair
// cannot free, whether the modelation step stitches it as it is (32 points round) or shrinks it
// first (24): the crowns are kept and both teeth are named to the user.
TEST(CrownBridgeWaxupAbutment, AStitchedCrownThatCrossesItselfIsToldByTooth) {
  struct Case {
    const char* name;
    int around;
    bool shrunk;
  };
  for (const Case& c : {Case{"as it is", 32, false}, Case{"shrunk", 24, true}}) {
    SCOPED_TRACE(c.name);
    MergedFixture f;
    f.runtime.document->ask = [](const QString&, const QString&, const bool&) { return QMessageBox::No; };
    creasedstumpwaxup::MergeCoarsePiecesOverCreasedStumps(f, *f.bridgeWaxup, c.around, 1.5, 0.4);
    if (HasFailure()) return;
    if (c.shrunk) {
      f.record.NextStep(1);
      f.Shrink();
    }
    f.record.NextStep(0);
    ASSERT_NE(f.Find(f.record.WaxupShrinkedId), nullptr) << "the stitched crown is kept";
    ASSERT_EQ(f.messages.texts.size(), 1u);
    const QString& text = f.messages.texts[0];
    EXPECT_TRUE(text.startsWith("The stitched crown of ")) << text.toStdString();
    for (const int id : {0, 1}) EXPECT_TRUE(text.contains(f.record.FindToothById(id)->GetFDIName())) << text.toStdString();
  }
}
