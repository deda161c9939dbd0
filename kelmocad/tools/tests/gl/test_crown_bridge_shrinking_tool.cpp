// The shrinking tool (54) on the arch of ShrinkOpsFixture.h (crowns 14 and 16 on stumps, pontic 15
// a ball about (10, 0, 3)) in a CAD 3D view looking down: the panels of its full and partial ways
// as one state table, the sculpt sub-tool on the shrunk crowns driven by the pointer (its steps
// dropped by the next shrink), the pontic's curve drawn with the pointer, a no-shrink patch painted
// on its partial part through the tool, and the shrink area brush painting a partial part's
// "ShrinkAreas" with a footprint checked against vtkDijkstraGraphGeodesicPath.
#include "../../../reconstruction/tests/ShrinkOpsFixture.h"
#include "CADViewHost.h"
#include "MessageSink.h"
#include "x3DMeshRepresentation.h"
#include "xCrownBridgeFullShrinkingWidget.h"
#include "xCrownBridgePartialShrinkingWidget.h"
#include "xCrownBridgeShrinkAreaWidget.h"
#include "xCrownBridgeShrinkingWidget.h"
#include "xCrownShrink.h"
#include "xCurveWidget.h"
#include "xInputMode.h"
#include "xLoadProject.h"
#include "xPickWidget.h"
#include "xPillar.h"
#include "xReconstructionParam.h"
#include "xSaveProject.h"
#include "xToolFactory.h"
#include "xUndoData.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QTemporaryDir>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkDijkstraGraphGeodesicPath.h>
#include <vtkDoubleArray.h>
#include <vtkPolyData.h>
#include <vtkUnsignedCharArray.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

struct ShrinkingScene {
  shrinkfixture::Fixture f;
  CADViewHost host;
  xObject bag;
  std::vector<QString> messages;
  std::vector<vl::MessageRequest> requests;  // the boxes in full, beside their texts
  vl::MessageSink previous;

  ShrinkingScene() {
    xViewWidget::SetCursorMover([](const QPoint&) {});
    InstallToolFactory(f.runtime.mode.get());
    f.runtime.mode->SetPickWidget(std::make_unique<xPickWidget>());
    EXPECT_TRUE(f.record.CreateCrownShrinks(false));
    for (xCrownShrink* shrink : f.record.GetCrownShrinkList())
      host.view->AddPropPlain(shrink->GetCrownShrinkMesh()->GetActor(), 0);
    host.LookDown();
    vtkCamera* camera = host.view->GetCamera();
    camera->SetFocalPoint(10, 0, 0);
    camera->SetPosition(10, 0, 50);
    camera->SetParallelScale(8);
    bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&f.record)));
    previous = vl::SetMessageSink([this](const vl::MessageRequest& request) {
      messages.push_back(request.text);
      requests.push_back(request);
      return 0;
    });
  }
  ~ShrinkingScene() {
    f.runtime.mode->ReleaseTools();
    f.runtime.undo->Clear();
    vl::SetMessageSink(previous);
    xViewWidget::SetCursorMover(nullptr);
  }

  xCrownBridgeShrinkingWidget* Open() {
    f.runtime.mode->SetTool(54, nullptr, &bag);
    auto* tool = dynamic_cast<xCrownBridgeShrinkingWidget*>(f.runtime.mode->GetActiveWidget());
    if (tool) tool->OnViewEvent(host.view, 0);
    Render();
    return tool;
  }
  void Render() const {
    host.view->GetRenderer()->ResetCameraClippingRange(-20, 40, -20, 20, -20, 20);
    host.view->GetRenderWindow()->Render();
  }
  std::vector<xCrownShrink*> Shrinks() const { return f.record.GetCrownShrinkList(); }

  void Move(xWidget* tool, double x, double y, double z, int modifiers = 0) {
    const auto at = host.Pixel(x, y, z);
    tool->OnMouseMove(at[0], at[1], at[0], at[1], modifiers, host.view, nullptr);
  }
  void Click(xWidget* tool, double x, double y, double z, int modifiers = 0) {
    Move(tool, x, y, z, modifiers);
    const auto at = host.Pixel(x, y, z);
    tool->OnLeftButtonDown(at[0], at[1], modifiers, host.view);
    tool->OnLeftButtonUp(at[0], at[1], modifiers, host.view);
    Render();
  }
  // Press at `from`, drag to `to` in steps, release.
  void Drag(xWidget* tool, const double from[3], const double to[3], int modifiers = 0) {
    Move(tool, from[0], from[1], from[2], modifiers);
    const auto start = host.Pixel(from[0], from[1], from[2]);
    tool->OnLeftButtonDown(start[0], start[1], modifiers, host.view);
    for (int step = 1; step <= 6; ++step) {
      const double t = step / 6.0;
      Move(tool, from[0] + t * (to[0] - from[0]), from[1] + t * (to[1] - from[1]), from[2] + t * (to[2] - from[2]),
           modifiers);
    }
    const auto end = host.Pixel(to[0], to[1], to[2]);
    tool->OnLeftButtonUp(end[0], end[1], modifiers, host.view);
    Render();
  }
  // Draws a closed curve on the pontic's top with the pointer: five points on a circle of radius
  // 1.5 about its axis, the last dragged onto the first.
  void DrawPonticCurve(xWidget* tool) {
    auto on = [](int i, double p[3]) {
      const double a = 2.0 * M_PI * i / 5;
      p[0] = 10.0 + 1.5 * std::cos(a);
      p[1] = 1.5 * std::sin(a);
      p[2] = 3.0 + std::sqrt(9.0 - 2.25);
    };
    double p[3];
    for (int i = 0; i < 5; ++i) {
      on(i, p);
      Click(tool, p[0], p[1], p[2]);
    }
    double last[3], first[3];
    on(4, last);
    on(0, first);
    Drag(tool, last, first);
  }
};

std::vector<std::string> Groups(const xWidget& tool) {
  std::vector<std::string> titles;
  for (const auto& entry : tool.GetParameterObjects()) titles.push_back(entry.first.toStdString());
  return titles;
}

}  // namespace

TEST(CrownBridgeShrinkingTool, FullShrinkingPanelsFollowTheShrinkAndItsSculptSubTools) {
  ShrinkingScene s;
  xCrownBridgeShrinkingWidget* tool = s.Open();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetTitle(), "Shrinking");
  ASSERT_FALSE(tool->IsPartial());
  EXPECT_TRUE(tool->GetParams()->GetFullShrinkState());
  EXPECT_FALSE(tool->GetParams()->GetPartialShrinkState());
  EXPECT_EQ(Groups(*tool), (std::vector<std::string>{"Shrinking", "Full Shrinking"})) << "no Modelation yet";
  auto* full = dynamic_cast<xCrownBridgeFullShrinkingWidget*>(tool->GetSubTool());
  ASSERT_NE(full, nullptr);
  EXPECT_FALSE(full->GetParams()->GetTubeThicknessVisible()) << "no shrink carries a pillar";
  for (xCrownShrink* shrink : s.Shrinks()) EXPECT_DOUBLE_EQ(shrink->GetCrownShrinkMesh()->GetOpacity(), 0.5);

  full->GetParams()->InvokeShrink();
  EXPECT_TRUE(s.messages.empty()) << s.messages.front().toStdString();
  for (xCrownShrink* shrink : s.Shrinks()) EXPECT_TRUE(shrink->HasShrinkResult());
  EXPECT_EQ(Groups(*tool), (std::vector<std::string>{"Shrinking", "Full Shrinking", "Modelation"}));
  // The pontic shrinks by the value all round: its top comes down by about 0.8.
  double bounds[6];
  s.Shrinks()[1]->GetShrinkResultMesh()->GetBounds(bounds);
  EXPECT_NEAR(bounds[5], 6.0 - 0.8, 0.15);

  // Modelation: pressing an action opens its sub-tool, pressing it again closes it.
  xModelationParams* m = full->GetModelationParams();
  m->InvokeAddMaterial();
  EXPECT_EQ(full->GetSubToolId(), 11);
  EXPECT_TRUE(m->GetAddMaterialState());
  EXPECT_EQ(Groups(*tool).size(), 4u) << "the sculpt tool's own group follows";
  m->InvokeAddMaterial();
  EXPECT_EQ(full->GetSubTool(), nullptr);
  EXPECT_FALSE(m->GetAddMaterialState());

  // A stroke of the sculpt brush over the pontic's result, through the tool in the view.
  m->InvokeAddMaterial();
  s.Render();
  vtkPolyData* pontic = s.Shrinks()[1]->GetShrinkResultMesh();
  const vtkIdType top = pontic->FindPoint(10, 0, 6);
  double before[3];
  pontic->GetPoint(top, before);
  const double from[3] = {9.5, 0, before[2]}, to[3] = {10.5, 0, before[2]};
  s.Drag(tool, from, to);
  double after[3];
  pontic->GetPoint(top, after);
  EXPECT_GT(std::abs(after[2] - before[2]) + std::abs(after[0] - before[0]), 1e-4) << "the brush edited the result";
  ASSERT_TRUE(s.f.runtime.undo->CanUndo());
  ASSERT_TRUE(s.f.runtime.undo->Undo());
  double undone[3];
  pontic->GetPoint(top, undone);
  EXPECT_NEAR(undone[2], before[2], 1e-6) << "one undo takes the stroke back";
  ASSERT_TRUE(s.f.runtime.undo->Redo());

  // "Shrink" closes the sculpt tool and drops its steps: the results are rebuilt.
  full->GetParams()->InvokeShrink();
  EXPECT_EQ(full->GetSubTool(), nullptr);
  EXPECT_FALSE(m->GetAddMaterialState());
  EXPECT_FALSE(s.f.runtime.undo->CanUndo());

  full->GetParams()->SetHideShrinked(true);
  EXPECT_FALSE(full->GetRepresentation(0)->GetActor()->GetVisibility());
  EXPECT_TRUE(s.Shrinks()[0]->GetCrownShrinkMesh()->IsVisible()) << "the crown-shrink objects stay";

  // "Full Shrink" again discards the results.
  tool->GetParams()->InvokeFullShrink();
  for (xCrownShrink* shrink : s.Shrinks()) EXPECT_FALSE(shrink->HasShrinkResult());
  EXPECT_EQ(Groups(*tool), (std::vector<std::string>{"Shrinking", "Full Shrinking"}));
}

TEST(CrownBridgeShrinkingTool, PartialShrinkingGoesFromCurvesToAreasAndBack) {
  ShrinkingScene s;
  xCrownBridgeShrinkingWidget* tool = s.Open();
  ASSERT_NE(tool, nullptr);
  tool->GetParams()->InvokePartialShrink();
  ASSERT_TRUE(tool->IsPartial());
  EXPECT_TRUE(tool->GetParams()->GetPartialShrinkState());
  EXPECT_FALSE(tool->GetParams()->GetFullShrinkState());
  auto* partial = dynamic_cast<xCrownBridgePartialShrinkingWidget*>(tool->GetSubTool());
  ASSERT_NE(partial, nullptr);
  partial->OnViewEvent(s.host.view, 0);
  xCrownBridgePartialShrinkingParams* p = partial->GetParams();

  // The curve phase: only "Proceed".
  struct Row {
    const char* phase;
    bool shrink, back, value, noShrink, custom, customValue, tube;
    const char* label;
  };
  auto check = [&](const Row& row) {
    SCOPED_TRACE(row.phase);
    EXPECT_EQ(p->GetShrinkVisible(), row.shrink);
    EXPECT_EQ(p->GetBackVisible(), row.back);
    EXPECT_EQ(p->GetShrinkValueVisible(), row.value);
    EXPECT_EQ(p->GetDefineNoShrinkAreaVisible(), row.noShrink);
    EXPECT_EQ(p->GetDefineCustomShrinkAreaVisible(), row.custom);
    EXPECT_EQ(p->GetCustomShrinkValueVisible(), row.customValue);
    EXPECT_EQ(p->GetTubeThicknessVisible(), row.tube);
    EXPECT_EQ(p->GetInvokeShrinkLabel().toStdString(), row.label);
  };
  const Row curves{"curves", true, false, false, false, false, false, false, "Proceed"};
  const Row shrinking{"shrink", true, true, true, true, true, true, false, "Shrink"};
  check(curves);
  EXPECT_EQ(partial->GetPhase(), 0);
  xCrownShrink* pontic = s.Shrinks()[1];
  ASSERT_NE(partial->GetCurveEditor(pontic), nullptr);
  EXPECT_EQ(partial->GetCurveEditor(s.Shrinks()[0]), nullptr) << "crowns draw no curve";

  // "Proceed" with the pontic's curve open: the message, no partial part.
  p->InvokeShrink();
  ASSERT_EQ(s.messages.size(), 1u);
  EXPECT_EQ(s.messages[0], "Define pontic a curve!");
  EXPECT_EQ(pontic->Secondary, nullptr);
  EXPECT_EQ(partial->GetPhase(), 0);

  s.DrawPonticCurve(tool);
  ASSERT_TRUE(partial->GetCurveEditor(pontic)->IsClosed()) << "the pointer closed the curve";
  p->InvokeShrink();
  ASSERT_EQ(partial->GetPhase(), 1);
  for (xCrownShrink* shrink : s.Shrinks()) ASSERT_NE(shrink->Secondary, nullptr);
  check(shrinking);
  EXPECT_EQ(Groups(*tool), (std::vector<std::string>{"Shrinking", "Partial Shrinking"}));
  for (xCrownShrink* shrink : s.Shrinks()) EXPECT_DOUBLE_EQ(shrink->GetCrownShrinkMesh()->GetOpacity(), 0.5);

  // The no-shrink brush on every partial part; the custom one replaces it.
  p->InvokeDefineNoShrinkArea();
  auto* brush = dynamic_cast<xCrownBridgeShrinkAreaWidget*>(partial->GetSubTool());
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(brush->GetAreaType(), 1);
  EXPECT_EQ(brush->GetNumberOfShrinks(), 3u);
  EXPECT_TRUE(p->GetDefineNoShrinkAreaState());
  EXPECT_EQ(Groups(*tool), (std::vector<std::string>{"Shrinking", "Partial Shrinking", "Define Shrink Area"}));
  // A no-shrink patch on the pontic's cap, painted with the pointer through the tool.
  tool->OnViewEvent(s.host.view, 0);
  s.Render();
  EXPECT_TRUE(brush->OnMouseWheel(1, 1, s.host.view));
  s.Click(tool, 10, 0, 6);
  s.Move(tool, 16, 6, 0);  // the brush moves on: the stroke's marks stay
  vtkUnsignedCharArray* capMarks = pontic->Secondary->GetShrinkAreas();
  ASSERT_NE(capMarks, nullptr);
  int painted = 0;
  for (vtkIdType i = 0; i < capMarks->GetNumberOfValues(); ++i) painted += capMarks->GetValue(i) == 1;
  EXPECT_GT(painted, 0);
  p->InvokeDefineCustomShrinkArea();
  brush = dynamic_cast<xCrownBridgeShrinkAreaWidget*>(partial->GetSubTool());
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(brush->GetAreaType(), 2);
  EXPECT_FALSE(p->GetDefineNoShrinkAreaState());
  EXPECT_TRUE(p->GetDefineCustomShrinkAreaState());
  p->InvokeDefineCustomShrinkArea();
  EXPECT_EQ(partial->GetSubTool(), nullptr);
  EXPECT_FALSE(p->GetDefineCustomShrinkAreaState());

  // Shrinking the parts brings the Modelation group.
  p->InvokeShrink();
  for (xCrownShrink* shrink : s.Shrinks()) EXPECT_TRUE(shrink->HasShrinkResult());
  EXPECT_EQ(Groups(*tool), (std::vector<std::string>{"Shrinking", "Partial Shrinking", "Modelation"}));

  // Reopening the tool finds the partial parts: straight into the shrink phase.
  s.f.runtime.mode->SetTool(0);
  tool = s.Open();
  ASSERT_NE(tool, nullptr);
  ASSERT_TRUE(tool->IsPartial());
  partial = dynamic_cast<xCrownBridgePartialShrinkingWidget*>(tool->GetSubTool());
  ASSERT_NE(partial, nullptr);
  EXPECT_EQ(partial->GetPhase(), 1);
  p = partial->GetParams();
  check(shrinking);

  // "Back": the curves again, the pontic's starting from the border its part was cut at.
  p->InvokeBack();
  EXPECT_EQ(partial->GetPhase(), 0);
  check(curves);
  for (xCrownShrink* shrink : s.Shrinks()) EXPECT_EQ(shrink->Secondary, nullptr);
  xCurveWidget* editor = partial->GetCurveEditor(pontic);
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->IsClosed());
  double first[3];
  editor->GetControlPoints()->GetPoint(0, first);
  EXPECT_NEAR(std::hypot(first[0] - 10.0, first[1]), 1.5, 0.35);
}

TEST(CrownBridgeShrinkingTool, TheAreaBrushPaintsTheGeodesicFootprintOfAPartialPart) {
  ShrinkingScene s;
  for (xCrownShrink* shrink : s.Shrinks()) ASSERT_TRUE(shrink->IsPontic() || shrink->CreatePartialShrink(nullptr));
  xCrownShrink* crown = s.Shrinks()[0]->Secondary.get();
  ASSERT_NE(crown, nullptr);
  // Tooth 14's part alone, and a shrink without marks before it: Reset Area goes past it.
  xCrownShrink bare;
  xObject areas;
  areas.SetProperty("AreaType", 1);
  areas.SetProperty("NumberOfShrinks", 2);
  areas.SetProperty("Shrink_0", vl::cad::AddressParam(static_cast<xBaseShrink*>(&bare)));
  areas.SetProperty("Shrink_1", vl::cad::AddressParam(static_cast<xBaseShrink*>(crown)));
  s.host.LookDown();
  xCrownBridgeShrinkAreaWidget brush(&areas, false);
  ASSERT_EQ(brush.GetNumberOfShrinks(), 2u);
  EXPECT_EQ(brush.GetTitle(), "Define Shrink Area");
  brush.OnViewEvent(s.host.view, 0);
  s.Render();
  vtkUnsignedCharArray* marks = crown->GetShrinkAreas();
  ASSERT_NE(marks, nullptr);
  vtkPolyData* source = crown->GetSourceMesh();

  // The dome's top (radius 3.5 about x = 0) under the pointer.
  const double top[3] = {0.3, 0.2, std::sqrt(3.5 * 3.5 - 0.13)};
  const auto at = s.host.Pixel(top[0], top[1], top[2]);
  ASSERT_TRUE(brush.OnMouseMove(at[0], at[1], at[0], at[1], 0, s.host.view, nullptr));
  std::set<vtkIdType> hovered;
  for (vtkIdType i = 0; i < marks->GetNumberOfValues(); ++i)
    if (marks->GetValue(i) >= 100) hovered.insert(i);
  ASSERT_FALSE(hovered.empty());

  // The footprint is the points within half the tool size along the edges from the seed.
  const vtkIdType seed = source->FindPoint(top[0], top[1], top[2]);
  vtkNew<vtkDijkstraGraphGeodesicPath> dijkstra;
  dijkstra->SetInputData(source);
  dijkstra->SetStartVertex(seed);
  vtkIdType far = 0;
  double farthest = -1;
  for (vtkIdType i = 0; i < source->GetNumberOfPoints(); ++i) {
    double p[3];
    source->GetPoint(i, p);
    const double d = std::hypot(p[0] - top[0], p[1] - top[1]);
    if (d > farthest) farthest = d, far = i;
  }
  dijkstra->SetEndVertex(far);
  dijkstra->Update();
  vtkNew<vtkDoubleArray> weights;
  dijkstra->GetCumulativeWeights(weights);
  // VTK hands the weights over in a buffer from new[] but leaves the array's free() to release it.
  weights->SetArrayFreeFunction([](void* buffer) { delete[] static_cast<double*>(buffer); });
  const double half = 0.5 * brush.GetParams()->ToolSize.GetValue();
  std::set<vtkIdType> expected;
  for (vtkIdType i = 0; i < weights->GetNumberOfValues(); ++i)
    if (weights->GetValue(i) <= half + 1e-9 && (weights->GetValue(i) > 0 || i == seed)) expected.insert(i);
  EXPECT_EQ(hovered, expected);

  // Modifier and wheel cases.
  struct Case {
    const char* what;
    int modifiers;
    unsigned char mark;
  } cases[] = {{"paint", 0, 1}, {"Ctrl clears", 3, 0}, {"Ctrl and Shift paint", 4, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    brush.OnLeftButtonDown(at[0], at[1], c.modifiers, s.host.view);
    brush.OnLeftButtonUp(at[0], at[1], c.modifiers, s.host.view);
    brush.OnMouseMove(0, 0, 0, 0, 0, s.host.view, nullptr);  // the brush moves on
    for (vtkIdType i : expected) ASSERT_EQ(marks->GetValue(i), c.mark);
  }
  const std::vector<std::pair<double, float>> wheel = {{1, 2.5f}, {-1, 1.5f}, {-5, 0.5f}, {40, 10.0f}};
  for (const auto& [delta, size] : wheel) {
    EXPECT_TRUE(brush.OnMouseWheel(delta, 1, s.host.view));
    EXPECT_FLOAT_EQ(brush.GetParams()->ToolSize.GetValue(), size);
  }
  EXPECT_FALSE(brush.OnMouseWheel(1, 0, s.host.view)) << "without Shift the view zooms";

  brush.GetParams()->InvokeResetArea();
  for (vtkIdType i = 0; i < marks->GetNumberOfValues(); ++i) ASSERT_EQ(marks->GetValue(i), 0);

  // Marks stay with the shrink; the source mesh carries no array once the brush has gone.
  marks->SetValue(0, 2);
}

namespace {

struct NoUndo : xUndoData {
  void Undo() override {}
  void Redo() override {}
};

}  // namespace

// Choosing the partial way discards the full way's results; in the shrink phase "Shrink" and
// "Back" both end with no sub-tool, "Shrink" dropping the parts' sculpt steps.
TEST(CrownBridgeShrinkingTool, PartialShrinkAndBackEndWithNoSubToolAndDropSculptSteps) {
  ShrinkingScene s;
  xCrownBridgeShrinkingWidget* tool = s.Open();
  ASSERT_NE(tool, nullptr);
  auto* full = dynamic_cast<xCrownBridgeFullShrinkingWidget*>(tool->GetSubTool());
  ASSERT_NE(full, nullptr);
  full->GetParams()->InvokeShrink();
  for (xCrownShrink* shrink : s.Shrinks()) ASSERT_TRUE(shrink->HasShrinkResult());
  tool->GetParams()->InvokePartialShrink();
  for (xCrownShrink* shrink : s.Shrinks()) {
    EXPECT_FALSE(shrink->HasShrinkResult()) << "the full way's results are discarded";
    EXPECT_EQ(shrink->Secondary, nullptr);
  }
  auto* partial = dynamic_cast<xCrownBridgePartialShrinkingWidget*>(tool->GetSubTool());
  ASSERT_NE(partial, nullptr);
  partial->OnViewEvent(s.host.view, 0);
  s.Render();
  s.DrawPonticCurve(tool);
  xCrownBridgePartialShrinkingParams* p = partial->GetParams();
  p->InvokeShrink();  // "Proceed"
  ASSERT_EQ(partial->GetPhase(), 1);
  p->InvokeShrink();
  ASSERT_EQ(Groups(*tool).back(), "Modelation");

  xModelationParams* m = partial->GetModelationParams();
  m->InvokeAddMaterial();
  ASSERT_EQ(partial->GetSubToolId(), 11);
  xCrownShrink* part = partial->GetPartialParts().at(1);
  s.f.runtime.undo->AddUndoGroup(part->GetShrinkResultLabel(), new NoUndo, "Sculpt", 2);
  ASSERT_TRUE(s.f.runtime.undo->CanUndo());
  p->InvokeShrink();
  EXPECT_EQ(partial->GetSubTool(), nullptr) << "Shrink closes the sculpt tool";
  EXPECT_FALSE(m->GetAddMaterialState());
  EXPECT_FALSE(s.f.runtime.undo->CanUndo()) << "its steps on the rebuilt part are gone";

  p->InvokeDefineNoShrinkArea();
  ASSERT_NE(partial->GetSubTool(), nullptr);
  p->InvokeBack();
  EXPECT_EQ(partial->GetPhase(), 0);
  EXPECT_EQ(partial->GetSubTool(), nullptr) << "Back ends in no sub-tool";
  EXPECT_FALSE(p->GetDefineNoShrinkAreaState());
  EXPECT_EQ(Groups(*tool), (std::vector<std::string>{"Shrinking", "Partial Shrinking"}));
  // Back in the shrink phase, one press opens the area brush again.
  s.DrawPonticCurve(tool);
  p->InvokeShrink();  // "Proceed"
  ASSERT_EQ(partial->GetPhase(), 1);
  p->InvokeDefineNoShrinkArea();
  EXPECT_NE(dynamic_cast<xCrownBridgeShrinkAreaWidget*>(partial->GetSubTool()), nullptr);
  EXPECT_TRUE(p->GetDefineNoShrinkAreaState());
  EXPECT_TRUE(s.messages.empty());

  // Closing the tool withdraws the sculpt steps on the parts; the parts stay.
  p->InvokeShrink();
  s.f.runtime.undo->AddUndoGroup(partial->GetPartialParts().at(0)->GetShrinkResultLabel(), new NoUndo, "Sculpt", 2);
  s.f.runtime.mode->SetTool(0);
  EXPECT_FALSE(s.f.runtime.undo->CanUndo());
  for (xCrownShrink* shrink : s.Shrinks()) EXPECT_NE(shrink->Secondary, nullptr);
}

// A screw-access pillar on one crown brings "Tube Thickness" to the full way's panel; the partial
// way shows it only in its shrink phase.
TEST(CrownBridgeShrinkingTool, APillarShowsTheTubeThickness) {
  ShrinkingScene s;
  s.Shrinks()[0]->SetPillar(std::make_shared<xPillar>(nullptr, true));
  xCrownBridgeShrinkingWidget* tool = s.Open();
  ASSERT_NE(tool, nullptr);
  auto* full = dynamic_cast<xCrownBridgeFullShrinkingWidget*>(tool->GetSubTool());
  ASSERT_NE(full, nullptr);
  EXPECT_TRUE(full->GetParams()->GetTubeThicknessVisible());
  tool->GetParams()->InvokePartialShrink();
  auto* partial = dynamic_cast<xCrownBridgePartialShrinkingWidget*>(tool->GetSubTool());
  ASSERT_NE(partial, nullptr);
  EXPECT_FALSE(partial->GetParams()->GetTubeThicknessVisible()) << "not while the curves are drawn";
}

// Two crowns that fail alike: every line of the one warning names its tooth, in the list's order,
// and the pontic that shrank says nothing.
TEST(CrownBridgeShrinkingTool, EachFailedShrinkNamesItsTooth) {
  ShrinkingScene s;
  const std::vector<xCrownShrink*> shrinks = s.Shrinks();
  ASSERT_EQ(shrinks.size(), 3u);
  for (xCrownShrink* shrink : shrinks)
    if (!shrink->IsPontic()) shrink->GetOuterMesh()->Initialize();
  xCrownBridgeShrinkingWidget* tool = s.Open();
  ASSERT_NE(tool, nullptr);
  auto* full = dynamic_cast<xCrownBridgeFullShrinkingWidget*>(tool->GetSubTool());
  ASSERT_NE(full, nullptr);
  full->GetParams()->InvokeShrink();
  ASSERT_EQ(s.messages.size(), 1u);
  EXPECT_EQ(s.messages[0].toStdString(),
            "Tooth 14: The crown to shrink has no surface.\nTooth 16: The crown to shrink has no surface.");
}

// Tooth 14's merge onto its bottom was refused, so its crown is still open: Shrink names it with
// that reason and leaves it no result (not even one shrunk before), while tooth 16 and the
// pontic shrink as usual.
TEST(CrownBridgeShrinkingTool, ACrownTheMergeLeftOpenIsNamedAndNotShrunk) {
  ShrinkingScene s;
  s.f.KeepOpenCrownsForTheMerge();
  ASSERT_EQ(s.f.record.BuildBottoms(false, false, false), std::set<int>{0});
  s.messages.clear();
  const std::vector<xCrownShrink*> shrinks = s.Shrinks();
  ASSERT_EQ(shrinks.size(), 3u);
  QString message;
  ASSERT_TRUE(shrinks[0]->Shrink(0.4f, 0.8f, 0.0f, message)) << message.toStdString();
  xCrownBridgeShrinkingWidget* tool = s.Open();
  ASSERT_NE(tool, nullptr);
  auto* full = dynamic_cast<xCrownBridgeFullShrinkingWidget*>(tool->GetSubTool());
  ASSERT_NE(full, nullptr);
  full->GetParams()->InvokeShrink();
  ASSERT_EQ(s.messages.size(), 1u);
  EXPECT_EQ(s.messages[0].toStdString(),
            "Tooth 14: The shrunk crown could not be made: the crown could not be closed onto its bottom. Please "
            "mend it at Modelation.");
  EXPECT_FALSE(shrinks[0]->HasShrinkResult());
  EXPECT_TRUE(shrinks[1]->HasShrinkResult());
  EXPECT_TRUE(shrinks[2]->HasShrinkResult());
}

// The same refused 14 through either way of the tool: its Shrink gives one box of the same kind
// and title naming 14 with the merge's cause, 14 keeps no result (a part shrunk before is
// dropped), and 16 and the pontic shrink.
TEST(CrownBridgeShrinkingTool, BothWaysNameACrownTheMergeLeftOpenAlike) {
  for (const bool partialWay : {false, true}) {
    SCOPED_TRACE(partialWay ? "partial" : "full");
    ShrinkingScene s;
    s.f.KeepOpenCrownsForTheMerge();
    ASSERT_EQ(s.f.record.BuildBottoms(false, false, false), std::set<int>{0});
    xCrownBridgeShrinkingWidget* tool = s.Open();
    ASSERT_NE(tool, nullptr);
    const std::vector<xCrownShrink*> shrinks = s.Shrinks();
    ASSERT_EQ(shrinks.size(), 3u);
    std::function<void()> shrink;
    if (partialWay) {
      tool->GetParams()->InvokePartialShrink();
      auto* partial = dynamic_cast<xCrownBridgePartialShrinkingWidget*>(tool->GetSubTool());
      ASSERT_NE(partial, nullptr);
      partial->OnViewEvent(s.host.view, 0);
      s.DrawPonticCurve(tool);
      partial->GetParams()->InvokeShrink();  // "Proceed"
      ASSERT_EQ(partial->GetPhase(), 1);
      ASSERT_NE(shrinks[0]->Secondary, nullptr) << "the refused crown still gets its part";
      shrink = [partial] { partial->GetParams()->InvokeShrink(); };
    } else {
      auto* full = dynamic_cast<xCrownBridgeFullShrinkingWidget*>(tool->GetSubTool());
      ASSERT_NE(full, nullptr);
      shrink = [full] { full->GetParams()->InvokeShrink(); };
    }
    QString message;
    ASSERT_TRUE(shrinks[0]->GetInnermost().Shrink(0.4f, 0.8f, 0.0f, message)) << message.toStdString();
    ASSERT_TRUE(shrinks[0]->HasShrinkResult());
    s.requests.clear();
    shrink();
    ASSERT_EQ(s.requests.size(), 1u);
    EXPECT_EQ(s.requests[0].kind, vl::MessageKind::Warning);
    EXPECT_EQ(s.requests[0].title.toStdString(), "Warning");
    EXPECT_EQ(s.requests[0].text.toStdString(),
              "Tooth 14: The shrunk crown could not be made: the crown could not be closed onto its bottom. Please "
              "mend it at Modelation.");
    EXPECT_FALSE(shrinks[0]->HasShrinkResult());
    EXPECT_TRUE(shrinks[1]->HasShrinkResult());
    EXPECT_TRUE(shrinks[2]->HasShrinkResult());
  }
}

// The step's panel is built again each time the step is entered (Next and Back, a reopened
// project): it shows the values the kept results were made with, the minimum 0 included, not the
// defaults.  Both ways, with a screw-access pillar on 14 so that "Tube Thickness" is offered.
TEST(CrownBridgeShrinkingTool, EnteringTheStepAgainShowsTheValuesTheResultsWereMadeWith) {
  for (const bool partialWay : {false, true}) {
    SCOPED_TRACE(partialWay ? "partial" : "full");
    ShrinkingScene s;
    s.Shrinks()[0]->SetPillar(std::make_shared<xPillar>(nullptr, true));
    xCrownBridgeShrinkingWidget* tool = s.Open();
    ASSERT_NE(tool, nullptr);
    if (partialWay) {
      tool->GetParams()->InvokePartialShrink();
      auto* partial = dynamic_cast<xCrownBridgePartialShrinkingWidget*>(tool->GetSubTool());
      ASSERT_NE(partial, nullptr);
      partial->OnViewEvent(s.host.view, 0);
      s.DrawPonticCurve(tool);
      xCrownBridgePartialShrinkingParams* p = partial->GetParams();
      p->InvokeShrink();  // "Proceed"
      ASSERT_EQ(partial->GetPhase(), 1);
      p->SetShrinkValue(0.5f);
      p->SetCustomShrinkValue(0.0f);
      p->SetTubeThickness(0.0f);
      p->InvokeShrink();
    } else {
      auto* full = dynamic_cast<xCrownBridgeFullShrinkingWidget*>(tool->GetSubTool());
      ASSERT_NE(full, nullptr);
      full->GetParams()->SetShrinkValue(0.5f);
      full->GetParams()->SetTubeThickness(0.0f);
      full->GetParams()->InvokeShrink();
    }
    EXPECT_TRUE(s.messages.empty()) << s.messages.front().toStdString();
    for (xCrownShrink* shrink : s.Shrinks()) ASSERT_TRUE(shrink->HasShrinkResult());

    // The tool goes (Next) and comes again on the shrinks (Back, or the project reopened).
    const auto reenter = [&](const char* how) {
      SCOPED_TRACE(how);
      s.f.runtime.mode->SetTool(0);
      tool = s.Open();
      ASSERT_NE(tool, nullptr);
      ASSERT_EQ(tool->IsPartial(), partialWay);
      if (partialWay) {
        auto* partial = dynamic_cast<xCrownBridgePartialShrinkingWidget*>(tool->GetSubTool());
        ASSERT_NE(partial, nullptr);
        EXPECT_EQ(partial->GetPhase(), 1);
        EXPECT_FLOAT_EQ(partial->GetParams()->GetShrinkValueValue(), 0.5f);
        EXPECT_FLOAT_EQ(partial->GetParams()->GetCustomShrinkValueValue(), 0.0f);
        EXPECT_FLOAT_EQ(partial->GetParams()->GetTubeThicknessValue(), 0.0f);
      } else {
        auto* full = dynamic_cast<xCrownBridgeFullShrinkingWidget*>(tool->GetSubTool());
        ASSERT_NE(full, nullptr);
        EXPECT_FLOAT_EQ(full->GetParams()->GetShrinkValueValue(), 0.5f);
        EXPECT_FLOAT_EQ(full->GetParams()->GetTubeThicknessValue(), 0.0f);
      }
    };
    reenter("Next and Back");

    // Saved and read back: the shrinks' records carry the values the step shows again.
    s.f.runtime.mode->SetTool(0);
    QTemporaryDir dir;
    xSaveProject save(dir.path(), "p", 3);
    QDomDocument doc;
    QDomElement root = doc.createElement("Shrinks");
    doc.appendChild(root);
    for (const auto& entry : s.f.record.CrownShrinks) entry.second->WriteData(doc, root, &save);
    xLoadProject load(dir.path(), "p", 3);
    load.SetDataBytes(save.GetData());
    QDomDocument read;
    ASSERT_TRUE(read.setContent(doc.toByteArray()));
    QDomElement element = read.documentElement().firstChildElement();
    for (auto& entry : s.f.record.CrownShrinks) {
      auto reread = std::make_shared<xCrownShrink>();
      ASSERT_TRUE(reread->ReadChildren(element, &load));
      entry.second = std::move(reread);
      element = element.nextSiblingElement();
    }
    for (xCrownShrink* shrink : s.Shrinks()) ASSERT_TRUE(shrink->HasShrinkResult());
    reenter("saved and reopened");

    if (!partialWay) {
      // Without results (the way chosen again drops them) the next entry starts from the defaults.
      tool->GetParams()->InvokeFullShrink();
      s.f.runtime.mode->SetTool(0);
      tool = s.Open();
      ASSERT_NE(tool, nullptr);
      auto* full = dynamic_cast<xCrownBridgeFullShrinkingWidget*>(tool->GetSubTool());
      ASSERT_NE(full, nullptr);
      EXPECT_FLOAT_EQ(full->GetParams()->GetShrinkValueValue(), 0.8f);
      EXPECT_FLOAT_EQ(full->GetParams()->GetTubeThicknessValue(), 0.2f);
    }
  }
}
