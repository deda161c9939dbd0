#pragma once
// Closes the cavities of segmented bones: distance fields to the bone surface and to the far
// background make a relief, h-minima markers seed a watershed of it, and every region whose
// brightness, closeness to bone and distance from the far background pass (with one bone
// dominating it and its border mostly touching bone) is filled with its nearest bone's label, as
// is every background piece that reaches no corner of the volume.

#include <cstdint>
#include <vector>

struct BoneFillVolume {
  int nx = 0;
  int ny = 0;
  int nz = 0;
  double largestSpacing = 1.0;  // mm; the working grid is isotropic
  std::size_t Count() const { return std::size_t(nx) * std::size_t(ny) * std::size_t(nz); }
};

// `labels`: 0 background, 1 .. boneCount bones by size; `ct`: the working CT; both x-fastest on
// `volume`.  Returns every bone voxel and every filled voxel carrying its nearest bone's label
// (1 for all of them when there is a single bone), 0 elsewhere.
// Throws std::bad_alloc when memory runs out and std::invalid_argument on mismatched sizes.
std::vector<std::int16_t> FillBones(const std::vector<std::int16_t>& labels, const std::vector<std::int16_t>& ct,
                                    const BoneFillVolume& volume, int boneCount);

// S of a voxel from its distance to the far background (in 1/200 mm): the distance less 1000 in
// 16 bits; beyond about 168 mm (and with no far background at all) it stays at the largest value
// instead of wrapping.
std::int16_t FarBackgroundScore(double distance);

// Per region of `regions` (0 .. regionCount): how many of its voxels border another region
// (edge) and how many of those touch bone or lie inside a candidate area (touch).
void CountRegionContacts(const std::vector<std::uint32_t>& regions, const std::vector<std::int16_t>& candidates,
                         const std::vector<std::uint8_t>& bone, const BoneFillVolume& volume,
                         std::vector<int>& edge, std::vector<int>& touch);
