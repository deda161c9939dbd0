#pragma once
// The bucket queue of a marker flooding: one (read, write) cursor pair per relief level over one
// shared storage of voxel indices.  Each voxel enters at most once, at a level no higher than its
// own, so N slots hold every bucket however the flooding grows them.

#include <cstdint>
#include <vector>

class LevelQueue {
 public:
  struct Bucket {
    std::int32_t read = 0;
    std::int32_t write = 0;
  };

  // Lays out `levels` buckets by the prefix sums of `histogram` (voxels per level) over `voxels`
  // slots: bucket l starts where the voxels of the lower levels end.
  LevelQueue(const std::vector<std::int32_t>& histogram, std::size_t voxels);

  bool Empty(int level) const { return buckets[std::size_t(level)].read >= buckets[std::size_t(level)].write; }
  void Push(int level, std::int32_t voxel) { storage[std::size_t(buckets[std::size_t(level)].write++)] = voxel; }
  std::int32_t Pop(int level) { return storage[std::size_t(buckets[std::size_t(level)].read++)]; }
  int Levels() const { return int(buckets.size()); }

  std::vector<Bucket> buckets;
  std::vector<std::int32_t> storage;
  std::int32_t currentLevel = 0;
};
