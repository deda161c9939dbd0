// The cut intersections tool on a row of ball crowns: the panel each tool id shows, the refusal
// of an undefined area, the pair cut leaving a gap of the Offset between neighbours (none for a
// negative Offset), the area cut taking out what lies in the offset area body (also of merged
// crowns still open along their margins), one undo giving every crown back, the overpress
// page's closed crowns (the pontic cut into the ridge it sinks into), and a "Cut" that can change
// nothing saying why.
#include "../../reconstruction/tests/BridgeFixture.h"
#include "CrownCutChecks.h"
#include "xCrownBridgeCutIntersectionsWidget.h"
#include "xCrownPairCut.h"
#include "xInputMode.h"
#include "xOverpressReconstruction.h"
#include "xReconstructionParam.h"
#include "xToothInfo.h"
#include "xToolFactory.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkFeatureEdges.h>
#include <vtkIdList.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkObjectFactory.h>
#include <vtkOutputWindow.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

struct CutScene {
  BridgeFixture f{false};
  xObject bag;

  explicit CutScene(double spacing) {
    // A jaw the crowns sink 1.5 mm into: its top lies at z = 0.5, the crowns reach down to -2.
    const double centre[3] = {0, 0, -19.5};
    auto model = std::make_shared<xMeshLabel>("Model", 0, 1, SphereMesh(20, 96, centre), false);
    f.runtime.document->AddObject(model, false);
    f.r.AddObjectId(1);
    // The antagonist, where the occlusal area lies, over the crowns.
    const double above[3] = {0, 0, 21.5};
    auto antagonist = std::make_shared<xMeshLabel>("Antagonist", 1, 2, SphereMesh(20, 48, above), false);
    f.runtime.document->AddObject(antagonist, false);
    f.r.AddObjectId(2);
    f.AddCrowns({{"14", 0}, {"15", spacing}, {"16", 2 * spacing}}, 32);
    InstallToolFactory(f.runtime.mode.get());
    bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&f.r)));
  }
  ~CutScene() { f.runtime.mode->ReleaseTools(); }
  xMeshLabel* Model() const { return f.Label(1); }
  // The area: its object's part above z = -4 (on the jaw, the cap where the crowns stand).
  void MarkModel(const char* area) {
    vtkPolyData* mesh = f.r.GetAreaObject(area)->GetMesh();
    auto marks = vtkSmartPointer<vtkUnsignedCharArray>::New();
    marks->SetName(area);
    marks->SetNumberOfValues(mesh->GetNumberOfPoints());
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) marks->SetValue(i, mesh->GetPoint(i)[2] > -4 ? 1 : 0);
    f.r.AreaScalars[area] = marks;
  }
  xCrownBridgeCutIntersectionsWidget* Open(int id) {
    f.runtime.mode->SetTool(id, nullptr, &bag);
    return dynamic_cast<xCrownBridgeCutIntersectionsWidget*>(f.runtime.mode->GetActiveWidget());
  }
  std::vector<xMeshLabel*> Crowns() const { return {f.Crown("14"), f.Crown("15"), f.Crown("16")}; }
};

vtkSmartPointer<vtkPolyData> World(const xMeshLabel* label) {
  auto world = vtkSmartPointer<vtkPolyData>::New();
  label->GetWorldMesh(world);
  return world;
}

// Takes VTK's error texts while it is installed, so a test can tell that a step reported none.
class VtkErrorTexts : public vtkOutputWindow {
 public:
  static VtkErrorTexts* New();
  vtkTypeMacro(VtkErrorTexts, vtkOutputWindow)
  void DisplayErrorText(const char* text) override { texts.emplace_back(text ? text : ""); }
  std::vector<std::string> texts;
};
vtkStandardNewMacro(VtkErrorTexts)

// Installs a VtkErrorTexts for its life.
struct CatchVtkErrors {
  CatchVtkErrors() : previous(vtkOutputWindow::GetInstance()) { vtkOutputWindow::SetInstance(window); }
  ~CatchVtkErrors() { vtkOutputWindow::SetInstance(previous); }
  CatchVtkErrors(const CatchVtkErrors&) = delete;
  CatchVtkErrors& operator=(const CatchVtkErrors&) = delete;
  vtkSmartPointer<vtkOutputWindow> previous;
  vtkNew<VtkErrorTexts> window;
};

vtkIdType OpenEdges(vtkPolyData* mesh) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->BoundaryEdgesOn();
  edges->NonManifoldEdgesOn();
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  edges->Update();
  return edges->GetOutput()->GetNumberOfCells();
}


}  // namespace

TEST(CrownBridgeCutIntersections, EachToolShowsItsOwnPanel) {
  struct Case {
    int tool;
    int mode;
    bool protectShown;
    float min, max, step;
  };
  const Case cases[] = {{50, 1, false, -2, 2, 0.1f}, {51, 2, true, -2, 2, 0.1f}, {52, 0, true, -1, 1, 0.01f},
                        {53, 3, false, -2, 2, 0.1f}};
  for (const Case& c : cases) {
    CutScene s(3.5);
    s.MarkModel("OcclusalArea");
    s.MarkModel("ApproximalArea");
    s.MarkModel("PonticArea");
    s.bag.SetProperty("Label", QStringLiteral("Cut It"));
    xCrownBridgeCutIntersectionsWidget* tool = s.Open(c.tool);
    ASSERT_NE(tool, nullptr) << c.tool;
    const xCrownBridgeCutIntersectionsParams* p = tool->GetParams();
    EXPECT_EQ(tool->GetMode(), c.mode) << c.tool;
    EXPECT_EQ(p->GetProtectCutSurfaceVisible(), c.protectShown) << c.tool;
    EXPECT_FLOAT_EQ(p->GetOffsetValue(), 0.1f) << c.tool;
    EXPECT_FLOAT_EQ(p->GetOffsetMin(), c.min) << c.tool;
    EXPECT_FLOAT_EQ(p->GetOffsetMax(), c.max) << c.tool;
    EXPECT_FLOAT_EQ(p->GetOffsetStep(), c.step) << c.tool;
    EXPECT_EQ(tool->GetTitle(), "Cut It");
    // No crown of this fixture is a pontic: the pontic cut has none to cut.
    EXPECT_EQ(tool->GetCrowns().size(), c.mode == 0 ? 0u : 3u) << c.tool;
    EXPECT_EQ(tool->GetCutLabel() != nullptr, c.mode != 3) << c.tool;
    for (xMeshLabel* crown : tool->GetCrowns())
      EXPECT_TRUE(crown->GetMesh()->GetPointData()->GetArray("Distance")) << "coloured by distance";
  }
}

TEST(CrownBridgeCutIntersections, AnUndefinedAreaIsRefusedWithAMessage) {
  CutScene s(3.5);
  s.bag.SetProperty("AreaDefined", true);
  s.bag.SetProperty("Label", QStringLiteral("Cut Occlusal"));
  EXPECT_EQ(s.Open(50), nullptr);
  EXPECT_EQ(s.f.runtime.mode->GetToolId(), 0);
  ASSERT_EQ(s.f.Messages().size(), 1u);
  EXPECT_EQ(s.f.Messages()[0], "Area has to be defined first!");
  // Without "AreaDefined" an area object without marks gives its whole mesh: the tool opens.
  s.bag.SetProperty("AreaDefined", false);
  EXPECT_NE(s.Open(50), nullptr);
}

TEST(CrownBridgeCutIntersections, ThePairCutLeavesTheOffsetBetweenNeighboursAndOneUndoGivesThemBack) {
  struct Case {
    float offset;
    double gap;
  };
  for (const Case& c : {Case{0.4f, 0.4}, Case{-0.4f, 0.0}}) {
    CutScene s(3.4);
    const double before = BridgeFixture::WorldVolume(*s.f.Crown("15"));
    xCrownBridgeCutIntersectionsWidget* tool = s.Open(53);
    ASSERT_NE(tool, nullptr);
    tool->GetParams()->SetOffset(c.offset);
    tool->GetParams()->InvokeCut();
    // The tool ends once the hook returned, not inside it.
    EXPECT_EQ(s.f.runtime.mode->GetActiveWidget(), tool);
    QCoreApplication::processEvents();
    EXPECT_EQ(s.f.runtime.mode->GetToolId(), 0);
    const std::vector<xMeshLabel*> crowns = s.Crowns();
    for (size_t i = 0; i < crowns.size(); ++i) {
      auto mesh = World(crowns[i]);
      EXPECT_EQ(OpenEdges(mesh), 0) << "crown " << i << " closed";
      if (i + 1 < crowns.size()) {
        auto next = World(crowns[i + 1]);
        EXPECT_GE(vltest::SurfaceGap(mesh, next), c.gap - 1e-3) << "offset " << c.offset << " crowns " << i;
        EXPECT_LE(vltest::SurfaceGap(mesh, next), c.gap + 0.05) << "the planes sit where the crowns met";
      }
    }
    EXPECT_LT(BridgeFixture::WorldVolume(*s.f.Crown("15")), before);
    xUndoManager* undo = GetUndoManager();
    ASSERT_TRUE(undo->CanUndo());
    undo->Undo();
    EXPECT_NEAR(BridgeFixture::WorldVolume(*s.f.Crown("15")), before, 1e-9);
    EXPECT_FALSE(undo->CanUndo()) << "one group";
  }
}

TEST(CrownBridgeCutIntersections, CrownsApartKeepTheirMeshesAndThePlanesLieBetweenThem) {
  BridgeFixture f(false);
  f.AddCrowns({{"14", 0}});
  vtkNew<vtkPolyData> a;
  f.Crown("14")->GetWorldMesh(a);
  vtkNew<vtkPolyData> far;
  const double centre[3] = {20, 0, 0};
  far->DeepCopy(SphereMesh(2, 24, centre));
  // Apart crowns: the planes lie between them and cut nothing.
  xCrownPairCut pair(0.2f);
  const float up[3] = {0, 0, 1};
  const vtkIdType points = a->GetNumberOfPoints();
  ASSERT_TRUE(pair.Cut(a, far, up));
  EXPECT_EQ(a->GetNumberOfPoints(), points);
  EXPECT_NEAR(pair.GetPlaneNormal()[0], -1.0, 1e-6) << "from B towards A";
  EXPECT_NEAR(pair.GetPlaneOrigin()[0], 10.0, 1e-3);
}

TEST(CrownBridgeCutIntersections, TheAreaCutTakesOutTheOffsetAreaBodyAndOneUndoRestoresMeshAndMask) {
  CutScene s(6.0);
  s.MarkModel("ApproximalArea");
  xMeshLabel* crown = s.f.Crown("15");
  const double before = BridgeFixture::WorldVolume(*crown);
  const vtkIdType points = crown->GetMesh()->GetNumberOfPoints();
  xCrownBridgeCutIntersectionsWidget* tool = s.Open(51);
  ASSERT_NE(tool, nullptr);
  tool->GetParams()->SetOffset(0.2f);
  {
    // The body's frame comes from the crowns' boxes: set from their sides, with no complaint.
    const CatchVtkErrors errors;
    tool->CutCrowns();
    EXPECT_TRUE(errors.window->texts.empty()) << errors.window->texts.front();
  }
  auto cut = World(crown);
  EXPECT_EQ(OpenEdges(cut), 0) << "closed by the cut surface";
  EXPECT_LT(BridgeFixture::WorldVolume(*crown), before);
  // Nothing of the crown is left within the body: no point closer to the jaw than the offset.
  vtkNew<vtkImplicitPolyDataDistance> jaw;
  jaw->SetInput(World(s.Model()));
  double nearest = std::numeric_limits<double>::max();
  for (vtkIdType i = 0; i < cut->GetNumberOfPoints(); ++i) nearest = std::min(nearest, jaw->EvaluateFunction(cut->GetPoint(i)));
  EXPECT_GT(nearest, 0.2 - 0.05);
  EXPECT_LT(nearest, 0.2 + 0.1) << "the cut face follows the offset surface";
  s.f.runtime.mode->SetTool(0, nullptr, nullptr);
  GetUndoManager()->Undo();
  EXPECT_EQ(crown->GetMesh()->GetNumberOfPoints(), points);
  EXPECT_NEAR(BridgeFixture::WorldVolume(*crown), before, 1e-9);
}

// A crown the boolean refuses (here one crossing itself) keeps its mesh, the others are still
// cut, and the user is told which crown was left and why.
TEST(CrownBridgeCutIntersections, ACrownWhoseCutFailsIsKeptAndNamed) {
  CutScene s(6.0);
  s.MarkModel("ApproximalArea");
  xMeshLabel* open = s.f.Crown("16");
  vtkNew<vtkAppendPolyData> twice;
  twice->AddInputData(World(open));
  const double shifted[3] = {12.5, 0, 0.2};
  twice->AddInputData(SphereMesh(2, 32, shifted));
  twice->Update();
  open->SetMesh(twice->GetOutput(), true);
  const vtkIdType openCells = open->GetMesh()->GetNumberOfPolys();
  xMeshLabel* good = s.f.Crown("15");
  const double before = BridgeFixture::WorldVolume(*good);
  xCrownBridgeCutIntersectionsWidget* tool = s.Open(51);
  ASSERT_NE(tool, nullptr);
  tool->GetParams()->SetOffset(0.2f);
  tool->CutCrowns();
  EXPECT_LT(BridgeFixture::WorldVolume(*good), before) << "the other crowns are still cut";
  EXPECT_EQ(open->GetMesh()->GetNumberOfPolys(), openCells) << "the refused crown keeps its mesh";
  const std::vector<QString> messages = s.f.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].startsWith("These crowns were left as they were, as their cut failed:"));
  // The boolean's operands by what the user knows: the crown and the area, not "the first mesh".
  EXPECT_TRUE(messages[0].contains(open->GetName() + ": The crown intersects itself.")) << messages[0].toStdString();
  EXPECT_FALSE(messages[0].contains("mesh")) << messages[0].toStdString();
  EXPECT_FALSE(messages[0].contains(good->GetName() + ": "));
}

namespace {

// The crown as a merged crown is before it is joined to its bottom: open along a margin at z,
// nothing of it below.
void OpenAlongMargin(xMeshLabel* crown, double z) {
  auto world = World(crown);
  vtkNew<vtkCellArray> kept;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < world->GetNumberOfCells(); ++c) {
    world->GetCellPoints(c, ids);
    bool below = true;
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) below = below && world->GetPoint(ids->GetId(k))[2] < z;
    if (!below) kept->InsertNextCell(ids);
  }
  world->SetPolys(kept);
  crown->SetMesh(world, true);
}

// The rim's edges, as sorted point pairs (world coordinates).
std::vector<std::array<double, 6>> RimEdges(vtkPolyData* mesh) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->BoundaryEdgesOn();
  edges->NonManifoldEdgesOn();
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  edges->Update();
  vtkPolyData* lines = edges->GetOutput();
  std::vector<std::array<double, 6>> out;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < lines->GetNumberOfCells(); ++c) {
    lines->GetCellPoints(c, ids);
    std::array<double, 3> a, b;
    lines->GetPoint(ids->GetId(0), a.data());
    lines->GetPoint(ids->GetId(1), b.data());
    if (b < a) std::swap(a, b);
    out.push_back({a[0], a[1], a[2], b[0], b[1], b[2]});
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

// Merged crowns still open along their margins (as they are until they are joined to their
// bottoms) are cut like closed ones: the occlusal cut takes their tops off, closes the cut with
// the body's surface, and leaves the margin as it was.
TEST(CrownBridgeCutIntersections, MergedCrownsOpenAlongTheirMarginsAreCutAndKeepTheirMargins) {
  CutScene s(6.0);
  s.MarkModel("OcclusalArea");
  const std::vector<xMeshLabel*> crowns = s.Crowns();
  std::vector<std::vector<std::array<double, 6>>> rims;
  for (xMeshLabel* crown : crowns) {
    OpenAlongMargin(crown, -1.0);
    rims.push_back(RimEdges(World(crown)));
    ASSERT_FALSE(rims.back().empty());
  }
  xCrownBridgeCutIntersectionsWidget* tool = s.Open(50);
  ASSERT_NE(tool, nullptr);
  tool->CutCrowns();
  EXPECT_TRUE(s.f.Messages().empty()) << s.f.Messages().front().toStdString();
  for (size_t i = 0; i < crowns.size(); ++i) {
    SCOPED_TRACE(i);
    auto cut = World(crowns[i]);
    double b[6];
    cut->GetBounds(b);
    // The antagonist reaches down to z = 1.5 over the first crown only; with the Offset 0.1 the
    // first crown's top (z = 2) is gone down to about z = 1.45, the others stay whole.
    if (i == 0) {
      EXPECT_LT(b[5], 1.5);
      EXPECT_GT(b[5], 1.3) << "no more than the offset body taken";
    } else {
      EXPECT_NEAR(b[5], 2.0, 1e-3);
    }
    EXPECT_TRUE(RimEdges(cut) == rims[i]) << "open only along the margin, as before";
    EXPECT_NEAR(b[4], -1.0, 0.2) << "nothing added below the margin";
  }
  s.f.runtime.mode->SetTool(0, nullptr, nullptr);
  GetUndoManager()->Undo();
  for (size_t i = 0; i < crowns.size(); ++i) {
    double b[6];
    World(crowns[i])->GetBounds(b);
    EXPECT_NEAR(b[5], 2.0, 1e-6) << "undo gives the crown back";
  }
}

TEST(CrownBridgeCutIntersections, ThePonticCutSparesAMergedCrownWithoutThePonticFlag) {
  BridgeFixture f(false);
  const double centre[3] = {0, 0, -19.5};
  f.runtime.document->AddObject(std::make_shared<xMeshLabel>("Model", 0, 1, SphereMesh(20, 96, centre), false), false);
  f.r.AddObjectId(1);
  f.AddCrowns({{"14", 0}, {"15", 6, 0, 1}}, 32);
  InstallToolFactory(f.runtime.mode.get());
  xObject bag;
  bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&f.r)));
  xMeshLabel* pontic = f.Crown("15");
  const double before = BridgeFixture::WorldVolume(*pontic);
  for (bool flagged : {false, true}) {
    pontic->SetPontic(flagged);
    f.runtime.mode->SetTool(52, nullptr, &bag);
    auto* tool = dynamic_cast<xCrownBridgeCutIntersectionsWidget*>(f.runtime.mode->GetActiveWidget());
    ASSERT_NE(tool, nullptr);
    ASSERT_EQ(tool->GetCrowns(), std::vector<xMeshLabel*>{pontic}) << "only the pontic's crown";
    const size_t told = f.Messages().size();
    tool->CutCrowns();
    if (flagged) {
      EXPECT_LT(BridgeFixture::WorldVolume(*pontic), before);
      EXPECT_EQ(f.Messages().size(), told);
    } else {
      EXPECT_NEAR(BridgeFixture::WorldVolume(*pontic), before, 1e-9);
      ASSERT_EQ(f.Messages().size(), told + 1) << "the spared crown leaves nothing to cut, and the user is told";
      EXPECT_EQ(f.Messages().back(), "There is no pontic crown to cut.");
    }
    f.runtime.mode->SetTool(0, nullptr, nullptr);
  }
  f.runtime.mode->ReleaseTools();
}

// The overpress follow-up in its modelation step: its closed crowns (kind 2, in CrownId, the
// middle one the pontic's) sink into the blockout model, the area the pontic cut works with.
TEST(CrownBridgeCutIntersections, OnTheOverpressThePonticCutCutsTheClosedPonticCrownIntoTheRidge) {
  BridgeFixture f(false);
  xOverpressReconstruction overpress("Bridge", "g", 21);
  const double centre[3] = {0, 0, -19.5};
  f.runtime.document->AddObject(std::make_shared<xMeshLabel>("Blockout Model", 58, 1, SphereMesh(20, 96, centre), false), false);
  overpress.SetBlockoutModelId(1);
  xReconstructionRecord::Teeth teeth;
  for (const auto& [fdi, type] : {std::pair<const char*, int>{"14", 0}, {"15", 1}, {"16", 0}})
    teeth.push_back(std::make_unique<xToothInfo>(QString(fdi), "g", type));
  overpress.AddTeeth(std::move(teeth));
  std::map<int, int> ids;
  std::vector<xMeshLabel*> crowns;
  for (int i = 0; i < 3; ++i) {
    const double at[3] = {6.0 * i, 0, 0};
    auto crown = std::make_shared<xMeshLabel>(QString::number(14 + i), 2, 10 + i, SphereMesh(2, 32, at), false);
    crowns.push_back(crown.get());
    f.runtime.document->AddObject(crown, false);
    ids[overpress.GetTeeth()[i]->GetId()] = 10 + i;
  }
  overpress.SetCrownIds(ids);
  overpress.SetWizardStep(1);
  InstallToolFactory(f.runtime.mode.get());
  xObject bag;
  bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&overpress)));
  std::vector<double> before;
  for (xMeshLabel* crown : crowns) before.push_back(BridgeFixture::WorldVolume(*crown));

  f.runtime.mode->SetTool(52, nullptr, &bag);
  auto* tool = dynamic_cast<xCrownBridgeCutIntersectionsWidget*>(f.runtime.mode->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  ASSERT_EQ(tool->GetCrowns(), std::vector<xMeshLabel*>{crowns[1]}) << "the pontic's closed crown";
  tool->CutCrowns();
  EXPECT_TRUE(f.Messages().empty()) << f.Messages().front().toStdString();
  EXPECT_LT(BridgeFixture::WorldVolume(*crowns[1]), before[1] - 1.0) << "the part in the ridge is gone";
  vtkNew<vtkImplicitPolyDataDistance> ridge;
  ridge->SetInput(World(f.Label(1)));
  auto cut = World(crowns[1]);
  for (vtkIdType i = 0; i < cut->GetNumberOfPoints(); ++i)
    ASSERT_GT(ridge->EvaluateFunction(cut->GetPoint(i)), 0.1 - 0.05) << "nothing left within the offset";
  for (int i : {0, 2}) EXPECT_NEAR(BridgeFixture::WorldVolume(*crowns[i]), before[i], 1e-9) << "abutment crown " << i;
  f.runtime.mode->SetTool(0, nullptr, nullptr);
  xUndoManager* undo = GetUndoManager();
  ASSERT_TRUE(undo->CanUndo());
  undo->Undo();
  EXPECT_NEAR(BridgeFixture::WorldVolume(*crowns[1]), before[1], 1e-9);
  f.runtime.mode->ReleaseTools();
}

// A "Cut" that can change nothing says why, leaves every crown as it was and adds no undo step:
// the pontic cut without a pontic, and an area lying away from the crowns.
TEST(CrownBridgeCutIntersections, ACutThatCanChangeNothingSaysWhy) {
  struct Case {
    int tool;
    const char* area;
    const char* message;
  };
  const Case cases[] = {{52, "PonticArea", "There is no pontic crown to cut."},
                        {51, "ApproximalArea", "The area does not reach the crowns: there is nothing to cut."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    CutScene s(6.0);
    // Only the jaw's far side (x < -15), well beyond the crowns' region (x -3 .. 15).
    vtkPolyData* mesh = s.f.r.GetAreaObject(c.area)->GetMesh();
    auto marks = vtkSmartPointer<vtkUnsignedCharArray>::New();
    marks->SetName(c.area);
    marks->SetNumberOfValues(mesh->GetNumberOfPoints());
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) marks->SetValue(i, mesh->GetPoint(i)[0] < -15 ? 1 : 0);
    s.f.r.AreaScalars[c.area] = marks;
    std::vector<double> before;
    for (xMeshLabel* crown : s.Crowns()) before.push_back(BridgeFixture::WorldVolume(*crown));
    xCrownBridgeCutIntersectionsWidget* tool = s.Open(c.tool);
    ASSERT_NE(tool, nullptr);
    tool->GetParams()->InvokeCut();
    QCoreApplication::processEvents();
    EXPECT_EQ(s.f.runtime.mode->GetToolId(), 0) << "the tool ends as after any cut";
    ASSERT_EQ(s.f.Messages().size(), 1u);
    EXPECT_EQ(s.f.Messages()[0], c.message);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(BridgeFixture::WorldVolume(*s.Crowns()[i]), before[i], 1e-9);
    EXPECT_FALSE(GetUndoManager()->CanUndo());
  }
}
