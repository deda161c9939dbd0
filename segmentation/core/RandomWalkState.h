#pragma once
// The per-voxel state of the Monte Carlo random walker on a W x H x D grid: 26 transition weights,
// the foreground and background votes, the settled and queued flags (atomic bits of one byte, so
// no flag of a neighbour is lost) and a one-byte lock over the votes.  Voxel (x, y, z) is entry
// (x * H + y) * D + z.

#include "VoxelTriple.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class RandomWalkState {
 public:
  static constexpr int kNeighbours = 26;
  static constexpr std::uint8_t kSettled = 1;
  static constexpr std::uint8_t kQueued = 2;

  RandomWalkState(int width, int height, int depth);

  std::size_t Index(int x, int y, int z) const {
    return (std::size_t(x) * std::size_t(height) + std::size_t(y)) * std::size_t(depth) + std::size_t(z);
  }
  std::size_t Index(const VoxelTriple& v) const { return Index(v.x, v.y, v.z); }
  bool IsInside(int x, int y, int z) const { return x >= 0 && x < width && y >= 0 && y < height && z >= 0 && z < depth; }
  std::size_t Count() const { return count_; }

  float* Weights(std::size_t voxel) { return weights_.data() + voxel * kNeighbours; }
  const float* Weights(std::size_t voxel) const { return weights_.data() + voxel * kNeighbours; }

  bool IsSettled(std::size_t voxel) const { return (flags_[voxel].load(std::memory_order_acquire) & kSettled) != 0; }
  bool IsQueued(std::size_t voxel) const { return (flags_[voxel].load(std::memory_order_acquire) & kQueued) != 0; }
  void MarkSettled(std::size_t voxel) { flags_[voxel].fetch_or(kSettled, std::memory_order_acq_rel); }
  void MarkQueued(std::size_t voxel) { flags_[voxel].fetch_or(kQueued, std::memory_order_acq_rel); }

  // Votes: read and written only under VoteLock(voxel).
  float& Foreground(std::size_t voxel) { return votes_[2 * voxel]; }
  float& Background(std::size_t voxel) { return votes_[2 * voxel + 1]; }
  std::atomic<std::uint8_t>& VoteLock(std::size_t voxel) { return locks_[voxel]; }

  const int width;
  const int height;
  const int depth;

 private:
  std::size_t count_;
  std::vector<float> weights_;
  std::vector<float> votes_;
  std::unique_ptr<std::atomic<std::uint8_t>[]> flags_;
  std::unique_ptr<std::atomic<std::uint8_t>[]> locks_;
};
