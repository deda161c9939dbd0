// What the inlay/onlay record answers for its cavity bottoms, as tables over the steps: the
// objects the freeform tools edit, the looks of every step, the object tree's groups, the bottoms
// tool's meshes, the bottoms' built surfaces, the insert-direction objects and the painted areas
// taken as they are.  The objects are stand-ins in the document: no geometry is built here.
#include "CavityToothFixture.h"

#include "xCavityBottom.h"
#include "xCrownShrink.h"
#include "xInlayOnlayReconstruction.h"

#include <gtest/gtest.h>

#include <vtkPolyData.h>
#include <vtkUnsignedCharArray.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct InlayOnlayAnswersTest : ::testing::Test, cavitytest::CavityToothFixture {
  xInlayOnlayReconstruction r;
  std::map<std::string, xVisualObject*> named;

  // Two prepared molars and a pontic between them, each bottom on the model.
  InlayOnlayAnswersTest() {
    xReconstructionRecord::Teeth teeth;
    teeth.push_back(std::make_unique<xToothInfo>(3, 6, QString(), 0));
    teeth.push_back(std::make_unique<xToothInfo>(3, 5, QString(), 1));
    teeth.push_back(std::make_unique<xToothInfo>(3, 4, QString(), 0));
    r.AddTeeth(std::move(teeth));
    r.AddObjectId(model->GetId());
    named["model"] = model.get();
    r.CreateCavityBottoms(model->GetId());
  }
  // A document object of the kind on a copy of the cavity surface (empty when asked).
  xMeshLabel* Add(const std::string& name, int kind, bool imported = false, bool empty = false) {
    vtkNew<vtkPolyData> mesh;
    if (!empty) mesh->DeepCopy(cavitytest::CavitySurface());
    auto label = std::make_shared<xMeshLabel>(QString::fromStdString(name), kind, runtime.document->NextObjectId(),
                                              mesh, false);
    runtime.document->AddObject(label, false);
    if (imported) r.AddObjectId(label->GetId());
    named[name] = label.get();
    return label.get();
  }
  int IdOfTooth(int position) const { return r.GetTeeth()[size_t(position)]->GetId(); }
  // Every object of the record's lists, one per role.
  void AddEverything() {
    Add("antagonist", 1, true);
    Add("gingiva", 15, true);
    int n = 0;
    for (const auto& entry : r.GetCavityBottoms()) {
      const std::string k = std::to_string(n++);
      entry.second->CreatedId = Add("created" + k, 86)->GetId();
      entry.second->MinimalThicknessId = Add("thickness" + k, 4)->GetId();
    }
    for (int position = 0; position < 3; ++position) {
      const std::string k = std::to_string(position);
      r.CrownId[IdOfTooth(position)] = Add("crown" + k, 1)->GetId();
      r.CrownMergedId[IdOfTooth(position)] = Add("merged" + k, 5)->GetId();
      auto shrink = std::make_shared<xCrownShrink>();
      shrink->CrownShrinkId = Add("crownShrink" + k, 6)->GetId();
      shrink->ShrinkedId = Add("shrunk" + k, 7)->GetId();
      r.CrownShrinks[IdOfTooth(position)] = shrink;
    }
    r.BridgeMergedIds = {Add("bridgeMerged", 8)->GetId(), 9999};
    r.UnitBridgeIds = {Add("unitBridge0", 11)->GetId(), Add("unitBridge1", 11)->GetId()};
  }
  std::vector<std::string> Names(const xReconstruction::ObjectList& objects) const {
    std::vector<std::string> out;
    for (const xVisualObject* object : objects)
      for (const auto& entry : named)
        if (entry.second == object) out.push_back(entry.first);
    return out;
  }
};

TEST_F(InlayOnlayAnswersTest, TheBottomsAreTheCavityBottomsInKeyOrder) {
  ASSERT_EQ(r.GetCavityBottoms().size(), 2u) << "the pontic has none";
  const std::map<int, xReconstructionBottom*> bottoms = r.GetCrownBottoms();
  ASSERT_EQ(bottoms.size(), 2u);
  std::vector<vtkPolyData*> cores;
  std::vector<vtkPolyData*> bands;
  for (const auto& entry : r.GetCavityBottoms()) {
    EXPECT_EQ(bottoms.at(entry.first), entry.second.get());
    EXPECT_EQ(r.FindCavityBottom(entry.first), entry.second.get());
    cores.push_back(entry.second->GetBottomCoreMesh());
    bands.push_back(entry.second->GetBorderBandMesh());
  }
  for (const auto& tooth : r.GetTeeth())
    EXPECT_EQ(r.FindCavityBottom(tooth->GetId()) == nullptr, tooth->IsPontic()) << tooth->GetFDIName().toStdString();
  EXPECT_EQ(r.FindCavityBottom(99), nullptr);
  // The bottoms tool's two result meshes: the core surfaces and the border bands.
  EXPECT_EQ(r.GetBottomMeshes(), cores);
  EXPECT_EQ(r.GetMarginBorderMeshes(), bands);
  EXPECT_EQ(r.GetBottomMeshFrames(), std::vector<vtkLinearTransform*>(2, nullptr)) << "both built in the world";
  EXPECT_TRUE(r.CrownBottoms.empty()) << "no crown bottom stands beside them";

  // The built surfaces come from the created objects; a bottom without one, or with an empty
  // one, gives none.
  EXPECT_TRUE(r.GetBuiltBottomMeshes().empty());
  auto first = r.GetCavityBottoms().begin();
  first->second->CreatedId = Add("created", 86)->GetId();
  std::next(first)->second->CreatedId = Add("empty", 86, false, true)->GetId();
  const auto built = r.GetBuiltBottomMeshes();
  ASSERT_EQ(built.size(), 1u);
  EXPECT_EQ(built[0]->GetNumberOfPolys(), cavitytest::CavitySurface()->GetNumberOfPolys());

  // Only step 1 sets insert directions, on each bottom's own cavity label.
  for (int step = 0; step <= 12; ++step) {
    r.SetWizardStep(step);
    const xReconstruction::ObjectList objects = r.GetInsertDirectionObjects();
    if (step != 1) {
      EXPECT_TRUE(objects.empty()) << step;
      continue;
    }
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0], first->second->GetCavityLabel());
    EXPECT_EQ(objects[1], std::next(first)->second->GetCavityLabel());
  }
}

TEST_F(InlayOnlayAnswersTest, TheFreeformObjectsFollowTheStep) {
  AddEverything();
  const struct {
    int step;
    std::vector<std::string> names;
  } rows[] = {
      {0, {}}, {1, {}}, {2, {}}, {3, {}},
      {4, {"merged0", "merged1", "merged2"}},
      {5, {"bridgeMerged"}},  // the id that no longer resolves is left out
      {6, {}},
      {7, {"unitBridge0", "unitBridge1"}},
      {8, {}}, {9, {}},
      {10, {"unitBridge0", "unitBridge1"}},
      {11, {"shrunk0", "shrunk1", "shrunk2"}},
      {12, {}}, {16, {}}, {18, {}}, {20, {}},  // the crown-and-bridge steps the workflow never reaches
  };
  for (const auto& row : rows) {
    r.SetWizardStep(row.step);
    EXPECT_EQ(Names(r.GetFreeformObjects()), row.names) << row.step;
  }
}

TEST_F(InlayOnlayAnswersTest, EveryStepShowsHidesOrKeepsEachSet) {
  AddEverything();
  // The sets and their members; the bottoms' minimal-thickness objects show at half.
  const std::map<std::string, std::vector<std::string>> sets = {
      {"A", {"antagonist"}},
      {"G", {"gingiva"}},
      {"M", {"model"}},
      {"CB", {"created0", "created1"}},
      {"MT", {"thickness0", "thickness1"}},
      {"C", {"crown0", "crown1", "crown2"}},
      {"MC", {"merged0", "merged1", "merged2"}},
      {"UB", {"unitBridge0", "unitBridge1", "bridgeMerged"}},
      {"CS", {"crownShrink0", "crownShrink1", "crownShrink2"}},
      {"SH", {"shrunk0", "shrunk1", "shrunk2"}},
  };
  // "-" leaves the object as it was, "h" hides it (opacity 1), a number shows it at that opacity.
  const struct {
    std::vector<int> steps;
    std::map<std::string, std::string> looks;
  } rows[] = {
      {{0, 1, 2}, {{"A", "h"}, {"G", "h"}, {"M", "1"}}},
      {{3}, {{"A", "1"}, {"G", "0.5"}, {"M", "0.5"}, {"CB", "1"}, {"MT", "0.5"}, {"C", "1"}}},
      {{4}, {{"A", "1"}, {"G", "0.5"}, {"M", "1"}, {"CB", "1"}, {"MT", "0.5"}, {"C", "h"}, {"MC", "1"}}},
      {{5, 7, 10},
       {{"A", "h"}, {"G", "h"}, {"M", "1"}, {"CB", "h"}, {"MT", "h"}, {"C", "h"}, {"MC", "h"}, {"UB", "1"}}},
      {{6}, {{"A", "h"}, {"G", "h"}, {"M", "1"}, {"CB", "h"}, {"MT", "h"}, {"C", "h"}, {"MC", "1"}}},
      {{8},
       {{"A", "h"}, {"G", "h"}, {"M", "1"}, {"CB", "1"}, {"MT", "0.5"}, {"C", "h"}, {"MC", "h"}, {"CS", "1"}}},
      {{9, 11},
       {{"A", "h"}, {"G", "h"}, {"M", "1"}, {"CB", "h"}, {"MT", "h"}, {"C", "h"}, {"MC", "h"}, {"CS", "h"},
        {"SH", "1"}}},
      {{-1, 12, 20}, {}},
  };
  for (const auto& row : rows)
    for (int step : row.steps) {
      // Every object starts shown at 0.3, so that a kept one is told from a set one.
      for (const auto& entry : named) {
        entry.second->SetOpacity(0.3, false, nullptr);
        entry.second->SetVisible(true, false, nullptr);
      }
      r.ApplyStepVisibility(step);
      for (const auto& set : sets) {
        const auto found = row.looks.find(set.first);
        const std::string look = found == row.looks.end() ? "-" : found->second;
        for (const std::string& name : set.second) {
          const xVisualObject* object = named.at(name);
          SCOPED_TRACE("step " + std::to_string(step) + ", " + name + " " + look);
          if (look == "-") {
            EXPECT_TRUE(object->IsVisible());
            EXPECT_DOUBLE_EQ(object->GetOpacity(), 0.3);
          } else if (look == "h") {
            EXPECT_FALSE(object->IsVisible());
          } else {
            EXPECT_TRUE(object->IsVisible());
            EXPECT_DOUBLE_EQ(object->GetOpacity(), std::stod(look));
          }
        }
      }
    }
}

TEST_F(InlayOnlayAnswersTest, TheTreeGroupsTheImportedTheTeethAndTheCreated) {
  const auto names = [this](const xObjectsGroup::Objects& objects) {
    xReconstruction::ObjectList list;
    for (const auto& entry : objects) list.push_back(entry.first);
    return Names(list);
  };
  // Before anything is made: the imported objects only.
  xObjectsGroup::Entries groups = r.GetObjectGroups();
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].name, "Imported");

  AddEverything();
  const int firstKey = r.GetCavityBottoms().begin()->first;
  groups = r.GetObjectGroups();
  ASSERT_EQ(groups.size(), 5u);
  EXPECT_EQ(groups[0].name, "Imported");
  EXPECT_EQ(names(groups[0].objects), (std::vector<std::string>{"model", "antagonist", "gingiva"}));
  std::set<QString> teeth;
  for (size_t g = 1; g <= 3; ++g) {
    const QString fdi = r.GetTeeth()[g - 1]->GetFDIName();
    EXPECT_EQ(groups[g].name, fdi);
    teeth.insert(groups[g].name);
    const std::string k = std::to_string(g - 1);
    std::vector<std::string> expected;
    if (r.FindCavityBottom(IdOfTooth(int(g - 1)))) {
      const std::string b = IdOfTooth(int(g - 1)) == firstKey ? "0" : "1";
      expected = {"created" + b, "thickness" + b};
    }
    for (const char* role : {"crown", "merged", "crownShrink", "shrunk"}) expected.push_back(role + k);
    EXPECT_EQ(names(groups[g].objects), expected) << fdi.toStdString();
    for (const auto& entry : groups[g].objects) EXPECT_EQ(entry.second, 0);
  }
  EXPECT_EQ(teeth.size(), 3u);
  EXPECT_EQ(groups[4].name, "Created");
  EXPECT_EQ(names(groups[4].objects), (std::vector<std::string>{"bridgeMerged", "unitBridge0", "unitBridge1"}));
  for (const auto& entry : groups[4].objects) EXPECT_EQ(entry.second, 1);
}

TEST_F(InlayOnlayAnswersTest, PaintedAreasAreTakenAsTheyAre) {
  // A bottom with a created object gives the crown-and-bridge record a rim to clip the pontic and
  // approximal areas at; the inlay/onlay takes every area as painted.
  r.GetCavityBottoms().begin()->second->CreatedId = Add("created", 86)->GetId();
  vtkNew<vtkPolyData> modelMesh;
  model->GetWorldMesh(modelMesh);
  const vtkIdType modelPoints = modelMesh->GetNumberOfPoints();
  for (const char* area : {"PonticArea", "ApproximalArea"}) {
    SCOPED_TRACE(area);
    vtkNew<vtkPolyData> whole;
    r.CleanAreaMesh(area, whole, 0.2f);
    EXPECT_EQ(whole->GetNumberOfPoints(), modelPoints);
    EXPECT_EQ(whole->GetNumberOfPolys(), modelMesh->GetNumberOfPolys());
    // The crown-and-bridge answer would have clipped it at the rim and grown the new border.
    vtkNew<vtkPolyData> clipped;
    r.xCrownBridgeReconstruction::CleanAreaMesh(area, clipped, 0.2f);
    EXPECT_NE(clipped->GetNumberOfPoints(), modelPoints);
    // A painted selection: the painted part only, cleaned.
    r.ResetAreaMask(int(modelPoints), area);
    vtkUnsignedCharArray* mask = r.GetAreaScalars(area);
    for (vtkIdType i = 0; i < modelPoints / 2; ++i) mask->SetValue(i, 1);
    vtkNew<vtkPolyData> painted;
    r.CleanAreaMesh(area, painted, 0.2f);
    vtkNew<vtkPolyData> expected;
    r.GetAreaMesh(area, expected);
    EXPECT_GT(painted->GetNumberOfPoints(), 0);
    EXPECT_LT(painted->GetNumberOfPoints(), modelPoints);
    EXPECT_EQ(painted->GetNumberOfPoints(), expected->GetNumberOfPoints());
    EXPECT_EQ(painted->GetNumberOfPolys(), expected->GetNumberOfPolys());
  }
  // Without the area's object the mesh stays as it was.
  vtkNew<vtkPolyData> untouched;
  untouched->DeepCopy(cavitytest::CavitySurface());
  r.CleanAreaMesh("OcclusalArea", untouched, 0.2f);
  EXPECT_EQ(untouched->GetNumberOfPoints(), cavitytest::CavitySurface()->GetNumberOfPoints());
}

}  // namespace
