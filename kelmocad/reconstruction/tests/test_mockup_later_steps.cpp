// The mock-up's steps after "Teeth Placement" and the digital waxup's modelation crowns, on
// records over placed teeth that touch in a row (balls of radius 2, 3.5 apart) beside a model,
// an antagonist and a gingiva: the step tables walked forward and back, what each step shows,
// hands the freeform tools and the contacts and groups in the object tree, a project saved at a
// final step that reopens there (and one of the earlier record, without the crown-and-bridge
// keys), and the digital waxup saved at "Modelation".

#include "../../core/tests/CADRuntimeFixture.h"
#include "../../scene/tests/MeshLabelFixtures.h"
#include "RecordProjectIO.h"
#include "TestSupport.h"
#include "xContactPairs.h"
#include "xCrownBridgeMockupReconstruction.h"
#include "xDigitalWaxupReconstruction.h"
#include "xDocument.h"
#include "xMarginLine.h"
#include "xMeshLabel.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace {

struct MockupFixture {
  CADRuntimeFixture runtime;
  vltest::MessageRecorder recorder;
  xMeshLabel* model = nullptr;
  xMeshLabel* antagonist = nullptr;
  xMeshLabel* gingiva = nullptr;

  MockupFixture() {
    vltest::App();  // the progress dialogs
    runtime.document->SetNextObjectId(1);
  }

  xMeshLabel* Add(int kind, vtkSmartPointer<vtkPolyData> mesh) {
    auto object = std::make_shared<xMeshLabel>(QStringLiteral("o"), kind, runtime.document->NextObjectId(), mesh, false);
    runtime.document->AddObject(object, false);
    return object.get();
  }

  // A record of the kind on teeth 34-36, one placed library tooth each, at "Teeth Placement";
  // each tooth has its landmark.
  template <class Record>
  std::unique_ptr<Record> Make(int kind) {
    auto record = std::make_unique<Record>();
    record->SetIdentity("m", "g", kind);
    model = Add(0, BoxMesh(40, 40, 5));
    const double up[3] = {0, 0, 10};
    antagonist = Add(1, SphereMesh(3.0, 16, up));
    gingiva = Add(15, BoxMesh(30, 30, 2));
    for (const xMeshLabel* imported : {model, antagonist, gingiva}) record->AddObjectId(imported->GetId());
    xReconstructionRecord::Teeth teeth;
    for (const char* fdi : {"34", "35", "36"}) teeth.push_back(std::make_unique<xToothInfo>(QString(fdi), "g", 1));
    record->AddTeeth(std::move(teeth));
    double x = 0;
    for (const auto& tooth : record->GetTeeth()) {
      const double centre[3] = {x, 0, 0};
      x += 3.5;
      xMeshLabel* crown = Add(2, SphereMesh(2.0, 24, centre));
      crown->SetPontic(true);
      record->SetToothMesh(*tooth, crown->GetId());
      tooth->GetMarginLine(0)->SetLinePoints({{float(centre[0]), 0.f, -2.f}});
    }
    record->SetWizardStep(2);
    return record;
  }

  bool Present(int id) const { return id >= 0 && runtime.document->FindObject(id) != nullptr; }
  int PresentOf(const std::map<int, int>& ids) const {
    int count = 0;
    for (const auto& entry : ids) count += Present(entry.second);
    return count;
  }
  int PresentOf(const std::vector<std::int32_t>& ids) const {
    int count = 0;
    for (int id : ids) count += Present(id);
    return count;
  }
};

// The counts a step leaves: modelation crowns, merged bridges, connectors, unit bridges.
struct Made {
  int merged, bridges, connectors, units;
};

Made Count(const MockupFixture& f, const xCrownBridgeMockupReconstruction& r) {
  return {f.PresentOf(r.CrownMergedId), f.PresentOf(r.BridgeMergedIds), int(r.Connectors.size()), f.PresentOf(r.UnitBridgeIds)};
}

}  // namespace

// Next and Back through the later steps, as the step table has them: "Modelation" gets a
// modelation crown per placed tooth; Next merges them into one bridge (final), Back takes it away;
// "Proceed With Connectors" sets up two connectors, whose step waits for them to be shaped, and
// Next builds the unit bridge (final); Back undoes each step down to the placed teeth, which keep
// their landmarks.
TEST(MockupLaterSteps, TheStepTableForwardAndBack) {
  MockupFixture f;
  auto r = f.Make<xCrownBridgeMockupReconstruction>(11);
  const std::map<int, int> placed = r->CrownId;
  const struct {
    char move;  // 'N' Next with the option, 'B' Back
    int option;
    int step;
    Made made;
    bool final;
    const char* refusal;  // CanGoNext's message at the step reached ("" when Next may go on)
  } rows[] = {
      {'N', 0, 3, {3, 0, 0, 0}, false, ""},
      {'N', 2, 3, {3, 0, 0, 0}, false, ""},  // an option the step has no row for
      {'N', 0, 4, {3, 1, 0, 0}, true, nullptr},
      {'B', 0, 3, {3, 0, 0, 0}, false, ""},
      {'N', 1, 5, {3, 0, 2, 0}, false, "Connectors have to be defined first. Press \"Modify Connectors\" to build them."},
      {'N', 0, 5, {3, 0, 2, 0}, false, "Connectors have to be defined first. Press \"Modify Connectors\" to build them."},  // the wizard asks first
      {'B', 0, 3, {3, 0, 0, 0}, false, ""},
      {'B', 0, 2, {0, 0, 0, 0}, false, ""},
  };
  int row = 0;
  for (const auto& step : rows) {
    SCOPED_TRACE(row++);
    if (step.move == 'B') {
      ASSERT_TRUE(r->CanGoBack());
      r->PreviousStep();
    } else {
      QString message;
      if (r->CanGoNext(message, step.option)) r->NextStep(step.option);
    }
    ASSERT_EQ(r->GetWizardStep(), step.step);
    const Made made = Count(f, *r);
    EXPECT_EQ(made.merged, step.made.merged);
    EXPECT_EQ(made.bridges, step.made.bridges);
    EXPECT_EQ(made.connectors, step.made.connectors);
    EXPECT_EQ(made.units, step.made.units);
    EXPECT_EQ(r->IsFinalStep(), step.final);
    QString message;
    const bool go = r->CanGoNext(message, 0);
    if (step.refusal) {
      EXPECT_EQ(go, QString(step.refusal).isEmpty());
      EXPECT_EQ(message, step.refusal);
    } else {
      EXPECT_FALSE(go) << "a final step finishes instead";
    }
  }
  EXPECT_EQ(r->CrownId, placed) << "Back to the placement keeps the placed teeth";
  for (const auto& tooth : r->GetTeeth()) EXPECT_TRUE(tooth->IsMarginLineDefined(0)) << "the pontics keep their landmarks";

  // The connector path to its end: shaped connectors let Next build the unit bridge.
  r->NextStep(0);
  r->NextStep(1);
  ASSERT_EQ(r->GetWizardStep(), 5);
  r->SetConnectorsModify(true);
  QString message;
  ASSERT_TRUE(r->CanGoNext(message, 0));
  r->NextStep(0);
  ASSERT_EQ(r->GetWizardStep(), 6);
  EXPECT_TRUE(r->IsFinalStep());
  EXPECT_GE(f.PresentOf(r->UnitBridgeIds), 1);
  EXPECT_TRUE(r->HasResult());
  const std::vector<std::int32_t> units = r->UnitBridgeIds;
  r->PreviousStep();
  EXPECT_EQ(r->GetWizardStep(), 5);
  for (int id : units) EXPECT_FALSE(f.Present(id));
  // The balls reach 0.5 mm into each other, and the unit bridge's crossings there are not all
  // resolved: the bridge is kept and said to cross itself; nothing else is said.
  for (const vl::MessageRequest& told : f.recorder.Messages())
    EXPECT_TRUE(told.text.contains(QStringLiteral("crosses itself"))) << told.text.toStdString();
  const size_t told = f.recorder.Messages().size();

  // Without the model the merge refuses (and says so): the modelation stays.
  r->PreviousStep();
  ASSERT_EQ(r->GetWizardStep(), 3);
  f.runtime.document->DeleteObject(f.model, false);
  r->NextStep(0);
  EXPECT_EQ(r->GetWizardStep(), 3);
  EXPECT_EQ(f.recorder.Messages().size(), told + 1);
}

// What each later step shows (the wizard hides everything first), hands the freeform tools and
// pairs with the antagonist.
TEST(MockupLaterSteps, EachStepShowsAndHandsOnItsObjects) {
  MockupFixture f;
  auto r = f.Make<xCrownBridgeMockupReconstruction>(11);
  r->NextStep(0);
  ASSERT_EQ(r->GetWizardStep(), 3);
  auto Shown = [&f](const std::map<int, int>& ids) {
    int shown = 0;
    for (const auto& entry : ids) shown += f.runtime.document->FindObject(entry.second)->IsVisible();
    return shown;
  };
  auto Check = [&](int step, bool antagonist, bool gingiva, int crowns, int merged, size_t freeform, size_t pairs) {
    SCOPED_TRACE(step);
    r->UpdateDisplay(0, -1);
    EXPECT_EQ(f.antagonist->IsVisible(), antagonist);
    EXPECT_EQ(f.gingiva->IsVisible(), gingiva);
    if (gingiva) {
      EXPECT_DOUBLE_EQ(f.gingiva->GetOpacity(), 0.5);
    }
    // Without a blockout model (the fixture has none) the model stands in its stead.
    EXPECT_TRUE(f.model->IsVisible());
    EXPECT_EQ(Shown(r->CrownId), crowns);
    EXPECT_EQ(Shown(r->CrownMergedId), merged);
    EXPECT_EQ(r->GetFreeformObjects().size(), freeform);
    EXPECT_EQ(r->GetContactPairs()->GetKeys().size(), pairs);
  };
  Check(3, true, true, 0, 3, 3, 3);
  r->NextStep(0);
  Check(4, false, false, 0, 0, 1, 1);
  for (int id : r->BridgeMergedIds) EXPECT_TRUE(f.runtime.document->FindObject(id)->IsVisible());
  r->PreviousStep();
  r->NextStep(1);
  Check(5, false, false, 0, 3, 0, 3);
  r->SetWizardStep(2);
  r->UpdateDisplay(0, -1);
  EXPECT_EQ(Shown(r->CrownId), 3);
  EXPECT_EQ(r->GetContactPairs()->GetKeys().size(), 3u);
  r->SetWizardStep(1);
  EXPECT_TRUE(r->GetContactPairs()->IsEmpty());

  // The object tree: "Imported", a group per tooth with its crown and modelation crown, and
  // "Created" once there is a result.
  r->SetWizardStep(5);
  r->SetConnectorsModify(true);
  r->NextStep(0);
  ASSERT_EQ(r->GetWizardStep(), 6);
  const xObjectsGroup::Entries groups = r->GetObjectGroups();
  ASSERT_EQ(groups.size(), 5u);
  EXPECT_EQ(groups[1].name, QString("36")) << "the teeth in arch order";
  EXPECT_EQ(groups[1].objects.size(), 2u);
  EXPECT_EQ(groups[4].name, QString("Created"));
  for (const auto& object : groups[4].objects) EXPECT_EQ(object.second, 1) << "the results carry the flag";
  EXPECT_EQ(r->GetAreaObject("PonticArea"), f.gingiva);
  EXPECT_EQ(r->GetAreaObject("OcclusalArea"), f.antagonist);
  EXPECT_EQ(r->GetAreaObject("Other"), nullptr);
}

// A mock-up saved at its final step reopens there with its crowns, modelation crowns and unit
// bridges; Back from it still takes the unit bridges away.
TEST(MockupLaterSteps, ASavedFinalStepReopensThere) {
  MockupFixture f;
  auto r = f.Make<xCrownBridgeMockupReconstruction>(11);
  r->NextStep(0);
  r->NextStep(1);
  r->SetConnectorsModify(true);
  r->NextStep(0);
  ASSERT_EQ(r->GetWizardStep(), 6);
  r->SetBlockoutModelId(57);  // an id the file keeps, whether or not it resolves
  QTemporaryDir folder;
  const SavedRecord saved = SaveRecord(*r, folder.path());
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(saved.xml));
  const QDomElement element = doc.documentElement().firstChildElement();
  EXPECT_EQ(element.tagName(), "CrownBridgeMockupReconstruction");
  EXPECT_EQ(element.elementsByTagName("CrownIds").size(), 1) << "the placed teeth once";

  xCrownBridgeMockupReconstruction reopened;
  ASSERT_TRUE(LoadRecord(saved, folder.path(), reopened));
  EXPECT_EQ(reopened.GetWizardStep(), 6);
  EXPECT_EQ(reopened.CrownId, r->CrownId);
  EXPECT_EQ(reopened.CrownMergedId, r->CrownMergedId);
  EXPECT_EQ(reopened.UnitBridgeIds, r->UnitBridgeIds);
  EXPECT_EQ(reopened.GetToothMesh(*reopened.GetTeeth().front()), r->GetToothMesh(*r->GetTeeth().front()));
  EXPECT_TRUE(reopened.IsFinalStep());
  const SavedRecord again = SaveRecord(reopened, folder.path());
  EXPECT_EQ(again.xml, saved.xml) << "saved again byte for byte";
  reopened.PreviousStep();
  EXPECT_EQ(reopened.GetWizardStep(), 5);
  EXPECT_EQ(f.PresentOf(r->UnitBridgeIds), 0);

  // A project of the earlier record (the shared keys, "CrownIds", the blockout keys) reads too.
  QDomDocument older;
  ASSERT_TRUE(older.setContent(saved.xml));
  QDomElement kept = older.documentElement().firstChildElement();
  for (const char* key : {"ShrinkStitchingOffset", "MinimalThickness", "PreservationIndex", "ConnectorsModify",
                          "UnitBridgeIds", "CrownMergedIds", "Connectors", "AreaScalars"})
    kept.removeChild(kept.firstChildElement(key));
  xCrownBridgeMockupReconstruction earlier;
  ASSERT_TRUE(LoadRecord({older.toByteArray(), saved.data}, folder.path(), earlier));
  EXPECT_EQ(earlier.CrownId, r->CrownId);
  EXPECT_TRUE(earlier.CrownMergedId.empty());
  EXPECT_EQ(earlier.BlockoutModelId, 57) << "the blockout keys";
}

// The digital waxup's modelation works on modelation crowns: leaving "Gingival Attachment" gives
// each placed tooth one, the denture's teeth are those crowns from then on, Back deletes them; a
// merge that gives no digital waxup keeps "Modelation" and says why.
TEST(MockupLaterSteps, TheDigitalWaxupModelsOnItsOwnModelationCrowns) {
  MockupFixture f;
  auto r = f.Make<xDigitalWaxupReconstruction>(15);
  r->NextStep(0);
  ASSERT_EQ(r->GetWizardStep(), 3);
  ASSERT_NE(r->GetDenture(), nullptr);
  EXPECT_EQ(r->GetDenture()->TeethObjectsProvider().size(), 3);
  EXPECT_EQ(r->GetDenture()->TeethObjectsProvider().value(0), r->CrownId.at(0)) << "the placed teeth first";
  r->SetWizardStep(5);
  r->NextStep(0);
  ASSERT_EQ(r->GetWizardStep(), 6);
  EXPECT_EQ(f.PresentOf(r->CrownMergedId), 3);
  EXPECT_EQ(r->GetDenture()->TeethObjectsProvider().value(0), r->CrownMergedId.at(0)) << "then the modelation crowns";
  EXPECT_EQ(r->GetFreeformObjects().size(), 3u) << "no base was drawn";
  EXPECT_EQ(r->GetContactPairs()->GetKeys().size(), 3u);
  r->UpdateDisplay(0, -1);
  for (const auto& entry : r->CrownId) EXPECT_FALSE(f.runtime.document->FindObject(entry.second)->IsVisible());
  for (const auto& entry : r->CrownMergedId) EXPECT_TRUE(f.runtime.document->FindObject(entry.second)->IsVisible());

  std::vector<QString> told;
  f.runtime.document->ask = [&told](const QString& text, const QString&, const bool&) {
    told.push_back(text);
    return QMessageBox::Ok;
  };
  r->NextStep(0);
  EXPECT_EQ(r->GetWizardStep(), 6) << "no merged waxup, no freeform";
  ASSERT_EQ(told.size(), 1u);
  EXPECT_FALSE(told.front().isEmpty());

  const std::map<int, int> merged = r->CrownMergedId;
  r->PreviousStep();
  EXPECT_EQ(r->GetWizardStep(), 5);
  EXPECT_TRUE(r->CrownMergedId.empty());
  for (const auto& entry : merged) EXPECT_FALSE(f.Present(entry.second));
  r->SetWizardStep(4);
  EXPECT_EQ(r->GetInsertDirectionObjects().size(), 3u);
  EXPECT_FALSE(r->CanProceedWithConnectors());

  // Saved at "Modelation", the waxup reopens there, its denture's teeth the modelation crowns.
  r->SetWizardStep(5);
  r->NextStep(0);
  ASSERT_EQ(r->GetWizardStep(), 6);
  QTemporaryDir folder;
  xDigitalWaxupReconstruction reopened;
  ASSERT_TRUE(LoadRecord(SaveRecord(*r, folder.path()), folder.path(), reopened));
  EXPECT_EQ(reopened.GetWizardStep(), 6);
  EXPECT_EQ(reopened.CrownMergedId, r->CrownMergedId);
  ASSERT_NE(reopened.GetDenture(), nullptr);
  EXPECT_EQ(reopened.GetDenture()->TeethObjectsProvider().value(0), r->CrownMergedId.at(0));
  EXPECT_EQ(reopened.GetFreeformObjects().size(), 3u);
}
