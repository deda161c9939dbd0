/*
 * Sizes the walker's per-voxel arrays from the clamped grid dimensions, then clears the flag and
 * lock bytes in parallel by slabs of x.
 */
#include "RandomWalkState.h"

#include <algorithm>

#include <vtkSMPTools.h>

RandomWalkState::RandomWalkState(int width_, int height_, int depth_)
    : width(std::max(width_, 0)),
      height(std::max(height_, 0)),
      depth(std::max(depth_, 0)),
      count_(std::size_t(width) * std::size_t(height) * std::size_t(depth)),
      weights_(count_ * kNeighbours, 0.f),
      votes_(count_ * 2, 0.f),
      flags_(new std::atomic<std::uint8_t>[count_]),
      locks_(new std::atomic<std::uint8_t>[count_]) {
  const std::size_t column = std::size_t(height) * std::size_t(depth);
  vtkSMPTools::For(0, width, 1, [&](vtkIdType begin, vtkIdType end) {
    // Ranges of x map to disjoint runs of entries, so relaxed stores are enough here.
    for (std::size_t i = std::size_t(begin) * column; i < std::size_t(end) * column; ++i) {
      flags_[i].store(0, std::memory_order_relaxed);
      locks_[i].store(0, std::memory_order_relaxed);
    }
  });
}
