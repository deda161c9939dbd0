// lupdate over the modelation and teeth placement panels: the form texts under the forms' names,
// the tool captions and slider captions in the general context (the form's typo kept), so
// translations reach all of them.
#include "LupdateContexts.h"

#include <gtest/gtest.h>

TEST(ToolStepPanelsLupdate, FormTextsUnderTheFormNamesCaptionsUnderQObject) {
  const vltest::LupdateContexts contexts = vltest::RunLupdate({
      QStringLiteral("kelmocad/panels/steppanels/TCrownBridgeModelationWidget.cpp"),
      QStringLiteral("kelmocad/panels/steppanels/TCrownBridgeTeethPlacementWidget.cpp"),
      QStringLiteral("kelmocad/panels/steppanels/TTelescopicStepWidget.cpp"),
  });
  const struct {
    const char* context;
    std::vector<const char*> texts;
  } expected[] = {
      {"CrownBridgeModelationWidget",
       {"Finish Work", "Proceed With Connectors", "Proceed With Abutments", "Proceed With Shrink",
        "Proceed With Overpress", "Merge", "Freeform Tools", "Smooth", "Fill", "Add Material", "Remove Material",
        "Local Geometry Transform", "Cutting Areas", "Occlusal", "Approximal", "Pontic", "Cut Intersections",
        " Approximal", " Pontic", "Interdental", "Shell"}},
      {"CrownBridgeTeethPlacementWidget",
       {"Chain Mode", "Modify Tooth Placement", "Modify Teeth Placement", "Reorientate Teeth Widget", "Smooth", "Fill",
        "Add Material", "Remove Material", "Local Geometry Transform", "Proceed With Telescopic Abutment"}},
      {"QObject",
       {"Cut Occlusal", "Cut Approximal", "Cut Pontic", "Cut Interdental", "Select Occlusal Area",
        "Select Approximal Area", "Select Pontic Area", "Perservation Index", "Thickness", "Margin"}},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.context);
    ASSERT_TRUE(contexts.contains(QString::fromLatin1(e.context)));
    const QSet<QString>& texts = contexts[QString::fromLatin1(e.context)];
    for (const char* text : e.texts) EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    EXPECT_EQ(texts.size(), int(e.texts.size())) << "no text outside the forms";
  }
}
