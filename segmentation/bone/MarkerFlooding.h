#pragma once
// The flooding of a marker-controlled watershed on a signed 16-bit relief V (level = -V, every
// value in -(levels - 1) .. 0): the markers' border voxels seed a bucket queue, and the relief is
// flooded from its deepest level up, each popped voxel handing its label to the unlabelled
// 6-neighbours.  Between competing labels the first to reach a voxel wins.

#include "LevelQueue.h"
#include "ReliefGrid.h"

#include <cstdint>
#include <vector>

// labels = markers; queues every marker voxel that has an unmarked 6-neighbour at its level.
void QueueMarkerBorders(LevelQueue& queue, const std::vector<std::uint32_t>& markers,
                        std::vector<std::uint32_t>& labels, const std::vector<std::int16_t>& relief,
                        const ReliefGrid& grid);

// Labels every voxel the markers can reach, from the queue's current level down to 0.
void FloodLevels(LevelQueue& queue, std::vector<std::uint32_t>& labels, const std::vector<std::int16_t>& relief,
                 const ReliefGrid& grid);

// The whole watershed: the queue laid out from the relief's level histogram, seeded and flooded.
// Relief values outside -(levels - 1) .. 0 are clamped into it.  Voxels no marker reaches stay 0.
void WatershedFromMarkers(const std::vector<std::uint32_t>& markers, std::vector<std::uint32_t>& labels,
                          const std::vector<std::int16_t>& relief, const ReliefGrid& grid, int levels);
