#pragma once
// Which ray caster the planner's 3D views start with.
//
// The setting "VOLUME_MAPPER" of group "Volume" (read only; nothing writes it) chooses: 2 the CPU
// ray caster from the start, 1 or 0 or anything else (the default) the GPU ray caster, which
// gives itself up for the CPU one when its first frame fails.
//
// Why the GPU caster stays the default on a software OpenGL driver too, although that driver
// keeps the volume as a 3D texture in main memory (one more volume-sized block): the CPU caster
// of a shaded look (the shipped looks but the X-ray one are shaded) caches a gradient direction
// (2 bytes) and magnitude (1 byte) per voxel, 1.5 times the int16 voxels, which is more than the
// texture.  Unshaded, the CPU caster reads the planner's voxels with nothing beside them.

namespace vl::views {

enum class VolumeMapperSetting : int { Automatic = 0, Gpu = 1, Cpu = 2 };

// The engine's volume-rendering mode for a setting value: 1 the GPU ray caster may be used, 0 CPU
// only.
int VolumeRenderingModeFor(int setting);

// The mode for this process, from the setting in options.ini.
int ChooseVolumeRenderingMode();

}  // namespace vl::views
