// A tool's own parameter changes as its panel sees them: a test tool owns a shrinking parameter
// object, changes values through xParamChange, and a panel-like control bound by name reads the
// getter again on each signal.  Signals follow only real changes, the control's own writes are
// never echoed, mode groups switch one action at a time, and every module start (or new object)
// begins from the defaults.  Also the constants and hooks of the five classes that keep their
// ranges inside the object.
#include "xBarConstructionParams.h"
#include "xCrownBridgeCrownBottomsMillingParams.h"
#include "xCrownBridgeFullShrinkingParams.h"
#include "xCrownBridgePartialShrinkingParams.h"
#include "xCrownBridgeShrinkAreaParams.h"
#include "xDrawSurgicalGuideParams.h"
#include "xInsertDirectionParams.h"
#include "xMarginLineDetectionParams.h"
#include "xParamChange.h"
#include "xPropertyTable.h"
#include "xTeethChainParams.h"
#include "xVolumeBrushParams.h"

#include <QMetaMethod>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A stand-in for the partial shrinking tool: a shrink value above 1 hides the tube thickness,
// the wheel changes the shrink value by a step.
struct ShrinkTool {
  ShrinkTool() {
    params.ShrinkValue.OnChanged = [this](float now, float before) {
      hookCalls.emplace_back(now, before);
      xChangeVisible(params, params.TubeThickness, !(now > 1.0f),
                     &xCrownBridgePartialShrinkingParams::NotifyTubeThicknessVisibleChanged);
    };
  }
  void Wheel(float step) {
    xChangeValue(params, params.ShrinkValue, params.GetShrinkValueValue() + step,
                 &xCrownBridgePartialShrinkingParams::NotifyShrinkValueChanged);
  }
  xCrownBridgePartialShrinkingParams params;
  std::vector<std::pair<float, float>> hookCalls;
};

// Spies on every signal of an object, by signature.
struct AllSignals {
  explicit AllSignals(QObject* object) {
    const QMetaObject* mo = object->metaObject();
    for (int i = mo->methodOffset(); i < mo->methodCount(); ++i)
      if (mo->method(i).methodType() == QMetaMethod::Signal)
        spies[mo->method(i).methodSignature().toStdString()] = std::make_unique<QSignalSpy>(object, mo->method(i));
  }
  // The signals seen since the last call, as "name xN", then forgotten.
  std::map<std::string, int> Take() {
    std::map<std::string, int> seen;
    for (auto& [name, spy] : spies)
      if (spy->count()) seen[name] = spy->count(), spy->clear();
    return seen;
  }
  std::map<std::string, std::unique_ptr<QSignalSpy>> spies;
};

using Seen = std::map<std::string, int>;

class ParamChange : public ::testing::Test {
 protected:
  void SetUp() override { xPropertyTable::Build(); }
  void TearDown() override { xPropertyTable::Release(); }
};

TEST_F(ParamChange, SignalsFollowOnlyRealChangesAndNeverEchoAControl) {
  ShrinkTool tool;
  AllSignals signalSeen(&tool.params);
  // A control bound by name, as the tool panel binds: on the change signal it reads the getter.
  std::vector<float> shown;
  const QMetaObject* mo = tool.params.metaObject();
  const QMetaMethod changed = mo->method(mo->indexOfSignal("NotifyShrinkValueChanged()"));
  const QMetaMethod getter = mo->method(mo->indexOfMethod("GetShrinkValueValue()"));
  QObject control;
  QObject::connect(&tool.params, &xCrownBridgePartialShrinkingParams::NotifyShrinkValueChanged, &control, [&] {
    float v = 0;
    ASSERT_TRUE(getter.invoke(&tool.params, Qt::DirectConnection, Q_RETURN_ARG(float, v)));
    shown.push_back(v);
  });
  ASSERT_TRUE(changed.isValid());

  // The control writes 1.5: the hook runs and hides the tube thickness, announced once; the value
  // itself is not echoed.
  ASSERT_TRUE(QMetaObject::invokeMethod(&tool.params, "SetShrinkValue", Q_ARG(float, 1.5f)));
  EXPECT_EQ(signalSeen.Take(), (Seen{{"NotifyTubeThicknessVisibleChanged()", 1}}));
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(tool.params.GetTubeThicknessVisible());
  // The same value again: no hook, no signal.
  ASSERT_TRUE(QMetaObject::invokeMethod(&tool.params, "SetShrinkValue", Q_ARG(float, 1.5f)));
  EXPECT_EQ(signalSeen.Take(), Seen{});
  EXPECT_EQ(tool.hookCalls.size(), 1u);

  // The tool's wheel: one value signal, read back by the control before the tool goes on; the
  // tube stays hidden, so its flag is not announced again.
  tool.Wheel(0.25f);
  EXPECT_EQ(signalSeen.Take(), (Seen{{"NotifyShrinkValueChanged()", 1}}));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown.back(), 1.75f);
  EXPECT_EQ(tool.hookCalls.back(), std::make_pair(1.75f, 1.5f));
  tool.Wheel(0.0f);
  EXPECT_EQ(signalSeen.Take(), Seen{}) << "no change, no signal";
  // Back below 1: value and visibility, each once, the hook's signal first.
  tool.Wheel(-1.0f);
  EXPECT_EQ(signalSeen.Take(),
            (Seen{{"NotifyShrinkValueChanged()", 1}, {"NotifyTubeThicknessVisibleChanged()", 1}}));
  EXPECT_TRUE(tool.params.GetTubeThicknessVisible());

  // A NaN is a change each time.
  EXPECT_TRUE(xChangeValue(tool.params, tool.params.ShrinkValue, kNaN,
                           &xCrownBridgePartialShrinkingParams::NotifyShrinkValueChanged));
  EXPECT_TRUE(xChangeValue(tool.params, tool.params.ShrinkValue, kNaN,
                           &xCrownBridgePartialShrinkingParams::NotifyShrinkValueChanged));
  EXPECT_EQ(signalSeen.Take()["NotifyShrinkValueChanged()"], 2);
  EXPECT_TRUE(std::isnan(shown.back()));

  // Flags and states: one signal per real change.
  xCrownBridgePartialShrinkingParams& p = tool.params;
  using P = xCrownBridgePartialShrinkingParams;
  EXPECT_FALSE(xChangeEnabled(p, p.Back, true, &P::NotifyBackEnableChanged));
  EXPECT_TRUE(xChangeEnabled(p, p.Back, false, &P::NotifyBackEnableChanged));
  EXPECT_TRUE(xChangeState(p, p.Shrink, true, &P::NotifyShrinkStateChanged));
  EXPECT_FALSE(xChangeState(p, p.Shrink, true, &P::NotifyShrinkStateChanged));
  EXPECT_EQ(signalSeen.Take(), (Seen{{"NotifyBackEnableChanged()", 1}, {"NotifyShrinkStateChanged()", 1}}));
  EXPECT_FALSE(p.GetBackEnable());
  EXPECT_TRUE(p.GetShrinkState());
}

// The int, switch and bound-switch kinds through the same helper: one signal per real change, the
// bound switch's entry written.
TEST_F(ParamChange, EveryKindChangesThroughTheHelper) {
  using M = xCrownBridgeCrownBottomsMillingParams;
  M milling;
  xTeethChainParams chain;
  AllSignals millingSignals(&milling), chainSignals(&chain);
  EXPECT_FALSE(xChangeValue(milling, milling.Smooth, 10, &M::NotifySmoothChanged));
  EXPECT_TRUE(xChangeValue(milling, milling.Smooth, 12, &M::NotifySmoothChanged));
  EXPECT_TRUE(xChangeValue(milling, milling.FlatTool, true, &M::NotifyFlatToolChanged));
  EXPECT_FALSE(xChangeValue(milling, milling.FlatTool, true, &M::NotifyFlatToolChanged));
  EXPECT_EQ(millingSignals.Take(), (Seen{{"NotifySmoothChanged()", 1}, {"NotifyFlatToolChanged()", 1}}));
  EXPECT_EQ(milling.GetSmoothValue(), 12);
  EXPECT_TRUE(xChangeValue(chain, chain.KeepOcclusion, true, &xTeethChainParams::NotifyKeepOcclusionChanged));
  EXPECT_EQ(chainSignals.Take(), (Seen{{"NotifyKeepOcclusionChanged()", 1}}));
  EXPECT_TRUE(GetPropertyTable()->FindBool(7)->GetValue());
}

// A mode group: at most one action on, one state signal per action that changed, in group order.
TEST_F(ParamChange, ModeGroupsSwitchOneActionAtATime) {
  using P = xBarConstructionParams;
  P bar;
  std::vector<std::string> order;
  for (const auto& [signal, name] : std::initializer_list<std::pair<void (P::*)(), const char*>>{
           {&P::NotifyVerticalStateChanged, "Vertical"},
           {&P::NotifyHorizontalStateChanged, "Horizontal"},
           {&P::NotifyFreeStateChanged, "Free"},
           {&P::NotifyAllStateChanged, "All"}})
    QObject::connect(&bar, signal, [&order, name = std::string(name)] { order.push_back(name); });
  const auto mode = [&](const xActionParam* active) {
    return xChangeMode(bar,
                       {{&bar.Vertical, &P::NotifyVerticalStateChanged},
                        {&bar.Horizontal, &P::NotifyHorizontalStateChanged},
                        {&bar.Free, &P::NotifyFreeStateChanged},
                        {&bar.All, &P::NotifyAllStateChanged}},
                       active);
  };
  const struct {
    const xActionParam* active;
    int changed;
    std::vector<std::string> order;
    const char* on;
  } steps[] = {
      {&bar.Horizontal, 1, {"Horizontal"}, "Horizontal"},
      {&bar.Horizontal, 0, {}, "Horizontal"},
      {&bar.All, 2, {"Horizontal", "All"}, "All"},
      {nullptr, 1, {"All"}, ""},
      {nullptr, 0, {}, ""},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.on);
    order.clear();
    EXPECT_EQ(mode(s.active), s.changed);
    EXPECT_EQ(order, s.order);
    const std::string on = bar.GetVerticalState() ? "Vertical" : bar.GetHorizontalState() ? "Horizontal"
                           : bar.GetFreeState()   ? "Free"     : bar.GetAllState()        ? "All" : "";
    EXPECT_EQ(on, s.on);
    EXPECT_LE(int(bar.GetVerticalState()) + bar.GetHorizontalState() + bar.GetFreeState() + bar.GetAllState(), 1);
  }
}

// Objects with their own ranges start from their constants every time; bound ones start from the
// entry, which a module restart puts back to its default.
TEST_F(ParamChange, ARestartedModuleAndANewObjectStartFromTheDefaults) {
  {
    xCrownBridgeShrinkAreaParams area;
    area.SetToolSize(7.0f);
    area.ToolSize.min = 3.0f;
    area.ToolSize.step = 2.0f;
  }
  xCrownBridgeShrinkAreaParams area;
  EXPECT_EQ(area.GetToolSizeValue(), 1.5f);
  EXPECT_EQ(area.GetToolSizeMin(), 0.5f);
  EXPECT_EQ(area.GetToolSizeMax(), 10.0f);
  EXPECT_EQ(area.GetToolSizeStep(), 0.5f);

  {
    xVolumeBrushParams brush;
    xChangeValue(brush, brush.ToolSize, 6.5f, &xVolumeBrushParams::NotifyToolSizeChanged);
  }
  EXPECT_EQ(xVolumeBrushParams().GetToolSizeValue(), 6.5f) << "the next tool of the same run starts from it";
  GetPropertyTable()->FindRange(20)->SetDefault(3.0f);
  EXPECT_EQ(xDrawSurgicalGuideParams().GetMainOffsetValue(), 3.0f);

  xPropertyTable::Release();  // module stop
  xPropertyTable::Build();    // module start
  EXPECT_EQ(xVolumeBrushParams().GetToolSizeValue(), 2.0f);
  EXPECT_EQ(xDrawSurgicalGuideParams().GetMainOffsetValue(), 2.0f);
}

// The five classes that keep their ranges: labels, values, ranges and steps as the panel reads
// them, and the hooks their setters run.
TEST_F(ParamChange, ObjectsWithTheirOwnRangesStartFromTheirConstants) {
  const struct {
    QObject* (*make)();
    const char* parameter;
    const char* label;
    float value, min, max, step;
  } numbers[] = {
      {[]() -> QObject* { return new xCrownBridgePartialShrinkingParams; }, "ShrinkValue", "Shrink Value", 0.8f, 0, 2, 0.1f},
      {[]() -> QObject* { return new xCrownBridgePartialShrinkingParams; }, "TubeThickness", "Tube Thickness", 0.2f, 0, 0.5f, 0.01f},
      {[]() -> QObject* { return new xCrownBridgePartialShrinkingParams; }, "CustomShrinkValue", "Custom Shrink Value", 1.2f, 0, 2, 0.1f},
      {[]() -> QObject* { return new xCrownBridgeFullShrinkingParams; }, "ShrinkValue", "Shrink Value", 0.8f, 0, 2, 0.1f},
      {[]() -> QObject* { return new xCrownBridgeFullShrinkingParams; }, "TubeThickness", "Tube Thickness", 0.2f, 0, 0.5f, 0.01f},
      {[]() -> QObject* { return new xCrownBridgeShrinkAreaParams; }, "ToolSize", "Tool Size", 1.5f, 0.5f, 10, 0.5f},
  };
  for (const auto& n : numbers) {
    const std::unique_ptr<QObject> object(n.make());
    SCOPED_TRACE(std::string(object->metaObject()->className()) + "::" + n.parameter);
    const auto number = [&](const char* what) {
      float v = -1;
      EXPECT_TRUE(QMetaObject::invokeMethod(object.get(), (std::string("Get") + n.parameter + what).c_str(),
                                            Q_RETURN_ARG(float, v)));
      return v;
    };
    QString label;
    EXPECT_TRUE(QMetaObject::invokeMethod(object.get(), (std::string("Get") + n.parameter + "Label").c_str(),
                                          Q_RETURN_ARG(QString, label)));
    EXPECT_EQ(label, n.label);
    EXPECT_EQ(number("Value"), n.value);
    EXPECT_EQ(number("Min"), n.min);
    EXPECT_EQ(number("Max"), n.max);
    EXPECT_EQ(number("Step"), n.step);
  }
  xInsertDirectionParams direction;
  xMarginLineDetectionParams detection;
  const std::pair<QString, const char*> buttons[] = {
      {direction.GetInvokeSetInsertDirectionFromViewLabel(), "Set Insert Direction From View"},
      {detection.GetInvokeBackLabel(), "Cancel"},
      {detection.GetInvokeNextIntersectionLabel(), "Detect from intersection"},
      {detection.GetInvokeNextLabel(), "Correct margin line"},
      {xCrownBridgeShrinkAreaParams().GetInvokeResetAreaLabel(), "Reset Area"},
      {xCrownBridgeFullShrinkingParams().GetHideShrinkedLabel(), "Hide Shrinked"},
  };
  for (const auto& [label, expected] : buttons) EXPECT_EQ(label, expected);
}

TEST_F(ParamChange, OwnRangeHooksRunOnRealChangesOnly) {
  xCrownBridgePartialShrinkingParams partial;
  std::vector<std::pair<float, float>> changes;
  partial.ShrinkValue.OnChanged = [&](float now, float before) { changes.emplace_back(now, before); };
  partial.SetShrinkValue(0.8f);
  EXPECT_TRUE(changes.empty()) << "the start value again";
  partial.SetShrinkValue(1.0f);
  partial.SetShrinkValue(3.0f);
  EXPECT_EQ(changes, (std::vector<std::pair<float, float>>{{1.0f, 0.8f}, {3.0f, 1.0f}}));
  EXPECT_EQ(partial.GetShrinkValueValue(), 3.0f) << "not clamped to the maximum 2";
  partial.InvokeShrink();  // no hook installed: nothing happens
  EXPECT_FALSE(partial.GetShrinkState());

  xCrownBridgeFullShrinkingParams full;
  std::vector<std::string> calls;
  full.HideShrinked.OnChanged = [&](bool now, bool before) {
    calls.push_back(std::string("changed ") + (now ? "on" : "off") + (before ? " on" : " off"));
  };
  full.HideShrinked.OnReleased = [&] { calls.push_back("after"); };
  full.SetHideShrinked(true);
  full.SetHideShrinked(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"changed on off", "after"}));
}

}  // namespace
