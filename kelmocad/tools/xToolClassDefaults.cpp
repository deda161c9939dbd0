#include "xToolClassDefaults.h"

#include "xAddMeshLabelWidget.h"
#include "xBoundaryEdgesStraightenWidget.h"
#include "xCADDefaults.h"
#include "xCrownBridgeSelectAreaWidget.h"
#include "xDrawSurgicalGuideWidget.h"
#include "xEditEmergencyProfilesWidget.h"
#include "xILProvisionalPillarSpacerSetupWidget.h"
#include "xMeshCutByAreaWidget.h"
#include "xMeshCutByBrushWidget.h"
#include "xMeshGlobalReshapeWidget.h"
#include "xReorientateTeethChainWidget.h"
#include "xScanAbutmentBottomMarginLinesWidget.h"
#include "xShrinkingAbutmentsWidget.h"
#include "xTeethChainWidget.h"
#include "xTeethLandmarkWidget.h"
#include "xVLVolumeImpressionWidget.h"
#include "xVolumeAddHandleWidget.h"
#include "xVolumeAddTextWidget.h"
#include "xVolumeOffsetRegionsWidget.h"

#include <mutex>

namespace {

using Rgb = xToolClassDefaults::Rgb;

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

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kWhite{255, 255, 255}, kBrown{69, 54, 46};

void Fill() {
  xDrawSurgicalGuideWidget::classDefaults.colors = {Row(0), Row(1)};
  xVolumeAddHandleWidget::classDefaults.colors = {Row(1)};
  xBoundaryEdgesStraightenWidget::classDefaults.colors = {kRed};
  xILProvisionalPillarSpacerSetupWidget::classDefaults = {{kRed, Row(1), kWhite}, {0.5}, 24, {}};
  xScanAbutmentBottomMarginLinesWidget::classDefaults = {{{255, 191, 29}, {0, 0, 0}}, {}, 24, {}};
  xMeshGlobalReshapeWidget::classDefaults.colors = {Row(0), Row(1)};
  xAddMeshLabelWidget::classDefaults.colors = {Row(0), Row(1)};
  xCrownBridgeSelectAreaWidget::classDefaults = {{kGreen, kBrown}, {100}, 0, {}};
  xTeethChainWidget::classDefaults.colors = {Row(0), kGreen, kRed, Row(0)};
  xReorientateTeethChainWidget::classDefaults.colors = {Row(1), Row(2)};
  xMeshCutByAreaWidget::classDefaults.colors = {{255, 0, 255}, Row(1)};
  xMeshCutByBrushWidget::classDefaults = {{kGreen, kBrown}, {100, 2.0, 1.0}, 0, {}};
  xEditEmergencyProfilesWidget::classDefaults.colors = {kRed, Row(1)};
  xShrinkingAbutmentsWidget::classDefaults = {{kWhite, {1, 61, 90}}, {4.0}, 0, {}};
  xTeethLandmarkWidget::classDefaults = {{kRed, Row(1), kRed}, {50.0}, 24, {}};
  xVolumeAddTextWidget::classDefaults.text = QStringLiteral("PATIENT_123456789");
  xVolumeOffsetRegionsWidget::classDefaults = {{Row(1)}, {200}, 0, {}};
  xVLVolumeImpressionWidget::classDefaults.colors = {Row(1)};
}

}  // namespace

void InitToolClassDefaults() {
  static std::once_flag once;
  std::call_once(once, Fill);
}
