// The implant-borne provisional: its record (initial keys, the doubled "WizardStep", keyed
// pillars and id maps, bar and follow-up back from a project), the pillar-on-spacer coupling,
// the milling rings, and every workflow end to end on a small jaw (a model block, a waxup block
// over it, three lower implants in a row): forward and back as a table, a project saved at each
// step passing xmllint and reopening there, and the refusals that must leave everything alone.

#include "../../core/tests/CADRuntimeFixture.h"
#include "../../core/tests/TestLog.h"
#include "../../scene/tests/MeshLabelFixtures.h"
#include "ILProvisionalJaw.h"
#include "MeshChecks.h"
#include "MessageSink.h"
#include "RecordProjectIO.h"
#include "TestSupport.h"
#include "xColor.h"
#include "xCrownBottom.h"
#include "xILProvisionalReconstruction.h"
#include "xMeshAppend.h"
#include "xMeshLabel.h"
#include "xMeshRegions.h"
#include "xReconstructionProjectRecords.h"
#include "xSceneProjectRecords.h"
#include "xWaxupBridgeILWithoutBarReconstruction.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkLinearExtrusionFilter.h>
#include <vtkTriangleFilter.h>
#include <vtkCleanPolyData.h>
#include <vtkClipPolyData.h>
#include <vtkPlane.h>
#include <vtkDistancePolyDataFilter.h>
#include <vtkIdList.h>
#include <vtkOBBTree.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <array>
#include <cmath>
#include <set>

using namespace ilprovisional_test;

namespace {

int CountElements(const QByteArray& xml, const QString& name) {
  QDomDocument doc;
  doc.setContent(xml);
  return doc.elementsByTagName(name).count();
}

}  // namespace

TEST(ILProvisionalRecord, NewRecordWritesItsInitialKeysAndNoLists) {
  CADRuntimeFixture runtime;
  QTemporaryDir dir;
  xILProvisionalReconstruction r("IL", "", 1);
  r.SetWizardStep(3);
  const SavedRecord saved = SaveRecord(r, dir.path());
  EXPECT_EQ(CountElements(saved.xml, "WizardStep"), 2);
  for (const char* absent : {"Pillars", "Spacers", "SpacersIds", "ScrewAccessIds", "Bar", "WaxupBridgeILWithoutBarReconstruction"})
    EXPECT_EQ(CountElements(saved.xml, absent), 0) << absent;
  xILProvisionalReconstruction* read = ReadBack(saved, dir.path());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetWizardStep(), 3);
  EXPECT_EQ(read->PillarsId, -1);
  EXPECT_EQ(read->SpacersId, -1);
  EXPECT_EQ(read->WaxupVolumeId, -1);
  EXPECT_EQ(read->WaxupReconstructionId, -1);
  EXPECT_TRUE(read->CutPillars);
  EXPECT_EQ(read->Workflow, 0);
  EXPECT_FLOAT_EQ(read->TubeThickness, 0.2f);
}

TEST(ILProvisionalRecord, KeyedListsBarAndFollowUpComeBack) {
  Jaw jaw;
  QTemporaryDir dir;
  xILProvisionalReconstruction& r = *jaw.r;
  r.SpacersId = 7;
  r.SpacersIds = {{2, 11}, {3, 12}};
  r.ScrewAccessIds = {{0, 21}};
  r.IPImplantId = {{1, 31}};
  r.CutPillars = false;
  r.Workflow = 3;
  for (int key : {0, 2, 5}) r.Pillars[key] = std::make_shared<xPillar>(r.FindToothById(key), true);
  xPillarParameters params;
  params.PillarOffset = 1.5f;
  r.Pillars[2]->SetParams(params);
  r.CreateSpacers();
  r.EnsureBar(true);
  r.Bar->BarId = 44;
  // A drawn section: its polyline travels through the data file.
  r.Bar->SetCrossSectionForAll(xParametricCrossSection::FromRoundedRectangle(3.0f, 2.0f, 0.5f, r.Bar->Maxilla));
  auto attachment = xBarAttachment::FromPost({{1.f, 2.f, 3.f}}, {{0.f, 0.f, -1.f}}, 1.8f, 3.f);
  attachment->Subtract = true;
  attachment->Axis = {{1.f, 0.f, 0.f}};
  r.Bar->AddAttachment(attachment);
  r.CreateWaxupBridge();
  const SavedRecord saved = SaveRecord(r, dir.path());

  QDomDocument doc;
  doc.setContent(saved.xml);
  // The entries of "Pillars" (each entry holds its own "Pillar" flag key as well).
  const QDomNodeList pillars = doc.elementsByTagName("Pillars").at(0).childNodes();
  ASSERT_EQ(pillars.count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pillars.at(i).toElement().attribute("Key"), QString::number(std::vector<int>{0, 2, 5}[i]));

  xILProvisionalReconstruction* read = ReadBack(saved, dir.path());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->SpacersId, 7);
  EXPECT_EQ(read->SpacersIds, (std::map<int, int>{{2, 11}, {3, 12}}));
  EXPECT_EQ(read->ScrewAccessIds, (std::map<int, int>{{0, 21}}));
  EXPECT_EQ(read->IPImplantId, (std::map<int, int>{{1, 31}}));
  EXPECT_FALSE(read->CutPillars);
  EXPECT_EQ(read->Workflow, 3);
  ASSERT_EQ(read->Pillars.size(), 3u);
  EXPECT_FLOAT_EQ(read->Pillars.at(2)->GetParams().PillarOffset, 1.5f);
  EXPECT_EQ(read->Spacers.size(), 3u);
  ASSERT_NE(read->Bar, nullptr);
  EXPECT_EQ(read->Bar->BarId, 44);
  ASSERT_TRUE(read->Bar->HasCrossSection());
  EXPECT_EQ(read->Bar->GetCrossSection().GetShape(), xParametricCrossSection::Custom);
  EXPECT_TRUE(read->Bar->GetCrossSection().IsEquivalentTo(r.Bar->GetCrossSection()));
  ASSERT_EQ(read->Bar->Attachments.size(), 1u);
  const xBarAttachment& back = *read->Bar->Attachments[0];
  EXPECT_TRUE(back.Subtract);
  EXPECT_EQ(back.Axis, attachment->Axis);
  ASSERT_NE(back.GetMeshLabel(), nullptr);
  EXPECT_EQ(back.GetMeshLabel()->GetNumberOfCells(), attachment->GetMeshLabel()->GetNumberOfCells());
  vtkNew<vtkPolyData> written, readMesh;
  attachment->GetWorldMesh(written);
  back.GetWorldMesh(readMesh);
  double wb[6], rb[6];
  written->GetBounds(wb);
  readMesh->GetBounds(rb);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(rb[k], wb[k], 1e-5) << "placed where it was";
  // After the link-up the bar is built on the read record's pillars (the teeth are theirs too).
  EXPECT_EQ(read->Bar->GetPillars(), read->GetPillars());
  ASSERT_NE(read->WaxupBridge, nullptr);
  EXPECT_EQ(read->WaxupBridge->GetType(), 10);
  EXPECT_EQ(read->WaxupBridge->SpacersId, r.SpacersIds);
  EXPECT_EQ(read->WaxupBridge->GetPillarsByTooth(), read->GetPillarsByTooth());
}

// An entry without a tooth "Key" (or with one that is no tooth Id) would read as tooth 0 and
// replace that tooth's own: it is left out, with a line in the log, and the rest reads on.  A
// "SpacersIds" entry that lost its key must not take the record's own "SpacersId" either.
TEST(ILProvisionalRecord, AnEntryWithoutAToothKeyIsLeftOut) {
  Jaw jaw;
  QTemporaryDir dir;
  TestLog log;
  xILProvisionalReconstruction& r = *jaw.r;
  r.SpacersId = 7;
  r.Workflow = 3;
  r.SpacersIds = {{0, 11}, {2, 12}};
  r.ScrewAccessIds = {{0, 21}, {1, 22}};
  r.IPImplantId = {{0, 31}, {1, 32}};
  for (int key : {0, 2}) {
    r.Pillars[key] = std::make_shared<xPillar>(r.FindToothById(key), true);
    xPillarParameters pillar;
    pillar.PillarOffset = key == 0 ? 1.5f : 0.7f;
    r.Pillars[key]->SetParams(pillar);
    r.Spacers[key] = std::make_shared<xSpacer>(r.FindToothById(key));
    xSpacerParameters spacer;
    spacer.Height = key == 0 ? 6.5f : 4.0f;
    r.Spacers[key]->SetParams(spacer);
  }
  const SavedRecord good = SaveRecord(r, dir.path());

  struct Case {
    const char* list;
    const char* key;  // null: no attribute at all
  };
  const Case cases[] = {{"Pillars", nullptr},      {"Pillars", "two"},      {"Spacers", nullptr},
                        {"Spacers", "-2"},         {"SpacersIds", nullptr}, {"SpacersIds", "x"},
                        {"ScrewAccessIds", nullptr}, {"IPImplantIds", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.list << " " << (c.key ? c.key : "(none)"));
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(good.xml));
    // The second entry of the list: the one not on tooth 0.
    QDomElement entry = doc.elementsByTagName(c.list).item(0).firstChildElement().nextSiblingElement();
    ASSERT_FALSE(entry.isNull());
    if (c.key)
      entry.setAttribute("Key", c.key);
    else
      entry.removeAttribute("Key");
    xILProvisionalReconstruction* read = ReadBack({doc.toByteArray(), good.data}, dir.path());
    ASSERT_NE(read, nullptr);
    const std::string list = c.list;
    ASSERT_EQ(read->Pillars.count(0), 1u);
    EXPECT_FLOAT_EQ(read->Pillars.at(0)->GetParams().PillarOffset, 1.5f) << "tooth 0's pillar is its own";
    EXPECT_EQ(read->Pillars.size(), list == "Pillars" ? 1u : 2u);
    ASSERT_EQ(read->Spacers.count(0), 1u);
    EXPECT_FLOAT_EQ(read->Spacers.at(0)->GetParams().Height, 6.5f) << "tooth 0's spacer is its own";
    EXPECT_EQ(read->Spacers.size(), list == "Spacers" ? 1u : 2u);
    EXPECT_EQ(read->SpacersIds, list == "SpacersIds" ? (std::map<int, int>{{0, 11}}) : r.SpacersIds);
    EXPECT_EQ(read->ScrewAccessIds, list == "ScrewAccessIds" ? (std::map<int, int>{{0, 21}}) : r.ScrewAccessIds);
    EXPECT_EQ(read->IPImplantId, list == "IPImplantIds" ? (std::map<int, int>{{0, 31}}) : r.IPImplantId);
    EXPECT_EQ(read->SpacersId, 7);
    EXPECT_EQ(read->Workflow, 3);
    EXPECT_TRUE(log.Text().contains("ILProvisionalReconstruction: "));
    EXPECT_TRUE(log.Text().contains("left out"));
  }
}

TEST(ILProvisionalPillars, SlotPillarStandsOnItsSpacerOnlyOutsideWorkflowZero) {
  Jaw jaw;
  xILProvisionalReconstruction& r = *jaw.r;
  r.Workflow = 2;
  r.CreateSpacers();
  xSpacerParameters s;
  s.BottomOffset = 0.3f;
  s.Height = 6.5f;
  r.SetSpacerParams(r.Spacers.at(1).get(), s);
  r.CreatePillars(false);
  EXPECT_FLOAT_EQ(r.Pillars.at(1)->GetParams().PillarOffset, 6.8f);
  EXPECT_FLOAT_EQ(r.Pillars.at(1)->GetParams().PillarHeight, 0.0f);
  s.Height = 4.0f;
  r.SetSpacerParams(r.Spacers.at(1).get(), s);
  EXPECT_FLOAT_EQ(r.Pillars.at(1)->GetParams().PillarOffset, 4.3f) << "the pillar follows its spacer";

  r.Workflow = 0;
  std::vector<xToothInfo*> teeth{r.FindToothById(1)};
  s.Height = 2.0f;
  r.SetSpacersParams(teeth, s);
  EXPECT_FLOAT_EQ(r.Spacers.at(1)->GetParams().Height, 2.0f);
  EXPECT_FLOAT_EQ(r.Pillars.at(1)->GetParams().PillarOffset, 4.3f) << "workflow 0 keeps the pillars";

  xSpacer stray(nullptr);
  r.Workflow = 2;
  r.SetSpacerParams(&stray, s);
  EXPECT_FLOAT_EQ(r.Pillars.at(1)->GetParams().PillarOffset, 4.3f);

  r.Pillars.erase(1);
  EXPECT_EQ(r.GetPillar(r.FindToothById(1)), nullptr);
  EXPECT_EQ(r.Pillars.count(1), 0u);
  EXPECT_EQ(r.GetPillarsByTooth().at(1), nullptr);
  const std::vector<xPillar*> pillars = r.GetPillars();
  ASSERT_EQ(pillars.size(), 2u);
  EXPECT_EQ(pillars[0], r.Pillars.at(0).get());
}

TEST(ILProvisionalMilling, RingsAreBottomsFirstWithNormalsAt45Degrees) {
  Jaw jaw;
  xILProvisionalReconstruction& r = *jaw.r;
  r.Workflow = 2;
  r.CreateSpacers();
  std::vector<vtkSmartPointer<vtkPolyData>> rings;
  r.BuildMillingPath(rings);
  ASSERT_EQ(rings.size(), 6u);
  const xSpacerParameters& s = r.Spacers.at(0)->GetParams();
  const double e = s.TopRoundness * (1 - std::sqrt(2.0) / 2);
  for (size_t i = 0; i < rings.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(rings[i]->GetNumberOfPoints(), 200);
    EXPECT_EQ(rings[i]->GetNumberOfCells(), 0);
    const double z = i < 3 ? s.BottomOffset : s.Height + s.BottomOffset - e;
    EXPECT_NEAR(rings[i]->GetPoint(0)[2], z, 1e-4);
    // Along x from the tooth: the ring's radius.
    const double x = 6.0 * (r.FindToothById(static_cast<int>(i % 3))->GetNumber() - 4);
    EXPECT_NEAR(rings[i]->GetPoint(0)[0] - x, i < 3 ? s.BottomExtRadii : s.TopRadii - e, 1e-4);
    double n[3];
    rings[i]->GetPointData()->GetNormals()->GetTuple(50, n);
    EXPECT_NEAR(n[2], std::sqrt(0.5), 1e-5) << "45 degrees from the axis";
  }
  // A pillar without top rounding has its ring on the very top edge.
  r.Workflow = 0;
  r.CreatePillars(true);
  xPillarParameters p = r.Pillars.at(0)->GetParams();
  p.PillarTopRoundness = 0;
  r.Pillars.at(0)->SetParams(p);
  rings.clear();
  r.BuildMillingPath(rings);
  ASSERT_EQ(rings.size(), 3u) << "no bar label: no crest points";
  EXPECT_NEAR(rings[0]->GetPoint(0)[2], p.PillarOffset + p.PillarHeight, 1e-4);
  EXPECT_NEAR(rings[0]->GetPoint(0)[0] - 6.0 * (r.FindToothById(0)->GetNumber() - 4), p.PillarOuterRadii, 1e-4);
}

// Each workflow walked forward to its end and back to step 0: the steps visited, and the objects
// of the document after going back equal to those before.
TEST(ILProvisionalSteps, EveryWorkflowForwardAndBack) {
  struct Case {
    int option;
    std::vector<int> forward;
  };
  const Case cases[] = {
      {0, {1, 2, 3, 10, 4, 5, 6}},
      {1, {7}},
      {2, {8, 4, 5, 6}},
      {3, {8, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    Jaw jaw;
    const std::set<int> before = jaw.Ids();
    xILProvisionalReconstruction& r = *jaw.r;
    std::vector<int> visited;
    jaw.Next(c.option);
    visited.push_back(r.GetWizardStep());
    while (!r.IsFinalStep() && r.GetWizardStep() != 9 && visited.size() < c.forward.size()) {
      if (r.GetWizardStep() == 4) jaw.MakeBlockoutSurface();
      if (r.GetWizardStep() == 5) jaw.MakeWaxupVolume();
      jaw.Next();
      if (::testing::Test::HasFatalFailure()) return;
      visited.push_back(r.GetWizardStep());
    }
    EXPECT_EQ(visited, c.forward);
    EXPECT_TRUE(jaw.messages.texts.empty()) << jaw.messages.texts.front().toStdString();
    EXPECT_EQ(r.Workflow, c.option);
    if (c.option == 0) {
      ASSERT_NE(r.Bar, nullptr);
      EXPECT_NE(jaw.Label(r.PillarsId), nullptr);
      EXPECT_EQ(r.ScrewAccessIds.size(), 3u);
      EXPECT_TRUE(r.HasResult());
      auto result = r.GetResultMesh();
      ASSERT_NE(result, nullptr);
      EXPECT_EQ(result->GetName(), QString("IL"));
      EXPECT_EQ(jaw.Label(r.WaxupReconstructionId)->GetKind(), 60);
    }
    if (c.option == 2) {
      EXPECT_EQ(r.Bar, nullptr) << "workflow 2 builds its blockout model without a bar";
      EXPECT_EQ(jaw.Label(r.BlockoutModelId)->GetKind(), 57);
    }
    if (c.option == 3) {
      ASSERT_NE(r.WaxupBridge, nullptr);
      EXPECT_TRUE(r.CanGoBack());
      EXPECT_EQ(r.WaxupBridge->GetObjectIds(), r.GetObjectIds());
      EXPECT_EQ(r.WaxupBridge->ScrewAccessIds, r.ScrewAccessIds);
      EXPECT_EQ(r.WaxupBridge->SpacersId, r.SpacersIds);
      ASSERT_EQ(r.WaxupBridge->CrownBottoms.size(), 3u);
      for (const auto& entry : r.WaxupBridge->CrownBottoms) EXPECT_FALSE(entry.second->DecimateBeforeMilling);
      EXPECT_TRUE(r.FindToothById(0)->GetMarginLine(0)->GetMarginMeshPoints().size() == 4u) << "own teeth keep their margins";
      EXPECT_GT(r.WaxupBridge->FindToothById(0)->GetMarginLine(0)->GetMarginMeshPoints().size(), 4u);
    }
    while (r.GetWizardStep() != 0) r.PreviousStep();
    EXPECT_EQ(jaw.Ids(), before);
    EXPECT_EQ(r.Workflow, 0);
    EXPECT_TRUE(r.Pillars.empty());
    EXPECT_TRUE(r.Spacers.empty());
    EXPECT_EQ(r.WaxupBridge, nullptr);
  }
}

TEST(ILProvisionalSteps, QuestionAndTheBarMeshComingBack) {
  Jaw jaw;
  xILProvisionalReconstruction& r = *jaw.r;
  for (int i = 0; i < 4; ++i) jaw.Next();
  ASSERT_EQ(r.GetWizardStep(), 10);
  const vtkIdType sculpted = jaw.Label(r.Bar->BarId)->GetMesh()->GetNumberOfPoints();
  jaw.answer = QMessageBox::No;
  jaw.Next();
  EXPECT_FALSE(r.CutPillars);
  ASSERT_EQ(r.GetWizardStep(), 4) << "No still advances";
  EXPECT_NE(jaw.Label(r.Bar->BarId)->GetMesh()->GetNumberOfPoints(), sculpted) << "the provisional bar";
  jaw.MakeBlockoutSurface();
  const int model = r.BlockoutModelId, surface = r.BlockoutSurfaceId;
  ASSERT_NE(jaw.runtime.document->FindObject(surface), nullptr);
  r.PreviousStep();
  EXPECT_EQ(r.GetWizardStep(), 10);
  EXPECT_EQ(jaw.Label(model), nullptr);
  EXPECT_EQ(jaw.runtime.document->FindObject(surface), nullptr);
  EXPECT_EQ(r.BlockoutModelId, -1);
  EXPECT_EQ(r.BlockoutSurfaceId, -1);
  EXPECT_EQ(jaw.Label(r.Bar->BarId)->GetMesh()->GetNumberOfPoints(), sculpted) << "the sculpted bar is back";
}

// Workflow 3's follow-up lists its objects in the provisional's groups, without listing the
// spacers and screw channels it was handed a second time; copied result objects take their own
// kind's colour, not the waxup scan's.
TEST(ILProvisionalSteps, FollowUpObjectsJoinTheGroupsAndCopiesTakeTheirKindsColour) {
  {
    Jaw jaw;
    xILProvisionalReconstruction& r = *jaw.r;
    jaw.Next(3);
    jaw.Next();
    ASSERT_EQ(r.GetWizardStep(), 9);
    ASSERT_NE(r.WaxupBridge, nullptr);
    std::set<xVisualObject*> listed;
    size_t count = 0;
    for (const auto& group : r.GetObjectGroups())
      for (const auto& object : group.objects) listed.insert(object.first), ++count;
    EXPECT_EQ(listed.size(), count) << "no object twice";
    for (const auto& ids : {r.SpacersIds, r.ScrewAccessIds})
      for (const auto& entry : ids) EXPECT_EQ(listed.count(jaw.Label(entry.second)), 1u);
    for (const auto& group : r.WaxupBridge->GetObjectGroups())
      for (const auto& object : group.objects) EXPECT_EQ(listed.count(object.first), 1u) << group.name.toStdString();
  }
  Jaw jaw;
  xILProvisionalReconstruction& r = *jaw.r;
  jaw.Label(jaw.waxup)->SetColor({{1.f, 0.f, 0.f, 1.f}});
  jaw.WalkToWaxupReconstruction();
  ASSERT_EQ(r.GetWizardStep(), 6);
  for (int id : {r.WaxupVolumeId, r.WaxupReconstructionId}) {
    xMeshLabel* label = jaw.Label(id);
    ASSERT_NE(label, nullptr);
    const xColor c = GetDefaultObjectColor(label->GetKind());
    EXPECT_EQ(label->GetColor(), (std::array<float, 4>{{c.r, c.g, c.b, label->GetColor()[3]}})) << label->GetKind();
  }
}

// A tooth with a spacer but no pillar gets no crown bottom in the follow-up; its copy is still
// handed over, without a margin line (a tooth's copy carries none), while the others get the
// spacers' open borders.
TEST(ILProvisionalSteps, AToothWithoutAPillarGetsNoCrownBottom) {
  Jaw jaw;
  xILProvisionalReconstruction& r = *jaw.r;
  jaw.Next(3);
  ASSERT_EQ(r.GetWizardStep(), 8);
  r.Pillars.erase(1);
  jaw.Next();
  ASSERT_EQ(r.GetWizardStep(), 9);
  ASSERT_NE(r.WaxupBridge, nullptr);
  EXPECT_EQ(r.WaxupBridge->GetTeeth().size(), 3u);
  std::vector<int> keys;
  for (const auto& entry : r.WaxupBridge->CrownBottoms) keys.push_back(entry.first);
  EXPECT_EQ(keys, (std::vector<int>{0, 2}));
  EXPECT_TRUE(r.WaxupBridge->FindToothById(1)->GetMarginLine(0)->GetMarginMeshPoints().empty());
  EXPECT_GT(r.WaxupBridge->FindToothById(2)->GetMarginLine(0)->GetMarginMeshPoints().size(), 4u);
  EXPECT_EQ(r.FindToothById(1)->GetMarginLine(0)->GetMarginMeshPoints().size(), 4u) << "the record's own tooth keeps its";
}

TEST(ILProvisionalSteps, DisplayFollowsTheRecordsOwnStepAndGroupsItsObjects) {
  Jaw jaw;
  xILProvisionalReconstruction& r = *jaw.r;
  const auto names = [&r] {
    std::vector<QString> out;
    for (const auto& group : r.GetObjectGroups()) out.push_back(group.name);
    return out;
  };
  EXPECT_EQ(names(), (std::vector<QString>{"Imported"})) << "nothing created: no \"Created\" group";
  for (int i = 0; i < 3; ++i) jaw.Next();
  ASSERT_EQ(r.GetWizardStep(), 3);
  r.ApplyStepVisibility(12);  // the argument is not used
  xMeshLabel* model = jaw.Label(jaw.model);
  EXPECT_TRUE(model->IsVisible());
  EXPECT_DOUBLE_EQ(model->GetOpacity(), 0.5);
  EXPECT_FALSE(jaw.Label(jaw.waxup)->IsVisible());
  EXPECT_TRUE(jaw.Label(r.Bar->BarId)->IsVisible());
  EXPECT_FALSE(jaw.Label(r.ScrewAccessIds.begin()->second)->IsVisible());
  const std::vector<QString> groups = names();
  ASSERT_EQ(groups.size(), 5u);
  EXPECT_EQ(groups.back(), "Created");
  EXPECT_EQ(r.GetObjectGroups().back().objects.size(), 2u) << "the bar and the pillars";
  EXPECT_EQ(r.GetFreeformObjects(), xReconstruction::ObjectList{jaw.Label(r.Bar->BarId)});
}

TEST(ILProvisionalSteps, RefusalsChangeNothing) {
  {
    Jaw jaw;
    xILProvisionalReconstruction& r = *jaw.r;
    QString message;
    r.NextStep(5);
    EXPECT_EQ(r.GetWizardStep(), 0);
    EXPECT_EQ(r.Workflow, 0);
    for (const auto& tooth : r.GetTeeth()) tooth->GetMarginLine(0)->SetMarginMeshPoints({});
    EXPECT_FALSE(r.CanGoNext(message, 0));
    EXPECT_EQ(message, QString("Margin lines have to be defined first."));
    EXPECT_FALSE(r.IsFinalStep());
    r.SetWizardStep(4);
    EXPECT_FALSE(r.CanGoNext(message, 0));
    EXPECT_EQ(message, QString("Blockout surface has to be created first."));
    r.SetWizardStep(5);
    EXPECT_FALSE(r.CanGoNext(message, 0));
    EXPECT_EQ(message, QString("Waxup volume has to be created first."));
  }
  {
    SCOPED_TRACE("no waxup scan");
    Jaw jaw(false);
    xILProvisionalReconstruction& r = *jaw.r;
    const std::set<int> before = jaw.Ids();
    EXPECT_FALSE(r.CreateWaxupVolume());
    EXPECT_FALSE(r.CreateWaxupReconstruction());
    EXPECT_EQ(jaw.messages.texts.size(), 2u);
    EXPECT_EQ(r.WaxupVolumeId, -1);
    EXPECT_EQ(r.WaxupReconstructionId, -1);
    r.CreatePillars(true);
    r.CreatePillarsObject();
    EXPECT_EQ(r.PillarsId, -1);
    EXPECT_EQ(jaw.Ids(), before);
  }
  {
    SCOPED_TRACE("no model scan");
    Jaw jaw(true, false);
    xILProvisionalReconstruction& r = *jaw.r;
    jaw.Next(2);
    const std::set<int> before = jaw.Ids();
    jaw.Next();
    EXPECT_EQ(r.GetWizardStep(), 8) << "the blockout model needs the model";
    EXPECT_EQ(jaw.messages.texts.size(), 1u);
    r.CreateSpacerObjects(true);
    EXPECT_EQ(r.SpacersId, -1);
    EXPECT_EQ(jaw.Ids(), before);
  }
  {
    SCOPED_TRACE("blockout surface deleted before the waxup reconstruction");
    Jaw jaw;
    xILProvisionalReconstruction& r = *jaw.r;
    jaw.Next(2);
    jaw.Next();
    jaw.MakeBlockoutSurface();
    jaw.Next();
    jaw.MakeWaxupVolume();
    ASSERT_EQ(r.GetWizardStep(), 5);
    r.RemoveBlockoutSurface();
    const std::set<int> before = jaw.Ids();
    jaw.Next();
    EXPECT_EQ(r.GetWizardStep(), 5);
    EXPECT_EQ(r.WaxupReconstructionId, -1);
    EXPECT_EQ(jaw.Ids(), before);
    ASSERT_EQ(jaw.messages.texts.size(), 1u);
    EXPECT_EQ(jaw.messages.texts[0], QString("Blockout surface has to be created first."));
  }
  {
    SCOPED_TRACE("one implant: no bar to build");
    Jaw jaw;
    xILProvisionalReconstruction& r = *jaw.r;
    xReconstructionRecord::Teeth none;
    jaw.Next();
    jaw.Next();
    r.Pillars.erase(1);
    r.Pillars.erase(2);
    r.Bar->Initialise();
    const std::set<int> before = jaw.Ids();
    jaw.Next();
    EXPECT_EQ(r.GetWizardStep(), 2) << "Next from \"Bar Construction\" stays there";
    ASSERT_EQ(jaw.messages.texts.size(), 1u);
    EXPECT_EQ(jaw.messages.texts[0], QString("The bar needs at least two pillars."));
    EXPECT_EQ(r.Bar->BarId, -1);
    EXPECT_EQ(jaw.Ids(), before);
    jaw.Next();
    EXPECT_EQ(r.GetWizardStep(), 2) << "and again, until the bar can be built";
    r.PreviousStep();
    EXPECT_EQ(r.GetWizardStep(), 1);
    EXPECT_EQ(r.PillarsId, -1);
  }
}

TEST(ILProvisionalSteps, AFailingBooleanKeepsTheBarAndTheStep) {
  Jaw jaw;
  xILProvisionalReconstruction& r = *jaw.r;
  for (int i = 0; i < 4; ++i) jaw.Next();
  ASSERT_EQ(r.GetWizardStep(), 10);
  xMeshLabel* bar = jaw.Label(r.Bar->BarId);
  // The bar becomes an open sheet: nothing can be fused to it or cut from it.
  bar->SetMesh(GridMesh(4), false);
  const vtkIdType points = bar->GetMesh()->GetNumberOfPoints();
  const std::set<int> before = jaw.Ids();
  r.NextStep(0);
  EXPECT_EQ(r.GetWizardStep(), 10);
  ASSERT_EQ(jaw.messages.texts.size(), 1u);
  EXPECT_TRUE(jaw.messages.texts[0].startsWith("Provisional Bar failed with the pillar at ")) << jaw.messages.texts[0].toStdString();
  EXPECT_TRUE(jaw.messages.texts[0].endsWith(": The first mesh is not closed.")) << jaw.messages.texts[0].toStdString();
  EXPECT_EQ(bar->GetMesh()->GetNumberOfPoints(), points);
  EXPECT_EQ(jaw.Ids(), before);
  EXPECT_EQ(r.BlockoutModelId, -1);
}

// A model scan of two pieces that overlap (a scan body laid on the jaw, not joined to it) cannot
// take the spacers: the refusal names the scan as the user knows it, and the step stays.
TEST(ILProvisionalSteps, ABlockoutModelRefusalNamesTheModelScan) {
  Jaw jaw;
  xILProvisionalReconstruction& r = *jaw.r;
  const vtkSmartPointer<vtkPolyData> block = Box(30, 16, 4, -2), body = Box(4, 4, 8, -2);
  std::vector<vtkPolyData*> pieces{block, body};
  vtkNew<vtkPolyData> crossing;
  AppendMeshes(pieces, crossing, false, false, false);
  jaw.Label(jaw.model)->SetMesh(crossing, false);
  jaw.Next(2);
  ASSERT_EQ(r.GetWizardStep(), 8);
  r.NextStep(0);
  EXPECT_EQ(r.GetWizardStep(), 8);
  ASSERT_EQ(jaw.messages.texts.size(), 1u);
  EXPECT_EQ(jaw.messages.texts[0], QString("Blockout Model failed: The model scan intersects itself."));
  EXPECT_EQ(r.BlockoutModelId, -1);
}

// A scanned model is open at its base. Whichever way the pillars are cut, the provisional bar is
// built from it as from the closed model: the step advances without a message, and the bar
// comes out the same.
TEST(ILProvisionalSteps, AnOpenModelScanIsClosedForTheProvisionalBar) {
  for (const QMessageBox::StandardButton answer : {QMessageBox::Yes, QMessageBox::No}) {
    double expected[6] = {0, 0, 0, 0, 0, 0};
    for (bool open : {false, true}) {
      SCOPED_TRACE(std::string(answer == QMessageBox::Yes ? "Yes" : "No") + (open ? ", open model" : ", closed model"));
      Jaw jaw;
      xILProvisionalReconstruction& r = *jaw.r;
      if (open) {
        // The box without its bottom face (z -4).
        vtkSmartPointer<vtkPolyData> sheet = Box(30, 16, 4, -2);
        vtkNew<vtkCellArray> kept;
        vtkNew<vtkIdList> cell;
        for (vtkIdType c = 0; c < sheet->GetNumberOfCells(); ++c) {
          sheet->GetCellPoints(c, cell);
          bool bottom = true;
          for (vtkIdType k = 0; k < cell->GetNumberOfIds(); ++k) bottom = bottom && sheet->GetPoint(cell->GetId(k))[2] < -3.99;
          if (!bottom) kept->InsertNextCell(cell);
        }
        sheet->SetPolys(kept);
        ASSERT_GT(vltest::OpenEdgeCount(sheet), 0);
        jaw.Label(jaw.model)->SetMesh(sheet, false);
      }
      for (int i = 0; i < 4; ++i) jaw.Next();
      ASSERT_EQ(r.GetWizardStep(), 10);
      jaw.answer = answer;
      jaw.Next();
      EXPECT_EQ(r.CutPillars, answer == QMessageBox::Yes);
      EXPECT_EQ(r.GetWizardStep(), 4);
      EXPECT_TRUE(jaw.messages.texts.empty()) << jaw.messages.texts[0].toStdString();
      vtkNew<vtkPolyData> bar;
      jaw.Label(r.Bar->BarId)->GetWorldMesh(bar);
      EXPECT_EQ(vltest::OpenEdgeCount(bar), 0);
      double bounds[6];
      bar->GetBounds(bounds);
      if (!open) std::copy(bounds, bounds + 6, expected);
      for (int k = 0; k < 6; ++k) EXPECT_NEAR(bounds[k], expected[k], 1e-3) << k;
      EXPECT_EQ(jaw.Label(jaw.model)->GetMesh()->GetNumberOfCells(), open ? 10 : 12) << "the scan itself is left as it was";
    }
  }
}

// A jaw scan is open along a horseshoe: the cap that closes it must not fold over the arch's
// inner bay, or the union refuses the model as intersecting itself.
TEST(ILProvisionalSteps, AHorseshoeScanIsClosedForTheBlockedOutModel) {
  Jaw jaw;
  xILProvisionalReconstruction& r = *jaw.r;
  // A U-shaped block 4 high under the teeth (z 0 on top), its bay open to +y, without its bottom.
  vtkNew<vtkPoints> outline;
  for (const auto& p : std::vector<std::array<double, 2>>{
           {-15, -8}, {15, -8}, {15, 8}, {9, 8}, {9, 3}, {-9, 3}, {-9, 8}, {-15, 8}})
    outline->InsertNextPoint(p[0], p[1], -4);
  vtkNew<vtkCellArray> face;
  face->InsertNextCell(8);
  for (vtkIdType i = 0; i < 8; ++i) face->InsertCellPoint(i);
  vtkNew<vtkPolyData> base;
  base->SetPoints(outline);
  base->SetPolys(face);
  vtkNew<vtkLinearExtrusionFilter> extrude;
  extrude->SetInputData(base);
  extrude->SetExtrusionTypeToVectorExtrusion();
  extrude->SetVector(0, 0, 4);
  extrude->CappingOn();
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(extrude->GetOutputPort());
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(triangles->GetOutputPort());
  clean->Update();
  vtkSmartPointer<vtkPolyData> sheet = clean->GetOutput();
  vtkNew<vtkCellArray> kept;
  vtkNew<vtkIdList> cell;
  for (vtkIdType c = 0; c < sheet->GetNumberOfCells(); ++c) {
    sheet->GetCellPoints(c, cell);
    bool bottom = true;
    for (vtkIdType k = 0; k < cell->GetNumberOfIds(); ++k) bottom = bottom && sheet->GetPoint(cell->GetId(k))[2] < -3.99;
    if (!bottom) kept->InsertNextCell(cell);
  }
  sheet->SetPolys(kept);
  ASSERT_GT(vltest::OpenEdgeCount(sheet), 0);
  jaw.Label(jaw.model)->SetMesh(sheet, false);

  jaw.Next(2);
  ASSERT_EQ(r.GetWizardStep(), 8);
  jaw.Next();
  EXPECT_TRUE(jaw.messages.texts.empty()) << jaw.messages.texts[0].toStdString();
  ASSERT_EQ(r.GetWizardStep(), 4);
  ASSERT_NE(r.GetModel(), nullptr);
  EXPECT_EQ(vltest::OpenEdgeCount(r.GetModel()->GetMesh()), 0);
  double bounds[6];
  r.GetModel()->GetMesh()->GetBounds(bounds);
  EXPECT_NEAR(bounds[0], -15, 1e-3);
  EXPECT_NEAR(bounds[1], 15, 1e-3);
}

TEST(ILProvisionalWaxup, AnOpenScanIsClosedAndLoggedAClosedOneTakenAsItIs) {
  for (bool open : {true, false}) {
    SCOPED_TRACE(open);
    Jaw jaw(false);
    TestLog log;
    vtkSmartPointer<vtkPolyData> scan = SphereMesh(5, 24);
    if (open) {
      vtkNew<vtkPlane> plane;
      plane->SetNormal(0, 0, 1);
      vtkNew<vtkClipPolyData> clip;
      clip->SetInputData(scan);
      clip->SetClipFunction(plane);
      clip->Update();
      scan = clip->GetOutput();
    }
    const int id = jaw.Add(12, scan);
    jaw.r->AddObjectId(id);
    ASSERT_TRUE(jaw.r->CreateWaxupVolume());
    xMeshLabel* volume = jaw.r->GetWaxupVolume();
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->GetKind(), 59);
    EXPECT_EQ(vltest::BoundaryEdges(volume->GetMesh())->GetNumberOfCells(), 0) << "the volume is closed";
    EXPECT_EQ(log.Text().contains("xMeshLabel::PoissonReconstruct::Start"), open);
    EXPECT_EQ(log.Text().contains("xMeshLabel::PoissonReconstruct::End"), open);
    if (!open) {
      EXPECT_EQ(volume->GetMesh()->GetNumberOfPoints(), scan->GetNumberOfPoints()) << "taken as it is";
    }
  }
}

// The straight channel runs SlotHeight from the implant, whatever the pillar's height; the wall
// offset grows its radius and its length alike.
TEST(ILProvisionalWaxup, TheChannelRunsSlotHeightFromTheImplant) {
  xPillar pillar(nullptr, true);
  xPillarParameters params = pillar.GetParams();
  params.PillarHeight = 6.0f;
  params.SlotHeight = 12.0f;
  params.SlotRadii = 0.8f;
  pillar.SetParams(params);
  for (float offset : {0.0f, 0.2f}) {
    SCOPED_TRACE(offset);
    pillar.ApplyOffset(offset);
    vtkNew<vtkPolyData> slot;
    pillar.GetMesh(slot);
    double b[6];
    slot->GetBounds(b);
    EXPECT_NEAR(b[4], -0.001, 1e-5);
    EXPECT_NEAR(b[5], 12.0 + offset - 0.001, 1e-5);
    EXPECT_NEAR(b[1], 0.8 + offset + 0.001, 1e-5);
  }
}

// The band of protected points around each channel reaches TubeThickness + 0.01 from the slot,
// with a wall and without one.
TEST(ILProvisionalWaxup, TubeBandReachesThicknessPlusTolerance) {
  for (const float thickness : {0.2f, 0.0f}) {
    SCOPED_TRACE(thickness);
    const double band = thickness + 0.01;
    Jaw jaw;
    xILProvisionalReconstruction& r = *jaw.r;
    jaw.Next(2);
    jaw.Next();
    ASSERT_EQ(r.GetWizardStep(), 4);
    // The slot pillars of workflow 2 stand on the spacers: give them a channel to cut.
    jaw.MakeBlockoutSurface();
    jaw.Next();
    jaw.MakeWaxupVolume();
    r.SetTubeThickness(thickness);
    jaw.Next();
    ASSERT_EQ(r.GetWizardStep(), 6);
    xMeshLabel* result = jaw.Label(r.WaxupReconstructionId);
    ASSERT_NE(result, nullptr);
    vtkNew<vtkPolyData> world;
    result->GetWorldMesh(world);
    vtkNew<vtkPolyData> slot;
    r.Pillars.at(1)->GetMesh(slot);
    vtkNew<vtkDistancePolyDataFilter> distance;
    distance->SetInputData(0, world);
    distance->SetInputData(1, slot);
    distance->SignedDistanceOff();
    distance->ComputeSecondDistanceOff();
    distance->Update();
    vtkDataArray* d = distance->GetOutput()->GetPointData()->GetScalars();
    // Points on the fitting surface are protected for their own reason: look above the spacers,
    // where only the channel is near.
    const xSpacerParameters& spacer = r.Spacers.at(1)->GetParams();
    const double above = spacer.BottomOffset + spacer.Height + 1.0;
    const auto& mask = result->GetProtectionMask();
    ASSERT_EQ(mask.size(), static_cast<size_t>(world->GetNumberOfPoints()));
    double widest = 0;
    int nearChannel = 0;
    for (vtkIdType i = 0; i < world->GetNumberOfPoints(); ++i) {
      const double di = d->GetTuple1(i);
      if (di <= band - 1e-4) {
        ++nearChannel;
        EXPECT_TRUE(mask[static_cast<size_t>(i)]) << "point " << i << " at " << di;
      }
      if (mask[static_cast<size_t>(i)] && di < 1.0 && world->GetPoint(i)[2] > above) widest = std::max(widest, di);
    }
    EXPECT_GT(nearChannel, 0) << "the channel was cut";
    EXPECT_LE(widest, band + 1e-4);
  }
}

// Every workflow: the project saved at each of its steps passes xmllint and reopens at that step
// with the record's pillars, spacers, bar, follow-up and blockout model.
TEST(ILProvisionalSteps, ProjectAtEachStepPassesXmllintAndReopens) {
  RegisterSceneProjectRecords();
  RegisterReconstructionProjectRecords();
  struct Case {
    int option, last;
  };
  for (const Case c : {Case{0, 6}, Case{1, 7}, Case{2, 6}, Case{3, 9}}) {
    SCOPED_TRACE(c.option);
    QTemporaryDir dir;
    Jaw jaw;
    xILProvisionalReconstruction& r = *jaw.r;
    jaw.runtime.document->SetMode(3);
    for (int n = 0; n < 8; ++n) {
      const int step = r.GetWizardStep();
      SCOPED_TRACE(step);
      const QString folder = dir.path() + QString("/step%1").arg(step);
      ASSERT_TRUE(jaw.runtime.document->SaveProject(folder, "case"));
      EXPECT_EQ(QProcess::execute("xmllint", {"--noout", folder + "/case.vnpr"}), 0);
      {
        CADRuntimeFixture reloaded;
        reloaded.document->SetMode(3);
        ASSERT_TRUE(reloaded.document->LoadProject(folder, "case"));
        ASSERT_EQ(reloaded.document->GetReconstructions().size(), 1u);
        auto* read = dynamic_cast<xILProvisionalReconstruction*>(reloaded.document->GetReconstructions()[0].get());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetWizardStep(), step);
        EXPECT_EQ(read->Workflow, r.Workflow);
        EXPECT_EQ(read->Pillars.size(), r.Pillars.size());
        EXPECT_EQ(read->Spacers.size(), r.Spacers.size());
        EXPECT_EQ(read->Bar != nullptr, r.Bar != nullptr);
        EXPECT_EQ(read->WaxupBridge != nullptr, r.WaxupBridge != nullptr);
        EXPECT_EQ(read->BlockoutModelId, r.BlockoutModelId);
      }
      // The reopened runtime cleared the global slots when it went.
      *GetDocumentSlot() = jaw.runtime.document.get();
      *GetDocumentStateSlot() = jaw.runtime.state.get();
      *GetInputModeSlot() = jaw.runtime.mode.get();
      if (r.IsFinalStep() || step == 9) break;
      if (step == 4) jaw.MakeBlockoutSurface();
      if (step == 5) jaw.MakeWaxupVolume();
      jaw.Next(step == 0 ? c.option : 0);
    }
    EXPECT_EQ(r.GetWizardStep(), c.last);
  }
}

// The finished provisional is milled or printed as one body: the screw channels run open through
// it, and the tube wall around a channel stays where it holds on to the crown.  Wide spacers
// (radius 2.5, channel 1.5) leave a hollow around each grown channel: under a tall waxup the
// hollow ends inside the crown and the wall hangs from its roof; a low waxup stands around the
// spacers as a sleeve, and a wall there would be a loose tube inside the spacer's room.
TEST(ILProvisionalWaxup, TheReconstructionIsOnePieceWithOpenChannels) {
  struct Case {
    double waxupTop;
    bool wall;
  };
  for (const Case c : {Case{9.5, true}, Case{3.0, false}}) {
    SCOPED_TRACE(c.waxupTop);
    TestLog log;
    Jaw jaw(false);
    xILProvisionalReconstruction& r = *jaw.r;
    const int waxup = jaw.Add(12, Box(24, 12, c.waxupTop + 0.5, (c.waxupTop - 0.5) / 2));
    r.AddObjectId(waxup);
    for (const auto& tooth : r.GetTeeth()) {
      const float x = 6.0f * (tooth->GetNumber() - 4);
      xMarginLine* line = tooth->GetMarginLine(0);
      line->SetLinePoints({{x - 2.5f, 0, 0}, {x + 2.5f, 0, 0}, {x, 2.5f, 0}, {x, -2.5f, 0}});
      line->SetMarginMeshPoints(line->GetLinePoints());
    }
    jaw.WalkToWaxupReconstruction();
    if (::testing::Test::HasFatalFailure()) return;
    xMeshLabel* label = jaw.Label(r.WaxupReconstructionId);
    ASSERT_NE(label, nullptr);
    vtkNew<vtkPolyData> mesh;
    label->GetWorldMesh(mesh);
    std::vector<std::int64_t> labels;
    std::vector<RegionInfo> regions;
    LabelRegions(mesh, labels, regions, nullptr);
    EXPECT_EQ(regions.size(), 1u) << "one edge-connected piece";
    EXPECT_EQ(vltest::OpenEdgeCount(mesh, true), 0) << "closed";
    EXPECT_EQ(log.Text().contains("xILProvisionalReconstruction: Screw Access: 3 tube wall(s) without hold on the crown left out"),
              !c.wall);
    vtkNew<vtkOBBTree> tree;
    tree->SetDataSet(mesh);
    tree->BuildLocator();
    ASSERT_EQ(r.Pillars.size(), 3u);
    for (const auto& entry : r.Pillars) {
      SCOPED_TRACE(entry.first);
      const xPillar& pillar = *entry.second;
      double axis[3];
      pillar.GetAxis(axis);
      float origin[3];
      pillar.GetOrigin(origin);
      const double radius = pillar.GetParams().SlotRadii;
      // Rays along the axis, on it and near the channel's rim, meet nothing.
      for (const double offset : {0.0, 0.9 * radius}) {
        double a[3] = {origin[0] + offset, origin[1], origin[2] - 30 * axis[2]};
        double b[3] = {origin[0] + offset, origin[1], origin[2] + 30 * axis[2]};
        vtkNew<vtkPoints> hits;
        tree->IntersectWithLine(a, b, hits, nullptr);
        EXPECT_EQ(hits->GetNumberOfPoints(), 0) << "the channel is open at " << offset;
      }
      // The wall: points TubeThickness beyond the channel's radius, above the spacer's top.
      const xSpacerParameters& spacer = r.Spacers.at(entry.first)->GetParams();
      const double top = spacer.BottomOffset + spacer.Height;
      int wall = 0;
      for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
        const double* p = mesh->GetPoint(i);
        const double d = std::hypot(p[0] - origin[0], p[1] - origin[1]);
        if (p[2] < top - 0.5 && p[2] > 0.5 && std::abs(d - radius - 0.2) < 0.05) ++wall;
      }
      if (c.wall) {
        EXPECT_GT(wall, 0) << "the tube wall stands in the hollow";
      }
      else EXPECT_EQ(wall, 0) << "no tube stands loose in the spacer's room";
    }
  }
}
