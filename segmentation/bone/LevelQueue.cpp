/*
 * Every bucket starts empty at its prefix sum: counts 2, 0, 3 place the cursors at 0, 2, 2.
 */
#include "LevelQueue.h"

LevelQueue::LevelQueue(const std::vector<std::int32_t>& histogram, std::size_t voxels)
    : buckets(histogram.size()), storage(voxels, 0) {
  std::int32_t below = 0;
  for (std::size_t l = 0; l < histogram.size(); ++l) {
    buckets[l].read = below;
    buckets[l].write = below;
    below += histogram[l];
  }
}
