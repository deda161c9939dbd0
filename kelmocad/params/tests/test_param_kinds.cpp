// The five parameter kinds through the members the tool panel calls: what each setter stores,
// which hooks run in which order, and that no panel call emits a signal.
#include "xBoneSegmentationParams.h"
#include "xCheckboxParam.h"
#include "xCrownBridgeConnectorsParams.h"
#include "xCrownBridgeCrownBottomsMillingParams.h"
#include "xCrownBridgeMillingSubtractionParams.h"
#include "xParamChange.h"
#include "xPropertyTable.h"
#include "xTeethChainParams.h"
#include "xVolumeUndercutParams.h"

#include <QMetaObject>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// A NaN compares unequal to everything, itself included, so storing it twice in a row counts as
// two changes in the tests below.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Bound parameters keep their value in an entry of the shared property table, so the table is
// built before a test body makes its parameter objects. Those objects are locals of the body and
// are gone before TearDown releases the table.
class ParamKinds : public ::testing::Test {
 protected:
  void SetUp() override { xPropertyTable::Build(); }
  void TearDown() override { xPropertyTable::Release(); }
};

// The steps run in order on the same four objects, and each starts from what the ones before it
// stored: Width goes from its initial 1.2 to 2 and then to 9, so the old value passed along with 9
// is 2. Moving, adding or removing a step can change the log expected of later ones.
TEST_F(ParamKinds, ValueSettersRunTheirHooksAsSpecified) {
  xCrownBridgeConnectorsParams connectors;  // Width: own float range 0.5 to 4
  xCrownBridgeCrownBottomsMillingParams milling;  // Smooth: own int range; FlatTool: a switch
  xVolumeUndercutParams undercut;  // BlockoutOffset: bound to entry 15
  xTeethChainParams chain;  // KeepOcclusion: a switch bound to entry 7
  // Hooks append here as they run, so comparing whole vectors checks both which hooks ran and in
  // what order. std::to_string prints a float with six decimals, hence 2.000000 in the expected
  // text.
  std::vector<std::string> calls;
  connectors.Width.OnChanged = [&](float v, float old) { calls.push_back("changed " + std::to_string(v) + " " + std::to_string(old)); };
  connectors.Width.OnPressed = [&] { calls.push_back("pressed"); };
  connectors.Width.OnReleased = [&] { calls.push_back("released"); };
  milling.Smooth.OnChanged = [&](int v, int old) { calls.push_back("changed " + std::to_string(v) + " " + std::to_string(old)); };
  milling.FlatTool.OnChanged = [&](bool v, bool old) { calls.push_back(std::string("changed ") + (v ? "on" : "off") + (old ? " on" : " off")); };
  milling.FlatTool.OnReleased = [&] { calls.push_back("released"); };
  // The entry is read while the hook runs, so the logged 1 shows that the table already held the
  // new value at that moment.
  undercut.BlockoutOffset.OnChanged = [&](float v, float) {
    calls.push_back("changed, entry " + std::to_string(GetPropertyTable()->FindRange(15)->GetValue() == v));
  };
  chain.KeepOcclusion.OnChanged = [&](bool, bool) {
    calls.push_back(std::string("changed, entry ") + (GetPropertyTable()->FindBool(7)->GetValue() ? "on" : "off"));
  };
  // The two hooks of this switch bracket the table write: when it is turned on, the first still
  // reads off from the entry and the second reads on.
  chain.KeepOcclusion.OnReleased = [&] {
    calls.push_back(std::string("released, entry ") + (GetPropertyTable()->FindBool(7)->GetValue() ? "on" : "off"));
  };

  const struct {
    const char* what;
    std::function<void()> act;
    // The complete log expected of the step; an empty list means that no hook may run.
    std::vector<std::string> calls;
  } cases[] = {
      {"equal float: no hook", [&] { connectors.SetWidth(1.2f); }, {}},
      {"new value first, previous second", [&] { connectors.SetWidth(2.0f); }, {"changed 2.000000 1.200000"}},
      {"above max is stored", [&] { connectors.SetWidth(9.0f); }, {"changed 9.000000 2.000000"}},
      {"equal int: no hook", [&] { milling.SetSmooth(10); }, {}},
      {"int change", [&] { milling.SetSmooth(11); }, {"changed 11 10"}},
      {"equal switch: neither hook", [&] { milling.SetFlatTool(false); }, {}},
      {"switch: changed, then released", [&] { milling.SetFlatTool(true); }, {"changed on off", "released"}},
      {"bound range writes its entry before the hook", [&] { undercut.SetBlockoutOffset(0.7f); }, {"changed, entry 1"}},
      {"bound switch writes its entry between its hooks", [&] { chain.SetKeepOcclusion(true); },
       {"changed, entry off", "released, entry on"}},
      {"equal bound switch: no hook", [&] { chain.SetKeepOcclusion(true); }, {}},
      {"two presses run the hook twice", [&] { connectors.SetWidthPressed(); connectors.SetWidthPressed(); },
       {"pressed", "pressed"}},
      {"release", [&] { connectors.SetWidthReleased(); }, {"released"}},
      {"release without a press", [&] { connectors.SetWidthReleased(); }, {"released"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    calls.clear();
    c.act();
    EXPECT_EQ(calls, c.calls);
  }
  EXPECT_FLOAT_EQ(connectors.GetWidthValue(), 9.0f) << "out of range, stored unchanged";
  EXPECT_FALSE(connectors.Width.pressed);
  EXPECT_EQ(milling.GetSmoothValue(), 11);
  EXPECT_TRUE(GetPropertyTable()->FindBool(7)->GetValue());
}

TEST_F(ParamKinds, NaNIsStoredAndCountsAsAChangeEveryTime) {
  xCrownBridgeConnectorsParams connectors;
  xVolumeUndercutParams undercut;
  int own = 0, bound = 0;
  std::vector<float> previous;
  // Logs the old value of each call: 1.2 first, then the NaN that the call before it stored.
  connectors.Width.OnChanged = [&](float, float old) { ++own, previous.push_back(old); };
  undercut.BlockoutAngle.OnChanged = [&](float, float) { ++bound; };
  for (int i = 0; i < 3; ++i) {
    connectors.SetWidth(kNaN);
    undercut.SetBlockoutAngle(kNaN);
  }
  EXPECT_EQ(own, 3);
  EXPECT_EQ(bound, 3);
  EXPECT_TRUE(std::isnan(connectors.GetWidthValue()));
  EXPECT_TRUE(std::isnan(GetPropertyTable()->FindRange(16)->GetValue()));
  ASSERT_EQ(previous.size(), 3u);
  EXPECT_FLOAT_EQ(previous[0], 1.2f);
  EXPECT_TRUE(std::isnan(previous[2]));
  // Back from NaN to a number is a change too.
  connectors.SetWidth(1.0f);
  EXPECT_EQ(own, 4);
}

TEST_F(ParamKinds, ActionsRunTheirHookAndLeaveTheirState) {
  xCrownBridgeConnectorsParams connectors;
  connectors.InvokeApplyCrossSection();  // no hook: nothing happens
  EXPECT_FALSE(connectors.GetApplyCrossSectionState());
  int invoked = 0;
  connectors.ModifyConnectors.OnInvoke = [&invoked] { ++invoked; };
  // The state is turned on first so that an invocation that cleared it would show below.
  // ChangeState returns true because off to on is a real change.
  ASSERT_TRUE(connectors.ModifyConnectors.ChangeState(true));
  connectors.InvokeModifyConnectors();
  connectors.InvokeModifyConnectors();
  EXPECT_EQ(invoked, 2);
  EXPECT_TRUE(connectors.GetModifyConnectorsState()) << "invoking never touches the state";
  EXPECT_EQ(connectors.GetInvokeModifyConnectorsLabel(), "Modify Connectors");
}

// A panel call never emits; the owner emits after its own change exactly when the stored value
// or flag changed, which the kinds' Set and Change operations tell it.
TEST_F(ParamKinds, PanelCallsEmitNothingAndOwnerChangesEmitOncePerRealChange) {
  xCrownBridgeConnectorsParams connectors;
  int signalsSeen = 0;
  // One counter serves all five signals, so a single check covers them. A connection to a functor
  // without a receiver object is direct, so the count is up to date as soon as an emitting call
  // returns.
  const auto count = [&signalsSeen] { ++signalsSeen; };
  QObject::connect(&connectors, &xCrownBridgeConnectorsParams::NotifyWidthChanged, count);
  QObject::connect(&connectors, &xCrownBridgeConnectorsParams::NotifyWidthVisibleChanged, count);
  QObject::connect(&connectors, &xCrownBridgeConnectorsParams::NotifyWidthEnableChanged, count);
  QObject::connect(&connectors, &xCrownBridgeConnectorsParams::NotifyHeightChanged, count);
  QObject::connect(&connectors, &xCrownBridgeConnectorsParams::NotifyApplyCrossSectionStateChanged, count);
  // The values set on Width and Height differ from the stored ones, so the silence checked below
  // is not merely that of an unchanged value.
  connectors.SetWidth(3.0f);
  connectors.SetWidthPressed();
  connectors.SetWidthReleased();
  connectors.SetHeight(kNaN);
  connectors.InvokeApplyCrossSection();
  EXPECT_EQ(signalsSeen, 0) << "the panel's calls are not echoed";

  // The owner's own changes, as a tool makes them.
  using P = xCrownBridgeConnectorsParams;
  // Each helper passes the object, the parameter, the new value and the one signal to emit if the
  // stored value really changed.
  const auto ownerSetWidth = [&](float v) { xChangeValue(connectors, connectors.Width, v, &P::NotifyWidthChanged); };
  const auto ownerShowWidth = [&](bool on) {
    xChangeVisible(connectors, connectors.Width, on, &P::NotifyWidthVisibleChanged);
  };
  const auto ownerMark = [&](bool on) {
    xChangeState(connectors, connectors.ApplyCrossSection, on, &P::NotifyApplyCrossSectionStateChanged);
  };
  // The panel call above already stored 3.0, so this is no change and stays silent; 3.5 then
  // counts as one.
  ownerSetWidth(3.0f);
  EXPECT_EQ(signalsSeen, 0);
  ownerSetWidth(3.5f);
  EXPECT_EQ(signalsSeen, 1);
  // Width starts visible, so showing it is silent, the first hide emits and the second does not:
  // the count goes from 1 to 2.
  ownerShowWidth(true);
  ownerShowWidth(false);
  ownerShowWidth(false);
  EXPECT_EQ(signalsSeen, 2);
  EXPECT_FALSE(connectors.GetWidthVisible());
  ownerMark(true);
  ownerMark(true);
  EXPECT_EQ(signalsSeen, 3);
  EXPECT_TRUE(connectors.GetApplyCrossSectionState());
}

TEST_F(ParamKinds, CheckboxStartsOffAndRunsItsHooksInOrder) {
  xCheckboxParam box;
  EXPECT_FALSE(box.GetValueValue());
  EXPECT_TRUE(box.GetValueVisible());
  EXPECT_TRUE(box.GetValueEnable());
  EXPECT_EQ(box.GetValueLabel(), "Value");
  std::vector<std::string> calls;
  int emitted = 0;
  QObject::connect(&box, &xCheckboxParam::NotifyValueChanged, [&emitted] { ++emitted; });
  // The text before the slash is the new value, the text after it the old one.
  box.Value.OnChanged = [&](bool v, bool old) { calls.push_back(std::string(v ? "on" : "off") + (old ? "/on" : "/off")); };
  box.Value.OnReleased = [&] { calls.push_back("released"); };
  box.SetValue(false);
  EXPECT_TRUE(calls.empty());
  box.SetValue(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"on/off", "released"}));
  EXPECT_EQ(emitted, 0);
  // By name, as the panel calls it; a wrong type is refused and changes nothing.
  EXPECT_FALSE(QMetaObject::invokeMethod(&box, "SetValue", Q_ARG(int, 0)));
  // Had the int 0 been converted to a bool, the switch would be off by now.
  EXPECT_TRUE(box.GetValueValue());
  EXPECT_TRUE(QMetaObject::invokeMethod(&box, "SetValue", Q_ARG(bool, false)));
  EXPECT_FALSE(box.GetValueValue());
}

// The milling subtraction's Angle starts inside its 0 to 3 range, at 3, so its slider can show
// the value the tool works with.
TEST_F(ParamKinds, MillingSubtractionAngleStartsInsideItsRange) {
  xCrownBridgeMillingSubtractionParams params;
  EXPECT_FLOAT_EQ(params.GetAngleValue(), 3.0f);
  EXPECT_FLOAT_EQ(params.GetAngleMin(), 0.0f);
  EXPECT_FLOAT_EQ(params.GetAngleMax(), 3.0f);
  // From 0 to 3 in steps of 0.05 makes 60 steps, and the initial value sits on the last of them.
  EXPECT_FLOAT_EQ(params.GetAngleStep(), 0.05f);
  EXPECT_EQ(params.GetAngleLabel(), "Angle");
}

}  // namespace
