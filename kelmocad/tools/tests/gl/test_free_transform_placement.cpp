// Tool 5, the direct placement of crowns: drags on a mesh of the asked kind move, turn and scale
// it as the mode buttons and modifiers choose, against closed forms (vtkTransform, vtkMath); one
// undo group "Transform" per drag; "Move All Teeth Together" with and without a chain.
#include "CADViewScene.h"

#include "xFreeTransformObjectsByTypeWidget.h"
#include "xInputMode.h"
#include "xObject.h"
#include "xParamHints.h"
#include "xReconstructionParam.h"
#include "xTeethChain.h"
#include "xToolFactory.h"
#include "xUndoManager.h"
#include "xUndoStack.h"

#include <gtest/gtest.h>

#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkTransform.h>

#include <cmath>
#include <string>

namespace {

struct Placement : CADViewScene {
  Placement() {
    InstallToolFactory(runtime.mode.get());
    const double c[6] = {-5, 5, -5, 5, -5, 5}, n[6] = {15, 25, -5, 5, -5, 5}, m[6] = {-30, -20, -5, 5, -5, 5};
    crown = Add(BoxMesh(c), 2);
    neighbour = Add(BoxMesh(n), 2);
    model = Add(BoxMesh(m), 0);
    Frame(45);
  }
  xFreeTransformObjectsByTypeWidget* Start(xObject* extra = nullptr) {
    xObject own;
    xObject* params = extra ? extra : &own;
    params->SetProperty("ObjectType", 2);
    if (!runtime.mode->SetTool(5, nullptr, params)) return nullptr;
    tool = dynamic_cast<xFreeTransformObjectsByTypeWidget*>(runtime.mode->GetActiveWidget());
    return tool;
  }
  bool Hover(const std::array<int, 2>& at) { return tool->OnMouseMove(at[0], at[1], at[0], at[1], 0, view, nullptr); }
  // A left drag from `from` through the path with the modifiers held.
  void Drag(const std::array<int, 2>& from, const std::vector<std::array<int, 2>>& path, int modifiers = 0) {
    Hover(from);
    tool->OnLeftButtonDown(from[0], from[1], modifiers, view);
    for (const auto& at : path) tool->OnMouseMove(at[0], at[1], at[0], at[1], modifiers, view, nullptr);
    tool->OnLeftButtonUp(path.empty() ? from[0] : path.back()[0], path.empty() ? from[1] : path.back()[1], modifiers, view);
  }
  std::vector<std::string> Groups() const {
    std::vector<std::string> names;
    for (int i = 0; i < runtime.undo->GetGroupCount(); ++i)
      if (runtime.undo->GetGroup(i)->GetName() != "Widget") names.push_back(runtime.undo->GetGroup(i)->GetName());
    return names;
  }
  static std::array<double, 3> Centre(xMeshLabel* label) {
    double c[3];
    label->GetWorldCenterD(c);
    return {c[0], c[1], c[2]};
  }
  static double Element(xMeshLabel* label, int i, int j) { return label->GetTransform()->GetMatrix()->GetElement(i, j); }
  static bool IsIdentity(xMeshLabel* label) {
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        if (std::abs(Element(label, i, j) - (i == j ? 1.0 : 0.0)) > 1e-9) return false;
    return true;
  }

  xMeshLabel* crown = nullptr;
  xMeshLabel* neighbour = nullptr;
  xMeshLabel* model = nullptr;
  xFreeTransformObjectsByTypeWidget* tool = nullptr;
};

TEST(FreeTransformPlacement, TitleParametersAndWhatTheFactoryNeeds) {
  Placement p;
  ASSERT_FALSE(p.runtime.mode->SetTool(5)) << "no \"ObjectType\": the factory falls back";
  ASSERT_NE(p.Start(), nullptr);
  EXPECT_EQ(p.tool->GetTitle(), "Modify Tooth Placement");
  const auto objects = p.tool->GetParameterObjects();
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(objects[1].first, "Placement Direction");
  EXPECT_EQ(objects[2].first, "Placement Options");
  EXPECT_TRUE(p.tool->GetPlacementParams()->MoveTeeth.state);
  EXPECT_TRUE(p.tool->GetDirectionParams()->Freely.state);
  EXPECT_FALSE(p.tool->GetOptionsParams()->MoveAllTeethTogether.state);

  int rotateSignals = 0, moveSignals = 0;
  QObject::connect(p.tool->GetPlacementParams(), &xFreeTransformPlacementParams::NotifyRotateTeethStateChanged,
                   [&] { ++rotateSignals; });
  QObject::connect(p.tool->GetPlacementParams(), &xFreeTransformPlacementParams::NotifyMoveTeethStateChanged,
                   [&] { ++moveSignals; });
  p.tool->GetPlacementParams()->InvokeRotateTeeth();
  p.tool->GetPlacementParams()->InvokeRotateTeeth();
  EXPECT_EQ(p.tool->GetMode(), 1);
  EXPECT_EQ(rotateSignals, 1) << "radio buttons: only changed states are announced";
  EXPECT_EQ(moveSignals, 1);
  EXPECT_FALSE(p.tool->GetPlacementParams()->MoveTeeth.state);
  p.tool->GetDirectionParams()->InvokeVertical();
  EXPECT_EQ(p.tool->GetDirection(), 2);
  EXPECT_FALSE(p.tool->GetDirectionParams()->Freely.state);
}

TEST(FreeTransformPlacement, OnlyOpaqueMeshesOfTheKindAreGrabbed) {
  Placement p;
  ASSERT_NE(p.Start(), nullptr);
  EXPECT_FALSE(p.Hover(p.Pixel(-25, 0, 5))) << "a model is not a crown";
  EXPECT_TRUE(p.Hover(p.Pixel(0, 0, 5)));
  EXPECT_EQ(p.tool->GetGrabbedLabel(), p.crown);
  xWidget::SetObjectOpacity(p.crown, 0.5);
  p.Render();
  EXPECT_FALSE(p.Hover(p.Pixel(0, 0, 5))) << "a see-through crown cannot be grabbed";
  p.Drag(p.Pixel(-25, 0, 5), {p.Pixel(-20, 0, 5)});
  EXPECT_TRUE(Placement::IsIdentity(p.model));
  EXPECT_TRUE(p.Groups().empty()) << "a press on nothing starts nothing";
}

// Moving follows the pointer in the view plane; a click already opens the drag's group; one
// undo takes the drag back.
TEST(FreeTransformPlacement, AMoveFollowsThePointerAndUndoesInOneStep) {
  Placement p;
  ASSERT_NE(p.Start(), nullptr);
  const auto at = p.Pixel(0, 0, 5);
  p.Drag(at, {});
  EXPECT_EQ(p.Groups(), std::vector<std::string>{"Transform"}) << "the press is the drag's first move";
  EXPECT_TRUE(Placement::IsIdentity(p.crown));

  const auto to = p.Pixel(8, 3, 5);
  p.Drag(at, {p.Pixel(4, 1, 5), to});
  const auto w0 = p.World(at[0], at[1]), w1 = p.World(to[0], to[1]);
  EXPECT_NEAR(Placement::Element(p.crown, 0, 3), w1[0] - w0[0], 1e-6);
  EXPECT_NEAR(Placement::Element(p.crown, 1, 3), w1[1] - w0[1], 1e-6);
  EXPECT_NEAR(Placement::Element(p.crown, 2, 3), 0, 1e-9) << "looking down, a free move keeps the height";
  EXPECT_TRUE(Placement::IsIdentity(p.neighbour));
  ASSERT_EQ(p.Groups().size(), 2u);
  ASSERT_TRUE(p.runtime.undo->Undo());
  EXPECT_TRUE(Placement::IsIdentity(p.crown));
}

// From the side (looking along +y) "Vertical" changes only the height and "Horizontal" never.
TEST(FreeTransformPlacement, VerticalMovesOnlyTheHeightAndHorizontalKeepsIt) {
  Placement p;
  vtkCamera* camera = p.view->GetRenderer()->GetActiveCamera();
  camera->SetFocalPoint(0, 0, 0);
  camera->SetPosition(0, -200, 60);
  camera->SetViewUp(0, 0, 1);
  p.Render();
  ASSERT_NE(p.Start(), nullptr);
  p.tool->GetDirectionParams()->InvokeVertical();
  p.Drag(p.Pixel(0, -5, 0), {p.Pixel(3, -5, 2), p.Pixel(6, -5, 6)});
  EXPECT_DOUBLE_EQ(Placement::Element(p.crown, 0, 3), 0);
  EXPECT_DOUBLE_EQ(Placement::Element(p.crown, 1, 3), 0);
  EXPECT_GT(Placement::Element(p.crown, 2, 3), 3);
  p.tool->GetDirectionParams()->InvokeHorizontal();
  const double height = Placement::Element(p.crown, 2, 3);
  const auto from = p.Pixel(0, -5, height);
  p.Drag(from, {p.Pixel(4, -5, height + 4), p.Pixel(8, -5, height + 8)});
  EXPECT_NEAR(Placement::Element(p.crown, 2, 3), height, 1e-9);
  EXPECT_GT(std::abs(Placement::Element(p.crown, 0, 3)) + std::abs(Placement::Element(p.crown, 1, 3)), 3);
}

// The buttons say which modifier changes a drag and that the right button turns the view; a
// vertical move chosen while the view looks down says to turn the view (the drag there has no
// height to follow), and only then: not from the side, not for a turn about the vertical.
TEST(FreeTransformPlacement, TooltipsNameTheModifiersAndAVerticalMoveFromAboveSaysToTurnTheView) {
  Placement p;
  ASSERT_NE(p.Start(), nullptr);
  using vl::cad::ActionToolTip;
  xFreeTransformPlacementParams* placement = p.tool->GetPlacementParams();
  xFreeTransformPlacementDirectionParams* direction = p.tool->GetDirectionParams();
  EXPECT_EQ(ActionToolTip(placement, "ScaleTeeth"),
            "Drag a tooth to scale it along the drag; hold Shift to scale it evenly. The right mouse button turns the view.");
  EXPECT_EQ(ActionToolTip(placement, "MoveTeeth"),
            "Drag a tooth to move it; hold Ctrl to turn it, Shift to scale it evenly. The right mouse button turns the view.");
  EXPECT_TRUE(ActionToolTip(placement, "RotateTeeth").contains("right mouse button"));
  EXPECT_TRUE(ActionToolTip(direction, "Vertical").contains("from the side"));

  int reports = 0;
  struct Counter : IxToolChangeEvent {
    explicit Counter(int& n) : n(n) {}
    void OnToolChanging(IxToolChangeEvent*, int, int) override {}
    void OnToolChangeFinished(IxToolChangeEvent*, int, int) override {}
    void OnToolChanged(IxToolChangeEvent*, int, int) override {}
    void OnToolStateChanged(IxToolChangeEvent*) override { ++n; }
    int& n;
  } counter(reports);
  p.runtime.mode->xToolChangeEventSource::AddListener(&counter);
  const auto hinted = [&] { return !vl::cad::ParamsHint(direction).isEmpty(); };
  vtkCamera* camera = p.view->GetRenderer()->GetActiveCamera();
  const auto look = [&](double y, double z) {
    camera->SetFocalPoint(0, 0, 0);
    camera->SetPosition(0, y, z);
    camera->SetViewUp(0, 1, 0);
    if (y != 0) camera->SetViewUp(0, 0, 1);
  };
  // The fixture looks straight down.
  EXPECT_FALSE(hinted());
  direction->InvokeVertical();
  EXPECT_TRUE(hinted());
  EXPECT_TRUE(vl::cad::ParamsHint(direction).contains("right mouse button"));
  EXPECT_EQ(reports, 1) << "the panel is told, so that it shows the line";
  placement->InvokeRotateTeeth();
  EXPECT_FALSE(hinted()) << "a turn about the vertical works from above";
  placement->InvokeMoveTeeth();
  EXPECT_TRUE(hinted());
  direction->InvokeHorizontal();
  EXPECT_FALSE(hinted());
  EXPECT_EQ(reports, 4);

  // From the side nothing is said; a right drag that turns the view to the top brings the line,
  // one back to the side takes it away.
  look(-200, 60);
  direction->InvokeVertical();
  EXPECT_FALSE(hinted());
  look(0, 200);
  p.tool->OnRightButtonDown(10, 10, 0, p.view);
  p.tool->OnRightButtonUp(10, 10, 0, p.view);
  EXPECT_TRUE(hinted());
  look(-200, 10);
  p.tool->OnRightButtonDown(10, 10, 0, p.view);
  p.tool->OnRightButtonUp(10, 10, 0, p.view);
  EXPECT_FALSE(hinted());
  p.runtime.mode->xToolChangeEventSource::RemoveListener(&counter);
}

// Ctrl turns about the mesh's centre (a rigid turn, the centre kept); Shift scales uniformly by
// the distance ratio measured from the drag's start; Ctrl+Shift stretches along the pointer.
TEST(FreeTransformPlacement, RotationAndScaleAgainstClosedForms) {
  Placement p;
  ASSERT_NE(p.Start(), nullptr);
  p.Drag(p.Pixel(3, 0, 5), {p.Pixel(3, 2, 5), p.Pixel(2, 3, 5)}, 3);
  vtkMatrix4x4* m = p.crown->GetTransform()->GetMatrix();
  EXPECT_NEAR(m->Determinant(), 1, 1e-9);
  EXPECT_FALSE(Placement::IsIdentity(p.crown));
  const auto c = Placement::Centre(p.crown);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(c[k], 0, 1e-9) << "turned about its own centre";
  ASSERT_TRUE(p.runtime.undo->Undo());

  // Pressed farther out than half the crown's radius, the factor is the plain distance ratio.
  const auto start = p.Pixel(4.8, 0, 5);
  p.Hover(start);
  p.tool->OnLeftButtonDown(start[0], start[1], 1, p.view);
  const auto out = p.Pixel(8, 0, 5);
  p.tool->OnMouseMove(out[0], out[1], out[0], out[1], 1, p.view, nullptr);
  const auto w0 = p.World(start[0], start[1]), w1 = p.World(out[0], out[1]);
  const double factor = std::hypot(w1[0], w1[1]) / std::hypot(w0[0], w0[1]);
  EXPECT_NEAR(Placement::Element(p.crown, 0, 0), factor, 1e-6);
  EXPECT_NEAR(Placement::Element(p.crown, 2, 2), factor, 1e-6) << "Shift alone scales uniformly";
  EXPECT_TRUE(p.tool->GetLeaderLine()->GetVisibility());
  const auto back = p.Pixel(5, 0, 5);
  p.tool->OnMouseMove(back[0], back[1], back[0], back[1], 1, p.view, nullptr);
  const auto w2 = p.World(back[0], back[1]);
  EXPECT_NEAR(Placement::Element(p.crown, 0, 0), std::hypot(w2[0], w2[1]) / std::hypot(w0[0], w0[1]), 1e-6)
      << "the factor is measured from the drag's start, not from the last step";
  p.tool->OnLeftButtonUp(back[0], back[1], 1, p.view);
  EXPECT_FALSE(p.tool->GetLeaderLine()->GetVisibility());

  ASSERT_TRUE(p.runtime.undo->Undo());
  p.Drag(start, {out}, 4);
  EXPECT_NEAR(Placement::Element(p.crown, 0, 0), factor, 1e-6) << "stretched along the pointer (x)";
  EXPECT_NEAR(Placement::Element(p.crown, 1, 1), 1, 1e-9);
  EXPECT_NEAR(Placement::Element(p.crown, 2, 2), 1, 1e-9);
}

// A crown grabbed on (or next to) its centre, as one seen from above is grabbed: a 30 px drag
// used to divide by a lever of a pixel or less and stretch the crown into a bar longer than the
// arch.  The lever is now at least half the crown's radius, so the drag scales by a bounded
// factor from its start, and the neighbouring crown stays where it was.
TEST(FreeTransformPlacement, AScalePressedOnTheCentreIsBoundedAndLeavesTheOthers) {
  Placement p;
  ASSERT_NE(p.Start(), nullptr);
  p.tool->GetPlacementParams()->InvokeScaleTeeth();
  const double halfRadius = 0.25 * std::sqrt(300.0);  // the 10 mm cube: half of half its diagonal
  struct Case {
    const char* name;
    double pressX;
    int dx, dy;
  };
  for (const Case& c : {Case{"on the centre, 30 px out", 0.0, 30, 0}, Case{"beside it, 30 px out", 0.4, 30, 0},
                        Case{"on the centre, 30 px up", 0.0, 0, 30}, Case{"beside it, 1 px", 0.4, 1, 0}}) {
    SCOPED_TRACE(c.name);
    const auto from = p.Pixel(c.pressX, 0, 5);
    const std::array<int, 2> to = {from[0] + c.dx, from[1] + c.dy};
    p.Drag(from, {to});
    const auto w0 = p.World(from[0], from[1]), w1 = p.World(to[0], to[1]);
    const double now = std::hypot(w1[0], w1[1]), start = std::hypot(w0[0], w0[1]);
    const double expected = 1 + (now - start) / halfRadius;
    const double pulled = std::hypot(w1[0] - w0[0], w1[1] - w0[1]);  // the drag in millimetres
    const int along = c.dx != 0 ? 0 : 1, across = 1 - along;
    // Tolerances allow the pixel grid to tilt the pointer direction by a fraction of a degree.
    EXPECT_NEAR(Placement::Element(p.crown, along, along), expected, 1e-3) << "stretched along the pointer";
    EXPECT_LE(std::abs(Placement::Element(p.crown, along, along) - 1), pulled / halfRadius + 1e-3)
        << "no more than the drag over half the radius";
    EXPECT_NEAR(Placement::Element(p.crown, across, across), 1, 1e-3);
    EXPECT_NEAR(Placement::Element(p.crown, 2, 2), 1, 1e-9);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isfinite(Placement::Element(p.crown, i, j)));
    EXPECT_TRUE(Placement::IsIdentity(p.neighbour)) << "the other crown is left alone";
    EXPECT_TRUE(Placement::IsIdentity(p.model));
    ASSERT_TRUE(p.runtime.undo->Undo());
    EXPECT_TRUE(Placement::IsIdentity(p.crown));
  }
}

// "Move All Teeth Together" without a chain moves every crown in one drag and one undo; with a
// chain it hands the input to the chain move tool, and off again removes it.
TEST(FreeTransformPlacement, AllTogetherWithAndWithoutAChain) {
  Placement p;
  ASSERT_NE(p.Start(), nullptr);
  p.tool->GetOptionsParams()->InvokeMoveAllTeethTogether();
  EXPECT_TRUE(p.tool->GetOptionsParams()->MoveAllTeethTogether.state);
  EXPECT_EQ(p.tool->GetChainTool(), nullptr);
  p.Drag(p.Pixel(0, 0, 5), {p.Pixel(6, 0, 5)});
  EXPECT_GT(Placement::Element(p.crown, 0, 3), 3);
  EXPECT_DOUBLE_EQ(Placement::Element(p.neighbour, 0, 3), Placement::Element(p.crown, 0, 3));
  EXPECT_TRUE(Placement::IsIdentity(p.model));
  ASSERT_TRUE(p.runtime.undo->Undo());
  EXPECT_TRUE(Placement::IsIdentity(p.crown));
  EXPECT_TRUE(Placement::IsIdentity(p.neighbour));

  ASSERT_TRUE(p.runtime.mode->SetTool(0));
  xTeethChain chain;
  xObject withChain;
  withChain.SetProperty("TeethChain", vl::cad::AddressParam(&chain));
  ASSERT_NE(p.Start(&withChain), nullptr);
  p.tool->GetOptionsParams()->InvokeMoveAllTeethTogether();
  EXPECT_NE(p.tool->GetChainTool(), nullptr);
  p.Drag(p.Pixel(0, 0, 5), {p.Pixel(6, 0, 5)});
  EXPECT_TRUE(Placement::IsIdentity(p.crown)) << "the chain tool has the input";
  p.tool->GetOptionsParams()->InvokeMoveAllTeethTogether();
  EXPECT_EQ(p.tool->GetChainTool(), nullptr);
}

}  // namespace
