/*
 * Maps the stored number to a rendering mode: 2 gives 0, while 0, 1, -1 or 7 all give 1.
 */
#include "VolumeMapperChoice.h"

#include "GlobalSettings.h"

#include <QString>

namespace vl::views {

int VolumeRenderingModeFor(int setting) {
  return static_cast<VolumeMapperSetting>(setting) == VolumeMapperSetting::Cpu ? 0 : 1;
}

int ChooseVolumeRenderingMode() {
  return VolumeRenderingModeFor(ReadSettingInt(QStringLiteral("Volume"), QStringLiteral("VOLUME_MAPPER"), 0));
}

}  // namespace vl::views
