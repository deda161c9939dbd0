// The class-wide defaults of all 28 tool classes: palette rows as 8-bit colours, fixed colours,
// numbers, text sizes and texts, and each built tool class reading its own variant.
#include "TestSupport.h"
#include "xAddMeshLabelWidget.h"
#include "xSplineOnPlaneWidget.h"
#include "xTeethChainWidget.h"
#include "xToolClassDefaults.h"
#include "xVolumeOffsetRegionsWidget.h"

#include <gtest/gtest.h>

#include <QSet>

#include <vector>

namespace {

using Rgb = xToolClassDefaults::Rgb;

// The palette rows 0, 1 and 2 of the CAD defaults as 8-bit colours.
constexpr Rgb kRow0{229, 158, 47}, kRow1{0, 255, 0}, kRow2{255, 255, 102};
// kGreen has the same value as kRow1, so a comparison cannot tell them apart. The two names only
// keep fixed colours separate from palette rows.
constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kWhite{255, 255, 255}, kBrown{69, 54, 46};

TEST(ToolClassDefaults, EveryClassHasItsValues) {
  // The order of the rows matters, because the names gathered from them are compared as a list at
  // the end. An empty list or a 0 marks a value the class does not have.
  const struct {
    const char* name;
    std::vector<Rgb> colors;
    std::vector<double> numbers;
    int textSize;
    const char* text;
  } cases[] = {
      {"xDrawSurgicalGuideWidget", {kRow0, kRow1}, {}, 0, ""},
      {"xVolumeAddHandleWidget", {kRow1}, {}, 0, ""},
      {"xBoundaryEdgesStraightenWidget", {kRed}, {}, 0, ""},
      {"xILProvisionalPillarSpacerSetupWidget", {kRed, kRow1, kWhite}, {0.5}, 24, ""},
      {"xScanAbutmentBottomMarginLinesWidget", {{255, 191, 29}, {0, 0, 0}}, {}, 24, ""},
      {"xMeshGlobalReshapeWidget", {kRow0, kRow1}, {}, 0, ""},
      {"xAddMeshLabelWidget", {kRow0, kRow1}, {}, 0, ""},
      {"xCrownBridgeSelectAreaWidget", {kGreen, kBrown}, {100}, 0, ""},
      {"xTeethChainWidget", {kRow0, kGreen, kRed, kRow0}, {}, 0, ""},
      {"xReorientateTeethChainWidget", {kRow1, kRow2}, {}, 0, ""},
      {"xMeshCutByAreaWidget", {{255, 0, 255}, kRow1}, {}, 0, ""},
      {"xMeshCutByBrushWidget", {kGreen, kBrown}, {100, 2.0, 1.0}, 0, ""},
      {"xEditEmergencyProfilesWidget", {kRed, kRow1}, {}, 0, ""},
      {"xShrinkingAbutmentsWidget", {kWhite, {1, 61, 90}}, {4.0}, 0, ""},
      {"xTeethLandmarkWidget", {kRed, kRow1, kRed}, {50.0}, 24, ""},
      {"xVolumeAddTextWidget", {}, {}, 0, "PATIENT_123456789"},
      {"xVolumeOffsetRegionsWidget", {kRow1}, {200}, 0, ""},
      {"xVLVolumeImpressionWidget", {kRow1}, {}, 0, ""},
      {"xAbutmentParametricsWidget", {kRed, kRow1, kWhite}, {}, 24, ""},
      {"xMarkerRegistrationWidget", {kRed, kRow1}, {}, 0, ""},
      {"xMeshFitCircleWidget", {kRed}, {}, 0, ""},
      {"xSplineOnPlaneWidget", {kRed, kRow1, kRow0, kRow1}, {}, 0, ""},
      {"xMeshGlobalReshapeCPWidget", {kRow0, kRow1}, {}, 0, ""},
      {"xCrownBridgeConnectorWidget", {kRed, kRow1}, {}, 0, ""},
      {"xCurveWidget", {kRed, kRow1}, {0.1, 0.025, 10, 5, 1, 2}, 0, ""},
      {"xEditShrinkingProfileWidget", {kRed, kRow1}, {}, 0, ""},
      {"xCrownBridgeShrinkAreaWidget", {kGreen, kBrown}, {100}, 0, ""},
      {"xMarginLineDetectionWidget", {kRed, kRow1}, {}, 0, ""},
  };
  QStringList expectedNames;
  for (const auto& c : cases) {
    // Adds the class name to a failure message, since the checks below share the same lines for
    // every row.
    SCOPED_TRACE(c.name);
    expectedNames << c.name;
    const xToolClassDefaults* values = FindToolClassDefaults(c.name);
    // Ends the whole test on a missing class, because the next checks dereference the pointer.
    // Later rows and the name list are then not checked.
    ASSERT_NE(values, nullptr);
    // Compares length and order as well as colours, so each position counts: xTeethChainWidget has
    // kRow0 both first and last.
    EXPECT_EQ(values->colors, c.colors);
    // Exact comparison without a tolerance, so a value such as 0.025 must be the same double in
    // both tables.
    EXPECT_EQ(values->numbers, c.numbers);
    EXPECT_EQ(values->textSize, c.textSize);
    EXPECT_EQ(values->text, QString(c.text));
  }
  // List equality also fails on an extra, repeated or moved name, which the lookups in the loop
  // would not notice.
  EXPECT_EQ(ToolClassDefaultsNames(), expectedNames) << "all 28 classes, each once, in table order";
  // An unknown name gives null rather than a blank record, so callers have to check the result
  // before using it.
  EXPECT_EQ(FindToolClassDefaults("xPickWidget"), nullptr) << "a class without class-wide defaults";
}

// Compares addresses, not contents: the lookup must return the class's own static object, and an
// equal copy would fail. Contents would not be enough, since xAddMeshLabelWidget and
// xMeshGlobalReshapeWidget, for example, have identical rows above and a mix-up between them would
// go unseen.
TEST(ToolClassDefaults, BuiltClassesReadTheirOwnVariant) {
  EXPECT_EQ(FindToolClassDefaults("xSplineOnPlaneWidget"), &xSplineOnPlaneWidget::classDefaults);
  EXPECT_EQ(FindToolClassDefaults("xTeethChainWidget"), &xTeethChainWidget::classDefaults);
  EXPECT_EQ(FindToolClassDefaults("xAddMeshLabelWidget"), &xAddMeshLabelWidget::classDefaults);
  EXPECT_EQ(FindToolClassDefaults("xVolumeOffsetRegionsWidget"), &xVolumeOffsetRegionsWidget::classDefaults);
}

}  // namespace
