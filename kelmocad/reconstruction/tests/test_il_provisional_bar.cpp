// The provisional's bar from the "Bar Attachments" step on: the bar made once on the record's
// jaw, the model cutting the pillars only when the user says so, the provisional bar built again
// from the restored bar after stepping back, a missing bar object or model told instead of
// silently keeping the step, and the milling path handed to the blockout only with the tool on.

#include "ILProvisionalJaw.h"
#include "xILProvisionalReconstruction.h"
#include "xMeshLabel.h"
#include "xReconstructionProjectRecords.h"
#include "xSceneProjectRecords.h"
#include "xStlFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>

#include <vtkCell.h>
#include <vtkCellArray.h>
#include <vtkCubeSource.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSelectEnclosedPoints.h>
#include <vtkTransform.h>
#include <vtkTriangleFilter.h>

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

// A box part of the given world bounds.
std::shared_ptr<xBarAttachment> BoxAttachment(const double b[6], bool subtract) {
  vtkNew<vtkCubeSource> cube;
  cube->SetBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(cube->GetOutputPort());
  triangles->Update();
  auto a = std::make_shared<xBarAttachment>();
  a->SetMesh(triangles->GetOutput());
  a->SetSubtract(subtract);
  vtkNew<vtkTransform> move;
  move->Translate(0.5 * (b[0] + b[1]), 0.5 * (b[2] + b[3]), 0.5 * (b[4] + b[5]));
  a->GetMeshLabel()->SetTransform(move->GetMatrix());
  return a;
}

bool Inside(vtkPolyData* closed, const double p[3]) {
  vtkNew<vtkSelectEnclosedPoints> select;
  select->Initialize(closed);
  const bool inside = select->IsInsideSurface(p[0], p[1], p[2]) != 0;
  select->Complete();
  return inside;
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
  ASSERT_EQ(laid.size(), 5u) << "three pillars and an extension at either end";
  EXPECT_EQ(r.Bar->NumOfInitControlPts, 5);
  ASSERT_EQ(r.Bar->GetCrossSections().size(), 5u);
  for (size_t end : {size_t(0), size_t(4)}) {
    const auto& outer = laid[end];
    const auto& top = laid[end == 0 ? 1 : 3];
    const double reach = std::hypot(outer[0] - top[0], outer[1] - top[1], outer[2] - top[2]);
    EXPECT_NEAR(reach, r.Pillars.begin()->second->GetParams().PillarOuterRadii + 2.0, 1e-4) << end;
  }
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

// The provisional bar takes its attachments in: a part standing 4 mm above the bar is joined to it,
// a slab across it (Subtract) cuts a gap where the bar's path ran.
TEST(ILProvisionalBar, AttachmentsAreJoinedToOrCutOutOfTheProvisionalBar) {
  Jaw jaw;
  xILProvisionalReconstruction& r = *jaw.r;
  WalkToBarAttachments(jaw);
  if (::testing::Test::HasFatalFailure()) return;
  // Implants 6 mm apart leave the default pillars (radius 2.95) a tenth of a millimetre between
  // them: slimmer ones keep the points below clear of the outer cylinders fused in after the
  // attachments.
  for (xPillar* pillar : r.GetPillars()) {
    xPillarParameters params = pillar->GetParams();
    params.PillarOuterRadii = 2.0f;
    params.PillarInnerRadii = 1.3f;
    params.SlotRadii = 1.0f;
    pillar->SetParams(params);
  }
  xMeshLabel* bar = jaw.Label(r.Bar->BarId);
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(r.Bar->ControlPoints.size(), 5u);
  vtkNew<vtkPoints> path;
  r.Bar->SamplePath(path);
  const vtkIdType n = path->GetNumberOfPoints();
  double joined[3], cut[3];
  // Halfway between the pillars, clear of their channels.
  path->GetPoint((3 * n) / 8, joined);
  path->GetPoint((5 * n) / 8, cut);
  vtkNew<vtkPolyData> before;
  bar->GetWorldMesh(before);
  ASSERT_TRUE(Inside(before, cut)) << "the path runs inside the bar";
  const double up = r.Bar->Axis[2] >= 0 ? 1.0 : -1.0;
  const double top = up > 0 ? before->GetBounds()[5] : before->GetBounds()[4];
  const double post[6] = {joined[0] - 0.6, joined[0] + 0.6, joined[1] - 0.6, joined[1] + 0.6,
                          std::min(joined[2], top + 4 * up), std::max(joined[2], top + 4 * up)};
  // Thin along the path where it cuts, wide across it.
  double next[3];
  path->GetPoint((5 * n) / 8 + 1, next);
  const int along = std::abs(next[0] - cut[0]) >= std::abs(next[1] - cut[1]) ? 0 : 1;
  double slab[6];
  for (int k = 0; k < 3; ++k) slab[2 * k] = cut[k] - 6, slab[2 * k + 1] = cut[k] + 6;
  slab[2 * along] = cut[along] - 0.4, slab[2 * along + 1] = cut[along] + 0.4;
  r.Bar->AddAttachment(BoxAttachment(post, false));
  r.Bar->AddAttachment(BoxAttachment(slab, true));
  jaw.Next();
  ASSERT_EQ(r.GetWizardStep(), 4);
  EXPECT_TRUE(jaw.messages.texts.empty()) << jaw.messages.texts.front().toStdString();
  vtkNew<vtkPolyData> after;
  bar->GetWorldMesh(after);
  EXPECT_NEAR(up > 0 ? after->GetBounds()[5] : after->GetBounds()[4], top + 4 * up, 1e-3) << "the post is joined";
  EXPECT_FALSE(Inside(after, cut)) << "the slab is cut out";
  const double aside[3] = {joined[0], joined[1], joined[2]};
  EXPECT_TRUE(Inside(after, aside)) << "the rest of the bar stays";
}

// An attachment the boolean cannot take (a box with a face missing) stops the step with the
// reason, and the bar object stays as it was.
TEST(ILProvisionalBar, AnAttachmentWhoseBooleanFailsKeepsTheStepAndSaysWhy) {
  Jaw jaw;
  xILProvisionalReconstruction& r = *jaw.r;
  WalkToBarAttachments(jaw);
  if (::testing::Test::HasFatalFailure()) return;
  xMeshLabel* bar = jaw.Label(r.Bar->BarId);
  ASSERT_NE(bar, nullptr);
  const int step = r.GetWizardStep();
  vtkNew<vtkPolyData> before;
  bar->GetWorldMesh(before);
  vtkNew<vtkPoints> path;
  r.Bar->SamplePath(path);
  double at[3];
  path->GetPoint(path->GetNumberOfPoints() / 2, at);
  const double box[6] = {at[0] - 1, at[0] + 1, at[1] - 1, at[1] + 1, at[2] - 1, at[2] + 3};
  std::shared_ptr<xBarAttachment> open = BoxAttachment(box, false);
  vtkNew<vtkPolyData> mesh;
  mesh->DeepCopy(open->GetMeshLabel()->GetMesh());
  vtkNew<vtkCellArray> kept;
  for (vtkIdType c = 0; c + 2 < mesh->GetNumberOfPolys(); ++c) kept->InsertNextCell(mesh->GetCell(c)->GetPointIds());
  mesh->SetPolys(kept);
  open->GetMeshLabel()->GetMesh()->DeepCopy(mesh);
  r.Bar->AddAttachment(open);
  jaw.Next();
  EXPECT_EQ(r.GetWizardStep(), step);
  ASSERT_EQ(jaw.messages.texts.size(), 1u);
  const std::string text = jaw.messages.texts.front().toStdString();
  EXPECT_NE(text.find("Attachment"), std::string::npos) << text;
  EXPECT_NE(text.find("not closed"), std::string::npos) << text;
  vtkNew<vtkPolyData> after;
  bar->GetWorldMesh(after);
  EXPECT_EQ(after->GetNumberOfPoints(), before->GetNumberOfPoints());
  EXPECT_EQ(after->GetNumberOfCells(), before->GetNumberOfCells());
}

// A project whose bar carries an STL part (admesh's block sample) passes xmllint and reopens with
// the part, its flag and its placement.
TEST(ILProvisionalBar, AProjectWithAnSTLAttachmentReopensWithIt) {
  RegisterSceneProjectRecords();
  RegisterReconstructionProjectRecords();
  QTemporaryDir dir;
  Jaw jaw;
  xILProvisionalReconstruction& r = *jaw.r;
  jaw.runtime.document->SetMode(3);
  WalkToBarAttachments(jaw);
  if (::testing::Test::HasFatalFailure()) return;
  vtkNew<vtkPolyData> block;
  ReadStlFile("/usr/share/doc/admesh/examples/block.stl", block);
  ASSERT_GT(block->GetNumberOfPolys(), 0);
  auto part = std::make_shared<xBarAttachment>();
  part->SetMesh(block);
  part->SetSubtract(true);
  vtkNew<vtkTransform> place;
  const double at[3] = {1.0, 2.0, 3.0};
  xBarAttachment::PlacementTransform(r.Bar->Axis, at, place);
  part->GetMeshLabel()->SetTransform(place->GetMatrix());
  r.Bar->AddAttachment(part);
  ASSERT_TRUE(jaw.runtime.document->SaveProject(dir.path(), "case"));
  EXPECT_EQ(QProcess::execute("xmllint", {"--noout", dir.path() + "/case.vnpr"}), 0);
  {
    CADRuntimeFixture reloaded;
    reloaded.document->SetMode(3);
    ASSERT_TRUE(reloaded.document->LoadProject(dir.path(), "case"));
    ASSERT_EQ(reloaded.document->GetReconstructions().size(), 1u);
    auto* read = dynamic_cast<xILProvisionalReconstruction*>(reloaded.document->GetReconstructions()[0].get());
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->Bar, nullptr);
    ASSERT_EQ(read->Bar->Attachments.size(), 1u);
    const xBarAttachment& back = *read->Bar->Attachments[0];
    EXPECT_TRUE(back.Subtract);
    EXPECT_TRUE(back.AlignWithAxis);
    ASSERT_NE(back.GetMeshLabel(), nullptr);
    EXPECT_EQ(back.GetMeshLabel()->GetNumberOfCells(), block->GetNumberOfPolys());
    vtkNew<vtkPolyData> written, again;
    part->GetWorldMesh(written);
    back.GetWorldMesh(again);
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(again->GetBounds()[k], written->GetBounds()[k], 1e-5);
  }
  // The reopened runtime cleared the global slots when it went.
  *GetDocumentSlot() = jaw.runtime.document.get();
  *GetDocumentStateSlot() = jaw.runtime.state.get();
  *GetInputModeSlot() = jaw.runtime.mode.get();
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
