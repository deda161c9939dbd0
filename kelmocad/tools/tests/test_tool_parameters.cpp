// The tools own their parameter objects and hand them out as (title, object) pairs in the order
// they make them; the connectors tool adds one check box per connector.
#include "../../core/tests/CADRuntimeFixture.h"

#include "TestSupport.h"
#include "xCrownBridgeConnectorsWidget.h"
#include "xCrownBridgeCrownBottomsWidget.h"
#include "xCrownBridgeMillingSubtractionWidget.h"
#include "xEditShrinkingProfilesWidget.h"
#include "xInputMode.h"
#include "xObject.h"
#include "xToolFactory.h"
#include "xWidget.h"

#include <gtest/gtest.h>

#include <QMetaMethod>
#include <QMetaObject>
#include <QSignalSpy>

#include <memory>
#include <string>
#include <vector>

namespace {

struct ToolParameters : ::testing::Test {
  ToolParameters() { vltest::App(); }
  CADRuntimeFixture runtime;
};

// The groups' classes; each group is titled after the tool unless `titles` names them.
std::vector<std::string> Classes(const xWidget& widget, const std::vector<std::string>& titles = {}) {
  std::vector<std::string> names;
  for (const auto& [title, object] : widget.GetParameterObjects()) {
    const size_t i = names.size();
    EXPECT_EQ(title.toStdString(), i < titles.size() ? titles[i] : widget.GetTitle().toStdString());
    names.push_back(object ? object->metaObject()->className() : "null");
  }
  return names;
}

TEST_F(ToolParameters, ToolsListTheObjectsTheyOwn) {
  xObject params;
  params.SetProperty("Reconstruction", true);
  params.SetProperty("TeethChain", true);
  params.SetProperty("ObjectType", 1);
  const struct {
    int id;
    std::vector<std::string> classes;
  } cases[] = {
      {1, {"xTransformSelectionParams"}},
      {5, {"xFreeTransformPlacementParams", "xFreeTransformPlacementDirectionParams", "xFreeTransformPlacementOptionsParams"}},
      {7, {"xTeethChainParams"}},
      {13, {"xMeshGlobalReshapeParams"}},
      {25, {"xVolumeBrushParams"}},
      {45,
       {"xCrownBridgeCrownBottomsGapParams", "xCrownBridgeCrownBottomsUndercutParams",
        "xCrownBridgeCrownBottomsMillingParams", "xCrownBridgeCrownBottomsBorderParams",
        "xCrownBridgeCrownBottomMinimalThicknessParams"}},
      // The define mode's group; the modify actions replace it in the modify mode.
      {55, {"xCrownBridgeConnectorsParams"}},
      {60, {"xBoneSegmentationParams"}},
      {68, {"xILProvisionalBlockoutParams", "xModelationParams"}},
      // The denture tool without a denture reconstruction: the jaw selector alone.
      {78, {"xDentureBlockoutParams"}},
  };
  // The crown bottoms tool titles its groups after what they hold.
  const std::vector<std::string> bottomsTitles = {"Gap", "Undercut", "Milling", "Border", "Minimal Thickness"};
  // The blockout tool, untitled without a "Label", on a surface's group of brushes.
  const std::vector<std::string> blockoutTitles = {"", "Modelation"};
  // The free placement names its direction and option groups.
  const std::vector<std::string> placementTitles = {"Modify Tooth Placement", "Placement Direction", "Placement Options"};
  xToolFactory factory;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    std::unique_ptr<xWidget> widget;
    ASSERT_TRUE(factory.BuildTool(c.id, &params, widget));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(Classes(*widget, c.id == 45   ? bottomsTitles
                               : c.id == 68 ? blockoutTitles
                               : c.id == 5  ? placementTitles
                                            : std::vector<std::string>{}),
              c.classes);
    // Each call hands out the same objects: the tool owns them.
    const auto first = widget->GetParameterObjects();
    const auto second = widget->GetParameterObjects();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].second, second[i].second);
  }
}

// The active tool's objects are what the input mode's widget hands out, live as long as the tool.
TEST_F(ToolParameters, TheActiveToolsObjectsGoWithIt) {
  InstallToolFactory(runtime.mode.get());
  ASSERT_TRUE(runtime.mode->SetTool(13));
  const auto pairs = runtime.mode->GetActiveWidget()->GetParameterObjects();
  ASSERT_EQ(pairs.size(), 1u);
  QObject* object = pairs.front().second;
  bool destroyed = false;
  QObject::connect(object, &QObject::destroyed, [&destroyed] { destroyed = true; });
  ASSERT_TRUE(runtime.mode->SetTool(1));
  EXPECT_TRUE(destroyed);
}

// A connector's check box starts at the connector's flag without running the hook, is labelled
// with the two joined objects, and hands the user's choice to the connector.
TEST_F(ToolParameters, ConnectorsGetOneCheckBoxEach) {
  xCrownBridgeConnectorsWidget tool(nullptr);
  std::vector<bool> applied;
  xCheckboxParam* box = tool.AddConnector("Crown 11", "Crown 21", true, [&applied](bool on) { applied.push_back(on); });
  tool.AddConnector("Crown 21", "Crown 22", false, nullptr);
  EXPECT_TRUE(applied.empty());
  EXPECT_TRUE(box->GetValueValue());
  EXPECT_EQ(box->GetValueLabel(), "Crown 11-Crown 21");
  EXPECT_TRUE(QMetaObject::invokeMethod(box, "SetValue", Q_ARG(bool, false)));
  EXPECT_EQ(applied, std::vector<bool>{false});
  // The boxes share one "Enabled" group: the panel joins an "Append" group to the one before.
  std::vector<std::string> groups;
  for (const auto& [title, object] : tool.GetParameterObjects())
    groups.push_back(title.toStdString() + ":" + object->metaObject()->className());
  EXPECT_EQ(groups, (std::vector<std::string>{"Connectors:xCrownBridgeConnectorsParams", "Enabled:xCheckboxParam",
                                               "Append:xCheckboxParam"}));
  EXPECT_EQ(tool.GetConnectorSwitches().back()->GetValueLabel(), "Crown 21-Crown 22");
}

// Tools whose mode is their mode buttons' state: invoking an action (what the panel's button
// does) turns it on and the others of its group off, one state signal per action that changed,
// and invoking the current mode changes nothing.  The milling tool starts in Horizontal.
TEST_F(ToolParameters, ModeButtonsSwitchTheirToolsMode) {
  xCrownBridgeMillingSubtractionWidget milling(nullptr, false);
  xEditShrinkingProfilesWidget profiles(nullptr);
  const std::vector<std::string> twoWay = {"Vertical", "Horizontal"};
  const struct {
    xWidget* tool;
    size_t pair;
    std::vector<std::string> group;
    std::string start;
  } tools[] = {{&milling, 0, twoWay, "01"}, {&profiles, 0, twoWay, "10"}};
  for (const auto& t : tools) {
    SCOPED_TRACE(t.tool->GetTitle().toStdString());
    QObject* object = t.tool->GetParameterObjects().at(t.pair).second;
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const std::string& x : t.group) {
      const QByteArray signature = QByteArray("Notify") + x.c_str() + "StateChanged()";
      const QMetaMethod signal = object->metaObject()->method(object->metaObject()->indexOfSignal(signature));
      ASSERT_TRUE(signal.isValid()) << signature.constData();
      spies.push_back(std::make_unique<QSignalSpy>(object, signal));
    }
    const auto states = [&] {
      std::string on;
      for (const std::string& x : t.group) {
        bool state = false;
        QMetaObject::invokeMethod(object, ("Get" + x + "State").c_str(), Q_RETURN_ARG(bool, state));
        on += state ? "1" : "0";
      }
      return on;
    };
    std::string before = t.start;
    EXPECT_EQ(states(), before) << "the mode at the start";
    for (size_t k : {size_t(1), size_t(1), size_t(0), t.group.size() - 1}) {
      for (auto& spy : spies) spy->clear();
      ASSERT_TRUE(QMetaObject::invokeMethod(object, ("Invoke" + t.group[k]).c_str()));
      std::string expected(t.group.size(), '0');
      expected[k] = '1';
      EXPECT_EQ(states(), expected) << t.group[k];
      for (size_t i = 0; i < t.group.size(); ++i)
        EXPECT_EQ(spies[i]->count(), before[i] != expected[i] ? 1 : 0) << t.group[k] << " then " << t.group[i];
      before = expected;
    }
  }
}

// The crown-bottoms tool shows a parameter only while the switch it depends on allows it; a
// switch set from the panel (the setter) emits nothing itself, and the tool tells the panel each
// visibility that changed, once.
TEST_F(ToolParameters, CrownBottomsShowWhatTheirSwitchesAllow) {
  xCrownBridgeCrownBottomsWidget tool(nullptr);
  const auto pairs = tool.GetParameterObjects();
  auto* undercut = qobject_cast<xCrownBridgeCrownBottomsUndercutParams*>(pairs.at(1).second);
  auto* milling = qobject_cast<xCrownBridgeCrownBottomsMillingParams*>(pairs.at(2).second);
  ASSERT_TRUE(undercut && milling);
  using M = xCrownBridgeCrownBottomsMillingParams;
  QSignalSpy upTo(undercut, &xCrownBridgeCrownBottomsUndercutParams::NotifyUndercutsUpToVisibleChanged);
  QSignalSpy allow(undercut, &xCrownBridgeCrownBottomsUndercutParams::NotifyAllowUndercutsChanged);
  QSignalSpy flat(milling, &M::NotifyFlatToolVisibleChanged), diameter(milling, &M::NotifyDiameterVisibleChanged),
      percentage(milling, &M::NotifyFlatPercentageVisibleChanged);
  // The defaults: no undercuts, milling anticipated with a round tool.
  EXPECT_FALSE(undercut->GetUndercutsUpToVisible());
  EXPECT_TRUE(milling->GetFlatToolVisible());
  EXPECT_TRUE(milling->GetDiameterVisible());
  EXPECT_FALSE(milling->GetFlatPercentageVisible());
  undercut->SetAllowUndercuts(true);
  EXPECT_TRUE(undercut->GetUndercutsUpToVisible());
  undercut->SetAllowUndercuts(true);
  EXPECT_EQ(upTo.count(), 1);
  EXPECT_EQ(allow.count(), 0);
  const struct {
    bool anticipate, flatTool;
    bool flatShown, diameterShown, percentageShown;
    int flatSignals, diameterSignals, percentageSignals;  // in all, so far
  } steps[] = {{true, true, true, true, true, 0, 0, 1},
               {false, true, false, false, false, 1, 1, 2},
               {false, false, false, false, false, 1, 1, 2},
               {true, false, true, true, false, 2, 2, 2}};
  for (const auto& s : steps) {
    SCOPED_TRACE(std::to_string(s.anticipate) + std::to_string(s.flatTool));
    milling->SetAnticipateMilling(s.anticipate);
    milling->SetFlatTool(s.flatTool);
    EXPECT_EQ(milling->GetFlatToolVisible(), s.flatShown);
    EXPECT_EQ(milling->GetDiameterVisible(), s.diameterShown);
    EXPECT_EQ(milling->GetFlatPercentageVisible(), s.percentageShown);
    EXPECT_EQ(flat.count(), s.flatSignals);
    EXPECT_EQ(diameter.count(), s.diameterSignals);
    EXPECT_EQ(percentage.count(), s.percentageSignals);
  }
}

}  // namespace
