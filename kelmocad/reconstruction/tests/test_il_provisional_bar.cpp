// The provisional's bar from the "Bar Attachments" step on: the bar made once on the record's
// jaw, the model cutting the pillars only when the user says so, the provisional bar built again
// from the restored bar after stepping back, a missing bar object or model told instead of
// silently keeping the step, and the milling path handed to the blockout only with the tool on.

#include "ILProvisionalJaw.h"
#include "xILProvisionalReconstruction.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <QMessageBox>

#include <vtkPolyData.h>

using namespace ilprovisional_test;

namespace {

// From step 0 through the pillars, the bar and its object to "Bar Attachments".
void WalkToBarAttachments(Jaw& jaw) {
  for (int i = 0; i < 4; ++i) jaw.Next();
  ASSERT_EQ(jaw.r->GetWizardStep(), 10);
}

double LowestWorldZ(const xMeshLabel& label) {
  vtkNew<vtkPolyData> world;
  label.GetWorldMesh(world);
  return world->GetBounds()[4];
}

vtkIdType RestorePoints(const xMeshLabel& label) {
  vtkNew<vtkPolyData> restore;
  label.GetRestoreMesh(restore, false);
  return restore->GetNumberOfPoints();
}

}  // namespace

TEST(ILProvisionalBar, EnsureBarMakesOneBarOnTheRecordsJaw) {
  Jaw jaw;
  xILProvisionalReconstruction& r = *jaw.r;
  r.EnsureBar(false);
  EXPECT_EQ(r.Bar, nullptr) << "no bar is made when none is asked for";
  jaw.Next();  // the pillars
  r.EnsureBar(true);
  ASSERT_NE(r.Bar, nullptr);
  EXPECT_FALSE(r.Bar->Maxilla) << "teeth 33-35 are in the lower jaw";
  const xBar<xPillar>* first = r.Bar.get();
  const auto laid = r.Bar->ControlPoints;
  ASSERT_EQ(laid.size(), 3u);
  // A second call keeps the bar and does not lay its points through the changed pillar again.
  xPillar& pillar = *r.Pillars.begin()->second;
  xPillarParameters params = pillar.GetParams();
  params.PillarHeight += 2;
  pillar.SetParams(params);
  r.EnsureBar(true);
  EXPECT_EQ(r.Bar.get(), first);
  EXPECT_EQ(r.Bar->ControlPoints, laid);
  EXPECT_EQ(r.Bar->GetPillars(), r.GetPillars());

  xILProvisionalReconstruction upper("IL", "", 1);
  xReconstructionRecord::Teeth teeth;
  teeth.push_back(std::make_unique<xToothInfo>(1, 4, "", 0));
  upper.AddTeeth(std::move(teeth));
  upper.EnsureBar(true);
  ASSERT_NE(upper.Bar, nullptr);
  EXPECT_TRUE(upper.Bar->Maxilla) << "tooth 14 is in the upper jaw";
}

// The pillars reach 2 mm into the model (its top is z = 0). "No" fuses them after the model was
// taken out of the bar, so they stay whole below its top; "Yes" cuts them with the bar. Going
// back to "Bar Attachments" and on again builds from the restored bar, not on the provisional one.
TEST(ILProvisionalBar, TheModelCutsThePillarsOnlyWhenAsked) {
  for (const bool cut : {true, false}) {
    SCOPED_TRACE(cut);
    Jaw jaw;
    xILProvisionalReconstruction& r = *jaw.r;
    jaw.Next();
    for (const auto& entry : r.Pillars) {
      xPillarParameters params = entry.second->GetParams();
      params.PillarOffset = -2.0f;
      entry.second->SetParams(params);
    }
    for (int i = 0; i < 3; ++i) jaw.Next();
    ASSERT_EQ(r.GetWizardStep(), 10);
    xMeshLabel* bar = jaw.Label(r.Bar->BarId);
    ASSERT_NE(bar, nullptr);
    const vtkIdType sculpted = bar->GetMesh()->GetNumberOfPoints();
    EXPECT_GT(LowestWorldZ(*bar), 0.0) << "the bar alone stays above the model";

    jaw.answer = cut ? QMessageBox::Yes : QMessageBox::No;
    jaw.Next();
    ASSERT_EQ(r.GetWizardStep(), 4);
    EXPECT_EQ(r.CutPillars, cut);
    if (cut)
      EXPECT_NEAR(LowestWorldZ(*bar), 0.0, 0.05) << "cut at the model's top";
    else
      EXPECT_NEAR(LowestWorldZ(*bar), -2.0, 0.05) << "the pillars' feet are kept";
    EXPECT_EQ(RestorePoints(*bar), sculpted);
    const vtkIdType provisional = bar->GetMesh()->GetNumberOfPoints();

    r.PreviousStep();
    ASSERT_EQ(r.GetWizardStep(), 10);
    EXPECT_EQ(bar->GetMesh()->GetNumberOfPoints(), sculpted);
    jaw.Next();
    ASSERT_EQ(r.GetWizardStep(), 4);
    EXPECT_EQ(RestorePoints(*bar), sculpted) << "the restore copy is the sculpted bar, not the provisional one";
    EXPECT_EQ(bar->GetMesh()->GetNumberOfPoints(), provisional);
    EXPECT_TRUE(jaw.messages.texts.empty()) << jaw.messages.texts.front().toStdString();
  }
}

// Without a waxup scan the bar gets no object (its step passes, as the tool may add one later);
// without a model there is nothing to cut. Either way "Bar Attachments" says why it stays, and
// the bar label, its restore copy and the document's objects are as they were.
TEST(ILProvisionalBar, WithoutTheBarObjectOrTheModelTheStepSaysWhyAndStays) {
  struct Case {
    bool waxup, model;
    const char* message;
  };
  const Case cases[] = {
      {false, true, "The provisional bar needs the bar object, which is made from the waxup scan."},
      {true, false, "The provisional bar needs the scanned model."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Jaw jaw(c.waxup, c.model);
    xILProvisionalReconstruction& r = *jaw.r;
    WalkToBarAttachments(jaw);
    if (::testing::Test::HasFatalFailure()) return;
    xMeshLabel* bar = r.Bar ? jaw.Label(r.Bar->BarId) : nullptr;
    EXPECT_EQ(bar != nullptr, c.waxup);
    const vtkIdType points = bar ? bar->GetMesh()->GetNumberOfPoints() : 0;
    const std::set<int> before = jaw.Ids();
    jaw.Next();
    EXPECT_EQ(r.GetWizardStep(), 10);
    ASSERT_EQ(jaw.messages.texts.size(), 1u);
    EXPECT_EQ(jaw.messages.texts[0], QString(c.message));
    EXPECT_EQ(jaw.Ids(), before);
    EXPECT_EQ(r.BlockoutModelId, -1);
    if (bar) {
      EXPECT_EQ(bar->GetMesh()->GetNumberOfPoints(), points);
      EXPECT_EQ(RestorePoints(*bar), 0) << "no restore copy was taken";
    }
  }
}

// The blockout computation gets a milling path only with the tool on: the three pillar rings and
// the provisional bar's strong crest points. Before the provisional bar (no restore copy with
// cells) the path holds the rings alone.
TEST(ILProvisionalBlockout, TheMillingPathGoesToTheBlockoutOnlyWithTheTool) {
  Jaw jaw;
  xILProvisionalReconstruction& r = *jaw.r;
  for (int i = 0; i < 3; ++i) jaw.Next();
  ASSERT_EQ(r.GetWizardStep(), 3);
  std::vector<vtkSmartPointer<vtkPolyData>> beforeProvisional;
  r.BuildMillingPath(beforeProvisional);
  EXPECT_EQ(beforeProvisional.size(), 3u) << "rings only";

  jaw.Next();
  jaw.Next();
  ASSERT_EQ(r.GetWizardStep(), 4);
  std::vector<vtkSmartPointer<vtkPolyData>> sets;
  r.BuildMillingPath(sets);
  ASSERT_EQ(sets.size(), 4u) << "rings and the bar's crest points";
  const vtkIdType crest = sets.back()->GetNumberOfPoints();
  EXPECT_GT(crest, 0);

  xBlockoutParameters params;
  params.ApplyTool = false;
  r.AddBlockoutSurface(params);
  ASSERT_NE(r.GetBlockoutSurface(), nullptr);
  EXPECT_EQ(r.LastMillingPointCount, 0);
  EXPECT_FALSE(r.GetParameters().ApplyTool);

  params.ApplyTool = true;
  const int first = r.BlockoutSurfaceId;
  r.AddBlockoutSurface(params);
  ASSERT_NE(r.GetBlockoutSurface(), nullptr);
  EXPECT_EQ(r.LastMillingPointCount, 3 * 200 + crest);
  EXPECT_TRUE(r.GetParameters().ApplyTool);
  EXPECT_EQ(jaw.runtime.document->FindObject(first), nullptr) << "the new surface replaces the old one";
  EXPECT_TRUE(jaw.messages.texts.empty()) << jaw.messages.texts.front().toStdString();
}
