// Which ray caster the 3D views start with: only the CPU setting starts them on the CPU.

#include <gtest/gtest.h>

#include "VolumeMapperChoice.h"

namespace {

TEST(VolumeMapperChoice, OnlyTheCpuSettingStartsOnTheCpu) {
  struct Case {
    int setting;
    int mode;  // 1 GPU caster (falls back when its first frame fails), 0 CPU
  };
  const Case cases[] = {{0, 1}, {1, 1}, {2, 0}, {3, 1}, {-1, 1}};
  for (const Case& c : cases) EXPECT_EQ(vl::views::VolumeRenderingModeFor(c.setting), c.mode) << c.setting;
}

}  // namespace
