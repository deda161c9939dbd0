// Kind 4 from its "Screw Access" on, where it walks the custom abutments' work on its support
// bottoms: every branch of the page to its step and back (Back leaves the document as it was
// before that Next, merged crowns included), the shrinking and connector ways one step further on
// the support bottoms, the looks of the steps from "Modelation" on as a table, and the object
// groups of kinds 4 and 17 (the bar and the merged bar in "Created").
#include "SupportSiteArch.h"
#include "xBarScanAbutmentReconstruction.h"
#include "xCrownShrink.h"
#include "xIBar.h"
#include "xPillar.h"
#include "xSupportBottom.h"
#include "xBottomSurface.h"
#include "xCrownConnector.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkCellLocator.h>
#include <vtkIdList.h>
#include <vtkNew.h>

#include <array>
#include <map>
#include <string>
#include <set>
#include <vector>

namespace {

template <class R>
struct SiteArch : supportsites::BasicArch<R> {
  std::vector<QString> questions;
  std::vector<QString> told;  // every message, in order
  explicit SiteArch(int kind) : supportsites::BasicArch<R>(std::make_unique<R>(), kind, false, nullptr) {
    vl::SetMessageSink([this](const vl::MessageRequest& request) {
      ++this->messages;
      this->lastMessage = request.text;
      told.push_back(request.text);
      return 0;
    });
    this->runtime.document->ask = [this](const QString&, const QString& title, const bool&) {
      questions.push_back(title);
      return QMessageBox::Yes;
    };
  }
  // Object id -> kind of every document object.
  std::map<int, int> Kinds() const {
    std::map<int, int> kinds;
    for (const auto& object : this->runtime.document->GetObjects()) kinds[object->GetId()] = object->GetKind();
    return kinds;
  }
  // The merged crowns' point counts, by tooth.
  std::map<int, vtkIdType> MergedSizes() const {
    std::map<int, vtkIdType> sizes;
    for (const auto& entry : this->egg.CrownMergedId)
      if (xMeshLabel* crown = this->Find(entry.second)) sizes[entry.first] = crown->GetMesh()->GetNumberOfPoints();
    return sizes;
  }
  // From the new record to "Screw Access" (6), the crowns merged as the modelation merges them.
  bool ToScrewAccess() {
    if (!this->Next(1)) return false;
    this->PlaceCrowns();
    if (!this->Next(2) || !this->Next(3)) return false;
    this->DrawMarginLines();
    if (!this->Next(4) || !this->Next(5)) return false;
    if (!this->egg.MergeCrowns(this->egg.PreservationIndex)) return false;
    return this->Next(6);
  }
};
using ScanArch = SiteArch<xScanAbutmentReconstruction>;
using BarScanArch = SiteArch<xBarScanAbutmentReconstruction>;

// The kinds of the objects added or taken between two states.
std::multiset<int> Changed(const std::map<int, int>& before, const std::map<int, int>& after) {
  std::multiset<int> kinds;
  for (const auto& entry : after)
    if (!before.count(entry.first)) kinds.insert(entry.second);
  for (const auto& entry : before)
    if (!after.count(entry.first)) kinds.insert(entry.second);
  return kinds;
}

}  // namespace

TEST(ScanAbutmentBranches, EachScrewAccessBranchLeadsToItsStepOnTheSupportBottomsAndBackTakesItAway) {
  struct Row {
    int branch;
    int step;
    std::multiset<int> made;
    bool asked;  // the minimal-thickness question
  };
  const Row rows[] = {
      {0, 10, {6, 6, 63, 63}, false},       // the crown shrinks, their screw accesses from the pillars
      {1, 8, {63, 63}, false},              // the connectors are no document objects
      {2, 7, {8, 8, 63, 63}, true},         // the touching crowns merged: none touch, one bridge each
      {3, 13, {63, 63}, false},             // waxup abutments' insert direction
      {4, 22, {63, 63}, false},             // telescopic abutments' insert direction
      {5, 6, {}, false},                    // a branch the step does not know
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "branch " << row.branch);
    ScanArch arch(4);
    xScanAbutmentReconstruction& r = arch.egg;
    ASSERT_TRUE(arch.ToScrewAccess()) << arch.lastMessage.toStdString();
    const auto before = arch.Kinds();
    const auto merged = arch.MergedSizes();
    const auto pillars = r.GetPillarsByTooth();
    const int told = arch.messages;
    r.NextStep(row.branch);
    ASSERT_EQ(r.GetWizardStep(), row.step) << arch.lastMessage.toStdString();
    EXPECT_EQ(arch.messages, told) << arch.lastMessage.toStdString();
    EXPECT_EQ(Changed(before, arch.Kinds()), row.made);
    EXPECT_EQ(arch.questions, row.asked ? std::vector<QString>{"Minimal thickness"} : std::vector<QString>{});
    if (row.step != 6) r.PreviousStep();
    EXPECT_EQ(r.GetWizardStep(), 6);
    EXPECT_EQ(arch.Kinds(), before);
    EXPECT_EQ(arch.MergedSizes(), merged) << "the merged crowns as they were";
    EXPECT_EQ(r.GetPillarsByTooth(), pillars) << "the same pillars";
    EXPECT_TRUE(r.CrownShrinks.empty());
    EXPECT_TRUE(r.BridgeMergedIds.empty());
    EXPECT_TRUE(r.Connectors.empty());
  }
}

namespace {

// Whether every point of `mesh` (world) within 1e-3 of `surface` is protected, and there is one.
bool ProtectedOn(xMeshLabel& label, vtkPolyData* surface) {
  vtkNew<vtkPolyData> world;
  label.GetWorldMesh(world);
  vtkNew<vtkCellLocator> locator;
  locator->SetDataSet(surface);
  locator->BuildLocator();
  const auto& mask = label.GetProtectionMask();
  int near = 0;
  for (vtkIdType i = 0; i < world->GetNumberOfPoints(); ++i) {
    double p[3], closest[3], distance2;
    vtkIdType cell;
    int sub;
    world->GetPoint(i, p);
    locator->FindClosestPoint(p, closest, cell, sub, distance2);
    if (distance2 > 1e-6) continue;
    ++near;
    if (size_t(i) >= mask.size() || mask[size_t(i)] == 0) return false;
  }
  return near > 0;
}

// The first result's milling direction: the supports' axis, +z here.
void ExpectMillingAlongTheSupports(xScanAbutmentReconstruction& r) {
  xMeshLabel* first = r.GetFirstResultMesh();
  ASSERT_NE(first, nullptr);
  double dir[3];
  first->GetUndercutDir(dir);
  EXPECT_NEAR(dir[2], 1.0, 1e-6) << dir[0] << " " << dir[1] << " " << dir[2];
}

}  // namespace

// The shrinking way: the crown shrinks stand on the support bottoms and take the pillars over;
// the shrunk crowns keep their support bottom's surface protected under the cut channels; Back
// gives the same pillars back.
TEST(ScanAbutmentBranches, TheShrinkingWayShrinksTheCrownsOnTheSupportBottoms) {
  ScanArch arch(4);
  xScanAbutmentReconstruction& r = arch.egg;
  ASSERT_TRUE(arch.ToScrewAccess()) << arch.lastMessage.toStdString();
  const auto pillars = r.GetPillarsByTooth();
  ASSERT_TRUE(arch.Next(10, 0)) << arch.lastMessage.toStdString();
  EXPECT_TRUE(r.Pillars.empty()) << "the shrinks hold the pillars";
  ASSERT_EQ(r.CrownShrinks.size(), 2u);
  const auto atShrinking = arch.Kinds();
  // Two shrinks and branch 1: straight to the final freeform.  The shrinks of this fixture's
  // crowns over the support tubes come out crossing their support bottoms near the supports'
  // tops.  Next before "Shrink" is refused.  "Shrink" shrinks them: a screw-access tube that
  // cannot be joined to such a crown is said, with the crown shrunk without its tube; Next then
  // goes on, and its channel cuts are refused: the refusals are told, each crown keeps its shape
  // and its protection.
  arch.told.clear();
  r.NextStep(1);
  ASSERT_EQ(r.GetWizardStep(), 10) << "nothing shrunk yet";
  EXPECT_EQ(arch.Kinds(), atShrinking);
  for (const auto& entry : r.CrownShrinks) {
    xCrownShrink& innermost = entry.second->GetInnermost();
    QString why;
    if (!innermost.Shrink(innermost.ShrinkValue, innermost.CustomShrinkValue, innermost.TubeThickness, why)) {
      EXPECT_TRUE(why.contains("Screw Access (2/2) failed")) << why.toStdString();
    }
    EXPECT_TRUE(innermost.HasShrinkResult()) << entry.first;
  }
  arch.told.clear();
  r.NextStep(1);
  ASSERT_EQ(r.GetWizardStep(), 12);
  for (const QString& text : arch.told)
    EXPECT_TRUE(text.contains("Screw Access") ||
                (text.startsWith("Tooth ") && text.contains(": A screw channel could not be cut")))
        << text.toStdString();
  EXPECT_TRUE(r.IsFinalStep());
  for (const auto& entry : r.CrownShrinks) {
    SCOPED_TRACE(entry.first);
    xMeshLabel* shrunk = entry.second->GetShrinkedMesh();
    ASSERT_NE(shrunk, nullptr);
    vtkNew<vtkPolyData> surface;
    ASSERT_TRUE(BuildBottomSurface(*r.SupportBottoms.at(entry.first), surface));
    EXPECT_TRUE(ProtectedOn(*shrunk, surface)) << "the support bottom's surface is kept from sculpting";
  }
  EXPECT_EQ(r.GetFreeformObjects().size(), 2u) << "the shrunk crowns";

  // A channel that cannot be cut is told once for the step, a line naming each tooth it failed
  // on: here the first tooth's shrunk crown is opened, so that the boolean refuses it.
  const auto first = r.CrownShrinks.begin();
  xMeshLabel* opened = first->second->GetShrinkedMesh();
  vtkNew<vtkPolyData> open;
  open->DeepCopy(opened->GetMesh());
  open->GetPolys()->Initialize();
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 1; c < opened->GetMesh()->GetNumberOfCells(); ++c) {
    opened->GetMesh()->GetCellPoints(c, ids);
    open->GetPolys()->InsertNextCell(ids);
  }
  opened->SetMesh(open, false);
  arch.told.clear();
  EXPECT_FALSE(r.CutShrinkScrewAccesses());
  ASSERT_EQ(arch.told.size(), 1u) << "one box for the step";
  // Named by their FDI names, never by their places in the tooth list.
  std::set<QString> names;
  for (const auto& entry : r.CrownShrinks) names.insert("Tooth " + r.FindToothById(entry.first)->GetFDIName() + ": ");
  const QString opener = "Tooth " + r.FindToothById(first->first)->GetFDIName() + ": ";
  EXPECT_TRUE(arch.told[0].contains(opener + "A screw channel could not be cut: the boolean failed.\n"
                                              "The shrunk crown of tooth " + r.FindToothById(first->first)->GetFDIName() +
                                    " is not closed."))
      << arch.told[0].toStdString();
  for (const QString& text : arch.told[0].split('\n')) {
    if (!text.startsWith("Tooth ")) continue;
    EXPECT_TRUE(names.count(text.left(text.indexOf(": ") + 2))) << text.toStdString();
  }
  r.PreviousStep();
  EXPECT_EQ(r.GetWizardStep(), 10);
  EXPECT_EQ(arch.Kinds(), atShrinking);
  r.PreviousStep();
  EXPECT_EQ(r.GetWizardStep(), 6);
  EXPECT_EQ(r.GetPillarsByTooth(), pillars);
}

// The connector way: connectors between the merged crowns, the unit bridges cut by the channels
// and protected on the support bottoms, milled along the supports; Back to "Screw Access".
TEST(ScanAbutmentBranches, TheConnectorWayBridgesTheCrownsOnTheSupportBottoms) {
  ScanArch arch(4);
  xScanAbutmentReconstruction& r = arch.egg;
  ASSERT_TRUE(arch.ToScrewAccess()) << arch.lastMessage.toStdString();
  const auto atScrewAccess = arch.Kinds();
  ASSERT_TRUE(arch.Next(8, 1)) << arch.lastMessage.toStdString();
  ASSERT_EQ(r.Connectors.size(), 1u);
  r.Connectors.front()->SetEnabled(false);  // 11 and 12 apart: each crown its own unit
  const auto atConnectors = arch.Kinds();
  ASSERT_TRUE(arch.Next(9)) << arch.lastMessage.toStdString();
  ASSERT_EQ(r.UnitBridgeIds.size(), 2u);
  for (const auto& entry : r.SupportBottoms) {
    vtkNew<vtkPolyData> surface;
    ASSERT_TRUE(BuildBottomSurface(*entry.second, surface));
    bool onOne = false;
    for (const int id : r.UnitBridgeIds) onOne = onOne || ProtectedOn(*arch.Find(id), surface);
    EXPECT_TRUE(onOne) << "tooth " << entry.first << ": a unit bridge keeps its support bottom protected";
  }
  ASSERT_TRUE(arch.Next(23)) << arch.lastMessage.toStdString();
  ExpectMillingAlongTheSupports(r);
  r.PreviousStep();
  EXPECT_EQ(r.GetWizardStep(), 9) << "no merged bridge: back to the unit bridges";
  r.PreviousStep();
  EXPECT_EQ(r.GetWizardStep(), 8);
  EXPECT_EQ(arch.Kinds(), atConnectors);
  r.PreviousStep();
  EXPECT_EQ(r.GetWizardStep(), 6);
  EXPECT_EQ(arch.Kinds(), atScrewAccess);
}

// The merged way: each bridge cut by the channels, milled along the supports, saved for the
// milling subtraction and back.
TEST(ScanAbutmentBranches, TheMergedWayMillsTheBridgesAlongTheSupports) {
  ScanArch arch(4);
  xScanAbutmentReconstruction& r = arch.egg;
  ASSERT_TRUE(arch.ToScrewAccess()) << arch.lastMessage.toStdString();
  const auto atScrewAccess = arch.Kinds();
  ASSERT_TRUE(arch.Next(7, 2)) << arch.lastMessage.toStdString();
  ASSERT_EQ(r.BridgeMergedIds.size(), 2u);
  EXPECT_EQ(r.GetFreeformObjects().size(), 2u) << "the bridges";
  ASSERT_TRUE(arch.Next(23)) << arch.lastMessage.toStdString();
  ExpectMillingAlongTheSupports(r);
  ASSERT_TRUE(arch.Next(20)) << arch.lastMessage.toStdString();
  r.PreviousStep();
  EXPECT_EQ(r.GetWizardStep(), 23);
  r.PreviousStep();
  EXPECT_EQ(r.GetWizardStep(), 7) << "back to the merged bridges";
  r.PreviousStep();
  EXPECT_EQ(r.GetWizardStep(), 6);
  EXPECT_EQ(arch.Kinds(), atScrewAccess);
}

namespace {

// A look as the step tables write it: "v" or "h" with an optional opacity ("v 0.5"), "-" for
// an object the step leaves as it is.
struct Cell {
  // Not an aggregate, so a row's cells stay one flat brace list of texts.
  Cell(const char* look) : text(look) {}
  const char* text;
  bool Kept() const { return std::string(text) == "-"; }
  bool Shown() const { return text[0] == 'v'; }
  double Opacity() const { return std::string(text).size() > 2 ? std::stod(text + 2) : 1.0; }
};

// The looks every object has before a step is shown, so that "-" can be told apart.
constexpr double kBefore = 0.3;

void Prime(const std::vector<xMeshLabel*>& objects) {
  for (xMeshLabel* object : objects) {
    object->SetOpacity(kBefore);
    object->SetVisible(true, false, nullptr);
  }
}

void ExpectLook(const xMeshLabel* object, const Cell& cell, const char* what) {
  ASSERT_NE(object, nullptr) << what;
  if (cell.Kept()) {
    EXPECT_DOUBLE_EQ(object->GetOpacity(), kBefore) << what << " is left as it was";
    EXPECT_TRUE(object->IsVisible()) << what << " is left as it was";
    return;
  }
  EXPECT_EQ(object->IsVisible(), cell.Shown()) << what;
  EXPECT_DOUBLE_EQ(object->GetOpacity(), cell.Opacity()) << what;
}

}  // namespace

// Kind 4's looks from "Modelation" on, one row per step as the workflow shows them: the imported
// objects and the scan, each support bottom's three objects, the merged crowns, screw accesses,
// crown shrinks, abutments, unit and merged bridges.  The crowns and the implant parts are
// hidden at every one of these steps.
TEST(ScanAbutmentBranches, EachLaterStepShowsItsObjects) {
  ScanArch arch(4);
  xScanAbutmentReconstruction& r = arch.egg;
  ASSERT_TRUE(arch.ToScrewAccess()) << arch.lastMessage.toStdString();
  // The abutments' way up to their objects (waxup abutments).
  ASSERT_TRUE(arch.Next(13, 3) && arch.Next(14) && arch.Next(15)) << arch.lastMessage.toStdString();
  ASSERT_EQ(r.GetAbutmentMeshes().size(), 2u);
  // What the other ways make: a gingiva and the scan, a crown shrink, unit and merged bridges.
  xMeshLabel* gingiva = arch.Add("Gingiva", 15, shrinkfixture::Gum()).get();
  xMeshLabel* scan = arch.Add("Scan", 66, shrinkfixture::Gum()).get();
  r.AddObjectId(gingiva->GetId());
  r.AddObjectId(scan->GetId());
  auto shrink = std::make_shared<xCrownShrink>();
  shrink->CrownShrinkId = arch.Add("Shrink", 6, shrinkfixture::Dome(0, 5))->GetId();
  shrink->ScrewAccessId = arch.Add("Shrink Access", 63, shrinkfixture::Ball(0, 2, 1))->GetId();
  shrink->ShrinkedId = arch.Add("Shrunk", 7, shrinkfixture::Dome(0, 5))->GetId();
  r.CrownShrinks[0] = shrink;
  r.UnitBridgeIds = {arch.Add("Unit", 11, shrinkfixture::Dome(0, 5))->GetId()};
  r.BridgeMergedIds = {arch.Add("Bridge", 8, shrinkfixture::Dome(0, 5))->GetId()};

  xMeshLabel* antagonist = r.FindObjectByType(1, -1);
  xMeshLabel* model = r.FindObjectByType(0, -1);
  const xSupportBottom& bottom = *r.SupportBottoms.at(0);
  ASSERT_TRUE(bottom.EmergencyProfile);
  std::vector<xMeshLabel*> all = {antagonist, gingiva, model, scan};
  for (const auto* ids : {&r.CrownId, &r.MarkerId, &r.ImplantId, &r.SupportId, &r.CrownMergedId, &r.ScrewAccessIds})
    for (const auto& entry : *ids) all.push_back(arch.Find(entry.second));
  for (const auto& entry : r.SupportBottoms)
    for (const int id : {entry.second->CreatedId, entry.second->MinimalThicknessId,
                         entry.second->EmergencyProfile->GetCreatedId()})
      all.push_back(arch.Find(id));
  for (const int id : {shrink->CrownShrinkId, shrink->ScrewAccessId, shrink->ShrinkedId, r.UnitBridgeIds[0],
                       r.BridgeMergedIds[0]})
    all.push_back(arch.Find(id));
  for (xMeshLabel* mesh : r.GetAbutmentMeshes()) all.push_back(mesh);

  struct Row {
    std::vector<int> steps;
    // antagonist, gingiva, model, scan; bottom, minimal thickness, profile; merged crowns, screw
    // accesses; crown shrink's shrink, screw access, shrunk crown; abutments; unit, merged bridges
    Cell cells[15];
  };
  const Row rows[] = {
      {{5}, {"v", "v 0.5", "v", "h", "v", "v 0.5", "v", "v", "-", "-", "-", "-", "-", "-", "-"}},
      {{6}, {"h", "h", "h", "h", "v", "h 0.5", "v 0.5", "v 0.5", "-", "-", "-", "-", "-", "-", "-"}},
      {{8}, {"h", "h", "v", "h", "h", "h 0.5", "h", "v", "h", "-", "-", "-", "-", "-", "-"}},
      {{10}, {"h", "h", "v", "h", "v", "v 0.5", "v", "h", "h", "v", "h", "-", "-", "-", "-"}},
      {{11, 12}, {"h", "h", "v", "h", "h", "h 0.5", "h", "h", "h", "h", "h", "v", "-", "-", "-"}},
      {{13, 22}, {"h", "h", "h", "h", "v", "h 0.5", "v 0.5", "v 0.5", "v", "-", "-", "-", "-", "-", "-"}},
      {{14}, {"h", "h", "h", "h", "v", "h 0.5", "v 0.5", "v 0.1", "h", "-", "-", "-", "-", "-", "-"}},
      {{15}, {"h", "h", "h", "h", "v", "h 0.5", "v 0.5", "h 0.1", "v 0.5", "-", "-", "-", "v", "-", "-"}},
      {{16}, {"h", "h", "v", "h", "h", "h 0.5", "h 0.5", "h 0.1", "h", "-", "-", "-", "v", "-", "-"}},
      {{17}, {"h", "h", "v", "h", "v", "h 0.5", "v", "h", "v 0.5", "-", "-", "-", "v", "-", "-"}},
      {{18}, {"-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}},
      {{19, 24}, {"h", "h", "v", "h", "h", "v 0.5", "h", "h", "h", "h", "h", "h", "-", "v", "-"}},
      {{7, 9, 20, 21, 23}, {"h", "h", "v", "h", "h", "h 0.5", "h", "h", "h", "-", "-", "-", "-", "v", "v"}},
      {{25}, {"-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}},
  };
  for (const Row& row : rows)
    for (const int step : row.steps) {
      SCOPED_TRACE(testing::Message() << "step " << step);
      Prime(all);
      r.ApplyStepVisibility(step);
      const auto& c = row.cells;
      ExpectLook(antagonist, c[0], "antagonist");
      ExpectLook(gingiva, c[1], "gingiva");
      ExpectLook(model, c[2], "model");
      ExpectLook(scan, c[3], "scan");
      for (const auto& entry : r.SupportBottoms) {
        ExpectLook(arch.Find(entry.second->CreatedId), c[4], "support bottom");
        ExpectLook(arch.Find(entry.second->MinimalThicknessId), c[5], "minimal thickness");
        ExpectLook(arch.Find(entry.second->EmergencyProfile->GetCreatedId()), c[6], "emergence profile");
      }
      for (const auto& entry : r.CrownMergedId) ExpectLook(arch.Find(entry.second), c[7], "merged crown");
      for (const auto& entry : r.ScrewAccessIds) ExpectLook(arch.Find(entry.second), c[8], "screw access");
      ExpectLook(arch.Find(shrink->CrownShrinkId), c[9], "crown shrink");
      ExpectLook(arch.Find(shrink->ScrewAccessId), c[10], "crown shrink's screw access");
      ExpectLook(arch.Find(shrink->ShrinkedId), c[11], "shrunk crown");
      for (xMeshLabel* mesh : r.GetAbutmentMeshes()) ExpectLook(mesh, c[12], "abutment");
      ExpectLook(arch.Find(r.UnitBridgeIds[0]), c[13], "unit bridge");
      ExpectLook(arch.Find(r.BridgeMergedIds[0]), c[14], "merged bridge");
      if (step <= 24)
        for (const auto* ids : {&r.CrownId, &r.MarkerId, &r.ImplantId, &r.SupportId})
          for (const auto& entry : *ids) ExpectLook(arch.Find(entry.second), {"h"}, "crown or implant part");
    }
}

namespace {

// The groups as (heading, object ids with their flags).
std::vector<std::pair<QString, std::vector<std::pair<int, int>>>> Groups(const xReconstruction& r) {
  std::vector<std::pair<QString, std::vector<std::pair<int, int>>>> out;
  for (const xObjectsGroup::Entry& entry : r.GetObjectGroups()) {
    std::vector<std::pair<int, int>> ids;
    for (const auto& object : entry.objects) ids.push_back({object.first->GetId(), object.second});
    out.push_back({entry.name, ids});
  }
  return out;
}

// A tooth's group as the kinds on scan bodies list it: marker, support, implant (the fixture's
// entry has no screw), crown, the support bottom's objects, merged crown and screw access.
template <class R>
std::vector<std::pair<int, int>> ToothGroup(const R& r, int tooth) {
  std::vector<std::pair<int, int>> ids;
  for (const std::map<int, int>* map : {&r.MarkerId, &r.SupportId, &r.ImplantId, &r.CrownId})
    ids.push_back({map->at(tooth), 0});
  const xSupportBottom& bottom = *r.SupportBottoms.at(tooth);
  for (const int id : {int(bottom.CreatedId), int(bottom.MinimalThicknessId), bottom.EmergencyProfile->GetCreatedId()})
    ids.push_back({id, 0});
  ids.push_back({r.CrownMergedId.at(tooth), 0});
  if (r.ScrewAccessIds.count(tooth)) ids.push_back({r.ScrewAccessIds.at(tooth), 0});
  return ids;
}

}  // namespace

// The object tree of kind 4: "Imported", then each tooth with its implant parts and crown before
// its support bottom's objects.
TEST(ScanAbutmentBranches, AScanAbutmentToothListsItsPartsAndCrownBeforeItsSupportBottom) {
  ScanArch arch(4);
  xScanAbutmentReconstruction& r = arch.egg;
  ASSERT_TRUE(arch.ToScrewAccess()) << arch.lastMessage.toStdString();
  const auto groups = Groups(r);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].first, "Imported");
  EXPECT_EQ(groups[1].first, "11");
  EXPECT_EQ(groups[1].second, ToothGroup(r, 0));
  EXPECT_EQ(groups[2].second, ToothGroup(r, 1));
}

// Kind 17's "Created" group: none before the bar, the bar's object once the bar has its mesh, then
// the merged bar beside it; no merged or unit bridges and no child's groups.
TEST(ScanAbutmentBranches, TheBarOnScanAbutmentsGroupsTheBarAndTheMergedBarAsCreated) {
  BarScanArch arch(17);
  xBarScanAbutmentReconstruction& r = arch.egg;
  ASSERT_TRUE(arch.Next(1)) << arch.lastMessage.toStdString();
  arch.PlaceCrowns();
  ASSERT_TRUE(arch.Next(2) && arch.Next(3)) << arch.lastMessage.toStdString();
  arch.DrawMarginLines();
  ASSERT_TRUE(arch.Next(4) && arch.Next(5) && arch.Next(6)) << arch.lastMessage.toStdString();
  EXPECT_EQ(r.GetInsertDirectionObjects(-1).size(), 2u) << "\"Insert Directions\" turns the screw accesses";
  ASSERT_TRUE(arch.Next(7)) << arch.lastMessage.toStdString();
  EXPECT_TRUE(r.GetInsertDirectionObjects(-1).empty());
  auto groups = Groups(r);
  ASSERT_EQ(groups.size(), 3u) << "no \"Created\" group before the bar";
  EXPECT_EQ(groups[1].second, ToothGroup(r, 0));
  ASSERT_TRUE(arch.Next(8) && arch.Next(9)) << arch.lastMessage.toStdString();
  ASSERT_NE(r.GetBar()->GetBarMesh(), nullptr);
  const int barId = r.GetBar()->GetBarMesh()->GetId();
  groups = Groups(r);
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_EQ(groups[3].first, "Created");
  EXPECT_EQ(groups[3].second, (std::vector<std::pair<int, int>>{{barId, 0}}));
  ASSERT_TRUE(arch.Next(15)) << arch.lastMessage.toStdString();
  // The merged bar (on this fixture one of its protections is refused and told).
  r.NextStep(0);
  ASSERT_EQ(r.GetWizardStep(), 10);
  ASSERT_NE(arch.Find(r.GetBarMergedId()), nullptr);
  groups = Groups(r);
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_EQ(groups[3].second, (std::vector<std::pair<int, int>>{{barId, 0}, {r.GetBarMergedId(), 0}}));
  // "Milling Direction" turns the merged bar.
  ASSERT_TRUE(arch.Next(14)) << arch.lastMessage.toStdString();
  const auto turned = r.GetInsertDirectionObjects(-1);
  ASSERT_EQ(turned.size(), 1u);
  EXPECT_EQ(turned[0]->GetId(), r.GetBarMergedId());
  // Back to the bar construction: the bar's object goes, the "Created" group with it.
  r.PreviousStep();
  r.PreviousStep();
  r.PreviousStep();
  r.PreviousStep();
  ASSERT_EQ(r.GetWizardStep(), 8);
  EXPECT_EQ(Groups(r).size(), 3u);
}
