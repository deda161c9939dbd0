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

#include <vtkCellLocator.h>
#include <vtkNew.h>

#include <map>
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
  // crowns over the support tubes come out with small holes, so the channel cuts are refused:
  // each refusal is told, the crown keeps its shape and its protection.
  arch.told.clear();
  r.NextStep(1);
  ASSERT_EQ(r.GetWizardStep(), 12);
  for (const QString& text : arch.told)
    EXPECT_TRUE(text.contains("Screw Access") || text.startsWith("A screw channel could not be cut"))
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
