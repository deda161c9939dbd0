// The waxup shrinking tool (76) in a CAD 3D view looking down on a waxup dome over its crown
// bottom: it opens on the waxup shrink's stored values, "Shrink" builds the shrunk waxup and
// brings the "Modelation" group, a sculpt stroke through the tool edits the shrunk waxup and the
// next "Shrink" closes the sculpt tool and drops its step; the two area actions switch the shrink
// area brush, whose stroke marks the waxup's points; without a waxup shrink its actions are
// disabled.
#include "../../../reconstruction/tests/ShrinkOpsFixture.h"
#include "CADViewHost.h"
#include "MeshFixtures.h"
#include "MessageSink.h"
#include "xCrownBridgeWaxupReconstruction.h"
#include "xCrownBridgeShrinkAreaWidget.h"
#include "xCrownBridgeWaxupShrinkingWidget.h"
#include "xInputMode.h"
#include "xPickWidget.h"
#include "xCrownBottom.h"
#include "xReconstructionParam.h"
#include "xToolFactory.h"
#include "xUndoManager.h"
#include "xWaxupShrink.h"

#include <gtest/gtest.h>

#include <vtkCamera.h>
#include <vtkPolyData.h>
#include <vtkUnsignedCharArray.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A waxup dome of radius 3.5 stands over its bottom, with everything tool 76 needs around it. The
// member order matters: the application comes before the first widget, and bottom comes before
// shrink, which is built with its address, so bottom outlives shrink.
struct WaxupShrinkingScene {
  QApplication* app = vltest::App();
  CADRuntimeFixture runtime;
  CADViewHost host;
  xCrownBridgeWaxupReconstruction record;
  xCrownBottom bottom{nullptr};
  std::unique_ptr<xWaxupShrink> shrink;
  xObject bag;
  std::vector<QString> messages;
  vl::MessageSink previous;

  WaxupShrinkingScene() {
    // The cursor mover is a static hook. An empty one keeps the tool from moving the real pointer
    // while the test runs, and the destructor takes it out again.
    xViewWidget::SetCursorMover([](const QPoint&) {});
    InstallToolFactory(runtime.mode.get());
    runtime.mode->SetPickWidget(std::make_unique<xPickWidget>());
    // The bottom is tied to its mesh through the document id, so the mesh has to be added before
    // the shrink is built on it.
    bottom.CreatedId = Add("Bottom", 3, shrinkfixture::FrustumStump(0, 2, 1.5, 2.5));
    const int waxup = Add("Waxup", 12, vltest::DomeMesh(64, 32, 3.5));
    shrink = std::make_unique<xWaxupShrink>(xWaxupShrink::Bottoms{{0, &bottom}}, waxup, 0.05f);
    host.LookDown();
    // The camera looks from z = 50 at the origin. A parallel scale of 5 is half the height of the
    // view, so y runs from -5 to 5 and the dome of radius 3.5 fits with a margin.
    vtkCamera* camera = host.view->GetCamera();
    camera->SetFocalPoint(0, 0, 0);
    camera->SetPosition(0, 0, 50);
    camera->SetParallelScale(5);
    // The pointer is converted to the base class before its address goes into the bag, since the
    // base part of an object may lie at another address than the object itself.
    bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&record)));
    // Messages are collected instead of shown, and 0 is the answer to each. The lambda holds this,
    // so the destructor has to put the previous sink back.
    previous = vl::SetMessageSink([this](const vl::MessageRequest& request) {
      messages.push_back(request.text);
      return 0;
    });
  }
  ~WaxupShrinkingScene() {
    // The tools go first, while the shrink, the bag and the record they work on still exist, then
    // the undo steps. The message sink is restored after both, so a message raised during the
    // cleanup is still collected.
    runtime.mode->ReleaseTools();
    runtime.undo->Clear();
    vl::SetMessageSink(previous);
    xViewWidget::SetCursorMover(nullptr);
  }
  int Add(const QString& name, int kind, vtkPolyData* mesh) {
    auto label = std::make_shared<xMeshLabel>(name, kind, runtime.document->NextObjectId(), mesh, false);
    runtime.document->AddObject(label, false);
    return label->GetId();
  }
  // Opens the tool on whatever the test has put into the bag, so "WaxupShrink" has to be set
  // before this call. Returns null when the active widget is of another type.
  xCrownBridgeWaxupShrinkingWidget* Open() {
    runtime.mode->SetTool(76, nullptr, &bag);
    auto* tool = dynamic_cast<xCrownBridgeWaxupShrinkingWidget*>(runtime.mode->GetActiveWidget());
    if (tool) tool->OnViewEvent(host.view, 0);
    Render();
    return tool;
  }
  void Render() const {
    // The fixed box of 10 around the origin puts the clipping planes about 40 and 60 from the
    // camera, so neither the dome nor a mesh rebuilt later is cut off.
    host.view->GetRenderer()->ResetCameraClippingRange(-10, 10, -10, 10, -10, 10);
    host.view->GetRenderWindow()->Render();
  }
  void Move(xWidget* tool, double x, double y, double z) {
    const auto at = host.Pixel(x, y, z);
    tool->OnMouseMove(at[0], at[1], at[0], at[1], 0, host.view, nullptr);
  }
  void Drag(xWidget* tool, const double from[3], const double to[3]) {
    // The pointer is moved onto the start before the button goes down, as in real use, so the
    // press finds the tool already hovering there.
    Move(tool, from[0], from[1], from[2]);
    const auto start = host.Pixel(from[0], from[1], from[2]);
    tool->OnLeftButtonDown(start[0], start[1], 0, host.view);
    // Six equal moves end exactly on the target. From x = -0.5 to 0.5 they pass -0.33, -0.17, 0,
    // 0.17, 0.33 and 0.5, so the third one crosses the middle.
    for (int step = 1; step <= 6; ++step) {
      const double t = step / 6.0;
      Move(tool, from[0] + t * (to[0] - from[0]), from[1] + t * (to[1] - from[1]), from[2] + t * (to[2] - from[2]));
    }
    const auto end = host.Pixel(to[0], to[1], to[2]);
    tool->OnLeftButtonUp(end[0], end[1], 0, host.view);
    Render();
  }
};

std::vector<std::string> Groups(const xWidget& tool) {
  std::vector<std::string> titles;
  for (const auto& entry : tool.GetParameterObjects()) titles.push_back(entry.first.toStdString());
  return titles;
}

}  // namespace

TEST(CrownBridgeWaxupShrinkingTool, ItShrinksTheWaxupAndSculptsTheResult) {
  WaxupShrinkingScene s;
  // Three values that differ from each other are stored before the tool opens, so a panel that
  // mixed up two of them would be noticed.
  s.shrink->ShrinkValue = 0.3f;
  s.shrink->CustomShrinkValue = 0.5f;
  s.shrink->TubeThickness = 0.1f;
  s.bag.SetProperty("WaxupShrink", vl::cad::AddressParam(s.shrink.get()));
  xCrownBridgeWaxupShrinkingWidget* tool = s.Open();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetTitle(), "Shrinking");
  xCrownBridgeWaxupShrinkingParams* p = tool->GetParams();
  EXPECT_FLOAT_EQ(p->GetShrinkValueValue(), 0.3f) << "the stored values, not the defaults";
  EXPECT_FLOAT_EQ(p->GetCustomShrinkValueValue(), 0.5f);
  EXPECT_FLOAT_EQ(p->GetTubeThicknessValue(), 0.1f);
  EXPECT_FALSE(p->GetTubeThicknessVisible()) << "no screw-access pillars";
  EXPECT_EQ(Groups(*tool), (std::vector<std::string>{"Shrinking"})) << "no Modelation before the first shrink";

  // 0.4 differs from the stored 0.3, so the checks after the shrink can tell the value on the
  // panel from the one the tool opened with.
  p->SetShrinkValue(0.4f);
  p->InvokeShrink();
  // The text after << is evaluated only when the check fails, and then there is a message, so
  // front() is not called on an empty vector.
  EXPECT_TRUE(s.messages.empty()) << s.messages.front().toStdString();
  ASSERT_TRUE(s.shrink->HasWorkMesh());
  EXPECT_FLOAT_EQ(s.shrink->ShrinkValue, 0.4f) << "the shrink keeps the values it ran with";
  double bounds[6];
  s.shrink->GetWorkMesh()->GetMesh()->GetBounds(bounds);
  // The dome's top at 3.5 less the shrink of 0.4 gives 3.1. Anything from 3.0 to 3.2 passes, while
  // the unshrunk waxup would not.
  EXPECT_NEAR(bounds[5], 3.5 - 0.4, 0.1);
  EXPECT_EQ(Groups(*tool), (std::vector<std::string>{"Shrinking", "Modelation"}));

  xModelationParams* m = tool->GetModelationParams();
  // The action works as a switch: the first press opens sub-tool 8 and the second closes it and
  // clears the state.
  m->InvokeSmooth();
  EXPECT_EQ(tool->GetSubToolId(), 8);
  m->InvokeSmooth();
  EXPECT_EQ(tool->GetSubTool(), nullptr) << "pressed twice: no sub-tool";
  EXPECT_FALSE(m->GetSmoothState());

  // A stroke of the sculpt brush over the shrunk waxup's top, through the tool in the view.
  m->InvokeAddMaterial();
  ASSERT_EQ(tool->GetSubToolId(), 11);
  s.Render();
  vtkPolyData* shrunk = s.shrink->GetWorkMesh()->GetMesh();
  // FindPoint gives the vertex nearest to the expected top. Its id is used again after the stroke
  // on the same mesh object, so the comparison needs the brush to move points in place.
  const vtkIdType top = shrunk->FindPoint(0, 0, 3.1);
  double before[3];
  shrunk->GetPoint(top, before);
  // The stroke runs along x at the height of that vertex, so it passes over the point being
  // compared.
  const double from[3] = {-0.5, 0, before[2]}, to[3] = {0.5, 0, before[2]};
  s.Drag(tool, from, to);
  double after[3];
  shrunk->GetPoint(top, after);
  // A shift in x or in z counts, whatever its direction. Only a change above 0.0001 passes, so
  // rounding alone does not.
  EXPECT_GT(std::abs(after[2] - before[2]) + std::abs(after[0] - before[0]), 1e-4) << "the brush edited the result";

  // This has to hold here, or the later check that nothing can be undone would pass without a step
  // ever having been dropped.
  ASSERT_TRUE(s.runtime.undo->CanUndo()) << "the stroke is a step";

  // "Shrink" while a sculpt tool is open closes it first; the stroke on the old mesh is dropped.
  p->InvokeShrink();
  EXPECT_EQ(tool->GetSubTool(), nullptr);
  EXPECT_FALSE(m->GetAddMaterialState());
  EXPECT_FALSE(s.runtime.undo->CanUndo()) << "the rebuilt mesh keeps no step of the old one";
}

TEST(CrownBridgeWaxupShrinkingTool, TheAreaActionsSwitchTheBrushThatPaintsTheWaxupsMarks) {
  WaxupShrinkingScene s;
  s.bag.SetProperty("WaxupShrink", vl::cad::AddressParam(s.shrink.get()));
  xCrownBridgeWaxupShrinkingWidget* tool = s.Open();
  ASSERT_NE(tool, nullptr);
  xCrownBridgeWaxupShrinkingParams* p = tool->GetParams();
  p->InvokeDefineNoShrinkArea();
  auto* brush = dynamic_cast<xCrownBridgeShrinkAreaWidget*>(tool->GetSubTool());
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(brush->GetAreaType(), 1);
  ASSERT_EQ(brush->GetNumberOfShrinks(), 1u);
  EXPECT_EQ(brush->GetShrink(0), static_cast<xBaseShrink*>(s.shrink.get()));
  EXPECT_TRUE(p->GetDefineNoShrinkAreaState());

  // The custom action replaces the no-shrink brush; its strokes write 2.
  p->InvokeDefineCustomShrinkArea();
  // The brush is fetched again because the switch replaces the sub-tool, and the earlier pointer
  // must not be used after it.
  brush = dynamic_cast<xCrownBridgeShrinkAreaWidget*>(tool->GetSubTool());
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(brush->GetAreaType(), 2);
  EXPECT_FALSE(p->GetDefineNoShrinkAreaState());
  EXPECT_TRUE(p->GetDefineCustomShrinkAreaState());
  // The tool got its view event in Open, before this brush existed, so the brush is given one of
  // its own before the stroke.
  brush->OnViewEvent(s.host.view, 0);
  s.Render();
  // The point lies on the dome: 0.2 squared plus 0.1 squared is 0.05, so z is the root of 12.25 -
  // 0.05, about 3.49.
  const double top[3] = {0.2, 0.1, std::sqrt(3.5 * 3.5 - 0.05)};
  s.Move(tool, top[0], top[1], top[2]);
  const auto at = s.host.Pixel(top[0], top[1], top[2]);
  tool->OnLeftButtonDown(at[0], at[1], 0, s.host.view);
  tool->OnLeftButtonUp(at[0], at[1], 0, s.host.view);
  brush->ClearBrushHighlight();
  vtkUnsignedCharArray* marks = s.shrink->GetShrinkAreas();
  ASSERT_NE(marks, nullptr);
  int custom = 0;
  // Each comparison adds 1 or 0. Only a count above zero is asked for, as the number of marked
  // points depends on the brush size and the mesh.
  for (vtkIdType i = 0; i < marks->GetNumberOfValues(); ++i) custom += marks->GetValue(i) == 2;
  EXPECT_GT(custom, 0) << "the stroke marked the waxup's top as a custom area";

  // Pressed again: no sub-tool, every state off.
  p->InvokeDefineCustomShrinkArea();
  EXPECT_EQ(tool->GetSubTool(), nullptr);
  EXPECT_FALSE(p->GetDefineCustomShrinkAreaState());
  EXPECT_FALSE(p->GetDefineNoShrinkAreaState());
}

TEST(CrownBridgeWaxupShrinkingTool, WithoutAWaxupShrinkItOffersNothingToRun) {
  WaxupShrinkingScene s;
  // The scene has built a shrink, but the bag does not name it and the record has been given no
  // waxup, so the tool finds none.
  xCrownBridgeWaxupShrinkingWidget* tool = s.Open();
  ASSERT_NE(tool, nullptr) << "the step still shows its panel";
  xCrownBridgeWaxupShrinkingParams* p = tool->GetParams();
  EXPECT_FALSE(p->GetShrinkEnable());
  EXPECT_FALSE(p->GetDefineNoShrinkAreaEnable());
  EXPECT_FALSE(p->GetDefineCustomShrinkAreaEnable());
  // The actions are invoked although they are disabled, which shows that they do nothing by
  // themselves and do not rely on the panel to block them.
  p->InvokeShrink();
  p->InvokeDefineNoShrinkArea();
  EXPECT_EQ(tool->GetSubTool(), nullptr);
  EXPECT_EQ(Groups(*tool), (std::vector<std::string>{"Shrinking"}));
  EXPECT_TRUE(s.messages.empty());
}
