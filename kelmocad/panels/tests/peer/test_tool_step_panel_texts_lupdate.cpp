// lupdate over the modelation, teeth placement, provisional and abutment bar panels: the form
// texts under the forms' names, the tool captions and slider captions in the general context (the
// form's typo kept), so translations reach all of them.
#include "LupdateContexts.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct ContextTexts {
  const char* context;
  std::vector<const char*> texts;
};

// Every context holds exactly its texts.
void ExpectTexts(const vltest::LupdateContexts& contexts, const std::vector<ContextTexts>& expected) {
  for (const auto& e : expected) {
    SCOPED_TRACE(e.context);
    ASSERT_TRUE(contexts.contains(QString::fromLatin1(e.context)));
    const QSet<QString>& texts = contexts[QString::fromLatin1(e.context)];
    for (const char* text : e.texts) EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    EXPECT_EQ(texts.size(), int(e.texts.size())) << "no text outside the forms";
  }
}

}  // namespace

TEST(ToolStepPanelsLupdate, FormTextsUnderTheFormNamesCaptionsUnderQObject) {
  const vltest::LupdateContexts contexts = vltest::RunLupdate({
      QStringLiteral("kelmocad/panels/steppanels/TCrownBridgeModelationWidget.cpp"),
      QStringLiteral("kelmocad/panels/steppanels/TCrownBridgeTeethPlacementWidget.cpp"),
      QStringLiteral("kelmocad/panels/steppanels/TTelescopicStepWidget.cpp"),
  });
  ExpectTexts(contexts, {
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
  });
}

// The provisional's step panels: each panel's texts under its form's name, the pillar panel's
// proceed buttons beside its apply button.
TEST(ToolStepPanelsLupdate, TheProvisionalPanelsTextsUnderTheirFormNames) {
  const vltest::LupdateContexts contexts = vltest::RunLupdate({
      QStringLiteral("kelmocad/panels/steppanels/TILProvisionalMarginWidget.cpp"),
      QStringLiteral("kelmocad/panels/steppanels/TILProvisionalPillarSetupWidget.cpp"),
      QStringLiteral("kelmocad/panels/steppanels/TILProvisionalSpacerSetupWidget.h"),
      QStringLiteral("kelmocad/panels/steppanels/TILProvisionalSpacerSlotSetupWidget.h"),
  });
  ExpectTexts(contexts, {
      {"ILProvisionalMarginWidget",
       {"Proceed To Spacer Creation", "Proceed To Jig Impression Tray", "Proceed To Without Bar Creation"}},
      {"ILProvisionalPillarSetupWidget",
       {"Finish Work", "Proceed With Connectors", "Proceed With Abutments", "Proceed With Telescopic Abutments",
        "Proceed With Shrink", "Apply To All Pillars"}},
      {"ILProvisionalSpacerSetupWidget", {"Apply To All Spacer"}},
      {"ILProvisionalSpacerSlotSetupWidget", {"Apply To All"}},
  });
}

// The bar-on-abutments construction panel's mode buttons under its form's name.
TEST(ToolStepPanelsLupdate, TheAbutmentBarPanelsModesUnderItsFormName) {
  const vltest::LupdateContexts contexts =
      vltest::RunLupdate({QStringLiteral("kelmocad/panels/steppanels/TAbutmentBarConstructionWidget.cpp")});
  ExpectTexts(contexts, {{"AbutmentBarConstructionWidget", {"Bar", "Abutment"}}});
}

// The bottom-margin panel's button under its form's name.
TEST(ToolStepPanelsLupdate, TheBottomMarginPanelsButtonUnderItsFormName) {
  const vltest::LupdateContexts contexts =
      vltest::RunLupdate({QStringLiteral("kelmocad/panels/steppanels/TScanAbutmentBottomMarginLinesWidget.cpp")});
  ExpectTexts(contexts, {{"ScanAbutmentBottomMarginLinesWidget", {"Apply To All Teeth"}}});
}
