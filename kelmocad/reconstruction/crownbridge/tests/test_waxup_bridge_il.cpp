// The provisional's waxup bridge (kind 10): the hand-over from the provisional's spacer step to
// the bridge's first step and back, the step table with its exact refusals, both paths from the
// modelation forward and back (Back taking what Next made, the thickness question only on the
// stitch path), each step's visibility row and contacts, the object groups, and the record (read
// by python's XML, Base64 and struct readers, read back and written again byte for byte).
#include "../../tests/ILProvisionalJaw.h"
#include "../../tests/RecordProjectIO.h"
#include "CreasedStumpWaxup.h"
#include "WaxupFixture.h"
#include "xComputeContact.h"
#include "xContactPairs.h"
#include "xEmergencyProfile.h"
#include "xMarginLine.h"
#include "xReconstructionProjectRecords.h"
#include "xSceneProjectRecords.h"
#include "xWaxupBridgeILWithoutBarReconstruction.h"
#include "xWaxupShrink.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

using Record = xWaxupBridgeILWithoutBarReconstruction;

// The waxup fixture's arch (teeth 14 and 16 on their bottoms, model, antagonist, scanned waxup)
// under a kind 10 record; messages collected.
struct BridgeFixture {
  QApplication* app = vltest::App();
  CADRuntimeFixture runtime;
  ilprovisional_test::Messages messages;
  Record record{"IL", "{lib}", Record::kKind};
  waxupfixture::Arch arch{*runtime.document, record};
  int asked = 0;

  BridgeFixture() {
    runtime.document->ask = [this](const QString& text, const QString& title, const bool&) {
      ++asked;
      EXPECT_EQ(text, "Do you want to anticipate minimal thickness?");
      EXPECT_EQ(title, "Minimal thickness");
      return QMessageBox::Yes;
    };
  }
  xMeshLabel* Find(int id) const { return dynamic_cast<xMeshLabel*>(runtime.document->FindObject(id)); }
  std::set<int> Ids() const {
    std::set<int> ids;
    for (const auto& object : runtime.document->GetObjects()) ids.insert(object->GetId());
    return ids;
  }
  std::shared_ptr<xMeshLabel> Add(const QString& name, int kind) {
    auto label = waxupfixture::AddLabel(*runtime.document, name, kind, shrinkfixture::Ball(40, 0, 1));
    record.AddObjectId(label->GetId());
    return label;
  }
  void Shrink() {
    QString message;
    ASSERT_NE(record.GetWaxupShrink(), nullptr);
    ASSERT_TRUE(record.GetWaxupShrink()->CreateShrink(0.4f, 0.8f, 0.2f, message)) << message.toStdString();
  }
};

// At the modelation with the scanned waxup merged onto the bottoms.
struct MergedFixture : BridgeFixture {
  MergedFixture() {
    record.SetWizardStep(5);
    record.MergeCrowns(0.8f);
  }
};

}  // namespace

// Workflow 3 of the provisional: leaving the spacer step makes the bridge with everything handed
// over; the provisional's page then walks the bridge's steps, and going back from the bridge's
// first step takes the bridge and the spacer and screw-access objects away again.
TEST(WaxupBridgeIL, TheProvisionalHandsItsSpacerStepOverToTheBridgesFirstStep) {
  ilprovisional_test::Jaw jaw;
  xILProvisionalReconstruction& r = *jaw.r;
  jaw.Next(3);
  ASSERT_EQ(r.GetWizardStep(), 8);
  const std::set<int> atSpacers = jaw.Ids();
  jaw.Next();
  ASSERT_EQ(r.GetWizardStep(), 9);
  ASSERT_NE(r.WaxupBridge, nullptr);
  const Record& bridge = *r.WaxupBridge;
  EXPECT_EQ(bridge.GetType(), 10);
  EXPECT_EQ(bridge.GetName(), r.GetName());
  EXPECT_EQ(bridge.GetTeethLibraryGuid(), r.GetTeethLibraryGuid());
  EXPECT_EQ(bridge.GetWizardStep(), 0);
  EXPECT_EQ(bridge.GetTeeth().size(), r.GetTeeth().size());
  EXPECT_NE(bridge.GetTeeth().front().get(), r.GetTeeth().front().get()) << "copies of the teeth";
  EXPECT_EQ(bridge.CrownBottoms.size(), 3u);
  EXPECT_EQ(bridge.ScrewAccessIds, r.ScrewAccessIds);
  EXPECT_EQ(bridge.SpacersId, r.SpacersIds);
  EXPECT_EQ(bridge.SpacersId.size(), 3u);
  EXPECT_EQ(bridge.GetObjectIds(), r.GetObjectIds());
  // The provider answers with the provisional's current pillars.
  EXPECT_EQ(bridge.GetPillarsByTooth(), r.GetPillarsByTooth());
  EXPECT_EQ(bridge.GetPillars(), r.GetPillars());
  EXPECT_EQ(bridge.GetPillar(bridge.FindToothById(1)), r.Pillars.at(1).get());
  r.Pillars.erase(1);
  EXPECT_EQ(bridge.GetPillar(bridge.FindToothById(1)), nullptr) << "current, not a copy";

  // The provisional answers with the bridge: its title, its step, its refusals.
  EXPECT_TRUE(r.CanGoBack());
  EXPECT_FALSE(r.IsFinalStep());
  QString message;
  EXPECT_TRUE(r.CanGoNext(message, 0));
  r.NextStep(0);
  EXPECT_EQ(r.GetWizardStep(), 9);
  EXPECT_EQ(bridge.GetWizardStep(), 1);
  // The spacers show at the crown bottoms step, the screw accesses do not.
  r.UpdateDisplay(0, -1);
  for (const auto& entry : r.SpacersIds) EXPECT_TRUE(jaw.Label(entry.second)->IsVisible());
  for (const auto& entry : r.ScrewAccessIds) EXPECT_FALSE(jaw.Label(entry.second)->IsVisible());

  r.PreviousStep();
  EXPECT_EQ(bridge.GetWizardStep(), 0);
  EXPECT_EQ(r.GetWizardStep(), 9);
  r.PreviousStep();
  EXPECT_EQ(r.GetWizardStep(), 8);
  EXPECT_EQ(r.WaxupBridge, nullptr);
  EXPECT_EQ(jaw.Ids(), atSpacers) << "the bridge's step left nothing behind";
  EXPECT_TRUE(jaw.messages.texts.empty());
}

// A project saved inside the bridge's steps passes xmllint and reopens there, the bridge's maps
// back and its provider answering with the reopened provisional's pillars.
TEST(WaxupBridgeIL, AProjectSavedInTheBridgesStepsReopensThere) {
  RegisterSceneProjectRecords();
  RegisterReconstructionProjectRecords();
  QTemporaryDir dir;
  ilprovisional_test::Jaw jaw;
  xILProvisionalReconstruction& r = *jaw.r;
  jaw.runtime.document->SetMode(3);
  jaw.Next(3);
  jaw.Next();
  jaw.Next();
  ASSERT_NE(r.WaxupBridge, nullptr);
  ASSERT_EQ(r.WaxupBridge->GetWizardStep(), 1);
  const QString folder = dir.path() + "/bridge";
  ASSERT_TRUE(jaw.runtime.document->SaveProject(folder, "case"));
  EXPECT_EQ(QProcess::execute("xmllint", {"--noout", folder + "/case.vnpr"}), 0);
  {
    CADRuntimeFixture reloaded;
    reloaded.document->SetMode(3);
    ASSERT_TRUE(reloaded.document->LoadProject(folder, "case"));
    ASSERT_EQ(reloaded.document->GetReconstructions().size(), 1u);
    auto* read = dynamic_cast<xILProvisionalReconstruction*>(reloaded.document->GetReconstructions()[0].get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetWizardStep(), 9);
    ASSERT_NE(read->WaxupBridge, nullptr);
    EXPECT_EQ(read->WaxupBridge->GetWizardStep(), 1);
    EXPECT_EQ(read->WaxupBridge->SpacersId, r.SpacersIds);
    EXPECT_EQ(read->WaxupBridge->ScrewAccessIds, r.ScrewAccessIds);
    EXPECT_EQ(read->WaxupBridge->CrownBottoms.size(), r.WaxupBridge->CrownBottoms.size());
    EXPECT_EQ(read->WaxupBridge->GetPillarsByTooth(), read->GetPillarsByTooth());
    EXPECT_EQ(read->WaxupBridge->GetPillars().size(), 3u);
  }
  // The reopened runtime cleared the global slots when it went.
  *GetDocumentSlot() = jaw.runtime.document.get();
  *GetDocumentStateSlot() = jaw.runtime.state.get();
  *GetInputModeSlot() = jaw.runtime.mode.get();
}

TEST(WaxupBridgeIL, EachStepRefusesWithItsMessageOrGoesOn) {
  struct Row {
    int step;
    bool allowed;
    const char* message;
    bool final;
  };
  const Row rows[] = {
      {0, true, "", false},
      {1, false, "Crown bottoms have to be created first.", false},
      {2, false, "Emergency profiles have to be defined first.", false},
      {3, true, "", false},
      {4, true, "", false},
      {5, false, "Waxup has to be merged first.", false},
      {6, false, "", true},
      {7, false, "Shrinked waxup has to be defined first.", false},
      {8, false, "", true},
      {9, false, "", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.step);
    BridgeFixture f;
    f.record.SetWizardStep(row.step);
    QString message = "stale";
    EXPECT_EQ(f.record.CanGoNext(message, 0), row.allowed);
    EXPECT_EQ(message.toStdString(), row.message);
    EXPECT_EQ(f.record.IsFinalStep(), row.final);
    EXPECT_EQ(f.record.CanFinishWork(), row.final);
    EXPECT_EQ(f.record.CanGoBack(), row.step != 0);
    if (!row.allowed) {
      const std::set<int> before = f.Ids();
      f.record.NextStep(0);
      EXPECT_EQ(f.record.GetWizardStep(), row.step) << "refused";
      EXPECT_EQ(f.Ids(), before);
    }
  }
  // The emergence lines drawn, step 2 goes on; the modelation offers the merge and the shrink.
  BridgeFixture f;
  f.record.SetWizardStep(2);
  for (const auto& tooth : f.record.GetTeeth()) tooth->GetMarginLine(1)->SetMarginMeshPoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  QString message;
  EXPECT_TRUE(f.record.CanGoNext(message, 0));
  f.record.SetWizardStep(5);
  EXPECT_TRUE(f.record.ShowsMergePanel());
  EXPECT_TRUE(f.record.CanProceedWithShrink());
  EXPECT_FALSE(f.record.CanProceedWithAbutments());
  f.record.SetWizardStep(0);
  EXPECT_TRUE(f.record.IsInsertDirectionStep());
}

// What the first steps make and Back takes: the bottoms' objects (not the bottoms, the
// provisional's hand-over), the emergence lines, the scanned waxup's mesh, the area masks.
TEST(WaxupBridgeIL, BackFromTheFirstStepsTakesWhatTheyMade) {
  BridgeFixture f;
  const int created = f.record.CrownBottoms.at(0)->CreatedId;
  f.record.SetWizardStep(1);
  f.record.PreviousStep();
  EXPECT_EQ(f.record.GetWizardStep(), 0);
  EXPECT_EQ(f.Find(created), nullptr) << "the bottoms' objects go";
  EXPECT_EQ(f.record.CrownBottoms.size(), 2u) << "the bottoms stay";

  BridgeFixture g;
  for (const auto& tooth : g.record.GetTeeth()) tooth->GetMarginLine(1)->SetMarginMeshPoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  g.record.SetWizardStep(2);
  g.record.PreviousStep();
  EXPECT_EQ(g.record.GetWizardStep(), 1);
  for (const auto& tooth : g.record.GetTeeth()) EXPECT_FALSE(tooth->HasMarginMesh(1));

  // 3 -> 4 keeps the scanned waxup's mesh; 4 -> 3 gives it back.
  BridgeFixture h;
  h.record.SetWizardStep(3);
  const vtkIdType points = h.arch.waxup->GetMesh()->GetNumberOfPoints();
  h.record.NextStep(0);
  ASSERT_EQ(h.record.GetWizardStep(), 4);
  h.arch.waxup->SetMesh(shrinkfixture::Ball(0, 0, 1), false);
  h.record.NextStep(0);
  ASSERT_EQ(h.record.GetWizardStep(), 5);
  EXPECT_FALSE(h.record.AreaScalars.empty()) << "fresh area masks";
  h.record.PreviousStep();
  EXPECT_EQ(h.record.GetWizardStep(), 4);
  EXPECT_TRUE(h.record.AreaScalars.empty());
  h.record.PreviousStep();
  EXPECT_EQ(h.record.GetWizardStep(), 3);
  EXPECT_EQ(h.arch.waxup->GetMesh()->GetNumberOfPoints(), points) << "the edited waxup is undone";
}

// Both paths from the modelation: each move's step, the kinds of the objects it adds (forward)
// or takes (back), Back restoring exactly the objects before the matching Next; the question is
// asked each time the stitch path leaves step 5 and never on the shrink path.
TEST(WaxupBridgeIL, TheStitchAndShrinkPathsRunForwardAndBackAgain) {
  MergedFixture f;
  ASSERT_NE(f.record.WaxupMergedId, -1);
  struct Move {
    bool next;
    int option;
    int step;
    std::multiset<int> kinds;
    int asked;
  };
  const std::vector<Move> path = {
      {true, 0, 6, {8}, 1},   // the stitched waxup
      {true, 0, 6, {}, 1},    // a last step: nothing past it
      {false, 0, 5, {8}, 1},  {true, 0, 6, {8}, 2},  {false, 0, 5, {8}, 2},
      {true, 1, 7, {}, 2},    // the shrink, no object yet, no question
      {true, 0, 8, {8}, 2},   // the shrunk waxup stitched onto the bottoms
      {true, 0, 8, {}, 2},    {false, 0, 7, {8}, 2}, {false, 0, 5, {}, 2},
      {false, 0, 4, {67}, 2},  // the merged waxup goes
  };
  std::vector<std::set<int>> seen{f.Ids()};
  for (size_t i = 0; i < path.size(); ++i) {
    SCOPED_TRACE(i);
    const Move& move = path[i];
    const std::set<int> before = f.Ids();
    std::map<int, int> kindOf;
    for (int id : before) kindOf[id] = f.Find(id) ? f.Find(id)->GetKind() : -1;
    if (move.next) {
      if (f.record.GetWizardStep() == 7) f.Shrink();
      f.record.NextStep(move.option);
    } else {
      f.record.PreviousStep();
    }
    ASSERT_EQ(f.record.GetWizardStep(), move.step);
    EXPECT_EQ(f.asked, move.asked);
    const std::set<int> after = f.Ids();
    std::multiset<int> kinds;
    if (move.next) {
      for (int id : after)
        if (!before.count(id)) kinds.insert(f.Find(id)->GetKind());
      if (after != before) seen.push_back(after);
    } else {
      for (int id : before)
        if (!after.count(id)) kinds.insert(kindOf[id]);
      // The merge itself came before the path: going back past it has nothing to compare with.
      if (after != before && seen.size() > 1) {
        seen.pop_back();
        EXPECT_EQ(after, seen.back());
      }
    }
    EXPECT_EQ(kinds, move.kinds);
    if (move.step == 8) {
      ASSERT_NE(f.record.GetWaxupShrink(), nullptr);
      EXPECT_EQ(f.record.GetWaxupShrink()->ShrinkedId, f.record.WaxupShrinkedId);
    }
  }
  EXPECT_EQ(f.record.WaxupMergedId, -1);
  EXPECT_EQ(f.record.WaxupShrinkedId, -1);
  EXPECT_EQ(f.record.GetWaxupShrink(), nullptr);
  EXPECT_TRUE(f.messages.texts.empty()) << f.messages.texts.front().toStdString();
}

// Each step's visibility row as a table: "1s" opacity 1 shown, "5h" 0.5 hidden, "-" untouched
// (kept at 0.3 and hidden, as the display hides everything before a row).  Contacts are on at
// steps 3 and 5; pairs at 5 and 6 only; the tools get the step's objects.
TEST(WaxupBridgeIL, EachStepShowsItsRowAndComputesContactsAtThreeAndFive) {
  MergedFixture f;
  f.runtime.document->SetComputeContact(std::make_unique<xComputeContact>(true));
  auto* contacts = dynamic_cast<xComputeContact*>(f.runtime.document->GetComputeContact());
  auto gingiva = f.Add("Gingiva", 15);
  auto stitched = f.Add("Stitched", 8);
  f.record.WaxupShrinkedId = stitched->GetId();
  auto screw = f.Add("Screw access", 63);
  auto spacer = f.Add("Spacer", 50);
  f.record.SetScrewAccessIds({{0, screw->GetId()}});
  f.record.SetSpacersIds({{0, spacer->GetId()}});
  xMeshLabel* merged = f.Find(f.record.WaxupMergedId);
  ASSERT_NE(merged, nullptr);
  xCrownBottom& bottom = *f.record.CrownBottoms.at(0);
  auto profile = f.Add("Profile", 62);
  bottom.EmergencyProfile = std::make_shared<xEmergencyProfile>();
  bottom.EmergencyProfile->SetCreatedId(profile->GetId());
  struct Row {
    const char* what;
    xMeshLabel* label;
    const char* cells;  // steps 0-8
  };
  const Row rows[] = {
      {"antagonist", f.arch.antagonist.get(), "1h 1h 1h 1h 1h 1s 1h 1s 1h"},
      {"gingiva", gingiva.get(), "1h 1h 1s 5s 1h 5s 5h 5s 5h"},
      {"waxup", f.arch.waxup.get(), "1h 1h 1h 1h 1s 1h 1h 1h 1h"},
      {"model", f.arch.model.get(), "1s 1s 1s 1h 1h 1s 1s 1s 1s"},
      {"created", f.Find(bottom.CreatedId), "- - 1s 1s 1h 1s 1h 1s 1h"},
      {"thickness", f.Find(bottom.MinimalThicknessId), "- - 5s 5s 5h 5s 1h 5s 5h"},
      {"profile", profile.get(), "- - - - 1h 1s 1h 1s 1h"},
      {"merged", merged, "- - - - - 1s 1h 5s 1h"},
      {"stitched", stitched.get(), "- - - - - - 1s - 1s"},
      {"screw access", screw.get(), "1h 1h 1h 1h 1h 1h 1h 1h 1h"},
      {"spacer", spacer.get(), "1h 1s 1h 1h 1h 1h 1h 1h 1h"},
  };
  for (int step = 0; step <= 8; ++step) {
    SCOPED_TRACE(step);
    for (const Row& row : rows) row.label->SetOpacity(0.3);
    f.record.SetWizardStep(step);
    f.record.UpdateDisplay(0, -1);
    f.record.UpdateContacts();
    for (const Row& row : rows) {
      std::istringstream cells(row.cells);
      std::string cell;
      for (int i = 0; i <= step; ++i) cells >> cell;
      const bool untouched = cell == "-";
      EXPECT_DOUBLE_EQ(row.label->GetOpacity(), untouched ? 0.3 : cell[0] == '5' ? 0.5 : 1.0) << row.what;
      EXPECT_EQ(row.label->IsVisible(), !untouched && cell[1] == 's') << row.what;
    }
    EXPECT_EQ(contacts->IsEnabled(), step == 3 || step == 5);
    const auto pairs = f.record.GetContactPairs();
    EXPECT_EQ(pairs->IsEmpty(), step != 5 && step != 6);
    // Step 5: the merged waxup with the antagonist, the profile with the gingiva.
    EXPECT_EQ(pairs->GetKeys().size(), step == 5 ? 2 : step == 6 ? 1 : 0);
    const xReconstruction::ObjectList freeform = f.record.GetFreeformObjects();
    if (step == 5) {
      EXPECT_EQ(freeform, (xReconstruction::ObjectList{merged, profile.get()}));
    } else if (step == 6 || step == 8) {
      EXPECT_EQ(freeform, xReconstruction::ObjectList{stitched.get()});
    } else {
      EXPECT_TRUE(freeform.empty());
    }
    EXPECT_EQ(f.record.GetActiveAreaType(), step == 2 || step == 3 ? 15 : 0);
  }
  // Without a gingiva the model of step 3 shows at half opacity.
  f.runtime.document->DeleteObject(gingiva.get(), false);
  f.record.SetWizardStep(3);
  f.record.UpdateDisplay(0, -1);
  EXPECT_DOUBLE_EQ(f.arch.model->GetOpacity(), 0.5);
  EXPECT_TRUE(f.arch.model->IsVisible());
  EXPECT_EQ(f.record.GetActiveAreaType(), 0);
  f.runtime.document->SetComputeContact(nullptr);
}

// Groups per tooth that has a crown bottom, then the results; the provisional lists the same
// objects through the two appenders.  The tools get the step's objects, never a null one.
TEST(WaxupBridgeIL, GroupsAndStepObjectsFollowWhatExists) {
  MergedFixture f;
  f.record.CrownBottoms.erase(1);
  auto names = [&f] {
    std::vector<QString> out;
    for (const auto& group : f.record.GetObjectGroups()) out.push_back(group.name);
    return out;
  };
  EXPECT_EQ(names(), (std::vector<QString>{"14 - M I", "Created - M I"})) << "no group for 16, no \"Imported\"";
  xObjectsGroup::Objects results;
  f.record.AppendResultObjects(results);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].first, f.Find(f.record.WaxupMergedId));
  xObjectsGroup::Objects tooth;
  f.record.AppendToothObjects(tooth, *f.record.FindToothById(1));
  EXPECT_TRUE(tooth.empty());
  f.record.AppendToothObjects(tooth, *f.record.FindToothById(0));
  EXPECT_EQ(tooth.size(), 2u) << "the bottom and its minimal thickness";

  EXPECT_EQ(f.record.GetFreeformObjects(), xReconstruction::ObjectList{f.Find(f.record.WaxupMergedId)});
  f.record.SetWizardStep(6);
  EXPECT_TRUE(f.record.GetFreeformObjects().empty()) << "no stitched waxup yet: none, not a null";
  f.record.SetWizardStep(0);
  EXPECT_EQ(f.record.GetInsertDirectionObjects().size(), f.record.GetBottomLabels().size());
  f.record.SetWizardStep(1);
  EXPECT_TRUE(f.record.GetInsertDirectionObjects().empty());

  // The document without the merged waxup: no "Created" group.
  f.runtime.document->DeleteObject(f.Find(f.record.WaxupMergedId), false);
  EXPECT_EQ(names(), (std::vector<QString>{"14 - M I"}));
}

TEST(WaxupBridgeIL, TheRecordIsWhatPythonReadsAndComesBackByteForByte) {
  BridgeFixture f;
  QTemporaryDir dir;
  f.record.SetWizardStep(5);
  f.record.SetSpacersIds({{0, 41}, {1, -42}});
  f.record.SetScrewAccessIds({{0, 51}});
  f.record.WaxupMergedId = 7;
  const SavedRecord saved = SaveRecord(f.record, dir.path());

  QFile file(dir.path() + "/bridge.xml");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(saved.xml);
  file.close();
  const char* script =
      "import sys, xml.etree.ElementTree as E, base64, struct\n"
      "r = E.parse(sys.argv[1]).getroot()[0]\n"
      "print(r.tag, r.find('WaxupBridgeReconstruction') is None)\n"
      "s = r.find('SpacersIds')\n"
      "print(s.get('Count'), ' '.join('%s:%s:%s:%d' % (e.tag, e.get('Key'), e.get('Size'), "
      "struct.unpack('<i', base64.b64decode(e.text))[0]) for e in s))\n"
      "a = r.find('ScrewAccessIds')\n"
      "print(a.get('Count'), ' '.join('%s:%d' % (e.get('Key'), struct.unpack('<i', base64.b64decode(e.text))[0]) for e in a))\n";
  QProcess python;
  python.start("python3", {"-c", script, file.fileName()});
  ASSERT_TRUE(python.waitForFinished(30000));
  const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).trimmed().split('\n');
  ASSERT_EQ(lines.size(), 3) << python.readAllStandardError().toStdString();
  EXPECT_EQ(lines[0], "WaxupBridgeILWithoutBarReconstruction True");
  EXPECT_EQ(lines[1], "2 SpacersId:0:1:41 SpacersId:1:1:-42");
  EXPECT_EQ(lines[2], "1 0:51");

  Record back;
  ASSERT_TRUE(LoadRecord(saved, dir.path(), back));
  EXPECT_EQ(back.GetType(), 10);
  EXPECT_EQ(back.GetWizardStep(), 5);
  EXPECT_EQ(back.SpacersId, f.record.SpacersId);
  EXPECT_EQ(back.ScrewAccessIds, f.record.ScrewAccessIds);
  EXPECT_EQ(back.WaxupMergedId, 7);
  EXPECT_TRUE(back.GetPillarsByTooth().empty()) << "no provider until the provisional installs one";
  const SavedRecord again = SaveRecord(back, dir.path());
  EXPECT_EQ(again.xml, saved.xml);
  EXPECT_EQ(again.data, saved.data);

  // The earlier projects' "SpacerIds" / "SpacerId" read into the same map.
  QByteArray legacy = saved.xml;
  legacy.replace("SpacersId", "SpacerId");
  Record old;
  ASSERT_TRUE(LoadRecord({legacy, saved.data}, dir.path(), old));
  EXPECT_EQ(old.SpacersId, f.record.SpacersId);

  // An empty map writes no container.
  f.record.SetSpacersIds({});
  EXPECT_FALSE(SaveRecord(f.record, dir.path()).xml.contains("SpacersIds"));

  // An entry holding two bytes instead of an int32 fails the read.
  QDomDocument doc;
  doc.setContent(saved.xml);
  doc.elementsByTagName("SpacersId").at(0).firstChild().setNodeValue("AAA=");
  Record damaged;
  EXPECT_FALSE(LoadRecord({doc.toByteArray(), saved.data}, dir.path(), damaged));
}

// The scanned waxup merged onto creased stumps by coarse pieces ending 1.5 above the margins, each
// crown's lower edge then pulled 0.4 into its stump, leaves crowns crossing themselves that the repair
// cannot free, whether the modelation step stitches it as it is (32 points round) or shrinks it
// first (24): the crowns are kept and both teeth are named to the user.
TEST(WaxupBridgeIL, AStitchedCrownThatCrossesItselfIsToldByTooth) {
  struct Case {
    const char* name;
    int around;
    bool shrunk;
  };
  for (const Case& c : {Case{"as it is", 32, false}, Case{"shrunk", 24, true}}) {
    SCOPED_TRACE(c.name);
    MergedFixture f;
    f.runtime.document->ask = [](const QString&, const QString&, const bool&) { return QMessageBox::No; };
    creasedstumpwaxup::MergeCoarsePiecesOverCreasedStumps(f, *f.arch.waxup, c.around, 1.5, 0.4);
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
