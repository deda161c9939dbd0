// The mouse wheel and the exclusive mode buttons of the crown-and-bridge design tools, each tool
// built by the factory on the arch of ShrinkOpsFixture.h (crowns 14 and 16 on stumps, pontic 15)
// in a CAD 3D view.  The wheel steps are real Qt wheel events on the view, so they take the path
// a user's take: the view's interactor style, the input mode, the tool and the sub-tool it hands
// them to.  A tool that sizes a brush takes Shift with the wheel and keeps the size in its range;
// the plain wheel is left to the view, which zooms, over every tool.
// The mode buttons are pressed by name, as the panel presses them.
#include "../../../reconstruction/tests/ShrinkOpsFixture.h"
#include "CADViewHost.h"
#include "MeshFixtures.h"
#include "xAnimator.h"
#include "xCrownBridgeFullShrinkingWidget.h"
#include "xCrownBridgePartialShrinkingWidget.h"
#include "xCrownBridgeSelectAreaWidget.h"
#include "xCrownBridgeShrinkAreaWidget.h"
#include "xCrownBridgeShrinkingWidget.h"
#include "xCrownBridgeWaxupShrinkingWidget.h"
#include "xCrownShrink.h"
#include "xInputMode.h"
#include "xMeshLocalReshapeWidget.h"
#include "xModelationParams.h"
#include "xPickWidget.h"
#include "xReconstructionParam.h"
#include "xToolFactory.h"
#include "xUndoManager.h"
#include "xWaxupShrink.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMetaObject>
#include <QWheelEvent>

#include <vtkCamera.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct WheelScene {
  shrinkfixture::Fixture f;
  CADViewHost host;
  xAnimator animator;
  vltest::MessageRecorder messages;
  std::unique_ptr<xWaxupShrink> waxup;
  xObject bag, waxupBag;

  WheelScene() {
    xViewWidget::SetCursorMover([](const QPoint&) {});
    vtkObject::GlobalWarningDisplayOff();  // the milling editor's spline complains while it has under two points
    *GetAnimatorSlot() = &animator;
    InstallToolFactory(f.runtime.mode.get());
    f.runtime.mode->SetPickWidget(std::make_unique<xPickWidget>());
    EXPECT_TRUE(f.record.CreateCrownShrinks(false));
    const int waxupId = f.Add("Waxup", 12, vltest::DomeMesh(64, 32, 3.5))->GetId();
    waxup = std::make_unique<xWaxupShrink>(xWaxupShrink::Bottoms{{0, f.record.CrownBottoms[0].get()}}, waxupId, 0.05f);
    bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&f.record)));
    waxupBag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&f.record)));
    waxupBag.SetProperty("WaxupShrink", vl::cad::AddressParam(waxup.get()));
  }
  ~WheelScene() {
    f.runtime.mode->ReleaseTools();
    f.runtime.undo->Clear();
    *GetAnimatorSlot() = nullptr;
    vtkObject::GlobalWarningDisplayOn();
    xViewWidget::SetCursorMover(nullptr);
  }

  xWidget* Open(int id) {
    f.runtime.mode->SetTool(0);
    f.runtime.mode->SetTool(id, nullptr, id == 76 ? &waxupBag : &bag);
    xWidget* tool = f.runtime.mode->GetActiveWidget();
    if (tool) tool->OnViewEvent(host.view, 0);
    while (animator.GetCount() > 0) animator.Tick();
    LookAtTheArch();
    return tool;
  }
  // The camera the wheel zooms: down on the arch, whatever a tool turned it to.
  void LookAtTheArch() const {
    host.LookDown();
    vtkCamera* camera = host.view->GetCamera();
    camera->SetFocalPoint(10, 0, 0);
    camera->SetPosition(10, 0, 50);
    camera->SetParallelScale(8);
    host.view->GetRenderer()->ResetCameraClippingRange(-20, 40, -20, 20, -20, 20);
    host.view->GetRenderWindow()->Render();
  }
  // One wheel notch over the middle of the view, as Qt delivers it.
  void Notch(int notches, Qt::KeyboardModifiers modifiers) const {
    const QPoint at(250, 200);
    QWheelEvent event(QPointF(at), QPointF(host.view->mapToGlobal(at)), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(host.view, &event);
  }
  double Zoom() const { return host.view->GetCamera()->GetParallelScale(); }
};

// The size a row's wheel changes: its value now, the change of one notch, its range.
struct SizeEntry {
  std::function<float()> value;
  float notch = 0, min = 0, max = 0;
};

template <class Entry>
SizeEntry Brush(const Entry& entry) {
  return {[&entry] { return entry.GetValue(); }, 2.0f * entry.GetStep(), entry.GetMin(), entry.GetMax()};
}

xCrownBridgeFullShrinkingWidget* FullWay(xWidget* tool) {
  auto* shrinking = dynamic_cast<xCrownBridgeShrinkingWidget*>(tool);
  return shrinking ? dynamic_cast<xCrownBridgeFullShrinkingWidget*>(shrinking->GetSubTool()) : nullptr;
}

// The partial way in its shrink phase: every crown but the pontic carries its partial part.
xCrownBridgePartialShrinkingWidget* PartialWayShrinking(WheelScene& s) {
  for (xCrownShrink* shrink : s.f.record.GetCrownShrinkList())
    if (!shrink->IsPontic()) {
      EXPECT_TRUE(shrink->CreatePartialShrink(nullptr));
    }
  auto* shrinking = dynamic_cast<xCrownBridgeShrinkingWidget*>(s.Open(54));
  return shrinking ? dynamic_cast<xCrownBridgePartialShrinkingWidget*>(shrinking->GetSubTool()) : nullptr;
}

bool Invoke(QObject* params, const std::string& action) {
  return QMetaObject::invokeMethod(params, ("Invoke" + action).c_str());
}

bool State(QObject* params, const std::string& action) {
  bool on = false;
  EXPECT_TRUE(QMetaObject::invokeMethod(params, ("Get" + action + "State").c_str(), Q_RETURN_ARG(bool, on))) << action;
  return on;
}

QObject* Group(const xWidget& tool, const char* title) {
  for (const auto& entry : tool.GetParameterObjects())
    if (entry.first == QLatin1String(title)) return entry.second;
  return nullptr;
}

}  // namespace

TEST(CrownBridgeToolWheel, ShiftAndTheWheelSizeTheToolsBrushWithinItsRangeAndThePlainWheelZooms) {
  WheelScene s;
  struct Row {
    int tool;
    const char* what;
    // Brings the tool into the state of the row; answers the size the wheel changes there, or no
    // value when the tool leaves the wheel to the view.
    std::function<SizeEntry(WheelScene&, xWidget*&)> prepare;
  };
  auto none = [](WheelScene&, xWidget*&) { return SizeEntry{}; };
  auto areaBrush = [](WheelScene&, xWidget*& tool) {
    auto* brush = dynamic_cast<xCrownBridgeSelectAreaWidget*>(tool);
    EXPECT_NE(brush, nullptr);
    return brush ? Brush(brush->GetParams()->ToolSize) : SizeEntry{};
  };
  const std::vector<Row> rows = {
      {45, "crown bottoms", none},
      {46, "occlusal area brush", areaBrush},
      {47, "approximal area brush", areaBrush},
      {48, "pontic area brush", areaBrush},
      {49, "crown merge", none},
      {50, "pontic area cut", none},
      {51, "approximal area cut", none},
      {52, "occlusal area cut", none},
      {53, "cut between neighbours", none},
      {54, "full shrinking before its sculpt tools", none},
      {54, "full shrinking with the Smooth sculpt tool",
       [](WheelScene&, xWidget*& tool) {
         xCrownBridgeFullShrinkingWidget* full = FullWay(tool);
         EXPECT_NE(full, nullptr);
         if (!full) return SizeEntry{};
         full->GetParams()->InvokeShrink();
         full->GetModelationParams()->InvokeSmooth();
         auto* smooth = dynamic_cast<xMeshLocalReshapeWidget*>(full->GetSubTool());
         EXPECT_NE(smooth, nullptr);
         return smooth ? Brush(smooth->GetParams()->ToolSize) : SizeEntry{};
       }},
      {54, "partial shrinking with the no-shrink area brush",
       [](WheelScene& s, xWidget*& tool) {
         xCrownBridgePartialShrinkingWidget* partial = PartialWayShrinking(s);
         tool = s.f.runtime.mode->GetActiveWidget();
         EXPECT_NE(partial, nullptr);
         if (!partial) return SizeEntry{};
         EXPECT_EQ(partial->GetPhase(), 1);
         partial->GetParams()->InvokeDefineNoShrinkArea();
         auto* brush = dynamic_cast<xCrownBridgeShrinkAreaWidget*>(partial->GetSubTool());
         EXPECT_NE(brush, nullptr);
         return brush ? Brush(brush->GetParams()->ToolSize) : SizeEntry{};
       }},
      {59, "milling subtraction", none},
      {70, "emergency profiles", none},
      {76, "waxup shrinking before a brush", none},
      {76, "waxup shrinking with the custom-shrink area brush",
       [](WheelScene&, xWidget*& tool) {
         auto* waxup = dynamic_cast<xCrownBridgeWaxupShrinkingWidget*>(tool);
         EXPECT_NE(waxup, nullptr);
         if (!waxup) return SizeEntry{};
         waxup->GetParams()->InvokeDefineCustomShrinkArea();
         auto* brush = dynamic_cast<xCrownBridgeShrinkAreaWidget*>(waxup->GetSubTool());
         EXPECT_NE(brush, nullptr);
         return brush ? Brush(brush->GetParams()->ToolSize) : SizeEntry{};
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.tool) + " " + row.what);
    xWidget* tool = s.Open(row.tool);
    ASSERT_NE(tool, nullptr) << "the factory builds the tool on the arch";
    ASSERT_EQ(s.f.runtime.mode->GetToolId(), row.tool);
    const SizeEntry size = row.prepare(s, tool);
    s.LookAtTheArch();
    const float start = size.value ? size.value() : 0.0f;

    // A plain wheel zooms the view, whatever the tool: no tool takes it.
    double zoom = s.Zoom();
    s.Notch(1, Qt::NoModifier);
    EXPECT_NE(s.Zoom(), zoom) << "a plain wheel zooms";
    if (size.value) {
      EXPECT_FLOAT_EQ(size.value(), start);
    }
    // Shift with the wheel sizes the brush and never zooms; Ctrl leaves the size alone.
    zoom = s.Zoom();
    s.Notch(1, Qt::ShiftModifier);
    s.Notch(1, Qt::ControlModifier);
    EXPECT_EQ(s.Zoom(), zoom);
    if (!size.value) continue;
    EXPECT_FLOAT_EQ(size.value(), std::min(start + size.notch, size.max));
    s.Notch(-1, Qt::ShiftModifier);
    EXPECT_FLOAT_EQ(size.value(), start) << "a notch back returns to the start";
    for (int i = 0; i < 40; ++i) s.Notch(1, Qt::ShiftModifier);
    EXPECT_FLOAT_EQ(size.value(), size.max);
    for (int i = 0; i < 40; ++i) s.Notch(-1, Qt::ShiftModifier);
    EXPECT_FLOAT_EQ(size.value(), size.min);
    EXPECT_EQ(s.Zoom(), zoom);
  }
  // What the Parts give the brushes of these tools.
  xCrownBridgeSelectAreaWidget* area = dynamic_cast<xCrownBridgeSelectAreaWidget*>(s.Open(47));
  ASSERT_NE(area, nullptr);
  const auto& areaSize = area->GetParams()->ToolSize;
  EXPECT_FLOAT_EQ(2.0f * areaSize.GetStep(), 1.0f);
  EXPECT_FLOAT_EQ(areaSize.GetMin(), 1.0f);
  EXPECT_FLOAT_EQ(areaSize.GetMax(), 15.0f);
  auto* waxup = dynamic_cast<xCrownBridgeWaxupShrinkingWidget*>(s.Open(76));
  ASSERT_NE(waxup, nullptr);
  waxup->GetParams()->InvokeDefineNoShrinkArea();
  auto* brush = dynamic_cast<xCrownBridgeShrinkAreaWidget*>(waxup->GetSubTool());
  ASSERT_NE(brush, nullptr);
  EXPECT_FLOAT_EQ(2.0f * brush->GetParams()->ToolSize.GetStep(), 1.0f);
  EXPECT_FLOAT_EQ(brush->GetParams()->ToolSize.GetMin(), 0.5f);
  EXPECT_FLOAT_EQ(brush->GetParams()->ToolSize.GetMax(), 10.0f);
}

// The exclusive buttons of each tool, pressed in turn by name as the panel does: after each press
// exactly the row's buttons are on, and a button whose sub-tool it opens is on only while that
// sub-tool lives.
TEST(CrownBridgeToolWheel, EachToolsExclusiveButtonsKeepOneStateOnAtATime) {
  WheelScene s;
  struct Press {
    const char* action;
    const char* on;  // the one button on afterwards, "" for none
  };
  struct Row {
    int tool;
    const char* what;
    const char* group;
    std::vector<std::string> buttons;
    const char* initially;
    std::vector<Press> presses;
    // Brings the tool into the state of the row (null: as it opens).
    std::function<void(WheelScene&, xWidget*&)> prepare;
    // The sub-tool the tool (or its way) runs now.
    std::function<xWidget*(xWidget*)> subTool;
  };
  const std::vector<std::string> sculpt = {"Smooth", "Fill", "AddMaterial", "RemoveMaterial", "LocalGeometryTransform"};
  auto fullSubTool = [](xWidget* tool) -> xWidget* {
    xCrownBridgeFullShrinkingWidget* full = FullWay(tool);
    return full ? full->GetSubTool() : nullptr;
  };
  auto partialSubTool = [](xWidget* tool) -> xWidget* {
    auto* shrinking = dynamic_cast<xCrownBridgeShrinkingWidget*>(tool);
    auto* partial = shrinking ? dynamic_cast<xCrownBridgePartialShrinkingWidget*>(shrinking->GetSubTool()) : nullptr;
    return partial ? partial->GetSubTool() : nullptr;
  };
  auto waxupSubTool = [](xWidget* tool) -> xWidget* {
    auto* waxup = dynamic_cast<xCrownBridgeWaxupShrinkingWidget*>(tool);
    return waxup ? waxup->GetSubTool() : nullptr;
  };
  const std::vector<Row> rows = {
      {54, "the two ways", "Shrinking", {"FullShrink", "PartialShrink"}, "FullShrink",
       {{"PartialShrink", "PartialShrink"}, {"PartialShrink", "PartialShrink"}, {"FullShrink", "FullShrink"},
        {"FullShrink", "FullShrink"}},
       nullptr, nullptr},
      {54, "the full way's sculpt tools", "Modelation", sculpt, "",
       {{"Smooth", "Smooth"}, {"Fill", "Fill"}, {"LocalGeometryTransform", "LocalGeometryTransform"},
        {"LocalGeometryTransform", ""}, {"RemoveMaterial", "RemoveMaterial"}},
       [](WheelScene&, xWidget*& tool) {
         if (xCrownBridgeFullShrinkingWidget* full = FullWay(tool)) full->GetParams()->InvokeShrink();
       },
       fullSubTool},
      {54, "the partial way's area brushes", "Partial Shrinking", {"DefineNoShrinkArea", "DefineCustomShrinkArea"}, "",
       {{"DefineNoShrinkArea", "DefineNoShrinkArea"}, {"DefineCustomShrinkArea", "DefineCustomShrinkArea"},
        {"DefineCustomShrinkArea", ""}},
       [](WheelScene& s, xWidget*& tool) {
         PartialWayShrinking(s);
         tool = s.f.runtime.mode->GetActiveWidget();
       },
       partialSubTool},
      {59, "the placement of the path's points", "Milling Subtraction", {"Vertical", "Horizontal"}, "Horizontal",
       {{"Vertical", "Vertical"}, {"Vertical", "Vertical"}, {"Horizontal", "Horizontal"}, {"Horizontal", "Horizontal"}},
       nullptr, nullptr},
      {76, "the waxup's area brushes", "Shrinking", {"DefineNoShrinkArea", "DefineCustomShrinkArea"}, "",
       {{"DefineNoShrinkArea", "DefineNoShrinkArea"}, {"DefineCustomShrinkArea", "DefineCustomShrinkArea"},
        {"DefineCustomShrinkArea", ""}, {"DefineCustomShrinkArea", "DefineCustomShrinkArea"}},
       nullptr, waxupSubTool},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.tool) + " " + row.what);
    xWidget* tool = s.Open(row.tool);
    ASSERT_NE(tool, nullptr);
    if (row.prepare) row.prepare(s, tool);
    ASSERT_NE(tool, nullptr);
    auto check = [&](const std::string& on) {
      QObject* params = Group(*tool, row.group);
      ASSERT_NE(params, nullptr) << row.group;
      for (const std::string& button : row.buttons) EXPECT_EQ(State(params, button), button == on) << button;
      if (row.subTool) {
        EXPECT_EQ(row.subTool(tool) != nullptr, !on.empty()) << "a sub-tool exactly while its button is on";
      }
    };
    check(row.initially);
    for (const Press& press : row.presses) {
      SCOPED_TRACE(press.action);
      QObject* params = Group(*tool, row.group);
      ASSERT_NE(params, nullptr) << row.group;
      ASSERT_TRUE(Invoke(params, press.action));
      check(press.on);
    }
  }
  // The waxup's sculpt tools share the one-at-a-time rule with its two area brushes.
  auto* waxup = dynamic_cast<xCrownBridgeWaxupShrinkingWidget*>(s.Open(76));
  ASSERT_NE(waxup, nullptr);
  waxup->GetParams()->InvokeDefineNoShrinkArea();
  waxup->GetParams()->InvokeShrink();
  EXPECT_EQ(waxup->GetSubTool(), nullptr) << "Shrink ends in no sub-tool";
  EXPECT_FALSE(waxup->GetParams()->GetDefineNoShrinkAreaState());
  QObject* modelation = Group(*waxup, "Modelation");
  ASSERT_NE(modelation, nullptr) << "the shrunk waxup can be sculpted";
  ASSERT_TRUE(Invoke(modelation, "Fill"));
  EXPECT_TRUE(State(modelation, "Fill"));
  waxup->GetParams()->InvokeDefineCustomShrinkArea();
  EXPECT_FALSE(State(modelation, "Fill")) << "the brush replaces the sculpt tool";
  EXPECT_TRUE(waxup->GetParams()->GetDefineCustomShrinkAreaState());
  EXPECT_NE(dynamic_cast<xCrownBridgeShrinkAreaWidget*>(waxup->GetSubTool()), nullptr);
}
