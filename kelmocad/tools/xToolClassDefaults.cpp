/*
 * Collects the default colours, numbers and texts of the tool classes in one table that can be
 * searched by class name. Fill writes each set of values into its place, either a class's own
 * static member or a map held here, and records the name with a pointer to that place. It runs
 * once, behind InitToolClassDefaults, and both lookup functions go through that call first, so
 * they never see a table that is not filled. The table holds pointers, not copies, so a lookup
 * returns the same object that the tool class owns.
 */
#include "xToolClassDefaults.h"

#include "xAddMeshLabelWidget.h"
#include "xBoundaryEdgesStraightenWidget.h"
#include "xCADDefaults.h"
#include "xCrownBridgeSelectAreaWidget.h"
#include "xDrawSurgicalGuideWidget.h"
#include "xEditEmergencyProfilesWidget.h"
#include "xILProvisionalPillarSpacerSetupWidget.h"
#include "xMarginLineDetectionWidget.h"
#include "xMeshCutByAreaWidget.h"
#include "xMeshFitCircleWidget.h"
#include "xMeshCutByBrushWidget.h"
#include "xMeshGlobalReshapeWidget.h"
#include "xReorientateTeethChainWidget.h"
#include "xScanAbutmentBottomMarginLinesWidget.h"
#include "xShrinkingAbutmentsWidget.h"
#include "xCurveWidget.h"
#include "xSplineOnPlaneWidget.h"
#include "xTeethChainWidget.h"
#include "xTeethLandmarkWidget.h"
#include "xVLVolumeImpressionWidget.h"
#include "xVolumeAddHandleWidget.h"
#include "xVolumeAddTextWidget.h"
#include "xVolumeOffsetRegionsWidget.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace {

using Rgb = xToolClassDefaults::Rgb;

// The colour is copied when Fill runs, so a later change of the palette does not reach the
// defaults already stored. Any row other than 0 and 1 gives the third colour.
Rgb Row(int row) {
  Rgb rgb{};
  const xCADDefaults* defaults = GetCADDefaults();
  switch (row) {
    case 0: defaults->GetToolColorA(rgb.data()); break;
    case 1: defaults->GetToolColorB(rgb.data()); break;
    default: defaults->GetToolColorC(rgb.data()); break;
  }
  return rgb;
}

// Fixed colours, which do not follow the palette.
constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kWhite{255, 255, 255}, kBrown{69, 54, 46};

// The table in fill order: each class's values, its own `classDefaults` where the class exists.
std::vector<std::pair<QString, xToolClassDefaults*>>& Table() {
  static std::vector<std::pair<QString, xToolClassDefaults*>> table;
  return table;
}

// The values of the classes whose tools are not built yet, by class name.
std::map<QString, xToolClassDefaults>& NotBuiltYet() {
  // A map, because its values stay at the same address while others are added; the table keeps
  // pointers to them.
  static std::map<QString, xToolClassDefaults> values;
  return values;
}

// Keeps the address of target, so target has to live as long as the table: a static member or an
// entry of NotBuiltYet, never a local. A name put twice would be listed twice, and the lookup
// would return the first.
void Put(const char* name, xToolClassDefaults& target, xToolClassDefaults values) {
  target = std::move(values);
  Table().emplace_back(QString::fromLatin1(name), &target);
}

// The index operator creates the empty entry that Put then fills. No class owns these values, so
// they can be reached through FindToolClassDefaults only.
void Keep(const char* name, xToolClassDefaults values) {
  Put(name, NotBuiltYet()[QString::fromLatin1(name)], std::move(values));
}

// The braces follow the order of the struct's fields: colours, numbers, text size, text.
// xILProvisionalPillarSpacerSetupWidget, for example, gets three colours, the single number 0.5,
// text size 24 and no text. The order of the calls is the order ToolClassDefaultsNames returns.
void Fill() {
  const double curveSampleDistance = GetCADDefaults()->GetCurveSampleDistance();
  const double curveTolerance = GetCADDefaults()->GetCurveTolerance();
  Put("xDrawSurgicalGuideWidget", xDrawSurgicalGuideWidget::classDefaults, {{Row(0), Row(1)}, {}, 0, {}});
  Put("xVolumeAddHandleWidget", xVolumeAddHandleWidget::classDefaults, {{Row(1)}, {}, 0, {}});
  Put("xBoundaryEdgesStraightenWidget", xBoundaryEdgesStraightenWidget::classDefaults, {{kRed}, {}, 0, {}});
  Put("xILProvisionalPillarSpacerSetupWidget", xILProvisionalPillarSpacerSetupWidget::classDefaults,
      {{kRed, Row(1), kWhite}, {0.5}, 24, {}});
  Put("xScanAbutmentBottomMarginLinesWidget", xScanAbutmentBottomMarginLinesWidget::classDefaults,
      {{{255, 191, 29}, {0, 0, 0}}, {}, 24, {}});
  Put("xMeshGlobalReshapeWidget", xMeshGlobalReshapeWidget::classDefaults, {{Row(0), Row(1)}, {}, 0, {}});
  Put("xAddMeshLabelWidget", xAddMeshLabelWidget::classDefaults, {{Row(0), Row(1)}, {}, 0, {}});
  Put("xCrownBridgeSelectAreaWidget", xCrownBridgeSelectAreaWidget::classDefaults, {{kGreen, kBrown}, {100}, 0, {}});
  Put("xTeethChainWidget", xTeethChainWidget::classDefaults, {{Row(0), kGreen, kRed, Row(0)}, {}, 0, {}});
  Put("xReorientateTeethChainWidget", xReorientateTeethChainWidget::classDefaults, {{Row(1), Row(2)}, {}, 0, {}});
  Put("xMeshCutByAreaWidget", xMeshCutByAreaWidget::classDefaults, {{{255, 0, 255}, Row(1)}, {}, 0, {}});
  Put("xMeshCutByBrushWidget", xMeshCutByBrushWidget::classDefaults, {{kGreen, kBrown}, {100, 2.0, 1.0}, 0, {}});
  Put("xEditEmergencyProfilesWidget", xEditEmergencyProfilesWidget::classDefaults, {{kRed, Row(1)}, {}, 0, {}});
  Put("xShrinkingAbutmentsWidget", xShrinkingAbutmentsWidget::classDefaults, {{kWhite, {1, 61, 90}}, {4.0}, 0, {}});
  Put("xTeethLandmarkWidget", xTeethLandmarkWidget::classDefaults, {{kRed, Row(1), kRed}, {50.0}, 24, {}});
  // Has no colours or numbers, so both vectors are empty. The text matches the initial
  // xTextEngravingSettings::Text, but the two are separate literals and must be changed together
  // to stay equal.
  Put("xVolumeAddTextWidget", xVolumeAddTextWidget::classDefaults, {{}, {}, 0, QStringLiteral("PATIENT_123456789")});
  Put("xVolumeOffsetRegionsWidget", xVolumeOffsetRegionsWidget::classDefaults, {{Row(1)}, {200}, 0, {}});
  Put("xVLVolumeImpressionWidget", xVLVolumeImpressionWidget::classDefaults, {{Row(1)}, {}, 0, {}});
  Keep("xAbutmentParametricsWidget", {{kRed, Row(1), kWhite}, {}, 24, {}});
  Keep("xMarkerRegistrationWidget", {{kRed, Row(1)}, {}, 0, {}});
  Put("xMeshFitCircleWidget", xMeshFitCircleWidget::classDefaults, {{kRed}, {}, 0, {}});
  // Point colour, selected point colour, tube colour, highlighted tube colour.
  Put("xSplineOnPlaneWidget", xSplineOnPlaneWidget::classDefaults, {{kRed, Row(1), Row(0), Row(1)}, {}, 0, {}});
  Keep("xMeshGlobalReshapeCPWidget", {{Row(0), Row(1)}, {}, 0, {}});
  Keep("xCrownBridgeConnectorWidget", {{kRed, Row(1)}, {}, 0, {}});
  // The curve's sample distance and tolerance, then four counts.
  Put("xCurveWidget", xCurveWidget::classDefaults, {{kRed, Row(1)}, {curveSampleDistance, curveTolerance, 10, 5, 1, 2}, 0, {}});
  Keep("xEditShrinkingProfileWidget", {{kRed, Row(1)}, {}, 0, {}});
  Keep("xCrownBridgeShrinkAreaWidget", {{kGreen, kBrown}, {100}, 0, {}});
  Put("xMarginLineDetectionWidget", xMarginLineDetectionWidget::classDefaults, {{kRed, Row(1)}, {}, 0, {}});
}

}  // namespace

void InitToolClassDefaults() {
  static std::once_flag once;
  // Threads that arrive during the fill wait until it is complete. Fill must not call the lookup
  // functions below, as that would enter the same flag again.
  std::call_once(once, Fill);
}

// Compares whole names, case included, one after the other in fill order. The pointer leads to the
// live values, so what a class later changes in its defaults shows here too.
const xToolClassDefaults* FindToolClassDefaults(const QString& className) {
  InitToolClassDefaults();
  for (const auto& entry : Table())
    if (entry.first == className) return entry.second;
  return nullptr;
}

QStringList ToolClassDefaultsNames() {
  InitToolClassDefaults();
  QStringList names;
  for (const auto& entry : Table()) names << entry.first;
  return names;
}
