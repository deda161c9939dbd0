// The waxup bridge on pillars: its refusals with their exact messages, the stitch-and-cut path
// and the abutment paths walked forward and back (Back takes away exactly what Next made, object
// 0 stays), the screw channels cut through the stitched waxup (closed, smaller), the shrink's
// screw-access tubes joined and their channels cut, the child given
// the abutment sites on copies of the teeth or refused with a message, and the record (xmllint, read back, written again
// byte for byte; an older element without the pillar keys still reads).
#include "../../tests/RecordProjectIO.h"
#include "../../tests/StumpJaw.h"
#include "xAbutmentTelescopic.h"
#include "xAbutmentWaxup.h"
#include "xComputeContact.h"
#include "xCrownBottom.h"
#include "xCrownBridgeShellReconstruction.h"
#include "xCrownBridgeWaxupAbutmentReconstruction.h"
#include "xDocumentProject.h"
#include "xMarginLine.h"
#include "xMeshLabel.h"
#include "xPillar.h"
#include "xReconstructionProjectRecords.h"
#include "xSceneProjectRecords.h"
#include "xShellBottom.h"
#include "xShellReconstruction.h"
#include "xToothInfo.h"
#include "xAbutmentNotch.h"
#include "xWaxupBridgeReconstruction.h"
#include "xWaxupShrink.h"
#include "xWaxupStitcher.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <vtkColorTransferFunction.h>
#include <vtkDoubleArray.h>
#include <vtkFeatureEdges.h>
#include <vtkMath.h>
#include <vtkPointData.h>
#include <vtkTransform.h>

#include <array>
#include <cmath>
#include <map>
#include <set>

namespace {

using waxupfixture::Messages;

// Teeth 14 and 16 on their stumps with the designed waxup (a closed bar over both), an object
// under id 0 that is none of the record's, and the questions counted.
struct Bridge : stumpjaw::StumpJaw<xWaxupBridgeReconstruction> {
  Messages messages;
  std::vector<QString> questions;

  Bridge() : StumpJaw(std::make_unique<xWaxupBridgeReconstruction>("Bridge", "{lib}", 3)) {
    runtime.document->ask = [this](const QString&, const QString& title, const bool&) {
      questions.push_back(title);
      return QMessageBox::Yes;
    };
  }
  // At "Screw Access" with the merged waxup and the pillars.
  void ToScrewAccess() {
    record.SetWizardStep(5);
    ASSERT_TRUE(record.MergeCrowns(0.8f));
    record.NextStep(0);
    ASSERT_EQ(record.GetWizardStep(), 6);
    StandPillars();
  }
};

using stumpjaw::Changed;

vtkIdType OpenOrNonManifoldEdges(vtkPolyData* mesh) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->BoundaryEdgesOn();
  edges->NonManifoldEdgesOn();
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  edges->Update();
  return edges->GetOutput()->GetNumberOfLines();
}

}  // namespace

TEST(WaxupBridgeSteps, EachStepRefusesWithItsMessage) {
  struct Row {
    int step;
    const char* message;  // empty: refused without a message
  };
  const Row rows[] = {
      {0, "Margin lines have to be defined first."},  {3, "Emergency profiles have to be defined first."},
      {5, "Waxup has to be merged first."},           {9, "Shrinked abutments have to be defined first."},
      {13, "Shrinked waxup has to be defined first."}, {12, ""},
      {16, ""},                                        {19, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.step);
    Bridge f;
    f.record.SetWizardStep(row.step);
    QString message;
    EXPECT_FALSE(f.record.CanGoNext(message, 0));
    EXPECT_EQ(message.toStdString(), row.message);
    const auto before = f.Kinds();
    f.record.NextStep(0);
    EXPECT_EQ(f.record.GetWizardStep(), row.step) << "refused";
    EXPECT_EQ(f.Kinds(), before);
    EXPECT_EQ(f.record.IsFinalStep(), row.step == 16);
  }
  Bridge f;
  EXPECT_FALSE(f.record.CanGoBack());
  f.record.PreviousStep();
  EXPECT_EQ(f.record.GetWizardStep(), 0);
}

// What the step panels offer at each step: "Finish Work" on the freeform pages before milling, the
// merge on "Modelation" (which needs the merged waxup), the three ways on from "Screw Access", the
// insert directions after the margins; never connectors, the overpress or the emergence-profile
// controls.
TEST(WaxupBridgeSteps, EachStepOffersTheControlsOfItsOwnTable) {
  Bridge f;
  for (int step = 0; step <= 19; ++step) {
    SCOPED_TRACE(step);
    f.record.SetWizardStep(step);
    EXPECT_EQ(f.record.CanFinishWork(), step == 7 || step == 14);
    EXPECT_EQ(f.record.ShowsMergePanel(), step == 5);
    EXPECT_EQ(f.record.CanProceedWithAbutments(), step == 6);
    EXPECT_EQ(f.record.CanProceedWithTelescopicAbutment(), step == 6);
    EXPECT_EQ(f.record.CanProceedWithShrink(), step == 6);
    EXPECT_EQ(f.record.IsInsertDirectionStep(), step == 1);
    EXPECT_FALSE(f.record.CanProceedWithConnectors());
    EXPECT_FALSE(f.record.CanProceedWithOverpress());
    EXPECT_FALSE(f.record.ShowsPreservationIndex());
    EXPECT_FALSE(f.record.IsEmergencyProfileStep());
  }
}

// Stitch with screw access: the channels' objects, the stitched waxup with both channels cut
// through it, the milling steps to the final one, and back again to the modelation.
TEST(WaxupBridgeSteps, TheStitchPathCutsTheChannelsAndBackTakesItAllAway) {
  Bridge f;
  f.ToScrewAccess();
  const auto atScrewAccess = f.Kinds();
  f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 7) << (f.messages.texts.empty() ? "" : f.messages.texts[0].toStdString());
  EXPECT_EQ(f.questions, std::vector<QString>{"Minimal thickness"});
  EXPECT_EQ(Changed(atScrewAccess, f.Kinds()), (std::multiset<int>{8, 63, 63}));
  ASSERT_EQ(f.record.ScrewAccessIds.size(), 2u);
  for (const auto& entry : f.record.ScrewAccessIds) {
    xMeshLabel* access = f.Find(entry.second);
    ASSERT_NE(access, nullptr);
    double direction[3];
    access->GetUndercutDir(direction);
    EXPECT_NEAR(direction[2], 1.0, 1e-9) << "along the pillar";
  }
  f.record.SetWizardStep(8);
  EXPECT_EQ(f.record.GetInsertDirectionObjects().size(), 2u) << "the screw accesses";
  f.record.SetWizardStep(7);

  // Each channel is cut into the stitched waxup: the stitch leaves no fold where the rims meet the
  // stumps' walls for the boolean to refuse.
  xMeshLabel* stitched = f.Find(f.record.WaxupShrinkedId);
  ASSERT_NE(stitched, nullptr);
  EXPECT_TRUE(f.messages.texts.empty()) << f.messages.texts[0].toStdString();
  vtkNew<vtkPolyData> cut;
  stitched->GetWorldMesh(cut);
  EXPECT_EQ(OpenOrNonManifoldEdges(cut), 0);

  const std::vector<std::pair<bool, int>> walk = {{true, 18}, {true, 15}, {true, 16}, {false, 15},
                                                  {false, 18}, {false, 7}};
  for (const auto& move : walk) {
    const auto before = f.Kinds();
    move.first ? f.record.NextStep(0) : f.record.PreviousStep();
    EXPECT_EQ(f.record.GetWizardStep(), move.second);
    EXPECT_EQ(f.Kinds(), before) << "the milling steps make no object";
  }
  f.record.PreviousStep();
  EXPECT_EQ(f.record.GetWizardStep(), 6);
  EXPECT_EQ(f.Kinds(), atScrewAccess) << "the stitched waxup and the screw accesses went";
  EXPECT_TRUE(f.record.ScrewAccessIds.empty());
  EXPECT_EQ(f.record.Pillars.size(), 2u);
  f.record.PreviousStep();
  EXPECT_EQ(f.record.GetWizardStep(), 5);
  EXPECT_TRUE(f.record.Pillars.empty());
  EXPECT_NE(f.Find(0), nullptr) << "object 0 stays";
}

// The shrink way: the merged waxup and the shrunk one are both open at the margins, and the
// screw-access tubes need closed bodies. Each pillar's tube joins the shrunk waxup (closed onto
// the bottoms, so thicker than without tubes; the pillar keeps the line where its tube meets the
// waxup), and leaving the shrink cuts both channels from it: closed, no message.
TEST(WaxupBridgeSteps, TheShrinkWayJoinsTheTubesAndTheStitchCutsTheChannels) {
  Bridge f;
  f.ToScrewAccess();
  f.record.NextStep(3);
  ASSERT_EQ(f.record.GetWizardStep(), 13);
  xWaxupShrink* shrink = f.record.GetWaxupShrink();
  ASSERT_NE(shrink, nullptr);
  QString message;
  ASSERT_TRUE(shrink->CreateShrink(0.4f, 0.8f, 0.0f, message)) << message.toStdString();
  vtkNew<vtkPolyData> withoutTubes;
  xWaxupStitcher(shrink->GetWorkMesh(), f.record.GetBottoms()).CutAtBottoms(withoutTubes, false);

  ASSERT_TRUE(shrink->CreateShrink(0.4f, 0.8f, 0.2f, message));
  EXPECT_TRUE(message.isEmpty()) << message.toStdString();
  vtkPolyData* shrunk = shrink->GetWorkMesh()->GetMesh();
  EXPECT_EQ(OpenOrNonManifoldEdges(shrunk), 0) << "closed onto the bottoms with its tubes";
  EXPECT_GT(shrinkfixture::Volume(shrunk), shrinkfixture::Volume(withoutTubes) + 0.1);
  for (const auto& pillar : f.record.Pillars)
    EXPECT_GT(pillar.second->GetTubeBoundaryCurve()->GetNumberOfPoints(), 0) << "tooth " << pillar.first;

  f.record.NextStep(0);
  xMeshLabel* stitched = f.Find(f.record.WaxupShrinkedId);
  ASSERT_NE(stitched, nullptr) << "left the shrink";
  EXPECT_TRUE(f.messages.texts.empty()) << f.messages.texts[0].toStdString();
  vtkNew<vtkPolyData> cut;
  stitched->GetWorldMesh(cut);
  EXPECT_EQ(OpenOrNonManifoldEdges(cut), 0);
  EXPECT_LT(shrinkfixture::Volume(cut), shrinkfixture::Volume(shrunk) - 1.0) << "both channels cut";
}

// The abutment ways: waxup abutments (branch 1) through 8, telescopic ones (branch 2) through
// 17, each on the sites with a screw access only, and back out again.
TEST(WaxupBridgeSteps, TheAbutmentBranchesPlaceAbutmentsOnTheScrewAccessSites) {
  for (const int branch : {1, 2}) {
    SCOPED_TRACE(branch);
    Bridge f;
    f.ToScrewAccess();
    f.record.Pillars[1].reset();  // tooth 16 has no pillar: no screw access, no abutment
    const auto atScrewAccess = f.Kinds();
    f.record.NextStep(branch);
    ASSERT_EQ(f.record.GetWizardStep(), branch == 1 ? 8 : 17);
    EXPECT_EQ(Changed(atScrewAccess, f.Kinds()), std::multiset<int>{63});
    EXPECT_EQ(f.record.GetPillar(f.record.FindToothById(1)), nullptr) << "an empty entry answers";
    const auto sites = f.record.GetBottomsByTooth();
    ASSERT_EQ(sites.size(), 1u);
    EXPECT_EQ(sites.at(0).secondId, f.record.ScrewAccessIds.at(0));
    EXPECT_EQ(sites.at(0).mergedId, f.record.WaxupMergedId);
    f.record.NextStep(0);
    ASSERT_EQ(f.record.GetWizardStep(), 9);
    ASSERT_EQ(f.record.Abutments.size(), 1u);
    xAbutmentParametric* abutment = f.record.Abutments.at(0).get();
    EXPECT_EQ(dynamic_cast<xAbutmentTelescopic*>(abutment) != nullptr, branch == 2);
    EXPECT_EQ(abutment->GetScrewAccessId(), f.record.ScrewAccessIds.at(0));
    f.record.PreviousStep();
    EXPECT_EQ(f.record.GetWizardStep(), branch == 1 ? 8 : 17) << "back the way the abutments came";
    EXPECT_TRUE(f.record.Abutments.empty());
    f.record.PreviousStep();
    EXPECT_EQ(f.record.GetWizardStep(), 6);
    EXPECT_EQ(f.Kinds(), atScrewAccess);
  }
}

// Step 11 to 12: without an abutment that has its screw access the step stays and says why; with
// them the waxup-on-abutments child gets the abutment sites as bottoms (no merged crown: -1, never
// object 0) on copies of the teeth, and Back from its first step deletes it, the parent's teeth
// as they were.
TEST(WaxupBridgeSteps, TheChildGetsTheAbutmentSitesOrTheStepSaysWhy) {
  Bridge f;
  f.ToScrewAccess();
  f.record.NextStep(1);
  f.record.NextStep(0);
  ASSERT_EQ(f.record.Abutments.size(), 2u);
  std::map<int, int> accessIds;
  for (const auto& entry : f.record.Abutments) {
    accessIds[entry.first] = entry.second->GetScrewAccessId();
    entry.second->SetScrewAccessId(-1);
  }
  f.record.SetWizardStep(11);
  f.record.NextStep(0);
  EXPECT_EQ(f.record.GetWizardStep(), 11);
  EXPECT_EQ(f.record.GetChild(), nullptr);
  ASSERT_EQ(f.messages.texts.size(), 1u);
  EXPECT_TRUE(f.messages.texts[0].startsWith("The crowns on the abutments cannot be designed"));

  for (const auto& entry : f.record.Abutments) entry.second->SetScrewAccessId(accessIds.at(entry.first));
  std::vector<std::vector<Vec3f>> margins;
  for (const auto& tooth : f.record.GetTeeth()) margins.push_back(tooth->GetMarginLine(0)->GetLinePoints());
  f.record.CrownMergedId[0] = f.record.WaxupMergedId;
  // The abutments' merged tops: domes open at their rims, as the merge onto the bottoms leaves them.
  for (int i = 0; i < 2; ++i)
    f.record.Abutments.at(waxupfixture::kTeeth[i])
        ->GetMergedTopMesh()
        ->DeepCopy(shrinkfixture::Dome(waxupfixture::kToothX[i], 2.5));
  // The first abutment has a notch; the curve where it met the abutment goes to its bottom.
  xAbutmentBase& notched = *f.record.Abutments.at(waxupfixture::kTeeth[0]);
  notched.SetNotch(std::make_unique<xAbutmentNotch>());
  notched.GetNotchIntersectionCurve()->DeepCopy(shrinkfixture::Dome(waxupfixture::kToothX[0], 1.0));
  const vtkIdType notchPoints = notched.GetNotchIntersectionCurve()->GetNumberOfPoints();
  ASSERT_GT(notchPoints, 0);
  f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 12);
  xCrownBridgeReconstruction* child = f.record.GetChild();
  ASSERT_NE(child, nullptr);
  EXPECT_NE(dynamic_cast<xCrownBridgeWaxupAbutmentReconstruction*>(child), nullptr) << "made directly, no registry";
  EXPECT_EQ(child->GetKind(), 9);
  EXPECT_EQ(child->GetName(), "Bridge");
  EXPECT_EQ(child->GetTeeth().size(), 2u);
  ASSERT_EQ(child->CrownBottoms.size(), 2u);
  EXPECT_EQ(child->CrownBottoms.at(0)->CrownId, f.record.WaxupMergedId);
  EXPECT_EQ(child->CrownBottoms.at(1)->CrownId, -1) << "no merged crown: none, not object 0";
  EXPECT_EQ(f.record.CrownMergedId.count(1), 0u) << "nothing entered for it";
  for (const auto& entry : child->CrownBottoms) {
    SCOPED_TRACE(entry.first);
    EXPECT_FALSE(entry.second->DecimateBeforeMilling);
    EXPECT_EQ(entry.second->GetTooth(), child->FindToothById(entry.first)) << "a copy of the tooth";
    EXPECT_NE(entry.second->GetTooth(), f.record.FindToothById(entry.first));
    EXPECT_EQ(f.record.Abutments.at(entry.first)->GetMergedTopMesh()->GetNumberOfPoints(), 0) << "handed to the bottom";
    EXPECT_EQ(entry.second->GetExternalMillingPath()->GetNumberOfPoints(),
              entry.first == waxupfixture::kTeeth[0] ? notchPoints : 0)
        << "the notch's curve, only under the notched abutment";
    // The bottom is undercut along the tooth's screw access.
    const xMeshLabel* access = f.Find(accessIds.at(entry.first));
    ASSERT_NE(access, nullptr);
    ASSERT_NE(entry.second->GetBottomLabel(), nullptr);
    double expected[3], direction[3];
    access->GetUndercutDir(expected);
    entry.second->GetBottomLabel()->GetUndercutDir(direction);
    const double length = std::sqrt(expected[0] * expected[0] + expected[1] * expected[1] + expected[2] * expected[2]);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(direction[k], expected[k] / length, 1e-9);
  }
  EXPECT_EQ(child->GetObjectIds().back(), f.record.WaxupMergedId);
  EXPECT_TRUE(f.record.CanGoBack());
  f.record.PreviousStep();
  EXPECT_EQ(f.record.GetWizardStep(), 11);
  EXPECT_EQ(f.record.GetChild(), nullptr);
  EXPECT_NE(f.Find(0), nullptr);
  for (std::size_t i = 0; i < margins.size(); ++i)
    EXPECT_EQ(f.record.GetTeeth()[i]->GetMarginLine(0)->GetLinePoints(), margins[i]) << "the parent's teeth unchanged";
}

TEST(WaxupBridgeSteps, TheRecordKeepsPillarsScrewAccessesAndTheChild) {
  Bridge f;
  f.ToScrewAccess();
  f.record.NextStep(1);
  ASSERT_EQ(f.record.GetWizardStep(), 8);
  f.record.Child = std::make_unique<xCrownBridgeWaxupAbutmentReconstruction>("Bridge", "{lib}", 9);
  f.record.Child->SetWizardStep(2);
  QTemporaryDir dir;
  const SavedRecord saved = SaveRecord(f.record, dir.path());
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(saved.xml));
  const QDomElement element = doc.documentElement().firstChildElement();
  EXPECT_EQ(element.tagName(), "WaxupBridgeReconstruction");
  EXPECT_EQ(element.firstChildElement("ScrewAccesses").attribute("Count"), "2");
  EXPECT_EQ(element.firstChildElement("ScrewAccesses").firstChildElement().tagName(), "Pillar");
  EXPECT_EQ(element.firstChildElement("ScrewAccessIds").attribute("Count"), "2");
  EXPECT_FALSE(element.firstChildElement("CrownBridgeWaxupAbutmentReconstruction").isNull());
  QFile file(dir.filePath("p.xml"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(saved.xml);
  file.close();
  EXPECT_EQ(QProcess::execute("xmllint", {"--noout", file.fileName()}), 0);

  xWaxupBridgeReconstruction loaded;
  ASSERT_TRUE(LoadRecord(saved, dir.path(), loaded));
  EXPECT_EQ(loaded.GetKind(), 3);
  EXPECT_EQ(loaded.GetWizardStep(), 8);
  EXPECT_EQ(loaded.Pillars.size(), 2u);
  EXPECT_EQ(loaded.ScrewAccessIds, f.record.ScrewAccessIds);
  ASSERT_NE(loaded.GetChild(), nullptr);
  EXPECT_EQ(loaded.GetChild()->GetWizardStep(), 2);
  EXPECT_EQ(SaveRecord(loaded, dir.path()).xml, saved.xml) << "written again byte for byte";

  // A damaged screw-access id fails the load; an entry naming no tooth is left out.
  QByteArray damaged = saved.xml;
  QDomDocument edit;
  ASSERT_TRUE(edit.setContent(damaged));
  QDomElement entry = edit.documentElement().firstChildElement().firstChildElement("ScrewAccessIds").firstChildElement();
  entry.setAttribute("Key", "none");
  xWaxupBridgeReconstruction skipped;
  ASSERT_TRUE(LoadRecord({edit.toByteArray(), saved.data}, dir.path(), skipped));
  EXPECT_EQ(skipped.ScrewAccessIds.size(), 1u);
  entry.setAttribute("Key", "0");
  entry.firstChild().setNodeValue("AAA=");
  xWaxupBridgeReconstruction shortened;
  EXPECT_FALSE(LoadRecord({edit.toByteArray(), saved.data}, dir.path(), shortened));

  // An older element with no pillar keys reads as a bare kind 3 record.
  QDomDocument old;
  ASSERT_TRUE(old.setContent(QByteArray("<Reconstructions><WaxupBridgeReconstruction/></Reconstructions>")));
  xWaxupBridgeReconstruction bare;
  EXPECT_TRUE(LoadRecord({old.toByteArray(), {}}, dir.path(), bare));
  EXPECT_TRUE(bare.Pillars.empty());
  EXPECT_EQ(bare.GetChild(), nullptr);
}

// The channels cut through a closed waxup: the result stays closed and loses about the two
// channels' volume inside it; the points along the channels are protected.  A missing
// screw-access object (no pillars) leaves the target as it was.
TEST(WaxupBridgeSteps, TheScrewAccessCutLeavesAClosedWaxupWithBothChannels) {
  Bridge f;
  f.StandPillars();
  const int id = waxupfixture::AddLabel(*f.runtime.document, "Bridge", 8, waxupfixture::Bar())->GetId();
  const double before = shrinkfixture::Volume(f.Find(id)->GetMesh());
  EXPECT_TRUE(f.record.CutScrewAccess(id));
  EXPECT_TRUE(f.messages.texts.empty());
  vtkNew<vtkPolyData> cut;
  f.Find(id)->GetWorldMesh(cut);
  EXPECT_EQ(OpenOrNonManifoldEdges(cut), 0);
  // Each channel (the pillar's slot radius) runs from the margin plane up through the bar's top,
  // about 6.7 high.
  const double radius = xPillarParameters().SlotRadii;
  const double channel = vtkMath::Pi() * radius * radius * 6.68;
  EXPECT_NEAR(before - shrinkfixture::Volume(cut), 2 * channel, 0.15 * 2 * channel);
  EXPECT_TRUE(f.record.CutScrewAccess(12345)) << "an id that does not resolve changes nothing";

  // A target the boolean refuses (two balls through each other): kept as it was, each failed
  // channel shown with the boolean's message.
  const int folded = waxupfixture::AddLabel(*f.runtime.document, "Folded", 8, waxupfixture::Balls(-15.0))->GetId();
  const vtkIdType foldedPolys = f.Find(folded)->GetMesh()->GetNumberOfPolys();
  EXPECT_FALSE(f.record.CutScrewAccess(folded));
  ASSERT_FALSE(f.messages.texts.empty());
  for (const QString& text : f.messages.texts) {
    EXPECT_TRUE(text.startsWith("A screw channel could not be cut: the boolean failed.\nFolded ")) << text.toStdString();
    EXPECT_FALSE(text.contains("mesh")) << "the operands by their names: " << text.toStdString();
  }
  EXPECT_EQ(f.Find(folded)->GetMesh()->GetNumberOfPolys(), foldedPolys);

  f.record.Pillars.clear();
  f.record.ScrewAccessIds = {{0, 12345}};
  const vtkIdType polys = f.Find(id)->GetMesh()->GetNumberOfPolys();
  f.record.CutScrewAccess(id);
  EXPECT_EQ(f.Find(id)->GetMesh()->GetNumberOfPolys(), polys) << "a missing screw access: not cut";
}

namespace {

struct WaxupShellStandIn : xCrownBridgeWaxupReconstruction, xShellReconstruction {
  WaxupShellStandIn() : xCrownBridgeWaxupReconstruction(QStringLiteral("WaxupBridgeShellReconstruction"), 19) {}
};

// Abutments on both stumps with their document objects and merged tops (dome rims).
void PlaceAbutments(Bridge& f) {
  for (int i = 0; i < 2; ++i) {
    auto abutment = std::make_unique<xAbutmentWaxup>();
    abutment->SetShrinkedId(
        waxupfixture::AddLabel(*f.runtime.document, "Abutment", 68, shrinkfixture::Dome(waxupfixture::kToothX[i], 2.5))
            ->GetId());
    abutment->GetMergedTopMesh()->DeepCopy(shrinkfixture::Dome(waxupfixture::kToothX[i], 2.5));
    f.record.Abutments[waxupfixture::kTeeth[i]] = std::move(abutment);
  }
}

}  // namespace

// The shell hand-over: refused with a message while no shell kind is registered; else the
// abutments' tops become the shell bottoms of the project's kind 13, tied to copies of the merged crowns (-1 for a
// tooth without one, never object 0), and restoring takes the copies away again.
TEST(WaxupBridgeSteps, TheShellHandOverMakesShellBottomsOnTheAbutments) {
  Bridge f;
  PlaceAbutments(f);
  const int crown = waxupfixture::AddLabel(*f.runtime.document, "Crown", 5, shrinkfixture::Ball(0, 3, 3))->GetId();
  f.record.CrownMergedId[0] = crown;
  const auto before = f.Kinds();
  QString message;
  RegisterReconstructionMaker("CrownBridgeShellReconstruction", nullptr);
  EXPECT_EQ(f.record.CreateShellReconstruction(message), nullptr);
  EXPECT_TRUE(message.startsWith("The shells cannot be designed here")) << message.toStdString();
  EXPECT_EQ(f.Kinds(), before);

  // The project's own kind 13, from the registry.
  RegisterReconstructionProjectRecords();
  std::unique_ptr<xCrownBridgeReconstruction> shell = f.record.CreateShellReconstruction(message);
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->GetKind(), 13);
  EXPECT_NE(dynamic_cast<xCrownBridgeShellReconstruction*>(shell.get()), nullptr);
  EXPECT_EQ(Changed(before, f.Kinds()), std::multiset<int>{5}) << "a copy of the merged crown";
  auto* bottoms = dynamic_cast<xShellReconstruction*>(shell.get());
  ASSERT_EQ(bottoms->GetShellBottoms().size(), 2u);
  const int copy = shell->CrownMergedId.at(0);
  EXPECT_NE(copy, crown);
  EXPECT_EQ(bottoms->GetShellBottom(0)->MergedId, copy);
  EXPECT_EQ(bottoms->GetShellBottom(1)->MergedId, -1) << "no merged crown: none, not object 0";
  EXPECT_EQ(shell->CrownMergedId.count(1), 0u);
  EXPECT_EQ(f.record.Abutments.at(0)->GetMergedTopMesh()->GetNumberOfPoints(), 0) << "handed over";
  EXPECT_GT(shell->GetTeeth()[0]->GetMarginLine(0)->GetMarginMesh()->GetNumberOfPoints(), 0) << "the top's rim";

  f.record.RestoreAbutmentsFromShell(*shell);
  EXPECT_GT(f.record.Abutments.at(0)->GetMergedTopMesh()->GetNumberOfPoints(), 0) << "given back";
  EXPECT_EQ(f.Kinds(), before) << "the copies went";
  EXPECT_TRUE(shell->CrownMergedId.empty());
  EXPECT_NE(f.Find(0), nullptr);

  // The waxup shell copies the merged waxup only and makes it the child's.
  f.record.WaxupMergedId = waxupfixture::AddLabel(*f.runtime.document, "Merged", 67, waxupfixture::Bar())->GetId();
  PlaceAbutments(f);
  RegisterReconstructionMaker("WaxupBridgeShellReconstruction", [] { return std::make_unique<WaxupShellStandIn>(); });
  std::unique_ptr<xCrownBridgeReconstruction> waxupShell = f.record.CreateWaxupShellReconstruction(message);
  RegisterReconstructionMaker("WaxupBridgeShellReconstruction", nullptr);
  ASSERT_NE(waxupShell, nullptr);
  EXPECT_EQ(waxupShell->GetKind(), 19);
  auto* waxupChild = dynamic_cast<xCrownBridgeWaxupReconstruction*>(waxupShell.get());
  ASSERT_NE(f.Find(waxupChild->WaxupMergedId), nullptr);
  EXPECT_NE(waxupChild->WaxupMergedId, f.record.WaxupMergedId);
  EXPECT_EQ(dynamic_cast<xShellReconstruction*>(waxupShell.get())->GetShellBottom(0)->MergedId, -1);
}

// A job that makes nothing keeps the step: what the transition made before it goes again and the
// user is told why.
TEST(WaxupBridgeSteps, AJobThatMakesNothingStaysOnItsStepAndSaysWhy) {
  Bridge f;
  f.StandPillars();
  f.record.SetWizardStep(6);  // no merged waxup: the stitch has nothing to work on
  const auto before = f.Kinds();
  f.record.NextStep(0);
  EXPECT_EQ(f.record.GetWizardStep(), 6);
  EXPECT_EQ(f.Kinds(), before) << "the screw accesses made for the stitch went again";
  EXPECT_TRUE(f.record.ScrewAccessIds.empty());
  ASSERT_EQ(f.messages.texts.size(), 1u);
  EXPECT_EQ(f.messages.texts[0], "The waxup could not be stitched onto the crown bottoms.");

  // No site with a screw access: no abutment, the step stays.
  f.messages.texts.clear();
  f.record.SetWizardStep(8);
  f.record.NextStep(0);
  EXPECT_EQ(f.record.GetWizardStep(), 8);
  ASSERT_EQ(f.messages.texts.size(), 1u);
  EXPECT_EQ(f.messages.texts[0], "No abutment could be placed: no implant site has a screw access.");
  EXPECT_NE(f.Find(0), nullptr);
}

// A project saved at the stitched waxup passes xmllint and reopens there; Back then removes
// exactly the stitched waxup and the two screw accesses.
TEST(WaxupBridgeSteps, AProjectSavedAfterTheStitchReopensThere) {
  RegisterSceneProjectRecords();
  RegisterReconstructionProjectRecords();
  QTemporaryDir dir;
  {
    QApplication* app = vltest::App();
    (void)app;
    CADRuntimeFixture runtime;
    Messages messages;
    runtime.document->ask = [](const QString&, const QString&, const bool&) { return QMessageBox::Yes; };
    auto owned = std::make_unique<xWaxupBridgeReconstruction>("Bridge", "{lib}", 3);
    xWaxupBridgeReconstruction& record = *owned;
    waxupfixture::Arch arch(*runtime.document, record);
    record.SetWizardStep(5);
    ASSERT_TRUE(record.MergeCrowns(0.8f));
    record.NextStep(0);
    for (int i = 0; i < 2; ++i) {
      auto pillar = std::make_shared<xPillar>(nullptr, true);
      pillar->GetTransform()->Translate(waxupfixture::kToothX[i], 0, 0);
      record.Pillars[waxupfixture::kTeeth[i]] = pillar;
    }
    record.NextStep(0);
    ASSERT_EQ(record.GetWizardStep(), 7);
    runtime.document->GetReconstructions().push_back(std::move(owned));
    runtime.document->SetMode(3);
    ASSERT_TRUE(runtime.document->SaveProject(dir.path(), "case"));
  }
  EXPECT_EQ(QProcess::execute("xmllint", {"--noout", dir.path() + "/case.vnpr"}), 0);

  CADRuntimeFixture reloaded;
  reloaded.document->SetMode(3);
  ASSERT_TRUE(reloaded.document->LoadProject(dir.path(), "case"));
  ASSERT_EQ(reloaded.document->GetReconstructions().size(), 1u);
  auto* read = dynamic_cast<xWaxupBridgeReconstruction*>(reloaded.document->GetReconstructions()[0].get());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetKind(), 3);
  EXPECT_EQ(read->GetWizardStep(), 7);
  EXPECT_EQ(read->Pillars.size(), 2u);
  ASSERT_EQ(read->ScrewAccessIds.size(), 2u);
  std::map<int, int> before;
  for (const auto& object : reloaded.document->GetObjects()) before[object->GetId()] = object->GetKind();
  read->PreviousStep();
  EXPECT_EQ(read->GetWizardStep(), 6);
  std::map<int, int> after;
  for (const auto& object : reloaded.document->GetObjects()) after[object->GetId()] = object->GetKind();
  EXPECT_EQ(Changed(before, after), (std::multiset<int>{8, 63, 63}));
}

// The crowns-on-abutments child's modelation colours contacts on its own merged waxup only where
// the antagonist reaches it: the antagonist dips 0.5 into the waxup's top over 14, and nothing
// elsewhere (over 16, 20 away, or down the waxup's sides) is coloured.
TEST(WaxupBridgeSteps, TheChildsModelationColoursOnlyWhereTheAntagonistReachesTheWaxup) {
  Bridge f;
  f.runtime.document->SetComputeContact(std::make_unique<xComputeContact>(true));
  // The waxup's top over 14 (the bar is an ellipsoid about x = 10 with half axes 16, 6, 6).
  const double over = 2.0 + 6.0 * std::sqrt(1.0 - std::pow((waxupfixture::kToothX[0] - 10.0) / 16.0, 2));
  f.arch.antagonist->SetMesh(shrinkfixture::Ball(waxupfixture::kToothX[0], over + 3.5, 4), true);
  f.ToScrewAccess();
  for (const int step : {8, 9, 10, 11}) {
    f.record.NextStep(step == 8 ? 1 : 0);
    ASSERT_EQ(f.record.GetWizardStep(), step);
  }
  f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 12);
  auto* child = dynamic_cast<xCrownBridgeWaxupAbutmentReconstruction*>(f.record.GetChild());
  ASSERT_NE(child, nullptr);
  f.record.NextStep(0);
  f.record.NextStep(0);
  ASSERT_EQ(child->GetWizardStep(), 2);
  ASSERT_TRUE(child->MergeCrowns(0.8f));
  f.record.UpdateContacts();
  auto* contacts = dynamic_cast<xComputeContact*>(f.runtime.document->GetComputeContact());
  EXPECT_TRUE(contacts->IsEnabled()) << "contacts are shown at the modelation";
  xMeshLabel* merged = f.Find(child->WaxupMergedId);
  ASSERT_NE(merged, nullptr);
  EXPECT_NE(merged->GetId(), f.record.WaxupMergedId) << "the child's own merged waxup";
  auto* distances = vtkDoubleArray::SafeDownCast(merged->GetMesh()->GetPointData()->GetArray("Distance"));
  ASSERT_NE(distances, nullptr);
  ASSERT_TRUE(merged->GetComputeContacts());
  const std::array<float, 4> own = merged->GetColor();
  int coloured = 0;
  for (vtkIdType i = 0; i < distances->GetNumberOfTuples(); ++i) {
    double rgb[3];
    merged->GetContactColourMap()->GetColor(distances->GetValue(i), rgb);
    if (std::abs(rgb[0] - own[0]) + std::abs(rgb[1] - own[1]) + std::abs(rgb[2] - own[2]) < 1e-3) continue;
    ++coloured;
    const double* p = merged->GetMesh()->GetPoint(i);
    EXPECT_LT(std::abs(p[0] - waxupfixture::kToothX[0]), 5.0) << "coloured away from the antagonist";
    EXPECT_GT(p[2], over - 1.5) << "coloured down the waxup's side";
  }
  EXPECT_GT(coloured, 0) << "the antagonist dips into the waxup";
  f.runtime.document->SetComputeContact(nullptr);
}
