// The "Blockout" step of the landmark workflows on their records: Next is refused with the step's
// text until the blockout surface is built (each jaw's, for the denture); leaving the step makes
// the blockout model (kind 57) that the landmarks are then taken on; Back from "Teeth Landmark"
// removes what leaving made, and the mock-up and waxup also their surface, so Next asks for a new
// one.  The mock-up keeps its blockout in its own element's keys across a save.

#include "../../core/tests/CADRuntimeFixture.h"
#include "MeshFixtures.h"
#include "RecordProjectIO.h"
#include "TestSupport.h"
#include "xBlockoutParameters.h"
#include "xCrownBridgeMockupReconstruction.h"
#include "xDentureReconstruction.h"
#include "xDigitalWaxupReconstruction.h"
#include "xDocument.h"
#include "xMeshLabel.h"
#include "xToothInfo.h"
#include "xVolumeLabel.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace {

xBlockoutParameters Quick() {
  xBlockoutParameters params;
  params.ApplyTool = false;
  return params;
}

// A document with a small jaw model per listed jaw (0 lower, 1 upper) and a record of the kind on
// the given teeth over them, at "Blockout".
struct BlockoutStepFixture {
  template <class Record>
  std::unique_ptr<Record> Make(int kind, const std::vector<int>& jaws, const std::vector<std::string>& fdis) {
    vltest::App();
    auto record = std::make_unique<Record>();
    record->SetIdentity("r", "g", kind);
    for (int jaw : jaws) {
      auto model = std::make_shared<xMeshLabel>(QStringLiteral("model"), 0, runtime.document->NextObjectId(),
                                                vltest::SphereMesh(24, 16, 2.0), false);
      model->SetMaxilla(jaw == 1);
      runtime.document->GetObjects().push_back(model);
      record->AddObjectId(model->GetId());
    }
    xReconstructionRecord::Teeth teeth;
    for (const std::string& fdi : fdis) teeth.push_back(std::make_unique<xToothInfo>(QString::fromStdString(fdi), "g", 0));
    record->AddTeeth(std::move(teeth));
    return record;
  }
  bool Present(int id) const { return id >= 0 && runtime.document->FindObject(id) != nullptr; }
  size_t Objects() const { return runtime.document->GetObjects().size(); }
  CADRuntimeFixture runtime;
};

}  // namespace

TEST(LandmarkBlockoutSteps, TheMockupAndWaxupMakeTheBlockoutModelAndBackRemovesBoth) {
  BlockoutStepFixture f;
  std::vector<std::unique_ptr<xCrownBridgeMockupReconstruction>> records;
  records.push_back(f.Make<xCrownBridgeMockupReconstruction>(11, {0}, {"36", "34"}));
  records.push_back(f.Make<xDigitalWaxupReconstruction>(15, {0}, {"36", "34"}));
  for (auto& owned : records) {
    xCrownBridgeMockupReconstruction& record = *owned;
    SCOPED_TRACE(record.GetKind());
    const size_t objects = f.Objects();
    QString message;
    EXPECT_FALSE(record.CanGoNext(message, 0));
    EXPECT_EQ(message, "Blockout surface has to be created first.");
    EXPECT_EQ(record.GetJawMeshes().at(0)->GetKind(), 0) << "before a blockout model: the jaw's model";

    record.AddBlockoutSurface(Quick());
    const int surface = record.BlockoutSurfaceId;
    ASSERT_TRUE(f.Present(surface));
    EXPECT_EQ(record.GetBlockoutSurface(), f.runtime.document->FindObject(surface));
    EXPECT_TRUE(record.CanGoNext(message, 0));
    EXPECT_TRUE(message.isEmpty());

    record.NextStep(0);
    EXPECT_EQ(record.GetWizardStep(), 1);
    const int model = record.BlockoutModelId;
    ASSERT_TRUE(f.Present(model));
    xVisualObject* made = f.runtime.document->FindObject(model);
    EXPECT_EQ(made->GetKind(), 57);
    EXPECT_TRUE(f.Present(surface)) << "the surface stays until Back";
    ASSERT_EQ(record.GetJawMeshes().size(), 1u);
    EXPECT_EQ(record.GetJawMeshes().at(0), made) << "the landmarks lie on the blockout model";
    ASSERT_FALSE(f.runtime.document->GetSelection().empty());
    EXPECT_EQ(f.runtime.document->GetSelection().back(), made);

    record.PreviousStep();
    EXPECT_EQ(record.GetWizardStep(), 0);
    EXPECT_FALSE(f.Present(surface));
    EXPECT_FALSE(f.Present(model));
    EXPECT_EQ(record.BlockoutSurfaceId, -1);
    EXPECT_EQ(record.BlockoutModelId, -1);
    EXPECT_EQ(f.Objects(), objects);
    EXPECT_FALSE(record.CanGoNext(message, 0)) << "a new surface is asked for";
    EXPECT_EQ(message, "Blockout surface has to be created first.");
  }
}

TEST(LandmarkBlockoutSteps, TheDentureWaitsForEveryJawsSurfaceAndKeepsOnlyTheBlockoutModels) {
  BlockoutStepFixture f;
  auto record = f.Make<xDentureReconstruction>(14, {0, 1}, {"36", "34", "16"});
  record->InitBlockouts(true);
  ASSERT_EQ(record->GetBlockouts().size(), 2u);
  const size_t objects = f.Objects();
  QString message;
  record->GetBlockout(0)->AddBlockoutSurface(Quick());
  EXPECT_FALSE(record->CanGoNext(message, 0)) << "the upper jaw has none yet";
  EXPECT_EQ(message, "Blockout surfaces have to be created first.");
  record->GetBlockout(1)->AddBlockoutSurface(Quick());
  EXPECT_TRUE(record->CanGoNext(message, 0));
  const int surfaces[2] = {record->GetBlockout(0)->BlockoutSurfaceId, record->GetBlockout(1)->BlockoutSurfaceId};

  record->NextStep(0);
  EXPECT_EQ(record->GetWizardStep(), 1);
  for (int jaw : {0, 1}) {
    SCOPED_TRACE(jaw);
    const xBlockoutReconstruction& blockout = *record->GetBlockout(jaw);
    EXPECT_FALSE(f.Present(surfaces[jaw])) << "the surfaces are dropped";
    EXPECT_EQ(blockout.BlockoutSurfaceId, -1);
    ASSERT_TRUE(f.Present(blockout.BlockoutModelId));
    auto* model = dynamic_cast<xMeshLabel*>(f.runtime.document->FindObject(blockout.BlockoutModelId));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetKind(), 57);
    EXPECT_EQ(model->IsMaxilla(), jaw == 1);
  }
  EXPECT_EQ(f.Objects(), objects + 2) << "the two models in, the two surfaces out";
  EXPECT_EQ(f.runtime.document->GetSelection().size(), 2u) << "both models selected together";
  ASSERT_EQ(record->GetJawMeshes().size(), 1u) << "the landmarks lie on the lower jaw, which has more teeth";
  EXPECT_EQ(record->GetJawMeshes().at(0), f.runtime.document->FindObject(record->GetBlockout(0)->BlockoutModelId));

  record->PreviousStep();
  EXPECT_EQ(record->GetWizardStep(), 0);
  for (int jaw : {0, 1}) EXPECT_EQ(record->GetBlockout(jaw)->BlockoutModelId, -1);
  EXPECT_EQ(f.Objects(), objects) << "the models gone, the surfaces dropped on Next";
  EXPECT_FALSE(record->CanGoNext(message, 0));
  EXPECT_EQ(message, "Blockout surfaces have to be created first.");
}

TEST(LandmarkBlockoutSteps, TheMockupSavesItsBlockoutInItsOwnElement) {
  BlockoutStepFixture f;
  auto record = f.Make<xCrownBridgeMockupReconstruction>(11, {0}, {"36", "34"});
  record->AddBlockoutSurface(Quick());
  record->NextStep(0);
  ASSERT_GE(record->BlockoutModelId, 0);
  QTemporaryDir folder;
  const SavedRecord saved = SaveRecord(*record, folder.path());
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(saved.xml));
  const QDomElement element = doc.documentElement().firstChildElement();
  EXPECT_EQ(element.tagName(), "CrownBridgeMockupReconstruction");
  EXPECT_FALSE(element.firstChildElement("BlockoutModelId").isNull());
  EXPECT_TRUE(element.firstChildElement("BlockoutReconstruction").isNull()) << "no element of its own";
  xCrownBridgeMockupReconstruction reopened;
  ASSERT_TRUE(LoadRecord(saved, folder.path(), reopened));
  EXPECT_EQ(reopened.GetWizardStep(), 1);
  EXPECT_EQ(reopened.BlockoutModelId, record->BlockoutModelId);
  EXPECT_EQ(reopened.BlockoutSurfaceId, record->BlockoutSurfaceId);
  EXPECT_EQ(reopened.GetJawMeshes().at(0), f.runtime.document->FindObject(record->BlockoutModelId))
      << "the reopened record finds its blockout model";
}

namespace {

struct Look {
  double opacity;
  bool shown;
};

void ExpectLook(const xVisualObject* object, Look look, const char* what) {
  ASSERT_NE(object, nullptr) << what;
  EXPECT_EQ(object->IsVisible(), look.shown) << what;
  if (look.shown) {
    EXPECT_DOUBLE_EQ(object->GetOpacity(), look.opacity) << what;
  }
}

}  // namespace

// The display of each step (the wizard hides everything, then the step shows its objects): the
// model and blockout surface at "Blockout", the blockout model alone at "Teeth Landmark", the
// antagonist, half the gingiva and the placed teeth on the blockout model at "Teeth Placement".
TEST(LandmarkBlockoutSteps, EachStepShowsWhatItWorksOn) {
  BlockoutStepFixture f;
  auto record = f.Make<xCrownBridgeMockupReconstruction>(11, {0}, {"36", "34"});
  auto Add = [&f](int kind) {
    auto object = std::make_shared<xMeshLabel>(QStringLiteral("o"), kind, f.runtime.document->NextObjectId(),
                                               vltest::SphereMesh(8, 6, 1.0), false);
    f.runtime.document->GetObjects().push_back(object);
    return object.get();
  };
  xMeshLabel* antagonist = Add(1);
  xMeshLabel* gingiva = Add(15);
  record->AddObjectId(antagonist->GetId());
  record->AddObjectId(gingiva->GetId());
  xVisualObject* model = record->GetModel();
  record->AddBlockoutSurface(Quick());
  const struct {
    int step;
    Look antagonist, gingiva, model, surface, blockout, tooth;
  } rows[] = {
      {0, {1, false}, {1, false}, {1, true}, {1, true}, {1, false}, {1, false}},
      {1, {1, false}, {1, false}, {1, false}, {1, false}, {1, true}, {1, false}},
      {2, {1, true}, {0.5, true}, {0.5, false}, {1, false}, {1, true}, {1, true}},
  };
  xMeshLabel* tooth = nullptr;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.step);
    if (row.step == 1) record->NextStep(0);
    if (row.step == 2) {
      // A placed tooth as the placement leaves it.
      tooth = Add(2);
      record->SetToothMesh(*record->GetTeeth().front(), tooth->GetId());
      record->SetWizardStep(2);
    }
    record->UpdateDisplay(0, -1);
    ExpectLook(antagonist, row.antagonist, "antagonist");
    ExpectLook(gingiva, row.gingiva, "gingiva");
    ExpectLook(model, row.model, "model");
    ExpectLook(record->GetBlockoutSurface(), row.surface, "blockout surface");
    if (row.step > 0) ExpectLook(f.runtime.document->FindObject(record->BlockoutModelId), row.blockout, "blockout model");
    if (tooth) ExpectLook(tooth, row.tooth, "tooth");
  }

  // The digital waxup after its shared steps: the antagonist kept in the scene at opacity 0 while
  // the base is made and attached (3-5), the placed teeth half seen over the base step (3), all
  // of them hidden once the merged waxup stands for them (7).
  auto waxup = f.Make<xDigitalWaxupReconstruction>(15, {0}, {"36"});
  xMeshLabel* opposite = Add(1);
  xMeshLabel* placed = Add(2);
  waxup->AddObjectId(opposite->GetId());
  waxup->SetToothMesh(*waxup->GetTeeth().front(), placed->GetId());
  const struct {
    int step;
    Look antagonist, tooth;
  } later[] = {{3, {0, true}, {0.5, true}}, {4, {0, true}, {1, true}}, {5, {0, true}, {1, true}},
               {6, {1, true}, {1, false}}, {7, {1, false}, {1, false}}};
  for (const auto& row : later) {
    SCOPED_TRACE(row.step);
    waxup->SetWizardStep(row.step);
    waxup->UpdateDisplay(0, -1);
    ExpectLook(opposite, row.antagonist, "antagonist");
    ExpectLook(placed, row.tooth, "tooth");
  }

  // A denture reopened at "Teeth Landmark" from before its blockout models were kept shows its
  // model, on which its landmarks lie.
  auto denture = f.Make<xDentureReconstruction>(14, {1}, {"16"});
  denture->SetWizardStep(1);
  denture->UpdateDisplay(0, -1);
  xVisualObject* upper = f.runtime.document->FindObject(denture->GetObjectIds().front());
  ExpectLook(upper, {1, true}, "the model in the blockout model's stead");
  EXPECT_EQ(denture->GetJawMeshes().at(1), upper);
}
