// The tools own their parameter objects and hand them out as (title, object) pairs in the order
// they make them; the connectors tool adds one check box per connector.
#include "../../core/tests/CADRuntimeFixture.h"

#include "TestSupport.h"
#include "xCrownBridgeConnectorsWidget.h"
#include "xInputMode.h"
#include "xObject.h"
#include "xToolFactory.h"
#include "xWidget.h"

#include <gtest/gtest.h>

#include <QMetaObject>

#include <memory>
#include <string>
#include <vector>

namespace {

struct ToolParameters : ::testing::Test {
  ToolParameters() { vltest::App(); }
  CADRuntimeFixture runtime;
};

std::vector<std::string> Classes(const xWidget& widget) {
  std::vector<std::string> names;
  for (const auto& [title, object] : widget.GetParameterObjects()) {
    EXPECT_EQ(title, widget.GetTitle());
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
      {45, {"xCrownBridgeCrownBottomsGapParams", "xCrownBridgeCrownBottomsUndercutParams",
            "xCrownBridgeCrownBottomsBorderParams", "xCrownBridgeCrownBottomsMillingParams",
            "xCrownBridgeCrownBottomMinimalThicknessParams"}},
      {55, {"xCrownBridgeConnectorsParams", "xCrownBridgeConnectorsModifyParams"}},
      {60, {"xBoneSegmentationParams"}},
      {68, {"xILProvisionalBlockoutParams", "xModelationParams"}},
      {78, {"xDentureBlockoutParams", "xDentureBaseParams"}},
  };
  xToolFactory factory;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    std::unique_ptr<xWidget> widget;
    ASSERT_TRUE(factory.BuildTool(c.id, &params, widget));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(Classes(*widget), c.classes);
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
  EXPECT_EQ(Classes(tool), (std::vector<std::string>{"xCrownBridgeConnectorsParams", "xCrownBridgeConnectorsModifyParams",
                                                     "xCheckboxParam", "xCheckboxParam"}));
  EXPECT_EQ(tool.GetConnectorSwitches().back()->GetValueLabel(), "Crown 21-Crown 22");
}

}  // namespace
