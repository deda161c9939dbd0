// A waxup abutment on a bottom that flares out (or rises inward faster than the abutment's wall)
// dips under it near the rim: joined to it, the body must not cross itself (CGAL judges), so that
// its channel is cut without a warning, the waxup bridge's "Abutment Freeform" step goes on
// quietly, and the bar takes the abutments in.  A top designed mostly under its bottom is kept
// trimmed onto it, and the user is told, naming the tooth.
#include <gtest/gtest.h>

#include "../BarWorkflowJaw.h"
#include "../FlaredBottom.h"
#include "../ParametricAbutmentFixture.h"
#include "xAbutmentWaxup.h"
#include "xCgalMeshes.h"
#include "xToothInfo.h"
#include "xWaxupBridgeReconstruction.h"

#include <CGAL/Polygon_mesh_processing/self_intersections.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

bool Sound(vtkPolyData* mesh) {
  const vltest::CgalMesh body = vltest::ToCgalMesh(mesh);
  return CGAL::is_closed(body) && !CGAL::Polygon_mesh_processing::does_self_intersect(body);
}

// Every bottom of the record replaced by a flared one about its tooth, without a minimal
// thickness (the join then decides alone what the abutment's body is).
template <class Jaw>
void FlareBottoms(Jaw& f) {
  for (int i = 0; i < 2; ++i) {
    xReconstructionBottom* bottom = f.record.CrownBottoms.at(waxupfixture::kTeeth[i]).get();
    f.Find(bottom->CreatedId)->SetMesh(flaredbottom::Flared(1.0, 0.3, 0.5, waxupfixture::kToothX[i]), true);
    bottom->MinimalThicknessId = -1;
  }
}

// Every bottom raised by lift under the abutment designed on it: most of its top then lies
// under the bottom.
template <class Jaw>
void RaiseBottoms(Jaw& f, double lift) {
  for (int i = 0; i < 2; ++i) {
    xReconstructionBottom* bottom = f.record.CrownBottoms.at(waxupfixture::kTeeth[i]).get();
    vtkSmartPointer<vtkPolyData> raised = flaredbottom::Flared(1.0, 0.3, 0.5, waxupfixture::kToothX[i]);
    for (vtkIdType p = 0; p < raised->GetNumberOfPoints(); ++p) {
      double q[3];
      raised->GetPoint(p, q);
      raised->GetPoints()->SetPoint(p, q[0], q[1], q[2] + lift);
    }
    f.Find(bottom->CreatedId)->SetMesh(raised, true);
  }
}

}  // namespace

TEST(AbutmentFlaredBottomPeer, TheTopJoinedToABottomItDipsUnderDoesNotCrossItself) {
  vltest::App();
  const struct {
    double out, drop, h;
  } bottoms[] = {
      {1.0, 0.3, 0.5},  // flares out and down beyond the margin
      {0.5, 0.0, 1.0},  // flares out flat
      {0.0, 0.3, 0.5},  // no flare, but rises inward faster than the wall
  };
  for (const auto& b : bottoms) {
    SCOPED_TRACE(std::to_string(b.out) + " " + std::to_string(b.drop) + " " + std::to_string(b.h));
    abutmentfixture::Fixture f;
    f.created->SetMesh(flaredbottom::Flared(b.out, b.drop, b.h), true);
    auto abutment = f.Make<xAbutmentWaxup>();
    vtkNew<vtkPolyData> top, joined;
    abutment->GetWorkLabel()->GetWorldMesh(top);
    ASSERT_TRUE(abutment->MergeWithBottom(top, joined));
    EXPECT_TRUE(Sound(joined));
    // The merged top (top and band) stays open only along the bottom's rim it now stands on.
    EXPECT_GT(abutment->GetMergedTopMesh()->GetNumberOfPolys(), top->GetNumberOfPolys());

    // The abutment shown as designed, then joined and cut through along +z.
    vltest::MessageRecorder messages;
    vtkNew<vtkPolyData> designed;
    abutment->GetWorkLabel()->GetWorldMesh(designed);
    const int id = f.runtime.document->NextObjectId();
    f.runtime.document->AddObject(std::make_shared<xMeshLabel>(QString("14"), 68, id, designed, false), false);
    abutment->SetShrinkedId(id);
    xPillar pillar(nullptr, true);
    EXPECT_TRUE(abutment->CutScrewAccess(&pillar, true));
    for (const vl::MessageRequest& message : messages.Messages()) ADD_FAILURE() << message.text.toStdString();
    vtkNew<vtkPolyData> cut;
    abutment->GetAbutmentMesh()->GetWorldMesh(cut);
    EXPECT_TRUE(Sound(cut));
    EXPECT_LT(shrinkfixture::Volume(cut), shrinkfixture::Volume(joined)) << "the channel went through";
  }
}

// A crown bottom on an implant site may come with holes inside its margin.  The abutment joined to
// such a bottom is open there whatever the join does, but its foot must still be trimmed onto the
// flare: kept untrimmed, the flare stands out of the merged top, the seat the crowns on the
// abutment are built on, and their copings overlap the abutment's collar.
TEST(AbutmentFlaredBottomPeer, AHoledFlaredBottomIsStillTrimmedUnderTheMergedTop) {
  vltest::App();
  // Flares 1 mm out and 0.3 mm down beyond the margin: joined untrimmed, the body crosses itself.
  const double out = 1.0;
  abutmentfixture::Fixture f;
  vtkSmartPointer<vtkPolyData> holed = flaredbottom::Flared(out, 0.3, 0.5);
  // A wedge of the flat middle goes: a hole well inside the margin, as the gum's bottoms have.
  holed->BuildLinks();
  for (vtkIdType cell = holed->GetNumberOfCells() - 200; cell < holed->GetNumberOfCells() - 180; ++cell)
    holed->DeleteCell(cell);
  holed->RemoveDeletedCells();
  f.created->SetMesh(holed, true);
  auto abutment = f.Make<xAbutmentWaxup>();
  vtkNew<vtkPolyData> top, joined;
  abutment->GetWorkLabel()->GetWorldMesh(top);
  ASSERT_TRUE(abutment->MergeWithBottom(top, joined));
  EXPECT_FALSE(CGAL::Polygon_mesh_processing::does_self_intersect(vltest::ToCgalMesh(joined)));
  // The trimmed foot stands on the flare: the merged top ends on the bottom's cut rim, not out on
  // the flare's edge beyond it.
  EXPECT_LT(abutment->GetMergedTopMesh()->GetBounds()[1], 3.0 + out - 0.05);
}

// A top designed mostly under its bottom keeps, trimmed onto it, only a small part of itself:
// the sound body is kept, but the user is told once, naming the tooth, while a foot that merely
// dips under a flared rim is trimmed without a word.  The top is designed on the flared bottom,
// which is then raised by `lift` under it.
TEST(AbutmentFlaredBottomPeer, ATopMostlyUnderItsBottomIsKeptWithAWarningNamingTheTooth) {
  vltest::App();
  const struct {
    double out, lift;
    bool told;
  } bottoms[] = {
      {1.0, 0.0, false},  // the foot dips under the flare near the rim
      {0.0, 0.0, false},  // the bottom rises inward a little faster than the wall
      {0.0, 1.5, true},   // raised over most of the top: a third of its area is left
      {0.0, 2.0, true},   // a fifth is left
  };
  for (const auto& b : bottoms) {
    SCOPED_TRACE(std::to_string(b.out) + " " + std::to_string(b.lift));
    abutmentfixture::Fixture f;
    f.created->SetMesh(flaredbottom::Flared(b.out, 0.3, 0.5), true);
    const xToothInfo tooth(4, 6, QStringLiteral("{lib}"), 0);
    xCrownBottom bottom(&tooth);
    bottom.CreatedId = f.created->GetId();
    xAbutmentWaxup abutment(&bottom, -1, -1);
    abutment.InitializeShape();
    vtkSmartPointer<vtkPolyData> raised = flaredbottom::Flared(b.out, 0.3, 0.5);
    for (vtkIdType i = 0; i < raised->GetNumberOfPoints(); ++i) {
      double p[3];
      raised->GetPoint(i, p);
      raised->GetPoints()->SetPoint(i, p[0], p[1], p[2] + b.lift);
    }
    f.created->SetMesh(raised, true);

    vltest::MessageRecorder messages;
    vtkNew<vtkPolyData> top, joined;
    abutment.GetWorkLabel()->GetWorldMesh(top);
    const vtkIdType designed = top->GetNumberOfPoints();
    ASSERT_TRUE(abutment.MergeWithBottom(top, joined));
    EXPECT_TRUE(Sound(joined));
    EXPECT_TRUE(messages.Messages().empty()) << "the merge itself tells nothing: it may run in a job";
    abutment.TellIfTopMostlyCut();
    if (!b.told) {
      EXPECT_TRUE(messages.Messages().empty());
      continue;
    }
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].title, "Abutment");
    EXPECT_TRUE(messages.Messages()[0].text.contains(QStringLiteral("tooth 46")))
        << messages.Messages()[0].text.toStdString();
    EXPECT_LT(top->GetNumberOfPoints(), designed) << "the trimmed top is kept";
    // The later rebuilds merge again: the user is not told a second time.
    vtkNew<vtkPolyData> again, rejoined;
    abutment.GetWorkLabel()->GetWorldMesh(again);
    ASSERT_TRUE(abutment.MergeWithBottom(again, rejoined));
    abutment.TellIfTopMostlyCut();
    EXPECT_EQ(messages.Messages().size(), 1u);
  }
}

// Kind 3 on flared bottoms: Next at "Abutment Freeform" cuts both channels through sound bodies
// and goes on to the crowns on the abutments without a warning.
TEST(AbutmentFlaredBottomPeer, TheWaxupBridgesAbutmentFreeformGoesOnWithoutAWarning) {
  vltest::App();
  vltest::MessageRecorder messages;
  stumpjaw::StumpJaw<xWaxupBridgeReconstruction> f(std::make_unique<xWaxupBridgeReconstruction>("Bridge", "{lib}", 3));
  f.record.SetWizardStep(5);
  ASSERT_TRUE(f.record.MergeCrowns(0.8f));
  f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 6);
  f.StandPillars();
  FlareBottoms(f);
  for (const int step : {8, 9, 10, 11}) {
    f.record.NextStep(step == 8 ? 1 : 0);
    ASSERT_EQ(f.record.GetWizardStep(), step);
  }
  f.record.NextStep(0);
  EXPECT_EQ(f.record.GetWizardStep(), 12);
  for (const vl::MessageRequest& message : messages.Messages()) ADD_FAILURE() << message.text.toStdString();
  ASSERT_EQ(f.record.Abutments.size(), 2u);
  for (const auto& entry : f.record.Abutments) {
    vtkNew<vtkPolyData> body;
    entry.second->GetAbutmentMesh()->GetWorldMesh(body);
    EXPECT_TRUE(Sound(body)) << entry.first;
  }
}

// Kind 16 on flared bottoms: the abutments shown at "Bar Modelation" are sound bodies, and the
// merge at "Bar Attachments" unites them with the bar, cuts both channels and lays both tubes on
// without a message: the merged bar is one sound body that rises nowhere above the bar and the
// abutments (the grown tubes reach far above them).
TEST(AbutmentFlaredBottomPeer, TheBarTakesTheAbutmentsOfFlaredBottomsIn) {
  vltest::App();
  barjaw::Jaw f;
  f.ToScrewAccess();
  FlareBottoms(f);
  for (const int step : {7, 8, 9, 10}) {
    f.record.NextStep(0);
    ASSERT_EQ(f.record.GetWizardStep(), step) << f.Told();
  }
  double top = -1e9;
  for (xMeshLabel* abutment : f.record.GetAbutmentMeshes()) {
    vtkNew<vtkPolyData> body;
    abutment->GetWorldMesh(body);
    EXPECT_TRUE(Sound(body)) << abutment->GetId();
    top = std::max(top, body->GetBounds()[5]);
  }
  vtkNew<vtkPolyData> bar;
  f.record.GetBar()->GetBarMesh()->GetWorldMesh(bar);
  top = std::max(top, bar->GetBounds()[5]);
  f.record.NextStep(0);
  f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 11) << f.Told();
  for (const vl::MessageRequest& message : f.messages.Messages()) ADD_FAILURE() << message.text.toStdString();
  xMeshLabel* merged = f.Find(f.record.GetBarMergedId());
  ASSERT_NE(merged, nullptr);
  vtkNew<vtkPolyData> mesh;
  merged->GetWorldMesh(mesh);
  EXPECT_TRUE(Sound(mesh));
  EXPECT_LE(mesh->GetBounds()[5], top + 1e-4) << "nothing stands out of the bar's top";
}

// The one "Abutment" box shown since message `before`: a line per raised abutment, each naming
// its tooth, telling that it was cut mostly away.
template <class Record>
void ExpectOneBoxNamingEachTooth(const vltest::MessageRecorder& messages, size_t before, const Record& record) {
  std::vector<QString> boxes;
  for (size_t i = before; i < messages.Messages().size(); ++i)
    if (messages.Messages()[i].title == "Abutment") boxes.push_back(messages.Messages()[i].text);
  ASSERT_EQ(boxes.size(), 1u) << "one box for the step, not one per tooth";
  const QStringList lines = boxes[0].split('\n');
  ASSERT_EQ(lines.size(), 2) << boxes[0].toStdString();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const QString name = record.FindToothById(waxupfixture::kTeeth[i])->GetFDIName();
    EXPECT_FALSE(name.isEmpty());
    EXPECT_TRUE(lines[i].startsWith(QStringLiteral("Tooth %1: The abutment lies mostly under its bottom: only ").arg(name)))
        << lines[i].toStdString();
    EXPECT_TRUE(lines[i].endsWith("the rest was cut away. Raise or reshape the abutment.")) << lines[i].toStdString();
  }
}

// Kind 16: two abutments whose bottoms were raised under them are cut mostly away when the bar
// construction is left.  The step tells once, in one box whose every line names its tooth.
TEST(AbutmentFlaredBottomPeer, TheBarsStepTellsTheAbutmentsMostlyCutAwayInOneBoxNamingEachTooth) {
  vltest::App();
  barjaw::Jaw f;
  f.ToScrewAccess();
  FlareBottoms(f);
  for (const int step : {7, 8, 9}) {
    f.record.NextStep(0);
    ASSERT_EQ(f.record.GetWizardStep(), step) << f.Told();
  }
  RaiseBottoms(f, 1.5);
  const size_t before = f.messages.Messages().size();
  f.record.NextStep(0);
  ExpectOneBoxNamingEachTooth(f.messages, before, f.record);
}

// Kind 3: the same at "Abutment Freeform", where the channels are cut through the abutments
// merged with their raised bottoms.
TEST(AbutmentFlaredBottomPeer, TheWaxupBridgesFreeformTellsTheAbutmentsMostlyCutAwayInOneBox) {
  vltest::App();
  vltest::MessageRecorder messages;
  stumpjaw::StumpJaw<xWaxupBridgeReconstruction> f(std::make_unique<xWaxupBridgeReconstruction>("Bridge", "{lib}", 3));
  f.record.SetWizardStep(5);
  ASSERT_TRUE(f.record.MergeCrowns(0.8f));
  f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 6);
  f.StandPillars();
  FlareBottoms(f);
  for (const int step : {8, 9, 10, 11}) {
    f.record.NextStep(step == 8 ? 1 : 0);
    ASSERT_EQ(f.record.GetWizardStep(), step);
  }
  RaiseBottoms(f, 1.5);
  const size_t before = messages.Messages().size();
  f.record.NextStep(0);
  ExpectOneBoxNamingEachTooth(messages, before, f.record);
}

// A margin drawn on the gum round a prepared stump whose axis stands aside of it: the core shrunk
// inside the margin passes through the stump's steep wall, where some of its triangles cross the
// wall with every corner clear of it, one over the stump's top and one beside the wall.  Joined to
// the bottom, the body must not cross itself (CGAL judges).
TEST(AbutmentFlaredBottomPeer, ACoreThroughTheWallOfAStumpIsJoinedWithoutCrossingItself) {
  vltest::App();
  const struct {
    double m, r, off, tilt;
  } stumps[] = {
      {3.9, 2.82, 0.0, 0.0},    // the core clear of the stump: joined as designed
      {3.9, 2.82, 0.45, 0.0},   // the foot dips under the stump's foot on one side
      {3.9, 2.82, -0.45, 0.3},  // on the other side, on a sloping gum
      {4.3, 3.57, 0.45, 0.3},   // triangles over the wall's edge cross it with their corners clear
  };
  for (const auto& s : stumps) {
    SCOPED_TRACE(std::to_string(s.m) + " " + std::to_string(s.r) + " " + std::to_string(s.off) + " " +
                 std::to_string(s.tilt));
    abutmentfixture::Fixture f(s.m);
    f.created->SetMesh(flaredbottom::Stump(s.m, s.r, s.off, s.tilt), true);
    auto abutment = f.Make<xAbutmentWaxup>();
    xAbutmentWaxupParameters values;
    values.ShrinkValue = 0.8f;
    values.Angle = 5.f;
    abutment->SetParameters(values);
    vtkNew<vtkPolyData> top, joined;
    abutment->GetWorkLabel()->GetWorldMesh(top);
    ASSERT_TRUE(abutment->MergeWithBottom(top, joined));
    const vltest::CgalMesh body = vltest::ToCgalMesh(joined);
    std::vector<std::pair<vltest::CgalMesh::Face_index, vltest::CgalMesh::Face_index>> pairs;
    CGAL::Polygon_mesh_processing::self_intersections(body, std::back_inserter(pairs));
    EXPECT_TRUE(CGAL::is_closed(body));
    EXPECT_EQ(pairs.size(), 0u) << "crossing face pairs";
  }
}
